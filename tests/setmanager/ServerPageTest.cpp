// The account-set manager's server page: "单机" is the embedded server, "网络" a PostgreSQL server
// named "host" or "host:port" in its box. The server chosen is written to the settings and the
// later pages work on it; a server that cannot be reached leaves the page, the settings and the
// wizard's server as they were.

#include "accountsets/AccountSets.h"
#include "accountsets/BackupRestoreForm.h"
#include "platform/ScriptedMessages.h"
#include "platform/Settings.h"
#include "setmanager/Wizard.h"
#include "setmanager/WizardPage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::Engine;

const QString kNext = QStringLiteral("下一步（N）");

// TAILORBOOK_SERVER overrides the settings' server: it is unset while a test runs, so that the
// settings say what the page wrote.
class ServerVariableUnset final {
public:
    ServerVariableUnset() : m_saved(qgetenv("TAILORBOOK_SERVER")) { qunsetenv("TAILORBOOK_SERVER"); }
    ~ServerVariableUnset()
    {
        if (!m_saved.isEmpty())
            qputenv("TAILORBOOK_SERVER", m_saved);
    }
    ServerVariableUnset(const ServerVariableUnset &) = delete;
    ServerVariableUnset &operator=(const ServerVariableUnset &) = delete;
    QString saved() const { return QString::fromUtf8(m_saved); }

private:
    QByteArray m_saved;
};

QByteArray fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ServerPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        messages.setLenient(true);
    }

    void TearDown() override
    {
        if (manager)
            manager->end();
    }

    // Starts the wizard with the settings in SETTINGSPATH, on an embedded server of a folder of
    // its own that the settings do not name.
    void startWizard(const QString &settingsPath)
    {
        settings = std::make_unique<platform::Settings>(settingsPath);
        settings->setDataFolder(dataFolder());
        platform::ServerAddress start;
        start.folder = folder.filePath(QStringLiteral("start"));
        std::unique_ptr<platform::DatabaseServer> server = accountsets::openServer(start);
        server->setBackupFolder(backupFolder());
        manager = std::make_unique<setmanager::Manager>(std::move(server), *settings, messages, QStringLiteral(TB_BIN_DIR));
        manager->start();
    }
    void startWizard() { startWizard(folder.filePath(QStringLiteral("settings.ini"))); }

    QString dataFolder() const { return folder.filePath(QStringLiteral("data")); }
    QString backupFolder() const { return folder.filePath(QStringLiteral("backup")); }
    QString pageName() const { return manager->visiblePage() ? manager->visiblePage()->objectName() : QString(); }

    // Presses the button of the page shown whose caption, without its "&", is CAPTION.
    void click(const QString &caption)
    {
        for (QAbstractButton *button : manager->visiblePage()->findChildren<QAbstractButton *>())
            if (button->isVisible() && button->isEnabled() && button->text().remove(QLatin1Char('&')) == caption) {
                button->click();
                return;
            }
        FAIL() << "no button " << caption.toStdString() << " on " << pageName().toStdString();
    }

    // From the task page: TASK, then on the server page CHOICE with NAME in its box.
    void chooseServer(const QString &task, const QString &choice, const QString &name = {})
    {
        click(task);
        click(kNext);
        ASSERT_EQ(pageName(), QStringLiteral("ServerPage"));
        click(choice);
        if (!name.isEmpty())
            manager->visiblePage()->findChild<QComboBox *>()->setEditText(name);
        click(kNext);
    }

    ServerVariableUnset serverVariable;
    QTemporaryDir folder;
    platform::ScriptedMessages messages;
    std::unique_ptr<platform::Settings> settings;
    std::unique_ptr<setmanager::Manager> manager;
};

TEST_F(ServerPageTest, ANetworkServerThatCannotBeReachedKeepsThePageTheSettingsAndTheServer)
{
    startWizard();
    const QByteArray before = fileText(settings->filePath());
    platform::DatabaseServer *const server = &manager->server();
    const QString noSuchName = QStringLiteral("服务器连接失败！可能是所输入的服务器名有误，请重新输入。");
    const QString noConnection = QStringLiteral("服务器连接失败！请检查数据库连接!");
    const struct {
        const char *name;
        QString message;
    } cases[] = {
        {"", QStringLiteral("服务器名不能为空！")},
        {"no-such-host.invalid", noSuchName},
        {"localhost:db", noSuchName},
        {"localhost:70000", noSuchName},
        {"127.0.0.1:1", noConnection},
        // A socket folder is not looked up as a name: it is tried, and nothing answers there.
        {"/no-such-socket-folder", noConnection},
    };
    click(QStringLiteral("备 份 数 据 帐 套"));
    click(kNext);
    click(QStringLiteral("网络"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        manager->visiblePage()->findChild<QComboBox *>()->setEditText(QString::fromUtf8(c.name));
        click(kNext);
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown().front().text, c.message);
        EXPECT_EQ(messages.shown().front().caption, QStringLiteral("信息提示"));
        EXPECT_EQ(pageName(), QStringLiteral("ServerPage"));
        EXPECT_EQ(fileText(settings->filePath()), before);
        EXPECT_EQ(&manager->server(), server);
    }
}

// The embedded server of the settings' data folder replaces the one the wizard started on; the
// account sets listed and backed up are that server's, into the same backup folder.
TEST_F(ServerPageTest, LocalWritesTheEmbeddedServerAndTheLaterPagesWorkOnIt)
{
    startWizard();
    platform::ServerAddress earlier;
    earlier.engine = Engine::Postgres;
    earlier.host = QStringLiteral("/no-such-socket-folder");
    ASSERT_TRUE(settings->setServerAddress(earlier));
    {
        platform::ServerAddress local;
        local.folder = dataFolder();
        const std::unique_ptr<platform::DatabaseServer> server = accountsets::openServer(local);
        accountsets::AccountSets sets(*server, {QStringLiteral(TB_BIN_DIR)});
        ASSERT_TRUE(sets.ensureRegistry().result.ok());
        ASSERT_TRUE(sets.create(QStringLiteral("ABC"), QStringLiteral("测试公司")).ok());
    }

    chooseServer(QStringLiteral("备 份 数 据 帐 套"), QStringLiteral("单机"));
    EXPECT_EQ(settings->value(QStringLiteral("Server"), QStringLiteral("Engine")), QStringLiteral("embedded"));
    EXPECT_EQ(settings->serverAddress().engine, Engine::Embedded);
    EXPECT_EQ(manager->server().engine(), Engine::Embedded);
    EXPECT_EQ(manager->server().backupFolder(), backupFolder());
    ASSERT_EQ(pageName(), QStringLiteral("ChoicePage"));
    click(QStringLiteral("下一步(N)"));
    ASSERT_EQ(pageName(), QStringLiteral("BackupPage"));
    manager->visiblePage()->findChild<accountsets::FileBox *>()->setText(QStringLiteral("abc.bak"));
    click(QStringLiteral("下一步(N)"));
    ASSERT_FALSE(messages.shown().isEmpty());
    EXPECT_EQ(messages.shown().last().text, QStringLiteral("数据库备份完毕！"));
    EXPECT_TRUE(platform::DatabaseServer::verifyBackup(QDir(backupFolder()).filePath(QStringLiteral("abc.bak")),
                                                       platform::DatabaseKind::AccountSet));
}

TEST_F(ServerPageTest, SettingsThatCannotBeWrittenAreToldAndThePageStays)
{
    startWizard(QStringLiteral("/proc/tailorbook-cannot-write/settings.ini"));
    platform::DatabaseServer *const server = &manager->server();
    chooseServer(QStringLiteral("创 建 数 据 帐 套"), QStringLiteral("单机"));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown().front().text.contains(QStringLiteral("/proc/tailorbook-cannot-write/settings.ini")));
    EXPECT_EQ(pageName(), QStringLiteral("ServerPage"));
    EXPECT_EQ(&manager->server(), server);
}

// On the PostgreSQL server TAILORBOOK_SERVER names (its host and port typed in the box, the role
// and a prefix of this test's own already in the settings), the registry is made there.
TEST_F(ServerPageTest, NetworkWritesThePostgresServerAndTheLaterPagesWorkOnIt)
{
    if (serverVariable.saved().isEmpty())
        GTEST_SKIP() << "TAILORBOOK_SERVER names no PostgreSQL server";
    const platform::ServerAddress named = platform::parseServerAddress(serverVariable.saved(), folder.path());
    if (named.engine != Engine::Postgres)
        GTEST_SKIP() << "TAILORBOOK_SERVER names no PostgreSQL server";
    startWizard();
    platform::ServerAddress earlier = named;
    earlier.host = QStringLiteral("/no-such-socket-folder");
    earlier.port = 1;
    ASSERT_TRUE(settings->setServerAddress(earlier));

    chooseServer(QStringLiteral("创 建 数 据 帐 套"), QStringLiteral("网络"), QStringLiteral("%1:%2").arg(named.host).arg(named.port));
    const platform::ServerAddress written = settings->serverAddress();
    EXPECT_EQ(settings->value(QStringLiteral("Server"), QStringLiteral("Engine")), QStringLiteral("postgresql"));
    EXPECT_EQ(written.host, named.host);
    EXPECT_EQ(written.port, named.port);
    EXPECT_EQ(written.role, named.role);
    EXPECT_EQ(written.prefix, named.prefix);
    EXPECT_EQ(manager->server().engine(), Engine::Postgres);
    EXPECT_EQ(manager->server().shownName(), named.shownName());
    EXPECT_EQ(pageName(), QStringLiteral("CreatePage"));
    EXPECT_TRUE(manager->server().exists(QStringLiteral("system")));
    if (manager->server().engine() == Engine::Postgres)
        (void)manager->server().drop(QStringLiteral("system")); // cleaning up the shared server
}

} // namespace

// Return takes "下一步", the default button of each page, from the task to its end.
TEST_F(ServerPageTest, ReturnGoesOnOnEveryPage)
{
    startWizard();
    {
        platform::ServerAddress local;
        local.folder = dataFolder();
        const std::unique_ptr<platform::DatabaseServer> server = accountsets::openServer(local);
        accountsets::AccountSets sets(*server, {QStringLiteral(TB_BIN_DIR)});
        ASSERT_TRUE(sets.ensureRegistry().result.ok());
        ASSERT_TRUE(sets.create(QStringLiteral("ABC"), QStringLiteral("测试公司")).ok());
    }
    const auto pressReturn = [this] {
        QWidget *page = manager->visiblePage();
        QWidget *target = page->focusWidget() ? page->focusWidget() : page;
        QTest::keyClick(target, Qt::Key_Return);
    };
    click(QStringLiteral("备 份 数 据 帐 套"));
    pressReturn();
    ASSERT_EQ(pageName(), QStringLiteral("ServerPage"));
    click(QStringLiteral("单机"));
    pressReturn();
    ASSERT_EQ(pageName(), QStringLiteral("ChoicePage"));
    pressReturn();
    ASSERT_EQ(pageName(), QStringLiteral("BackupPage"));
    manager->visiblePage()->findChild<accountsets::FileBox *>()->setText(QStringLiteral("abc.bak"));
    pressReturn();
    ASSERT_FALSE(messages.shown().isEmpty());
    EXPECT_EQ(messages.shown().last().text, QStringLiteral("数据库备份完毕！"));
}
