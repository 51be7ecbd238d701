/*
 * Applies criteria when Return or Enter reaches a watched control or one of its children. It
 * filters key presses on each of them and then calls the function it was built with.
 */
#include "ReturnApplies.h"

#include "DateBox.h"
#include "LookupBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

namespace components {

ReturnApplies::ReturnApplies(std::function<void()> apply, QObject *parent) : QObject(parent), m_apply(std::move(apply)) {}

void ReturnApplies::watch(QWidget *control)
{
    m_controls << control;
    control->installEventFilter(this);
    // Only children that exist now are filtered; children created later are not watched.
    for (QWidget *inner : control->findChildren<QWidget *>())
        inner->installEventFilter(this);
}

bool ReturnApplies::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    QWidget *control = nullptr;
    // A later match overwrites an earlier one, so when watched controls are nested, the one
    // watched last wins.
    for (QWidget *c : std::as_const(m_controls))
        if (c && (c == watched || c->isAncestorOf(qobject_cast<QWidget *>(watched))))
            control = c;
    if (!control)
        return false;
    // Returning false leaves the key to the open popup.
    if (auto *box = qobject_cast<QComboBox *>(control); box && box->view()->isVisible())
        return false;
    if (auto *lookup = qobject_cast<LookupBox *>(control); lookup && !lookup->finishTyping())
        return true;
    if (auto *date = qobject_cast<DateBox *>(control); date && !date->finishTyping())
        return true;
    m_apply();
    return true;
}

} // namespace components
