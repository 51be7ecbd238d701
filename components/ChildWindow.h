#pragma once
// The base of every working child window of the main program. A child draws no command
// buttons: the main window's toolbar, menus and context menus carry its commands, enabled from
// what the child can run in its present state and run by it. It answers the close query before
// it is closed or replaced.

#include "CommandRouting.h"

#include <QWidget>

#include <functional>

class QTabWidget;

namespace platform {
class MessageService;
}

namespace components {

class Workbench;

class ChildWindow : public QWidget {
    Q_OBJECT
public:
    // BINDING is the window's class name ("PurchaseReceiptWindow"); it is also its object name.
    ChildWindow(const QString &binding, Workbench &workbench, QWidget *parent = nullptr);

    QString binding() const { return objectName(); }

    // Whether the window runs COMMAND in its present state (Unfreeze whenever Freeze): what the
    // main window enables the command's button and entries from.
    bool canRun(Command command) const;
    // Whether the main window's look-ups (the colour table and the summaries) are offered beside
    // the window in its present state.
    bool offersLookups() const { return m_toolbar.lookups; }
    // Runs COMMAND. False when the window leaves it undone: a command its state offers although
    // the window takes no such command (as the order windows' grid tools).
    virtual bool run(Command) { return false; }

    // May the window close? While rows are being edited it asks "数据已修改,是否保存？": Yes
    // saves and keeps the window open, No cancels the edit and lets it close, Cancel keeps all.
    virtual bool closeQuery();
    // Called when the window is shown in the main window.
    virtual void activated() {}
    // Called once when the window is closed for good (datasets closed).
    virtual void closing() {}
    // The grid that row and cell commands work on: the line grid of a document page, the
    // grid of a sub-list page while it shows, otherwise the visible list. By default the
    // first visible grid (a widget with the property "grid"), preferring one marked
    // "workingGrid".
    virtual QWidget *workingGrid() const;

    // The message service of the child window that holds WIDGET (through its parents, dialogs
    // included); nullptr outside any child window.
    static platform::MessageService *messagesFor(const QWidget *widget);

protected:
    // What the close query and the page guard ask of a window that edits rows.
    virtual bool isEditingRows() const { return false; }
    virtual void saveEdits() {}
    virtual void cancelEdits() {}
    // While rows are being edited TABS keeps its page: a change is taken back and the user told
    // "数据资料不完整！". CHANGED runs for every change that stands.
    void guardPageChanges(QTabWidget *tabs, std::function<void(int)> changed);

    // The toolbar state of the window's present state (a row of the window shape's table);
    // commandsChanged() tells the main window when it changes.
    void setToolbarState(const ToolbarState &state);

    Workbench &workbench() const { return m_workbench; }

    // The first time the window shows, each of its grids takes the column layout the user left
    // it in, kept under the window's binding and the grid's object name (or its place among the
    // window's grids).
    void showEvent(QShowEvent *event) override;

signals:
    // What canRun or offersLookups answer has changed.
    void commandsChanged();

private:
    Workbench &m_workbench;
    ToolbarState m_toolbar; // nothing offered until the window sets its state
    bool m_layoutsRemembered = false;
};

} // namespace components
