/*
 * Shared helpers for data-layer tests: paths to the bundled backups, the server address taken from
 * TAILORBOOK_SERVER, and SQL that makes either engine refuse inserts. Before each test,
 * AccountSetTest restores account set T01 from the template and connects a data module to it. Its
 * sql, refuse and scalar helpers then run through that module.
 */
#include "TestSupport.h"

#include "store/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

// The paths are fixed at build time by pasting TB_DATA_DIR into the string literal.
QString templateBackup() { return QStringLiteral(TB_DATA_DIR "/template"); }
QString systemBackup() { return QStringLiteral(TB_DATA_DIR "/system"); }

platform::ServerAddress testServerAddress(const QString &folder)
{
    return platform::parseServerAddress(qEnvironmentVariable("TAILORBOOK_SERVER"), folder);
}

QStringList refuseNewRows(store::dialect::Engine engine, const QString &trigger, const QString &table,
                          const QString &condition, const QString &message, Refused when)
{
    QString quoted = message;
    // Single quotes are doubled for the SQL string literal, so don't becomes don''t.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    // The embedded engine gets a single BEFORE INSERT trigger with RAISE(ABORT), so the refusal
    // comes at once whatever WHEN says.
    if (engine == store::dialect::Engine::Embedded)
        return {QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 %3 BEGIN SELECT RAISE(ABORT, '%4'); END")
                    .arg(trigger, table, condition.isEmpty() ? QString() : QStringLiteral("WHEN ") + condition, quoted)};
    // With AtCommit, Postgres gets a deferred constraint trigger, so the insert itself succeeds
    // and the error comes when the transaction commits.
    const QString kind = when == Refused::AtCommit
                             ? QStringLiteral("CONSTRAINT TRIGGER %1 AFTER INSERT ON %2 DEFERRABLE INITIALLY DEFERRED")
                             : QStringLiteral("TRIGGER %1 BEFORE INSERT ON %2");
    // The raising function must exist before the trigger statement that names it, so the caller
    // runs the two statements in order.
    return {QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION '%2'; END $$")
                .arg(trigger, quoted),
            QStringLiteral("CREATE %1 FOR EACH ROW %2 EXECUTE FUNCTION %3()")
                .arg(kind.arg(trigger, table), condition.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(condition),
                     trigger)};
}

QString dropRefusal(store::dialect::Engine engine, const QString &trigger, const QString &table)
{
    // A Postgres trigger belongs to a table, so its DROP must name the table as well.
    return engine == store::dialect::Engine::Postgres ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(trigger, table)
                                                      : QStringLiteral("DROP TRIGGER %1").arg(trigger);
}

void AccountSetTest::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    // The address comes from the environment, and the branch below depends on which engine it
    // selects.
    server = accountsets::openServer(testServerAddress(folder.path()));
    ASSERT_TRUE(server->create(QStringLiteral("T01"), templateBackup(), platform::DatabaseKind::AccountSet).ok());
    module = std::make_unique<store::AccountSetData>(*server, messages);
    ASSERT_TRUE(module->connectTo(QStringLiteral("T01")));
    // The step function skips null values and starts from the first non-null one; the two-argument
    // form joins with a comma, as SQLite's group_concat does by default.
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
    // A fatal failure here ends only this helper, not the calling test, so the later statements in
    // refuse's loop still run.
    ASSERT_TRUE(done.ok()) << statement.toStdString() << ": " << done.error().toStdString();
}

void AccountSetTest::refuse(const QString &trigger, const QString &table, const QString &condition,
                            const QString &message, Refused when)
{
    for (const QString &statement :
         refuseNewRows(store::dialect::engineOf(module->connection()), trigger, table, condition, message, when))
        sql(statement);
}

QString AccountSetTest::scalar(const QString &query)
{
    const store::Fetched<QVariant> value = module->scalar(query);
    EXPECT_TRUE(value.ok()) << query.toStdString() << ": " << value.error().toStdString();
    // The value is returned as text, so an integer 3 reads "3".
    return value.value().toString();
}
