// The first run: start-up fills the demo account set "001" it creates and no other, and the
// document windows show its documents with their lines. With TB_SHOTS set to a folder, the
// receipt window is saved there as a picture (the README's).

#include "app/Windows.h"
#include "components/ChildWindow.h"
#include "components/DataGrid.h"
#include "platform/DatabaseServer.h"
#include "platform/ScriptedMessages.h"
#include "shell/MainWindow.h"
#include "shell/Session.h"
#include "store/DataModule.h"

#include "../support/QueryRows.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DemoWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Settings settings(folder.filePath(QStringLiteral("settings.ini")));
        settings.setDataFolder(folder.filePath(QStringLiteral("data")));
        session = std::make_unique<shell::Session>(settings, messages, shell::SessionOptions{QStringLiteral(TB_BIN_DIR), 0, {}});
    }

    void TearDown() override
    {
        EXPECT_EQ(messages.failures(), QStringList());
        EXPECT_TRUE(messages.pending().isEmpty());
    }

    QString count(const QString &database, const char *table)
    {
        EXPECT_TRUE(session->data().connectTo(database));
        return testsupport::queryRows(session->data().connection(),
                                      QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromUtf8(table)));
    }

    // The rows of QUERY on the registry database `system` (which the data module, made for
    // account sets, does not open).
    QString registry(const QString &query)
    {
        QSqlDatabase db = session->server().open(QStringLiteral("system"));
        EXPECT_TRUE(db.isOpen());
        const QString rows = testsupport::queryRows(db, query);
        platform::DatabaseServer::closeConnection(db);
        return rows;
    }

    // As the account-set choice and the sign-in leave it.
    void signIn(const QString &database)
    {
        store::SessionContext &context = session->data().context;
        const QStringList account = registry(QStringLiteral("SELECT accountname, substr(coalesce(begindate, ''), 1, 10) "
                                                            "FROM account WHERE accountno = '%1'")
                                                  .arg(database))
                                        .split(QLatin1Char(','));
        ASSERT_EQ(account.size(), 2);
        context.CurAccountNo = database;
        context.CurAccountName = account[0];
        context.CurBeginDate = account[1];
        ASSERT_TRUE(session->data().connectTo(database));
        context.CurUser = QStringLiteral("admin");
        context.CurUserId = 1;
        context.CurUnauditRight = true;
    }

    QTemporaryDir folder;
    platform::ScriptedMessages messages;
    std::unique_ptr<shell::Session> session;
};

TEST_F(DemoWindowTest, FirstRunFillsTheDemoAccountSetAndNoOther)
{
    shell::prepareAccountSets(*session);
    ASSERT_TRUE(session->accountSets().create(QStringLiteral("002"), QStringLiteral("新帐套")).ok);
    shell::prepareAccountSets(*session); // not a first run any more: nothing is made or filled again

    const char *tables[] = {"货品", "purchase", "sales", "stock"};
    for (const char *table : tables) {
        EXPECT_NE(count(QStringLiteral("001"), table), QStringLiteral("0")) << table;
        EXPECT_EQ(count(QStringLiteral("002"), table), QStringLiteral("0")) << table;
    }
    EXPECT_EQ(registry(QStringLiteral("SELECT accountno, accountname FROM account ORDER BY accountno")),
              QStringLiteral("001,演示帐套;002,新帐套"));
}

TEST_F(DemoWindowTest, DocumentWindowsShowTheDemoDocumentsWithTheirLines)
{
    shell::prepareAccountSets(*session);
    signIn(QStringLiteral("001"));
    shell::TForm4 main(*session, app::mainProgramWindows());
    main.resize(1280, 760);
    main.show();

    struct Entry {
        int group, position;
        const char *name;
        int row; // the document shown
    };
    const Entry entries[] = {{3, 0, "销售发货单", 3}, {2, 0, "采购收货单", 6}, {4, 0, "进仓单", 4}, {4, 1, "出仓单", 4}};
    for (const Entry &entry : entries) {
        main.openEntry(entry.group, entry.position);
        components::ChildWindow *window = main.activeChild();
        ASSERT_NE(window, nullptr) << entry.name;
        auto *pages = window->findChild<QTabWidget *>();
        ASSERT_NE(pages, nullptr);
        auto *list = qobject_cast<components::DataGrid *>(pages->widget(0)->findChild<components::DataGrid *>());
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->model()->rowCount(), entry.row) << entry.name;
        list->setCurrentIndex(list->model()->index(entry.row, 0));
        pages->setCurrentIndex(1);
        QApplication::processEvents();
        auto *lines = pages->widget(1)->findChild<components::DataGrid *>();
        ASSERT_NE(lines, nullptr);
        EXPECT_GE(lines->model()->rowCount(), 1) << entry.name; // the lines of the document shown

        if (const QString shots = qEnvironmentVariable("TB_SHOTS"); !shots.isEmpty()) {
            QDir().mkpath(shots);
            EXPECT_TRUE(main.grab().save(QDir(shots).filePath(QString::fromUtf8(entry.name) + QStringLiteral(".png"))));
        }
    }
}

} // namespace
