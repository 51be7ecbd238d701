/*
 * Runs each document command as one unit of work over DocumentBook: read the stored state, check
 * the command against it, write, run the effects, log, then commit. checkedCommand carries that
 * sequence for delete, audit, cancel audit, post, unpost and reverse. save and the two batch
 * commands open their own unit of work, because save may renumber and the batches loop over many
 * ids. Every failing or refused step returns before work.commit() is reached.
 */
#include "DocumentLifecycle.h"

#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/Money.h"
#include "store/OperationLog.h"
#include "store/Schema.h"

namespace documents {

using store::Fetched;
using store::Outcome;
using namespace store::columns;

namespace {

// ONLYWHEN conditions for DocumentBook::update. Audit writes only while the header is still free;
// batch post writes only while it is audited and not yet posted. Null flags count as 0.
const QString kStillFree = QStringLiteral("coalesce(auditflag, 0) = 0");
const QString kAuditedNotPosted = QStringLiteral("coalesce(auditflag, 0) <> 0 AND coalesce(tallyflag, 0) = 0");

// Replaces the value of an entry already present, matched case-insensitively and kept in place,
// and otherwise appends one; it never adds a second entry for a column already present.
void put(ColumnValues &values, const QString &column, const QVariant &value)
{
    for (auto &[name, old] : values)
        if (name.compare(column, Qt::CaseInsensitive) == 0) {
            old = value;
            return;
        }
    values.push_back({column, value});
}

// Removes every entry for COLUMN, in any letter case.
void drop(ColumnValues &values, const QString &column)
{
    values.removeIf([&](const auto &value) { return value.first.compare(column, Qt::CaseInsensitive) == 0; });
}

// Returns the first matching entry's value, or an invalid QVariant when the column is absent.
QVariant valueOf(const ColumnValues &values, const QString &column)
{
    for (const auto &[name, value] : values)
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

} // namespace

DocumentLifecycle::DocumentLifecycle(store::AccountSetData &data, DocumentRules rules)
    : m_data(data), m_rules(std::move(rules)), m_book(data, m_rules.kind)
{
}

QString DocumentLifecycle::text(const QString &messageTemplate, const QString &no) const
{
    return DocumentMessages::format(messageTemplate, m_rules.kind.name, no);
}

Fetched<NewNumber> DocumentLifecycle::prepareNew() const { return m_book.newNumber(); }

// A missing document is refused first, whatever the command. Its number is then empty, because
// state() fills the number only when the row exists.
Outcome DocumentLifecycle::refusalOf(Command command, const StoredState &state, const QVariant &id,
                                              bool beforeQuestion) const
{
    const DocumentMessages &m = m_rules.messages;
    if (!state.exists)
        return Outcome::refused(text(m.vanished, state.no));
    switch (command) {
    case Command::Modify: {
        // Modify asks the database about the rules' own flag columns instead of STATE, so any
        // column listed in modifyRefusedWhen can refuse it.
        const Fetched<bool> set = m_book.anyFlagSet(id, m_rules.modifyRefusedWhen);
        if (!set)
            return set.outcome();
        return set.value() ? Outcome::refused(m.modifyRefused) : Outcome();
    }
    case Command::Delete:
        return state.audited || state.posted ? Outcome::refused(m.deleteRefused) : Outcome();
    case Command::Audit:
        return state.audited ? Outcome::refused(text(m.auditAlready, state.no)) : Outcome();
    case Command::CancelAudit:
        if (state.posted)
            return Outcome::refused(text(m.cancelAuditPosted, state.no));
        if (!state.audited)
            return Outcome::refused(text(m.cancelAuditFree, state.no));
        // Each audit effect may refuse the cancel. The first refusal or failure is returned, and
        // later effects are not asked.
        for (const auto &effect : m_rules.auditEffects)
            if (Outcome refused = effect->cancelRefusal(m_data, id); !refused)
                return refused;
        return {};
    case Command::Post:
        if (!state.audited)
            return Outcome::refused(text(m.postFree, state.no));
        return state.posted ? Outcome::refused(text(m.postAlready, state.no)) : Outcome();
    case Command::Unpost:
        return state.posted ? Outcome() : Outcome::refused(text(m.unpostFree, state.no));
    case Command::Reverse:
        if (state.reversed)
            return Outcome::refused(m.reverseUsed);
        // With BEFOREQUESTION true, a document not yet audited still passes. The free check
        // applies only on the final check, where checkedCommand passes false.
        return !beforeQuestion && !state.audited ? Outcome::refused(m.reverseFree) : Outcome();
    }
    return {};
}

Outcome DocumentLifecycle::refusal(Command command, const QVariant &id, bool beforeQuestion) const
{
    const Fetched<StoredState> state = m_book.state(id);
    if (!state)
        return state.outcome();
    return refusalOf(command, state.value(), id, beforeQuestion);
}

Outcome DocumentLifecycle::log(const QString &action, const QString &no, const QString &detail)
{
    return store::writeLogEntry(m_data, {action, m_rules.kind.name, no, detail});
}

// Reads the stored number for the log entry, because batch commands hold only ids.
Outcome DocumentLifecycle::logBatch(const QString &action, const QVariant &id)
{
    const Fetched<StoredState> state = m_book.state(id);
    if (!state)
        return state.outcome();
    return log(action, state.value().no);
}

CommandOutcome DocumentLifecycle::checkedCommand(Command command, const QVariant &id, const QString &done,
                                                 const QString &action, const std::function<Outcome()> &steps,
                                                 const std::function<QString()> &detail)
{
    store::UnitOfWork work(m_data.connection());
    // The state is read after the unit of work opens, and refusalOf gets beforeQuestion false, so
    // this is the strict final check.
    const Fetched<StoredState> state = m_book.state(id);
    if (!state)
        return state.outcome();
    if (Outcome refused = refusalOf(command, state.value(), id, false); !refused)
        return refused;
    if (Outcome written = steps(); !written)
        return written;
    // DETAIL is called only after the steps succeed, so reverse's detail can use the copy number
    // its steps set.
    if (Outcome logged = log(action, state.value().no, detail ? detail() : QString()); !logged)
        return logged;
    if (Outcome committed = work.commit(); !committed)
        return committed;
    // The message and the reported number are the ones read before the steps ran.
    return CommandDone{text(done, state.value().no), id, state.value().no};
}

ColumnValues DocumentLifecycle::withTotals(ColumnValues header, const LineRows &lines) const
{
    if (m_rules.kind.lineDataset.isEmpty())
        return header;
    const store::TableDef &headerTable = store::accountSetTable(m_book.headerTable());
    const store::TableDef &lineTable = store::accountSetTable(m_book.lineTable());
    // Each (header column, line column) pair sums that line column over all lines as Money. A pair
    // naming a column unknown to either table is skipped.
    for (const auto &[headerColumn, lineColumn] : m_rules.totals) {
        const int target = headerTable.position(headerColumn), source = lineTable.position(lineColumn);
        if (target < 0 || source < 0)
            continue;
        store::Money sum;
        for (const QVector<QVariant> &line : lines)
            sum += store::Money::fromVariant(line.value(source));
        // An integer header column takes sum.units() / kScale, so any fraction is cut off; e.g.
        // line quantities 3 and 4 store 7. Other columns take the Money value as it is.
        const bool whole = headerTable.columns[target].type == store::ColumnType::Integer;
        put(header, headerColumn, whole ? QVariant(qlonglong(sum.units() / store::Money::kScale)) : sum.toVariant());
    }
    return header;
}

CommandOutcome DocumentLifecycle::save(ColumnValues header, const LineRows &lines, bool isNew)
{
    const DocumentKind &kind = m_rules.kind;
    store::UnitOfWork work(m_data.connection());
    // The id and number come from the header values that add showed, before any renumbering.
    QVariant id = valueOf(header, kind.idColumn);
    QString no = valueOf(header, kNumber).toString();
    if (isNew) {
        // Another workstation (or a line left without its header) may have taken the id or the
        // number since add showed them: the document then takes the next free ones.
        const NewNumber shown{id.toLongLong(), valueOf(header, kCode).toLongLong(), no};
        const Fetched<bool> taken = m_book.numberTaken(shown);
        if (!taken)
            return taken.outcome();
        if (taken.value()) {
            const Fetched<NewNumber> fresh = m_book.newNumber();
            if (!fresh)
                return fresh.outcome();
            id = fresh.value().id;
            no = fresh.value().no;
            // The id, every number column and, for Counter numbering, the code are replaced
            // together. replaceLines then uses the same new id for the lines.
            put(header, kind.idColumn, id);
            for (const QString &column : kind.numberColumns)
                put(header, column, no);
            if (kind.numbering == Numbering::Counter)
                put(header, kCode, fresh.value().code);
        }
    } else {
        const Fetched<StoredState> state = m_book.state(id);
        if (!state)
            return state.outcome();
        // A rule refusal on a document that no longer exists is reworded with the number being
        // saved, since the stored state carries no number then.
        if (Outcome refused = refusalOf(Command::Modify, state.value(), id, false); !refused)
            return refused.refusal() == store::RefusalKind::Rule && !state.value().exists
                       ? Outcome::refused(text(m_rules.messages.vanished, no))
                       : refused;
    }
    // The maker is the user signed in at the first save; a modify, by whoever, keeps the stored one.
    if (isNew)
        put(header, kMadeBy, m_data.context.userName);
    else
        drop(header, kMadeBy);
    // Order: the header with recomputed totals, the lines under the same id, the counter (with
    // lastid when the kind asks for it), then each save effect. The first failure stops the rest.
    const auto steps = [&]() -> Outcome {
        if (Outcome written = m_book.writeHeader(withTotals(header, lines), isNew); !written)
            return written;
        if (Outcome written = m_book.replaceLines(id, lines); !written)
            return written;
        if (Outcome counted = m_book.storeCounter(kind.saveWritesLastId ? id : QVariant()); !counted)
            return counted;
        for (const auto &effect : m_rules.saveEffects)
            if (Outcome written = effect->saved(m_data, id); !written)
                return written;
        return {};
    };
    if (Outcome written = steps(); !written)
        return written;
    // What the effects check against the rows as stored now, before anything is committed.
    for (const auto &effect : m_rules.saveEffects)
        if (Outcome refused = effect->refusal(m_data, id); !refused)
            return refused;
    if (Outcome logged = log(store::logaction::kSave, no, isNew ? QStringLiteral("新增") : QStringLiteral("修改"));
        !logged)
        return logged;
    if (Outcome committed = work.commit(); !committed)
        return committed;
    // Success carries no message, only the final id and number, which differ from the shown ones
    // after renumbering.
    return CommandDone{{}, id, no};
}

CommandOutcome DocumentLifecycle::remove(const QVariant &id)
{
    // Save effects are told first, while the document's rows still exist. Then lines and header
    // go, and the counter follows the last remaining document of this direction.
    return checkedCommand(Command::Delete, id, {}, store::logaction::kDelete, [&]() -> Outcome {
        for (const auto &effect : m_rules.saveEffects)
            if (Outcome removed = effect->removing(m_data, id); !removed)
                return removed;
        if (Outcome removed = m_book.remove(id); !removed)
            return removed;
        return m_book.storeCounter();
    });
}

// Realigns only the counter, in a unit of work of its own, and leaves lastid unchanged.
store::Outcome DocumentLifecycle::followCounter()
{
    store::UnitOfWork work(m_data.connection());
    if (Outcome counted = m_book.storeCounter(); !counted)
        return counted;
    return work.commit();
}

CommandOutcome DocumentLifecycle::audit(const QVariant &id, const ColumnValues &values)
{
    ColumnValues audited = values;
    put(audited, kAuditFlag, true);
    return checkedCommand(Command::Audit, id, m_rules.messages.audited, store::logaction::kAudit, [&]() -> Outcome {
        // The count is not inspected here, because an audited document was already refused by the
        // check before the steps.
        const Fetched<int> written = m_book.update(id, audited, kStillFree);
        if (!written)
            return written.outcome();
        for (const auto &effect : m_rules.auditEffects)
            if (Outcome effectWritten = effect->write(m_data, id); !effectWritten)
                return effectWritten;
        return {};
    });
}

namespace {
// The outcome of a batch the user stopped: nothing was stored.
CommandOutcome stopped() { return store::Outcome::failure(QStringLiteral("已取消"), store::RefusalKind::Cancelled); }
} // namespace

CommandOutcome DocumentLifecycle::batchAudit(const QVariantList &ids, const ColumnValues &values,
                                             const BatchProgress &progress)
{
    ColumnValues audited = values;
    put(audited, kAuditFlag, true);
    store::UnitOfWork work(m_data.connection());
    for (int done = 0; done < ids.size(); ++done) {
        // PROGRESS is asked before each id with the count done so far. Returning false stops the
        // batch before commit.
        if (progress && !progress(done, int(ids.size())))
            return stopped();
        const QVariant &id = ids[done];
        // A document audited meanwhile (on another workstation) is left as it is.
        const Fetched<int> written = m_book.update(id, audited, kStillFree);
        if (!written)
            return written.outcome();
        // 0 written means the header was no longer free or no longer stored, so its effects and
        // log entry are skipped and the batch goes on.
        if (written.value() == 0)
            continue;
        // Only effects whose atBatchAudit is true write here.
        for (const auto &effect : m_rules.auditEffects)
            if (!effect->atBatchAudit())
                continue;
            else if (Outcome effectWritten = effect->write(m_data, id); !effectWritten)
                return effectWritten;
        if (Outcome logged = logBatch(store::logaction::kBatchAudit, id); !logged)
            return logged;
    }
    if (Outcome committed = work.commit(); !committed)
        return committed;
    // A batch reports no single id or number.
    return CommandDone{m_rules.messages.batchAudited, {}, {}};
}

CommandOutcome DocumentLifecycle::cancelAudit(const QVariant &id)
{
    // Cancelling clears the audit and used flags and empties each column the rules list in
    // cancelAuditClears.
    ColumnValues values{{kAuditFlag, false}, {kUsedFlag, false}};
    for (const QString &column : m_rules.cancelAuditClears)
        values.push_back({column, QString()});
    return checkedCommand(Command::CancelAudit, id, m_rules.messages.auditCancelled, store::logaction::kCancelAudit,
                          [&]() -> Outcome {
        // Effects take back what they wrote while the audit flag is still set; the header is
        // cleared afterwards.
        for (const auto &effect : m_rules.auditEffects)
            if (Outcome taken = effect->takeBack(m_data, id); !taken)
                return taken;
        return m_book.update(id, values).outcome();
    });
}

CommandOutcome DocumentLifecycle::post(const QVariant &id)
{
    return checkedCommand(Command::Post, id, m_rules.messages.posted, store::logaction::kPost,
                          [&] { return m_book.update(id, {{kTallyFlag, true}}).outcome(); });
}

CommandOutcome DocumentLifecycle::batchPost(const QVariantList &ids, const BatchProgress &progress)
{
    store::UnitOfWork work(m_data.connection());
    for (int done = 0; done < ids.size(); ++done) {
        if (progress && !progress(done, int(ids.size())))
            return stopped();
        // Ids that are still free or already posted write nothing and are skipped without a log
        // entry.
        const Fetched<int> written = m_book.update(ids[done], {{kTallyFlag, true}}, kAuditedNotPosted);
        if (!written)
            return written.outcome();
        if (written.value() == 0)
            continue;
        if (Outcome logged = logBatch(store::logaction::kBatchPost, ids[done]); !logged)
            return logged;
    }
    if (Outcome committed = work.commit(); !committed)
        return committed;
    return CommandDone{m_rules.messages.batchPosted, {}, {}};
}

CommandOutcome DocumentLifecycle::unpost(const QVariant &id)
{
    return checkedCommand(Command::Unpost, id, m_rules.messages.unposted, store::logaction::kUnpost,
                          [&] { return m_book.update(id, {{kTallyFlag, false}}).outcome(); });
}

CommandOutcome DocumentLifecycle::reverse(const QVariant &id)
{
    // COPY is filled by the steps and read by the detail and after the command. It stays default
    // when the command is refused or fails.
    NewNumber copy;
    CommandOutcome outcome = checkedCommand(
        Command::Reverse, id, m_rules.messages.reversed, store::logaction::kReverse,
        [&]() -> Outcome {
            const Fetched<NewNumber> written = m_book.reverse(id);
            if (!written)
                return written.outcome();
            copy = written.value();
            for (const auto &effect : m_rules.saveEffects)
                if (Outcome followed = effect->reversed(m_data, id, copy.id); !followed)
                    return followed;
            return {};
        },
        [&] { return QStringLiteral("红字单据%1").arg(copy.no); });
    // On success, the reported id and number are the copy's, replacing the original's that
    // checkedCommand put there.
    if (outcome) {
        outcome.value().id = copy.id;
        outcome.value().no = copy.no;
    }
    return outcome;
}

} // namespace documents
