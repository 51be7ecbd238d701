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
class AccountSetData;
}

namespace settlement {

using store::Money;

using documents::Allocation;
using documents::allocate;

class SettlementBook final {
public:
    SettlementBook(store::AccountSetData &data, const SettlementSide &side);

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
    // Brings the settled mark of every document a line of the payment PAYMENTID names into line
    // with the stored lines: a document they apply exactly its signed amount to (not 0) is marked
    // settled, linked to the payment; one that a settlement marked and that they no longer cover
    // is open again.
    store::Outcome settle(const QVariant &paymentId) const { return reviewMarks(paymentId, {}, true); }
    // Only the second half, EXCLUDING's lines left out (a payment about to be deleted).
    store::Outcome takeBackMarks(const QVariant &paymentId, const QVariant &excluding = {}) const
    {
        return reviewMarks(paymentId, excluding, false);
    }
    // Why the payment ID, as just written inside the save's unit of work, must not be stored: a
    // line settles a document that is no longer open, or applies more than it still owes, or the
    // lines apply more than the payment's money with what the partner carries ("" when it may).
    store::Outcome saveRefusal(const QVariant &id) const;
    // The partner of the stored payment ID ("" when none).
    store::Fetched<QString> partnerOf(const QVariant &paymentId) const;

private:
    store::Outcome reviewMarks(const QVariant &paymentId, const QVariant &excluding, bool mark) const;

    store::AccountSetData &m_data;
    const SettlementSide &m_side;
};

// The greatest stored key of the deductions, compared as a number, plus 1.
store::Fetched<qint64> nextDeductionKey(store::AccountSetData &data);

} // namespace settlement
