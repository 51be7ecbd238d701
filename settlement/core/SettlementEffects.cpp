/*
 * Each effect builds a short-lived SettlementBook over the caller's data and its side and hands
 * the step to it, so every write stays inside the caller's unit of work. Saves and reversals
 * rewrite every partner's figures, while a delete leaves out the payment being deleted. The audit
 * effects either store the balance and then settle, or only take back marks.
 */
#include "SettlementEffects.h"

#include "SettlementBook.h"

namespace settlement {

store::Outcome PartnerFigures::saved(store::AccountSetData &data, const QVariant &) const
{
    // Every partner, not only this payment's: a modified payment may have changed its partner.
    return SettlementBook(data, m_side).storePartnerFigures();
}

store::Outcome PartnerFigures::removing(store::AccountSetData &data, const QVariant &id) const
{
    // The payment about to go is passed as EXCLUDING, so the figures are computed as if it were
    // already gone.
    return SettlementBook(data, m_side).storePartnerFigures(id);
}

store::Outcome PartnerFigures::reversed(store::AccountSetData &data, const QVariant &, const QVariant &) const
{
    return SettlementBook(data, m_side).storePartnerFigures();
}

store::Outcome StoredAllocations::refusal(store::AccountSetData &data, const QVariant &id) const
{
    return SettlementBook(data, m_side).saveRefusal(id);
}

store::Outcome StoredAllocations::removing(store::AccountSetData &data, const QVariant &id) const
{
    // The documents its lines name, as the other stored lines leave them.
    return SettlementBook(data, m_side).takeBackMarks(id, id);
}

store::Outcome MarksTakenBack::write(store::AccountSetData &data, const QVariant &id) const
{
    // No excluding id is given, so every stored line, this payment's own included, decides which
    // settled marks stay.
    return SettlementBook(data, m_side).takeBackMarks(id);
}

store::Outcome BalanceAndSettlement::write(store::AccountSetData &data, const QVariant &id) const
{
    const SettlementBook book(data, m_side);
    // Stops at the first failing step and returns its outcome, so settle runs only after the
    // partner is found and its balance is stored.
    const store::Fetched<QString> partner = book.partnerOf(id);
    if (!partner)
        return partner.outcome();
    if (store::Outcome balanced = book.storeBalance(partner.value()); !balanced)
        return balanced;
    return book.settle(id);
}

} // namespace settlement
