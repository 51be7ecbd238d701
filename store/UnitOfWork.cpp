/*
 * Keeps a stack of open units for each connection, so a new unit knows whether to begin a
 * transaction or a savepoint, and a failed inner commit can fail the units beneath it. A unit that
 * cannot begin its transaction or savepoint records that failure for its connection, and mayRun()
 * returns it until the connection's last unit is destroyed. The destructor rolls back any unit
 * still active, and commit() rolls back whenever a failure was recorded.
 */
#include "UnitOfWork.h"

#include <QHash>
#include <QSqlQuery>
#include <QVector>

namespace store {

namespace {

// The units open on each connection, outermost first (the user-interface thread only).
QHash<QString, QVector<UnitOfWork *>> &openUnits()
{
    // Keyed by connection name; a connection's entry is removed when its last unit ends.
    static QHash<QString, QVector<UnitOfWork *>> units;
    return units;
}

// Connections on which a unit failed to start, with the failure.
QHash<QString, Outcome> &blockedConnections()
{
    static QHash<QString, Outcome> blocked;
    return blocked;
}

Outcome run(const QSqlDatabase &db, const QString &statement)
{
    QSqlQuery q(db);
    if (!q.exec(statement))
        return outcomeOf(q.lastError());
    return {};
}

} // namespace

UnitOfWork::UnitOfWork(QSqlDatabase db, Access access) : m_db(std::move(db)), m_access(access)
{
    // Shared by all connections, so savepoint names never repeat: the first nested unit gets
    // "unit_1", the next "unit_2".
    static int counter = 0;
    QVector<UnitOfWork *> &stack = openUnits()[m_db.connectionName()];
    m_depth = int(stack.size());
    if (m_depth > 0)
        m_savepoint = QStringLiteral("unit_%1").arg(++counter);
    // Pushed before any check, so the destructor's removal matches even when the start fails.
    stack.push_back(this);
    if (Outcome may = mayRun(m_db); !may) {
        m_failed = true;
        m_failure = may;
        return;
    }
    Outcome started;
    if (m_depth > 0 && access == Access::Writes && stack.front()->m_access == Access::Reads) {
        // Its transaction holds no write lock: what it wrote could interleave with another writer.
        m_failed = true;
        m_failure = Outcome::failure(QStringLiteral("只读的操作中不能保存数据。"));
        return;
    }
    if (m_depth > 0) {
        started = run(m_db, dialect::savepoint(m_savepoint));
    } else {
        const QStringList begin = dialect::beginTransaction(dialect::engineOf(m_db), access);
        // Stops at the first failing statement; a failure after the first means the transaction
        // itself had already begun.
        for (int i = 0; i < begin.size() && started; ++i) {
            started = run(m_db, begin[i]);
            if (!started && i > 0)
                (void)run(m_db, dialect::rollbackTransaction()); // the transaction this unit began is not left open
        }
    }
    if (!started) {
        m_failed = true;
        m_failure = started;
        // Only a failed start blocks the connection; a refused write inside a read-only unit does
        // not.
        blockedConnections().insert(m_db.connectionName(), started);
        return;
    }
    m_active = true;
}

UnitOfWork::~UnitOfWork()
{
    if (m_active)
        rollback();
    QVector<UnitOfWork *> &stack = openUnits()[m_db.connectionName()];
    stack.removeAll(this);
    // The block lasts until every unit on the connection has ended.
    if (stack.isEmpty()) {
        openUnits().remove(m_db.connectionName());
        blockedConnections().remove(m_db.connectionName());
    }
}

void UnitOfWork::fail(const Outcome &failure)
{
    if (failure.ok() || m_failed)
        return;
    m_failed = true;
    m_failure = failure;
}

void UnitOfWork::rollback()
{
    // Cleared first, so the destructor never rolls back a second time.
    m_active = false;
    if (m_depth == 0) {
        (void)run(m_db, dialect::rollbackTransaction());
    } else {
        (void)run(m_db, dialect::rollbackToSavepoint(m_savepoint));
        (void)run(m_db, dialect::releaseSavepoint(m_savepoint));
    }
}

Outcome UnitOfWork::commit()
{
    if (m_failed || !m_active) {
        if (m_active)
            rollback();
        // A unit that never started, or has already committed, reports the fallback text.
        const Outcome failure = m_failed ? m_failure : Outcome::failure(Outcome::fallbackText());
        // Only units of smaller depth are marked, so the outermost commit also rolls back.
        for (UnitOfWork *outer : openUnits().value(m_db.connectionName()))
            if (outer != this && outer->m_depth < m_depth)
                outer->fail(failure);
        return failure;
    }
    // At depth 0 this commits; deeper, releasing merges the work into the enclosing unit.
    const Outcome done = run(m_db, m_depth == 0 ? dialect::commitTransaction() : dialect::releaseSavepoint(m_savepoint));
    if (!done) {
        m_failed = true;
        m_failure = done;
        rollback();
        for (UnitOfWork *outer : openUnits().value(m_db.connectionName()))
            if (outer->m_depth < m_depth)
                outer->fail(done);
        return done;
    }
    m_active = false;
    return {};
}

Outcome UnitOfWork::mayRun(const QSqlDatabase &db) { return blockedConnections().value(db.connectionName()); }

bool UnitOfWork::isOpen(const QSqlDatabase &db) { return openUnits().contains(db.connectionName()); }

} // namespace store
