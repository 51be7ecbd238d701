#include "LookupBox.h"

#include "BoundControl.h"
#include "PickDialog.h"

#include "store/Dataset.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace components {

LookupBox::LookupBox(QWidget *parent) : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    m_button->setText(QStringLiteral("..."));
    m_button->setProperty("pickButton", true);
    m_button->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);

    connect(m_edit, &QLineEdit::textChanged, this, &LookupBox::onTyped);
    connect(m_edit, &QLineEdit::editingFinished, this, &LookupBox::onEditingFinished);
    connect(m_button, &QToolButton::clicked, this, &LookupBox::pick);
}

// The line edit outlives this object's own destructor and, losing the focus as it goes, still
// reports that editing finished; nothing of this box may answer it by then.
LookupBox::~LookupBox() { m_edit->disconnect(this); }

void LookupBox::setSource(const LookupSource &source) { m_source = source; }

void LookupBox::bind(store::Dataset *target, const QString &column)
{
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = target;
    m_column = column;
    bindColumn(this, column);
    if (target) {
        for (auto signal : {&store::Dataset::currentChanged, &store::Dataset::stateChanged})
            connect(target, signal, this, &LookupBox::refresh);
        connect(target, &store::Dataset::rowChanged, this, &LookupBox::refresh);
    }
    refresh();
}

QString LookupBox::text() const { return m_edit->text(); }

void LookupBox::setText(const QString &text)
{
    m_edit->setText(text);
    onEditingFinished();
}

void LookupBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_edit->setReadOnly(readOnly);
    m_button->setVisible(!readOnly);
}

bool LookupBox::pick()
{
    if (m_readOnly || !m_source.dataset)
        return false;
    PickDialog dialog(m_source.dataset, m_source.column, m_source.columns, window());
    dialog.setCurrentValue(m_edit->text());
    if (!m_source.searchLabel.isEmpty())
        dialog.setSearchLabel(m_source.searchLabel);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString value = dialog.selectedValue(m_source.column).toString();
    m_refreshing = true;
    m_edit->setText(value);
    m_refreshing = false;
    accept(value, true);
    return true;
}

void LookupBox::onTyped(const QString &text)
{
    if (m_refreshing)
        return;
    if (m_readOnly)
        takeBack();
    else if (m_source.freeText)
        accept(text, false);
}

void LookupBox::onEditingFinished()
{
    const QString text = m_edit->text();
    if (m_refreshing || m_readOnly || m_source.freeText || text == m_accepted)
        return;
    if (text.isEmpty()) {
        accept(text, false);
        return;
    }
    const int row = sourceRowOf(text);
    if (row >= 0 && m_source.dataset->setCurrentRow(row)) {
        const QString value = m_source.dataset->text(m_source.column);
        m_refreshing = true;
        m_edit->setText(value);
        m_refreshing = false;
        accept(value, true);
        return;
    }
    takeBack(); // not a value of the source
}

void LookupBox::takeBack()
{
    m_refreshing = true;
    m_edit->setText(m_accepted);
    m_refreshing = false;
}

int LookupBox::sourceRowOf(const QString &value) const
{
    store::Dataset *source = m_source.dataset;
    if (!source)
        return -1;
    if (!source->isOpen())
        source->open();
    return source->rowOf(m_source.column, value, true);
}

void LookupBox::accept(const QString &value, bool fromSource)
{
    m_accepted = value;
    write(value);
    if (fromSource && m_source.picked)
        m_source.picked(*m_source.dataset);
    emit valueChanged(value);
}

void LookupBox::write(const QString &value)
{
    if (!m_target || m_column.isEmpty() || m_target->text(m_column) == value)
        return;
    m_writing = true; // the dataset starts editing and reports the row: the box shows it already
    m_target->setValue(m_column, value);
    m_writing = false;
}

// Shows the bound column of the target's current row, unless the box already shows it.
void LookupBox::refresh()
{
    if (!m_target || m_writing)
        return;
    const QString text = m_target->text(m_column);
    m_accepted = text;
    if (m_edit->text() == text)
        return;
    m_refreshing = true;
    m_edit->setText(text);
    m_refreshing = false;
}

} // namespace components
