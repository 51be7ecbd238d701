/*
 * Builds the rules shared by the sales delivery and the sales return from one direction sign. The
 * sign picks the name, datasets and counter, and the rules list the negated, totalled and cleared
 * columns and the audit's effects.
 */
#include "SalesDeliveryRules.h"

#include "documents/core/SettlementRows.h"
#include "documents/core/StockGeneration.h"

#include "store/Columns.h"
#include "store/DatasetNames.h"

namespace sales {

using namespace store::columns;

documents::DocumentRules salesRules(int direction)
{
    // Any positive direction picks the delivery; zero or a negative one picks the return.
    const bool delivery = direction > 0;
    documents::DocumentRules r;
    documents::DocumentKind &k = r.kind;
    k.name = delivery ? QStringLiteral("销售发货单") : QStringLiteral("销售退货单");
    k.headerDataset = delivery ? store::datasets::kSalesDeliveries : store::datasets::kSalesReturns;
    k.lineDataset = delivery ? store::datasets::kSalesDeliveryLines : store::datasets::kSalesReturnLines;
    k.idColumn = kSalesId;
    // Kept to exactly 1 or -1, so a direction of 5 still stores 1.
    k.direction = delivery ? 1 : -1;
    k.counter = delivery ? kSalesCounter : kSalesReturnCounter;
    k.saveWritesLastId = delivery;
    k.negatedHeader = {kQuantitySum, kAmountSum, kDiscountSum};
    k.negatedLines = documents::sizeColumnNames()
                     + QStringList{kQuantity, kDiscount, kOtherDiscount, kAmount};
    // Each header sum is paired with the line column it totals.
    r.totals = {{kQuantitySum, kQuantity},
                {kDiscountSum, kDiscount},
                {kAmountSum, kAmount}};
    // The warehouse is chosen at audit and emptied by cancel audit.
    r.cancelAuditClears = {kWarehouse, kAuditedBy};
    // Money applied to the document keeps its audit: the refusal comes before the ledger's.
    r.auditEffects = {std::make_shared<documents::PaidDocument>(documents::receiptSide()),
                      documents::StockGeneration::forDocument(k.name)};
    return r;
}

} // namespace sales
