#pragma once
// The embedded database server: a data folder on this machine holding one SQLite file per
// database. A backup is a consistent copy of the file itself.

#include "DatabaseServer.h"

namespace platform {

class EmbeddedServer final : public DatabaseServer {
public:
    explicit EmbeddedServer(QString dataFolder);

    Engine engine() const override { return Engine::Embedded; }
    QString shownName() const override { return m_folder; }
    const QString &dataFolder() const { return m_folder; }
    QString filePath(const QString &name) const; // path of the database's file (existing or not)

    QStringList databases() const override;
    bool exists(const QString &name) const override;
    Outcome drop(const QString &name, const Alongside &alongside = {}) override;
    Outcome backup(const QString &name, const QString &file, const KeepGoing &keepGoing = {}) const override;
    Outcome restore(const QString &file, const QString &name, DatabaseKind kind,
                         const Preparation &prepare = {}, const KeepGoing &keepGoing = {}) override;
    Outcome recoverSetAside(QStringList *putBack, const QString &name = {}) override;
    bool inUse(const QString &name) const override;
    Outcome check(const QString &name, DatabaseKind kind) const override;
    std::optional<DatabaseKind> kindOf(const QString &name) const override;
    using DatabaseServer::open;
    // Opens a connection with the WAL journal and a busy timeout.
    Fetched<QSqlDatabase> open(const QString &name) const override;
    Outcome reopen(QSqlDatabase &db) const override;

    // Whether PATH is a file of the server: a database or one of its journal files.
    bool isServerFile(const QString &path) const;

private:
    QString m_folder;
};

// Lets go of what the embedded server holds for the connection CONNECTION (closeConnection()).
void releaseUseLock(const QString &connection);

} // namespace platform
