#pragma once
// Writing rows into PostgreSQL in bulk, through the client library's COPY. A restore loads a
// backup file so: the rows of each table read straight from the file's engine, the table's indexes
// built once after its rows rather than row by row (a backup from PostgreSQL copies through
// backupfile::copyTables). A report build writes its result so: the server reads a SELECT with
// parallel workers, but never the SELECT of an INSERT … SELECT.

#include "DatabaseServer.h"
#include "StepTimes.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace platform::postgresbulk {

// Copies every row of every table that FROM (a backup file, SQLite) and TO (PostgreSQL) both
// hold, the columns both hold, in the order the rows were stored, into TO's empty tables, inside
// one transaction on TO; every index of those tables is dropped before their rows go in and made
// again as it was afterwards, which checks the keys. A failure when a statement fails, cancelled
// when KEEPGOING answers false; then TO holds none of the rows and keeps its indexes. WATCH, when
// given, is told how long each table's copy and index builds took.
Outcome loadTables(QSqlDatabase &from, QSqlDatabase &to, const DatabaseServer::KeepGoing &keepGoing = {},
                   const StepWatch &watch = {});

// Runs SELECT (positional ? marks, bound to BINDS) on DB, a PostgreSQL connection, and writes the
// rows it answers, in their order, into COLUMNS of TABLE through one COPY, inside the transaction
// open on DB, which it plans for rows held in memory (looking rows up through their key rather
// than reading whole tables). How many rows, or the failure.
Fetched<qint64> copySelected(QSqlDatabase &db, const QString &select, const QVariantList &binds, const QString &table,
                             const QStringList &columns);

} // namespace platform::postgresbulk
