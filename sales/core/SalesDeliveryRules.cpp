#include "SalesDeliveryRules.h"

#include "documents/core/SettlementRows.h"
#include "documents/core/StockGeneration.h"

#include "store/DatasetNames.h"

namespace sales {

documents::DocumentRules salesRules(int direction)
{
    const bool delivery = direction > 0;
    documents::DocumentRules r;
    documents::DocumentKind &k = r.kind;
    k.name = delivery ? QStringLiteral("销售发货单") : QStringLiteral("销售退货单");
    k.headerDataset = delivery ? store::datasets::kSalesDeliveries : store::datasets::kSalesReturns;
    k.lineDataset = delivery ? store::datasets::kSalesDeliveryLines : store::datasets::kSalesReturnLines;
    k.idColumn = QStringLiteral("salesid");
    k.direction = delivery ? 1 : -1;
    k.counter = delivery ? QStringLiteral("salesno_1") : QStringLiteral("salesno_2");
    k.saveWritesLastId = delivery;
    k.negatedHeader = {QStringLiteral("quantitysum"), QStringLiteral("amountsum"), QStringLiteral("discountsum")};
    k.negatedLines = documents::sizeColumnNames()
                     + QStringList{QStringLiteral("quantity"), QStringLiteral("discount"), QStringLiteral("otherdiscount"),
                                   QStringLiteral("amount")};
    r.totals = {{QStringLiteral("quantitysum"), QStringLiteral("quantity")},
                {QStringLiteral("discountsum"), QStringLiteral("discount")},
                {QStringLiteral("amountsum"), QStringLiteral("amount")}};
    // The warehouse is chosen at audit and emptied by cancel audit.
    r.cancelAuditClears = {QStringLiteral("warehouse"), QStringLiteral("audit")};
    // Money applied to the document keeps its audit: the refusal comes before the ledger's.
    r.auditEffects = {std::make_shared<documents::PaidDocument>(documents::receiptSide()),
                      documents::StockGeneration::forDocument(k.name)};
    return r;
}

} // namespace sales
