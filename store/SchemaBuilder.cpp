#include "Schema.h"
#include "SqlDialect.h"

#include "platform/DatabaseServer.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace store {

namespace {

QStringList keeping(dialect::Engine engine, const TableDef &table)
{
    return table.keptFrom.isEmpty() ? QStringList() : dialect::keepSums(engine, table);
}

const QVector<TableDef> &tablesOf(DatabaseContent content)
{
    return content == DatabaseContent::AccountSet ? accountSetTables() : systemTables();
}

} // namespace

QString createSchema(QSqlDatabase &db, DatabaseContent content)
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
    if (!db.transaction())
        return db.lastError().text();
    for (const TableDef &table : tables)
        for (const QString &statement : dialect::createTable(engine, table) + keeping(engine, table))
            if (!q.exec(statement))
                return q.lastError().text();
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
                return q.lastError().text();
        }
    }
    if (!db.commit())
        return db.lastError().text();
    const auto kind = accountSet ? platform::DatabaseKind::AccountSet : platform::DatabaseKind::System;
    // The kind stamp of a SQLite file (a template); a PostgreSQL server stamps its databases itself.
    if (engine == dialect::Engine::Embedded
        && !run(QStringLiteral("PRAGMA application_id = %1").arg(platform::DatabaseServer::applicationId(kind))))
        return q.lastError().text();
    return {};
}

QString buildTables(QSqlDatabase &db, platform::DatabaseKind kind, platform::SchemaStep step)
{
    const dialect::Engine engine = dialect::engineOf(db);
    const auto &tables = tablesOf(kind == platform::DatabaseKind::AccountSet ? DatabaseContent::AccountSet : DatabaseContent::System);
    QSqlQuery q(db);
    if (!db.transaction())
        return db.lastError().text();
    auto failed = [&] {
        const QString error = q.lastError().text();
        db.rollback();
        return error;
    };
    for (const TableDef &table : tables) {
        if (step == platform::SchemaStep::Tables) {
            for (const QString &statement : dialect::createTable(engine, table))
                if (!q.exec(statement))
                    return failed();
        } else if (!table.keptFrom.isEmpty()) {
            for (const QString &statement : keeping(engine, table))
                if (!q.exec(statement))
                    return failed();
            // A backup made before the table existed brings no kept rows: they are taken from
            // the source. One that brought them keeps them as they were.
            if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(dialect::quote(table.name))) || !q.next())
                return failed();
            if (q.value(0).toLongLong() == 0 && !q.exec(dialect::fillKeptSums(table)))
                return failed();
        }
    }
    if (!db.commit())
        return db.lastError().text();
    return {};
}

QString createWorkTables(QSqlDatabase &db)
{
    QSqlQuery q(db);
    for (const TableDef &table : accountSetTables())
        if (table.workTable && !q.exec(dialect::createConnectionTable(dialect::engineOf(db), table)))
            return q.lastError().text();
    return {};
}

namespace {

// The names of the tables, indexes and triggers DB holds; the error when they cannot be read.
QString storedObjects(QSqlDatabase &db, QSet<QString> &names)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(dialect::listSchemaObjects(dialect::engineOf(db))))
        return dialect::errorText(q.lastError());
    names.clear();
    while (q.next())
        names.insert(q.value(0).toString());
    return {};
}

bool complete(const QSet<QString> &stored, const QStringList &objects)
{
    return std::all_of(objects.cbegin(), objects.cend(), [&stored](const QString &name) { return stored.contains(name); });
}

} // namespace

QString upgradeSchema(QSqlDatabase &db)
{
    const dialect::Engine engine = dialect::engineOf(db);
    const auto &tables = accountSetTables();
    auto upToDate = [&](const QSet<QString> &stored) {
        return std::all_of(tables.cbegin(), tables.cend(),
                           [&](const TableDef &table) { return complete(stored, dialect::schemaObjects(engine, table)); });
    };
    // Looking is only reading: a workstation that signs in to an account set that is up to date
    // takes no lock and waits for no writer.
    QSet<QString> stored;
    if (const QString error = storedObjects(db, stored); !error.isEmpty())
        return error;
    if (upToDate(stored))
        return {};
    // Workstations bring the schema up to date one after another, under the write lock any writer
    // takes (PostgreSQL's statements that replace the kept sums' triggers would otherwise deadlock
    // between workstations connecting at once). What is missing is looked at again once the lock
    // is held: one that waited finds what the one before it made, and makes and fills it no more.
    QSqlQuery q(db);
    auto failed = [&q] {
        const QString error = dialect::errorText(q.lastError());
        q.exec(dialect::rollbackTransaction());
        return error;
    };
    for (const QString &begin : dialect::beginTransaction(engine))
        if (!q.exec(begin))
            return failed();
    if (const QString error = storedObjects(db, stored); !error.isEmpty()) {
        q.exec(dialect::rollbackTransaction());
        return error;
    }
    for (const TableDef &table : tables) {
        if (complete(stored, dialect::schemaObjects(engine, table)))
            continue;
        QStringList statements = dialect::createTable(engine, table, true) + keeping(engine, table);
        // Kept sums made now start from what their source already holds.
        if (!table.keptFrom.isEmpty() && !stored.contains(table.name.toLower()))
            statements << dialect::fillKeptSums(table);
        for (const QString &statement : statements)
            if (!q.exec(statement))
                return failed();
    }
    if (!q.exec(dialect::commitTransaction()))
        return failed();
    return {};
}

} // namespace store
