#include "StatementWatch.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace platform {

namespace {
// Engine steps between two calls: often enough to keep the windows painting, rare enough to
// cost next to nothing (the call itself only reads a clock until it is time to paint).
constexpr int kSteps = 1000;
} // namespace

StatementWatch::StatementWatch(const QSqlDatabase &db, std::function<bool()> keepGoing)
    : m_keepGoing(std::move(keepGoing))
{
    if (!db.isOpen() || !db.driver())
        return;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    auto *engine = *static_cast<sqlite3 *const *>(handle.constData());
    if (!engine)
        return;
    m_handle = engine;
    sqlite3_progress_handler(engine, kSteps, &StatementWatch::call, this);
}

StatementWatch::~StatementWatch()
{
    if (m_handle)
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

} // namespace platform
