#pragma once
// The warehouse-in window StockInWindow ("进仓单") and the warehouse-out window StockOutWindow ("出仓单"): the
// hand-made documents of the stock ledger (dbo.stock with dbo.stockdetail), and the place where
// every ledger document — generated ones included — is audited, posted, reversed or deleted.
// Both are settings of the document window; an audited document counts in book stock by its
// direction, and auditing writes nothing else.

#include "documents/DocumentWindow.h"

namespace components {
struct WindowCatalogue;
}

namespace warehouse {

class StockInWindow final : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit StockInWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

class StockOutWindow final : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit StockOutWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

void addWarehouseInWindow(components::WindowCatalogue &catalogue);
void addWarehouseOutWindow(components::WindowCatalogue &catalogue);

} // namespace warehouse
