#pragma once
// DataBinding: keeps a set of data-aware editors in step with the current row of one dataset.
// Each editor shows its column's value when the row moves, is re-read or changes state, and
// writes what the user enters straight into the dataset, which starts editing the row by itself.
// The record inspector lays such editors out in rows; document headers place them freely.

#include "LookupBox.h"

#include "store/Outcome.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>

class QWidget;

namespace platform {
class MessageService;
}

namespace components {

enum class EditorKind {
    Text,
    Password, // echoes "*"
    CheckBox, // a boolean; its text is "True" or "False"
    ComboBox, // entries to choose from, any typed text accepted
    Lookup,   // a LookupBox
    Date,     // a DateBox, "yyyy-mm-dd" or empty
    Memo,     // several lines
};

struct EditorOptions {
    QStringList items;   // ComboBox: its entries
    LookupSource lookup; // Lookup: where its pick dialog takes its rows
};

class DataBinding final : public QObject {
    Q_OBJECT
public:
    explicit DataBinding(store::Dataset *dataset, QObject *parent = nullptr);

    store::Dataset *dataset() const { return m_dataset; }

    // Creates an editor of KIND under PARENT, bound to COLUMN (see BoundControl.h).
    QWidget *addEditor(const QString &column, EditorKind kind, const EditorOptions &options = {},
                       QWidget *parent = nullptr);
    QWidget *editor(const QString &column) const;
    QStringList columns() const;
    // What COLUMN's editor shows; check boxes give "True" or "False", empty dates "".
    QString text(const QString &column) const;

    // Read-only editors take no input: check boxes do not toggle, combo boxes do not drop down,
    // lookups lose their pick button.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void setColumnReadOnly(const QString &column, bool readOnly);
    bool isColumnReadOnly(const QString &column) const;

    void refresh(); // shows the current row again
    // Gives the keyboard to the first shown editor, in the order they were added, that takes
    // input, as Tab would (what it holds selected, to be typed over), as a record opened for
    // entry does; false when none does.
    bool focusFirst();

    // A box of a numeric column takes only a number that fits its column; anything else is refused
    // with a message when the box is left, and the box stays in edit; a date box likewise takes
    // only a date. finishTyping() takes the dates still being typed and tells the first refused
    // box (a window calls it before it saves): false when one was refused.
    bool finishTyping();
    // Where refusals are told; by default the message service of the child window holding the box.
    void setMessages(platform::MessageService *messages);

signals:
    void edited(const QString &column); // an editor wrote its value into the dataset

private:
    struct Field {
        QString column;
        EditorKind kind;
        QPointer<QWidget> editor;
        bool locked = false;
    };

    Field *find(const QString &column);
    const Field *find(const QString &column) const;
    bool readOnly(const Field &field) const { return m_readOnly || field.locked; }
    void connectEditor(const Field &field);
    void show(const Field &field);
    void applyReadOnly(const Field &field);
    void write(const QString &column, const QVariant &value);
    void writeTyped(const QString &column, const QString &text);
    // Whether what is typed into FIELD's box can be written; refused with why when it cannot.
    store::Outcome checkTyped(const Field &field) const;
    bool finishTyping(const QString &column);
    void onRowChanged(int row);

    QPointer<store::Dataset> m_dataset;
    QVector<Field> m_fields;
    bool m_readOnly = false;
    bool m_refreshing = false;
    bool m_writing = false;
    bool m_telling = false;
    platform::MessageService *m_messages = nullptr;
};

} // namespace components
