#include "TestSupport.h"

#include "store/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

QString templateBackup() { return QStringLiteral(TB_DATA_DIR "/template"); }
QString systemBackup() { return QStringLiteral(TB_DATA_DIR "/system"); }

platform::ServerAddress testServerAddress(const QString &folder)
{
    return platform::parseServerAddress(qEnvironmentVariable("TAILORBOOK_SERVER"), folder);
}

void AccountSetTest::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    server = accountsets::openServer(testServerAddress(folder.path()));
    ASSERT_TRUE(server->create(QStringLiteral("T01"), templateBackup(), platform::DatabaseKind::AccountSet).ok);
    module = std::make_unique<store::TDataModule18>(*server, messages);
    ASSERT_TRUE(module->connectTo(QStringLiteral("T01")));
    if (store::dialect::engineOf(module->connection()) == store::dialect::Engine::Postgres) {
        // The tests read joined values with SQLite's group_concat; the same, for their own SQL only.
        for (const char *statement : {
                 "CREATE FUNCTION group_concat_step(joined text, next text, separator text) RETURNS text "
                 "LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN next IS NULL THEN joined WHEN joined IS NULL THEN next "
                 "ELSE joined || separator || next END $$",
                 "CREATE FUNCTION group_concat_step(joined text, next text) RETURNS text "
                 "LANGUAGE sql IMMUTABLE AS $$ SELECT group_concat_step(joined, next, ',') $$",
                 "CREATE AGGREGATE group_concat(text) (SFUNC = group_concat_step, STYPE = text)",
                 "CREATE AGGREGATE group_concat(text, text) (SFUNC = group_concat_step, STYPE = text)"})
            sql(QString::fromLatin1(statement));
    }
}

void AccountSetTest::sql(const QString &statement)
{
    const store::Outcome done = module->exec(statement);
    ASSERT_TRUE(done.ok()) << statement.toStdString() << ": " << done.error().toStdString();
}

QString AccountSetTest::scalar(const QString &query)
{
    const store::Fetched<QVariant> value = module->scalar(query);
    EXPECT_TRUE(value.ok()) << query.toStdString() << ": " << value.error().toStdString();
    return value.value().toString();
}
