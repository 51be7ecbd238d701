#pragma once
// What a payment's (receipt's) commands write beside its own rows: its save, delete and
// reversal keep every partner's running figures true to the stored payments; its save is
// checked against the stored allocations; its single audit recomputes the partner's balance and
// brings the settled marks of its documents into line (a reversal's audit opens them again).
// No widgets here.

#include "SettlementSide.h"

#include "documents/core/DocumentEffects.h"

#include <memory>

namespace settlement {

class PartnerFigures final : public documents::SaveEffect {
public:
    explicit PartnerFigures(const SettlementSide &side) : m_side(side) {}
    store::Outcome saved(store::AccountSetData &data, const QVariant &id) const override;
    store::Outcome removing(store::AccountSetData &data, const QVariant &id) const override;
    store::Outcome reversed(store::AccountSetData &data, const QVariant &id, const QVariant &copyId) const override;

private:
    const SettlementSide &m_side;
};

// The allocation lines as stored: a save is checked against what every workstation has stored
// by now, and deleting a payment opens again a document whose settlement it was part of.
class StoredAllocations final : public documents::SaveEffect {
public:
    explicit StoredAllocations(const SettlementSide &side) : m_side(side) {}
    store::Outcome saved(store::AccountSetData &, const QVariant &) const override { return {}; }
    store::Outcome refusal(store::AccountSetData &data, const QVariant &id) const override;
    store::Outcome removing(store::AccountSetData &data, const QVariant &id) const override;

private:
    const SettlementSide &m_side;
};

// The single audit only: batch audit writes neither balance nor settlement, and cancelling the
// audit leaves both as they are.
class BalanceAndSettlement final : public documents::AuditEffect {
public:
    explicit BalanceAndSettlement(const SettlementSide &side) : m_side(side) {}
    store::Outcome write(store::AccountSetData &data, const QVariant &id) const override;
    store::Outcome cancelRefusal(store::AccountSetData &, const QVariant &) const override { return {}; }
    store::Outcome takeBack(store::AccountSetData &, const QVariant &) const override { return {}; }
    bool atBatchAudit() const override { return false; }

private:
    const SettlementSide &m_side;
};

// Batch audit writes neither balance nor settlement, but an audited reversal's lines still take
// back the settled marks they no longer cover, whichever audit it had.
class MarksTakenBack final : public documents::AuditEffect {
public:
    explicit MarksTakenBack(const SettlementSide &side) : m_side(side) {}
    store::Outcome write(store::AccountSetData &data, const QVariant &id) const override;
    store::Outcome cancelRefusal(store::AccountSetData &, const QVariant &) const override { return {}; }
    store::Outcome takeBack(store::AccountSetData &, const QVariant &) const override { return {}; }

private:
    const SettlementSide &m_side;
};

} // namespace settlement
