#include "PostgresBulkLoad.h"

#include "BackupFile.h"
#include "StepTimes.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform::postgresbulk {

namespace {

using backupfile::quoted;
using backupfile::SharedTable;

// Rows travel to the server in chunks well inside a local socket's buffer, so that sending one
// returns at once and the program encodes the next while the server parses this one (a chunk
// larger than the buffer waits until the server has read most of it, and the two take turns);
// the caller's function is asked every so many rows whether to go on.
constexpr qsizetype kChunkBytes = 64 * 1024;
constexpr int kRowsBetweenAsks = 4096;
// A restore loads its tables on this many connections at once, so that the server parses and
// stores one table's rows while it takes another's, and this program reads and encodes them on
// as many threads.
constexpr size_t kLoadingConnections = 3;

// The client library's connection behind DB's driver, or null.
template <typename Handle>
Handle *handleOf(const QSqlDatabase &db, std::initializer_list<const char *> typeNames)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    for (const char *name : typeNames)
        if (handle.isValid() && qstrcmp(handle.typeName(), name) == 0)
            return *static_cast<Handle *const *>(handle.constData());
    return nullptr;
}

QString text(const char *message, const QString &otherwise = QStringLiteral("数据库语句执行失败。"))
{
    const QString t = QString::fromUtf8(message ? message : "").trimmed();
    return t.isEmpty() ? otherwise : t;
}

// One COPY … FROM STDIN on a connection: each row's values are written at the end of the chunk
// being filled (room(), then wrote()), ended with endRow(), and the chunk goes to the server once
// it is full; finish() ends the COPY and reads its answer. A failure on the way ends it with a
// reason, which fails it on the server.
class CopyIn final {
public:
    explicit CopyIn(PGconn *connection) : m_connection(connection), m_chunk(kChunkBytes + 4096) {}

    Outcome start(const QString &table, const QStringList &columns, const QString &options = {})
    {
        const QByteArray copy =
            QStringLiteral("COPY %1 (%2) FROM STDIN%3").arg(table, columns.join(QStringLiteral(", ")), options).toUtf8();
        const std::unique_ptr<PGresult, void (*)(PGresult *)> started(PQexec(m_connection, copy.constData()), PQclear);
        if (PQresultStatus(started.get()) == PGRES_COPY_IN)
            return {};
        return Outcome::failure(text(PQresultErrorMessage(started.get()), text(PQerrorMessage(m_connection))));
    }

    // Room for SIZE more bytes of the row being written.
    char *room(qsizetype size)
    {
        if (m_used + size > qsizetype(m_chunk.size()))
            m_chunk.resize(std::max(m_chunk.size() * 2, size_t(m_used + size)));
        return m_chunk.data() + m_used;
    }
    void wrote(const char *end) { m_used = end - m_chunk.data(); }

    void separate()
    {
        *room(1) = '\t';
        ++m_used;
    }

    Outcome endRow()
    {
        *room(1) = '\n';
        ++m_used;
        return m_used >= kChunkBytes ? send() : Outcome();
    }

    // Ends the COPY: after FAILURE, whose text the server is told, or complete; the first failure met.
    Outcome finish(Outcome failure)
    {
        if (failure)
            failure = send();
        if (PQputCopyEnd(m_connection, failure ? nullptr : failure.error().toUtf8().constData()) != 1 && failure)
            failure = Outcome::failure(text(PQerrorMessage(m_connection)));
        // The COPY's own answer, then the end of its results.
        while (PGresult *result = PQgetResult(m_connection)) {
            if (failure && PQresultStatus(result) != PGRES_COMMAND_OK)
                failure = Outcome::failure(text(PQresultErrorMessage(result)));
            PQclear(result);
        }
        return failure;
    }

    // Seconds spent handing chunks to the client library (waiting while the server catches up).
    double sending() const { return m_sending; }

private:
    Outcome send()
    {
        const auto start = std::chrono::steady_clock::now();
        Outcome sent;
        if (m_used > 0 && PQputCopyData(m_connection, m_chunk.data(), int(m_used)) != 1)
            sent = Outcome::failure(text(PQerrorMessage(m_connection)));
        m_used = 0;
        m_sending += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return sent;
    }

    PGconn *m_connection;
    std::vector<char> m_chunk;
    qsizetype m_used = 0;
    double m_sending = 0;
};

// Text as COPY's text format carries it, at the end of COPY's row: backslash, tab, newline and
// carriage return escaped.
void writeText(CopyIn &copy, const char *bytes, qsizetype size)
{
    char *out = copy.room(2 * size);
    for (const char *end = bytes + size; bytes != end; ++bytes) {
        switch (const char c = *bytes) {
        case '\\': *out++ = '\\'; *out++ = '\\'; break;
        case '\t': *out++ = '\\'; *out++ = 't'; break;
        case '\n': *out++ = '\\'; *out++ = 'n'; break;
        case '\r': *out++ = '\\'; *out++ = 'r'; break;
        default: *out++ = c;
        }
    }
    copy.wrote(out);
}

void writeNull(CopyIn &copy)
{
    char *out = copy.room(2);
    out[0] = '\\';
    out[1] = 'N';
    copy.wrote(out + 2);
}

template <typename Number>
void writeNumber(CopyIn &copy, Number number)
{
    constexpr int kLongest = 32; // an int64 takes 20, the shortest form of a double at most 24
    char *out = copy.room(kLongest);
    copy.wrote(std::to_chars(out, out + kLongest, number).ptr);
}

// One value of the current row of STATEMENT, column I: whole numbers in decimals, floating ones
// in the shortest form that reads back as the same number, text as it is.
void writeValue(CopyIn &copy, sqlite3_stmt *statement, int i)
{
    switch (sqlite3_column_type(statement, i)) {
    case SQLITE_NULL: return writeNull(copy);
    case SQLITE_INTEGER: return writeNumber(copy, sqlite3_column_int64(statement, i));
    case SQLITE_FLOAT: return writeNumber(copy, sqlite3_column_double(statement, i));
    default: {
        // The text is asked for before its length, so that the length is that of the text.
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
        writeText(copy, bytes, sqlite3_column_bytes(statement, i));
    }
    }
}

using Indexes = std::vector<std::pair<QString, QString>>;

// Told every so many rows how many more have gone to the server, and at the end of a table how
// many since; answers whether to go on.
using RowsSent = std::function<bool(int rows)>;

// Sends the rows of TABLE from SOURCE to CONNECTION through one COPY. The table was emptied in
// this transaction, so its rows go in frozen: seen by everyone once committed, with nothing left
// for the server to mark on them later. WATCH is told the time spent reading the backup,
// encoding its rows and waiting for the server (only when watched is each row timed).
Outcome copyRows(sqlite3 *source, PGconn *connection, const SharedTable &table, const RowsSent &sent, const StepWatch &watch)
{
    using Clock = std::chrono::steady_clock;
    const QByteArray select =
        QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(table.read.join(QStringLiteral(", ")), quoted(table.from)).toUtf8();
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(source, select.constData(), int(select.size()), &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return Outcome::failure(text(sqlite3_errmsg(source)));
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> statement(raw, sqlite3_finalize);
    CopyIn copy(connection);
    if (Outcome started = copy.start(quoted(table.to), table.written, QStringLiteral(" WITH (FREEZE)")); !started)
        return started;
    StepTimer whole(watch, QStringLiteral("copy"), table.to);
    Outcome going;
    const int width = sqlite3_column_count(statement.get());
    int rows = 0, stepped = SQLITE_DONE;
    Clock::duration reading{}, encoding{};
    for (;;) {
        const Clock::time_point read = watch ? Clock::now() : Clock::time_point();
        if (!going || (stepped = sqlite3_step(statement.get())) != SQLITE_ROW)
            break;
        const Clock::time_point encode = watch ? Clock::now() : Clock::time_point();
        for (int i = 0; i < width; ++i) {
            if (i > 0)
                copy.separate();
            writeValue(copy, statement.get(), i);
        }
        if (watch) {
            reading += encode - read;
            encoding += Clock::now() - encode;
        }
        going = copy.endRow();
        if (going && ++rows % kRowsBetweenAsks == 0 && !sent(kRowsBetweenAsks))
            going = Outcome::cancelled();
    }
    if (going && stepped != SQLITE_DONE)
        going = Outcome::failure(text(sqlite3_errmsg(source)));
    if (going && !sent(rows % kRowsBetweenAsks))
        going = Outcome::cancelled();
    const Clock::time_point ending = Clock::now();
    going = copy.finish(going);
    if (watch) {
        const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
        // The parts of the copy, in elapsed seconds.
        watch({QStringLiteral("copy: reading"), table.to, seconds(reading), 0});
        watch({QStringLiteral("copy: encoding"), table.to, seconds(encoding), 0});
        watch({QStringLiteral("copy: sending"), table.to, copy.sending(), 0});
        watch({QStringLiteral("copy: server finishing"), table.to, seconds(Clock::now() - ending), 0});
    }
    return going;
}

// Runs SQL on CONNECTION through the client library.
Outcome execOn(PGconn *connection, const QString &sql)
{
    const std::unique_ptr<PGresult, void (*)(PGresult *)> result(PQexec(connection, sql.toUtf8().constData()), PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return {};
    return Outcome::failure(text(PQresultErrorMessage(result.get()), text(PQerrorMessage(connection))));
}

// A table to load and its indexes (name and the statement that makes it).
struct TableLoad {
    SharedTable table;
    Indexes indexes;
};

// What the connections loading at once share with the thread that started them: the tables
// still to load, largest first, how many rows have gone to the server, the first failure (after
// which the others stop), and the steps timed, which that thread tells its watch.
struct Loading {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<TableLoad> tables;
    size_t next = 0;
    int running = 0;
    qint64 rows = 0;
    std::atomic<bool> stopped{false};
    Outcome failure;
    std::vector<StepTime> steps;

    // The next table to load; null when none is left or the load stops.
    const TableLoad *take()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return stopped || next == tables.size() ? nullptr : &tables[next++];
    }
    // Counts ROWS more gone to the server; whether to go on.
    bool sent(int more)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        rows += more;
        changed.notify_all();
        return !stopped;
    }
    // The first failure stops the load; a failure after it (a statement the stop cancelled) is
    // not the reason.
    void fail(Outcome why)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!stopped)
            failure = std::move(why);
        stopped = true;
        changed.notify_all();
    }
    void finished()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        --running;
        changed.notify_all();
    }
};

// Loads TABLE through CONNECTION in a transaction of its own: its indexes dropped, its rows
// copied from SOURCE, its indexes made again as they were (which checks the keys), committed.
Outcome loadTable(PGconn *connection, sqlite3 *source, const TableLoad &load, Loading &loading, const StepWatch &watch)
{
    const SharedTable &table = load.table;
    Outcome loaded = execOn(connection, QStringLiteral("BEGIN"));
    // The keys of a million lines are sorted in memory rather than in files, for this
    // transaction only.
    if (loaded)
        loaded = execOn(connection, QStringLiteral("SET LOCAL maintenance_work_mem = '256MB'"));
    for (const auto &index : load.indexes)
        if (loaded)
            loaded = execOn(connection, QStringLiteral("DROP INDEX %1").arg(quoted(index.first)));
    if (loaded)
        loaded = execOn(connection, QStringLiteral("TRUNCATE %1").arg(quoted(table.to)));
    if (loaded)
        loaded = copyRows(source, connection, table, [&loading](int rows) { return loading.sent(rows); }, watch);
    if (loaded) {
        StepTimer building(watch, QStringLiteral("indexes"), table.to);
        for (const auto &index : load.indexes)
            if (loaded && !loading.stopped)
                loaded = execOn(connection, index.second);
    }
    if (loaded && loading.stopped)
        loaded = Outcome::cancelled();
    if (loaded) {
        StepTimer committing(watch, QStringLiteral("commit"), table.to);
        loaded = execOn(connection, QStringLiteral("COMMIT"));
    }
    if (!loaded)
        (void)execOn(connection, QStringLiteral("ROLLBACK"));
    return loaded;
}

// One connection's share of the load, on a thread of its own: tables taken one after another
// until none is left, read from a connection of its own to the backup FILE.
void loadOn(PGconn *connection, const QString &file, Loading &loading)
{
    const StepWatch watch = [&loading](const StepTime &step) {
        const std::lock_guard<std::mutex> lock(loading.mutex);
        loading.steps.push_back(step);
    };
    // Used by this thread alone: without the library's lock around every call (as Qt opens its own).
    sqlite3 *source = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        loading.fail(Outcome::failure(text(source ? sqlite3_errmsg(source) : nullptr)));
    else
        while (const TableLoad *table = loading.take())
            if (Outcome loaded = loadTable(connection, source, *table, loading, watch); !loaded)
                loading.fail(loaded);
    sqlite3_close(source);
    loading.finished();
}

} // namespace

namespace {

// SQL with positional ? marks as the client library numbers them ($1, $2, …); a ? inside a quoted
// text or name stays as it is.
QByteArray numberedMarks(const QString &sql)
{
    QString numbered;
    QChar quote;
    int mark = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('?')) {
            numbered += QLatin1Char('$') + QString::number(++mark);
            continue;
        }
        numbered += c;
    }
    return numbered.toUtf8();
}

} // namespace

namespace {

using Answer = std::unique_ptr<PGresult, void (*)(PGresult *)>;

Answer noAnswer() { return Answer(nullptr, PQclear); }

// Runs STATEMENTS on CONNECTION in one round trip: all are sent in the client library's pipeline
// mode, then their answers read in order. The answer of each, or the first failure; once one
// fails the server skips the rest.
Fetched<std::vector<Answer>> pipelined(PGconn *connection, const QVector<BoundStatement> &statements)
{
    if (PQenterPipelineMode(connection) != 1)
        return Outcome::failure(text(PQerrorMessage(connection)));
    Outcome outcome;
    qsizetype sent = 0;
    for (const BoundStatement &statement : statements) {
        std::vector<QByteArray> values;
        std::vector<const char *> pointers;
        values.reserve(statement.binds.size());
        for (const QVariant &b : statement.binds) {
            values.push_back(b.isNull() ? QByteArray() : b.toString().toUtf8());
            pointers.push_back(b.isNull() ? nullptr : values.back().constData());
        }
        if (PQsendQueryParams(connection, numberedMarks(statement.sql).constData(), int(pointers.size()), nullptr,
                              pointers.data(), nullptr, nullptr, 0)
            != 1) {
            outcome = Outcome::failure(text(PQerrorMessage(connection)));
            break;
        }
        ++sent;
    }
    // The sync ends the pipeline: the server answers what it was sent up to there.
    if (PQpipelineSync(connection) != 1) {
        // The connection is gone; what it had is dropped with it.
        if (outcome)
            outcome = Outcome::failure(text(PQerrorMessage(connection)));
        return outcome;
    }
    std::vector<Answer> answers;
    for (qsizetype i = 0; i < sent; ++i) {
        // A statement's answer, then the null that ends it.
        Answer answer = noAnswer();
        while (PGresult *result = PQgetResult(connection)) {
            if (answer)
                PQclear(result);
            else
                answer.reset(result);
        }
        const ExecStatusType status = answer ? PQresultStatus(answer.get()) : PGRES_FATAL_ERROR;
        if (outcome && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            outcome = Outcome::failure(
                text(answer ? PQresultErrorMessage(answer.get()) : nullptr, text(PQerrorMessage(connection))));
        answers.push_back(std::move(answer));
    }
    const Answer synced(PQgetResult(connection), PQclear);
    if (outcome && (!synced || PQresultStatus(synced.get()) != PGRES_PIPELINE_SYNC))
        outcome = Outcome::failure(text(PQerrorMessage(connection)));
    if (PQexitPipelineMode(connection) != 1 && outcome)
        outcome = Outcome::failure(text(PQerrorMessage(connection)));
    if (!outcome)
        return outcome;
    return Fetched<std::vector<Answer>>(std::move(answers));
}

// What a report build's unit of work sets before its statements: planned for rows the server
// holds in memory (with the default assumption of rows read from a spinning disk, the planner
// would rather read a whole table of lines again than look up a few thousand of them through
// their key), and a commit that does not wait for the server's log to be written (it writes only
// the connection's own work tables, which do not outlive the connection).
QVector<BoundStatement> forWorkTables(const QVector<BoundStatement> &statements)
{
    QVector<BoundStatement> all{{QStringLiteral("SET LOCAL random_page_cost = 1.1"), {}},
                                {QStringLiteral("SET LOCAL synchronous_commit = off"), {}}};
    return all + statements;
}
constexpr qsizetype kSettings = 2; // the settings forWorkTables puts first

} // namespace

Fetched<QVector<Answered>> runTogether(QSqlDatabase &db, const QVector<BoundStatement> &statements)
{
    auto *connection = handleOf<PGconn>(db, {"PGconn*", "pg_conn*"});
    if (!connection)
        return Outcome::failure(QStringLiteral("无法直接读写数据库连接。"));
    const Fetched<std::vector<Answer>> answers = pipelined(connection, forWorkTables(statements));
    if (!answers)
        return answers.outcome();
    QVector<Answered> answered;
    for (size_t i = kSettings; i < answers->size(); ++i) {
        PGresult *answer = answers.value()[i].get();
        Answered a;
        if (PQntuples(answer) > 0 && PQnfields(answer) > 0 && !PQgetisnull(answer, 0, 0))
            a.first = QString::fromUtf8(PQgetvalue(answer, 0, 0));
        // A SELECT's rows, or the rows an INSERT, UPDATE or DELETE wrote ("" for other statements).
        a.rows = PQresultStatus(answer) == PGRES_TUPLES_OK ? PQntuples(answer) : QByteArray(PQcmdTuples(answer)).toLongLong();
        answered << a;
    }
    return answered;
}

Fetched<qint64> copySelected(QSqlDatabase &db, const BoundStatement &select, const QString &table, const QStringList &columns)
{
    auto *connection = handleOf<PGconn>(db, {"PGconn*", "pg_conn*"});
    if (!connection)
        return Outcome::failure(QStringLiteral("无法直接读写数据库连接。"));
    const Fetched<std::vector<Answer>> answers = pipelined(connection, forWorkTables({select}));
    if (!answers)
        return answers.outcome();
    const PGresult *rows = answers.value().back().get();
    const int count = PQntuples(rows), width = PQnfields(rows);
    if (count == 0)
        return qint64(0);
    CopyIn copy(connection);
    if (Outcome started = copy.start(table, columns); !started)
        return started;
    Outcome going;
    for (int r = 0; r < count && going; ++r) {
        for (int i = 0; i < width; ++i) {
            if (i > 0)
                copy.separate();
            if (PQgetisnull(rows, r, i))
                writeNull(copy);
            else
                writeText(copy, PQgetvalue(rows, r, i), PQgetlength(rows, r, i));
        }
        going = copy.endRow();
    }
    if (Outcome finished = copy.finish(going); !finished)
        return finished;
    return qint64(count);
}

namespace {

// The tables FROM and TO share, with TO's indexes of each, the largest (by rows in FROM) first,
// so that the last table a connection takes is a small one.
Fetched<std::vector<TableLoad>> tablesToLoad(QSqlDatabase &from, QSqlDatabase &to)
{
    QSqlQuery q(to);
    if (!q.exec(QStringLiteral("SELECT tablename, indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema()")))
        return Outcome::failure(failureText(q.lastError()));
    QHash<QString, Indexes> indexes;
    while (q.next())
        indexes[q.value(0).toString()].emplace_back(q.value(1).toString(), q.value(2).toString());
    std::vector<std::pair<qint64, TableLoad>> sized;
    QSqlQuery count(from);
    for (const SharedTable &table : backupfile::sharedTables(from, to)) {
        if (!count.exec(QStringLiteral("SELECT coalesce(max(rowid), 0) FROM %1").arg(quoted(table.from))) || !count.next())
            return Outcome::failure(failureText(count.lastError()));
        sized.emplace_back(count.value(0).toLongLong(), TableLoad{table, indexes.value(table.to)});
    }
    std::stable_sort(sized.begin(), sized.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<TableLoad> tables;
    for (auto &entry : sized)
        tables.push_back(std::move(entry.second));
    return tables;
}

// Waits on the calling thread while LOADING runs: asks KEEPGOING once for every so many rows
// sent (so a load of the same file asks as often whatever the connections' pace) and tells WATCH
// the steps timed meanwhile. Once the load stops, every connection's running statement is
// cancelled, again and again until all have ended: a request that arrives between two
// statements has nothing to stop.
void waitFor(Loading &loading, const std::vector<PGcancel *> &cancels, const DatabaseServer::KeepGoing &keepGoing,
             const StepWatch &watch)
{
    constexpr auto kCancelEvery = std::chrono::milliseconds(50);
    qint64 asked = 0;
    std::unique_lock<std::mutex> lock(loading.mutex);
    for (;;) {
        std::vector<StepTime> steps;
        steps.swap(loading.steps);
        const qint64 due = loading.rows / kRowsBetweenAsks;
        const bool stopped = loading.stopped, over = loading.running == 0;
        lock.unlock();
        if (watch)
            for (const StepTime &step : steps)
                watch(step);
        if (over)
            return;
        if (stopped) {
            char error[256];
            for (PGcancel *cancel : cancels)
                if (cancel)
                    PQcancel(cancel, error, sizeof error);
        } else {
            for (; asked < due; ++asked)
                if (keepGoing && !keepGoing()) {
                    loading.fail(Outcome::cancelled());
                    break;
                }
        }
        lock.lock();
        if (loading.stopped)
            loading.changed.wait_for(lock, kCancelEvery);
        else
            loading.changed.wait(lock, [&] { return loading.stopped || loading.running == 0 || loading.rows / kRowsBetweenAsks > asked; });
    }
}

} // namespace

Outcome loadTables(QSqlDatabase &from, QSqlDatabase &to, const Connect &connect, const DatabaseServer::KeepGoing &keepGoing,
                   const StepWatch &watch)
{
    Fetched<std::vector<TableLoad>> tables = tablesToLoad(from, to);
    if (!tables)
        return tables.outcome();
    Loading loading;
    loading.tables = std::move(tables.value());
    // The connections are opened here, where their handles stay; each loading thread uses only
    // the client library's connection under its handle, this one only the cancel requests.
    const int count = int(std::min<size_t>(kLoadingConnections, std::max<size_t>(1, loading.tables.size())));
    std::vector<QSqlDatabase> connections;
    std::vector<PGconn *> handles;
    std::vector<PGcancel *> cancels;
    Outcome opened;
    while (opened && int(connections.size()) < count) {
        Fetched<QSqlDatabase> db = connect();
        opened = db.outcome();
        if (!db)
            break;
        connections.push_back(db.value());
        handles.push_back(handleOf<PGconn>(connections.back(), {"PGconn*", "pg_conn*"}));
        if (!handles.back())
            opened = Outcome::failure(QStringLiteral("无法直接读写数据库连接。"));
        cancels.push_back(handles.back() ? PQgetCancel(handles.back()) : nullptr);
    }
    Outcome loaded = opened;
    if (opened) {
        StepTimer whole(watch, QStringLiteral("tables, %1 connections at once").arg(count));
        std::vector<std::thread> threads;
        loading.running = count;
        const QString file = from.databaseName();
        for (PGconn *handle : handles)
            threads.emplace_back(loadOn, handle, file, std::ref(loading));
        waitFor(loading, cancels, keepGoing, watch);
        for (std::thread &thread : threads)
            thread.join();
        loaded = loading.stopped ? loading.failure : Outcome();
    }
    for (PGcancel *cancel : cancels)
        PQfreeCancel(cancel);
    for (QSqlDatabase &db : connections)
        DatabaseServer::closeConnection(db);
    return loaded;
}

} // namespace platform::postgresbulk
