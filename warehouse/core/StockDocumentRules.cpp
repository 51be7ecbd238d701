/*
 * Builds the lifecycle rules of the warehouse-in and warehouse-out documents through one shared
 * builder. Each public function fills a StockRulesSide with its own datasets, counter, direction
 * and message texts. The builder adds what both share: the stock id column, the refusal of edits
 * on two flag columns, and the two posting messages.
 */
#include "StockDocumentRules.h"

#include "store/Columns.h"
#include "store/DatasetNames.h"

namespace warehouse {

using namespace store::columns;

namespace {

// What tells the rules of the two documents apart.
struct StockRulesSide {
    QString name; // "进仓单"
    QString headerDataset;
    QString lineDataset;
    QString counter;
    // The sign of the document's stock movement: warehouseInRules passes 1 and warehouseOutRules
    // passes -1.
    int direction;
    QString modifyRefused;
    QString auditAlready;
    QString auditQuestion;
    QString postFree;
};

documents::DocumentRules stockRules(const StockRulesSide &side)
{
    documents::DocumentRules r;
    documents::DocumentKind &k = r.kind;
    k.name = side.name;
    k.headerDataset = side.headerDataset;
    k.lineDataset = side.lineDataset;
    k.idColumn = kStockId;
    k.direction = side.direction;
    k.counter = side.counter;
    // Editing is refused when either of these two columns is set, the same for both documents.
    r.modifyRefusedWhen = {kAuditFlag, kTallyFlag};

    documents::DocumentMessages &m = r.messages;
    m.modifyRefused = side.modifyRefused;
    m.auditAlready = side.auditAlready;
    m.auditQuestion = side.auditQuestion;
    m.postFree = side.postFree;
    m.postAlready = QStringLiteral("该单据已经记帐！");
    m.unpostFree = QStringLiteral("该单据未记帐，不能反记帐！");
    return r;
}

} // namespace

documents::DocumentRules warehouseInRules()
{
    // The braced values fill StockRulesSide by position, so their order must follow the field
    // order of the struct.
    return stockRules({QStringLiteral("进仓单"), store::datasets::kWarehouseIns, store::datasets::kWarehouseInLines,
                       kStockInCounter, 1, QStringLiteral("单据经审核或记帐，不能修改！"),
                       QStringLiteral("单据已经审核！"), QStringLiteral("是否审核单进仓{no}？"),
                       QStringLiteral("该单据未审核，不能记帐！")});
}

documents::DocumentRules warehouseOutRules()
{
    return stockRules({QStringLiteral("出仓单"), store::datasets::kWarehouseOuts, store::datasets::kWarehouseOutLines,
                       kStockOutCounter, -1, QStringLiteral("单据已经审核或记帐，不能修改！"),
                       QStringLiteral("该单据已经审核！"), QStringLiteral("是否审核出仓单{no}？"),
                       QStringLiteral("单据未审核，不能记帐！")});
}

} // namespace warehouse
