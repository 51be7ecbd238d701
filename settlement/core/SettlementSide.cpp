/*
 * Builds the two settlement sides, payments and receipts, each once as a function-local static, so
 * callers hold references that stay valid for the program's life. rows() maps a side to the
 * documents layer's matching rows by comparing header tables. kind() turns a side into the
 * lifecycle's DocumentKind.
 */
#include "SettlementSide.h"

#include "store/Columns.h"
#include "store/DatasetNames.h"

namespace settlement {

using namespace store::columns;

const SettlementSide &SettlementSide::payments()
{
    // Aggregate initialization gives each value to the struct field at the same position, so the
    // order here must follow the field order declared in SettlementSide.
    static const SettlementSide side{
        QStringLiteral("付款单"), store::datasets::kPayments, store::datasets::kPaymentAllocations,
        QStringLiteral("paymentdetail"), QStringLiteral("paymentinvoice"), kPaymentId,
        kPaymentInvoiceId, kSupplier, kPaymentAmount,
        kPrepaymentAmount, kPurchaseOrderId,
        kPurchaseNumber, kPurchaseId, kPayableAmount,
        kPaidAmount, kSettledAmount, kPaymentAmount,
        QStringLiteral("purchase"),
        QStringLiteral("供应商"), kSupplierName, kPaymentAmount,
        kPrepaymentAmount, kLastPaymentAmount, kBalance,
        QStringLiteral("采购订单预付款"),
        QStringLiteral("应付余额"), QStringLiteral("冲应付"), QStringLiteral("付款金额与预付金额"),
    };
    return side;
}

const SettlementSide &SettlementSide::receipts()
{
    static const SettlementSide side{
        QStringLiteral("收款单"), store::datasets::kReceipts, store::datasets::kReceiptAllocations,
        QStringLiteral("receival"), QStringLiteral("receivalinvoice"), kReceivalId,
        kReceivalInvoiceId, kCustomer, kReceivalAmount,
        kPrereceivalAmount, kSalesOrderId,
        kSalesNumber, kSalesId, kReceivableAmount,
        kReceivedAmount, kSettledAmount, kReceivalAmount,
        QStringLiteral("sales"),
        QStringLiteral("客户"), kCustomer, kReceivedAmount,
        kPrereceivalAmount, kLastReceivedAmount, kBalance,
        QStringLiteral("销售订单预收款"),
        QStringLiteral("应收余额"), QStringLiteral("冲应收"), QStringLiteral("收款金额与预收金额"),
    };
    return side;
}

const documents::SettlementSide &SettlementSide::rows() const
{
    // Only the payments' header table picks the payment rows; any other header table maps to the
    // receipt rows.
    return headerTable == documents::paymentSide().headerTable ? documents::paymentSide() : documents::receiptSide();
}

documents::DocumentKind SettlementSide::kind() const
{
    documents::DocumentKind k;
    k.name = name;
    k.headerDataset = headerDataset;
    k.lineDataset = lineDataset;
    k.idColumn = idColumn;
    // Ids come from the greatest stored key rather than a counter, and no code column is kept.
    k.numbering = documents::Numbering::GreatestKey;
    k.hasCode = false;
    k.saveWritesLastId = false;
    k.remarkColumn = kMemo;
    // A reversal negates the header's amount and carried money and each line's applied money.
    k.negatedHeader = {amountColumn, carriedColumn};
    k.negatedLines = {appliedColumn};
    return k;
}

} // namespace settlement
