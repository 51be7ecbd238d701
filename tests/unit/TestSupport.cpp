/*
 * Builds a test fixture that creates a fresh account set T01 from the template backup on a
 * database server kept in a temporary folder, then connects a data module to it. Test helpers run
 * statements and read back single values as text.
 */
#include "TestSupport.h"

#include <QSqlError>
#include <QSqlQuery>

QString templateBackup() { return QStringLiteral(TB_DATA_DIR "/template"); }
QString systemBackup() { return QStringLiteral(TB_DATA_DIR "/system"); }

void AccountSetTest::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    server = std::make_unique<platform::DatabaseServer>(folder.path());
    ASSERT_TRUE(server->create(QStringLiteral("T01"), templateBackup(), platform::DatabaseKind::AccountSet).ok);
    module = std::make_unique<store::TDataModule18>(*server, messages);
    ASSERT_TRUE(module->connectTo(QStringLiteral("T01")));
}

void AccountSetTest::sql(const QString &statement)
{
    QString error;
    // The failing statement and its error text go into the assertion message. A fatal assertion
    // here stops only this helper, not the calling test.
    ASSERT_TRUE(module->exec(statement, {}, &error)) << statement.toStdString() << ": " << error.toStdString();
}

QString AccountSetTest::scalar(const QString &query) { return module->scalar(query).toString(); }
