/*
 * Builds the settings of the stock query report. Warehouse, transaction type and date range select
 * the ledger headers. Goods, colour, brand and sales kind narrow the built result. The result
 * comes from the stock balance line sums and shows the goods columns, the size columns and a
 * summed quantity. The summary button runs a stock summary window.
 */
#include "StockQueryWindow.h"

#include "ReportCriteria.h"
#include "StockSummaryWindow.h"
#include "store/Columns.h"
#include "store/DatasetNames.h"

namespace reports {

using namespace store::columns;

const ReportWindowSettings &stockQuerySettings()
{
    // The lambda runs once, on the first call. The returned reference then stays valid for the
    // rest of the program, which ReportWindow needs because it keeps only a reference to its
    // settings.
    static const ReportWindowSettings s = [] {
        namespace c = criteria;
        ReportWindowSettings w;
        w.binding = QStringLiteral("StockQueryWindow");
        w.caption = QStringLiteral("库存综合查询表");
        w.titleBand = QStringLiteral("库存综合查询表");
        CriterionSetting warehouse = c::lookup(QStringLiteral("仓库名称"), kWarehouse,
                                               QStringLiteral("仓库"), kWarehouseName,
                                               QStringLiteral("仓库名称"));
        // The hint tells the user that an empty warehouse selects the stock of every warehouse.
        warehouse.hint = QStringLiteral("仓库选择为空，搜索结果为全部库存");
        w.selection = {
            warehouse,
            c::combo(QStringLiteral("类  别"), kType,
                     {QStringLiteral("采购"), QStringLiteral("采购退货"), QStringLiteral("销售"), QStringLiteral("销售退货"),
                      QStringLiteral("转仓进仓"), QStringLiteral("转仓出仓"), QStringLiteral("盘盈"), QStringLiteral("盘亏"),
                      QStringLiteral("初始库存")}),
            c::dates(QStringLiteral("日    期")),
        };
        w.narrowing = {c::goods(QStringLiteral("货品名称")), c::colour(QStringLiteral("颜    色")),
                       c::brand(QStringLiteral("品    牌")), c::salesKind(QStringLiteral("销售性质"))};
        w.sums = &stockBalanceSettings();
        w.result = store::datasets::kStockQueryResult;
        w.leading = {
            {kGoodsId, QStringLiteral("货品编码"), 90},
            {kGoodsName, QStringLiteral("货品名称"), 120},
            {kModel, QStringLiteral("型   号"), 80},
            {kUnit, QStringLiteral("单位"), 40},
            {kColourNo, QStringLiteral("色号"), 50},
            {kBoxes, QStringLiteral("箱数"), 40},
        };
        w.trailing = {{kQuantity, QStringLiteral("数量"), 60}};
        // The box count is declared as a leading column but not shown.
        w.hidden = {kBoxes};
        // Footer sums go under the size columns and under quantity.
        w.summed = {kQuantity};
        w.place = QStringLiteral("查询仓库：");
        w.placeColumn = kWarehouse;
        // Status bar panel 1 reads "查询仓库：" and then the chosen warehouse, or "全部仓库" when none is
        // chosen.
        w.all = QStringLiteral("全部仓库");
        w.printTitle = QStringLiteral("库存余额明细查询表");
        // Each %[...] placeholder takes the text of the criterion with that print name.
        w.printLines = {QStringLiteral("仓库名称：%[warehouse]  类别：%[type] 货品名称：%[name]    货品颜色：%[colorno]    "
                                       "方式：%[kind]   品牌名称：%[brand]")};
        // Told right after opening that nothing is in stock, a user would believe it: the first
        // execute builds the book stock of the selection.
        w.openedUpToDate = false;
        // The summary window is a local object, so it is destroyed as soon as exec returns.
        w.summary = [](components::Workbench &workbench, QWidget *parent) {
            StockSummaryWindow summary(workbench, parent);
            summary.exec();
        };
        return w;
    }();
    return s;
}

} // namespace reports
