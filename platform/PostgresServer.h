#pragma once
// A PostgreSQL server shared by several workstations. The databases of this system are named
// "prefix_name" (lower case) and carry their kind as the database's comment once they are
// complete; they are made with byte-order text (the C locale), so that text compares, sorts and
// folds letter case as the embedded engine does. Backups are copied table by table into and out
// of the one backup file format.

#include "DatabaseServer.h"
#include "StepTimes.h"

namespace platform {

class PostgresServer final : public DatabaseServer {
public:
    PostgresServer(ServerAddress address, SchemaBuilder schema);

    Engine engine() const override { return Engine::Postgres; }
    QString shownName() const override { return m_address.shownName(); }
    const ServerAddress &address() const { return m_address; }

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
    Fetched<QSqlDatabase> open(const QString &name) const override;
    Outcome reopen(QSqlDatabase &db) const override;

    // The server's own name for the database NAME of this system.
    QString databaseName(const QString &name) const;

    // Tells WATCH how long each step of every later restore takes (the benchmark prints them).
    void watchSteps(StepWatch watch) { m_stepWatch = std::move(watch); }

private:
    Fetched<QSqlDatabase> connect(const QString &database) const;
    // Runs FN on a short-lived connection to the server's maintenance database.
    Outcome onServer(const std::function<Outcome(QSqlDatabase &)> &fn) const;
    // The stamp of NAME; an empty optional when there is no such database.
    Fetched<std::optional<QString>> stampOf(const QString &name) const;
    Outcome build(const QString &database, const QString &file, DatabaseKind kind, const Preparation &prepare,
                       const KeepGoing &keepGoing);

    ServerAddress m_address;
    SchemaBuilder m_schema;
    StepWatch m_stepWatch;
};

// Opens a connection to DATABASE on the server ADDRESS names, with the settings every connection
// of the system uses; the reason when it cannot.
Fetched<QSqlDatabase> connectPostgres(const ServerAddress &address, const QString &database);

} // namespace platform
