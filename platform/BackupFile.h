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

enum class FileState { Good, Unreadable, Damaged, OtherKind };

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

// How much of a database file inspect() reads.
enum class Check {
    // Its header, its kind stamp and its table definitions: what opening it needs, at a cost that
    // does not grow with the rows it holds. A page damaged further in is reported, with the
    // engine's text, by the statement that reads it.
    Shape,
    // Every page, as a backup is checked before it is restored.
    Whole,
};

// Reads a database file without writing to it.
FileState inspect(const QString &file, DatabaseKind kind, Check check, const DatabaseServer::KeepGoing &keepGoing = {});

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
