#pragma once
// MainWindow "durere": the frame of the signed-in program. It hosts the background child and at
// most one working child, opens children from the navigation bar, runs toolbar, menu and
// context-menu commands on the active child and enables them from what it can run, keeps the
// record navigator and the status bar.

#include "components/CommandRouting.h"
#include "components/WindowCatalogue.h"

#include "components/Workbench.h"
#include "store/DataModule.h" // applySignedInRights reads the session context

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolBox;
class QToolButton;

namespace platform {
class DatabaseServer;
}

class QKeyEvent;

namespace shell {

class Session;

class MainWindow final : public QMainWindow, public components::Workbench {
    Q_OBJECT
public:
    MainWindow(Session &session, components::WindowCatalogue catalogue, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Shows the window where and as it was left (its geometry and bars kept in the settings), or
    // maximized the first time. Its layout is kept when it closes.
    void showAsLeft();
    // What "关于" says: the program, its version and the database engine in use.
    static QString aboutText(const platform::DatabaseServer &server);

    // Workbench
    store::AccountSetData &data() override;
    platform::MessageService &messages() override;
    platform::PrintOutput &printOutput() override;
    platform::Settings &settings() override;
    void attachNavigator(store::Dataset *dataset) override;
    QMenu *listContextMenu(int which) override { return contextMenu(which); }
    bool canImportInto(const QString &dataset) const override
    {
        return m_catalogue.listImport.takes && m_catalogue.listImport.takes(dataset);
    }
    bool importInto(QWidget *parent, const QString &dataset) override
    {
        return canImportInto(dataset) && m_catalogue.listImport.run(*this, parent, dataset);
    }

    // The active working child; nullptr while only the background shows.
    components::ChildWindow *activeChild() const { return m_child; }
    // Opens the window of a navigation entry as the navigation bar does.
    void openEntry(int group, int position);
    QToolButton *navigationButton(int group, int position) const;
    // The entries of the administrators alone (users and rights, the operation log) are enabled
    // for user CLIENTID only when that is the administrator.
    void enableAdministration(int clientId);
    QAction *toolAction(const QString &hint) const; // by the button's current hint
    QMenu *contextMenu(int which) const;            // 1: purchase and sales lists, 2: the others
    QString statusText(int panel) const;

    // Closes the active child as its close button does (after its close query).
    bool closeActiveChild() { return closeChild(true); }
    // Runs a toolbar command on the active child, when it can run it (after its close query
    // where required).
    void route(components::Command command);
    // Applies the menu rights of a user: at showing only disables, at a change of user switches.
    void applyMenuRights(int userId, bool changeOfUser);
    // The signed-in user's menu rights, as at showing.
    void applySignedInRights() { applyMenuRights(data().context.userId, false); }
    // Switches navigation entry 1/0 (the goods) on or off.
    void toggleGoodsEntry();

signals:
    void finished(); // the main window has closed; the program ends

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool commandKeyOverBox(QObject *watched, const QKeyEvent *key) const;
    void saveLayout();
    void buildNavigation();
    void buildActions();
    void buildMenus();
    void buildStatusBar();
    void showSteps();
    bool closeChild(bool askFirst);
    bool sizeGroupsDefined();
    void openChild(const QString &binding, bool sizeCheck);
    void openSummary(const QString &binding, int group, int position);
    void openColourTable();
    void openBackupRestore();
    void changePassword();
    void changeUser();
    // Whether the active child can run COMMAND and the user may have it run.
    bool offers(components::Command command) const;
    // Enables every command button (and with them their menu and context entries), the colour
    // table and the summaries from the active child's present state and the user's rights.
    void updateCommands();
    QAction *addTool(const QString &hint, const QString &icon);
    // Runs a modal dialog of the main window's own; a close asked for meanwhile follows it.
    void runDialog(const std::function<void()> &dialog);
    void closeWhenDialogsReturned();

    Session &m_session;
    components::WindowCatalogue m_catalogue;
    QMdiArea *m_area;
    QMdiSubWindow *m_background = nullptr;
    QPointer<components::ChildWindow> m_child;
    QPointer<QMdiSubWindow> m_childFrame;
    QDockWidget *m_navigationDock = nullptr;
    QToolBox *m_navigation = nullptr;
    QHash<QString, QToolButton *> m_entries; // menuid -> button
    QToolBar *m_toolbar = nullptr;
    QHash<components::Command, QAction *> m_commandActions;
    QAction *m_navigationToggle = nullptr;
    QAction *m_purchaseSummary = nullptr;
    QAction *m_salesSummary = nullptr;
    QAction *m_stockSummary = nullptr;
    QAction *m_colourTable = nullptr;
    QAction *m_importAction = nullptr; // "从Excel导入...", enabled with the active window's import
    QAction *m_navFirst = nullptr, *m_navPrior = nullptr, *m_navNext = nullptr, *m_navLast = nullptr;
    QAction *m_menuNavigation = nullptr, *m_menuToolbar = nullptr;
    QMenu *m_context1 = nullptr;
    QMenu *m_context2 = nullptr;
    QVector<QLabel *> m_panels;
    QPointer<store::Dataset> m_navigatorDataset;
    bool m_frozen = false;
    bool m_closingChild = false;
    bool m_closePending = false; // closing waits for open dialogs to return
    int m_ownDialogs = 0;
    int m_baseLoopLevel = 1; // the event-loop level the window runs in, below every dialog
};

} // namespace shell
