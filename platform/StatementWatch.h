#pragma once
// StatementWatch: while it lives, a function is called now and then as statements run on one
// connection (every thousand steps of the database engine). Returning false interrupts the
// statement running then: it fails, and the unit of work around it rolls back whole. Long
// builds use it to keep the windows painting and to honour a cancel. On a connection that is
// not SQLite's it does nothing.

#include <QSqlDatabase>

#include <functional>

namespace platform {

class StatementWatch final {
public:
    StatementWatch(const QSqlDatabase &db, std::function<bool()> keepGoing);
    ~StatementWatch();
    StatementWatch(const StatementWatch &) = delete;
    StatementWatch &operator=(const StatementWatch &) = delete;

    // Whether the connection is watched (a SQLite connection that is open).
    bool isActive() const { return m_handle != nullptr; }
    // Whether a statement was interrupted because the function returned false.
    bool interrupted() const { return m_interrupted; }

private:
    static int call(void *watch);

    void *m_handle = nullptr; // the engine's connection
    std::function<bool()> m_keepGoing;
    bool m_interrupted = false;
};

} // namespace platform
