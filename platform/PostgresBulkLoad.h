#pragma once
// Writing rows into PostgreSQL in bulk, through the client library's COPY. A restore loads a
// backup file so: the rows of each table read straight from the file's engine, the table's indexes
// built once after its rows rather than row by row (a backup from PostgreSQL copies through
// backupfile::copyTables). A report build over many documents writes its result so: the server
// reads a SELECT with parallel workers, but never the SELECT of an INSERT … SELECT.

#include "DatabaseServer.h"
#include "StepTimes.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

namespace platform::postgresbulk {

// Copies every row of every table that FROM (a backup file, SQLite) and TO (PostgreSQL) both
// hold, the columns both hold, in the order the rows were stored, into TO's empty tables, inside
// one transaction on TO; every index of those tables is dropped before their rows go in and made
// again as it was afterwards, which checks the keys. A failure when a statement fails, cancelled
// when KEEPGOING answers false; then TO holds none of the rows and keeps its indexes. WATCH, when
// given, is told how long each table's copy and index builds took.
Outcome loadTables(QSqlDatabase &from, QSqlDatabase &to, const DatabaseServer::KeepGoing &keepGoing = {},
                   const StepWatch &watch = {});

// A statement with positional ? marks and the values bound to them, in their order.
struct BoundStatement {
    QString sql;
    QVariantList binds;
};

// What one statement run by runTogether answered: its first value (null when it answered no
// row) and how many rows it answered or wrote.
struct Answered {
    QVariant first;
    qint64 rows = 0;
};

// Runs STATEMENTS on DB, a PostgreSQL connection, inside the transaction open on DB, which writes
// nothing but the connection's own work tables (a report build): all of them go to the server
// together and come back in one round trip (the client library's pipeline). For the rest of the
// transaction, statements are planned for rows held in memory (looking rows up through their key
// rather than reading whole tables), and its commit does not wait for the server's log to reach
// the disk (the work tables do not outlive the connection). What each answered, or the first
// failure (the statements after a failed one are not run).
Fetched<QVector<Answered>> runTogether(QSqlDatabase &db, const QVector<BoundStatement> &statements);

// Runs SELECT on DB as runTogether does, then writes the rows it answered, in their order, into
// COLUMNS of TABLE through one COPY. How many rows were written, or the first failure.
Fetched<qint64> copySelected(QSqlDatabase &db, const BoundStatement &select, const QString &table,
                             const QStringList &columns);

} // namespace platform::postgresbulk
