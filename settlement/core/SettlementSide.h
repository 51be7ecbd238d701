#pragma once
// The two sides of settlement, as data: payments to suppliers settle purchase documents,
// receipts from customers settle sales documents. Every table and column that differs between
// the two is named here, so that one book and one window serve both.

#include "documents/core/DocumentKind.h"
#include "documents/core/SettlementRows.h"

#include <QString>

namespace settlement {

struct SettlementSide {
    QString name;          // "付款单"
    QString headerDataset; // the list of payments
    QString lineDataset;   // their allocation lines
    QString headerTable;   // "paymentdetail"
    QString lineTable;     // "paymentinvoice"
    QString idColumn;      // "paymentid"
    QString lineKeyColumn; // "paymentinvoiceid": the payment's id as text
    QString partnerColumn; // "supplier"
    QString amountColumn;  // "paymentamount": the money paid now
    QString carriedColumn; // "prepaymentamount": the partner's unapplied money brought in
    QString orderColumn;   // "purchaseorderid": the order whose advance it is

    // The allocation line.
    QString documentNoColumn; // "purchaseno"
    QString documentIdColumn; // "purchaseid"
    QString dueColumn;        // "apamount"
    QString settledColumn;    // "paidamount": paid by the other stored lines
    QString openColumn;       // "rsamount"
    QString appliedColumn;    // "paymentamount": what this payment applies

    // The documents settled.
    QString documentTable; // "purchase"

    // The partner's running figures.
    QString partnerTable;       // "供应商"
    QString partnerKey;         // "suppier"
    QString partnerAmount;      // "paymentamount": the last payment's money
    QString partnerCarried;     // "prepaymentamount": what that payment brought in
    QString partnerApplied;     // "lastpaymentamount": what that payment applied
    QString partnerBalance;     // "balance"

    QString advanceMemo; // the remark of an order's advance

    // What the save's refusals call the figures.
    QString openTitle;    // "应付余额"
    QString appliedTitle; // "冲应付"
    QString moneyTitle;   // "付款金额与预付金额"

    // The same tables as every writer of settlement rows sees them.
    const documents::SettlementSide &rows() const;

    static const SettlementSide &payments();
    static const SettlementSide &receipts();

    // The document kind of the lifecycle: numbered from the greatest id, no counter, the
    // reversal negating the money.
    documents::DocumentKind kind() const;
};

} // namespace settlement
