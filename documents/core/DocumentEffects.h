#pragma once
// What a document's commands write beside its own rows, inside the command's unit of work: an
// audit effect writes at audit (one or two ledger documents, a partner's balance) and takes it
// back when the audit is cancelled; a save effect writes with the save (an order's advance) and
// goes with a deleted document (and may follow a reversal). A document's rules hold its effects as a list, so a new kind of
// side effect is one class, not a change to the lifecycle.

#include "store/Outcome.h"

#include <QString>
#include <QVariant>

namespace store {
class AccountSetData;
}

namespace documents {

class AuditEffect {
public:
    virtual ~AuditEffect() = default;
    // The stored document ID has just been marked audited: write what its audit adds.
    virtual store::Outcome write(store::AccountSetData &data, const QVariant &id) const = 0;
    // Success when cancelling the audit of ID may go on; else its refusal (Outcome::refused) or
    // the database's failure.
    virtual store::Outcome cancelRefusal(store::AccountSetData &data, const QVariant &id) const = 0;
    // Takes back what write() wrote for ID.
    virtual store::Outcome takeBack(store::AccountSetData &data, const QVariant &id) const = 0;
    // Whether batch audit writes it too (a settlement's balance is written by the single audit only).
    virtual bool atBatchAudit() const { return true; }
};

class SaveEffect {
public:
    virtual ~SaveEffect() = default;
    // The document ID has just been stored, header and lines.
    virtual store::Outcome saved(store::AccountSetData &data, const QVariant &id) const = 0;
    // Success when the save of ID, written but not yet committed, may stand; else its refusal
    // (Outcome::refused) or the database's failure. A refused save stores nothing.
    virtual store::Outcome refusal(store::AccountSetData &, const QVariant & /*id*/) const { return {}; }
    // The free document ID is about to be deleted.
    virtual store::Outcome removing(store::AccountSetData &data, const QVariant &id) const = 0;
    // The document ID has just been reversed by its negative copy COPYID.
    virtual store::Outcome reversed(store::AccountSetData &, const QVariant & /*id*/, const QVariant & /*copyId*/) const
    {
        return {};
    }
};

} // namespace documents
