#include "SalesDeliveryWindow.h"

#include "sales/core/SalesDeliveryRules.h"

#include "store/Columns.h"
#include "store/DatasetNames.h"

#include "components/WindowCatalogue.h"

namespace sales {

using documents::FilterCriterion;
using documents::HeaderField;
using namespace store::columns;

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
                          QStringLiteral("是否删除{name}{no}？"), kWarehouse};

// A return keeps the warehouse it already names (a reversal copies it with the auditor) and asks
// only while no one has audited it.
const SalesSide kReturn{QStringLiteral("SalesReturnWindow"), -1, QStringLiteral("退货单号"),
                        {QStringLiteral("批发"), QStringLiteral("零售")}, false,
                        QStringLiteral("单据是否确定删除？"), kAuditedBy};

// The purchase layout with the discount columns after the unit price.
QVector<components::GridColumn> salesLineColumns(bool otherDiscount)
{
    const QVector<components::GridColumn> standard = documents::standardLineColumns();
    QVector<components::GridColumn> columns;
    for (const components::GridColumn &column : standard) {
        columns << column;
        if (column.column != kUnitPrice)
            continue;
        columns << components::GridColumn{kDiscountRate, QStringLiteral("折扣"), 50}
                << components::GridColumn{kDiscount, QStringLiteral("折扣金额"), 80};
        if (otherDiscount)
            columns << components::GridColumn{kOtherDiscount, QStringLiteral("其他金额"), 80};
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
        HeaderField::text(side.numberLabel, kNumber, false),
        HeaderField::choice(QStringLiteral("类    别"), kType, side.kinds),
        HeaderField::date(QStringLiteral("日    期"), kDate),
        HeaderField::lookup(QStringLiteral("客户名称"), kCustomer, store::datasets::kCustomerPickList,
                            kCustomer, QStringLiteral("客户名称")),
        HeaderField::department(),
        HeaderField::employee(),
        HeaderField::text(QStringLiteral("备    注"), kMemo),
    };
    s.dateCaption = QStringLiteral("日 期");
    s.filters = {
        FilterCriterion{QStringLiteral("客 户"), kCustomer, {}, store::datasets::kCustomerPickList,
                        kCustomer},
        FilterCriterion{QStringLiteral("部 门"), kDepartment, {}, store::datasets::kDepartmentPickList,
                        kDepartment},
        FilterCriterion{QStringLiteral("类 别"), kType, side.kinds, {}, {}},
    };

    s.listColumns = {
        {kNumber, QStringLiteral("单据号"), 90},
        {kType, QStringLiteral("类型"), 60},
        {kDate, QStringLiteral("日期"), 80},
        {kCustomer, QStringLiteral("客户名称"), 120},
        documents::departmentColumn(),
        documents::employeeColumn(),
        {kQuantitySum, QStringLiteral("数量"), 60},
        {kDiscountSum, QStringLiteral("折扣金额"), 90},
        {kAmountSum, QStringLiteral("金额"), 90},
        {kWarehouse, QStringLiteral("仓库名称"), 90},
        {kMadeBy, QStringLiteral("制单"), 60},
        {kAuditedBy, QStringLiteral("审核"), 60},
        {kMemo, QStringLiteral("备注"), 160},
    };
    s.listSums = {kQuantitySum, kDiscountSum, kAmountSum};

    s.lineColumns = salesLineColumns(side.otherDiscount);
    s.hiddenLineColumns = {kBoxes, kOtherDiscount};
    s.lineSums = documents::sizeColumnNames()
                 + QStringList{kQuantity, kDiscount, kAmount};
    // The sales price starts as the goods' retail price and may be typed; the discount rate counts
    // in tenths (8: the customer pays 80 %).
    s.lines.goodsPriceColumn = kRetailPrice;
    s.lines.discountRateColumn = kDiscountRate;
    s.lines.discountColumn = kDiscount;
    s.lines.lockedColumns = {kGoodsName, kModel, kUnit,
                             kQuantity, kDiscount, kAmount};

    s.required = documents::goodsDocumentRequired(QStringLiteral("销售"), {kEmployee, QStringLiteral("经手人不能为空！")});
    s.auditAsksWarehouseWhileEmpty = side.auditAsksWarehouseWhileEmpty;
    s.messages().deleteQuestion = side.deleteQuestion;

    s.modes.unavailable = {components::Command::BatchPost}; // the sales windows take no batch post

    s.printHeader = documents::goodsDocumentPrintHeader(QStringLiteral("销售"), QStringLiteral("客户名称"), kCustomer);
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
