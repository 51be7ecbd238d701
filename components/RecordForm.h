#pragma once
// RecordForm: the record form of the master-data windows — one row per column, a caption
// and an editor, over the current row of a dataset. It is read-only while the window browses and
// editable between add/modify and save/cancel; what is typed goes straight into the dataset.

#include "DataBinding.h"

#include <QHash>
#include <QScrollArea>

class QGridLayout;
class QLabel;

namespace components {

class RecordForm final : public QScrollArea {
    Q_OBJECT
public:
    explicit RecordForm(store::Dataset *dataset, QWidget *parent = nullptr);

    // Adds a row for COLUMN with CAPTION; returns its editor.
    QWidget *addRow(const QString &column, const QString &caption, EditorKind kind = EditorKind::Text,
                    const EditorOptions &options = {});
    void setCaption(const QString &column, const QString &caption);
    QString caption(const QString &column) const;
    void setRowHidden(const QString &column, bool hidden);

    // Starts read-only. Editable: every row takes input except those locked by setRowReadOnly.
    void setEditable(bool editable) { m_binding->setReadOnly(!editable); }
    bool isEditable() const { return !m_binding->isReadOnly(); }
    void setRowReadOnly(const QString &column, bool readOnly) { m_binding->setColumnReadOnly(column, readOnly); }

    QWidget *editor(const QString &column) const { return m_binding->editor(column); }
    QString text(const QString &column) const { return m_binding->text(column); } // as shown
    void focusFirst(); // the first shown row that takes input
    DataBinding &binding() const { return *m_binding; }

signals:
    void edited(const QString &column);

private:
    DataBinding *m_binding;
    QWidget *m_form;
    QGridLayout *m_layout;
    QHash<QString, QLabel *> m_captions; // lower-case column -> caption label
};

} // namespace components
