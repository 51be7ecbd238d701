/*
 * Implements the account-set registry and its databases on top of platform::DatabaseServer. Each
 * registry read or write goes through withRegistry, which opens a short-lived connection to
 * `system`, runs one lambda on it and closes it again. ensureRegistry rebuilds `system` from the
 * program's system backup when it is missing, and registers again every database that passes the
 * server's account-set check. create, remove and restore pair a server step with a registry step,
 * so that a failure in one undoes or prevents the other. ProgramFiles decides where the bundled
 * backups and the default backup folder lie, and resolveBackupPath falls back on it when the
 * server names no backup folder.
 */
#include "AccountSets.h"

#include "platform/BackupFile.h"
#include "store/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

namespace accountsets {

// store::buildTables goes to the server factory, so the server can build this system's tables
// itself when it restores a backup table by table.
std::unique_ptr<platform::DatabaseServer> openServer(const platform::ServerAddress &address)
{
    return platform::makeServer(address, &store::buildTables);
}


namespace {

// The registry database's name; isRegistryName compares other names to it without regard to letter
// case.
const QString kRegistry = QStringLiteral("system");

bool isRegistryName(const QString &code) { return code.compare(kRegistry, Qt::CaseInsensitive) == 0; }

// Runs FN on a short-lived connection to the registry; the connection's failure or FN's outcome.
template <typename Fn>
Outcome withRegistry(platform::DatabaseServer &server, Fn fn)
{
    // Each call opens its own connection, so no connection to `system` outlives one registry
    // operation; when opening fails, FN never runs.
    platform::Fetched<QSqlDatabase> db = server.open(kRegistry, platform::DatabaseKind::System);
    if (!db)
        return db.outcome();
    const Outcome done = fn(db.value());
    // The connection is closed whatever FN returned, so a failing statement does not leave it
    // open.
    platform::DatabaseServer::closeConnection(db.value());
    return done;
}

// The failure of the statement Q ran, with the engine's text.
Outcome failureOf(const QSqlQuery &q) { return Outcome::failure(q.lastError().text()); }

// Computes the next id in the same statement: one more than the largest present, or 1 in an empty
// table, because coalesce turns the NULL max into 0. For example, ids 1, 2 and 5 give 6.
Outcome registerRow(QSqlDatabase &db, const QString &code, const QString &name)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO account (accountid, accountno, accountname) "
                             "SELECT coalesce(max(accountid), 0) + 1, ?, ? FROM account"));
    q.addBindValue(code);
    q.addBindValue(name);
    return q.exec() ? Outcome() : failureOf(q);
}

} // namespace

QString recoveredRegistryText(const QStringList &codes)
{
    // The codes fill the single %1 slot in the order given, joined with the ideographic list
    // comma.
    return QStringLiteral("帐套登记数据库 system 不存在，已重新建立，并重新登记了数据目录中的帐套：%1。帐套名称暂以编码代替。")
        .arg(codes.join(QStringLiteral("、")));
}

QString recoveredRestoreText(const QStringList &codes)
{
    return QStringLiteral("上次恢复帐套时程序或服务器被中断，帐套%1已放回恢复之前的数据库，数据与恢复前相同。如仍需恢复，请重新恢复。")
        .arg(codes.join(QStringLiteral("、")));
}

bool ProgramFiles::besideProgram() const
{
    // True only when a program folder is set and data/template exists under it; an empty program
    // folder counts as installed.
    return !programFolder.isEmpty() && QFileInfo::exists(QDir(programFolder).filePath(QStringLiteral("data/template")));
}

QString ProgramFiles::dataFolder() const
{
    const QDir program(programFolder);
    // The installed case takes a path relative to the program folder from
    // TB_INSTALLED_DATA_FROM_PROGRAM; cleanPath folds any ".." segments into a plain path.
    return QDir::cleanPath(program.filePath(besideProgram() ? QStringLiteral("data")
                                                            : QStringLiteral(TB_INSTALLED_DATA_FROM_PROGRAM)));
}

QString ProgramFiles::templateBackup() const { return QDir(dataFolder()).filePath(QStringLiteral("template")); }
QString ProgramFiles::systemBackup() const { return QDir(dataFolder()).filePath(QStringLiteral("system")); }

QString ProgramFiles::defaultBackupFolder() const
{
    const QString beside = QDir(programFolder).filePath(QStringLiteral("backup"));
    // Because && short-circuits, mkpath runs only in the build tree, so an installed program never
    // creates a folder beside itself. A folder beside the program that cannot be written falls
    // through to the user's own location.
    if (besideProgram() && QDir().mkpath(beside) && QFileInfo(beside).isWritable())
        return beside;
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/tailorbook/backup");
    QDir().mkpath(own);
    return own;
}

AccountSets::AccountSets(platform::DatabaseServer &server, ProgramFiles files)
    : m_server(server), m_files(std::move(files))
{
}

bool AccountSets::registryExists() const { return m_server.exists(kRegistry); }

RegistryResult AccountSets::ensureRegistry()
{
    RegistryResult made;
    // An existing registry is left untouched, and the default result reports success with created
    // false and nothing recovered.
    if (registryExists())
        return made;
    QStringList found;
    // Collects only databases that are not the registry itself (by name, ignoring case) and that
    // pass the server's account-set check; a damaged one stays unregistered.
    for (const QString &name : m_server.databases())
        if (!isRegistryName(name) && m_server.check(name, platform::DatabaseKind::AccountSet).ok())
            found << name;
    // The registry and its rows appear together, or not at all.
    made.result = m_server.create(kRegistry, m_files.systemBackup(), platform::DatabaseKind::System,
                                  [&found](QSqlDatabase &db) {
                                      // Runs inside the creation step. Each code becomes its own
                                      // name, cut to 10 characters, and the first insert that
                                      // fails ends the loop and becomes the creation's outcome.
                                      for (const QString &code : found)
                                          if (Outcome registered = registerRow(db, code, code.left(10)); !registered)
                                              return registered;
                                      return Outcome();
                                  });
    // recovered is filled only after a successful creation, so callers never report codes for a
    // registry that was not made.
    made.created = made.result.ok();
    if (made.created)
        made.recovered = found;
    return made;
}

platform::Fetched<QVector<AccountSet>> AccountSets::list() const
{
    QVector<AccountSet> sets;
    const Outcome read = withRegistry(m_server, [&sets](QSqlDatabase &db) {
        QSqlQuery q(db);
        // Rows come back in code order, so the list does not follow ids.
        if (!q.exec(QStringLiteral("SELECT accountid, accountno, accountname, begindate FROM account ORDER BY accountno")))
            return failureOf(q);
        while (q.next())
            sets.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString().left(10)});
        return Outcome();
    });
    // When the read fails, the partly filled vector is discarded and only the failure is returned.
    if (!read)
        return read;
    return sets;
}

platform::Fetched<bool> AccountSets::isRegistered(const QString &code) const
{
    bool found = false;
    const Outcome read = withRegistry(m_server, [&](QSqlDatabase &db) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT count(*) FROM account WHERE accountno = ?")); // codes ignore letter case
        // The code is trimmed before the lookup, so "001 " finds the row for "001".
        q.addBindValue(code.trimmed());
        // A statement that runs but yields no row is also reported as a failure.
        if (!q.exec() || !q.next())
            return failureOf(q);
        found = q.value(0).toInt() > 0;
        return Outcome();
    });
    if (!read)
        return read;
    return found;
}

bool AccountSets::isValidCode(const QString &code)
{
    static const QRegularExpression rule(QStringLiteral("^[A-Za-z]+[0-9]*$"));
    // The length is checked before the pattern. "ab1" passes, "ab" fails on length, and "1ab"
    // fails because a letter must come first.
    return code.size() >= 3 && code.size() <= 10 && rule.match(code).hasMatch();
}

Outcome AccountSets::create(const QString &code, const QString &name)
{
    // The manager's page holds new codes to isValidCode(); here only what a database name and the
    // registry's column take (the demo account set is "001").
    static const QRegularExpression letterOrDigits(QStringLiteral("^[A-Za-z0-9]{1,10}$"));
    // Anything with other characters, or longer than 10, is refused before the server is touched.
    if (!letterOrDigits.match(code).hasMatch())
        return Outcome::failure(QStringLiteral("帐套编码由3-10位字母和数字组成！"));
    // The registry is made first when missing, so creating the first account set on a server also
    // re-registers the databases already there.
    const RegistryResult registry = ensureRegistry();
    if (!registry.result.ok())
        return registry.result;
    const platform::Fetched<bool> registered = isRegistered(code);
    if (!registered)
        return registered.outcome();
    // A duplicate code is refused before any database is built.
    if (registered.value())
        return Outcome::failure(QStringLiteral("帐套编码不能重复！"));
    // The database is built from the template backup before its row is added; only if registration
    // fails afterwards is it dropped again.
    const Outcome built = m_server.create(code, m_files.templateBackup(), platform::DatabaseKind::AccountSet);
    if (!built.ok())
        return built;
    const Outcome added = withRegistry(m_server, [&](QSqlDatabase &db) { return registerRow(db, code, name); });
    if (!added)
        (void)m_server.drop(code); // a database that no registry row names is of no use to anyone
    return added;
}

Outcome AccountSets::remove(const QString &code)
{
    // The registry can never be removed as an account set; the name test ignores case.
    if (isRegistryName(code))
        return Outcome::failure(QStringLiteral("system 是帐套登记数据库，不能作为帐套删除。"));
    // The row deletion is handed to drop as a callback, so it runs as part of the server's drop
    // step rather than as a separate call.
    return m_server.drop(code, [this, &code] {
        return withRegistry(m_server, [&code](QSqlDatabase &db) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("DELETE FROM account WHERE accountno = ?"));
            q.addBindValue(code);
            return q.exec() ? Outcome() : failureOf(q);
        });
    });
}

Outcome AccountSets::backup(const QString &code, const QString &file,
                                 const platform::DatabaseServer::KeepGoing &keepGoing) const
{
    // A relative file name is resolved against the backup folder before the server sees it.
    return m_server.backup(code, resolveBackupPath(file), keepGoing);
}

namespace {

// Refuses the account set in the backup FILE when this program cannot restore it (a newer or
// unknown version, or not the tables and columns of its version). A file that is no readable
// account-set database at all passes here: the server's own check names what is wrong with it.
Outcome checkContent(const QString &file)
{
    // When the path is not a regular file, there is nothing to inspect here.
    if (!QFileInfo(file).isFile())
        return {};
    return platform::backupfile::withFile(file, true, [&file](QSqlDatabase &db) -> Outcome {
        if (!db.open())
            return {};
        {
            QSqlQuery q(db);
            // Only a file whose SQLite application_id matches the account-set kind goes on to the
            // schema check; a system backup or any other database passes untouched.
            if (!q.exec(QStringLiteral("PRAGMA application_id")) || !q.next()
                || q.value(0).toInt() != platform::DatabaseServer::applicationId(platform::DatabaseKind::AccountSet))
                return {};
        }
        const platform::Fetched<int> content = store::checkSchema(db, QStringLiteral("备份文件“%1”").arg(file));
        // Only a refusal of kind Rule becomes a refusal here; every other result of checkSchema is
        // left to the server's restore.
        if (content.ok() || content.refusal() != platform::RefusalKind::Rule)
            return {};
        // Appends to the schema's message the sentence saying the account set was not changed.
        return Outcome::refused(content.error() + QStringLiteral("帐套未作任何改动。"));
    });
}

} // namespace

Outcome AccountSets::restore(const QString &code, const QString &file,
                                  const platform::DatabaseServer::KeepGoing &keepGoing)
{
    if (isRegistryName(code))
        return Outcome::failure(QStringLiteral("system 是帐套登记数据库，不能恢复为帐套。"));
    const QString path = resolveBackupPath(file);
    // The content check runs on the resolved path before the server starts, so an unrestorable
    // version is refused while the existing database is still untouched.
    if (Outcome content = checkContent(path); !content)
        return content;
    return m_server.restore(path, code, platform::DatabaseKind::AccountSet, {}, keepGoing);
}

Outcome AccountSets::recoverInterruptedRestores(QStringList *putBack)
{
    return m_server.recoverSetAside(putBack);
}

QString AccountSets::resolveBackupPath(const QString &typed) const
{
    const QString path = typed.trimmed();
    // An empty name stays empty and an absolute path is used as typed. For example, "a.bak" with
    // backup folder /srv/bk becomes /srv/bk/a.bak.
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    // The server's own backup folder wins; the program's default is used only when the server
    // names none.
    const QString folder = m_server.backupFolder().isEmpty() ? m_files.defaultBackupFolder() : m_server.backupFolder();
    return QDir(folder).filePath(path);
}

} // namespace accountsets
