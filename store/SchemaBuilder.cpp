#include "Schema.h"
#include "SqlDialect.h"

#include "platform/DatabaseServer.h"

#include <QSqlDatabase>
#include <QSqlError>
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

QString upgradeSchema(QSqlDatabase &db)
{
    QSqlQuery q(db);
    const QStringList existing = db.tables();
    auto lacks = [&existing](const QString &table) {
        return std::none_of(existing.cbegin(), existing.cend(),
                            [&table](const QString &t) { return t.compare(table, Qt::CaseInsensitive) == 0; });
    };
    // Every workstation brings the schema up to date as it connects: one after another, under the
    // write lock any writer takes (PostgreSQL's statements that replace the kept sums' triggers
    // would otherwise deadlock between workstations connecting at once).
    const dialect::Engine engine = dialect::engineOf(db);
    for (const QString &begin : dialect::beginTransaction(engine))
        if (!q.exec(begin)) {
            const QString error = q.lastError().text();
            q.exec(dialect::rollbackTransaction());
            return error;
        }
    for (const TableDef &table : accountSetTables()) {
        QStringList statements = dialect::createTable(engine, table, true) + keeping(engine, table);
        // Kept sums made now start from what their source already holds.
        if (!table.keptFrom.isEmpty() && lacks(table.name))
            statements << dialect::fillKeptSums(table);
        for (const QString &statement : statements)
            if (!q.exec(statement)) {
                const QString error = q.lastError().text();
                q.exec(dialect::rollbackTransaction());
                return error;
            }
    }
    if (!q.exec(dialect::commitTransaction()))
        return q.lastError().text();
    return {};
}

} // namespace store
