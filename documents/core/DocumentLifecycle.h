#pragma once
// DocumentLifecycle: the commands that carry one kind of document from entry to reversal —
// number a new document, save, delete, audit, batch audit, cancel audit, post, batch post,
// unpost, reverse — with the document's rules as data. Each command checks the document's state
// again inside its own unit of work (another workstation may have changed it since the list was
// read), writes the document's rows and its effects there, and answers with what to tell the
// user: done (with the success text), refused (with the refusal), or failed (with the
// database's text), as one Fetched<CommandDone>. The document window asks the questions and shows the answers; this class
// shows nothing. No widgets here.

#include "store/Columns.h"
#include "DocumentBook.h"
#include "DocumentEffects.h"
#include "DocumentMessages.h"

#include <QPair>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace documents {

// Everything in which the lifecycle of one kind of document differs from another's.
struct DocumentRules {
    DocumentKind kind;
    DocumentMessages messages;
    QStringList modifyRefusedWhen{store::columns::kAuditFlag}; // any of these flags set
    QStringList cancelAuditClears{store::columns::kAuditedBy}; // emptied beside auditflag and usedflag
    // Header totals computed from the stored lines at save: header column, line column.
    QVector<QPair<QString, QString>> totals{{store::columns::kQuantitySum, store::columns::kQuantity},
                                            {store::columns::kAmountSum, store::columns::kAmount}};
    QVector<std::shared_ptr<const AuditEffect>> auditEffects;
    QVector<std::shared_ptr<const SaveEffect>> saveEffects;
};

// What a command did: the success text ("" for none), and for a save the stored document's id
// and number, for a reverse the copy's.
struct CommandDone {
    QString message;
    QVariant id;
    QString no;
};
// Done, or refused by a rule (Outcome::refused, its text for the user), or failed (the database's
// text).
using CommandOutcome = store::Fetched<CommandDone>;

class DocumentLifecycle final {
public:
    enum class Command { Modify, Delete, Audit, CancelAudit, Post, Unpost, Reverse };

    DocumentLifecycle(store::AccountSetData &data, DocumentRules rules);

    const DocumentRules &rules() const { return m_rules; }
    const DocumentBook &book() const { return m_book; }
    // TEMPLATE of the messages with this document's name and the number NO.
    QString text(const QString &messageTemplate, const QString &no) const;

    // Id, code and number for a new document.
    store::Fetched<NewNumber> prepareNew() const;
    // Success when COMMAND may act on the stored document ID now; else why not (Outcome::refused)
    // or the database's failure. Reverse, before its question, checks only whether the document
    // was reversed already.
    store::Outcome refusal(Command command, const QVariant &id, bool beforeQuestion = false) const;

    // Stores HEADER (every column of the header row) with LINES. A new document whose id or
    // number another workstation has taken meanwhile gets the next free one. A new document's
    // maker (madeby) is the signed-in user; a modify never changes the stored maker.
    CommandOutcome save(ColumnValues header, const LineRows &lines, bool isNew);
    CommandOutcome remove(const QVariant &id);
    // A refused or declined delete still sets the counter from the last stored document.
    store::Outcome followCounter();
    // Marks the document audited with VALUES (the auditor, the warehouse …) and writes its effects.
    CommandOutcome audit(const QVariant &id, const ColumnValues &values);
    // Told after each document of a batch (DONE of TOTAL); false stops the batch, and its unit of
    // work then stores nothing.
    using BatchProgress = std::function<bool(int done, int total)>;
    // Audits every document of IDS that is still free, each with its effects, in one unit of work.
    CommandOutcome batchAudit(const QVariantList &ids, const ColumnValues &values, const BatchProgress &progress = {});
    CommandOutcome cancelAudit(const QVariant &id);
    CommandOutcome post(const QVariant &id);
    CommandOutcome batchPost(const QVariantList &ids, const BatchProgress &progress = {});
    CommandOutcome unpost(const QVariant &id);
    CommandOutcome reverse(const QVariant &id);

private:
    store::Outcome refusalOf(Command command, const StoredState &state, const QVariant &id, bool beforeQuestion) const;
    // Runs STEPS in one unit of work after checking COMMAND on ID, with the log entry of ACTION
    // (DETAIL, when given, read after the steps); DONE is the success template.
    CommandOutcome checkedCommand(Command command, const QVariant &id, const QString &done, const QString &action,
                                  const std::function<store::Outcome()> &steps,
                                  const std::function<QString()> &detail = {});
    // The log entry of ACTION on this kind's document NO, in the command's unit of work.
    store::Outcome log(const QString &action, const QString &no, const QString &detail = {});
    // The log entry of ACTION on the document ID that a batch has just written.
    store::Outcome logBatch(const QString &action, const QVariant &id);
    ColumnValues withTotals(ColumnValues header, const LineRows &lines) const;

    store::AccountSetData &m_data;
    DocumentRules m_rules;
    DocumentBook m_book;
};

} // namespace documents
