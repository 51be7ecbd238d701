#include "Schema.h"
#include "SqlDialect.h"
#include "UnitOfWork.h"

#include "platform/DatabaseServer.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <QHash>
#include <QSet>

#include <algorithm>

namespace store {

namespace {

QStringList keeping(dialect::Engine engine, const TableDef &table)
{
    return table.kept() ? dialect::keepSums(engine, table) : QStringList();
}

const QVector<TableDef> &tablesOf(DatabaseContent content)
{
    return content == DatabaseContent::AccountSet ? accountSetTables() : systemTables();
}

} // namespace

Outcome createSchema(QSqlDatabase &db, DatabaseContent content)
{
    const bool accountSet = content == DatabaseContent::AccountSet;
    const auto &tables = tablesOf(content);
    const dialect::Engine engine = dialect::engineOf(db);
    QSqlQuery q(db);
    auto run = [&q](const QString &sql, const QVariantList &binds = {}) {
        q.prepare(sql);
        for (const QVariant &b : binds)
            q.addBindValue(b);
        return q.exec();
    };
    const auto failed = [](const QSqlError &error) { return Outcome::failure(platform::failureText(error)); };
    if (!db.transaction())
        return failed(db.lastError());
    for (const TableDef &table : tables)
        for (const QString &statement : dialect::createTable(engine, table) + keeping(engine, table))
            if (!q.exec(statement))
                return failed(q.lastError());
    if (accountSet) {
        for (const FixedRow &row : accountSetFixedRows()) {
            QStringList names, marks;
            QVariantList binds;
            const TableDef &table = accountSetTable(row.table);
            for (const auto &[column, value] : row.values) {
                names << dialect::quote(column);
                marks << QStringLiteral("?");
                // Flags are stored as 0 and 1 on every engine.
                const int at = table.position(column);
                const bool flag = at >= 0 && table.columns[at].type == ColumnType::Boolean;
                binds << (flag ? dialect::toStored(ColumnType::Boolean, value) : value);
            }
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(dialect::quote(row.table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            if (!run(sql, binds))
                return failed(q.lastError());
        }
    }
    if (!db.commit())
        return failed(db.lastError());
    const auto kind = accountSet ? platform::DatabaseKind::AccountSet : platform::DatabaseKind::System;
    // The kind stamp of a SQLite file (a template); a PostgreSQL server stamps its databases itself.
    if (engine == dialect::Engine::Embedded
        && !run(QStringLiteral("PRAGMA application_id = %1").arg(platform::DatabaseServer::applicationId(kind))))
        return failed(q.lastError());
    return {};
}

Outcome buildTables(QSqlDatabase &db, platform::DatabaseKind kind, platform::SchemaStep step)
{
    const dialect::Engine engine = dialect::engineOf(db);
    const auto &tables = tablesOf(kind == platform::DatabaseKind::AccountSet ? DatabaseContent::AccountSet : DatabaseContent::System);
    QSqlQuery q(db);
    if (!db.transaction())
        return Outcome::failure(platform::failureText(db.lastError()));
    auto failed = [&] {
        const Outcome failure = Outcome::failure(platform::failureText(q.lastError()));
        db.rollback();
        return failure;
    };
    for (const TableDef &table : tables) {
        if (step == platform::SchemaStep::Tables) {
            for (const QString &statement : dialect::createTable(engine, table))
                if (!q.exec(statement))
                    return failed();
        } else if (table.kept()) {
            for (const QString &statement : keeping(engine, table))
                if (!q.exec(statement))
                    return failed();
            // A backup made before the table existed brings no kept rows: they are taken from
            // the source. One that brought them keeps them as they were, but for the columns of
            // their first lines: the lines were copied and numbered anew (and a backup made
            // before those columns has none).
            if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(dialect::quote(table.name))) || !q.next())
                return failed();
            const QString described = dialect::describeKept(engine, table);
            if (q.value(0).toLongLong() == 0 ? !q.exec(dialect::fillKeptSums(engine, table))
                                             : !described.isEmpty() && !q.exec(described))
                return failed();
        }
    }
    // The tables are now those of this program's schema, whatever the copied rows said.
    if (step == platform::SchemaStep::Rules && kind == platform::DatabaseKind::AccountSet
        && (!q.exec(QStringLiteral("DELETE FROM schemaversion"))
            || !q.exec(QStringLiteral("INSERT INTO schemaversion (version) VALUES (%1)").arg(kSchemaVersion))))
        return failed();
    if (!db.commit())
        return Outcome::failure(platform::failureText(db.lastError()));
    return {};
}

Outcome createWorkTables(QSqlDatabase &db)
{
    QSqlQuery q(db);
    for (const TableDef &table : accountSetTables())
        if (table.workTable && !q.exec(dialect::createConnectionTable(dialect::engineOf(db), table)))
            return Outcome::failure(platform::failureText(q.lastError()));
    return {};
}

namespace {

// The names of the tables, indexes and triggers DB holds.
Fetched<QSet<QString>> storedObjects(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(dialect::listSchemaObjects(dialect::engineOf(db))))
        return Outcome::failure(dialect::errorText(q.lastError()));
    QSet<QString> names;
    while (q.next())
        names.insert(q.value(0).toString());
    return names;
}

bool complete(const QSet<QString> &stored, const QStringList &objects)
{
    return std::all_of(objects.cbegin(), objects.cend(), [&stored](const QString &name) { return stored.contains(name); });
}

using StoredColumns = QHash<QString, QSet<QString>>;

// Every stored table of DB with its columns, in lower case.
Fetched<StoredColumns> storedColumns(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(dialect::tableColumns(dialect::engineOf(db))))
        return Outcome::failure(platform::failureText(q.lastError()));
    StoredColumns held;
    while (q.next())
        held[q.value(0).toString().toLower()].insert(q.value(1).toString().toLower());
    return held;
}

// The columns of TABLE that its stored table lacks (none when the table itself is missing).
QVector<ColumnDef> missingColumns(const StoredColumns &stored, const TableDef &table)
{
    QVector<ColumnDef> missing;
    const auto columns = stored.constFind(table.name.toLower());
    if (columns != stored.cend())
        for (const ColumnDef &column : table.columns)
            if (!columns->contains(column.name.toLower()))
                missing << column;
    return missing;
}

} // namespace

Outcome upgradeSchema(QSqlDatabase &db)
{
    const dialect::Engine engine = dialect::engineOf(db);
    const auto &tables = accountSetTables();
    auto retired = [&](const QSet<QString> &stored, const TableDef &table) {
        QStringList found;
        for (const QString &name : dialect::retiredObjects(engine, table))
            if (stored.contains(name))
                found << name;
        return found;
    };
    auto upToDate = [&](const QSet<QString> &stored, const StoredColumns &columns) {
        return std::all_of(tables.cbegin(), tables.cend(), [&](const TableDef &table) {
            return complete(stored, dialect::schemaObjects(engine, table)) && retired(stored, table).isEmpty()
                   && missingColumns(columns, table).isEmpty();
        });
    };
    // Looking is only reading: a workstation that signs in to an account set that is up to date
    // takes no lock and waits for no writer.
    const Fetched<QSet<QString>> before = storedObjects(db);
    if (!before)
        return before.outcome();
    const Fetched<StoredColumns> columnsBefore = storedColumns(db);
    if (!columnsBefore)
        return columnsBefore.outcome();
    if (upToDate(before.value(), columnsBefore.value()))
        return {};
    // Workstations bring the schema up to date one after another, under the write lock any writer
    // takes (PostgreSQL's statements that replace the kept sums' triggers would otherwise deadlock
    // between workstations connecting at once). What is missing is looked at again once the lock
    // is held: one that waited finds what the one before it made, and makes and fills it no more.
    QSqlQuery q(db);
    auto failed = [&q] {
        const QString error = dialect::errorText(q.lastError());
        q.exec(dialect::rollbackTransaction());
        return Outcome::failure(error);
    };
    for (const QString &begin : dialect::beginTransaction(engine))
        if (!q.exec(begin))
            return failed();
    const Fetched<QSet<QString>> now = storedObjects(db);
    if (!now) {
        q.exec(dialect::rollbackTransaction());
        return now.outcome();
    }
    const QSet<QString> &stored = now.value();
    const Fetched<StoredColumns> columnsNow = storedColumns(db);
    if (!columnsNow) {
        q.exec(dialect::rollbackTransaction());
        return columnsNow.outcome();
    }
    for (const TableDef &table : tables) {
        for (const QString &index : retired(stored, table))
            if (!q.exec(QStringLiteral("DROP INDEX %1").arg(dialect::quote(index))))
                return failed();
        const QVector<ColumnDef> missing = missingColumns(columnsNow.value(), table);
        if (complete(stored, dialect::schemaObjects(engine, table)) && missing.isEmpty())
            continue;
        QStringList statements;
        for (const ColumnDef &column : missing)
            statements << dialect::addColumn(engine, table, column);
        // Kept sums that gained columns are kept by the triggers of this version from now on
        // (those of the version before are replaced), and the columns of their first lines filled.
        const bool gained = table.kept() && !missing.isEmpty();
        if (gained)
            statements << dialect::dropKeptSums(engine, table);
        statements << dialect::createTable(engine, table, true) + keeping(engine, table);
        // Kept sums made now start from what their source already holds.
        if (table.kept() && !stored.contains(table.name.toLower()))
            statements << dialect::fillKeptSums(engine, table);
        else if (gained && !dialect::describeKept(engine, table).isEmpty())
            statements << dialect::describeKept(engine, table);
        for (const QString &statement : statements)
            if (!q.exec(statement))
                return failed();
    }
    if (!q.exec(dialect::commitTransaction()))
        return failed();
    return {};
}

} // namespace store

namespace store {

namespace {

// The stamped versions of the account set on DB: none when it has no stamp.
Fetched<QVariantList> readVersions(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT DISTINCT version FROM schemaversion")))
        return Outcome::failure(platform::failureText(q.lastError()));
    QVariantList versions;
    while (q.next())
        versions << q.value(0);
    return versions;
}

} // namespace

Fetched<int> checkSchema(QSqlDatabase &db, const QString &what)
{
    const Fetched<StoredColumns> columnsRead = storedColumns(db);
    if (!columnsRead)
        return columnsRead.outcome();
    const StoredColumns &held = columnsRead.value();
    // An account set made before the stamp (or stamped by nothing yet) is of version 1.
    int version = 1;
    if (held.contains(QStringLiteral("schemaversion"))) {
        const Fetched<QVariantList> read = readVersions(db);
        if (!read)
            return read.outcome();
        const QVariantList &versions = read.value();
        if (!versions.isEmpty()) {
            bool number = false;
            const qlonglong stamped = versions.first().toLongLong(&number);
            if (!number || versions.size() > 1 || stamped < 1)
                return Outcome::refused(QStringLiteral("%1的数据版本“%2”无法识别。").arg(what, versions.first().toString()));
            if (stamped > kSchemaVersion)
                return Outcome::refused(QStringLiteral("%1的数据版本为 %2，比本程序的数据版本 %3 新，请使用新版本的程序。")
                                            .arg(what)
                                            .arg(stamped)
                                            .arg(kSchemaVersion));
            version = int(stamped);
        }
    }
    for (const TableDef &table : accountSetTables()) {
        if (table.since > version)
            continue;
        const auto columns = held.constFind(table.name.toLower());
        if (columns == held.cend())
            return Outcome::refused(QStringLiteral("%1缺少数据表“%2”，不是完整的帐套数据。").arg(what, table.name));
        for (const ColumnDef &column : table.columns)
            if (column.since <= version && !columns->contains(column.name.toLower()))
                return Outcome::refused(
                    QStringLiteral("%1的数据表“%2”缺少列“%3”，不是完整的帐套数据。").arg(what, table.name, column.name));
    }
    return version;
}

Outcome stampSchemaVersion(QSqlDatabase &db)
{
    const auto upToDate = [](const QVariantList &versions) {
        return versions.size() == 1 && versions.first().toLongLong() >= kSchemaVersion;
    };
    const Fetched<QVariantList> before = readVersions(db);
    if (!before)
        return before.outcome();
    if (upToDate(before.value()))
        return {}; // up to date: nothing is written, no lock taken
    // Look again under the write lock: another workstation may have stamped it meanwhile.
    UnitOfWork unit(db);
    QSqlQuery q(db);
    const Fetched<QVariantList> now = readVersions(db);
    if (!now)
        unit.fail(now.outcome());
    else if (!upToDate(now.value())
             && (!q.exec(QStringLiteral("DELETE FROM schemaversion"))
                 || !q.exec(QStringLiteral("INSERT INTO schemaversion (version) VALUES (%1)").arg(kSchemaVersion))))
        unit.fail(outcomeOf(q.lastError()));
    const Outcome done = unit.commit();
    return done;
}

} // namespace store
