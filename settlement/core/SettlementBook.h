#pragma once
// SettlementBook: the stored side of payments and receipts beyond their own rows — what a
// purchase (sales) document still needs when a payment is allocated to it, the money a
// partner carries forward, the partner's running figures and balance, and the settlement of a
// fully paid document. Amounts are exact (store::Money, sums read in ten-thousandths). Each
// function is one step inside the caller's unit of work; nothing here shows anything.

#include "SettlementSide.h"

#include "store/Money.h"
#include "store/Outcome.h"

#include <QVariant>

namespace store {
class TDataModule18;
}

namespace settlement {

using store::Money;

// What allocating a payment to one document gives, before it is stored.
struct AllocationInput {
    Money due;            // the document's signed amount (direction × amountsum)
    int direction = 1;    // 1 receipt (delivery), -1 return
    bool anyStored = false;     // other stored lines name the document …
    Money firstStoredDue;       // … the first one's due …
    Money storedApplied;        // … and what they apply together
    Money available;            // the payment's money plus what it brings in
};

struct Allocation {
    Money due;     // apamount
    Money settled; // paidamount: applied by the other stored lines
    Money open;    // rsamount = due − settled
    Money applied; // paymentamount of the line
};

// The allocation rule: the other lines count when the first of them is of the document's own
// direction; the line applies what is still open, or the available money when that is less.
Allocation allocate(const AllocationInput &input);

class SettlementBook final {
public:
    SettlementBook(store::TDataModule18 &data, const SettlementSide &side);

    const SettlementSide &side() const { return m_side; }

    // Allocation of the payment PAYMENTID (it may be new) with AVAILABLE money to the document
    // numbered NO with id DOCUMENTID: its own stored line is not counted as paid.
    store::Fetched<Allocation> allocation(const QString &no, const QVariant &documentId, const QVariant &paymentId,
                                          Money available) const;

    // The partner's money carried forward: what its stored payments paid that no allocation
    // line applies (order advances included), leaving out the payment EXCLUDING.
    store::Fetched<Money> carried(const QString &partner, const QVariant &excluding = {}) const;

    // Writes every partner's three running figures from the stored payments, so that
    // figures-carried + amount − applied is its carried money and amount and applied are those
    // of its last stored payment; EXCLUDING is left out (a payment about to be deleted).
    store::Outcome storePartnerFigures(const QVariant &excluding = {}) const;

    // The partner's balance: its signed documents, whatever their flags, less its payments.
    store::Outcome storeBalance(const QString &partner) const;
    // Marks the document of the payment's line settled when the stored lines naming it apply
    // exactly its signed amount (and that amount is not 0).
    store::Outcome settle(const QVariant &paymentId) const;
    // The partner of the stored payment ID ("" when none).
    store::Fetched<QString> partnerOf(const QVariant &paymentId) const;

private:
    store::TDataModule18 &m_data;
    const SettlementSide &m_side;
};

// The greatest stored key of the deductions, compared as a number, plus 1.
store::Fetched<qint64> nextDeductionKey(store::TDataModule18 &data);

} // namespace settlement
