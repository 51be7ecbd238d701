#pragma once
// One unit of work on a connection: everything between its start and commit() is stored
// together, or nothing is. The outermost unit of a connection is a real transaction; one that
// writes is begun so that it holds the write lock from its start (two workstations never
// interleave a read-then-write), one that only reads (a report build into the connection's own
// work tables) takes no lock and reads one snapshot. Units started inside it are savepoints; a
// unit that writes cannot start inside one that only reads. A unit rolls back when it goes out
// of scope uncommitted, and when any of its steps failed: a unit that could not start blocks
// every statement on its connection until it ends (so nothing commits piecemeal), and a failed
// inner commit fails the outer units too.

#include "Outcome.h"
#include "SqlDialect.h"

#include <QSqlDatabase>
#include <QString>

namespace store {

class UnitOfWork final {
public:
    using Access = dialect::Access;
    explicit UnitOfWork(QSqlDatabase db, Access access = Access::Writes);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork &) = delete;
    UnitOfWork &operator=(const UnitOfWork &) = delete;

    // Whether the unit started; false also after a failed step was recorded with fail().
    bool isActive() const { return m_active && !m_failed; }
    int depth() const { return m_depth; } // 0: the transaction itself; 1 and more: savepoints
    // Records a failed step: commit() will roll back and return it.
    void fail(const Outcome &failure);
    // Stores the unit's work (merges it into the outer unit when nested). On any failure —
    // the start, a recorded step, the release or commit itself — everything is rolled back and
    // the failure is returned.
    [[nodiscard]] Outcome commit();

    // Whether statements on DB may run now: refused with the reason while a unit on it failed to
    // start.
    static Outcome mayRun(const QSqlDatabase &db);
    // Whether a unit is open on DB.
    static bool isOpen(const QSqlDatabase &db);

private:
    void rollback();

    QSqlDatabase m_db;
    QString m_savepoint; // empty at depth 0
    int m_depth = 0;
    Access m_access = Access::Writes;
    bool m_active = false;
    bool m_failed = false;
    Outcome m_failure;
};

} // namespace store
