/*
 * Puts a captioned search line above a DataGrid. On Return it hands the grid's shown columns and
 * the typed text to the grid's dataset as its quick search, rereads the dataset when it is open,
 * and then emits searched.
 */
#include "QuickSearch.h"

#include "BoundControl.h"
#include "DataGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace components {

QuickSearch::QuickSearch(DataGrid *grid, QWidget *parent) : QWidget(parent), m_grid(grid), m_text(new QLineEdit(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto *label = new QLabel(this);
    bindCaption(label, QStringLiteral("查找"), m_text);
    m_text->setClearButtonEnabled(true);
    m_text->setMinimumWidth(160);
    layout->addWidget(label);
    layout->addWidget(m_text);
    layout->addStretch();
    connect(m_text, &QLineEdit::returnPressed, this, &QuickSearch::search);
    // Tab goes from the box to its list, and the list's own place in the order stays as it was.
    setFocusProxy(m_text);
    // The tab order is set only when box and grid share a window, because Qt's tab order cannot
    // span windows.
    if (grid->window() == window())
        QWidget::setTabOrder(m_text, grid);
}

QString QuickSearch::text() const { return m_text->text(); }

void QuickSearch::search()
{
    store::Dataset *list = m_grid->dataset();
    if (!list || list->isEditing())
        return;
    list->setQuickSearch(m_grid->shownColumns(), m_text->text());
    if (list->isOpen())
        list->refresh();
    emit searched();
}

} // namespace components
