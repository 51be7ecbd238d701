#pragma once
// The rows of a settlement document as any part of the system writes them: a payment to a
// supplier (dbo.paymentdetail with its allocation lines in dbo.paymentinvoice) or a receipt from
// a customer (dbo.receival with dbo.receivalinvoice). An order's advance is such a document, and
// the settlement windows keep the same rows; writing them in one place keeps the two alike, and
// so does working out an allocation line from what is stored.
// Every function is one step inside the caller's unit of work. No widgets here.

#include "DocumentEffects.h"

#include "store/Money.h"
#include "store/Outcome.h"

#include <QString>
#include <QVariant>

namespace store {
class AccountSetData;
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
    QString carriedColumn;      // "prepaymentamount": the partner's unapplied money brought in

    // The allocation line and the documents it settles.
    QString documentTable;    // "purchase"
    QString documentNoColumn; // "purchaseno"
    QString documentIdColumn; // "purchaseid"
    QString dueColumn;        // "apamount": the document's signed amount
    QString settledColumn;    // "paidamount": applied to it by the other stored lines
    QString openColumn;       // "rsamount" = due − settled
    QString appliedColumn;    // "paymentamount": what this line applies
    QString documentName;     // "采购收货单": a document of direction 1 …
    QString returnName;       // "采购退货单": … and of direction -1
    QString moneyName;        // "付款": what the partner's documents are settled with

    // The name of a settled document of DIRECTION followed by its number NO.
    QString named(int direction, const QString &no) const { return (direction < 0 ? returnName : documentName) + no; }
};

// Payments to suppliers and receipts from customers.
const SettlementSide &paymentSide();
const SettlementSide &receiptSide();

// One allocation line's figures.
struct Allocation {
    store::Money due;     // the document's signed amount (direction × amountsum)
    store::Money settled; // what every other stored line applies to it, whatever its sign
    store::Money open;    // due − settled
    store::Money applied; // what the line applies
};

// " AND COLUMN <> ?" with EXCLUDING added to BINDS, or nothing when no row is left out: how the
// settlement statements leave the document being edited out of what is stored.
QString leavingOut(const QString &column, const QVariant &excluding, QVariantList &binds);

// The allocation rule: the line applies what is still open, or the available money when that is
// less.
Allocation allocate(store::Money due, store::Money settled, store::Money available);

// The allocation to the document numbered NO with id DOCUMENTID, worked out from what is stored
// now, of the payment PAYMENTID (none for a new one: its own lines never count) with AVAILABLE
// money. A document that is not stored is due 0.
store::Fetched<Allocation> storedAllocation(store::AccountSetData &data, const SettlementSide &side, const QString &no,
                                            const QVariant &documentId, const QVariant &paymentId,
                                            store::Money available);

// The partner's money carried forward: what its stored settlement documents paid that no
// allocation line applies (order advances included), leaving out the document EXCLUDING.
store::Fetched<store::Money> carriedMoney(store::AccountSetData &data, const SettlementSide &side, const QString &partner,
                                          const QVariant &excluding = {});

// Works the allocation lines of the stored document ID out again from what is stored, after its
// amount changed: it brings in the partner's carried money as it stands and each line that names
// a document applies what the rule gives now.
store::Outcome reallocate(store::AccountSetData &data, const SettlementSide &side, qint64 id);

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
store::Fetched<qint64> writeSettlement(store::AccountSetData &data, const SettlementSide &side, const SettlementValues &values);
// Rewrites what the header of document ID says (its number and flags stay) and works its
// allocations out again for the amount it now has.
store::Outcome updateSettlement(store::AccountSetData &data, const SettlementSide &side, qint64 id,
                                const SettlementValues &values);
// Deletes document ID with its allocation lines.
store::Outcome removeSettlement(store::AccountSetData &data, const SettlementSide &side, qint64 id);

// The audit of a document that a stored allocation line names cannot be cancelled: the money
// applied to it would point at nothing once it is deleted, and its id and number would be given
// to the next document. Its audit writes nothing of its own.
class PaidDocument final : public AuditEffect {
public:
    explicit PaidDocument(const SettlementSide &side) : m_side(side) {}
    store::Outcome write(store::AccountSetData &, const QVariant &) const override { return {}; }
    store::Outcome cancelRefusal(store::AccountSetData &data, const QVariant &id) const override;
    store::Outcome takeBack(store::AccountSetData &, const QVariant &) const override { return {}; }

private:
    const SettlementSide &m_side;
};

} // namespace documents
