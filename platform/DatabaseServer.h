#pragma once
// The database servers of the system: the embedded one (EmbeddedServer) and PostgreSQL
// (PostgresServer), behind one interface that no window looks past.

#include "Outcome.h"
#include "ServerAddress.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

// What a database (and so a backup file of it) holds; stamped into the file's header so that
// a restore can refuse a file of the wrong kind.
enum class DatabaseKind { AccountSet, System };

// The tables of an empty database of a kind, made on a connection of either engine, in two
// steps: the tables, then the rules that keep derived tables up to date (made after the rows of
// a backup are copied in, so that the copy brings derived rows over as they were). Given by the
// layer that holds the schema; the failure of the statement that failed.
enum class SchemaStep { Tables, Rules };
using SchemaBuilder = std::function<Outcome(QSqlDatabase &, DatabaseKind, SchemaStep)>;

// A database server: lists, creates, drops, backs up and restores the databases of this system
// ("system" and one per account set) and opens connections on them. Database names are matched
// without regard to case. A backup is the same self-checking file on every engine (a SQLite
// database file stamped with its kind), so an account set moves between engines through it.
class DatabaseServer {
public:
    virtual ~DatabaseServer() = default;
    DatabaseServer(const DatabaseServer &) = delete;
    DatabaseServer &operator=(const DatabaseServer &) = delete;

    virtual Engine engine() const = 0;
    // The server as the user knows it: the data folder, or the PostgreSQL host and port.
    virtual QString shownName() const = 0;

    // Where backups go unless a full path is given; created when missing. Empty until set.
    const QString &backupFolder() const { return m_backupFolder; }
    void setBackupFolder(QString folder);

    virtual QStringList databases() const = 0;
    virtual bool exists(const QString &name) const = 0;

    // A step run on a new database before it takes its place (rows to add …); its failure
    // keeps the database from being made at all.
    using Preparation = std::function<Outcome(QSqlDatabase &)>;
    // Asked now and then while a backup, restore or check runs; false stops it, leaving every
    // database and an earlier backup file as they were.
    using KeepGoing = std::function<bool()>;

    // Creates NAME by restoring a backup file (e.g. the template) into the server.
    Outcome create(const QString &name, const QString &backupFile, DatabaseKind kind,
                        const Preparation &prepare = {});
    // Removes NAME; refused while a connection (of any program) uses it. ALONGSIDE runs while the
    // database is set aside: when it fails, the database is put back as it was and its failure
    // is the answer.
    using Alongside = std::function<Outcome()>;
    virtual Outcome drop(const QString &name, const Alongside &alongside = {}) = 0;
    // Writes a complete, consistent backup file of NAME while it may be in use. A file of the
    // server itself (a database or its journal) is never a backup target.
    virtual Outcome backup(const QString &name, const QString &file, const KeepGoing &keepGoing = {}) const = 0;
    // Replaces (or creates) NAME from FILE. The file is verified first — a readable database
    // of KIND that passes its integrity check (on PostgreSQL, whose load reads the rows alone,
    // the check of its pages and rows, the keys checked by the indexes built from the rows before
    // anything takes the old database's place) — and the old database stays in its place, usable,
    // until the new one is complete and stamped; then the old one is set aside, the new one put
    // in its place and the old one dropped. A failure or a stop between the two leaves the old
    // one back in its place (a crash there: recoverSetAside() puts it back). Refused while a
    // connection (of any program) uses NAME.
    virtual Outcome restore(const QString &file, const QString &name, DatabaseKind kind,
                                 const Preparation &prepare = {}, const KeepGoing &keepGoing = {}) = 0;
    // Mends what a restore that was cut off (the program killed, the server gone) left behind:
    // a database set aside with no complete one in its place is put back, and one set aside
    // behind a complete new one is dropped. Every database, or NAME alone when given; the
    // names put back (as the user spells them) go to *PUTBACK. A database in use is left alone.
    virtual Outcome recoverSetAside(QStringList *putBack, const QString &name = {}) = 0;

    // Whether a connection of this or another program is open on NAME.
    virtual bool inUse(const QString &name) const = 0;
    // Checks that NAME is a database of KIND (its stamp) and not damaged, without writing to it;
    // the reason in plain words when not.
    virtual Outcome check(const QString &name, DatabaseKind kind) const = 0;
    // The kind stamped into a database, when it is a readable database of this system.
    virtual std::optional<DatabaseKind> kindOf(const QString &name) const = 0;

    // Opens a new connection under a unique connection name. The caller removes it with
    // closeConnection(). A missing database is never created.
    virtual Fetched<QSqlDatabase> open(const QString &name) const = 0;
    // The same after check(): a damaged database or one of another kind is left untouched.
    Fetched<QSqlDatabase> open(const QString &name, DatabaseKind kind) const;
    static void closeConnection(QSqlDatabase &db);
    // Opens the connection DB again, under the same name and with the same settings, after the
    // server ended it: every copy of it and every query made on it later use the new one.
    virtual Outcome reopen(QSqlDatabase &db) const = 0;

    // How much of a database file is read to check it, beyond its header and kind stamp:
    // - Shape: its table definitions, what opening it needs, at a cost that does not grow with the
    //   rows it holds (a page damaged further in is reported by the statement that reads it);
    // - Rows: every page and row, leaving out the file's indexes against the rows and its unique
    //   keys, enough for a restore that reads the rows alone and builds indexes of its own, which
    //   check the keys again;
    // - Full: every page, row and index entry, each index against its table's rows and each key.
    enum class FileCheck { Shape, Rows, Full };
    // Checks that FILE is a backup file of KIND; the reason when not.
    static Outcome verifyBackup(const QString &file, DatabaseKind kind, const KeepGoing &keepGoing = {},
                                FileCheck check = FileCheck::Full);
    static int applicationId(DatabaseKind kind);

    static bool isValidName(const QString &name);

protected:
    DatabaseServer() = default;
    // The steps every backup of NAME into FILE shares: the file prepared beside its target, the
    // database opened, WRITE's copy of it into the partial file (the connection closed after),
    // then the partial file removed when that failed, or put in place of FILE.
    using BackupWriter = std::function<Outcome(QSqlDatabase &db, const QString &partial)>;
    Outcome writeBackup(const QString &name, const QString &file, const BackupWriter &write) const;
    static QString inUseText(const QString &name, const QString &what);
    static QString kindNoun(DatabaseKind kind);

private:
    QString m_backupFolder;
};

// The text of a failed database step, for the user; never empty (a driver whose connection was
// lost may fail a step without a text, and an empty text reads as success).
QString failureText(const QSqlError &error);

// The server an address names; SCHEMA makes the tables of a database on servers that restore
// backups table by table (PostgreSQL).
std::unique_ptr<DatabaseServer> makeServer(const ServerAddress &address, SchemaBuilder schema);
// Connects to the server itself (not to a database of this system) to see that it answers and
// lets the role in; the reason when not.
Outcome checkServer(const ServerAddress &address);

} // namespace platform
