#pragma once
// What differs between database engines, kept in one place: column types, the row identity
// that datasets update rows by, and the statements that create a database's tables.
// The embedded engine is SQLite, the shared one PostgreSQL; windows never see which engine they
// talk to. Functions whose text differs take the engine of the connection they are run on.

#include "Schema.h"

#include "platform/Outcome.h"
#include "platform/ServerAddress.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace store {

using platform::RefusalKind;

namespace dialect {

using platform::Engine;
// The engine a connection talks to.
Engine engineOf(const QSqlDatabase &db);

QString columnType(Engine engine, ColumnType type);
// CREATE TABLE (and index) statements for one table; IF NOT EXISTS when ONLYMISSING. On
// PostgreSQL every table also gets the row identity column (rowIdentity()) as its last column.
QStringList createTable(Engine engine, const TableDef &table, bool onlyMissing = false);
// The statement that adds COLUMN (nullable, or with a default) to TABLE made without it.
QString addColumn(Engine engine, const TableDef &table, const ColumnDef &column);
// The names (lower case) of what createTable() and keepSums() make for TABLE: the table, its
// indexes and triggers; and the statement that lists those a database holds, so that a
// connection can tell whether its database lacks any without writing.
QStringList schemaObjects(Engine engine, const TableDef &table);
// The names (lower case) of what an earlier version made for TABLE and this one drops: on
// PostgreSQL the sort indexes once made on notes (they refused a long note) and the plain indexes
// the list indexes replaced.
QStringList retiredObjects(Engine engine, const TableDef &table);
QString listSchemaObjects(Engine engine);
// CREATE statement for a table of TABLE's shape that only the connection running it sees, for
// as long as it is open, under TABLE's name (keys and indexes left out but for PostgreSQL's list
// indexes, made in the same run). Kept when it exists.
QString createConnectionTable(Engine engine, const TableDef &table);
// The statements that empty TABLES (a connection's work tables) inside the open transaction, so
// that their storage does not grow from one build to the next: PostgreSQL never vacuums a
// connection's own tables, so deleted rows would keep their room until the connection ends.
QStringList emptyTables(Engine engine, const QStringList &tables);
// For a table of kept sums (TableDef::keptFrom, TableDef::ledger): the statements that keep it up to date with
// its source from now on (replacing them when they exist), and the one that fills the empty
// table from the source's rows.
QStringList keepSums(Engine engine, const TableDef &table);
QString fillKeptSums(Engine engine, const TableDef &table);
// For a table of balances that keeps columns of each row's first line (KeptLedger::first): the
// statement that sets them again from the lines (rows whose lines were copied and numbered
// anew, or that lack the columns); empty for any other table.
QString describeKept(Engine engine, const TableDef &table);
// The statements that stop keeping TABLE's sums (a bulk load that fills them once afterwards).
QStringList dropKeptSums(Engine engine, const TableDef &table);
// A query of every stored table of the database with each of its columns: rows of (table, column).
QString tableColumns(Engine engine);
// Transactions: the outermost one that writes takes the write lock of the database at its start,
// so that what it reads stays true until it commits (one writer at a time, on every engine);
// savepoints nest inside it. One that only reads (and writes its connection's own work tables)
// takes no lock: it reads one snapshot of the stored rows.
enum class Access { Writes, Reads };
QStringList beginTransaction(Engine engine, Access access = Access::Writes);
QString commitTransaction();
QString rollbackTransaction();
QString savepoint(const QString &name);
QString releaseSavepoint(const QString &name);
QString rollbackToSavepoint(const QString &name);
// The expression that identifies a stored row for update and delete, and that orders rows as
// they were stored.
// It has one name on both engines (SQLite's own row number; a column of that name on PostgreSQL).
QString rowIdentity();
// An ORDER BY term: COLUMN ascending or descending, a null before any value when ascending (as
// the embedded engine orders them).
QString ascending(Engine engine, const QString &column);
QString descending(Engine engine, const QString &column);
// Quotes an identifier (table or column name, Chinese included) in the lower case its table or
// column is reached by on every engine.
QString quote(const QString &identifier);

// A condition with its bound values, in the order of its placeholders.
struct Condition {
    QString sql;
    QVariantList binds;
};
// "COLUMN equals the bound text exactly": whole text, letter case included (text columns are
// declared case-insensitive).
QString exactTextEquals(Engine engine, const QString &column);
// "COLUMN equals the bound text" without regard to the case of ASCII letters.
QString caseInsensitiveEquals(Engine engine, const QString &column);
// Whether the text expression HAYSTACK contains TEXT, or starts with it, without regard to the
// case of ASCII letters; '%', '_' and '\' in TEXT are characters like any other. (The embedded
// engine's LIKE folds that case itself; folding each value first costs more than the search.)
Condition containsTextIgnoringCase(Engine engine, const QString &haystack, const QString &text);
Condition startsWithTextIgnoringCase(Engine engine, const QString &haystack, const QString &text);
// COLUMN ordered and compared exactly, as an exact comparison and an exact index read it.
QString exactTextKey(Engine engine, const QString &column);
// The numeric COLUMN as a value the engine does not look up through an index, for a condition
// that would otherwise lead the engine to a far wider index than another condition of the
// statement.
QString notIndexed(Engine engine, const QString &column);
// The join (followed by ON) that reads its left side first and looks the right one up for each
// of its rows, whatever the engine guesses of the sizes: the embedded engine plans without
// statistics and may otherwise walk a large table to look a small one up.
QString joinInOrder(Engine engine);
// How a WITH clause names a subquery (followed by its SELECT in brackets) that the engine is to
// compute on its own before the rest of the statement: PostgreSQL would otherwise fold it into
// the statement and, misled by its guess of the rows a join gives, join its parts in another order.
QString computedFirst(Engine engine);
// The statements that keep the engine from compiling the rest of the running transaction's
// statements to machine code: PostgreSQL's compiler takes about a second for a statement whose
// cost it overrates (a correlated search per row that mostly stops at once), more than the
// statement itself.
QStringList withoutCompiling(Engine engine);
// A date-time column as "yyyy-mm-dd" text (stored dates may carry a time after the date).
QString dateText(const QString &column);
// COLUMN's date text lies between FROM and TO (texts, ends included), written so that an index
// on COLUMN can narrow the rows read.
Condition dateTextBetween(const QString &column, const QString &from, const QString &to);
// The text a grid shows for COLUMN of TYPE (money ",0.00", booleans "True"/"False", dates
// "yyyy-mm-dd"), so that a search can match what is shown; null where the grid shows nothing.
QString shownText(Engine engine, ColumnType type, const QString &column);
// A money expression as a whole number of ten-thousandths, for sums that stay exact at any size.
QString moneyUnits(const QString &expression);
// The exact sum of a money expression over the rows, in ten-thousandths; 0 over no rows or nulls.
QString moneyUnitsSum(const QString &expression);
// A whole number of ten-thousandths back as the stored money value in currency units.
QString moneyFromUnits(const QString &expression);
// What the user reads of a database error: the database's own text where it gives one. A
// failure any command may meet (a lock time-out, a lost connection, a key violation, a conflict
// with another workstation) is first said in words with what to do, the engine's text below.
QString errorText(const QSqlError &error);
// Whether ERROR says that the connection to the server is gone, and how that is said to the user.
bool lostConnection(const QSqlError &error);
QString lostConnectionText();
// Tells a key violation and a missing required value apart from other errors.
RefusalKind classify(const QSqlError &error);
// Converts a value to what is stored for a column of TYPE: booleans 0/1, money rounded to four
// decimals in currency units, dates as "yyyy-mm-dd" text (with time where it has one), and an
// empty text as null so that a required column refuses it.
QVariant toStored(ColumnType type, const QVariant &value);
// Converts a stored value back: booleans read null as false, money rounded to four decimals.
QVariant fromStored(ColumnType type, const QVariant &value);

} // namespace dialect
} // namespace store
