/*
 * Reads, checks and fills the backup format. inspect() reads a file's header, its kind stamp and
 * as much of its contents as a FileCheck asks for, on a read-only connection from withFile().
 * prepareBackup() and placeBackup() bracket the writing of a backup through a partial file beside
 * its target. copyTables() copies the rows of the tables that sharedTables() finds in both
 * connections, using batched INSERTs inside one transaction on TO and asking KeepGoing between
 * statements.
 */
#include "BackupFile.h"

#include "StatementWatch.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace platform::backupfile {

QString uniqueConnectionName()
{
    // Relaxed ordering is enough because only the uniqueness of each value taken matters:
    // concurrent callers get "tb-0", "tb-1" and so on, never the same name twice.
    static QAtomicInt counter;
    return QStringLiteral("tb-%1").arg(counter.fetchAndAddRelaxed(1));
}

namespace {

// What the open database file DB holds, read as far as CHECK says.
FileState stateOf(QSqlDatabase &db, DatabaseKind kind, DatabaseServer::FileCheck check)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA application_id")) || !q.next())
        return FileState::Damaged;
    if (q.value(0).toInt() != DatabaseServer::applicationId(kind))
        return FileState::OtherKind;
    using Check = DatabaseServer::FileCheck;
    if (check == Check::Shape) // the engine reads and parses every table definition
        return q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && q.next() ? FileState::Good : FileState::Damaged;
    // Rows runs quick_check and Full runs integrity_check. Both answer a single row "ok" when they
    // find nothing, so any other first row means damage.
    const QString statement = check == Check::Full ? QStringLiteral("PRAGMA integrity_check") : QStringLiteral("PRAGMA quick_check");
    if (!q.exec(statement) || !q.next() || q.value(0).toString() != QLatin1String("ok"))
        return FileState::Damaged;
    return FileState::Good;
}

} // namespace

FileState inspect(const QString &file, DatabaseKind kind, DatabaseServer::FileCheck check, const DatabaseServer::KeepGoing &keepGoing)
{
    QFile probe(file);
    if (!probe.open(QIODevice::ReadOnly))
        return FileState::Unreadable;
    // Every SQLite database file starts with this text in its first 16 bytes, so a short or
    // foreign file is refused before a connection is made on it.
    if (!probe.read(16).startsWith("SQLite format 3"))
        return FileState::Damaged;
    probe.close();
    return withFile(file, true, [&](QSqlDatabase &db) {
        if (!db.open())
            return FileState::Damaged;
        std::optional<StatementWatch> watch;
        if (keepGoing)
            watch.emplace(db, keepGoing);
        const FileState state = stateOf(db, kind, check);
        // A check the user stopped says nothing of the file.
        return watch && watch->interrupted() ? FileState::Stopped : state;
    });
}

// The column that orders a table's rows as they were stored: SQLite's is built in, PostgreSQL
// tables of this system carry a column of that name.
const QLatin1String kStoredOrder("rowid");

QString quoted(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

Fetched<BackupTarget> prepareBackup(const QString &file)
{
    BackupTarget where;
    where.target = QFileInfo(file).absoluteFilePath();
    if (QFileInfo(where.target).isDir())
        return Outcome::failure(QStringLiteral("备份文件名是一个文件夹：%1").arg(file));
    where.partial = where.target + QStringLiteral(".partial");
    QFile::remove(where.partial);
    return where;
}

Outcome placeBackup(const QString &partial, const QString &target, const QString &file)
{
    // QFile::rename does not overwrite an existing file, so the earlier backup at TARGET is
    // removed first; when the rename still fails, the partial file is removed as well.
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return Outcome::failure(QStringLiteral("无法写入备份文件：%1").arg(file));
    }
    return {};
}

namespace {

QStringList columnsOf(const QSqlDatabase &db, const QString &table)
{
    QStringList names;
    const QSqlRecord record = db.record(table);
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i).compare(kStoredOrder, Qt::CaseInsensitive) != 0)
            names << record.fieldName(i);
    return names;
}

// Returns NAME as NAMES spells it, matched without regard to case, or an empty string when none
// matches, which callers take as absent.
QString findIn(const QStringList &names, const QString &name)
{
    for (const QString &n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

} // namespace

QVector<SharedTable> sharedTables(const QSqlDatabase &from, const QSqlDatabase &to)
{
    QVector<SharedTable> shared;
    const QStringList fromTables = from.tables();
    for (const QString &table : to.tables()) {
        SharedTable t{findIn(fromTables, table), table, {}, {}};
        if (t.from.isEmpty())
            continue;
        const QStringList fromColumns = columnsOf(from, t.from);
        for (const QString &c : columnsOf(to, t.to)) {
            const QString source = findIn(fromColumns, c);
            if (source.isEmpty())
                continue;
            t.read << quoted(source);
            t.written << quoted(c);
        }
        if (!t.written.isEmpty())
            shared << t;
    }
    return shared;
}

namespace {

// Rows go in many to a statement: one round trip to the server carries hundreds of them.
constexpr int kBoundValuesPerStatement = 20000;
constexpr int kRowsPerStatement = 500;

Outcome copyTable(QSqlDatabase &from, QSqlDatabase &to, const SharedTable &table, const DatabaseServer::KeepGoing &keepGoing)
{
    const QStringList &read = table.read, &written = table.written;
    QSqlQuery in(from);
    in.setForwardOnly(true);
    if (!in.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(read.join(QStringLiteral(", ")), quoted(table.from), kStoredOrder)))
        return Outcome::failure(failureText(in.lastError()));
    const int width = int(written.size());
    // Rows per statement keep the bound values near 20000. A table 60 columns wide gets 20000/60 =
    // 333 rows per INSERT, one 10 wide gets the cap of 500, and one wider than 20000 still gets
    // one row.
    const int perStatement = std::max(1, std::min(kRowsPerStatement, kBoundValuesPerStatement / width));
    const QString rowMarks = QLatin1Char('(') + QStringList(width, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(quoted(table.to), written.join(QStringLiteral(", ")));
    QVariantList batch;
    int rows = 0;
    QSqlQuery out(to);
    auto flush = [&]() -> Outcome {
        if (rows == 0)
            return {};
        // The statement is built for the rows actually held, so the last, shorter batch works too:
        // three rows of two columns give VALUES (?,?),(?,?),(?,?).
        out.prepare(head + QStringList(rows, rowMarks).join(QLatin1Char(',')));
        for (const QVariant &v : batch)
            out.addBindValue(v);
        if (!out.exec())
            return Outcome::failure(failureText(out.lastError()));
        batch.clear();
        rows = 0;
        // KeepGoing is asked only after a statement has run, so a stop falls between batches and
        // the caller's rollback removes what was already written.
        if (keepGoing && !keepGoing())
            return Outcome::cancelled();
        return {};
    };
    while (in.next()) {
        for (int i = 0; i < width; ++i)
            batch << in.value(i);
        if (++rows == perStatement)
            if (Outcome flushed = flush(); !flushed)
                return flushed;
    }
    // next() also returns false on a read error, so the query's error is checked before the last
    // batch is written.
    if (in.lastError().isValid())
        return Outcome::failure(failureText(in.lastError()));
    return flush();
}

} // namespace

Outcome copyTables(QSqlDatabase &from, QSqlDatabase &to, const DatabaseServer::KeepGoing &keepGoing)
{
    const QVector<SharedTable> tables = sharedTables(from, to);
    if (!to.transaction())
        return Outcome::failure(failureText(to.lastError()));
    for (const SharedTable &table : tables) {
        if (Outcome copied = copyTable(from, to, table, keepGoing); !copied) {
            to.rollback();
            return copied;
        }
    }
    if (!to.commit()) {
        const Outcome failed = Outcome::failure(failureText(to.lastError()));
        to.rollback();
        return failed;
    }
    return {};
}

} // namespace platform::backupfile
