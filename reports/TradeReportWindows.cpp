#include "TradeReportWindows.h"

#include "ReportCriteria.h"

#include "store/DatasetNames.h"

namespace reports {

namespace {

using components::GridColumn;

// What the sales and purchase reports differ in.
struct TradeSide {
    const char *binding;
    const char *caption;
    const char *titleBand;
    const char *printTitle;
    const LineSumSettings &sums;
    const QString &result;       // the result dataset (narrowed)
    CriterionSetting partner;    // customer or supplier
    const char *kindCaption;
    QStringList kinds;
    QString firstPrintLine;
};

const QString kSecondPrintLine =
    QStringLiteral("经手人：%[employee]     货品名称：%[name]    货品颜色：%[colorno]    方式：%[kind]   品牌名称：%[brand]");

CriterionSetting customer()
{
    return criteria::lookup(QStringLiteral("客户名称"), QStringLiteral("customer"), QStringLiteral("客户"),
                            QStringLiteral("customer"), QStringLiteral("客户名称"));
}

CriterionSetting department()
{
    return criteria::lookup(QStringLiteral("部门名称"), QStringLiteral("department"), QStringLiteral("部门"),
                            QStringLiteral("department"), QStringLiteral("部门名称"));
}

CriterionSetting employee()
{
    return criteria::lookup(QStringLiteral("经 手 人"), QStringLiteral("employee"), QStringLiteral("员工"),
                            QStringLiteral("employee"), QStringLiteral("员工名称"));
}

// The grid columns before the sizes, titled by their result positions.
QVector<GridColumn> leadingColumns()
{
    return {
        {QStringLiteral("goodsid"), QStringLiteral("货品编码"), 90}, {QStringLiteral("name"), QStringLiteral("货品名称"), 120},
        {QStringLiteral("modal"), QStringLiteral("货品型号"), 80},   {QStringLiteral("unit"), QStringLiteral("单  位"), 40},
        {QStringLiteral("colorno"), QStringLiteral("颜  色"), 50},   {QStringLiteral("boxqty"), QStringLiteral("箱  数"), 40},
    };
}

ReportWindowSettings tradeReport(const TradeSide &side)
{
    namespace c = criteria;
    ReportWindowSettings w;
    w.binding = QString::fromUtf8(side.binding);
    w.caption = QString::fromUtf8(side.caption);
    w.titleBand = QString::fromUtf8(side.titleBand);
    w.selection = {c::dates(QStringLiteral("日    期")), department(), side.partner,
                   c::combo(QString::fromUtf8(side.kindCaption), QStringLiteral("type"), side.kinds), employee()};
    w.narrowing = {c::goods(QStringLiteral("货品")), c::colour(QStringLiteral("颜色")), c::brand(QStringLiteral("品牌")),
                   c::salesKind(QStringLiteral("性质"))};
    w.sums = &side.sums;
    w.result = side.result;
    w.leading = leadingColumns();
    w.trailing = {{QStringLiteral("quantity"), QStringLiteral("数  量"), 60}, {QStringLiteral("amount"), QStringLiteral("金  额"), 90}};
    w.hidden = {QStringLiteral("boxqty")};
    w.summed = {QStringLiteral("quantity"), QStringLiteral("amount")};
    w.place = QStringLiteral("查询部门：");
    w.placeColumn = QStringLiteral("department");
    w.all = QStringLiteral("全部");
    w.printTitle = QString::fromUtf8(side.printTitle);
    w.printLines = {side.firstPrintLine, kSecondPrintLine};
    // Print, preview and the grid tools.
    w.gridTools = true;
    w.chart = ChartSettings{side.sums.result,
                            {{QStringLiteral("金额"), QStringLiteral("amount"), true},
                             {QStringLiteral("数量"), QStringLiteral("quantity"), false}},
                            &side.sums};
    return w;
}

SummarySettings tradeSummary(const char *binding, const char *caption, const QString &dataset, bool spaced)
{
    SummarySettings w;
    w.binding = QString::fromUtf8(binding);
    w.caption = QString::fromUtf8(caption);
    w.titleBand = w.caption;
    w.dataset = dataset;
    w.leading = {
        {dataset == store::datasets::kPurchaseSummary ? QStringLiteral("purchaseid") : QStringLiteral("salesid"),
         QString(), 40},
        {QStringLiteral("goodsid"), QStringLiteral("货品编码"), 90},
        {QStringLiteral("name"), QStringLiteral("货品名称"), 120},
        {QStringLiteral("modal"), QStringLiteral("货品型号"), 80},
        {QStringLiteral("unit"), spaced ? QStringLiteral("单  位") : QStringLiteral("单位"), 40},
        {QStringLiteral("boxqty"), QString(), 40},
    };
    w.trailing = {{QStringLiteral("total quantity"), spaced ? QStringLiteral("数  量") : QStringLiteral("数量"), 60},
                  {QStringLiteral("total amount"), spaced ? QStringLiteral("金  额") : QStringLiteral("金额"), 90}};
    w.hidden = {w.leading[0].column, QStringLiteral("boxqty")};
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
             criteria::lookup(QStringLiteral("厂商名称"), QStringLiteral("supplier"), QStringLiteral("供应商"),
                              QStringLiteral("suppier"), QStringLiteral("厂商名称")),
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
        ReportWindowSettings w = tradeReport(
            {"GrossProfitReportWindow", "销售毛利明细表", "销售毛利表", "销售毛利表", grossProfitSettings(), store::datasets::kGrossProfitReportResult, customer(),
             "类  别", {QStringLiteral("零售"), QStringLiteral("批发")},
             QStringLiteral("开始日期：%[begintime]  结束日期：%[endtime] 客户名称：%[customer] 类别：%[type] "
                            "部门名称：%[department]")});
        w.selection = {c::dates(QStringLiteral("日    期")), customer(), employee(), department(),
                       c::combo(QStringLiteral("类  别"), QStringLiteral("type"), {QStringLiteral("零售"), QStringLiteral("批发")})};
        w.narrowing[2] = c::brand(QStringLiteral("品牌"), QStringLiteral("band"));
        w.trailing = {
            {QStringLiteral("quantity"), QStringLiteral("数  量"), 60},  {QStringLiteral("unitprice"), QStringLiteral("平均成本"), 80},
            {QStringLiteral("pamount"), QStringLiteral("成本金额"), 90}, {QStringLiteral("amount"), QStringLiteral("销售金额"), 90},
            {QStringLiteral("cross"), QStringLiteral("销售毛利"), 90},   {QStringLiteral("band"), QString(), 60},
            {QStringLiteral("kind"), QString(), 60},
        };
        w.hidden = {QStringLiteral("boxqty"), QStringLiteral("band"), QStringLiteral("kind")};
        w.summed = {QStringLiteral("quantity"), QStringLiteral("pamount"), QStringLiteral("amount"), QStringLiteral("cross")};
        w.frozen = 1;
        w.shownTypes = {{QStringLiteral("unitprice"), store::ColumnType::Number}}; // no display format
        const QColor figures(0xE6, 0xFF, 0xFF); // the quantity, cost, sales and profit columns
        for (const char *column : {"quantity", "pamount", "amount", "cross"})
            w.columnColours.insert(QString::fromLatin1(column), figures);
        w.gridTools = false; // print and preview only
        w.chart = ChartSettings{grossProfitSettings().result,
                                {{QStringLiteral("销售毛利"), QStringLiteral("cross"), true},
                                 {QStringLiteral("销售金额"), QStringLiteral("amount"), true},
                                 {QStringLiteral("数量"), QStringLiteral("quantity"), false}},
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
        SummarySettings w = tradeSummary("GrossProfitSummaryWindow", "销售毛利汇总表", store::datasets::kGrossProfitSummary, false);
        w.trailing = {
            {QStringLiteral("total quantity"), QStringLiteral("数量"), 60},
            {QStringLiteral("unitprice"), QStringLiteral("平均成本"), 80},
            {QStringLiteral("pamount"), QStringLiteral("成本金额"), 90},
            {QStringLiteral("total amount"), QStringLiteral("销售金额"), 90},
            {QStringLiteral("cross"), QStringLiteral("销售毛利"), 90},
        };
        w.summed = {QStringLiteral("total quantity"), QStringLiteral("pamount"), QStringLiteral("total amount"),
                    QStringLiteral("cross")};
        w.shownTypes = {{QStringLiteral("unitprice"), store::ColumnType::Number},
                        {QStringLiteral("pamount"), store::ColumnType::Money},
                        {QStringLiteral("total amount"), store::ColumnType::Money},
                        {QStringLiteral("cross"), store::ColumnType::Money}};
        w.printTitle = QStringLiteral("销售毛利表");
        return w;
    }();
    return s;
}

} // namespace reports
