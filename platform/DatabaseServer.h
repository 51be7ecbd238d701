#pragma once
// The embedded database server: a data folder holding one SQLite file per database
// ("system" and one per account set). It lists, creates, drops, backs up and restores
// databases and opens connections on them. Database names are matched without regard to case.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

// What a database (and so a backup file of it) holds; stamped into the file's header so that
// a restore can refuse a file of the wrong kind.
enum class DatabaseKind { AccountSet, System };

struct ServerResult {
    bool ok = true;
    QString error; // the reason, for the user, when !ok
    static ServerResult failure(QString why) { return {false, std::move(why)}; }
};

class DatabaseServer final {
public:
    explicit DatabaseServer(QString dataFolder);

    const QString &dataFolder() const { return m_folder; }
    // Where backups go unless a full path is given; created when missing. Empty until set.
    const QString &backupFolder() const { return m_backupFolder; }
    void setBackupFolder(QString folder);

    QStringList databases() const;
    bool exists(const QString &name) const;
    QString filePath(const QString &name) const; // path of the database's file (existing or not)

    // A step run on a new database before it takes its place (rows to add …); an error text
    // keeps the database from being made at all.
    using Preparation = std::function<QString(QSqlDatabase &)>;
    // Asked now and then while a backup, restore or check runs; false stops it, leaving every
    // database and an earlier backup file as they were.
    using KeepGoing = std::function<bool()>;

    // Creates NAME by restoring a backup file (e.g. the template) into the folder.
    ServerResult create(const QString &name, const QString &backupFile, DatabaseKind kind,
                        const Preparation &prepare = {});
    // Removes NAME; refused while a connection (of any program) uses it. ALONGSIDE runs while the
    // database is set aside: when it fails, the database is put back as it was.
    ServerResult drop(const QString &name, const std::function<QString()> &alongside = {});
    // Writes a complete, consistent copy of NAME into FILE while it may be in use. A file of the
    // server itself (a database or its journal) is never a backup target.
    ServerResult backup(const QString &name, const QString &file, const KeepGoing &keepGoing = {}) const;
    // Replaces (or creates) NAME from FILE. The file is verified first — a readable database
    // of KIND that passes its integrity check — and the old database stays untouched until the
    // new one is complete. Refused while a connection (of any program) uses NAME.
    ServerResult restore(const QString &file, const QString &name, DatabaseKind kind,
                         const Preparation &prepare = {}, const KeepGoing &keepGoing = {});

    // Whether a connection of this or another program is open on NAME.
    bool inUse(const QString &name) const;
    // Checks that NAME is a database of KIND (its stamp) and not damaged (a quick integrity
    // check), without writing to it; the reason in plain words when not.
    ServerResult check(const QString &name, DatabaseKind kind) const;
    // The kind stamped into a database, when it is a readable database of this system.
    std::optional<DatabaseKind> kindOf(const QString &name) const;

    // Opens a new connection (WAL journal, busy timeout) under a unique connection name.
    // The caller removes it with closeConnection(). A missing database is never created.
    QSqlDatabase open(const QString &name, QString *error = nullptr) const;
    // The same after check(): a damaged file or one of another kind is left untouched.
    QSqlDatabase open(const QString &name, DatabaseKind kind, QString *error) const;
    static void closeConnection(QSqlDatabase &db);

    // Checks that FILE is a database file of KIND; the reason in *why when not.
    static bool verifyBackup(const QString &file, DatabaseKind kind, QString *why = nullptr,
                             const KeepGoing &keepGoing = {});
    static int applicationId(DatabaseKind kind);

    static bool isValidName(const QString &name);

    // Whether PATH is a file of the server: a database or one of its journal files.
    bool isServerFile(const QString &path) const;

private:
    QString m_folder;
    QString m_backupFolder;
};

// Sets the journal mode and busy timeout that every connection of the system uses.
bool configureConnection(QSqlDatabase &db, QString *error = nullptr);

} // namespace platform
