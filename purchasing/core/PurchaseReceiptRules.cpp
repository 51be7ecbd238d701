#include "PurchaseReceiptRules.h"

#include "documents/core/SettlementRows.h"
#include "documents/core/StockGeneration.h"

#include "store/Columns.h"
#include "store/DatasetNames.h"

namespace purchasing {

using namespace store::columns;

documents::DocumentRules purchaseRules(int direction)
{
    const bool receipt = direction > 0;
    documents::DocumentRules r;
    documents::DocumentKind &k = r.kind;
    k.name = receipt ? QStringLiteral("采购收货单") : QStringLiteral("采购退货单");
    k.headerDataset = receipt ? store::datasets::kPurchaseReceipts : store::datasets::kPurchaseReturns;
    k.lineDataset = receipt ? store::datasets::kPurchaseReceiptLines : store::datasets::kPurchaseReturnLines;
    k.idColumn = kPurchaseId;
    k.direction = receipt ? 1 : -1;
    k.counter = receipt ? kPurchaseCounter : kPurchaseReturnCounter;
    k.remarkColumn = kPurchaseRemark;
    // The warehouse is chosen at audit and emptied by cancel audit.
    r.cancelAuditClears = {kWarehouse, kAuditedBy};
    // Money applied to the document keeps its audit: the refusal comes before the ledger's.
    r.auditEffects = {std::make_shared<documents::PaidDocument>(documents::paymentSide()),
                      documents::StockGeneration::forDocument(k.name)};
    return r;
}

} // namespace purchasing
