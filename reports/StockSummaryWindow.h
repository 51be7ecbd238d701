#pragma once
// StockSummaryWindow "库存余额查询": the stock query's result added up per goods item (its colours
// together), the largest stock first, whatever narrowing the stock query shows. Modal; reads
// the result table as it stands when it opens.

#include "SummaryWindow.h"

namespace reports {

const SummarySettings &stockSummarySettings();

class StockSummaryWindow final : public SummaryWindow {
    Q_OBJECT
public:
    explicit StockSummaryWindow(components::Workbench &workbench, QWidget *parent = nullptr)
        : SummaryWindow(stockSummarySettings(), workbench, parent)
    {
    }
};

} // namespace reports
