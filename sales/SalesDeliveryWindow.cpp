#include "SalesDeliveryWindow.h"

#include "documents/core/StockGeneration.h"

#include "store/DatasetNames.h"

#include "components/WindowCatalogue.h"

namespace sales {

using documents::FilterCriterion;
using documents::HeaderField;

namespace {

// The purchase layout with the discount columns after the unit price.
QVector<components::GridColumn> salesLineColumns()
{
    const QVector<components::GridColumn> standard = documents::standardLineColumns();
    QVector<components::GridColumn> columns;
    for (const components::GridColumn &column : standard) {
        columns << column;
        if (column.column == QLatin1String("unitprice"))
            columns << components::GridColumn{QStringLiteral("discountrate"), QStringLiteral("折扣"), 50}
                    << components::GridColumn{QStringLiteral("discount"), QStringLiteral("折扣金额"), 80}
                    << components::GridColumn{QStringLiteral("otherdiscount"), QStringLiteral("其他金额"), 80};
    }
    return columns;
}

} // namespace

documents::DocumentSettings salesDeliverySettings()
{
    documents::DocumentSettings s;
    s.binding = QStringLiteral("TForm20");
    s.listContextMenu = 1; // with post and unpost
    documents::DocumentKind &k = s.kind();
    k.name = QStringLiteral("销售发货单");
    k.headerDataset = store::datasets::kSalesDeliveries;
    k.lineDataset = store::datasets::kSalesDeliveryLines;
    k.idColumn = QStringLiteral("salesid");
    k.direction = 1;
    k.counter = QStringLiteral("salesno_1");
    k.negatedHeader = {QStringLiteral("quantitysum"), QStringLiteral("amountsum"), QStringLiteral("discountsum")};
    k.negatedLines = documents::sizeColumnNames()
                     + QStringList{QStringLiteral("quantity"), QStringLiteral("discount"), QStringLiteral("otherdiscount"),
                                   QStringLiteral("amount")};

    const QStringList kinds{QStringLiteral("零售"), QStringLiteral("批发")};
    // The warehouse has no control: it is chosen at audit and emptied by cancel audit.
    s.headerFields = {
        HeaderField::text(QStringLiteral("销售单号"), QStringLiteral("no"), false),
        HeaderField::choice(QStringLiteral("类    别"), QStringLiteral("type"), kinds),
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
        FilterCriterion{QStringLiteral("类 别"), QStringLiteral("type"), kinds, {}, {}},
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

    s.lineColumns = salesLineColumns();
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
    s.rules.totals = {{QStringLiteral("quantitysum"), QStringLiteral("quantity")},
                {QStringLiteral("discountsum"), QStringLiteral("discount")},
                {QStringLiteral("amountsum"), QStringLiteral("amount")}};

    s.required = documents::goodsDocumentRequired(QStringLiteral("销售"), {QStringLiteral("employee"), QStringLiteral("经手人不能为空！")});
    s.rules.cancelAuditClears = {QStringLiteral("warehouse"), QStringLiteral("audit")};
    s.rules.auditEffects = {documents::StockGeneration::forDocument(k.name)};
    s.auditAsksWarehouseWhileEmpty = QStringLiteral("warehouse");

    documents::CommandButtons &b = s.buttons;
    b.batchAudit = QStringLiteral("Button22"); // the window's own; the main window does not route it
    b.dataOrder = QStringLiteral("Button30");
    b.captions = QStringLiteral("Button36");

    s.printHeader = documents::goodsDocumentPrintHeader(QStringLiteral("销售"), QStringLiteral("客户名称"), QStringLiteral("customer"));
    return s;
}

TForm20::TForm20(components::Workbench &workbench, QWidget *parent)
    : DocumentWindow(salesDeliverySettings(), workbench, parent)
{
}

void addSalesDeliveryWindow(components::WindowCatalogue &catalogue)
{
    catalogue.children.insert(QStringLiteral("TForm20"),
                              [](components::Workbench &workbench) { return new TForm20(workbench); });
}

} // namespace sales
