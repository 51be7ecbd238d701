#include "PurchaseReceiptRules.h"

#include "documents/core/StockGeneration.h"

#include "store/DatasetNames.h"

namespace purchasing {

documents::DocumentRules purchaseReceiptRules()
{
    documents::DocumentRules r;
    documents::DocumentKind &k = r.kind;
    k.name = QStringLiteral("采购收货单");
    k.headerDataset = store::datasets::kPurchaseReceipts;
    k.lineDataset = store::datasets::kPurchaseReceiptLines;
    k.idColumn = QStringLiteral("purchaseid");
    k.direction = 1;
    k.counter = QStringLiteral("purchaseno_1");
    k.remarkColumn = QStringLiteral("demo");
    // The warehouse is chosen at audit and emptied by cancel audit.
    r.cancelAuditClears = {QStringLiteral("warehouse"), QStringLiteral("audit")};
    r.auditEffects = {documents::StockGeneration::forDocument(k.name)};
    return r;
}

} // namespace purchasing
