// The main window's routing, freeze toggling, size check and presets, with stand-in children
// that record which hidden buttons were pressed.

#include "components/ChildWindow.h"
#include "platform/ScriptedMessages.h"
#include "shell/MainWindow.h"
#include "shell/Session.h"
#include "store/NavigationCatalogue.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>

#include "../support/SignedInSession.h"

#include <gtest/gtest.h>

namespace {

// A child that takes every routed button and records the presses.
class RecordingChild final : public components::ChildWindow {
public:
    RecordingChild(const QString &binding, components::Workbench &workbench, QStringList &pressed, bool &mayClose)
        : ChildWindow(binding, workbench), m_mayClose(mayClose)
    {
        setWindowTitle(binding);
        for (int i = 1; i <= 40; ++i) {
            const QString name = QStringLiteral("Button%1").arg(i);
            addCommand(name, [&pressed, name] { pressed << name; });
        }
    }
    bool closeQuery() override { return m_mayClose; }

private:
    bool &m_mayClose;
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session = testsupport::signedInSession(folder, messages);
        ASSERT_NE(session, nullptr);
        components::WindowCatalogue catalogue;
        for (const char *binding : {"StockInWindow", "GoodsWindow", "SuppliersWindow"})
            catalogue.children.insert(QString::fromLatin1(binding), [this, binding](components::Workbench &w) {
                return new RecordingChild(QString::fromLatin1(binding), w, pressed, mayClose);
            });
        main = std::make_unique<shell::MainWindow>(*session, catalogue);
        main->show();
    }

    QString active() const { return main->activeChild() ? main->activeChild()->binding() : QString(); }
    void sizeGroup() { ASSERT_TRUE(session->data().exec(QStringLiteral("insert into Sizegroup(No,SizeGroup) values('01','S-L')"))); }

    QTemporaryDir folder;
    platform::ScriptedMessages messages;
    std::unique_ptr<shell::Session> session;
    std::unique_ptr<shell::MainWindow> main;
    QStringList pressed;
    bool mayClose = true;
};

TEST_F(MainWindowTest, SizeCheckedEntriesWaitForASizeGroup)
{
    main->openEntry(4, 0); // 进仓单
    EXPECT_EQ(messages.shownTexts(), QStringList{QStringLiteral("请先定义好尺码组尺码！")});
    EXPECT_EQ(active(), QString());
    main->openEntry(1, 1); // 厂商资料 has no size check
    EXPECT_EQ(active(), QStringLiteral("SuppliersWindow"));
    sizeGroup();
    main->openEntry(4, 0);
    EXPECT_EQ(active(), QStringLiteral("StockInWindow"));
}

TEST_F(MainWindowTest, FreezeTogglesItsHintAndPressesBothButtonsInTurn)
{
    sizeGroup();
    main->openEntry(4, 0);
    main->applyPreset(components::ToolbarPreset::Button2);
    main->toolAction(QStringLiteral("冻结字段"))->trigger();
    ASSERT_NE(main->toolAction(QStringLiteral("取消冻结")), nullptr);
    EXPECT_EQ(main->toolAction(QStringLiteral("冻结字段")), nullptr);
    main->toolAction(QStringLiteral("取消冻结"))->trigger();
    EXPECT_NE(main->toolAction(QStringLiteral("冻结字段")), nullptr);
    EXPECT_EQ(pressed, (QStringList{QStringLiteral("Button29"), QStringLiteral("Button30")}));
}

TEST_F(MainWindowTest, CommandsPressTheRoutedButtonAfterTheCloseQueryWhereRequired)
{
    sizeGroup();
    main->openEntry(4, 0);
    main->applyPreset(components::ToolbarPreset::Button2);
    const struct {
        const char *hint;
        const char *button;
    } routes[] = {{"增加", "Button1"}, {"冲销", "Button28"}, {"审核", "Button21"}, {"取消审核", "Button23"},
                  {"记帐", "Button24"}, {"反记帐", "Button26"}, {"打印", "Button35"}, {"打印预览", "Button34"}};
    for (const auto &r : routes) {
        pressed.clear();
        QAction *a = main->toolAction(QString::fromUtf8(r.hint));
        ASSERT_TRUE(a && a->isEnabled()) << r.hint;
        a->trigger();
        EXPECT_EQ(pressed, QStringList{QString::fromLatin1(r.button)}) << r.hint;
    }
    // A child that refuses its close query takes no command from 冲销 on, but still takes 增加.
    mayClose = false;
    pressed.clear();
    main->toolAction(QStringLiteral("审核"))->trigger();
    main->toolAction(QStringLiteral("增加"))->trigger();
    EXPECT_EQ(pressed, QStringList{QStringLiteral("Button1")});
    // … nor is it replaced by another window.
    main->openEntry(1, 1);
    EXPECT_EQ(active(), QStringLiteral("StockInWindow"));
}

TEST_F(MainWindowTest, PresetsSwitchTheToolbarGroups)
{
    struct Case {
        components::ToolbarPreset preset;
        const char *on;
        const char *off;
    };
    const Case cases[] = {
        {components::ToolbarPreset::Button2, "打印 增加 审核 取消审核 记帐 冻结字段", "保存 取消"},
        {components::ToolbarPreset::Button4, "打印 保存 取消", "增加 修改 审核 记帐"},
        {components::ToolbarPreset::Button9, "增加 修改 删除", "打印 保存 审核 冻结字段"},
        {components::ToolbarPreset::Button12, "保存 取消", "增加 删除"},
        {components::ToolbarPreset::Button8, "修改", "增加 删除 保存"},
        {components::ToolbarPreset::Button1, "", "打印 增加 保存 审核 记帐 冻结字段 库存汇总查询"},
    };
    for (const Case &c : cases) {
        main->applyPreset(c.preset);
        for (const QString &hint : QString::fromUtf8(c.on).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(main->toolAction(hint)->isEnabled()) << hint.toStdString() << " preset " << int(c.preset);
        for (const QString &hint : QString::fromUtf8(c.off).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_FALSE(main->toolAction(hint)->isEnabled()) << hint.toStdString() << " preset " << int(c.preset);
    }
    // Cancel audit follows the user's right; the summaries follow their navigation entries.
    session->data().context.mayCancelAudit = false;
    main->navigationButton(4, 4)->setEnabled(false);
    main->applyPreset(components::ToolbarPreset::Button2);
    EXPECT_FALSE(main->toolAction(QStringLiteral("取消审核"))->isEnabled());
    EXPECT_FALSE(main->toolAction(QStringLiteral("库存汇总查询"))->isEnabled());
    EXPECT_TRUE(main->toolAction(QStringLiteral("销售汇总查询"))->isEnabled());
}

// Each navigation entry shows a picture of its own: drawn (not empty) and unlike every other's.
TEST_F(MainWindowTest, EveryNavigationEntryShowsAPictureOfItsOwn)
{
    QHash<QByteArray, QString> seen; // picture bytes -> entry
    for (const store::NavigationEntry &e : store::navigationEntries()) {
        QToolButton *button = main->navigationButton(e.group, e.position);
        ASSERT_NE(button, nullptr) << e.menuId().toStdString();
        const QImage picture = button->icon().pixmap(button->iconSize()).toImage();
        ASSERT_FALSE(picture.isNull()) << e.caption.toStdString();
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                drawn += qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_GT(drawn, picture.width() * picture.height() / 10) << e.caption.toStdString();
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
        shell::MainWindow first(*session, components::WindowCatalogue{});
        first.showAsLeft();
        EXPECT_TRUE(first.isMaximized());
        first.showNormal();
        first.setGeometry(40, 50, 700, 500);
        ASSERT_TRUE(first.close());
    }
    EXPECT_FALSE(session->settings().value(QStringLiteral("Layout"), QStringLiteral("MainWindow.geometry")).isEmpty());
    shell::MainWindow again(*session, components::WindowCatalogue{});
    again.showAsLeft();
    EXPECT_FALSE(again.isMaximized());
    EXPECT_EQ(again.size(), QSize(700, 500));
    again.close();
}

// "关于" names the program, its version and the engine of the server in use.
TEST_F(MainWindowTest, AboutNamesProgramVersionAndEngine)
{
    const QString text = shell::MainWindow::aboutText(session->server());
    EXPECT_TRUE(text.contains(QStringLiteral("tailorbook 版本 ") + QStringLiteral(TAILORBOOK_VERSION))) << text.toStdString();
    const bool postgres = session->server().engine() == platform::Engine::Postgres;
    EXPECT_TRUE(text.contains(postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"))) << text.toStdString();
    EXPECT_TRUE(text.contains(session->server().shownName()));
}
