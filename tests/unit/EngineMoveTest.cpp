// An account set moves from the embedded server to PostgreSQL and back through a backup file,
// with every row, exact amount and flag as it was. Runs when TAILORBOOK_SERVER names a
// PostgreSQL server.

#include "QueryRows.h"
#include "TestSupport.h"
#include "platform/EmbeddedServer.h"
#include "platform/PostgresServer.h"
#include "store/Schema.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using platform::DatabaseKind;

namespace {

// Every row of every table of the account set, table by table in stored order.
QString everyRow(platform::DatabaseServer &server, const QString &name)
{
    QString error;
    const platform::Fetched<QSqlDatabase> dbOpened = server.open(name);
    QSqlDatabase db = dbOpened.value();
    error = dbOpened.error();
    EXPECT_TRUE(db.isOpen()) << error.toStdString();
    QString all;
    for (const store::TableDef &table : store::accountSetTables()) {
        if (table.workTable)
            continue;
        QStringList columns;
        for (const store::ColumnDef &c : table.columns)
            columns << store::dialect::quote(c.name);
        all += table.name + QLatin1Char('\n')
               + testsupport::queryRows(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                                .arg(columns.join(QLatin1Char(',')), store::dialect::quote(table.name)))
               + QLatin1Char('\n');
    }
    platform::DatabaseServer::closeConnection(db);
    return all;
}

// The purchase headers' texts with nulls and empty texts told apart, and their lengths.
QString textsAsStored(platform::DatabaseServer &server, const QString &name)
{
    QSqlDatabase db = server.open(name).value();
    QStringList columns;
    for (const char *c : {"no", "type", "supplier", "demo"})
        columns << QStringLiteral("CASE WHEN %1 IS NULL THEN 'null' ELSE 'text ' || CAST(length(%1) AS TEXT) || ':' || %1 END")
                       .arg(QLatin1String(c));
    const QString rows =
        testsupport::queryRows(db, QStringLiteral("SELECT %1 FROM purchase ORDER BY purchaseid").arg(columns.join(QLatin1Char(','))));
    platform::DatabaseServer::closeConnection(db);
    return rows;
}

// The tables, indexes and triggers of the schema that the account set NAME lacks.
QStringList missingSchemaObjects(platform::DatabaseServer &server, const QString &name)
{
    QSqlDatabase db = server.open(name).value();
    const store::dialect::Engine engine = store::dialect::engineOf(db);
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(store::dialect::listSchemaObjects(engine))) << q.lastError().text().toStdString();
    QSet<QString> stored;
    while (q.next())
        stored.insert(q.value(0).toString());
    QStringList missing;
    for (const store::TableDef &table : store::accountSetTables())
        if (!table.workTable)
            for (const QString &object : store::dialect::schemaObjects(engine, table))
                if (!stored.contains(object))
                    missing << object;
    platform::DatabaseServer::closeConnection(db);
    return missing;
}

} // namespace

TEST(EngineMoveTest, AnAccountSetMovesToPostgresAndBackUnchanged)
{
    const platform::ServerAddress address = testServerAddress(QStringLiteral("/engine-move"));
    if (address.engine != platform::Engine::Postgres)
        GTEST_SKIP() << "TAILORBOOK_SERVER names no PostgreSQL server";
    QTemporaryDir folder;
    platform::EmbeddedServer embedded(folder.filePath(QStringLiteral("data")));
    const auto postgres = accountsets::openServer(testServerAddress(folder.path()));
    ASSERT_TRUE(embedded.create(QStringLiteral("M01"), templateBackup(), DatabaseKind::AccountSet).ok());
    {
        QSqlDatabase db = embedded.open(QStringLiteral("M01")).value();
        QSqlQuery q(db);
        for (const char *statement : {
                 "INSERT INTO purchase (purchaseid, no, date, supplier, amountsum, auditflag, tallyflag, direction) "
                 "VALUES (1, 'JH0001', '2026-11-30 17:45:00', 'Ab''c', 123456789.1234, 1, 0, 1)",
                 "INSERT INTO purchase (purchaseid, no, date, supplier, amountsum, auditflag, direction) "
                 "VALUES (2, 'JH0002', '2026-12-01', '供应商甲', -0.0001, 0, -1)",
                 "INSERT INTO purchasedetail (purchaseid, goodsid, colorno, quantity, amount, x_1) "
                 "VALUES (1, 'G1', 'R01', 7, 1.5, -2), (1, 'g1', 'B02', 3, 0.0003, NULL), (2, 'G2', 'W04', -1, NULL, 4)",
                 // Text that the bulk load must carry as it is: tabs, backslashes, line ends, the
                 // text \N (not a null), an empty text (not a null), Chinese; extreme amounts.
                 "INSERT INTO purchase (purchaseid, no, type, date, supplier, demo, amountsum, otheramount, taxrate, "
                 "auditflag, direction) VALUES (3, '\\N', '', '2026-12-31 23:59:59', 'a\tb\\c', "
                 "'第一行\n第二行\r\n\t缩进 \\ 反斜杠 \\t 不是制表符 \\\\N', 99999999999.9999, -0.0001, 0.17, 1, 1)",
                 // A text far longer than the chunks the rows travel in, nearly every byte escaped.
                 "INSERT INTO purchasedetail (purchaseid, goodsid, colorno, memo) VALUES (2, 'G3', 'C03', "
                 "replace(hex(zeroblob(50000)), '00', char(9) || '\\' || char(10) || '长'))"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(statement))) << q.lastError().text().toStdString();
        platform::DatabaseServer::closeConnection(db);
    }
    const QString before = everyRow(embedded, QStringLiteral("M01"));
    EXPECT_TRUE(before.contains(QStringLiteral("a\tb\\c"))) << before.toStdString();
    const QString texts = textsAsStored(embedded, QStringLiteral("M01"));
    const QString there = folder.filePath(QStringLiteral("there.bak")), back = folder.filePath(QStringLiteral("back.bak"));
    ASSERT_TRUE(embedded.backup(QStringLiteral("M01"), there).ok());
    // The restore tells its steps to a watch: the load of each table in the file.
    QSet<QString> told;
    static_cast<platform::PostgresServer &>(*postgres).watchSteps(
        [&told](const platform::StepTime &step) { told.insert(step.step + QLatin1Char(' ') + step.table); });
    const platform::Outcome restored = postgres->restore(there, QStringLiteral("M01"), DatabaseKind::AccountSet);
    ASSERT_TRUE(restored.ok()) << restored.error().toStdString();
    for (const char *step : {"file check ", "copy purchase", "copy: reading purchasedetail", "indexes purchasedetail", "commit purchasedetail"})
        EXPECT_TRUE(told.contains(QString::fromUtf8(step))) << step;
    EXPECT_EQ(everyRow(*postgres, QStringLiteral("M01")), before);
    EXPECT_EQ(textsAsStored(*postgres, QStringLiteral("M01")), texts);
    EXPECT_EQ(missingSchemaObjects(*postgres, QStringLiteral("M01")), QStringList());
    const platform::Outcome saved = postgres->backup(QStringLiteral("M01"), back);
    ASSERT_TRUE(saved.ok()) << saved.error().toStdString();
    ASSERT_TRUE(embedded.restore(back, QStringLiteral("M02"), DatabaseKind::AccountSet).ok());
    EXPECT_EQ(everyRow(embedded, QStringLiteral("M02")), before);
    EXPECT_TRUE(postgres->drop(QStringLiteral("M01")).ok());
}
