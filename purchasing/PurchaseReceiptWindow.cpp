#include "PurchaseReceiptWindow.h"

#include "documents/core/StockGeneration.h"

#include "store/DatasetNames.h"

#include "components/WindowCatalogue.h"

namespace purchasing {

using documents::FilterCriterion;
using documents::HeaderField;

documents::DocumentSettings purchaseReceiptSettings()
{
    documents::DocumentSettings s;
    s.binding = QStringLiteral("TForm17");
    s.listContextMenu = 1; // with post and unpost
    documents::DocumentKind &k = s.kind();
    k.name = QStringLiteral("采购收货单");
    k.headerDataset = store::datasets::kPurchaseReceipts;
    k.lineDataset = store::datasets::kPurchaseReceiptLines;
    k.idColumn = QStringLiteral("purchaseid");
    k.direction = 1;
    k.counter = QStringLiteral("purchaseno_1");
    k.remarkColumn = QStringLiteral("demo");

    const QStringList kinds{QStringLiteral("采购"), QStringLiteral("初始库存")};
    // The warehouse has no control: it is chosen at audit and emptied by cancel audit.
    s.headerFields = {
        HeaderField::text(QStringLiteral("采购单号"), QStringLiteral("no"), false),
        HeaderField::choice(QStringLiteral("类    别"), QStringLiteral("type"), kinds),
        HeaderField::date(QStringLiteral("日    期"), QStringLiteral("date")),
        HeaderField::lookup(QStringLiteral("厂商名称"), QStringLiteral("supplier"), store::datasets::kSupplierPickList,
                            QStringLiteral("suppier"), QStringLiteral("厂商名称")),
        HeaderField::department(),
        HeaderField::employee(),
        HeaderField::text(QStringLiteral("备    注"), QStringLiteral("demo")),
    };
    s.dateCaption = QStringLiteral("日 期");
    s.filters = {
        FilterCriterion{QStringLiteral("类别"), QStringLiteral("type"), {QStringLiteral("采购")}, {}, {}},
        FilterCriterion{QStringLiteral("部门"), QStringLiteral("department"), {}, store::datasets::kDepartmentPickList,
                        QStringLiteral("department")},
        FilterCriterion{QStringLiteral("厂商"), QStringLiteral("supplier"), {}, store::datasets::kSupplierPickList,
                        QStringLiteral("suppier")},
    };

    s.listColumns = {
        {QStringLiteral("no"), QStringLiteral("单据号"), 90},
        {QStringLiteral("type"), QStringLiteral("类型"), 70},
        {QStringLiteral("date"), QStringLiteral("日期"), 80},
        {QStringLiteral("supplier"), QStringLiteral("厂商名称"), 120},
        documents::departmentColumn(),
        documents::employeeColumn(),
        {QStringLiteral("quantitysum"), QStringLiteral("数量"), 60},
        {QStringLiteral("amountsum"), QStringLiteral("金额"), 90},
        {QStringLiteral("warehouse"), QStringLiteral("仓库名称"), 90},
        {QStringLiteral("madeby"), QStringLiteral("制单"), 60},
        {QStringLiteral("audit"), QStringLiteral("审核"), 60},
        {QStringLiteral("demo"), QStringLiteral("备注"), 160},
    };
    s.listSums = {QStringLiteral("quantitysum"), QStringLiteral("amountsum")};

    s.lineColumns = documents::standardLineColumns();
    s.hiddenLineColumns = {QStringLiteral("boxqty")};
    s.lineSums = documents::sizeColumnNames() + QStringList{QStringLiteral("quantity"), QStringLiteral("amount")};
    // The unit price is the goods' purchase price; quantity and amount are computed.
    s.lines.lockedColumns = {QStringLiteral("name"), QStringLiteral("modal"), QStringLiteral("unit"),
                             QStringLiteral("unitprice"), QStringLiteral("quantity"), QStringLiteral("amount")};

    s.required = documents::goodsDocumentRequired(QStringLiteral("采购"), {QStringLiteral("employee"), QStringLiteral("经手人不能为空！")});
    s.rules.cancelAuditClears = {QStringLiteral("warehouse"), QStringLiteral("audit")};
    s.rules.auditEffects = {documents::StockGeneration::forDocument(k.name)};
    s.auditAsksWarehouseWhileEmpty = QStringLiteral("warehouse");

    documents::CommandButtons &b = s.buttons;
    b.dataOrder = QStringLiteral("Button28");
    b.captions = QStringLiteral("Button36");

    s.printHeader = documents::goodsDocumentPrintHeader(QStringLiteral("采购"), QStringLiteral("厂商名称"), QStringLiteral("supplier"));
    return s;
}

TForm17::TForm17(components::Workbench &workbench, QWidget *parent)
    : DocumentWindow(purchaseReceiptSettings(), workbench, parent)
{
}

void addPurchaseReceiptWindow(components::WindowCatalogue &catalogue)
{
    catalogue.children.insert(QStringLiteral("TForm17"),
                              [](components::Workbench &workbench) { return new TForm17(workbench); });
}

} // namespace purchasing
