/*
 * Builds the document settings of the warehouse-in and warehouse-out windows with one shared
 * function, fed by a StockSide constant per direction, and registers a factory for each window in
 * the window catalogue. The two settings differ only in binding, label prefix, type pick list and
 * rules; header fields, filters, list and line columns, required fields and print header are
 * otherwise built the same way.
 */
#include "StockDocumentWindow.h"

#include "store/Columns.h"
#include "warehouse/core/StockDocumentRules.h"

#include "components/WindowCatalogue.h"

#include "store/DatasetNames.h"

namespace warehouse {

namespace {

using documents::FilterCriterion;
using documents::HeaderField;
using namespace store::columns;

// What tells the two windows apart beside their rules.
struct StockSide {
    QString binding;
    QString prefix; // "进仓": labels of the number, kind and date
    QStringList kinds; // the pick list of `type`
    // Called each time settings are built, so every window gets its own rules value.
    documents::DocumentRules (*rules)();
};

const StockSide kIn{QStringLiteral("StockInWindow"), QStringLiteral("进仓"),
                    {QStringLiteral("采购"), QStringLiteral("销售退货"), QStringLiteral("转仓进仓"), QStringLiteral("盘盈"),
                     QStringLiteral("初始库存")},
                    warehouseInRules};

// Its fifth kind is an empty string where kIn has a named fifth kind, so both lists keep five
// entries.
const StockSide kOut{QStringLiteral("StockOutWindow"), QStringLiteral("出仓"),
                     {QStringLiteral("销售"), QStringLiteral("采购退货"), QStringLiteral("转仓出仓"), QStringLiteral("盘亏"),
                      QString()},
                     warehouseOutRules};

documents::DocumentSettings stockSettings(const StockSide &side)
{
    documents::DocumentSettings s;
    s.binding = side.binding;
    s.rules = side.rules();

    // With kIn's prefix 进仓 this label becomes 进仓单号.
    const QString number = side.prefix + QStringLiteral("单号");
    s.headerFields = {
        HeaderField::text(number, kNumber, false),
        HeaderField::choice(QStringLiteral("类    别"), kType, side.kinds),
        HeaderField::date(QStringLiteral("日    期"), kDate),
        HeaderField::text(QStringLiteral("对应单号"), kSalesOrderNumber),
        HeaderField::lookup(QStringLiteral("仓库名称"), kWarehouse, store::datasets::kWarehousePickList,
                            kWarehouseName, QStringLiteral("仓库名称")),
        HeaderField::department(),
        HeaderField::employee(),
        HeaderField::text(QStringLiteral("备    注"), kMemo),
    };
    s.filters = {
        FilterCriterion{QStringLiteral("类  别"), kType, side.kinds, {}, {}},
        FilterCriterion{QStringLiteral("仓  库"), kWarehouse, {}, store::datasets::kWarehousePickList,
                        kWarehouseName},
        FilterCriterion{QStringLiteral("部  门"), kDepartment, {}, store::datasets::kDepartmentPickList,
                        kDepartment},
    };

    s.listColumns = {
        {kNumber, QStringLiteral("单据号"), 90},
        {kType, QStringLiteral("类型"), 70},
        {kDate, QStringLiteral("日期"), 80},
        {kWarehouse, QStringLiteral("仓库名称"), 90},
        documents::departmentColumn(),
        documents::employeeColumn(),
        {kQuantitySum, QStringLiteral("数量"), 60},
        {kAmountSum, QStringLiteral("金额"), 90},
        {kMadeBy, QStringLiteral("制单"), 60},
        {kAuditedBy, QStringLiteral("审核"), 60},
        {kMemo, QStringLiteral("备注"), 160},
    };
    s.listSums = {kQuantitySum, kAmountSum};

    s.lineColumns = documents::standardLineColumns();
    s.hiddenLineColumns = {kBoxes};
    // Line totals cover every size column plus quantity and amount, while the list sums only the
    // two header totals.
    s.lineSums = documents::sizeColumnNames() + QStringList{kQuantity, kAmount};
    // The unit price is typed here (it starts as the goods' purchase price); the rest is computed.
    s.lines.lockedColumns = {kGoodsName, kModel, kUnit,
                             kQuantity, kAmount};

    // Required-field checks come from the shared goods-document rule, given the prefix and an
    // extra warehouse check with its message.
    s.required = documents::goodsDocumentRequired(side.prefix, {kWarehouse, QStringLiteral("仓库名称不能为空！")});

    // Two blanks after the number, one between the other items.
    s.printHeader = QStringLiteral("%1单号：%[no]  %1类别：%[type] %1日期：%[date] 仓库：%[warehouse] 部门：%[department] 经手人：%[employee]")
                        .arg(side.prefix);
    return s;
}

} // namespace

// The settings are built afresh for each window.
StockInWindow::StockInWindow(components::Workbench &workbench, QWidget *parent)
    : DocumentWindow(stockSettings(kIn), workbench, parent)
{
}

StockOutWindow::StockOutWindow(components::Workbench &workbench, QWidget *parent)
    : DocumentWindow(stockSettings(kOut), workbench, parent)
{
}

void addWarehouseInWindow(components::WindowCatalogue &catalogue)
{
    // The catalogue key is the binding, so a lookup by binding creates a window with no parent.
    catalogue.children.insert(kIn.binding, [](components::Workbench &workbench) { return new StockInWindow(workbench); });
}

void addWarehouseOutWindow(components::WindowCatalogue &catalogue)
{
    catalogue.children.insert(kOut.binding, [](components::Workbench &workbench) { return new StockOutWindow(workbench); });
}

} // namespace warehouse
