#include "SalesDeliveryRules.h"

#include "documents/core/StockGeneration.h"

#include "store/DatasetNames.h"

namespace sales {

documents::DocumentRules salesDeliveryRules()
{
    documents::DocumentRules r;
    documents::DocumentKind &k = r.kind;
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
    r.totals = {{QStringLiteral("quantitysum"), QStringLiteral("quantity")},
                {QStringLiteral("discountsum"), QStringLiteral("discount")},
                {QStringLiteral("amountsum"), QStringLiteral("amount")}};
    // The warehouse is chosen at audit and emptied by cancel audit.
    r.cancelAuditClears = {QStringLiteral("warehouse"), QStringLiteral("audit")};
    r.auditEffects = {documents::StockGeneration::forDocument(k.name)};
    return r;
}

} // namespace sales
