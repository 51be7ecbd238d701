#include "StockSummaryWindow.h"
#include "store/DatasetNames.h"

namespace reports {

const SummarySettings &stockSummarySettings()
{
    static const SummarySettings s = [] {
        SummarySettings w;
        w.binding = QStringLiteral("StockSummaryWindow");
        w.caption = QStringLiteral("库存余额查询");
        w.titleBand = QStringLiteral("库存汇总余额查询");
        w.dataset = store::datasets::kStockSummary;
        w.leading = {
            {QStringLiteral("stockbalanceid"), QString(), 40},
            {QStringLiteral("goodsid"), QStringLiteral("货品编码"), 90},
            {QStringLiteral("name"), QStringLiteral("货品名称"), 120},
            {QStringLiteral("modal"), QStringLiteral("型    号"), 80},
            {QStringLiteral("unit"), QStringLiteral("单位"), 40},
            {QStringLiteral("boxqty"), QStringLiteral("箱数"), 40},
        };
        w.trailing = {{QStringLiteral("total stock"), QStringLiteral("库存总额"), 70}};
        w.hidden = {QStringLiteral("stockbalanceid"), QStringLiteral("boxqty")};
        w.summed = {QStringLiteral("total stock")};
        w.search = QStringLiteral("编码定位");
        w.printTitle = QStringLiteral("库存汇总余额查询");
        // The summary's whole result: the stock query's result table as it stands.
        w.chart = ChartSettings{stockBalanceSettings().result, {{QStringLiteral("数量"), QStringLiteral("quantity"), false}}, nullptr};
        return w;
    }();
    return s;
}

} // namespace reports
