/*
 * Sets and reads the dynamic properties that let tools find controls: the bind functions set them,
 * and findBoundControl searches a window's descendants by them.
 */
#include "BoundControl.h"

#include <QLabel>
#include <QWidget>

namespace components {

void bindColumn(QWidget *control, const QString &column) { control->setProperty(kColumnProperty, column); }

void bindCaption(QLabel *label, const QString &caption, QWidget *control)
{
    label->setText(caption);
    label->setProperty(kCaptionProperty, caption);
    label->setBuddy(control);
}

void bindListCaption(QLabel *label, const QString &caption, QWidget *grid)
{
    label->setText(caption);
    label->setBuddy(grid);
    grid->setProperty(kListCaptionProperty, caption);
}

QString boundColumn(const QWidget *control) { return control->property(kColumnProperty).toString(); }

QWidget *findBoundControl(QWidget *root, const QString &columnOrCaption)
{
    if (!root)
        return nullptr;
    // Visibility is judged relative to ROOT, so a control on a hidden tab page never matches.
    const auto shown = [root](const QWidget *w) { return w->isVisibleTo(root); };
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    // Column matches are tried across all widgets first. A caption match is used only when no
    // visible control bound to that column exists, so a control bound to "name" wins over a label
    // captioned "name".
    for (QWidget *w : widgets) {
        const QVariant column = w->property(kColumnProperty);
        if (column.isValid() && column.toString().compare(columnOrCaption, Qt::CaseInsensitive) == 0 && shown(w))
            return w;
    }
    for (QWidget *w : widgets) {
        auto *label = qobject_cast<QLabel *>(w);
        // Captions compare case-sensitively, unlike columns, and both the label and its buddy must
        // be visible.
        if (label && label->buddy() && label->property(kCaptionProperty).toString() == columnOrCaption
            && shown(label) && shown(label->buddy()))
            return label->buddy();
    }
    return nullptr;
}

} // namespace components
