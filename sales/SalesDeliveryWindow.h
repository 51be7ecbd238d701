#pragma once
// The sales delivery window TForm20 ("销售发货单"): goods delivered to a customer at sales prices
// with a discount per line (in tenths). A setting of the document window; its audit picks the
// warehouse when the delivery has none and writes the stock-out ledger document at net amounts.

#include "documents/DocumentWindow.h"

namespace components {
struct WindowCatalogue;
}

namespace sales {

// The delivery's settings; the sales return is these with its own kind, buttons and stock source
// put in, and without the "其他金额" column.
documents::DocumentSettings salesDeliverySettings();

class TForm20 final : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit TForm20(components::Workbench &workbench, QWidget *parent = nullptr);
};

void addSalesDeliveryWindow(components::WindowCatalogue &catalogue);

} // namespace sales
