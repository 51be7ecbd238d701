#pragma once
// The base of every working child window of the main program. A child draws no command
// buttons: it keeps a hidden row of them (Button1 …), which the main window presses through
// its routing table. It answers the close query before it is closed or replaced.

#include <QHash>
#include <QWidget>

#include <functional>

class QPushButton;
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

    // Presses the hidden command button; false when the window has no such button.
    bool press(const QString &button);
    bool hasButton(const QString &button) const;

    // May the window close? While rows are being edited it asks "数据已修改,是否保存？": Yes
    // saves and keeps the window open, No cancels the edit and lets it close, Cancel keeps all.
    virtual bool closeQuery();
    // Called when the window is shown in the main window.
    virtual void activated() {}
    // Called once when the window is closed for good (datasets closed, idle preset).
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

    // Adds a hidden command button with its handler.
    QPushButton *addCommand(const QString &button, std::function<void()> handler);

    Workbench &workbench() const { return m_workbench; }

private:
    Workbench &m_workbench;
    QWidget *m_commands;
    QHash<QString, QPushButton *> m_buttons;
};

} // namespace components
