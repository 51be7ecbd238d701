#pragma once
// The purchase receipt window TForm17 ("采购收货单"): goods received from a supplier, and the
// opening stock of a new account set (type "初始库存"). A setting of the document window; its
// audit picks the warehouse when the receipt has none and writes the stock-in ledger document.

#include "documents/DocumentWindow.h"

namespace components {
struct WindowCatalogue;
}

namespace purchasing {

// The receipt's settings; the purchase return is these with its own kind, buttons and stock
// source put in.
documents::DocumentSettings purchaseReceiptSettings();

class TForm17 final : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit TForm17(components::Workbench &workbench, QWidget *parent = nullptr);
};

void addPurchaseReceiptWindow(components::WindowCatalogue &catalogue);

} // namespace purchasing
