// The main window's commands, freeze toggling, size check and the toolbar's enabled state, with
// stand-in children that record which commands they ran.

#include "components/ChildWindow.h"
#include "platform/ScriptedMessages.h"
#include "shell/MainWindow.h"
#include "shell/Session.h"
#include "store/NavigationCatalogue.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolButton>

#include "../support/SignedInSession.h"

#include <gtest/gtest.h>

namespace {

using components::Command;
using components::ToolbarState;

// Every command with a button, the main window's look-ups beside them.
constexpr ToolbarState kEverything{{Command::Add, Command::Modify, Command::Delete, Command::Save, Command::Cancel,
                                    Command::Reverse, Command::Audit, Command::CancelAudit, Command::Post,
                                    Command::Unpost, Command::Freeze, Command::BestFit, Command::RestoreWidths,
                                    Command::Preview, Command::Print, Command::BatchAudit, Command::BatchPost},
                                   true};

// A child that runs every command it is given by recording it, in the state a test sets.
class RecordingChild final : public components::ChildWindow {
public:
    // Keeps references to the fixture's command list and close flag rather than copies, so the
    // fixture must outlive every child it creates. It starts with every button enabled, so a test
    // only narrows the state when it needs to.
    RecordingChild(const QString &binding, components::Workbench &workbench, QVector<Command> &ran, bool &mayClose)
        : ChildWindow(binding, workbench), m_ran(ran), m_mayClose(mayClose)
    {
        setWindowTitle(binding);
        setToolbarState(kEverything);
    }
    // The flag is read on each call, so a test that flips mayClose changes the answer of a child
    // that is already open.
    bool closeQuery() override { return m_mayClose; }
    // Records the command and reports success without touching the toolbar state, so whatever
    // state a test set stays in force.
    bool run(Command command) override
    {
        m_ran << command;
        return true;
    }
    // Exposes the protected setter so a test can change, from outside, which commands the main
    // window treats as runnable.
    void setState(const ToolbarState &state) { setToolbarState(state); }

private:
    QVector<Command> &m_ran;
    bool &m_mayClose;
};

class MainWindowTest : public ::testing::Test {
protected:
    // Each of the three bindings gets a factory that builds a RecordingChild wired to this
    // fixture's ran and mayClose. The binding pointer captured in the lambda is a string literal,
    // so it stays valid after the loop.
    void SetUp() override
    {
        session = testsupport::signedInSession(folder, messages);
        ASSERT_NE(session, nullptr);
        components::WindowCatalogue catalogue;
        for (const char *binding : {"StockInWindow", "GoodsWindow", "SuppliersWindow"})
            catalogue.children.insert(QString::fromLatin1(binding), [this, binding](components::Workbench &w) {
                return new RecordingChild(QString::fromLatin1(binding), w, ran, mayClose);
            });
        main = std::make_unique<shell::MainWindow>(*session, catalogue);
        main->show();
    }

    // Yields an empty string when no child is active, which is how tests check that an entry
    // opened nothing.
    QString active() const { return main->activeChild() ? main->activeChild()->binding() : QString(); }
    // The static_cast holds only because the catalogue built in SetUp produces nothing but
    // RecordingChild.
    RecordingChild *child() const { return static_cast<RecordingChild *>(main->activeChild()); }
    // Matches menu and entry text exactly, mnemonic marker included (e.g. "编辑(&E)"), and returns
    // the first match or nullptr.
    QAction *menuEntry(const QString &menu, const QString &entry) const
    {
        for (QAction *top : main->menuBar()->actions())
            if (top->text() == menu && top->menu())
                for (QAction *a : top->menu()->actions())
                    if (a->text() == entry)
                        return a;
        return nullptr;
    }
    // Size-checked entries refuse to open until at least one size group row exists, as the first
    // test shows.
    void sizeGroup() { ASSERT_TRUE(session->data().exec(QStringLiteral("insert into Sizegroup(No,SizeGroup) values('01','S-L')"))); }

    // The declaration order matters: members are destroyed in reverse, so the main window and its
    // children go before the session and the folder they use.
    QTemporaryDir folder;
    platform::ScriptedMessages messages;
    std::unique_ptr<shell::Session> session;
    std::unique_ptr<shell::MainWindow> main;
    // Shared by reference with every RecordingChild, so it collects commands from whichever child
    // is active.
    QVector<Command> ran;
    bool mayClose = true;
};

TEST_F(MainWindowTest, SizeCheckedEntriesWaitForASizeGroup)
{
    // Without a size group, the entry shows one message and leaves no child active.
    main->openEntry(4, 0); // 进仓单
    EXPECT_EQ(messages.shownTexts(), QStringList{QStringLiteral("请先定义好尺码组尺码！")});
    EXPECT_EQ(active(), QString());
    main->openEntry(1, 1); // 厂商资料 has no size check
    EXPECT_EQ(active(), QStringLiteral("SuppliersWindow"));
    sizeGroup();
    main->openEntry(4, 0);
    EXPECT_EQ(active(), QStringLiteral("StockInWindow"));
}

TEST_F(MainWindowTest, FreezeTogglesItsHintAndRunsFreezeAndUnfreezeInTurn)
{
    sizeGroup();
    main->openEntry(4, 0);
    // toolAction looks actions up by their current hint, so once the freeze hint flips, the old
    // hint finds nothing.
    main->toolAction(QStringLiteral("冻结字段"))->trigger();
    ASSERT_NE(main->toolAction(QStringLiteral("取消冻结")), nullptr);
    EXPECT_EQ(main->toolAction(QStringLiteral("冻结字段")), nullptr);
    main->toolAction(QStringLiteral("取消冻结"))->trigger();
    EXPECT_NE(main->toolAction(QStringLiteral("冻结字段")), nullptr);
    EXPECT_EQ(ran, (QVector<Command>{Command::Freeze, Command::Unfreeze}));
}

TEST_F(MainWindowTest, CommandsRunOnTheActiveChildAfterTheCloseQueryWhereRequired)
{
    sizeGroup();
    main->openEntry(4, 0);
    const struct {
        const char *hint;
        Command command;
    } buttons[] = {{"增加", Command::Add},     {"冲销", Command::Reverse}, {"审核", Command::Audit},
                   {"取消审核", Command::CancelAudit}, {"记帐", Command::Post}, {"反记帐", Command::Unpost},
                   {"打印", Command::Print},   {"打印预览", Command::Preview}};
    // ran is cleared per button so each trigger must produce exactly its own single command.
    for (const auto &b : buttons) {
        ran.clear();
        QAction *a = main->toolAction(QString::fromUtf8(b.hint));
        ASSERT_TRUE(a && a->isEnabled()) << b.hint;
        a->trigger();
        EXPECT_EQ(ran, QVector<Command>{b.command}) << b.hint;
    }
    // A child that refuses its close query runs no command from 冲销 on, but still runs 增加.
    mayClose = false;
    ran.clear();
    main->toolAction(QStringLiteral("审核"))->trigger();
    main->toolAction(QStringLiteral("增加"))->trigger();
    EXPECT_EQ(ran, QVector<Command>{Command::Add});
    // … nor is it replaced by another window.
    main->openEntry(1, 1);
    EXPECT_EQ(active(), QStringLiteral("StockInWindow"));
}

// A command the active child cannot run in its state is not run, however it is asked for.
TEST_F(MainWindowTest, ACommandTheChildCannotRunIsNotRun)
{
    sizeGroup();
    main->openEntry(4, 0);
    child()->setState({{Command::Add, Command::Modify, Command::Delete}});
    // Routing a command outside the child's state is ignored, whichever path asks for it; only Add
    // is in the state here.
    for (Command c : {Command::Audit, Command::Save, Command::BatchAudit, Command::Freeze})
        main->route(c);
    main->route(Command::Add);
    EXPECT_EQ(ran, QVector<Command>{Command::Add});
}

// The toolbar, its menu and context entries (and so their keys) follow the state of the active
// child as it changes; with no child everything is off.
TEST_F(MainWindowTest, ButtonsAndEntriesFollowTheActiveChildsState)
{
    // on and off hold space-separated toolbar hints expected enabled or disabled in that state.
    struct Case {
        const char *state;
        ToolbarState toolbar;
        const char *on;
        const char *off;
    };
    // The second ToolbarState field decides the look-ups: "everything" sets it and enables 颜色色号对照,
    // while "records" omits it, so 颜色色号对照 and 销售汇总查询 go off even though Add, Modify and Delete are
    // on.
    const Case cases[] = {
        {"everything", kEverything, "打印 增加 审核 取消审核 记帐 冻结字段 颜色色号对照 库存汇总查询", ""},
        {"editing", {{Command::Print, Command::Preview, Command::Save, Command::Cancel, Command::Freeze}, true},
         "打印 保存 取消 冻结字段 颜色色号对照", "增加 修改 审核 记帐"},
        {"records", {{Command::Add, Command::Modify, Command::Delete}}, "增加 修改 删除",
         "打印 保存 审核 冻结字段 颜色色号对照 销售汇总查询"},
        {"modify only", {{Command::Modify}}, "修改", "增加 删除 保存"},
        {"nothing", {}, "", "打印 增加 保存 审核 记帐 冻结字段 库存汇总查询"},
    };
    sizeGroup();
    main->openEntry(4, 0);
    QAction *auditEntry = menuEntry(QStringLiteral("编辑(&E)"), QStringLiteral("审核(&I)"));
    QAction *saveEntry = menuEntry(QStringLiteral("编辑(&E)"), QStringLiteral("保存(&S)"));
    // Searches context menu 2 by its entry text; if several match, the last one is kept.
    QAction *auditContext = nullptr;
    for (QAction *a : main->contextMenu(2)->actions())
        if (a->text() == QStringLiteral("审核(&I)"))
            auditContext = a;
    ASSERT_TRUE(auditEntry && saveEntry && auditContext);
    for (const Case &c : cases) {
        child()->setState(c.toolbar);
        for (const QString &hint : QString::fromUtf8(c.on).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(main->toolAction(hint)->isEnabled()) << hint.toStdString() << " in " << c.state;
        for (const QString &hint : QString::fromUtf8(c.off).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_FALSE(main->toolAction(hint)->isEnabled()) << hint.toStdString() << " in " << c.state;
        // The menu entry and the context entry must mirror the toolbar button's enabled state in
        // every case.
        const bool audits = main->toolAction(QStringLiteral("审核"))->isEnabled();
        EXPECT_EQ(auditEntry->isEnabled(), audits) << c.state;
        EXPECT_EQ(auditContext->isEnabled(), audits) << c.state;
        EXPECT_EQ(saveEntry->isEnabled(), main->toolAction(QStringLiteral("保存"))->isEnabled()) << c.state;
    }
    // Cancel audit follows the user's right; the summaries follow their navigation entries.
    session->data().context.mayCancelAudit = false;
    main->navigationButton(4, 4)->setEnabled(false);
    child()->setState(kEverything);
    EXPECT_FALSE(main->toolAction(QStringLiteral("取消审核"))->isEnabled());
    EXPECT_FALSE(main->toolAction(QStringLiteral("库存汇总查询"))->isEnabled());
    EXPECT_TRUE(main->toolAction(QStringLiteral("销售汇总查询"))->isEnabled());
    // Closed, the child leaves everything off.
    ASSERT_TRUE(main->closeActiveChild());
    for (const char *hint : {"打印", "增加", "保存", "审核", "冻结字段", "颜色色号对照", "销售汇总查询"})
        EXPECT_FALSE(main->toolAction(QString::fromUtf8(hint))->isEnabled()) << hint;
    EXPECT_FALSE(auditEntry->isEnabled());
}

// Each navigation entry shows a picture of its own: drawn (not empty) and unlike every other's.
TEST_F(MainWindowTest, EveryNavigationEntryShowsAPictureOfItsOwn)
{
    // Keyed by the raw image bytes, so the first entry to show a given picture is named when a
    // later one repeats it.
    QHash<QByteArray, QString> seen; // picture bytes -> entry
    for (const store::NavigationEntry &e : store::navigationEntries()) {
        QToolButton *button = main->navigationButton(e.group, e.position);
        ASSERT_NE(button, nullptr) << e.menuId().toStdString();
        // The icon is rendered at the button's own icon size, so the coverage and byte comparisons
        // below are made at that size.
        const QImage picture = button->icon().pixmap(button->iconSize()).toImage();
        ASSERT_FALSE(picture.isNull()) << e.caption.toStdString();
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                drawn += qAlpha(picture.pixel(x, y)) > 0;
        // More than a tenth of the pixels must have nonzero alpha; for a 32×32 icon that is at
        // least 103 of 1024.
        EXPECT_GT(drawn, picture.width() * picture.height() / 10) << e.caption.toStdString();
        // Equal bytes also need the same size and format, so two pictures differing only in those
        // never collide.
        const QByteArray bytes(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes());
        EXPECT_FALSE(seen.contains(bytes)) << e.caption.toStdString() << " looks like " << seen.value(bytes).toStdString();
        seen.insert(bytes, e.caption);
    }
}

} // namespace

// The main window opens maximized the first time; closed in another shape, it opens in that
// shape next time.
TEST(MainWindowLayoutTest, OpensMaximizedFirstThenAsLeft)
{
    QTemporaryDir folder;
    platform::ScriptedMessages messages;
    std::unique_ptr<shell::Session> session = testsupport::signedInSession(folder, messages);
    ASSERT_NE(session, nullptr);
    {
        // The first window lives in its own scope so it is closed and destroyed, and its layout
        // stored, before the second is built.
        shell::MainWindow first(*session, components::WindowCatalogue{});
        first.showAsLeft();
        EXPECT_TRUE(first.isMaximized());
        first.showNormal();
        first.setGeometry(40, 50, 700, 500);
        ASSERT_TRUE(first.close());
    }
    // The shape is kept in the session's settings under the Layout group, key MainWindow.geometry.
    EXPECT_FALSE(session->settings().value(QStringLiteral("Layout"), QStringLiteral("MainWindow.geometry")).isEmpty());
    shell::MainWindow again(*session, components::WindowCatalogue{});
    again.showAsLeft();
    EXPECT_FALSE(again.isMaximized());
    // The restored window is not maximized and has the 700×500 size set before closing.
    EXPECT_EQ(again.size(), QSize(700, 500));
    again.close();
}

// "关于" names the program, its version and the engine of the server in use.
TEST_F(MainWindowTest, AboutNamesProgramVersionAndEngine)
{
    const QString text = shell::MainWindow::aboutText(session->server());
    EXPECT_TRUE(text.contains(QStringLiteral("tailorbook 版本 ") + QStringLiteral(TAILORBOOK_VERSION))) << text.toStdString();
    // The expected engine name is chosen from the server actually in use, so the test passes on
    // either engine.
    const bool postgres = session->server().engine() == platform::Engine::Postgres;
    EXPECT_TRUE(text.contains(postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"))) << text.toStdString();
    EXPECT_TRUE(text.contains(session->server().shownName()));
}
