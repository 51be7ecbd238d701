#pragma once
// The order windows: the purchase order PurchaseOrderWindow ("采购订单") and its sales twin, the sales order
// (SalesOrderWindow, in sales/). An order records what is ordered, with the delivery date, the settlement
// method and an optional advance; it moves no stock. Both are one setting of the document window
// with their differences as data: numbered by the greatest key + 1, audited without warehouse or
// auditor, and saved together with their advance (a payment or a receipt).

#include "documents/DocumentWindow.h"

namespace components {
struct WindowCatalogue;
}

namespace purchasing {

documents::DocumentSettings purchaseOrderSettings();
documents::DocumentSettings salesOrderSettings();

class PurchaseOrderWindow final : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit PurchaseOrderWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

void addPurchaseOrderWindow(components::WindowCatalogue &catalogue);

} // namespace purchasing
