#include "PickDialog.h"

#include "DataGrid.h"

#include "store/Dataset.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace components {

PickDialog::PickDialog(store::Dataset *source, const QString &keyColumn, const QVector<GridColumn> &columns,
                       QWidget *parent)
    : QDialog(parent), m_source(source), m_keyColumn(keyColumn)
{
    m_opener = QApplication::focusWidget();
    setWindowTitle(QStringLiteral("查询"));
    setProperty("pickDialog", true);
    setModal(true);
    resize(520, 380);
    if (!source->isOpen())
        source->open();
    m_originalRow = source->currentRow();
    for (QWidget *w = m_opener ? m_opener->parentWidget() : nullptr; w && !m_openerHost; w = w->parentWidget())
        if (w->focusPolicy() != Qt::NoFocus)
            m_openerHost = w;

    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(QStringLiteral("输入要查找的内容"));
    m_search->installEventFilter(this);
    m_grid = new DataGrid(source, this);
    m_grid->setColumns(columns.isEmpty() ? QVector<GridColumn>{{keyColumn, {}, 0}} : columns);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);

    m_searchLabel = new QLabel(QStringLiteral("查找"), this);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_searchLabel);
    searchRow->addWidget(m_search, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { search(text); });
    m_search->setFocus();
}

void PickDialog::setCurrentValue(const QVariant &value)
{
    if (!value.isNull() && !value.toString().isEmpty())
        m_source->locate(m_keyColumn, value, true);
}

void PickDialog::setSearchLabel(const QString &label) { m_searchLabel->setText(label); }

bool PickDialog::search(const QString &text)
{
    return !text.isEmpty() && m_source->locateShowing(m_grid->shownColumns(), text, store::Dataset::TextMatch::Contains);
}

bool PickDialog::selectShowing(const QString &text)
{
    return m_source->locateShowing(m_grid->shownColumns(), text, store::Dataset::TextMatch::Whole);
}

QVariant PickDialog::selectedValue(const QString &column) const
{
    return m_source->valueAt(m_selectedRow, m_source->columnIndex(column));
}

void PickDialog::done(int result)
{
    // Accepting without a row to pick is the same as cancelling.
    if (result == Accepted && m_source->currentRow() < 0)
        result = Rejected;
    if (result == Accepted) {
        m_selectedRow = m_source->currentRow();
    } else {
        m_selectedRow = -1;
        if (m_originalRow >= 0 && m_originalRow < m_source->rowCount())
            m_source->setCurrentRow(m_originalRow);
    }
    QDialog::done(result);
    giveBackFocus();
}

// The window that opened the dialog is active again, with the focus on the widget that had it
// (the grid whose cell was picked, the box whose button was pressed), as a desktop gives it back.
// Without this, a platform with no window manager leaves no window active and keys reach nothing.
void PickDialog::giveBackFocus()
{
    QWidget *to = m_opener;
    if (!to || !to->isVisible()) // an editor closed while the dialog was open: its view
        to = m_openerHost;
    if (!to || !to->isVisible())
        return;
    to->window()->activateWindow();
    to->setFocus(Qt::ActiveWindowFocusReason);
}

// The arrow and page keys in the search box move through the grid's rows.
bool PickDialog::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            QApplication::sendEvent(m_grid, event);
            return true;
        }
    }
    return QDialog::eventFilter(object, event);
}

} // namespace components
