#pragma once
// The purchase receipt window TForm17 ("采购收货单"): goods received from a supplier, and the
// opening stock of a new account set (type "初始库存"); and the purchase return window TForm26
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

class TForm17 final : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit TForm17(components::Workbench &workbench, QWidget *parent = nullptr);
};

class TForm26 final : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit TForm26(components::Workbench &workbench, QWidget *parent = nullptr);
};

void addPurchaseReceiptWindow(components::WindowCatalogue &catalogue);
void addPurchaseReturnWindow(components::WindowCatalogue &catalogue);

} // namespace purchasing
