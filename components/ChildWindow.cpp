#include "ChildWindow.h"

#include "Workbench.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace components {

ChildWindow::ChildWindow(const QString &binding, Workbench &workbench, QWidget *parent)
    : QWidget(parent), m_workbench(workbench), m_commands(new QWidget(this))
{
    setObjectName(binding);
    setAttribute(Qt::WA_DeleteOnClose);
    m_commands->setLayout(new QHBoxLayout);
    m_commands->hide();
}

QPushButton *ChildWindow::addCommand(const QString &button, std::function<void()> handler)
{
    auto *b = new QPushButton(button, m_commands);
    b->setObjectName(button);
    connect(b, &QPushButton::clicked, this, [handler = std::move(handler)] { handler(); });
    m_buttons.insert(button, b);
    return b;
}

bool ChildWindow::hasButton(const QString &button) const { return m_buttons.contains(button); }

bool ChildWindow::press(const QString &button)
{
    QPushButton *b = m_buttons.value(button);
    if (!b)
        return false;
    b->click();
    return true;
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
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto *child = qobject_cast<const ChildWindow *>(w))
            return &child->workbench().messages();
    return nullptr;
}

} // namespace components
