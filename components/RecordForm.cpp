/*
 * Lays out caption and editor pairs in a two-column grid inside a scroll area, with editors made
 * by a DataBinding on the dataset. Captions are kept by lower-cased column, so later calls ignore
 * case, and hiding, renaming or reading a row goes through its label and the label's buddy editor.
 */
#include "RecordForm.h"

#include "BoundControl.h"

#include <QGridLayout>
#include <QLabel>

namespace components {

RecordForm::RecordForm(store::Dataset *dataset, QWidget *parent)
    : QScrollArea(parent), m_binding(new DataBinding(dataset, this)), m_form(new QWidget(this)),
      m_layout(new QGridLayout(m_form))
{
    m_binding->setReadOnly(true);
    m_layout->setColumnStretch(1, 1);
    m_layout->setHorizontalSpacing(8);
    m_layout->setVerticalSpacing(4);
    m_layout->setRowStretch(0, 1); // moves down as rows are added, keeping them at the top
    setWidget(m_form);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    connect(m_binding, &DataBinding::edited, this, &RecordForm::edited);
}

QWidget *RecordForm::addRow(const QString &column, const QString &caption, EditorKind kind,
                                 const EditorOptions &options)
{
    const int row = int(m_captions.size());
    QWidget *editor = m_binding->addEditor(column, kind, options, m_form);
    auto *label = new QLabel(m_form);
    bindCaption(label, caption, editor);
    // The new row stops stretching and the empty row below it takes the stretch: after three rows,
    // rows 0 to 2 have stretch 0 and row 3 has 1, so spare height gathers below the last editor.
    m_layout->setRowStretch(row, 0);
    // A memo's caption sits at the top of the taller editor, and a check box stays at the left
    // instead of filling the column.
    m_layout->addWidget(label, row, 0, kind == EditorKind::Memo ? Qt::AlignTop : Qt::Alignment());
    m_layout->addWidget(editor, row, 1, kind == EditorKind::CheckBox ? Qt::AlignLeft : Qt::Alignment());
    m_layout->setRowStretch(row + 1, 1);
    // Adding a second row for the same column replaces this entry, so setCaption and setRowHidden
    // then reach only the newer row.
    m_captions.insert(column.toLower(), label);
    return editor;
}

void RecordForm::setCaption(const QString &column, const QString &caption)
{
    if (QLabel *label = m_captions.value(column.toLower()))
        bindCaption(label, caption, label->buddy());
}

QString RecordForm::caption(const QString &column) const
{
    const QLabel *label = m_captions.value(column.toLower());
    return label ? label->text() : QString();
}

void RecordForm::setRowHidden(const QString &column, bool hidden)
{
    QLabel *label = m_captions.value(column.toLower());
    if (!label)
        return;
    label->setHidden(hidden);
    label->buddy()->setHidden(hidden);
}

void RecordForm::focusFirst()
{
    m_binding->focusFirst();
}

} // namespace components
