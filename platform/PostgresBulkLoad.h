#pragma once
// Writing rows into PostgreSQL in bulk, through the client library's COPY. A restore loads a
// backup file so: the rows of each table read straight from the file's engine, several tables at
// once on connections of their own, the table's indexes built once after its rows rather than
// row by row (a backup from PostgreSQL copies through backupfile::copyTables). A report build over
// many documents writes its result so: the server reads a SELECT with parallel workers, but never
// the SELECT of an INSERT … SELECT.

#include "DatabaseServer.h"
#include "StepTimes.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <functional>

namespace platform::postgresbulk {

// Opens one more connection to the database a load writes into, or the reason it cannot.
using Connect = std::function<Fetched<QSqlDatabase>()>;

// Copies every row of every table that FROM (a backup file, SQLite) and TO (PostgreSQL) both
// hold, the columns both hold, in the order the rows were stored, into TO's empty tables. The
// tables load on several connections CONNECT opens, at once, each table in a transaction of its
// own: its indexes are dropped before its rows go in and made again as they were afterwards,
// which checks the keys. A failure when a statement fails (the other connections stop at once),
// cancelled when KEEPGOING answers false (asked on this thread every few thousand rows); then
// TO may hold some tables' rows, and the caller drops it. WATCH, when given, is told on this
// thread how long each table's copy, index builds and commit took.
Outcome loadTables(QSqlDatabase &from, QSqlDatabase &to, const Connect &connect, const DatabaseServer::KeepGoing &keepGoing = {},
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
