#include "SalesDeliveryWindow.h"

#include "sales/core/SalesDeliveryRules.h"

#include "store/DatasetNames.h"

#include "components/WindowCatalogue.h"

namespace sales {

using documents::FilterCriterion;
using documents::HeaderField;

namespace {

// What tells the delivery and the return apart; both live in dbo.sales.
struct SalesSide {
    QString binding;
    int direction;         // of its rules (salesRules): 1 the delivery, -1 the return
    QString numberLabel;   // "销售单号"
    QStringList kinds;     // the pick list of `type`
    bool otherDiscount;    // the line grid carries the (hidden) "其他金额" column
    QString deleteQuestion;
    QString auditAsksWarehouseWhileEmpty; // the audit asks for the warehouse while this column is empty
};

const SalesSide kDelivery{QStringLiteral("SalesDeliveryWindow"), 1, QStringLiteral("销售单号"),
                          {QStringLiteral("零售"), QStringLiteral("批发")}, true,
                          QStringLiteral("是否删除{name}{no}？"), QStringLiteral("warehouse")};

// A return keeps the warehouse it already names (a reversal copies it with the auditor) and asks
// only while no one has audited it.
const SalesSide kReturn{QStringLiteral("SalesReturnWindow"), -1, QStringLiteral("退货单号"),
                        {QStringLiteral("批发"), QStringLiteral("零售")}, false,
                        QStringLiteral("单据是否确定删除？"), QStringLiteral("audit")};

// The purchase layout with the discount columns after the unit price.
QVector<components::GridColumn> salesLineColumns(bool otherDiscount)
{
    const QVector<components::GridColumn> standard = documents::standardLineColumns();
    QVector<components::GridColumn> columns;
    for (const components::GridColumn &column : standard) {
        columns << column;
        if (column.column != QLatin1String("unitprice"))
            continue;
        columns << components::GridColumn{QStringLiteral("discountrate"), QStringLiteral("折扣"), 50}
                << components::GridColumn{QStringLiteral("discount"), QStringLiteral("折扣金额"), 80};
        if (otherDiscount)
            columns << components::GridColumn{QStringLiteral("otherdiscount"), QStringLiteral("其他金额"), 80};
    }
    return columns;
}

documents::DocumentSettings salesSettings(const SalesSide &side)
{
    documents::DocumentSettings s;
    s.binding = side.binding;
    s.listContextMenu = 1; // with post and unpost
    s.rules = salesRules(side.direction);

    // The warehouse has no control: it is chosen at audit and emptied by cancel audit.
    s.headerFields = {
        HeaderField::text(side.numberLabel, QStringLiteral("no"), false),
        HeaderField::choice(QStringLiteral("类    别"), QStringLiteral("type"), side.kinds),
        HeaderField::date(QStringLiteral("日    期"), QStringLiteral("date")),
        HeaderField::lookup(QStringLiteral("客户名称"), QStringLiteral("customer"), store::datasets::kCustomerPickList,
                            QStringLiteral("customer"), QStringLiteral("客户名称")),
        HeaderField::department(),
        HeaderField::employee(),
        HeaderField::text(QStringLiteral("备    注"), QStringLiteral("memo")),
    };
    s.dateCaption = QStringLiteral("日 期");
    s.filters = {
        FilterCriterion{QStringLiteral("客 户"), QStringLiteral("customer"), {}, store::datasets::kCustomerPickList,
                        QStringLiteral("customer")},
        FilterCriterion{QStringLiteral("部 门"), QStringLiteral("department"), {}, store::datasets::kDepartmentPickList,
                        QStringLiteral("department")},
        FilterCriterion{QStringLiteral("类 别"), QStringLiteral("type"), side.kinds, {}, {}},
    };

    s.listColumns = {
        {QStringLiteral("no"), QStringLiteral("单据号"), 90},
        {QStringLiteral("type"), QStringLiteral("类型"), 60},
        {QStringLiteral("date"), QStringLiteral("日期"), 80},
        {QStringLiteral("customer"), QStringLiteral("客户名称"), 120},
        documents::departmentColumn(),
        documents::employeeColumn(),
        {QStringLiteral("quantitysum"), QStringLiteral("数量"), 60},
        {QStringLiteral("discountsum"), QStringLiteral("折扣金额"), 90},
        {QStringLiteral("amountsum"), QStringLiteral("金额"), 90},
        {QStringLiteral("warehouse"), QStringLiteral("仓库名称"), 90},
        {QStringLiteral("madeby"), QStringLiteral("制单"), 60},
        {QStringLiteral("audit"), QStringLiteral("审核"), 60},
        {QStringLiteral("memo"), QStringLiteral("备注"), 160},
    };
    s.listSums = {QStringLiteral("quantitysum"), QStringLiteral("discountsum"), QStringLiteral("amountsum")};

    s.lineColumns = salesLineColumns(side.otherDiscount);
    s.hiddenLineColumns = {QStringLiteral("boxqty"), QStringLiteral("otherdiscount")};
    s.lineSums = documents::sizeColumnNames()
                 + QStringList{QStringLiteral("quantity"), QStringLiteral("discount"), QStringLiteral("amount")};
    // The sales price starts as the goods' retail price and may be typed; the discount rate counts
    // in tenths (8: the customer pays 80 %).
    s.lines.goodsPriceColumn = QStringLiteral("retailprice");
    s.lines.discountRateColumn = QStringLiteral("discountrate");
    s.lines.discountColumn = QStringLiteral("discount");
    s.lines.lockedColumns = {QStringLiteral("name"), QStringLiteral("modal"), QStringLiteral("unit"),
                             QStringLiteral("quantity"), QStringLiteral("discount"), QStringLiteral("amount")};

    s.required = documents::goodsDocumentRequired(QStringLiteral("销售"), {QStringLiteral("employee"), QStringLiteral("经手人不能为空！")});
    s.auditAsksWarehouseWhileEmpty = side.auditAsksWarehouseWhileEmpty;
    s.messages().deleteQuestion = side.deleteQuestion;

    s.modes.unavailable = {components::Command::BatchPost}; // the sales windows take no batch post

    s.printHeader = documents::goodsDocumentPrintHeader(QStringLiteral("销售"), QStringLiteral("客户名称"), QStringLiteral("customer"));
    return s;
}

} // namespace

documents::DocumentSettings salesDeliverySettings() { return salesSettings(kDelivery); }

documents::DocumentSettings salesReturnSettings() { return salesSettings(kReturn); }

SalesDeliveryWindow::SalesDeliveryWindow(components::Workbench &workbench, QWidget *parent)
    : DocumentWindow(salesDeliverySettings(), workbench, parent)
{
}

SalesReturnWindow::SalesReturnWindow(components::Workbench &workbench, QWidget *parent)
    : DocumentWindow(salesReturnSettings(), workbench, parent)
{
}

void addSalesDeliveryWindow(components::WindowCatalogue &catalogue)
{
    catalogue.children.insert(kDelivery.binding, [](components::Workbench &workbench) { return new SalesDeliveryWindow(workbench); });
}

void addSalesReturnWindow(components::WindowCatalogue &catalogue)
{
    catalogue.children.insert(kReturn.binding, [](components::Workbench &workbench) { return new SalesReturnWindow(workbench); });
}

} // namespace sales
