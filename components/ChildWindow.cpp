/*
 * Provides the base behaviour of a workbench child window. Its object name is its binding, it
 * deletes itself when closed, and it keeps a toolbar state whose changes emit commandsChanged. On
 * the first show, each DataGrid remembers its layout in the workbench settings. closeQuery and
 * guardPageChanges keep unsaved row edits from being lost by closing the window or switching tabs.
 */
#include "ChildWindow.h"

#include "DataGrid.h"
#include "Workbench.h"

#include "platform/MessageService.h"

#include <QTabWidget>

namespace components {

ChildWindow::ChildWindow(const QString &binding, Workbench &workbench, QWidget *parent)
    : QWidget(parent), m_workbench(workbench)
{
    setObjectName(binding);
    setAttribute(Qt::WA_DeleteOnClose);
}

bool ChildWindow::canRun(Command command) const
{
    // Unfreeze is allowed whenever Freeze is among the toolbar's commands; it has no entry of its
    // own.
    return m_toolbar.commands.contains(command == Command::Unfreeze ? Command::Freeze : command);
}

void ChildWindow::setToolbarState(const ToolbarState &state)
{
    // An equal state emits nothing, so listeners react only to a real change.
    if (state == m_toolbar)
        return;
    m_toolbar = state;
    emit commandsChanged();
}

void ChildWindow::showEvent(QShowEvent *event)
{
    if (!m_layoutsRemembered) {
        m_layoutsRemembered = true;
        int place = 0;
        for (DataGrid *grid : findChildren<DataGrid *>()) {
            // An unnamed grid is keyed by its position among all grids found. For binding B, an
            // unnamed third grid gets the key "B.2".
            const QString name = grid->objectName().isEmpty() ? QString::number(place) : grid->objectName();
            grid->rememberLayout(&m_workbench.settings(), binding() + QLatin1Char('.') + name);
            ++place;
        }
    }
    QWidget::showEvent(event);
}

bool ChildWindow::closeQuery()
{
    if (!isEditingRows())
        return true;
    const platform::Message question{QStringLiteral("数据已修改,是否保存？"), QStringLiteral("提示信息"),
                                     platform::MessageIcon::Question, platform::MessageButtons::YesNoCancel};
    switch (m_workbench.messages().show(question)) {
    case platform::MessageAnswer::Yes:
        saveEdits();
        return false; // saved (or refused): the window stays open
    case platform::MessageAnswer::No:
        cancelEdits();
        // After the edits are cancelled, the window closes only if editing has actually ended.
        return !isEditingRows();
    default:
        return false;
    }
}

void ChildWindow::guardPageChanges(QTabWidget *tabs, std::function<void(int)> changed)
{
    // The shown page and a reverting flag are shared with the handler; the flag keeps the switch
    // back to the old page from re-entering it.
    auto shown = std::make_shared<int>(tabs->currentIndex());
    auto reverting = std::make_shared<bool>(false);
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs, shown, reverting, changed = std::move(changed)](int index) {
        if (*reverting)
            return;
        if (isEditingRows()) {
            *reverting = true;
            tabs->setCurrentIndex(*shown);
            *reverting = false;
            m_workbench.messages().inform(QStringLiteral("数据资料不完整！"));
            return;
        }
        *shown = index;
        if (changed)
            changed(index);
    });
}

QWidget *ChildWindow::workingGrid() const
{
    QWidget *first = nullptr;
    for (QWidget *w : findChildren<QWidget *>()) {
        if (!w->property("grid").toBool() || !w->isVisible())
            continue;
        if (w->property("workingGrid").toBool())
            return w;
        if (!first)
            first = w;
    }
    return first;
}

platform::MessageService *ChildWindow::messagesFor(const QWidget *widget)
{
    // Walks up the parents to the nearest ChildWindow; returns nullptr when the widget lies in
    // none.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto *child = qobject_cast<const ChildWindow *>(w))
            return &child->workbench().messages();
    return nullptr;
}

} // namespace components
