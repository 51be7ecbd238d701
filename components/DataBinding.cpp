/*
 * Binds editors to the columns of one dataset and keeps them in step in both directions. addEditor
 * makes a widget, connects its change signal to a write into the current row, and shows the row's
 * value. Dataset signals bring new values back through show() under the m_refreshing flag, so
 * values shown are not written again. Writes run under m_writing, so the dataset's own reports of
 * that write do not refresh every editor. Typed numbers are checked through store::readTyped, and
 * refusals are told once through a message service.
 */
#include "DataBinding.h"

#include "BoundControl.h"
#include "ChildWindow.h"
#include "DateBox.h"

#include "platform/MessageService.h"
#include "store/Dataset.h"
#include "store/Money.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleOption>
#include <QStylePainter>

namespace components {

namespace {

// An editable combo box that can also be read-only: then it neither drops down nor changes its
// entry, and shows as a plain text box without its drop-down button.
class FieldComboBox final : public QComboBox {
public:
    // The combo box must be editable: setReadOnly works through lineEdit(), which an editable
    // combo box always has.
    explicit FieldComboBox(QWidget *parent) : QComboBox(parent) { setEditable(true); }

    void setReadOnly(bool readOnly)
    {
        m_readOnly = readOnly;
        lineEdit()->setReadOnly(readOnly);
        // Repaints at once because paintEvent draws a different shape in each mode.
        update();
    }

    void showPopup() override
    {
        if (!m_readOnly)
            QComboBox::showPopup();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (!m_readOnly) {
            QComboBox::paintEvent(event);
            return;
        }
        // Drawn as a plain text box. (Drawing the combo box without its arrow would not do:
        // styles cache the combo box's picture without telling the two apart.)
        QStylePainter painter(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
        frame.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
        painter.drawPrimitive(QStyle::PE_PanelLineEdit, frame);
    }
    void wheelEvent(QWheelEvent *event) override
    {
        if (!m_readOnly)
            QComboBox::wheelEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        const int key = event->key();
        // F4 opens the drop-down, and the other keys step through the entries, so read-only mode
        // swallows all of them.
        const bool changesEntry = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp
                                  || key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End
                                  || key == Qt::Key_F4;
        if (m_readOnly && changesEntry)
            return;
        QComboBox::keyPressEvent(event);
    }

private:
    bool m_readOnly = false;
};

} // namespace

// follow refreshes on any move or state change. Row changes are handled apart, in onRowChanged, so
// that only the current row's changes refresh the editors.
DataBinding::DataBinding(store::Dataset *dataset, QObject *parent) : QObject(parent), m_dataset(dataset)
{
    // While an editor writes, the dataset starts editing and reports the row: the editors
    // already show what it will hold.
    const auto follow = [this] {
        if (!m_writing)
            refresh();
    };
    connect(dataset, &store::Dataset::currentChanged, this, follow);
    connect(dataset, &store::Dataset::stateChanged, this, follow);
    connect(dataset, &store::Dataset::rowChanged, this, &DataBinding::onRowChanged);
}

QWidget *DataBinding::addEditor(const QString &column, EditorKind kind, const EditorOptions &options, QWidget *parent)
{
    QWidget *editor = nullptr;
    switch (kind) {
    case EditorKind::Text:
        editor = new QLineEdit(parent);
        break;
    case EditorKind::Password: {
        auto *edit = new QLineEdit(parent);
        edit->setEchoMode(QLineEdit::Password);
        // The style sheet's code 42 makes the echo character "*".
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
        editor = edit;
        break;
    }
    case EditorKind::CheckBox:
        editor = new QCheckBox(parent);
        break;
    case EditorKind::ComboBox: {
        auto *combo = new FieldComboBox(parent);
        combo->addItems(options.items);
        // Starts with no entry chosen; show() then puts the column's value in.
        combo->setCurrentIndex(-1);
        editor = combo;
        break;
    }
    case EditorKind::Lookup: {
        auto *lookup = new LookupBox(parent);
        lookup->setSource(options.lookup);
        lookup->setMessages(m_messages);
        editor = lookup;
        break;
    }
    case EditorKind::Date: {
        auto *box = new DateBox(parent);
        box->setMessages(m_messages);
        editor = box;
        break;
    }
    case EditorKind::Memo: {
        auto *memo = new QPlainTextEdit(parent);
        memo->setTabChangesFocus(true);
        // Four text lines plus 12 pixels of frame: a line spacing of 16 gives at most 76 pixels.
        memo->setMaximumHeight(memo->fontMetrics().lineSpacing() * 4 + 12);
        editor = memo;
        break;
    }
    }
    bindColumn(editor, column);
    // connectEditor captures the column by value, never the Field. A later push_back may move
    // m_fields and leave the reference returned by back() dangling.
    m_fields.push_back({column, kind, editor, false});
    const Field &field = m_fields.back();
    // Connected before show() runs. The first setText then reaches writeTyped, which drops it
    // because m_refreshing is set.
    connectEditor(field);
    applyReadOnly(field);
    show(field);
    return editor;
}

// Every editor reports programmatic changes too, so that a value set by a tool is written as
// one typed by hand; values shown by refresh() are not written back.
void DataBinding::connectEditor(const Field &field)
{
    const QString column = field.column;
    QWidget *editor = field.editor;
    switch (field.kind) {
    case EditorKind::Text:
    case EditorKind::Password: {
        auto *edit = static_cast<QLineEdit *>(editor);
        // Line edits write through writeTyped, so the text is read as the column's type. The check
        // box, combo box, date box and memo write their values as they are.
        connect(edit, &QLineEdit::textChanged, this, [this, column](const QString &text) { writeTyped(column, text); });
        connect(edit, &QLineEdit::editingFinished, this, [this, column] { finishTyping(column); });
        break;
    }
    case EditorKind::CheckBox:
        connect(static_cast<QCheckBox *>(editor), &QCheckBox::toggled, this,
                [this, column](bool checked) { write(column, checked); });
        break;
    case EditorKind::ComboBox:
        connect(static_cast<QComboBox *>(editor), &QComboBox::currentTextChanged, this,
                [this, column](const QString &text) { write(column, text); });
        break;
    case EditorKind::Lookup: {
        // The box writes into the dataset itself; it is only told which dataset.
        auto *lookup = static_cast<LookupBox *>(editor);
        lookup->bind(m_dataset, column);
        connect(lookup, &LookupBox::valueChanged, this, [this, column] { emit edited(column); });
        break;
    }
    case EditorKind::Date:
        connect(static_cast<DateBox *>(editor), &DateBox::dateTextChanged, this,
                [this, column](const QString &text) { write(column, text); });
        break;
    case EditorKind::Memo: {
        auto *memo = static_cast<QPlainTextEdit *>(editor);
        connect(memo, &QPlainTextEdit::textChanged, this, [this, column, memo] { write(column, memo->toPlainText()); });
        break;
    }
    }
}

// Column names match without regard to case. If two editors share a column, the first one added is
// found.
DataBinding::Field *DataBinding::find(const QString &column)
{
    for (Field &f : m_fields)
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const DataBinding::Field *DataBinding::find(const QString &column) const
{
    return const_cast<DataBinding *>(this)->find(column);
}

QWidget *DataBinding::editor(const QString &column) const
{
    const Field *f = find(column);
    return f ? f->editor.data() : nullptr;
}

QStringList DataBinding::columns() const
{
    QStringList names;
    for (const Field &f : m_fields)
        names << f.column;
    return names;
}

bool DataBinding::focusFirst()
{
    for (const Field &f : m_fields) {
        if (f.editor && !f.editor->isHidden() && f.editor->isEnabled() && !readOnly(f)) {
            // The Tab reason makes a line edit select its whole text, ready to be typed over.
            f.editor->setFocus(Qt::TabFocusReason); // as Tab reaches it: its whole text selected
            return true;
        }
    }
    return false;
}

QString DataBinding::text(const QString &column) const
{
    const Field *f = find(column);
    if (!f || !f->editor)
        return {};
    QWidget *editor = f->editor;
    switch (f->kind) {
    case EditorKind::Text:
    case EditorKind::Password:
        return static_cast<QLineEdit *>(editor)->text();
    case EditorKind::CheckBox:
        return static_cast<QCheckBox *>(editor)->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    case EditorKind::ComboBox:
        return static_cast<QComboBox *>(editor)->currentText();
    case EditorKind::Lookup:
        return static_cast<LookupBox *>(editor)->text();
    case EditorKind::Date:
        return static_cast<DateBox *>(editor)->dateText();
    case EditorKind::Memo:
        return static_cast<QPlainTextEdit *>(editor)->toPlainText();
    }
    return {};
}

void DataBinding::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (const Field &f : std::as_const(m_fields))
        applyReadOnly(f);
}

void DataBinding::setColumnReadOnly(const QString &column, bool readOnly)
{
    if (Field *f = find(column)) {
        // locked is ORed with the grid-wide flag in readOnly(). A column stays read-only while
        // either is set.
        f->locked = readOnly;
        applyReadOnly(*f);
    }
}

bool DataBinding::isColumnReadOnly(const QString &column) const
{
    const Field *f = find(column);
    return f && readOnly(*f);
}

void DataBinding::applyReadOnly(const Field &field)
{
    QWidget *editor = field.editor;
    if (!editor)
        return;
    const bool ro = readOnly(field);
    switch (field.kind) {
    case EditorKind::Text:
    case EditorKind::Password:
        static_cast<QLineEdit *>(editor)->setReadOnly(ro);
        break;
    case EditorKind::CheckBox:
        // A check box has no read-only mode. It ignores the mouse and takes no focus, so neither a
        // click nor the space bar can toggle it.
        editor->setAttribute(Qt::WA_TransparentForMouseEvents, ro);
        editor->setFocusPolicy(ro ? Qt::NoFocus : Qt::StrongFocus);
        break;
    case EditorKind::ComboBox:
        static_cast<FieldComboBox *>(editor)->setReadOnly(ro);
        break;
    case EditorKind::Lookup:
        static_cast<LookupBox *>(editor)->setReadOnly(ro);
        break;
    case EditorKind::Date:
        static_cast<DateBox *>(editor)->setReadOnly(ro);
        break;
    case EditorKind::Memo:
        static_cast<QPlainTextEdit *>(editor)->setReadOnly(ro);
        break;
    }
}

void DataBinding::refresh()
{
    for (const Field &f : std::as_const(m_fields))
        show(f);
}

void DataBinding::onRowChanged(int row)
{
    // Changes to other rows, and those this binding writes itself, leave the editors alone.
    if (!m_writing && m_dataset && row == m_dataset->currentRow())
        refresh();
}

// Shows the column's value of the current row; an editor that already shows it is left alone,
// so that the cursor of the one being typed in stays where it is.
void DataBinding::show(const Field &field)
{
    QWidget *editor = field.editor;
    if (!editor || !m_dataset || field.kind == EditorKind::Lookup) // a lookup box follows by itself
        return;
    const QString value = m_dataset->text(field.column);
    // The flag is restored, not cleared, because show() can run while a refresh is already in
    // progress.
    const bool wasRefreshing = m_refreshing;
    m_refreshing = true;
    switch (field.kind) {
    case EditorKind::Text:
    case EditorKind::Password:
        if (auto *edit = static_cast<QLineEdit *>(editor); edit->text() != value)
            edit->setText(value);
        break;
    case EditorKind::CheckBox:
        // Shows the value as a boolean rather than as text.
        static_cast<QCheckBox *>(editor)->setChecked(m_dataset->value(field.column).toBool());
        break;
    case EditorKind::ComboBox:
        if (auto *combo = static_cast<QComboBox *>(editor); combo->currentText() != value)
            combo->setCurrentText(value);
        break;
    case EditorKind::Date:
        static_cast<DateBox *>(editor)->setDateText(value);
        break;
    case EditorKind::Memo:
        if (auto *memo = static_cast<QPlainTextEdit *>(editor); memo->toPlainText() != value)
            memo->setPlainText(value);
        break;
    case EditorKind::Lookup:
        break;
    }
    m_refreshing = wasRefreshing;
}

// A number box writes each text that reads as a number (so the dataset follows the typing);
// what does not read is held back until the box is left, where it is refused.
void DataBinding::writeTyped(const QString &column, const QString &text)
{
    if (m_refreshing)
        return;
    // With no dataset, the text is passed on untouched, and write() then writes nothing.
    const store::Fetched<QVariant> typed = m_dataset ? store::readTyped(m_dataset->columnType(m_dataset->columnIndex(column)), text)
                                                     : store::Fetched<QVariant>(QVariant(text));
    // A text that readTyped refuses is simply not written yet. finishTyping reports it once the
    // box is left.
    if (typed)
        write(column, typed.value());
}

// Passes the service to the date and lookup boxes already made; addEditor hands it to any made
// later.
void DataBinding::setMessages(platform::MessageService *messages)
{
    m_messages = messages;
    for (const Field &f : std::as_const(m_fields))
        if (f.kind == EditorKind::Date && f.editor)
            static_cast<DateBox *>(f.editor.data())->setMessages(messages);
        else if (f.kind == EditorKind::Lookup && f.editor)
            static_cast<LookupBox *>(f.editor.data())->setMessages(messages);
}

store::Outcome DataBinding::checkTyped(const Field &field) const
{
    // Editors of other kinds, read-only fields, and a missing dataset give an empty Outcome, which
    // callers take as accepted.
    if (!field.editor || readOnly(field) || !m_dataset
        || (field.kind != EditorKind::Text && field.kind != EditorKind::Password))
        return {};
    const QString text = static_cast<QLineEdit *>(field.editor.data())->text();
    return store::readTyped(m_dataset->columnType(m_dataset->columnIndex(field.column)), text).outcome();
}

bool DataBinding::finishTyping(const QString &column)
{
    const Field *field = find(column);
    const store::Outcome typed = field ? checkTyped(*field) : store::Outcome();
    if (typed)
        return true;
    // The message box takes the focus, which ends the line edit's editing again and calls back
    // here. The flag stops that nested call from telling the same refusal twice.
    if (m_telling) // the message box takes the focus from the box being told about
        return false;
    m_telling = true;
    // field and its editor are both non-null here: a missing field or editor has already returned
    // as accepted. The static_cast below holds because only Text and Password fields can be
    // refused.
    platform::MessageService *service = m_messages ? m_messages : ChildWindow::messagesFor(field->editor);
    if (service)
        service->show({typed.error(), QStringLiteral("提示信息"), platform::MessageIcon::Warning});
    m_telling = false;
    // The box stays in edit with what was typed, ready to be corrected.
    auto *edit = static_cast<QLineEdit *>(field->editor.data());
    edit->setFocus();
    edit->selectAll();
    return false;
}

// Walks the fields in the order they were added and stops at the first refusal. Only that one box
// is told about and keeps the focus.
bool DataBinding::finishTyping()
{
    for (const Field &f : std::as_const(m_fields)) {
        // Date and lookup boxes take what is still being typed, or tell why they cannot.
        if (f.kind == EditorKind::Date && f.editor && !readOnly(f)) {
            if (!static_cast<DateBox *>(f.editor.data())->finishTyping())
                return false;
        } else if (f.kind == EditorKind::Lookup && f.editor && !readOnly(f)) {
            if (!static_cast<LookupBox *>(f.editor.data())->finishTyping())
                return false;
        } else if (!checkTyped(f)) {
            // Checks the text again and, this time, tells the user why it was refused.
            return finishTyping(f.column);
        }
    }
    return true;
}

void DataBinding::write(const QString &column, const QVariant &value)
{
    // Values that show() puts into editors are never written back.
    if (m_refreshing)
        return;
    const Field *field = find(column);
    if (!field)
        return;
    bool written = false;
    // Nothing is written to a read-only field, a missing dataset, or a dataset with no current row
    // (row -1).
    if (!readOnly(*field) && m_dataset && m_dataset->currentRow() >= 0) {
        // While setValue runs, the dataset's currentChanged, stateChanged and rowChanged signals
        // do not refresh the editors. Those editors already hold the new value, and a refresh
        // would move the cursor of the box being typed in.
        m_writing = true;
        written = m_dataset->setValue(column, value);
        m_writing = false;
    }
    if (written)
        emit edited(column);
    else
        show(*field); // refused: the editor shows the dataset's value again
}

} // namespace components
