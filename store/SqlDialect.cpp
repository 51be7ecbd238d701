/*
 * Turns table descriptions into SQLite statement text, and converts values between the
 * application's column types and what SQLite stores. createTable builds a table with its unique
 * keys and its plain or exact-text indexes from a TableDef. keepSums adds triggers that keep a
 * summary table's sum columns in step with another table, and fillKeptSums does the same totals in
 * one pass. Money is summed and displayed as integers scaled by Money::kScale, so moneyUnits and
 * moneyFromUnits must use the same scale. toStored runs before a write and fromStored after a
 * read: empty input becomes NULL and booleans become 0 or 1.
 */
#include "SqlDialect.h"

#include "Money.h"

#include <QDate>
#include <QDateTime>

namespace store::dialect {

// Text columns compare case-insensitively by default, so plain equality and indexes ignore case;
// exactTextKey overrides this with BINARY. Money and Number both get NUMERIC affinity, and
// DateTime is text so dates compare as strings.
QString columnType(ColumnType type)
{
    switch (type) {
    case ColumnType::Text: return QStringLiteral("TEXT COLLATE NOCASE");
    case ColumnType::Integer: return QStringLiteral("INTEGER");
    case ColumnType::Money: return QStringLiteral("NUMERIC");
    case ColumnType::Number: return QStringLiteral("NUMERIC");
    case ColumnType::Boolean: return QStringLiteral("INTEGER");
    case ColumnType::DateTime: return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

// Embedded double quotes are doubled, so a"b becomes "a""b".
QString quote(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

namespace {

// Only NOT NULL and the local-time default are added to a column's type; keys and indexes come
// from createTable.
QString columnList(const TableDef &table)
{
    QStringList columns;
    for (const ColumnDef &c : table.columns) {
        QString line = quote(c.name) + QLatin1Char(' ') + columnType(c.type);
        if (c.required)
            line += QStringLiteral(" NOT NULL");
        if (c.defaultsToNow)
            line += QStringLiteral(" DEFAULT (datetime('now', 'localtime'))");
        columns << line;
    }
    return columns.join(QStringLiteral(", "));
}

} // namespace

// With onlyMissing set, every statement carries IF NOT EXISTS, so the list can be run again
// against a database that already has some of these objects.
QStringList createTable(const TableDef &table, bool onlyMissing)
{
    const QString ifMissing = onlyMissing ? QStringLiteral("IF NOT EXISTS ") : QString();
    QStringList statements;
    statements << QStringLiteral("CREATE TABLE %1%2 (%3)").arg(ifMissing, quote(table.name), columnList(table));
    // The primary key goes first so that it is the one that can take keyName; if key is empty, the
    // first of otherKeys takes that place.
    QVector<QStringList> keys;
    if (!table.key.isEmpty())
        keys << table.key;
    keys += table.otherKeys;
    for (int i = 0; i < keys.size(); ++i) {
        QStringList keyColumns;
        for (const QString &k : keys[i])
            keyColumns << quote(k);
        // For table items with a key and two other keys, the names are key_items (or keyName),
        // key_items_1 and key_items_2.
        QString indexName = i == 0 && !table.keyName.isEmpty() ? table.keyName : QStringLiteral("key_") + table.name;
        if (i > 0)
            indexName += QLatin1Char('_') + QString::number(i);
        statements << QStringLiteral("CREATE UNIQUE INDEX %1%2 ON %3 (%4)")
                          .arg(ifMissing, quote(indexName), quote(table.name), keyColumns.join(QStringLiteral(", ")));
    }
    // With exact set, Text columns are wrapped in COLLATE BINARY so the index can serve
    // exactTextEquals lookups; other columns, and names not found by position, are used as given.
    // Columns code and name give index_items_exact_code_name.
    auto index = [&](const QStringList &columns, bool exact) {
        QStringList indexColumns;
        for (const QString &c : columns) {
            const int at = table.position(c);
            const bool text = at >= 0 && table.columns[at].type == ColumnType::Text;
            indexColumns << (exact && text ? exactTextKey(quote(c)) : quote(c));
        }
        const QString indexName = QStringLiteral("index_%1_%2%3")
                                      .arg(table.name, exact ? QStringLiteral("exact_") : QString(), columns.join(QLatin1Char('_')));
        statements << QStringLiteral("CREATE INDEX %1%2 ON %3 (%4)")
                          .arg(ifMissing, quote(indexName), quote(table.name), indexColumns.join(QStringLiteral(", ")));
    };
    for (const QStringList &columns : table.indexes)
        index(columns, false);
    for (const QStringList &columns : table.exactIndexes)
        index(columns, true);
    return statements;
}

QString createConnectionTable(const TableDef &table)
{
    // A temporary table lives as long as the connection, is seen by it alone, and is found
    // before a stored table of the same name.
    return QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (%2)").arg(quote(table.name), columnList(table));
}

// Builds three triggers on the keptFrom table. Insert adds the new row's values, delete subtracts
// the old row's values, and update does both, but only when the key or a summed column changes.
// The key is the first column of table.key, and it has the same name in both tables.
QStringList keepSums(const TableDef &table)
{
    const QString key = quote(table.key.value(0));
    const QString target = quote(table.name), source = quote(table.keptFrom);
    QStringList columns{key}, watched{key}, added, taken, setAdded;
    for (const KeptSum &sum : table.keptSums) {
        const QString column = quote(sum.column);
        auto value = [&](const char *row) {
            const QString field = QLatin1String(row) + QLatin1Char('.') + quote(sum.source);
            return QStringLiteral("coalesce(%1, 0)").arg(sum.money ? moneyUnits(field) : field);
        };
        columns << column;
        watched << quote(sum.source);
        added << value("NEW");
        // The upsert needs a unique key on the target's key column. A target row that already
        // exists gets the new amount added to its current sum.
        setAdded << QStringLiteral("%1 = %1 + excluded.%1").arg(column);
        taken << QStringLiteral("%1 = %1 - %2").arg(column, value("OLD"));
    }
    // A row without a key counts nowhere: the insert selects nothing for it, the update finds
    // no row for it. (The WHERE also keeps the upsert's ON from being read as a join's.)
    const QString add = QStringLiteral("INSERT INTO %1 (%2) SELECT NEW.%3, %4 WHERE NEW.%3 IS NOT NULL "
                                       "ON CONFLICT (%3) DO UPDATE SET %5;")
                            .arg(target, columns.join(QStringLiteral(", ")), key, added.join(QStringLiteral(", ")),
                                 setAdded.join(QStringLiteral(", ")));
    // If no target row has the old key, nothing is subtracted. Rows whose sums fall to zero are
    // kept, not deleted.
    const QString take = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = OLD.%3;").arg(target, taken.join(QStringLiteral(", ")), key);
    // Trigger names are the table name plus _insert, _delete or _update. Because of IF NOT EXISTS,
    // a trigger that already exists under that name is left as it is.
    auto trigger = [&](const char *suffix, const QString &event, const QString &body) {
        return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3 BEGIN %4 END")
            .arg(quote(table.name + QLatin1Char('_') + QLatin1String(suffix)), event, source, body);
    };
    // On update the old row is taken before the new one is added. If a row with key 7 and quantity
    // 3 moves to key 8 with quantity 5, the triggers take 3 from 7 and add 5 to 8.
    return {trigger("insert", QStringLiteral("INSERT"), add),
            trigger("delete", QStringLiteral("DELETE"), take),
            trigger("update", QStringLiteral("UPDATE OF ") + watched.join(QStringLiteral(", ")), take + QLatin1Char(' ') + add)};
}

// Each sum is computed from scratch, and rows with a NULL key are skipped just as the triggers
// skip them. It is a plain INSERT, so a key that already has a target row would collide with the
// unique key; it fills an empty target.
QString fillKeptSums(const TableDef &table)
{
    const QString key = quote(table.key.value(0));
    QStringList columns{key}, sums{key};
    for (const KeptSum &sum : table.keptSums) {
        columns << quote(sum.column);
        const QString field = quote(sum.source);
        sums << QStringLiteral("coalesce(sum(%1), 0)").arg(sum.money ? moneyUnits(field) : field);
    }
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE %5 IS NOT NULL GROUP BY %5")
        .arg(quote(table.name), columns.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")),
             quote(table.keptFrom), key);
}

QString rowIdentity() { return QStringLiteral("rowid"); }

// Case-sensitive equality with one bound value, in the same form that the exact indexes are built
// on.
QString exactTextEquals(const QString &column) { return exactTextKey(column) + QStringLiteral(" = ?"); }

QString exactTextKey(const QString &column) { return column + QStringLiteral(" COLLATE BINARY"); }

// The unary plus leaves the value unchanged but stops SQLite from using an index on the column for
// this term.
QString notIndexed(const QString &column) { return QLatin1Char('+') + column; }

// Takes the yyyy-MM-dd part of both date-only and date-time texts that toStored writes.
QString dateText(const QString &column) { return QStringLiteral("substr(%1, 1, 10)").arg(column); }

Condition dateTextBetween(const QString &column, const QString &from, const QString &to)
{
    // The first two comparisons follow from the third (a text is never less than its first ten
    // characters, and a stored date never holds U+10FFFF); they let the engine read only the
    // range of an index on the column.
    return {QStringLiteral("(%1 >= ? AND %1 < ? AND %2 BETWEEN ? AND ?)").arg(column, dateText(column)),
            {from, to + QString::fromUcs4(U"\U0010FFFF", 1), from, to}};
}

// The value is rounded before the cast because a product that lands just below a whole unit would
// otherwise lose that unit to truncation.
QString moneyUnits(const QString &expression)
{
    return QStringLiteral("CAST(round((%1) * %2) AS INTEGER)").arg(expression).arg(Money::kScale);
}

// Boolean NULL shows as False. DateTime shows only its date part. Number drops the fraction of
// whole values, so 3.0 shows as 3 and 2.5 as 2.5.
QString shownText(ColumnType type, const QString &column)
{
    switch (type) {
    case ColumnType::Boolean:
        return QStringLiteral("CASE WHEN coalesce(%1, 0) <> 0 THEN 'True' ELSE 'False' END").arg(column);
    case ColumnType::Money: {
        // Two decimals rounded half away from zero, thousands separated, as Money shows them.
        const QString units = moneyUnits(column);
        // Units -12345 give (12345 + 50) / 100 = 123 hundreds, shown as -1.23. Units -40 round to
        // 0 hundreds, so they show as 0.00 with no minus sign.
        const QString cents = QStringLiteral("((abs(") + units + QStringLiteral(") + 50) / 100)");
        return QStringLiteral("CASE WHEN ") + column + QStringLiteral(" IS NULL THEN NULL ELSE (CASE WHEN ") + units
               + QStringLiteral(" < 0 AND ") + cents + QStringLiteral(" <> 0 THEN '-' ELSE '' END) || printf('%,d', ")
               + cents + QStringLiteral(" / 100) || '.' || printf('%02d', ") + cents + QStringLiteral(" % 100) END");
    }
    case ColumnType::DateTime:
        return QStringLiteral("substr(%1, 1, 10)").arg(column);
    case ColumnType::Number:
        return QStringLiteral("CASE WHEN %1 = CAST(%1 AS INTEGER) THEN CAST(CAST(%1 AS INTEGER) AS TEXT) ELSE CAST(%1 AS TEXT) END")
            .arg(column);
    default:
        return QStringLiteral("CAST(%1 AS TEXT)").arg(column);
    }
}

// The .0 forces real division; integer division would drop the fraction of the units.
QString moneyFromUnits(const QString &expression)
{
    return QStringLiteral("((%1) / %2.0)").arg(expression).arg(Money::kScale);
}

// IMMEDIATE takes the write lock at BEGIN, so a later write in the transaction cannot fail as busy
// after reads have already happened.
QString beginTransaction() { return QStringLiteral("BEGIN IMMEDIATE"); }
QString commitTransaction() { return QStringLiteral("COMMIT"); }
QString rollbackTransaction() { return QStringLiteral("ROLLBACK"); }
QString savepoint(const QString &name) { return QStringLiteral("SAVEPOINT ") + name; }
QString releaseSavepoint(const QString &name) { return QStringLiteral("RELEASE ") + name; }
// The savepoint stays open after this, so it still has to be released.
QString rollbackToSavepoint(const QString &name) { return QStringLiteral("ROLLBACK TO ") + name; }

// The database's own message is preferred, and Qt's combined text is used when that message is
// empty.
QString errorText(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// The result depends only on SQLite's message wording. Any message that matches none of these
// phrases counts as Other.
RefusalKind classify(const QSqlError &error)
{
    if (error.type() == QSqlError::NoError)
        return RefusalKind::None;
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    if (text.contains(QLatin1String("UNIQUE constraint failed")) || text.contains(QLatin1String("PRIMARY KEY")))
        return RefusalKind::KeyViolation;
    if (text.contains(QLatin1String("NOT NULL constraint failed")))
        return RefusalKind::MissingValue;
    return RefusalKind::Other;
}

// An invalid or null value becomes NULL, except for Boolean, which becomes 0. Empty text also
// becomes NULL, and so does a blank string given for a numeric type.
QVariant toStored(ColumnType type, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return type == ColumnType::Boolean ? QVariant(0) : QVariant();
    switch (type) {
    case ColumnType::Text: {
        const QString text = value.toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case ColumnType::Integer: {
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return {};
        return value.toLongLong();
    }
    case ColumnType::Money:
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return {};
        return Money::fromVariant(value).toVariant();
    case ColumnType::Number: {
        if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
            return {};
        return value.toDouble();
    }
    case ColumnType::Boolean: {
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            // Input such as "TRUE" or " 1 " gives 1. Any other text, "yes" included, gives 0.
            return (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")) ? 1 : 0;
        }
        return value.toBool() ? 1 : 0;
    }
    case ColumnType::DateTime: {
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        if (value.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            // A midnight QDateTime is stored as a date alone; other times are stored as yyyy-MM-dd
            // HH:mm:ss. Both forms sort as text, and both start with the date that dateText reads.
            return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                            : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        const QString text = value.toString().trimmed();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    }
    // Reached only for a value outside the enum's cases; the value is returned unchanged.
    return value;
}

// Boolean NULL reads as false, Money reads as a double by way of Money, and Integer reads as a
// 64-bit integer. Text, Number and DateTime values come back exactly as stored.
QVariant fromStored(ColumnType type, const QVariant &value)
{
    switch (type) {
    case ColumnType::Boolean:
        return value.isNull() ? false : value.toBool();
    case ColumnType::Money:
        return value.isNull() ? QVariant() : QVariant(Money::fromVariant(value).toDouble());
    case ColumnType::Integer:
        return value.isNull() ? QVariant() : QVariant(value.toLongLong());
    default:
        return value;
    }
}

} // namespace store::dialect
