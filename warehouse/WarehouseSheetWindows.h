#pragma once
// The warehouse's own sheets, numbered by their key: the transfer window TransferWindow ("转仓单"), the
// packing-list window PackingListWindow ("装箱单") and the stocktaking window StocktakingWindow ("盘点单"). A transfer
// and a stocktaking sheet move no stock themselves: their audit writes two audited ledger
// documents (in and out of two warehouses; surplus and deficit of one), which cancelling the
// audit takes back. A packing list only records how goods were packed and has no posting. All
// three are settings of the document window, from one table of differences.

#include "documents/DocumentWindow.h"

#include "documents/core/StockGeneration.h"

namespace components {
struct WindowCatalogue;
}

namespace warehouse {

class TransferWindow final : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit TransferWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

class PackingListWindow final : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit PackingListWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

class StocktakingWindow final : public documents::DocumentWindow {
    Q_OBJECT
public:
    explicit StocktakingWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

// The ledger documents a transfer's audit writes: into `warehouseinid`, out of `warehouseoutid`.
QVector<documents::StockSource> transferStockSources();
// The ledger documents a stocktaking sheet's audit writes: the surplus (every line that raises
// any size, as typed, a line of sizes that add up to zero included) and the deficit (the lines
// of a negative quantity, turned positive).
QVector<documents::StockSource> stocktakingStockSources();

// The windows' settings, each from its row of the table of differences.
documents::DocumentSettings transferSettings();
documents::DocumentSettings packingListSettings();
documents::DocumentSettings stocktakingSettings();

void addWarehouseSheetWindows(components::WindowCatalogue &catalogue);

} // namespace warehouse
