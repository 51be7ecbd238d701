#pragma once
// The embedded database server: a data folder holding one SQLite file per database
// ("system" and one per account set). It lists, creates, drops, backs up and restores
// databases and opens connections on them. Database names are matched without regard to case.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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

    QStringList databases() const;
    bool exists(const QString &name) const;
    QString filePath(const QString &name) const; // path of the database's file (existing or not)

    // Creates NAME by restoring a backup file (e.g. the template) into the folder.
    ServerResult create(const QString &name, const QString &backupFile, DatabaseKind kind);
    ServerResult drop(const QString &name);
    // Writes a complete, consistent copy of NAME into FILE while it may be in use.
    ServerResult backup(const QString &name, const QString &file) const;
    // Replaces (or creates) NAME from FILE. The file is verified first — a readable database
    // of KIND that passes its integrity check — and the old database stays untouched until the
    // new one is complete.
    ServerResult restore(const QString &file, const QString &name, DatabaseKind kind);

    // Opens a new connection (WAL journal, busy timeout) under a unique connection name.
    // The caller removes it with closeConnection().
    QSqlDatabase open(const QString &name, QString *error = nullptr) const;
    static void closeConnection(QSqlDatabase &db);

    // Checks that FILE is a database file of KIND; the reason in *why when not.
    static bool verifyBackup(const QString &file, DatabaseKind kind, QString *why = nullptr);
    static int applicationId(DatabaseKind kind);

    static bool isValidName(const QString &name);

private:
    QString m_folder;
};

// Sets the journal mode and busy timeout that every connection of the system uses.
bool configureConnection(QSqlDatabase &db, QString *error = nullptr);

} // namespace platform
