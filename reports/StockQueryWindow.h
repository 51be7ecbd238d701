#pragma once
// StockQueryWindow "库存综合查询表": book stock per goods item and colour, one column per size, built for
// a warehouse, a kind of movement and a date range (the selection criteria, which mark the
// result out of date when changed) and then narrowed by goods, colour, brand and sales kind
// without rebuilding. Opens the stock summary (StockSummaryWindow) over the built result.

#include "ReportWindow.h"

namespace reports {

const ReportWindowSettings &stockQuerySettings();

class StockQueryWindow final : public ReportWindow {
    Q_OBJECT
public:
    explicit StockQueryWindow(components::Workbench &workbench, QWidget *parent = nullptr)
        : ReportWindow(stockQuerySettings(), workbench, parent)
    {
    }
};

} // namespace reports
