/*
 * Builds, on first use, the settings of the stock summary dialog: a hidden balance id and box
 * count, then goods code, name, model and unit, then the size columns, then the stock total, which
 * the footer sums along with the sizes. Its chart ranks goods over the stock query's result table
 * by quantity, as a whole-number measure.
 */
#include "StockSummaryWindow.h"
#include "store/Columns.h"
#include "store/DatasetNames.h"

namespace reports {

using namespace store::columns;

const SummarySettings &stockSummarySettings()
{
    // Built once on the first call; every window shares this value.
    static const SummarySettings s = [] {
        SummarySettings w;
        w.binding = QStringLiteral("StockSummaryWindow");
        w.caption = QStringLiteral("库存余额查询");
        w.titleBand = QStringLiteral("库存汇总余额查询");
        w.dataset = store::datasets::kStockSummary;
        w.leading = {
            {kStockBalanceId, QString(), 40},
            {kGoodsId, QStringLiteral("货品编码"), 90},
            {kGoodsName, QStringLiteral("货品名称"), 120},
            {kModel, QStringLiteral("型    号"), 80},
            {kUnit, QStringLiteral("单位"), 40},
            {kBoxes, QStringLiteral("箱数"), 40},
        };
        w.trailing = {{QStringLiteral("total stock"), QStringLiteral("库存总额"), 70}};
        w.hidden = {kStockBalanceId, kBoxes};
        w.summed = {QStringLiteral("total stock")};
        w.search = QStringLiteral("编码定位");
        w.printTitle = QStringLiteral("库存汇总余额查询");
        // The summary's whole result: the stock query's result table as it stands.
        w.chart = ChartSettings{stockBalanceSettings().result, {{QStringLiteral("数量"), kQuantity, false}}, nullptr};
        return w;
    }();
    return s;
}

} // namespace reports
