#include "StockDocumentWindow.h"

#include "components/WindowCatalogue.h"

namespace warehouse {

namespace {

using documents::FilterCriterion;
using documents::HeaderField;

// What tells the two windows apart.
struct StockSide {
    QString binding;
    QString name;   // "进仓单"
    QString prefix; // "进仓": labels of the number, kind and date
    QString headerDataset;
    QString lineDataset;
    QString counter;
    int direction;
    QStringList kinds; // the pick list of `type`
    QString modifyRefused;
    QString auditAlready;
    QString auditQuestion;
    QString postFree;
};

const StockSide kIn{QStringLiteral("TForm21"), QStringLiteral("进仓单"), QStringLiteral("进仓"),
                    QStringLiteral("wwTable50"), QStringLiteral("wwTable51"), QStringLiteral("stockno_1"), 1,
                    {QStringLiteral("采购"), QStringLiteral("销售退货"), QStringLiteral("转仓进仓"), QStringLiteral("盘盈"),
                     QStringLiteral("初始库存")},
                    QStringLiteral("单据经审核或记帐，不能修改！"), QStringLiteral("单据已经审核！"),
                    QStringLiteral("是否审核单进仓{no}？"), QStringLiteral("该单据未审核，不能记帐！")};

const StockSide kOut{QStringLiteral("TForm22"), QStringLiteral("出仓单"), QStringLiteral("出仓"),
                     QStringLiteral("wwTable52"), QStringLiteral("wwTable53"), QStringLiteral("stockno_2"), -1,
                     {QStringLiteral("销售"), QStringLiteral("采购退货"), QStringLiteral("转仓出仓"), QStringLiteral("盘亏"),
                      QString()},
                     QStringLiteral("单据已经审核或记帐，不能修改！"), QStringLiteral("该单据已经审核！"),
                     QStringLiteral("是否审核出仓单{no}？"), QStringLiteral("单据未审核，不能记帐！")};

documents::DocumentSettings stockSettings(const StockSide &side)
{
    documents::DocumentSettings s;
    s.binding = side.binding;
    s.kind.name = side.name;
    s.kind.headerDataset = side.headerDataset;
    s.kind.lineDataset = side.lineDataset;
    s.kind.maxIdQuery = QStringLiteral("wwQuery8"); // select max(stockid) from stock
    s.kind.idColumn = QStringLiteral("stockid");
    s.kind.direction = side.direction;
    s.kind.counter = side.counter;

    const QString number = side.prefix + QStringLiteral("单号");
    s.headerFields = {
        HeaderField::text(number, QStringLiteral("no"), false),
        HeaderField::choice(QStringLiteral("类    别"), QStringLiteral("type"), side.kinds),
        HeaderField::date(QStringLiteral("日    期"), QStringLiteral("date")),
        HeaderField::text(QStringLiteral("对应单号"), QStringLiteral("salesorderno")),
        HeaderField::lookup(QStringLiteral("仓库名称"), QStringLiteral("warehouse"), QStringLiteral("wwTable112"),
                            QStringLiteral("warehousename"), QStringLiteral("仓库名称")),
        HeaderField::lookup(QStringLiteral("部门名称"), QStringLiteral("department"), QStringLiteral("wwTable33"),
                            QStringLiteral("department"), QStringLiteral("部门名称")),
        HeaderField::lookup(QStringLiteral("经 手 人"), QStringLiteral("employee"), QStringLiteral("wwTable34"),
                            QStringLiteral("employee"), QStringLiteral("员工名称")),
        HeaderField::text(QStringLiteral("备    注"), QStringLiteral("memo")),
    };
    s.filters = {
        FilterCriterion{QStringLiteral("类  别"), QStringLiteral("type"), side.kinds, {}, {}},
        FilterCriterion{QStringLiteral("仓  库"), QStringLiteral("warehouse"), {}, QStringLiteral("wwTable112"),
                        QStringLiteral("warehousename")},
        FilterCriterion{QStringLiteral("部  门"), QStringLiteral("department"), {}, QStringLiteral("wwTable33"),
                        QStringLiteral("department")},
    };

    s.listColumns = {
        {QStringLiteral("no"), QStringLiteral("单据号"), 90},
        {QStringLiteral("type"), QStringLiteral("类型"), 70},
        {QStringLiteral("date"), QStringLiteral("日期"), 80},
        {QStringLiteral("warehouse"), QStringLiteral("仓库名称"), 90},
        {QStringLiteral("department"), QStringLiteral("部门名称"), 90},
        {QStringLiteral("employee"), QStringLiteral("经手人"), 70},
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
    s.modifyRefusedWhen = {QStringLiteral("auditflag"), QStringLiteral("tallyflag")};

    documents::DocumentMessages &m = s.messages;
    m.modifyRefused = side.modifyRefused;
    m.auditAlready = side.auditAlready;
    m.auditQuestion = side.auditQuestion;
    m.postFree = side.postFree;
    m.postAlready = QStringLiteral("该单据已经记帐！");
    m.unpostFree = QStringLiteral("该单据未记帐，不能反记帐！");

    documents::CommandButtons &b = s.buttons;
    b.dataOrder = QStringLiteral("Button33");
    b.captions = QStringLiteral("Button36");

    s.printLabels = documents::goodsDocumentPrintLabels(side.prefix, QStringLiteral("仓库"));
    s.partnerColumn = QStringLiteral("warehouse");
    return s;
}

} // namespace

TForm21::TForm21(components::Workbench &workbench, QWidget *parent)
    : DocumentWindow(stockSettings(kIn), workbench, parent)
{
}

TForm22::TForm22(components::Workbench &workbench, QWidget *parent)
    : DocumentWindow(stockSettings(kOut), workbench, parent)
{
}

void addWarehouseInWindow(components::WindowCatalogue &catalogue)
{
    catalogue.children.insert(kIn.binding, [](components::Workbench &workbench) { return new TForm21(workbench); });
}

void addWarehouseOutWindow(components::WindowCatalogue &catalogue)
{
    catalogue.children.insert(kOut.binding, [](components::Workbench &workbench) { return new TForm22(workbench); });
}

} // namespace warehouse
