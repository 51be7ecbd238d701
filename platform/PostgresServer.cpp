#include "PostgresServer.h"

#include "BackupFile.h"
#include "PostgresBulkLoad.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace platform {

namespace {

// Databases set aside while they are made, replaced or dropped: "." never occurs in a name of
// the system (DatabaseServer::isValidName), so these never list as databases of it.
const QString kIncoming = QStringLiteral(".restoring");
const QString kReplaced = QStringLiteral(".replaced");
const QString kDropping = QStringLiteral(".dropping");
const QString kStampPrefix = QStringLiteral("tailorbook ");

using backupfile::quoted;

// A complete database's comment: its kind, then its name as spelled. Database names are lower
// case; the name in the stamp keeps the case of the letters the system was given.
QString stamp(DatabaseKind kind) { return kStampPrefix + QString::number(DatabaseServer::applicationId(kind)); }
QString stamp(DatabaseKind kind, const QString &name) { return stamp(kind) + QLatin1Char(' ') + name; }
bool stampedAs(const QString &found, DatabaseKind kind)
{
    return found == stamp(kind) || found.startsWith(stamp(kind) + QLatin1Char(' '));
}
// The name a stamp spells for the database listed as LISTED (LISTED itself when it spells none).
QString spelledName(const QString &found, const QString &listed)
{
    const QString spelled = found.section(QLatin1Char(' '), 2);
    return found.startsWith(kStampPrefix) && spelled.compare(listed, Qt::CaseInsensitive) == 0 ? spelled : listed;
}

// Whether ERROR says that the database is in use (SQLSTATE object_in_use).
bool inUseError(const QSqlError &error) { return error.nativeErrorCode() == QLatin1String("55006"); }

// Runs SQL on DB, bound to BINDS when there are any: the query, ready to be read, or its failure.
Fetched<QSqlQuery> query(QSqlDatabase &db, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(db);
    bool ok;
    if (binds.isEmpty()) {
        ok = q.exec(sql);
    } else {
        q.prepare(sql);
        for (const QVariant &b : binds)
            q.addBindValue(b);
        ok = q.exec();
    }
    if (!ok)
        return Outcome::failure(failureText(q.lastError()));
    return Fetched<QSqlQuery>(std::move(q));
}

Outcome run(QSqlDatabase &db, const QString &sql, const QVariantList &binds = {})
{
    return query(db, sql, binds).outcome();
}

} // namespace

namespace {

// The settings of every connection of the system, given once it is open.
Outcome configurePostgres(QSqlDatabase &db)
{
    // A workstation waits for another one's lock as the embedded server's connections do, not
    // for ever; a report groups its lines in memory rather than sorting them on disk.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET lock_timeout = '10s'")) || !q.exec(QStringLiteral("SET client_min_messages = warning"))
        || !q.exec(QStringLiteral("SET work_mem = '32MB'")))
        return Outcome::failure(failureText(q.lastError()));
    return {};
}

} // namespace

Fetched<QSqlDatabase> connectPostgres(const ServerAddress &address, const QString &database)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), backupfile::uniqueConnectionName());
    if (!db.isValid()) {
        QSqlDatabase::removeDatabase(db.connectionName());
        return Outcome::failure(QStringLiteral("未安装 PostgreSQL 数据库驱动。"));
    }
    db.setHostName(address.host);
    db.setPort(address.port);
    if (!address.role.isEmpty())
        db.setUserName(address.role);
    db.setDatabaseName(database);
    // The password comes from the user's password file or PGPASSWORD, never from the settings.
    db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=tailorbook"));
    if (!db.open()) {
        const Outcome failed = Outcome::failure(failureText(db.lastError()));
        DatabaseServer::closeConnection(db);
        return failed;
    }
    if (Outcome configured = configurePostgres(db); !configured) {
        DatabaseServer::closeConnection(db);
        return configured;
    }
    return db;
}

Outcome checkServer(const ServerAddress &address)
{
    if (address.engine == Engine::Embedded)
        return {};
    Fetched<QSqlDatabase> db = connectPostgres(address, QStringLiteral("postgres"));
    if (!db)
        return db.outcome();
    DatabaseServer::closeConnection(db.value());
    return {};
}

PostgresServer::PostgresServer(ServerAddress address, SchemaBuilder schema)
    : m_address(std::move(address)), m_schema(std::move(schema))
{
}

QString PostgresServer::databaseName(const QString &name) const
{
    return m_address.prefix + QLatin1Char('_') + name.toLower();
}

Fetched<QSqlDatabase> PostgresServer::connect(const QString &database) const
{
    return connectPostgres(m_address, database);
}

Outcome PostgresServer::onServer(const std::function<Outcome(QSqlDatabase &)> &fn) const
{
    Fetched<QSqlDatabase> db = connect(QStringLiteral("postgres"));
    if (!db)
        return db.outcome();
    const Outcome done = fn(db.value());
    closeConnection(db.value());
    return done;
}

QStringList PostgresServer::databases() const
{
    QStringList names;
    const QString head = m_address.prefix + QLatin1Char('_');
    (void)onServer([&](QSqlDatabase &db) {
        Fetched<QSqlQuery> q = query(db,
                                     QStringLiteral("SELECT substr(datname, ?), coalesce(shobj_description(oid, 'pg_database'), '') "
                                                    "FROM pg_database WHERE left(datname, ?) = ? "
                                                    "AND strpos(datname, '.') = 0 ORDER BY datname"),
                                     {int(head.size()) + 1, int(head.size()), head});
        if (!q)
            return q.outcome();
        for (QSqlQuery &rows = q.value(); rows.next();)
            names << spelledName(rows.value(1).toString(), rows.value(0).toString());
        return Outcome();
    });
    return names;
}

bool PostgresServer::exists(const QString &name) const
{
    return isValidName(name) && databases().contains(name, Qt::CaseInsensitive);
}

Fetched<std::optional<QString>> PostgresServer::stampOf(const QString &name) const
{
    std::optional<QString> found;
    const Outcome result = onServer([&](QSqlDatabase &db) {
        Fetched<QSqlQuery> q = query(db, QStringLiteral("SELECT coalesce(shobj_description(oid, 'pg_database'), '') "
                                                        "FROM pg_database WHERE datname = ?"),
                                     {databaseName(name)});
        if (q && q.value().next())
            found = q.value().value(0).toString();
        return q.outcome();
    });
    if (!result)
        return result;
    return found;
}

std::optional<DatabaseKind> PostgresServer::kindOf(const QString &name) const
{
    const Fetched<std::optional<QString>> stamp = stampOf(name);
    const std::optional<QString> found = stamp ? stamp.value() : std::nullopt;
    for (DatabaseKind kind : {DatabaseKind::AccountSet, DatabaseKind::System})
        if (found && stampedAs(*found, kind))
            return kind;
    return std::nullopt;
}

Outcome PostgresServer::check(const QString &name, DatabaseKind kind) const
{
    if (!isValidName(name))
        return Outcome::failure(QStringLiteral("数据库不存在：%1").arg(name));
    const Fetched<std::optional<QString>> stamp = stampOf(name);
    if (!stamp)
        return stamp.outcome();
    const std::optional<QString> &found = stamp.value();
    if (!found)
        return Outcome::failure(QStringLiteral("数据库不存在：%1").arg(name));
    if (!stampedAs(*found, kind))
        return Outcome::failure(QStringLiteral("“%1”不是%2，无法打开。").arg(name, kindNoun(kind)));
    return {};
}

bool PostgresServer::inUse(const QString &name) const
{
    // A connection the program has just closed is still listed while its server process ends (the
    // server does not wait for that before answering the close), so a database is taken as in use
    // only when it stays listed for a while.
    constexpr int kLooks = 30;
    constexpr unsigned long kBetweenLooksMs = 100;
    bool used = false;
    (void)onServer([&](QSqlDatabase &db) {
        for (int look = 0; look < kLooks; ++look) {
            if (look > 0)
                QThread::msleep(kBetweenLooksMs);
            Fetched<QSqlQuery> q = query(db, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ?"),
                                         {databaseName(name)});
            if (!q)
                return q.outcome();
            used = q.value().next() && q.value().value(0).toInt() > 0;
            if (!used)
                break;
        }
        return Outcome();
    });
    return used;
}

Fetched<QSqlDatabase> PostgresServer::open(const QString &name) const
{
    if (!isValidName(name) || !exists(name))
        return Outcome::failure(QStringLiteral("数据库不存在：%1").arg(name));
    return connect(databaseName(name));
}

Outcome PostgresServer::reopen(QSqlDatabase &db) const
{
    db.close();
    if (!db.open())
        return Outcome::failure(failureText(db.lastError()));
    return configurePostgres(db);
}

Outcome PostgresServer::drop(const QString &name, const Alongside &alongside)
{
    if (!exists(name))
        return Outcome::failure(QStringLiteral("数据库不存在：%1").arg(name));
    const QString database = databaseName(name), aside = database + kDropping;
    // Renaming is refused while anyone is connected: the database is set aside whole or not at all.
    Outcome result = onServer([&](QSqlDatabase &db) -> Outcome {
        if (Outcome dropped = run(db, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoted(aside))); !dropped)
            return dropped;
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoted(database), quoted(aside))))
            return Outcome::failure(inUseError(q.lastError()) ? inUseText(name, QStringLiteral("删除")) : q.lastError().text());
        return {};
    });
    if (!result.ok())
        return result;
    const Outcome done = alongside ? alongside() : Outcome();
    return onServer([&](QSqlDatabase &db) -> Outcome {
        if (!done) {
            (void)run(db, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoted(aside), quoted(database)));
            return done;
        }
        return run(db, QStringLiteral("DROP DATABASE %1").arg(quoted(aside)));
    });
}

Outcome PostgresServer::build(const QString &database, const QString &file, DatabaseKind kind,
                                   const Preparation &prepare, const KeepGoing &keepGoing)
{
    StepTimer making(m_stepWatch, QStringLiteral("new database"));
    Outcome made = onServer([&](QSqlDatabase &db) -> Outcome {
        if (Outcome dropped = run(db, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoted(database))); !dropped)
            return dropped;
        // Byte-order text in the C locale: comparisons, order and letter-case folding (ASCII
        // letters only) as the embedded engine has them.
        return run(db, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
                           .arg(quoted(database)));
    });
    if (!made.ok())
        return made;
    Fetched<QSqlDatabase> opened = connect(database);
    Outcome built = opened.outcome();
    if (opened) {
        QSqlDatabase &db = opened.value();
        built = run(db, QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        if (built && m_schema)
            built = m_schema(db, kind, SchemaStep::Tables);
        making.done();
        if (built)
            built = backupfile::withFile(file, true, [&](QSqlDatabase &source) {
                if (!source.open())
                    return Outcome::failure(failureText(source.lastError()));
                return postgresbulk::loadTables(source, db, [&] { return connect(database); }, keepGoing, m_stepWatch);
            });
        if (built && m_schema) {
            StepTimer rules(m_stepWatch, QStringLiteral("rules and kept sums"));
            built = m_schema(db, kind, SchemaStep::Rules);
        }
        if (built && prepare) {
            StepTimer preparing(m_stepWatch, QStringLiteral("preparation"));
            built = prepare(db);
        }
        closeConnection(db);
    }
    if (!built)
        (void)onServer([&](QSqlDatabase &server) { return run(server, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoted(database))); });
    return built;
}

namespace {

// Whether the server holds a database of that exact name (stamped or not).
Fetched<bool> present(QSqlDatabase &db, const QString &database)
{
    Fetched<QSqlQuery> q = query(db, QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {database});
    if (!q)
        return q.outcome();
    return q.value().next() && q.value().value(0).toInt() > 0;
}

// Renames the database FROM to TO. Refused while anyone is connected to FROM: then the failure
// says INUSE when one is given.
Outcome rename(QSqlDatabase &db, const QString &from, const QString &to, const QString &inUse = {})
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(quoted(from), quoted(to))))
        return {};
    if (!inUse.isEmpty() && inUseError(q.lastError()))
        return Outcome::failure(inUse);
    return Outcome::failure(failureText(q.lastError()));
}

} // namespace

Outcome PostgresServer::restore(const QString &file, const QString &name, DatabaseKind kind,
                                     const Preparation &prepare, const KeepGoing &keepGoing)
{
    if (!isValidName(name))
        return Outcome::failure(QStringLiteral("数据库名称无效：%1").arg(name));
    // The file's rows are checked here, its keys by the indexes the load builds from them.
    StepTimer checking(m_stepWatch, QStringLiteral("file check"));
    if (Outcome verified = verifyBackup(file, kind, keepGoing, FileCheck::Rows); !verified)
        return verified;
    checking.done();
    if (inUse(name))
        return Outcome::failure(inUseText(name, QStringLiteral("恢复")));
    // What an earlier restore of NAME left set aside is put back before anything is replaced.
    QStringList recovered;
    if (Outcome mended = recoverSetAside(&recovered, name); !mended.ok())
        return mended;
    const QString target = databaseName(name), incoming = target + kIncoming, replaced = target + kReplaced;
    if (Outcome built = build(incoming, file, kind, prepare, keepGoing); !built.ok())
        return built;
    const auto stopped = [&keepGoing] { return keepGoing && !keepGoing(); };
    StepTimer placing(m_stepWatch, QStringLiteral("stamp and place"));
    // The new database is stamped while it is still set apart, so that whatever lies under the
    // account set's name is complete. Then the old one is set aside and the new one takes its
    // place; the old one is dropped last.
    const bool hadOld = exists(name);
    bool renaming = false;
    Outcome placed = onServer([&](QSqlDatabase &db) -> Outcome {
        if (Outcome stamped = run(db, QStringLiteral("COMMENT ON DATABASE %1 IS '%2'")
                                          .arg(quoted(incoming), stamp(kind, name).replace(QLatin1Char('\''), QStringLiteral("''"))));
            !stamped)
            return stamped;
        if (stopped())
            return Outcome::cancelled();
        // Only a restore that was complete leaves one behind (see recoverSetAside()).
        if (Outcome dropped = run(db, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoted(replaced))); !dropped)
            return dropped;
        // From here on a database set aside under that name is the one this restore set aside.
        renaming = true;
        if (hadOld) {
            if (Outcome setAside = rename(db, target, replaced, inUseText(name, QStringLiteral("恢复"))); !setAside)
                return setAside;
            if (stopped())
                return Outcome::cancelled();
        }
        return rename(db, incoming, target);
    });
    if (!placed.ok()) {
        // Both renames are undone, on a connection of its own (the first one may be gone): the
        // old database goes back to its place, and the new one is dropped.
        (void)onServer([&](QSqlDatabase &db) -> Outcome {
            const Fetched<bool> setAside = renaming ? present(db, replaced) : Fetched<bool>(false);
            if (!setAside)
                return setAside.outcome();
            if (setAside.value()) {
                // What cannot be put back is left for recoverSetAside().
                const Fetched<bool> newInPlace = present(db, target);
                if (!newInPlace)
                    return newInPlace.outcome();
                if (newInPlace.value())
                    if (Outcome moved = rename(db, target, incoming); !moved)
                        return moved;
                if (Outcome putBack = rename(db, replaced, target); !putBack)
                    return putBack;
            }
            return run(db, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoted(incoming)));
        });
        return placed;
    }
    // The restore is done; an old database that cannot be dropped now is dropped by the next
    // recoverSetAside().
    if (hadOld)
        (void)onServer([&](QSqlDatabase &db) { return run(db, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(quoted(replaced))); });
    return {};
}

Outcome PostgresServer::recoverSetAside(QStringList *putBack, const QString &name)
{
    const QString head = m_address.prefix + QLatin1Char('_');
    QStringList failed;
    Outcome listed = onServer([&](QSqlDatabase &db) -> Outcome {
        // Every database of the system by its server name, with its stamp.
        Fetched<QSqlQuery> q = query(db,
                                     QStringLiteral("SELECT datname, coalesce(shobj_description(oid, 'pg_database'), '') "
                                                    "FROM pg_database WHERE left(datname, ?) = ?"),
                                     {int(head.size()), head});
        if (!q)
            return q.outcome();
        QHash<QString, QString> stamps;
        for (QSqlQuery &rows = q.value(); rows.next();)
            stamps.insert(rows.value(0).toString(), rows.value(1).toString());
        for (auto it = stamps.cbegin(); it != stamps.cend(); ++it) {
            const QString &aside = it.key();
            if (!aside.endsWith(kReplaced))
                continue;
            const QString target = aside.chopped(kReplaced.size());
            if (!name.isEmpty() && target != databaseName(name))
                continue;
            // A restore stamps the new database before it takes the place: a stamped one there
            // means the restore was done but for dropping the old one.
            const auto found = stamps.constFind(target);
            const bool complete = found != stamps.cend() && (stampedAs(*found, DatabaseKind::AccountSet)
                                                              || stampedAs(*found, DatabaseKind::System));
            if (complete) {
                (void)run(db, QStringLiteral("DROP DATABASE %1").arg(quoted(aside))); // in use: left for next time
                continue;
            }
            // Nothing complete in its place: an unstamped one there goes, the old one comes back.
            Outcome putInPlace;
            if (found != stamps.cend())
                putInPlace = run(db, QStringLiteral("DROP DATABASE %1").arg(quoted(target)));
            if (putInPlace)
                putInPlace = rename(db, aside, target);
            if (putInPlace)
                *putBack << spelledName(it.value(), target.mid(head.size()));
            else
                failed << target.mid(head.size());
        }
        return {};
    });
    if (!listed.ok())
        return listed;
    if (!failed.isEmpty())
        return Outcome::failure(QStringLiteral("无法放回恢复中断时留下的数据库：%1").arg(failed.join(QStringLiteral("、"))));
    return {};
}

Outcome PostgresServer::backup(const QString &name, const QString &file, const KeepGoing &keepGoing) const
{
    const std::optional<DatabaseKind> kind = kindOf(name);
    if (!kind)
        return Outcome::failure(QStringLiteral("数据库不存在：%1").arg(name));
    return writeBackup(name, file, [&](QSqlDatabase &db, const QString &partial) -> Outcome {
        // One snapshot: the backup holds the database as it stood at one moment while others work on.
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        Outcome written = run(db, QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
        if (written)
            written = backupfile::withFile(partial, false, [&](QSqlDatabase &out) -> Outcome {
                if (!out.open())
                    return Outcome::failure(failureText(out.lastError()));
                Outcome made = m_schema ? m_schema(out, *kind, SchemaStep::Tables) : Outcome();
                if (made)
                    made = backupfile::copyTables(db, out, keepGoing);
                if (made && m_schema)
                    made = m_schema(out, *kind, SchemaStep::Rules);
                if (made)
                    made = run(out, QStringLiteral("PRAGMA application_id = %1").arg(applicationId(*kind)));
                out.close();
                return made;
            });
        (void)run(db, QStringLiteral("ROLLBACK"));
        if (written)
            written = verifyBackup(partial, *kind);
        return written;
    });
}

} // namespace platform
