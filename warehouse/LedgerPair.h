#pragma once
// LedgerPair: the two ledger documents that one audit writes — a transfer's in- and out-half, a
// stocktaking sheet's surplus and deficit — as one audit effect. Both halves name the same source
// document, so the links of either lead to both: cancelling the audit checks and takes back the
// pair together, and only a document audited before ledger documents were linked is looked up
// half by half. No widgets here.

#include "documents/core/StockGeneration.h"

namespace warehouse {

class LedgerPair final : public documents::AuditEffect {
public:
    LedgerPair(documents::StockSource first, documents::StockSource second);

    store::Outcome write(store::AccountSetData &data, const QVariant &id) const override;
    store::Outcome cancelRefusal(store::AccountSetData &data, const QVariant &id) const override;
    store::Outcome takeBack(store::AccountSetData &data, const QVariant &id) const override;

private:
    // Whether the audit of ID left links to its ledger documents (otherwise: an older audit).
    store::Fetched<bool> linked(store::AccountSetData &data, const QVariant &id) const;

    documents::StockGeneration m_first;
    documents::StockGeneration m_second;
};

} // namespace warehouse
