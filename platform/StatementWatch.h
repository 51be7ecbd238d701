#pragma once
// StatementWatch: while it lives, a function is called now and then as statements run on one
// connection. Returning false interrupts the statement running then: it fails, and the unit of
// work around it rolls back whole. Long builds use it to keep the windows painting and to honour
// a cancel.
//
// On SQLite the engine's progress handler calls the function every thousand steps, on this
// thread, from inside the running statement. A PostgreSQL statement blocks its thread in the
// client library until the server answers, with nothing called meanwhile; so there the work
// given to run() goes to a helper thread while this thread calls the function every few
// milliseconds, and a false sends the server the client library's cancel request. The
// connection is used by one thread at a time all the same: this thread leaves it alone until
// the work is over.

#include <QSqlDatabase>

#include <functional>

namespace platform {

class StatementWatch final {
public:
    StatementWatch(const QSqlDatabase &db, std::function<bool()> keepGoing);
    ~StatementWatch();
    StatementWatch(const StatementWatch &) = delete;
    StatementWatch &operator=(const StatementWatch &) = delete;

    // Whether the connection is watched (an open SQLite or PostgreSQL connection).
    bool isActive() const { return m_engine != Engine::None; }
    // Whether a statement was interrupted because the function returned false.
    bool interrupted() const { return m_interrupted; }

    // Runs WORK, the statements to watch, and returns once it is over. A false from the function
    // before the work begins keeps it from beginning.
    void run(const std::function<void()> &work);

private:
    enum class Engine { None, Sqlite, Postgres };
    static int call(void *watch);
    void runOnHelperThread(const std::function<void()> &work);

    Engine m_engine = Engine::None;
    void *m_handle = nullptr; // the client library's connection
    std::function<bool()> m_keepGoing;
    bool m_interrupted = false;
};

} // namespace platform
