#pragma once
// The one definition of the account-set and system databases: every table with its
// columns in table order (positions are binding), labels, required columns and keys.
// The build turns it into the "data/template" and "data/system" backup files.

#include "Outcome.h"

#include "platform/DatabaseServer.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace store {

enum class ColumnType { Text, Integer, Money, Number, Boolean, DateTime };

struct ColumnDef {
    QString name;      // exact spelling used when the table is created
    ColumnType type = ColumnType::Text;
    QString label;     // grid title / form caption, may be empty
    bool required = false; // NOT NULL: the server refuses the row without it
    bool defaultsToNow = false; // a new row without a value takes the time of its creation
    // The schema version that brought the column to a table made before it (see kSchemaVersion).
    int since = 1;
};

// One column of a table of kept sums: the sum of SOURCE over the source table's rows of a key,
// in ten-thousandths when MONEY (so that it is exact at any size).
struct KeptSum {
    QString column;
    QString source;
    bool money = false;
};

// A table of balances kept from a ledger of documents: a line counts, times its header's
// direction, while its header is audited. One row per header's PLACE (compared exactly; none
// kept as "") and line's goods item and colour (ignoring letter case, as the lines' key does),
// holding for each column of SUMS its signed sum and how many lines gave it a value ("n_" + the
// column: a sum over no values stays null), the number of lines (`lines`; a row whose lines are
// all gone stays with 0) and the lowest header id among them (`firstid`: that header's line is
// the first one the ledger meets; kept only when the table has a `firstid` column). Without
// LINES the table holds one row per place with the number of audited headers there (`headers`).
// With MONTH the rows are kept per month of that header date as well (`month`: the date's first
// seven characters, "yyyy-mm"; a header without a date kept as ""), so that a reader adds up
// whole months instead of their lines.
// With FIRST (a table that keeps `firstid`) each row also holds columns of that first line, so
// that a reader needs no line of the ledger: pairs of the row's column and the line's (the row
// identity, `rowid`, among them orders the rows of one header as the ledger does; the goods item
// and colour, the row's own key, take the first line's spelling).
struct KeptLedger {
    QString headers; // e.g. "stock"
    QString id;      // the column linking the lines to their header, e.g. "stockid"
    QString place;   // the header column the rows are kept per, e.g. "warehouse"
    QString lines;   // e.g. "stockdetail"; empty: the table counts headers
    QStringList sums;
    QString month;   // the header's date column, e.g. "date"; empty: not kept per month
    QVector<QPair<QString, QString>> first; // e.g. {"name", "name"}, {"firstline", "rowid"}
    bool isSet() const { return !headers.isEmpty(); }
};

struct TableDef {
    QString name;
    QVector<ColumnDef> columns;
    // Columns of the table's unique key (declared case-insensitively); empty = none.
    QStringList key;
    // Columns of the key whose text compares exactly (letter case counts): a code read from a
    // label, not typed; a name that criteria compare exactly.
    QStringList exactKeyColumns;
    // Name of the key constraint where the system names it (e.g. "PK_员工"); informational.
    QString keyName;
    // Further unique keys, each a list of columns.
    QVector<QStringList> otherKeys;
    // Plain indexes for the lookups and filters the system runs, each a list of columns.
    QVector<QStringList> indexes;
    // Indexes that a list reads its pages through: the columns it selects one value of (the
    // direction, its master's link), then those of its own order (its key, the column a title
    // click sorts it by); none for a list in the order rows were stored. SQLite ends every index
    // with the row identity, so there the key's or a plain index of the same columns serves;
    // PostgreSQL's name it too, every column in the list's order (nulls first).
    QVector<QStringList> listIndexes;
    // Indexes for whole-text, case-sensitive criteria (the reports' "warehouse = W, these dates"):
    // their text columns are ordered exactly, so that an exact comparison can use them.
    QVector<QStringList> exactIndexes;
    // Columns a list of the table is sorted by (a click on a column title): each has an index on
    // the column and the row identity in the order a sorted list reads them, so that its first
    // and last pages are read from the index instead of sorting the table.
    QStringList sortedColumns;
    // Columns of free text of any length (notes). PostgreSQL's indexes take no entry over about
    // 2.7 KB, so there no index holds them: a list sorted by a note is sorted by the server.
    QStringList notes;
    // A report's work table: every connection fills and reads a private table of this shape
    // under the same name, so that two workstations' reports never mix their rows.
    bool workTable = false;
    // A table of kept sums: one row per value of its key (one column) holding the sums of
    // KEPTFROM's rows of that value, kept by the database itself on every insert, update and
    // delete of KEPTFROM, so that a reader never has to add the source up.
    QString keptFrom;
    QVector<KeptSum> keptSums;
    // A table of balances kept from a ledger, by the database itself on every change of the
    // ledger's headers and lines (see KeptLedger).
    KeptLedger ledger;
    bool kept() const { return !keptFrom.isEmpty() || ledger.isSet(); }
    // The schema version that brought the table (see kSchemaVersion): an account set of an
    // earlier version may lack it, and gets it when it is brought up to date.
    int since = 1;

    int position(const QString &column) const; // case-insensitive, -1 when absent
};

// The version of the account-set schema this program makes. Every account set is stamped with
// the version of its schema (table schemaversion), and so is every backup of it; an account set
// made before the stamp has none and counts as version 1. A table added later states its
// version (TableDef::since); a column added later to an existing table needs a new version too,
// and the step that adds it when an account set is brought up to date.
constexpr int kSchemaVersion = 7;

// A row that a newly created database already holds.
struct FixedRow {
    QString table;
    QVector<QPair<QString, QVariant>> values;
};

const QVector<TableDef> &accountSetTables();
const QVector<FixedRow> &accountSetFixedRows();
const QVector<TableDef> &systemTables();

// Looks a table up by name, case-insensitively; nullptr when absent.
const TableDef *findTable(const QVector<TableDef> &tables, const QString &name);
// A table of the account set that the code names itself: its absence is a programming error.
const TableDef &accountSetTable(const QString &name);

enum class DatabaseContent { AccountSet, System };
// Creates every table (and the fixed rows) of an empty database of that content on DB.
Outcome createSchema(QSqlDatabase &db, DatabaseContent content);
// Makes the empty tables of a database of KIND on DB, on either engine, in the two steps of
// platform::SchemaBuilder (a server that restores backups table by table runs it).
Outcome buildTables(QSqlDatabase &db, platform::DatabaseKind kind, platform::SchemaStep step);
// Gives the connection DB its own empty copy of every report work table, which its statements
// then reach by the plain table name in place of the stored one.
Outcome createWorkTables(QSqlDatabase &db);
// The version of the account-set schema a database or backup file holds, when this program can
// use it. When it cannot, the reason in plain words is a refusal of kind RefusalKind::Rule (a
// newer or unknown version, a table or column of its version missing); any other kind means
// that the tables could not be read at all. WHAT names the database or file in the reason.
Fetched<int> checkSchema(QSqlDatabase &db, const QString &what);
// Stamps the account set on DB with this program's schema version once it has been brought up
// to date; writes (under the write lock) only when its stamp is older.
Outcome stampSchemaVersion(QSqlDatabase &db);
// Brings an account set made by an earlier version up to the schema: creates the tables, indexes
// and triggers it lacks, in one transaction under the write lock. One that lacks nothing is only
// read.
Outcome upgradeSchema(QSqlDatabase &db);

} // namespace store
