/*
 * Main window: a dock of grouped navigation buttons, a toolbar of commands, menus and context
 * menus whose entries press toolbar buttons, and an MDI area holding a frameless background child
 * and the working child. Toolbar commands go through route() to the active child, and
 * updateCommands() enables each button from what that child can run, so every tied entry follows.
 * Opening an entry closes the current child first, with its close query. closeEvent waits for open
 * modal dialogs to return before saving the layout. Menu rights read from the database switch
 * navigation entries, and the summary buttons follow those entries.
 */
#include "MainWindow.h"

#include "PasswordWindow.h"
#include "Session.h"
#include "SignInWindow.h"

#include "components/DataGrid.h"
#include "components/GridExport.h"
#include "platform/MessageService.h"
#include "store/NavigationCatalogue.h"
#include "store/DatasetNames.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDockWidget>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace shell {

using components::Command;
using components::CommandInfo;
using components::toolbarCommands;

namespace {

// BackgroundPanel: the background child that fills the client area while no working child is open.
class BackgroundPanel final : public QWidget {
public:
    explicit BackgroundPanel(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("BackgroundPanel"));
        // A disabled table with no headers, used only to paint the grey background; it takes no
        // input.
        auto *grid = new QTableWidget(this);
        grid->setEnabled(false);
        grid->setStyleSheet(QStringLiteral("QTableWidget { background: #a0a0a0; border: none; }"));
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
    }

protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); } // it refuses to close
};

// The main window's place on the screen and its bars, kept in the settings between runs.
const QString kLayoutGroup = QStringLiteral("Layout");
// Both values are stored as base64 text of Qt's saved geometry and state.
const QString kGeometryKey = QStringLiteral("MainWindow.geometry");
const QString kStateKey = QStringLiteral("MainWindow.state");

// Builds the key m_entries is looked up by: the menuId of an entry carrying only GROUP and
// POSITION.
QString entryKey(int group, int position) { return store::NavigationEntry{group, position, {}, {}, false, {}}.menuId(); }

// A menu or context entry that presses toolbar button TOOL: it is enabled while the button is,
// so neither the entry nor its keys offer what the button does not.
QAction *pressingEntry(QAction *entry, QAction *tool)
{
    // The entry starts in the button's state and follows every later change of it; triggering the
    // entry triggers the button, so the command's handler is reached from one place.
    entry->setEnabled(tool->isEnabled());
    QObject::connect(tool, &QAction::enabledChanged, entry, &QAction::setEnabled);
    QObject::connect(entry, &QAction::triggered, tool, &QAction::trigger);
    return entry;
}

} // namespace

MainWindow::MainWindow(Session &session, components::WindowCatalogue catalogue, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_catalogue(std::move(catalogue)), m_area(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("durere"));
    // The event loop depth at construction, at least 1; closeWhenDialogsReturned treats any deeper
    // loop as a dialog's frame still running.
    m_baseLoopLevel = std::max(1, QThread::currentThread()->loopLevel());
    resize(1280, 800); // the size it takes when brought back from maximized the first time
    setCentralWidget(m_area);
    m_area->installEventFilter(this); // children stay maximised when the client area resizes
    qApp->installEventFilter(this);    // the command keys over a text box (commandKeyOverBox)
    m_area->setBackground(QColor(0x80, 0x80, 0x80));

    // Navigation is built first, since enableAdministration and the summaries' enabling look up
    // its buttons; actions come before menus, which press them.
    buildNavigation();
    buildActions();
    buildMenus();
    buildStatusBar();
    showSteps();
}

MainWindow::~MainWindow() = default;

QString MainWindow::aboutText(const platform::DatabaseServer &server)
{
    const QString engine = server.engine() == platform::Engine::Postgres ? QStringLiteral("PostgreSQL（多工作站）")
                                                                         : QStringLiteral("SQLite（单机）");
    return QStringLiteral("durere\n服装进销存管理系统\n\n程序：tailorbook 版本 %1\n数据库：%2 %3")
        .arg(QStringLiteral(TAILORBOOK_VERSION), engine, server.shownName());
}

void MainWindow::showAsLeft()
{
    platform::Settings &settings = m_session.settings();
    // A missing or unreadable geometry counts as no saved layout: the window opens maximized and
    // the saved bar state is not applied.
    const QByteArray geometry = QByteArray::fromBase64(settings.value(kLayoutGroup, kGeometryKey).toLatin1());
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        showMaximized(); // the first time
        return;
    }
    restoreState(QByteArray::fromBase64(settings.value(kLayoutGroup, kStateKey).toLatin1()));
    show(); // maximized again when it was left so
}

void MainWindow::saveLayout()
{
    platform::Settings &settings = m_session.settings();
    // Latin-1 carries base64 text unchanged, so showAsLeft reads back exactly what is written
    // here.
    settings.setValue(kLayoutGroup, kGeometryKey, QString::fromLatin1(saveGeometry().toBase64()));
    settings.setValue(kLayoutGroup, kStateKey, QString::fromLatin1(saveState().toBase64()));
}

store::AccountSetData &MainWindow::data() { return m_session.data(); }
platform::MessageService &MainWindow::messages() { return m_session.messages(); }
platform::PrintOutput &MainWindow::printOutput() { return m_session.printOutput(); }
platform::Settings &MainWindow::settings() { return m_session.settings(); }

void MainWindow::buildNavigation()
{
    m_navigationDock = new QDockWidget(QStringLiteral("菜单栏"), this);
    m_navigationDock->setObjectName(QStringLiteral("fcOutlookBar1"));
    m_navigationDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_navigation = new QToolBox(m_navigationDock);
    m_navigation->setMinimumWidth(130);
    // One page per group, holding that group's entries in catalogue order; an entry whose group
    // matches no group gets no button.
    for (const store::NavigationGroup &g : store::navigationGroups()) {
        auto *page = new QWidget(m_navigation);
        auto *layout = new QVBoxLayout(page);
        layout->setSpacing(4);
        for (const store::NavigationEntry &e : store::navigationEntries()) {
            if (e.group != g.group)
                continue;
            auto *button = new QToolButton(page);
            button->setText(e.caption);
            button->setObjectName(QStringLiteral("nav") + e.menuId());
            button->setIcon(QIcon(QStringLiteral(":/navigation/%1.svg").arg(e.icon)));
            button->setIconSize(QSize(24, 24));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setAutoRaise(true);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // The click captures group and position by value, and openEntry looks the entry up
            // again from them.
            const int group = e.group, position = e.position;
            connect(button, &QToolButton::clicked, this, [this, group, position] { openEntry(group, position); });
            layout->addWidget(button);
            // Stored under its menuId, the key navigationButton looks up.
            m_entries.insert(e.menuId(), button);
        }
        layout->addStretch();
        m_navigation->addItem(page, g.caption);
    }
    m_navigation->setCurrentIndex(0); // group 1 shows at start
    m_navigationDock->setWidget(m_navigation);
    addDockWidget(Qt::LeftDockWidgetArea, m_navigationDock);
}

QAction *MainWindow::addTool(const QString &hint, const QString &icon)
{
    auto *action = new QAction(hint, this);
    action->setToolTip(hint);
    action->setIconText(hint);
    // With an icon name, the theme's icon is used, falling back to the standard file icon; the
    // toolbar still shows text only.
    if (!icon.isEmpty())
        action->setIcon(QIcon::fromTheme(icon, style()->standardIcon(QStyle::SP_FileIcon)));
    m_toolbar->addAction(action);
    return action;
}

void MainWindow::buildActions()
{
    m_toolbar = addToolBar(QStringLiteral("工具栏"));
    m_toolbar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolbar->setMovable(false);
    // Text-only buttons: the captions say more than generic icons and keep every button in view.
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QFont toolFont = m_toolbar->font();
    // The toolbar text is set to 85% of the font's size, so 10pt becomes 8.5pt.
    toolFont.setPointSizeF(toolFont.pointSizeF() * 0.85);
    m_toolbar->setFont(toolFont);

    m_navigationToggle = addTool(QStringLiteral("菜单栏"), QStringLiteral("view-sidetree"));
    connect(m_navigationToggle, &QAction::triggered, this, [this] {
        m_navigationDock->setVisible(!m_navigationDock->isVisible());
        // The menu's check mark is set from the dock's state after the toggle, so the mark matches
        // the dock.
        m_menuNavigation->setChecked(m_navigationDock->isVisible());
    });
    m_toolbar->addSeparator();
    static const char *const kIcons[] = {"document-print", "document-print-preview"};
    // Print and preview come first on the toolbar, then the editing commands in command order.
    for (Command c : {Command::Print, Command::Preview})
        m_commandActions.insert(c, addTool(c == Command::Print ? QStringLiteral("打印") : QStringLiteral("打印预览"),
                                           QString::fromLatin1(kIcons[c == Command::Print ? 0 : 1])));
    m_toolbar->addSeparator();
    // Every other toolbar command in toolbarCommands order; print and preview are skipped because
    // they are already placed.
    for (const CommandInfo &info : toolbarCommands()) {
        if (info.command == Command::Print || info.command == Command::Preview)
            continue;
        QAction *action = addTool(info.hint, QStringLiteral("document-edit"));
        if (info.command == Command::BatchAudit || info.command == Command::BatchPost)
            action->setVisible(false); // present, never shown
        m_commandActions.insert(info.command, action);
    }
    // Connected after both loops, so print and preview route through route() like the rest.
    for (auto it = m_commandActions.cbegin(); it != m_commandActions.cend(); ++it) {
        const Command command = it.key();
        connect(it.value(), &QAction::triggered, this, [this, command] { route(command); });
    }
    m_toolbar->addSeparator();
    m_purchaseSummary = addTool(QStringLiteral("采购汇总查询"), QStringLiteral("x-office-spreadsheet"));
    m_salesSummary = addTool(QStringLiteral("销售汇总查询"), QStringLiteral("x-office-spreadsheet"));
    m_stockSummary = addTool(QStringLiteral("库存汇总查询"), QStringLiteral("x-office-spreadsheet"));
    m_colourTable = addTool(QStringLiteral("颜色色号对照"), QStringLiteral("preferences-color"));
    // The two numbers match each summary's navigation entry as listed in updateCommands;
    // openSummary does not use them.
    connect(m_purchaseSummary, &QAction::triggered, this, [this] { openSummary(QStringLiteral("PurchaseReportWindow"), 2, 2); });
    connect(m_salesSummary, &QAction::triggered, this, [this] { openSummary(QStringLiteral("SalesReportWindow"), 3, 2); });
    connect(m_stockSummary, &QAction::triggered, this, [this] { openSummary(QStringLiteral("StockQueryWindow"), 4, 4); });
    connect(m_colourTable, &QAction::triggered, this, &MainWindow::openColourTable);
    m_toolbar->addSeparator();
    m_navFirst = addTool(QStringLiteral("第一条"), QStringLiteral("go-first"));
    m_navPrior = addTool(QStringLiteral("上一条"), QStringLiteral("go-previous"));
    m_navNext = addTool(QStringLiteral("下一条"), QStringLiteral("go-next"));
    m_navLast = addTool(QStringLiteral("最后一条"), QStringLiteral("go-last"));
    // The navigator shows arrows, as record navigators do; the hints name them.
    const QStyle::StandardPixmap arrows[] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                             QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
    int arrow = 0;
    for (QAction *a : {m_navFirst, m_navPrior, m_navNext, m_navLast}) {
        a->setIcon(style()->standardIcon(arrows[arrow++]));
        if (auto *button = qobject_cast<QToolButton *>(m_toolbar->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // Turns a Dataset member function into a handler that calls it on the attached dataset, and
    // does nothing while m_navigatorDataset is empty.
    const auto navigate = [this](void (store::Dataset::*move)()) {
        return [this, move] {
            if (m_navigatorDataset)
                (m_navigatorDataset.data()->*move)();
        };
    };
    connect(m_navFirst, &QAction::triggered, this, navigate(&store::Dataset::first));
    connect(m_navPrior, &QAction::triggered, this, navigate(&store::Dataset::prior));
    connect(m_navNext, &QAction::triggered, this, navigate(&store::Dataset::next));
    connect(m_navLast, &QAction::triggered, this, navigate(&store::Dataset::last));
    // No dataset is attached yet, so the four navigation buttons start disabled.
    attachNavigator(nullptr);

    // The two context menus of the document lists; each entry presses the toolbar button and is
    // enabled with it.
    const auto contextEntry = [this](QMenu *menu, const QString &caption, Command command) {
        pressingEntry(menu->addAction(caption), m_commandActions.value(command));
    };
    m_context1 = new QMenu(this);
    m_context2 = new QMenu(this);
    for (QMenu *menu : {m_context1, m_context2}) {
        contextEntry(menu, QStringLiteral("增加(&A)"), Command::Add);
        contextEntry(menu, QStringLiteral("删除(&D)"), Command::Delete);
        contextEntry(menu, QStringLiteral("冲销(&R)"), Command::Reverse);
        contextEntry(menu, QStringLiteral("审核(&I)"), Command::Audit);
        contextEntry(menu, QStringLiteral("取消审核(&U)"), Command::CancelAudit);
    }
    // Only the first context menu carries the posting pair.
    contextEntry(m_context1, QStringLiteral("记帐"), Command::Post);
    contextEntry(m_context1, QStringLiteral("反记帐"), Command::Unpost);
}

void MainWindow::buildMenus()
{
    // Each entry made here presses a toolbar action and shares its enabling; KEYS, when given,
    // becomes the entry's shortcut.
    const auto pressing = [](QMenu *menu, const QString &caption, QAction *tool, const QKeySequence &keys = {}) {
        QAction *a = menu->addAction(caption);
        a->setShortcut(keys);
        return pressingEntry(a, tool);
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    pressing(file, QStringLiteral("打印预览"), m_commandActions[Command::Preview]);
    pressing(file, QStringLiteral("打印(&P)..."), m_commandActions[Command::Print], QKeySequence(QStringLiteral("Ctrl+P")));
    // The import into the active window, which offers it where its list takes one.
    m_importAction = file->addAction(QStringLiteral("从Excel导入..."));
    // Import has no toolbar button; its entry is enabled by updateCommands, and the click still
    // runs it only while offers(Import) holds.
    connect(m_importAction, &QAction::triggered, this, [this] {
        if (offers(Command::Import))
            m_child->run(Command::Import);
    });
    // The export of the active window's working grid, as the grid's own context menu offers it.
    connect(file->addAction(QStringLiteral("导出到Excel...")), &QAction::triggered, this, [this] {
        // Only a DataGrid working grid can be exported; any other grid, or none, leaves the entry
        // doing nothing.
        if (auto *grid = m_child ? qobject_cast<components::DataGrid *>(m_child->workingGrid()) : nullptr)
            components::exportWithDialog(*grid, messages());
    });
    connect(file->addAction(QStringLiteral("退出(&X)...")), &QAction::triggered, this, &QWidget::close);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
    pressing(edit, QStringLiteral("增加(&A)"), m_commandActions[Command::Add], QKeySequence(QStringLiteral("Ctrl+A")));
    pressing(edit, QStringLiteral("修改(&E)"), m_commandActions[Command::Modify], QKeySequence(QStringLiteral("Ctrl+E")));
    pressing(edit, QStringLiteral("删除(&D)"), m_commandActions[Command::Delete], QKeySequence(QStringLiteral("Ctrl+D")));
    pressing(edit, QStringLiteral("保存(&S)"), m_commandActions[Command::Save], QKeySequence(QStringLiteral("Ctrl+S")));
    pressing(edit, QStringLiteral("取消(&Z)"), m_commandActions[Command::Cancel], QKeySequence(QStringLiteral("Ctrl+Z")));
    pressing(edit, QStringLiteral("冲销(&R)"), m_commandActions[Command::Reverse], QKeySequence(QStringLiteral("Ctrl+R")));
    pressing(edit, QStringLiteral("审核(&I)"), m_commandActions[Command::Audit]);
    pressing(edit, QStringLiteral("取消审核(&U)"), m_commandActions[Command::CancelAudit]);
    pressing(edit, QStringLiteral("记帐"), m_commandActions[Command::Post]);
    pressing(edit, QStringLiteral("反记帐"), m_commandActions[Command::Unpost]);
    // Hidden like their toolbar buttons but still tied to them.
    pressing(edit, QStringLiteral("批量审核(&B)"), m_commandActions[Command::BatchAudit])->setVisible(false);
    pressing(edit, QStringLiteral("批量记帐"), m_commandActions[Command::BatchPost])->setVisible(false);

    QMenu *view = menuBar()->addMenu(QStringLiteral("查看(&V)"));
    m_menuNavigation = view->addAction(QStringLiteral("菜单栏"));
    m_menuNavigation->setCheckable(true);
    m_menuNavigation->setChecked(true);
    m_menuNavigation->setShortcut(QKeySequence(Qt::Key_F11));
    connect(m_menuNavigation, &QAction::triggered, m_navigationToggle, [this] {
        // A checkable entry has already flipped its own mark when triggered; flipping it back lets
        // the toolbar button's handler set the mark from the dock's new visibility.
        m_menuNavigation->setChecked(!m_menuNavigation->isChecked()); // the toolbar button keeps it in step
        m_navigationToggle->trigger();
    });
    m_menuToolbar = view->addAction(QStringLiteral("工具栏&T)"));
    m_menuToolbar->setCheckable(true);
    m_menuToolbar->setChecked(true);
    m_menuToolbar->setShortcut(QKeySequence(Qt::Key_F12));
    // The check mark and the toolbar's visibility move together in both directions through
    // toggled.
    connect(m_menuToolbar, &QAction::toggled, m_toolbar, &QWidget::setVisible);

    QMenu *tools = menuBar()->addMenu(QStringLiteral("工具(&T)"));
    pressing(tools, QStringLiteral("冻结字段(&F)..."), m_commandActions[Command::Freeze]);
    pressing(tools, QStringLiteral("最合适列宽(&N)..."), m_commandActions[Command::BestFit]);
    pressing(tools, QStringLiteral("保存列宽(&W)..."), m_commandActions[Command::RestoreWidths]);

    QMenu *system = menuBar()->addMenu(QStringLiteral("系统(&S)"));
    connect(system->addAction(QStringLiteral("更改密码(&J)...")), &QAction::triggered, this, &MainWindow::changePassword);
    connect(system->addAction(QStringLiteral("更换操作人员(&U)...")), &QAction::triggered, this, &MainWindow::changeUser);
    pressing(system, QStringLiteral("库存汇总查询(&Q)..."), m_stockSummary);
    pressing(system, QStringLiteral("采购汇总查询(&Z)..."), m_purchaseSummary);
    pressing(system, QStringLiteral("销售汇总查询(&E)"), m_salesSummary);
    pressing(system, QStringLiteral("颜色与色号对照表(&X)..."), m_colourTable);

    QMenu *help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->addAction(QStringLiteral("帮助(&H)..."))->setShortcut(QKeySequence(Qt::Key_F1));
    help->addAction(QStringLiteral("技术支持(&Y)..."));
    connect(help->addAction(QStringLiteral("关于(&A)...")), &QAction::triggered, this, [this] {
        m_session.messages().show({aboutText(m_session.server()), QStringLiteral("关于")});
    });
}

void MainWindow::buildStatusBar()
{
    // Six fixed-width panels named panel0 to panel5; only the first three are written here, and
    // statusText reads any of them by index.
    for (int width : {250, 200, 200, 50, 80, 50}) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("panel%1").arg(m_panels.size()));
        panel->setFixedWidth(width);
        statusBar()->addWidget(panel);
        m_panels << panel;
    }
}

void MainWindow::showSteps()
{
    auto *background = new BackgroundPanel;
    // The background is added frameless and maximized before any working child, so a working
    // child's frame always opens over it.
    m_background = m_area->addSubWindow(background, Qt::FramelessWindowHint);
    m_background->showMaximized();

    auto &data = m_session.data();
    data.dataSourceName = QStringLiteral("zudururu1");
    const auto &context = data.context;
    m_panels[0]->setText(QStringLiteral("操作人员:") + context.userName);
    m_panels[1]->setText(QStringLiteral("帐套名称:") + context.accountSetName);
    m_panels[2]->setText(QStringLiteral("帐套创建日期:") + context.beginDate);

    applySignedInRights();
    enableAdministration(context.userId);
    updateCommands(); // everything off until a child shows
}

QToolButton *MainWindow::navigationButton(int group, int position) const { return m_entries.value(entryKey(group, position)); }

void MainWindow::enableAdministration(int clientId)
{
    // Positions 0 and 2 of group 6 are enabled only for a client id below 2, so 1 enables them and
    // 2 disables them.
    for (const int position : {0, 2})
        navigationButton(6, position)->setEnabled(clientId < 2);
}

QAction *MainWindow::toolAction(const QString &hint) const
{
    // Found by tooltip, which addTool sets to the hint; the freeze button's tooltip changes with
    // its state, so it is found by the hint it shows now.
    for (QAction *a : m_toolbar->actions())
        if (a->toolTip() == hint)
            return a;
    return nullptr;
}

// Any number other than 1 gives the second menu.
QMenu *MainWindow::contextMenu(int which) const { return which == 1 ? m_context1 : m_context2; }

// A panel number out of range gives an empty string.
QString MainWindow::statusText(int panel) const { return panel >= 0 && panel < m_panels.size() ? m_panels[panel]->text() : QString(); }

void MainWindow::applyMenuRights(int userId, bool changeOfUser)
{
    QSqlQuery q(data().connection());
    q.prepare(QStringLiteral("select * from menu1right  where userid=?"));
    q.addBindValue(userId);
    if (!q.exec()) {
        data().reportError(q.lastError().text());
        return;
    }
    while (q.next()) {
        // Columns are read by position: the fourth holds the right and the second holds the entry
        // code.
        const bool right = q.value(3).toBool();
        const QString code = q.value(1).toString();
        bool groupOk = false, positionOk = false;
        // The code's first character is the group and the next two are the position, so "203"
        // gives group 2, position 3; a non-numeric code or a group outside 1 to 6 is skipped.
        const int group = code.left(1).toInt(&groupOk);
        const int position = code.mid(1, 2).toInt(&positionOk);
        if (!groupOk || !positionOk || group < 1 || group > 6)
            continue;
        // A code naming a position its group does not have changes nothing.
        QToolButton *entry = navigationButton(group, position);
        if (!entry)
            continue;
        // On a change of user each listed entry takes its stored right. At sign-in a right can
        // only disable, so this step never enables an entry.
        if (changeOfUser)
            entry->setEnabled(right);
        else if (!right)
            entry->setEnabled(false);
    }
    updateCommands(); // the summaries follow their entries
}

void MainWindow::toggleGoodsEntry()
{
    // Flips the enabled state of the first entry of group 1.
    QToolButton *goods = navigationButton(1, 0);
    goods->setEnabled(!goods->isEnabled());
}

bool MainWindow::offers(Command command) const
{
    if (!m_child || !m_child->canRun(command))
        return false;
    // Cancelling an audit takes the user's right as well.
    return command != Command::CancelAudit || m_session.data().context.mayCancelAudit;
}

void MainWindow::updateCommands()
{
    for (auto it = m_commandActions.cbegin(); it != m_commandActions.cend(); ++it)
        it.value()->setEnabled(offers(it.key()));
    if (m_importAction)
        m_importAction->setEnabled(offers(Command::Import));
    // With no child, or a child that offers no lookups, the colour table and all three summaries
    // are turned off.
    const bool lookups = m_child && m_child->offersLookups();
    m_colourTable->setEnabled(lookups);
    // Each summary is offered only while its navigation entry is enabled.
    const struct {
        QAction *action;
        int group, position;
    } summaries[] = {{m_purchaseSummary, 2, 2}, {m_salesSummary, 3, 2}, {m_stockSummary, 4, 4}};
    for (const auto &s : summaries)
        s.action->setEnabled(lookups && navigationButton(s.group, s.position)->isEnabled());
}

void MainWindow::attachNavigator(store::Dataset *dataset)
{
    m_navigatorDataset = dataset;
    for (QAction *a : {m_navFirst, m_navPrior, m_navNext, m_navLast})
        a->setEnabled(dataset != nullptr);
}

bool MainWindow::closeChild(bool askFirst)
{
    // Having no child counts as closed.
    if (!m_child)
        return true;
    // Only with askFirst may the child refuse; otherwise it closes without being asked.
    if (askFirst && !m_child->closeQuery())
        return false;
    // The child is told it is closing, the navigator is detached and the freeze button gets back
    // its freeze hint, since the next child starts unfrozen.
    m_child->closing();
    attachNavigator(nullptr);
    m_frozen = false;
    m_commandActions[Command::Freeze]->setToolTip(QStringLiteral("冻结字段"));
    m_commandActions[Command::Freeze]->setIconText(QStringLiteral("冻结字段"));
    QMdiSubWindow *frame = m_childFrame;
    // Cleared before the frame closes, so the destroyed handler sees no active child and
    // eventFilter does not take this close for the user's.
    m_child = nullptr;
    m_childFrame = nullptr;
    if (frame) {
        // m_closingChild marks the close as this method's own; WA_DeleteOnClose then deletes the
        // frame together with the child it holds.
        m_closingChild = true;
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->close();
        m_closingChild = false;
    }
    updateCommands(); // no child: everything off
    return true;
}

bool MainWindow::sizeGroupsDefined()
{
    // Reopened so the check sees the rows stored by now, then closed again; a single row is
    // enough.
    store::Dataset *groups = data().dataset(store::datasets::kSizeGroups);
    groups->close();
    groups->open();
    const bool any = !groups->isEmpty();
    groups->close();
    if (!any)
        messages().inform(QStringLiteral("请先定义好尺码组尺码！"));
    return any;
}

void MainWindow::openChild(const QString &binding, bool sizeCheck)
{
    // An unknown binding gives an empty factory.
    const auto factory = m_catalogue.children.value(binding);
    if (!factory)
        return; // the window of this entry is not part of the program yet
    if (sizeCheck && !sizeGroupsDefined())
        return;
    // The factory builds the child against this window, which then becomes the active child in a
    // frame of its own.
    components::ChildWindow *child = factory(*this);
    m_child = child;
    m_childFrame = m_area->addSubWindow(child);
    // A transparent 16x16 icon, so the frame shows no icon.
    QPixmap noIcon(16, 16);
    noIcon.fill(Qt::transparent);
    m_childFrame->setWindowIcon(QIcon(noIcon));
    // The frame is watched so that its own close button goes through closeChild.
    m_childFrame->installEventFilter(this);
    connect(child, &QObject::destroyed, this, [this] {
        // The navigator is detached only when no other child has become active by the time this
        // one is destroyed.
        if (!m_child)
            attachNavigator(nullptr);
    });
    connect(child, &components::ChildWindow::commandsChanged, this, [this, child] {
        // Only the active child's signal refreshes the toolbar, so a child being replaced cannot
        // change it.
        if (child == m_child)
            updateCommands();
    });
    m_childFrame->showMaximized();
    // activated runs once the frame is shown maximized, and then the toolbar is refreshed for the
    // new child.
    child->activated();
    updateCommands();
}

void MainWindow::openEntry(int group, int position)
{
    const store::NavigationEntry *entry = nullptr;
    // When the catalogue holds more than one entry with this group and position, the last one
    // wins.
    for (const store::NavigationEntry &e : store::navigationEntries())
        if (e.group == group && e.position == position)
            entry = &e;
    if (!entry)
        return;
    if (m_child && m_child->binding() == entry->window)
        return; // already the active window
    // The backup chooser runs as a modal dialog, not as a child, and deals with the open child
    // itself.
    if (entry->window == QLatin1String("BackupRestoreChooser")) {
        openBackupRestore();
        return;
    }
    // An entry whose window is not in the catalogue changes nothing, and the current child stays
    // when its close query refuses.
    if (!m_catalogue.children.contains(entry->window))
        return;
    if (!closeChild(true))
        return;
    openChild(entry->window, entry->sizeCheck);
}

void MainWindow::openSummary(const QString &binding, int, int)
{
    if (!m_catalogue.children.contains(binding))
        return;
    if (!sizeGroupsDefined())
        return;
    if (m_child && m_child->binding() == binding)
        return;
    // The confirmation is asked even when no child is open; closeChild(false) then closes without
    // the child's own query.
    if (!messages().confirm(QStringLiteral("请关闭当前窗口再进行操作！")))
        return;
    closeChild(false);
    openChild(binding, false);
}

void MainWindow::openColourTable()
{
    // While the reference lists window is active, the colour table is refused.
    if (m_child && m_child->binding() == QLatin1String("ReferenceListsWindow")) {
        messages().inform(QStringLiteral("请关闭当前窗口再进行操作！"));
        return;
    }
    // runDialog counts it as this window's own dialog, so a close asked for while it is open waits
    // until it returns.
    if (const auto run = m_catalogue.modals.value(QStringLiteral("ColourCodeTable")))
        runDialog([&] { run(*this, this); });
}

void MainWindow::openBackupRestore()
{
    const auto run = m_catalogue.modals.value(QStringLiteral("BackupRestoreChooser"));
    if (!run)
        return;
    if (m_child) {
        // Two confirmations are needed: one to close the open child, then one that no other user
        // is working.
        if (!messages().confirm(QStringLiteral("请关闭当前窗口再进行操作！")))
            return;
        closeChild(false);
    }
    if (!messages().confirm(QStringLiteral("请确定没有其他操作人员正在使用本系统再进行操作！")))
        return;
    runDialog([&] { run(*this, this); });
}

void MainWindow::changePassword()
{
    runDialog([this] {
        // Runs modally inside runDialog.
        PasswordWindow window(m_session, this);
        window.exec();
    });
}

void MainWindow::changeUser()
{
    // Asked even with no child open, and a no leaves everything as it is.
    if (!messages().confirm(QStringLiteral("请关闭当前窗口再进行操作！")))
        return;
    closeChild(false);
    runDialog([this] {
        ChangeUserDialog window(m_session, this);
        connect(&window, &SignInWindow::userChanged, this, [this](int clientId) {
            // The new user's rights are applied as a change of user, so entries both open and
            // close, and the administration entries follow the new client id.
            applyMenuRights(clientId, true);
            enableAdministration(clientId);
            m_panels[0]->setText(QStringLiteral("操作人员：") + data().context.userName);
        });
        window.run();
    });
}

void MainWindow::route(Command command)
{
    // Finds the command's toolbar entry for its closeQueryFirst flag; a command missing from
    // toolbarCommands, or one not offered, is ignored.
    const auto info = std::find_if(toolbarCommands().cbegin(), toolbarCommands().cend(),
                                   [command](const CommandInfo &c) { return c.command == command; });
    if (info == toolbarCommands().cend() || !offers(command))
        return;
    // A command flagged closeQueryFirst can be stopped by the child's close query.
    if (info->closeQueryFirst && !m_child->closeQuery())
        return;
    if (!m_child)
        return;
    // The freeze button freezes, then unfreezes, in turn.
    const Command run = command == Command::Freeze && m_frozen ? Command::Unfreeze : command;
    // When the child refuses the run, the freeze state and hint stay as they were.
    if (!m_child->run(run))
        return;
    if (command == Command::Freeze) {
        m_frozen = !m_frozen;
        const QString hint = m_frozen ? QStringLiteral("取消冻结") : QStringLiteral("冻结字段");
        m_commandActions[Command::Freeze]->setToolTip(hint);
        m_commandActions[Command::Freeze]->setIconText(hint);
    }
}

// The menu's Ctrl+A, Ctrl+E and Ctrl+D (增加, 修改, 删除) reach their command from a text box of this
// window too (a list's filter, its quick search) whenever the command can run; otherwise the box
// keeps them (select all, end of line, delete). A grid's cell editors leave them to the grid (a
// document's lines take Ctrl+A and Ctrl+D for a line), and Ctrl+Z stays the box's undo: a cancel
// would drop the whole entry being typed.
bool MainWindow::commandKeyOverBox(QObject *watched, const QKeyEvent *key) const
{
    // Only Ctrl on its own counts, so Ctrl+Shift+A and the like stay with the box.
    if (key->modifiers() != Qt::ControlModifier)
        return false;
    Command command;
    switch (key->key()) {
    case Qt::Key_A: command = Command::Add; break;
    case Qt::Key_E: command = Command::Modify; break;
    case Qt::Key_D: command = Command::Delete; break;
    default: return false;
    }
    // Only a line edit in this window counts; boxes in other windows, dialogs among them, keep
    // their keys.
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box || box->window() != this)
        return false;
    for (QWidget *up = box->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<QAbstractItemView *>(up))
            return false;
    const QAction *action = m_commandActions.value(command);
    // The key is taken over only while its toolbar action is enabled, so a command that cannot run
    // leaves the key to the box.
    return action && action->isEnabled();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_area) {
        // The background and the child frame are kept at the viewport's full size; returning false
        // lets the area handle its own resize as well.
        for (QMdiSubWindow *frame : {m_background, m_childFrame.data()})
            if (frame)
                frame->setGeometry(QRect(QPoint(0, 0), m_area->viewport()->size()));
        return false;
    }
    // ShortcutOverride is asked before any shortcut fires, and leaving it unaccepted lets the
    // menu's shortcut take the key.
    if (event->type() == QEvent::ShortcutOverride && commandKeyOverBox(watched, static_cast<QKeyEvent *>(event))) {
        event->ignore(); // not the box's: the menu's shortcut runs
        return true;
    }
    // The child's own close button runs its close query like every other way of closing it.
    if (event->type() == QEvent::Close && watched == m_childFrame && !m_closingChild) {
        event->ignore();
        closeChild(true);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::runDialog(const std::function<void()> &dialog)
{
    // The count nests: a dialog opened from inside another's run keeps it above zero until the
    // outer one returns.
    ++m_ownDialogs;
    dialog();
    --m_ownDialogs;
    // Closing was asked for while the dialog was open: its frame has returned, so close now.
    if (m_ownDialogs == 0 && m_closePending)
        close();
}

void MainWindow::closeWhenDialogsReturned()
{
    if (!m_closePending)
        return;
    // A modal widget still shown, or an event loop deeper than at construction, means some
    // dialog's frame is still on the stack, so the check is tried again after 1 ms.
    if (QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() > m_baseLoopLevel) {
        QTimer::singleShot(1, this, &MainWindow::closeWhenDialogsReturned);
        return;
    }
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A dialog still open runs in a frame below this call, and the window (with the dialog, its
    // child) must not go away under it: the dialogs are closed first, and the window closes once
    // their frames have returned.
    if (QApplication::activeModalWidget()) {
        event->ignore();
        // The pending flag makes runDialog or closeWhenDialogsReturned call close() again once the
        // frames have returned, and that call finds no modal and goes on below.
        m_closePending = true;
        // Each pass takes the topmost modal: a QDialog is rejected, which ends its exec loop, and
        // any other modal widget is hidden.
        while (QWidget *modal = QApplication::activeModalWidget()) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->hide();
        }
        if (m_ownDialogs == 0) // a dialog of a child window: wait until its frame has returned
            QTimer::singleShot(0, this, &MainWindow::closeWhenDialogsReturned);
        return;
    }
    // A close that goes ahead clears the pending flag, so a later runDialog does not close again.
    m_closePending = false;
    if (m_child) {
        // With a child open the user confirms leaving; a no keeps the window open and the child
        // untouched.
        const QString question = m_child->windowTitle() + QStringLiteral("尚未关闭，是否确定退出？");
        if (!messages().confirm(question)) {
            event->ignore();
            return;
        }
        // The child closes without its own close query, since leaving was already confirmed.
        closeChild(false);
    }
    // The layout is saved before the data connection goes, and finished is emitted only once the
    // close is accepted.
    saveLayout();
    data().disconnect();
    event->accept();
    emit finished();
}

} // namespace shell
