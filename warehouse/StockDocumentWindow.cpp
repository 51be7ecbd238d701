#include "StockDocumentWindow.h"

#include "warehouse/core/StockDocumentRules.h"

#include "components/WindowCatalogue.h"

#include "store/DatasetNames.h"

namespace warehouse {

namespace {

using documents::FilterCriterion;
using documents::HeaderField;

// What tells the two windows apart beside their rules.
struct StockSide {
    QString binding;
    QString prefix; // "进仓": labels of the number, kind and date
    QStringList kinds; // the pick list of `type`
    documents::DocumentRules (*rules)();
};

const StockSide kIn{QStringLiteral("StockInWindow"), QStringLiteral("进仓"),
                    {QStringLiteral("采购"), QStringLiteral("销售退货"), QStringLiteral("转仓进仓"), QStringLiteral("盘盈"),
                     QStringLiteral("初始库存")},
                    warehouseInRules};

const StockSide kOut{QStringLiteral("StockOutWindow"), QStringLiteral("出仓"),
                     {QStringLiteral("销售"), QStringLiteral("采购退货"), QStringLiteral("转仓出仓"), QStringLiteral("盘亏"),
                      QString()},
                     warehouseOutRules};

documents::DocumentSettings stockSettings(const StockSide &side)
{
    documents::DocumentSettings s;
    s.binding = side.binding;
    s.rules = side.rules();

    const QString number = side.prefix + QStringLiteral("单号");
    s.headerFields = {
        HeaderField::text(number, QStringLiteral("no"), false),
        HeaderField::choice(QStringLiteral("类    别"), QStringLiteral("type"), side.kinds),
        HeaderField::date(QStringLiteral("日    期"), QStringLiteral("date")),
        HeaderField::text(QStringLiteral("对应单号"), QStringLiteral("salesorderno")),
        HeaderField::lookup(QStringLiteral("仓库名称"), QStringLiteral("warehouse"), store::datasets::kWarehousePickList,
                            QStringLiteral("warehousename"), QStringLiteral("仓库名称")),
        HeaderField::department(),
        HeaderField::employee(),
        HeaderField::text(QStringLiteral("备    注"), QStringLiteral("memo")),
    };
    s.filters = {
        FilterCriterion{QStringLiteral("类  别"), QStringLiteral("type"), side.kinds, {}, {}},
        FilterCriterion{QStringLiteral("仓  库"), QStringLiteral("warehouse"), {}, store::datasets::kWarehousePickList,
                        QStringLiteral("warehousename")},
        FilterCriterion{QStringLiteral("部  门"), QStringLiteral("department"), {}, store::datasets::kDepartmentPickList,
                        QStringLiteral("department")},
    };

    s.listColumns = {
        {QStringLiteral("no"), QStringLiteral("单据号"), 90},
        {QStringLiteral("type"), QStringLiteral("类型"), 70},
        {QStringLiteral("date"), QStringLiteral("日期"), 80},
        {QStringLiteral("warehouse"), QStringLiteral("仓库名称"), 90},
        documents::departmentColumn(),
        documents::employeeColumn(),
        {QStringLiteral("quantitysum"), QStringLiteral("数量"), 60},
        {QStringLiteral("amountsum"), QStringLiteral("金额"), 90},
        {QStringLiteral("madeby"), QStringLiteral("制单"), 60},
        {QStringLiteral("audit"), QStringLiteral("审核"), 60},
        {QStringLiteral("memo"), QStringLiteral("备注"), 160},
    };
    s.listSums = {QStringLiteral("quantitysum"), QStringLiteral("amountsum")};

    s.lineColumns = documents::standardLineColumns();
    s.hiddenLineColumns = {QStringLiteral("boxqty")};
    s.lineSums = documents::sizeColumnNames() + QStringList{QStringLiteral("quantity"), QStringLiteral("amount")};
    // The unit price is typed here (it starts as the goods' purchase price); the rest is computed.
    s.lines.lockedColumns = {QStringLiteral("name"), QStringLiteral("modal"), QStringLiteral("unit"),
                             QStringLiteral("quantity"), QStringLiteral("amount")};

    s.required = documents::goodsDocumentRequired(side.prefix, {QStringLiteral("warehouse"), QStringLiteral("仓库名称不能为空！")});

    // Two blanks after the number, one between the other items.
    s.printHeader = QStringLiteral("%1单号：%[no]  %1类别：%[type] %1日期：%[date] 仓库：%[warehouse] 部门：%[department] 经手人：%[employee]")
                        .arg(side.prefix);
    return s;
}

} // namespace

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
    catalogue.children.insert(kIn.binding, [](components::Workbench &workbench) { return new StockInWindow(workbench); });
}

void addWarehouseOutWindow(components::WindowCatalogue &catalogue)
{
    catalogue.children.insert(kOut.binding, [](components::Workbench &workbench) { return new StockOutWindow(workbench); });
}

} // namespace warehouse
