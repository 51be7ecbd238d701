#pragma once
// LookupBox: a line edit with a pick button ("...") through which a value is chosen from the rows
// of another dataset in a PickDialog. Bound to a dataset column it shows that column of the
// current row and writes what is typed or picked into it; unbound (a filter control) it only
// holds its text. What is typed is completed with the first listed row that starts with it; F2
// or Alt+Down open the pick dialog. Where free text is not allowed, a typed value counts only
// when some row of the source starts with it (the first such row is taken); otherwise the box
// says so and keeps the text and the focus.

#include "GridColumn.h"

#include "store/Dataset.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

#include <functional>

class QCompleter;
class QLineEdit;
class QToolButton;

namespace platform {
class MessageService;
}

namespace components {

// Completes what is typed into EDIT, ignoring case, with COLUMN of the first row of SOURCE that
// shows exactly that text or, failing that, starts with it. The database finds the row: a
// completer searching a model would read every row whenever nothing matches. Gives the completer
// set on EDIT.
QCompleter *completeFromRows(QLineEdit *edit, store::Dataset *source, const QString &column);

// Where a lookup takes its choices from.
struct LookupSource {
    store::Dataset *dataset = nullptr;
    QString column;              // the column whose value is taken
    QVector<GridColumn> columns; // what the pick dialog shows; empty: COLUMN alone
    bool freeText = true;        // whether any typed text is accepted
    // Called after a row was picked (or a typed value found), with the source on that row, so
    // that a window can copy other columns of it.
    std::function<void(store::Dataset &source)> picked;
    QString searchLabel{}; // the pick dialog's search label; empty: its own
};

class LookupBox final : public QWidget {
    Q_OBJECT
public:
    explicit LookupBox(QWidget *parent = nullptr);
    ~LookupBox() override;

    void setSource(const LookupSource &source);
    const LookupSource &source() const { return m_source; }
    // Writes into COLUMN of TARGET's current row, and shows it; nullptr unbinds.
    void bind(store::Dataset *target, const QString &column);

    QString text() const;
    void setText(const QString &text); // as if typed and the box left
    void setReadOnly(bool readOnly);   // read-only: no typing and no pick button
    bool isReadOnly() const { return m_readOnly; }

    // Opens the pick dialog on the current value; true when a row was picked.
    bool pick();
    // Takes what is typed (see above): false when it was refused and told.
    bool finishTyping();

    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *pickButton() const { return m_button; }

    // Where a refusal is told; by default the message service of the child window holding the box.
    void setMessages(platform::MessageService *messages) { m_messages = messages; }

signals:
    void valueChanged(const QString &text); // typed (where free text is allowed) or picked

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void onTyped(const QString &text);
    void onEditingFinished();
    void accept(const QString &value, bool fromSource);
    void refresh();
    void takeBack();
    void write(const QString &value);
    void refuse(const QString &text);

    QLineEdit *m_edit;
    QToolButton *m_button;
    LookupSource m_source;
    QPointer<store::Dataset> m_target;
    QString m_column;
    QString m_accepted; // the last accepted value
    platform::MessageService *m_messages = nullptr;
    bool m_readOnly = false;
    bool m_refreshing = false;
    bool m_writing = false;
    bool m_telling = false;
};

} // namespace components
