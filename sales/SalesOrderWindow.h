#pragma once
// The sales order window SalesOrderWindow ("销售订单"): what a customer orders, with the delivery date, the
// settlement method, discounts per line and an optional advance, which its save keeps as a
// receipt. The sales twin of the purchase order: one row of the orders' table of differences.

#include "documents/DocumentWindow.h"

namespace components {
struct WindowCatalogue;
}

namespace sales {

class SalesOrderWindow final : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit SalesOrderWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

void addSalesOrderWindow(components::WindowCatalogue &catalogue);

} // namespace sales
