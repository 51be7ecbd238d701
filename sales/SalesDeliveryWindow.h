#pragma once
// The sales delivery window SalesDeliveryWindow ("销售发货单"): goods delivered to a customer at sales prices
// with a discount per line (in tenths); and the sales return window SalesReturnWindow ("销售退货单"): goods
// taken back from a customer, the delivery with the opposite direction in the same tables. Both
// are one setting of the document window with their differences as data; their audit writes the
// ledger document at net amounts (stock out for a delivery, stock in for a return).

#include "documents/DocumentWindow.h"

namespace components {
struct WindowCatalogue;
}

namespace sales {

documents::DocumentSettings salesDeliverySettings();
documents::DocumentSettings salesReturnSettings();

class SalesDeliveryWindow final : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit SalesDeliveryWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

class SalesReturnWindow final : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit SalesReturnWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

void addSalesDeliveryWindow(components::WindowCatalogue &catalogue);
void addSalesReturnWindow(components::WindowCatalogue &catalogue);

} // namespace sales
