#pragma once
// The purchase receipt window PurchaseReceiptWindow ("采购收货单"): goods received from a supplier, and the
// opening stock of a new account set (type "初始库存"); and the purchase return window PurchaseReturnWindow
// ("采购退货单"): goods sent back to a supplier, the receipt with the opposite direction in the
// same tables. Both are one setting of the document window with their differences as data; their
// audit picks the warehouse when the document has none and writes the ledger document (stock in
// for a receipt, stock out for a return).

#include "documents/DocumentWindow.h"

namespace components {
struct WindowCatalogue;
}

namespace purchasing {

documents::DocumentSettings purchaseReceiptSettings();
documents::DocumentSettings purchaseReturnSettings();

class PurchaseReceiptWindow final : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit PurchaseReceiptWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

class PurchaseReturnWindow final : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit PurchaseReturnWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

void addPurchaseReceiptWindow(components::WindowCatalogue &catalogue);
void addPurchaseReturnWindow(components::WindowCatalogue &catalogue);

} // namespace purchasing
