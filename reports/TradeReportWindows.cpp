/*
 * Builds the shared settings of the sales, purchase and gross-profit report windows and of their
 * summary dialogs. tradeReport turns a TradeSide, the few values sales and purchase differ in,
 * into a whole ReportWindowSettings. The gross-profit settings start from the same shape and then
 * replace its selection, brand criterion, trailing figures, tools and chart. tradeSummary does the
 * same for the summaries, and the gross-profit summary replaces its trailing figures. Each public
 * function builds its value once in a function-local static and returns a reference.
 */
#include "TradeReportWindows.h"

#include "ReportCriteria.h"

#include "store/Columns.h"
#include "store/DatasetNames.h"

namespace reports {

namespace {

using components::GridColumn;
using namespace store::columns;

// What the sales and purchase reports differ in.
struct TradeSide {
    const char *binding;
    const char *caption;
    const char *titleBand;
    const char *printTitle;
    // Held by reference: tradeReport stores the address of the referred line sums, so they must
    // outlive the settings; the callers pass the static values of salesReportSettings() and the
    // like.
    const LineSumSettings &sums;
    const QString &result;       // the result dataset (narrowed)
    CriterionSetting partner;    // customer or supplier
    const char *kindCaption;
    QStringList kinds;
    QString firstPrintLine;
};

// The second print line of all three reports; only the first line differs, naming the customer or
// the supplier.
const QString kSecondPrintLine =
    QStringLiteral("经手人：%[employee]     货品名称：%[name]    货品颜色：%[colorno]    方式：%[kind]   品牌名称：%[brand]");

CriterionSetting customer()
{
    return criteria::lookup(QStringLiteral("客户名称"), kCustomer, QStringLiteral("客户"),
                            kCustomer, QStringLiteral("客户名称"));
}

CriterionSetting department()
{
    return criteria::lookup(QStringLiteral("部门名称"), kDepartment, QStringLiteral("部门"),
                            kDepartment, QStringLiteral("部门名称"));
}

CriterionSetting employee()
{
    return criteria::lookup(QStringLiteral("经 手 人"), kEmployee, QStringLiteral("员工"),
                            kEmployee, QStringLiteral("员工名称"));
}

// The grid columns before the sizes, titled by their result positions.
QVector<GridColumn> leadingColumns()
{
    // The box count stays in the grid, but every report hides it.
    return {
        {kGoodsId, QStringLiteral("货品编码"), 90}, {kGoodsName, QStringLiteral("货品名称"), 120},
        {kModel, QStringLiteral("货品型号"), 80},   {kUnit, QStringLiteral("单  位"), 40},
        {kColourNo, QStringLiteral("颜  色"), 50},   {kBoxes, QStringLiteral("箱  数"), 40},
    };
}

ReportWindowSettings tradeReport(const TradeSide &side)
{
    namespace c = criteria;
    ReportWindowSettings w;
    w.binding = QString::fromUtf8(side.binding);
    w.caption = QString::fromUtf8(side.caption);
    w.titleBand = QString::fromUtf8(side.titleBand);
    // Selection order: dates, department, the side's partner, the kind combo with the side's
    // kinds, then employee; the gross-profit report replaces this whole list.
    w.selection = {c::dates(QStringLiteral("日    期")), department(), side.partner,
                   c::combo(QString::fromUtf8(side.kindCaption), kType, side.kinds), employee()};
    // Brand is the third entry; the gross-profit settings replace it by index, so that position
    // must hold.
    w.narrowing = {c::goods(QStringLiteral("货品")), c::colour(QStringLiteral("颜色")), c::brand(QStringLiteral("品牌")),
                   c::salesKind(QStringLiteral("性质"))};
    // Points at the LineSumSettings the side refers to, not at the temporary TradeSide, so it
    // stays valid after tradeReport returns.
    w.sums = &side.sums;
    w.result = side.result;
    w.leading = leadingColumns();
    w.trailing = {{kQuantity, QStringLiteral("数  量"), 60}, {kAmount, QStringLiteral("金  额"), 90}};
    w.hidden = {kBoxes};
    w.summed = {kQuantity, kAmount};
    w.place = QStringLiteral("查询部门：");
    w.placeColumn = kDepartment;
    w.all = QStringLiteral("全部");
    w.printTitle = QString::fromUtf8(side.printTitle);
    w.printLines = {side.firstPrintLine, kSecondPrintLine};
    // Print, preview and the grid tools.
    w.gridTools = true;
    // The chart reads the line sums' result table, with amount as money and quantity as whole
    // units, and is given the side's line sums, which the gross-profit chart leaves out.
    w.chart = ChartSettings{side.sums.result,
                            {{QStringLiteral("金额"), kAmount, true},
                             {QStringLiteral("数量"), kQuantity, false}},
                            &side.sums};
    return w;
}

// SPACED picks the unit, quantity and amount captions with inner spaces; the sales summary uses
// them, while the purchase and gross-profit summaries do not.
SummarySettings tradeSummary(const char *binding, const char *caption, const QString &dataset, bool spaced)
{
    SummarySettings w;
    w.binding = QString::fromUtf8(binding);
    w.caption = QString::fromUtf8(caption);
    w.titleBand = w.caption;
    w.dataset = dataset;
    // The first column is the summary's id: the purchase id for the purchase summary dataset, and
    // the sales id for any other, gross profit included.
    w.leading = {
        {dataset == store::datasets::kPurchaseSummary ? kPurchaseId : kSalesId,
         QString(), 40},
        {kGoodsId, QStringLiteral("货品编码"), 90},
        {kGoodsName, QStringLiteral("货品名称"), 120},
        {kModel, QStringLiteral("货品型号"), 80},
        {kUnit, spaced ? QStringLiteral("单  位") : QStringLiteral("单位"), 40},
        {kBoxes, QString(), 40},
    };
    w.trailing = {{QStringLiteral("total quantity"), spaced ? QStringLiteral("数  量") : QStringLiteral("数量"), 60},
                  {QStringLiteral("total amount"), spaced ? QStringLiteral("金  额") : QStringLiteral("金额"), 90}};
    // Hides whichever id was picked above, so the hidden list follows the dataset.
    w.hidden = {w.leading[0].column, kBoxes};
    w.summed = {QStringLiteral("total quantity"), QStringLiteral("total amount")};
    w.shownTypes = {{QStringLiteral("total amount"), store::ColumnType::Money}};
    w.sizeWidth = 30;
    w.search = QStringLiteral("货品编码定位");
    w.printTitle = w.caption;
    return w;
}

} // namespace

const ReportWindowSettings &salesReportWindowSettings()
{
    static const ReportWindowSettings s = [] {
        ReportWindowSettings w = tradeReport(
            {"SalesReportWindow", "销售综合查询报表", "销售综合查询报表表", "销售综合查询表", salesReportSettings(), store::datasets::kSalesReportResult,
             customer(), "类 别", {QStringLiteral("零售"), QStringLiteral("批发")},
             QStringLiteral("开始日期：%[begintime]  结束日期：%[endtime] 客户名称：%[customer] 类别：%[type] "
                            "部门名称：%[department]")});
        // The window lives on the stack: exec blocks until it closes, and its destructor then
        // closes its own dataset.
        w.summary = [](components::Workbench &workbench, QWidget *parent) {
            SalesSummaryWindow summary(workbench, parent);
            summary.exec();
        };
        return w;
    }();
    return s;
}

const ReportWindowSettings &purchaseReportWindowSettings()
{
    static const ReportWindowSettings s = [] {
        ReportWindowSettings w = tradeReport(
            {"PurchaseReportWindow", "采购综合查询报表", "采购综合查询报表", "采购综合查询表", purchaseReportSettings(), store::datasets::kPurchaseReportResult,
             criteria::lookup(QStringLiteral("厂商名称"), kSupplier, QStringLiteral("供应商"),
                              kSupplierName, QStringLiteral("厂商名称")),
             "类 别", {QStringLiteral("采购"), QStringLiteral("采购退货")},
             QStringLiteral("开始日期：%[begintime]  结束日期：%[endtime] 厂商名称：%[supplier] 类别：%[type] "
                            "部门名称：%[department] ")});
        w.summary = [](components::Workbench &workbench, QWidget *parent) {
            PurchaseSummaryWindow summary(workbench, parent);
            summary.exec();
        };
        return w;
    }();
    return s;
}

const ReportWindowSettings &grossProfitWindowSettings()
{
    static const ReportWindowSettings s = [] {
        namespace c = criteria;
        // The partner, kind caption and kinds given here are used only by the selection that is
        // replaced next.
        ReportWindowSettings w = tradeReport(
            {"GrossProfitReportWindow", "销售毛利明细表", "销售毛利表", "销售毛利表", grossProfitSettings(), store::datasets::kGrossProfitReportResult, customer(),
             "类  别", {QStringLiteral("零售"), QStringLiteral("批发")},
             QStringLiteral("开始日期：%[begintime]  结束日期：%[endtime] 客户名称：%[customer] 类别：%[type] "
                            "部门名称：%[department]")});
        // Reorders the selection: dates, customer, employee, department, then the kind combo.
        w.selection = {c::dates(QStringLiteral("日    期")), customer(), employee(), department(),
                       c::combo(QStringLiteral("类  别"), kType, {QStringLiteral("零售"), QStringLiteral("批发")})};
        // For this report, brand narrowing reads the kBrandBand column.
        w.narrowing[2] = c::brand(QStringLiteral("品牌"), kBrandBand);
        // Brand band and sales kind are carried as columns but hidden below; only the four figure
        // columns get a footer sum, not the average cost.
        w.trailing = {
            {kQuantity, QStringLiteral("数  量"), 60},  {kUnitPrice, QStringLiteral("平均成本"), 80},
            {kCostAmount, QStringLiteral("成本金额"), 90}, {kAmount, QStringLiteral("销售金额"), 90},
            {kGrossProfit, QStringLiteral("销售毛利"), 90},   {kBrandBand, QString(), 60},
            {kSalesKind, QString(), 60},
        };
        w.hidden = {kBoxes, kBrandBand, kSalesKind};
        w.summed = {kQuantity, kCostAmount, kAmount, kGrossProfit};
        w.frozen = 1;
        w.shownTypes = {{kUnitPrice, store::ColumnType::Number}}; // no display format
        const QColor figures(0xE6, 0xFF, 0xFF); // the quantity, cost, sales and profit columns
        for (const QString &column : {kQuantity, kCostAmount, kAmount, kGrossProfit})
            w.columnColours.insert(column, figures);
        w.gridTools = false; // print and preview only
        w.chart = ChartSettings{grossProfitSettings().result,
                                {{QStringLiteral("销售毛利"), kGrossProfit, true},
                                 {QStringLiteral("销售金额"), kAmount, true},
                                 {QStringLiteral("数量"), kQuantity, false}},
                                nullptr}; // no month line
        w.summary = [](components::Workbench &workbench, QWidget *parent) {
            GrossProfitSummaryWindow summary(workbench, parent);
            summary.exec();
        };
        return w;
    }();
    return s;
}

const SummarySettings &salesSummarySettings()
{
    static const SummarySettings s = tradeSummary("SalesSummaryWindow", "销售汇总表", store::datasets::kSalesSummary, true);
    return s;
}

const SummarySettings &purchaseSummarySettings()
{
    static const SummarySettings s = tradeSummary("PurchaseSummaryWindow", "采购汇总表", store::datasets::kPurchaseSummary, false);
    return s;
}

const SummarySettings &grossProfitSummarySettings()
{
    static const SummarySettings s = [] {
        // Starts from the unspaced shape with the sales id hidden, then replaces the trailing
        // figures with quantity, average cost, cost, sales amount and gross profit. The average
        // cost is shown as a plain number and left out of the footer sums. These shown types
        // replace, rather than extend, the money format that tradeSummary set.
        SummarySettings w = tradeSummary("GrossProfitSummaryWindow", "销售毛利汇总表", store::datasets::kGrossProfitSummary, false);
        w.trailing = {
            {QStringLiteral("total quantity"), QStringLiteral("数量"), 60},
            {kUnitPrice, QStringLiteral("平均成本"), 80},
            {kCostAmount, QStringLiteral("成本金额"), 90},
            {QStringLiteral("total amount"), QStringLiteral("销售金额"), 90},
            {kGrossProfit, QStringLiteral("销售毛利"), 90},
        };
        w.summed = {QStringLiteral("total quantity"), kCostAmount, QStringLiteral("total amount"),
                    kGrossProfit};
        w.shownTypes = {{kUnitPrice, store::ColumnType::Number},
                        {kCostAmount, store::ColumnType::Money},
                        {QStringLiteral("total amount"), store::ColumnType::Money},
                        {kGrossProfit, store::ColumnType::Money}};
        // The print title differs from the caption that tradeSummary copied into it.
        w.printTitle = QStringLiteral("销售毛利表");
        return w;
    }();
    return s;
}

} // namespace reports
