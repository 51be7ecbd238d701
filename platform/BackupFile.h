#pragma once
// The one backup format of both engines: a SQLite database file stamped with its kind
// (application_id). Reading one, checking one, and copying the rows of a database's tables from
// one connection to another (PostgreSQL backs up and restores table by table through it).

#include "DatabaseServer.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace platform::backupfile {

enum class FileState { Good, Unreadable, Damaged, OtherKind, Stopped };

QString uniqueConnectionName();
// An identifier in double quotes, as written (both engines read it so).
QString quoted(const QString &identifier);
// Where a backup named FILE goes: TARGET, its absolute path, written first as PARTIAL (an earlier
// partial file is removed). Refused when FILE names a folder.
struct BackupTarget {
    QString target;
    QString partial;
};
Fetched<BackupTarget> prepareBackup(const QString &file);
// Puts the complete backup PARTIAL in the place of TARGET (the file as the user named it: FILE).
Outcome placeBackup(const QString &partial, const QString &target, const QString &file);

// Runs FN on a short-lived connection to the SQLite file PATH, removing the connection afterwards.
template <typename Fn>
auto withFile(const QString &path, bool readOnly, Fn fn)
{
    const QString connection = uniqueConnectionName();
    auto result = [&] {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        return fn(db);
    }();
    QSqlDatabase::removeDatabase(connection);
    return result;
}

// Reads a database file without writing to it, as much of it as CHECK says.
FileState inspect(const QString &file, DatabaseKind kind, DatabaseServer::FileCheck check, const DatabaseServer::KeepGoing &keepGoing = {});

// A table both FROM and TO hold, as each spells it, with the columns both hold (the stored order
// left out): READ as FROM spells them, WRITTEN as TO does, both quoted.
struct SharedTable {
    QString from;
    QString to;
    QStringList read;
    QStringList written;
};
QVector<SharedTable> sharedTables(const QSqlDatabase &from, const QSqlDatabase &to);

// Copies every row of every table that both FROM and TO hold (the columns both hold, in the
// order the rows were stored) into TO's empty tables, inside one transaction on TO. A failure
// when a statement fails or KEEPGOING answers false; then TO holds none of the rows.
Outcome copyTables(QSqlDatabase &from, QSqlDatabase &to, const DatabaseServer::KeepGoing &keepGoing = {});

} // namespace platform::backupfile
