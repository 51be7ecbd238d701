#pragma once
// The rows of a settlement document as any part of the system writes them: a payment to a
// supplier (dbo.paymentdetail with its allocation lines in dbo.paymentinvoice) or a receipt from
// a customer (dbo.receival with dbo.receivalinvoice). An order's advance is such a document, and
// the settlement windows keep the same rows; writing them in one place keeps the two alike.
// Every function is one step inside the caller's unit of work. No widgets here.

#include "store/Money.h"
#include "store/Outcome.h"

#include <QString>
#include <QVariant>

namespace store {
class TDataModule18;
}

namespace documents {

// The tables and columns of one kind of settlement document.
struct SettlementSide {
    QString headerTable;        // "paymentdetail"
    QString allocationTable;    // "paymentinvoice"
    QString idColumn;           // "paymentid": the header's key, also the allocations' link
    QString allocationIdColumn; // "paymentinvoiceid"
    QString partnerColumn;      // "supplier"
    QString orderColumn;        // "purchaseorderid": the number of the order it settles in advance
    QString amountColumn;       // "paymentamount"
};

// Payments to suppliers and receipts from customers.
const SettlementSide &paymentSide();
const SettlementSide &receiptSide();

// What a settlement document says; the number and the flags come with writing it.
struct SettlementValues {
    QVariant date;
    QString partner;
    QString department;
    QString employee;
    QString settlementMethod; // the settlement method's code (`paymentID`)
    QString orderNo;
    store::Money amount;
    QString memo;
};

// Writes a new free settlement document with one empty allocation line; id = the greatest id of
// headers and allocations + 1, number "0000000" + id. Returns the id.
store::Fetched<qint64> writeSettlement(store::TDataModule18 &data, const SettlementSide &side, const SettlementValues &values);
// Rewrites what the header of document ID says (its number, flags and allocations stay).
store::Outcome updateSettlement(store::TDataModule18 &data, const SettlementSide &side, qint64 id,
                                const SettlementValues &values);
// Deletes document ID with its allocation lines.
store::Outcome removeSettlement(store::TDataModule18 &data, const SettlementSide &side, qint64 id);

} // namespace documents
