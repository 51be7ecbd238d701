#include "StatementWatch.h"

#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

namespace {
// Engine steps between two calls: often enough to keep the windows painting, rare enough to
// cost next to nothing (the call itself only reads a clock until it is time to paint).
constexpr int kSteps = 1000;
// How often the function is called while a PostgreSQL statement runs on the helper thread.
constexpr auto kPollEvery = std::chrono::milliseconds(10);
} // namespace

StatementWatch::StatementWatch(const QSqlDatabase &db, std::function<bool()> keepGoing)
    : m_keepGoing(std::move(keepGoing))
{
    if (!db.isOpen() || !db.driver())
        return;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid())
        return;
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        auto *engine = *static_cast<sqlite3 *const *>(handle.constData());
        if (!engine)
            return;
        m_engine = Engine::Sqlite;
        m_handle = engine;
        sqlite3_progress_handler(engine, kSteps, &StatementWatch::call, this);
    } else if (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0) {
        // Qt names the driver's type by the typedef or by the struct behind it, depending on version.
        auto *connection = *static_cast<PGconn *const *>(handle.constData());
        if (!connection)
            return;
        m_engine = Engine::Postgres;
        m_handle = connection;
    }
}

StatementWatch::~StatementWatch()
{
    if (m_engine == Engine::Sqlite)
        sqlite3_progress_handler(static_cast<sqlite3 *>(m_handle), 0, nullptr, nullptr);
}

int StatementWatch::call(void *watch)
{
    auto *self = static_cast<StatementWatch *>(watch);
    if (self->m_keepGoing())
        return 0;
    self->m_interrupted = true;
    return 1;
}

void StatementWatch::run(const std::function<void()> &work)
{
    if (m_engine != Engine::None && !m_keepGoing()) {
        m_interrupted = true;
        return;
    }
    if (m_engine == Engine::Postgres)
        runOnHelperThread(work);
    else
        work(); // SQLite's progress handler calls the function from inside the statements
}

void StatementWatch::runOnHelperThread(const std::function<void()> &work)
{
    // Made here, before the helper thread takes the connection: the request opens a connection
    // of its own to the server, so it may be sent while the statement blocks the other thread.
    PGcancel *cancel = PQgetCancel(static_cast<PGconn *>(m_handle));
    std::mutex mutex;
    std::condition_variable over;
    bool done = false;
    std::thread helper([&] {
        work();
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
        over.notify_one();
    });
    std::unique_lock<std::mutex> lock(mutex);
    while (!over.wait_for(lock, kPollEvery, [&] { return done; })) {
        lock.unlock();
        // Once interrupted, every statement the work still starts is cancelled too: a request
        // that arrives between two statements has nothing to stop.
        if (m_interrupted || !m_keepGoing()) {
            m_interrupted = true;
            char error[256];
            if (cancel)
                PQcancel(cancel, error, sizeof error);
        }
        lock.lock();
    }
    lock.unlock();
    helper.join();
    PQfreeCancel(cancel);
}

} // namespace platform
