#include "Schema.h"
#include "SqlDialect.h"

#include "platform/DatabaseServer.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace store {

namespace {

QStringList keeping(const TableDef &table)
{
    return table.keptFrom.isEmpty() ? QStringList() : dialect::keepSums(table);
}

} // namespace

QString createSchema(QSqlDatabase &db, DatabaseContent content)
{
    const bool accountSet = content == DatabaseContent::AccountSet;
    const auto &tables = accountSet ? accountSetTables() : systemTables();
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
        for (const QString &statement : dialect::createTable(table) + keeping(table))
            if (!run(statement))
                return q.lastError().text();
    if (accountSet) {
        for (const FixedRow &row : accountSetFixedRows()) {
            QStringList names, marks;
            QVariantList binds;
            for (const auto &[column, value] : row.values) {
                names << dialect::quote(column);
                marks << QStringLiteral("?");
                binds << value;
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
    if (!run(QStringLiteral("PRAGMA application_id = %1").arg(platform::DatabaseServer::applicationId(kind))))
        return q.lastError().text();
    return {};
}

QString createWorkTables(QSqlDatabase &db)
{
    QSqlQuery q(db);
    for (const TableDef &table : accountSetTables())
        if (table.workTable && !q.exec(dialect::createConnectionTable(table)))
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
    if (!db.transaction())
        return db.lastError().text();
    for (const TableDef &table : accountSetTables()) {
        QStringList statements = dialect::createTable(table, true) + keeping(table);
        // Kept sums made now start from what their source already holds.
        if (!table.keptFrom.isEmpty() && lacks(table.name))
            statements << dialect::fillKeptSums(table);
        for (const QString &statement : statements)
            if (!q.exec(statement)) {
                const QString error = q.lastError().text();
                db.rollback();
                return error;
            }
    }
    if (!db.commit())
        return db.lastError().text();
    return {};
}

} // namespace store
