// Before the account-set choice: a first run makes the demo account set; a lost registry is made
// again from the account sets still in the data folder, and the user is told so.

#include "platform/EmbeddedServer.h"
#include "platform/PostgresServer.h"
#include "platform/ScriptedMessages.h"
#include "shell/Session.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList registered(shell::Session &session)
{
    QStringList list;
    const auto listed = session.accountSets().list();
    for (const auto &set : listed.value())
        list << set.code + QLatin1Char('=') + set.name;
    return list;
}

// Sets the database NAME aside under the name a restore gives it while it puts the new one in place.
void setAside(platform::DatabaseServer &server, const QString &name)
{
    if (server.engine() == platform::Engine::Embedded) {
        const QString file = static_cast<platform::EmbeddedServer &>(server).filePath(name);
        ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".replaced")));
        return;
    }
    auto &postgres = static_cast<platform::PostgresServer &>(server);
    const platform::Fetched<QSqlDatabase> opened = platform::connectPostgres(postgres.address(), QStringLiteral("postgres"));
    ASSERT_TRUE(opened.ok()) << opened.error().toStdString();
    QSqlDatabase db = opened.value();
    const QString database = postgres.databaseName(name);
    EXPECT_TRUE(QSqlQuery(db).exec(QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%1.replaced\"").arg(database)));
    platform::DatabaseServer::closeConnection(db);
}

class StartUpTest : public ::testing::Test {
protected:
    std::unique_ptr<shell::Session> makeSession()
    {
        platform::Settings settings(folder.filePath(QStringLiteral("settings.ini")));
        settings.setDataFolder(folder.filePath(QStringLiteral("data")));
        shell::SessionOptions options{QStringLiteral(TB_BIN_DIR), 0, folder.filePath(QStringLiteral("backup"))};
        return std::make_unique<shell::Session>(settings, messages, options);
    }

    QTemporaryDir folder;
    platform::ScriptedMessages messages;
};

} // namespace

TEST_F(StartUpTest, AFirstRunMakesTheDemoAccountSetQuietly)
{
    auto session = makeSession();
    shell::prepareAccountSets(*session);
    EXPECT_EQ(registered(*session), QStringList{QStringLiteral("001=演示帐套")});
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(messages.failures().isEmpty());
}

TEST_F(StartUpTest, AMissingRegistryIsMadeAgainFromTheAccountSetsLeftAndTheUserIsTold)
{
    auto session = makeSession();
    ASSERT_TRUE(session->accountSets().create(QStringLiteral("ABC"), QStringLiteral("测试公司")).ok());
    ASSERT_TRUE(session->accountSets().create(QStringLiteral("XYZ"), QStringLiteral("其他公司")).ok());
    ASSERT_TRUE(session->server().drop(QStringLiteral("system")).ok());

    messages.setLenient(true);
    shell::prepareAccountSets(*session);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().front().text,
              accountsets::recoveredRegistryText({QStringLiteral("ABC"), QStringLiteral("XYZ")}));
    EXPECT_EQ(registered(*session), (QStringList{QStringLiteral("ABC=ABC"), QStringLiteral("XYZ=XYZ")}));
    // No demo account set is added to the account sets found.
    EXPECT_FALSE(session->server().exists(QStringLiteral("001")));
    EXPECT_TRUE(session->data().connectTo(QStringLiteral("XYZ")));
}

TEST_F(StartUpTest, AnAccountSetACutOffRestoreLeftSetAsideIsPutBackAndTheUserIsTold)
{
    auto session = makeSession();
    shell::prepareAccountSets(*session);
    ASSERT_TRUE(session->accountSets().create(QStringLiteral("ABC"), QStringLiteral("测试公司")).ok());
    // Killed between setting the old database aside and putting the new one in its place.
    setAside(session->server(), QStringLiteral("ABC"));
    ASSERT_FALSE(session->server().exists(QStringLiteral("ABC")));

    auto next = makeSession();
    messages.setLenient(true);
    shell::prepareAccountSets(*next);
    ASSERT_EQ(messages.shownTexts(), QStringList{accountsets::recoveredRestoreText({QStringLiteral("ABC")})});
    EXPECT_TRUE(next->data().connectTo(QStringLiteral("ABC")));
}
