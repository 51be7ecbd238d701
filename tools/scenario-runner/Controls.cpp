/*
 * Helpers that drive a Qt user interface the way a person would, for steps of a scenario: they
 * find controls, lists and buttons by caption, by a dynamic property or through a label's buddy,
 * then type into them, click them or read what they show. Text goes in as synthetic key events
 * from QTest, clicks go to whatever widget really lies under the point, and most actions end with
 * settle(), which runs the event loop until all queued work is done. Any check that does not hold
 * throws a Failure carrying a readable message, so a step stops at its first problem.
 */
#include "Controls.h"

#include "components/DataGrid.h"
#include "store/Dataset.h"
#include "store/DatasetModel.h"
#include "store/Money.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTableView>
#include <QTextEdit>

namespace scenario::controls {


// Every check in these helpers reports through this throw, so callers see failures as exceptions
// and not as return values.
void failWith(const QString &what) { throw Failure{what}; }

void need(bool condition, const QString &what)
{
    if (!condition)
        failWith(what);
}

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// True only for the commands expect, select and file.
bool isAnswerLine(const Line &line)
{
    const QString c = line.command();
    return c == QLatin1String("expect") || c == QLatin1String("select") || c == QLatin1String("file");
}

bool visibleTo(QWidget *w, QWidget *root)
{
    // isVisibleTo alone would accept a widget whose whole window is hidden, so the window itself
    // must be shown as well.
    return w && w->isVisibleTo(root) && w->window()->isVisible();
}

// The text a control shows, as a person reads it.
QString shownText(QWidget *w)
{
    // The specific types come before the generic "text" property, because a check box's "text" is
    // its caption and not its state.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *c = qobject_cast<QCheckBox *>(w))
        return c->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    if (auto *d = qobject_cast<QDateEdit *>(w))
        return d->date().toString(QStringLiteral("yyyy-MM-dd"));
    if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        return t->toPlainText();
    if (auto *t = qobject_cast<QTextEdit *>(w))
        return t->toPlainText();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    const QVariant text = w->property("text");
    if (text.isValid())
        return text.toString();
    // A compound control (lookup box …): its line edit.
    if (auto *e = w->findChild<QLineEdit *>())
        return e->text();
    // Empty when the widget has no text of any known kind.
    return {};
}

// Puts TEXT into a control as a person would.
void typeInto(QWidget *w, const QString &text)
{
    need(w->isEnabled(), QStringLiteral("the control is disabled"));
    if (auto *c = qobject_cast<QCheckBox *>(w)) {
        need(text == QLatin1String("True") || text == QLatin1String("False"), QStringLiteral("a check box takes True or False"));
        // Clicks only when the state differs, so the toggle signals fire as from a person and a
        // matching state sends nothing.
        if (c->isChecked() != (text == QLatin1String("True")))
            c->click();
        return;
    }
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        const int index = c->findText(text);
        if (index >= 0) {
            c->setCurrentIndex(index);
            // setCurrentIndex alone does not emit activated, which only user interaction emits, so
            // it is emitted by hand here.
            emit c->activated(index);
        } else {
            // Text that is not an entry is accepted only by an editable list, which takes it as
            // edit text.
            need(c->isEditable(), QStringLiteral("the list has no entry %1").arg(quoted(text)));
            c->setEditText(text);
        }
        if (c->isEditable() && c->lineEdit())
            emit c->lineEdit()->editingFinished();
        return;
    }
    if (auto *d = qobject_cast<QDateEdit *>(w)) {
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        // Checks run in order: text that does not parse as yyyy-MM-dd fails first, then a
        // read-only picker, then empty text.
        need(text.isEmpty() || date.isValid(), QStringLiteral("not a date: %1").arg(quoted(text)));
        need(!d->isReadOnly(), QStringLiteral("the date picker is read-only"));
        need(!text.isEmpty(), QStringLiteral("this date picker cannot be emptied"));
        d->setDate(date);
        emit d->editingFinished();
        return;
    }
    // A compound control with no line edit of its own is typed into through its first child line
    // edit.
    QLineEdit *edit = qobject_cast<QLineEdit *>(w);
    if (!edit)
        edit = w->findChild<QLineEdit *>();
    if (edit) {
        need(!edit->isReadOnly(), QStringLiteral("the control is read-only"));
        // The old text is cleared and the new text typed key by key, so validators and text
        // signals see each keystroke.
        edit->setFocus();
        edit->selectAll();
        edit->clear();
        typeText(edit, text);
        emit edit->editingFinished();
        return;
    }
    if (auto *t = qobject_cast<QPlainTextEdit *>(w)) {
        need(!t->isReadOnly(), QStringLiteral("the control is read-only"));
        // The plain text editor gets its whole text at once, with no key events and no
        // editingFinished.
        t->setPlainText(text);
        return;
    }
    failWith(QStringLiteral("the control takes no text"));
}

void typeText(QWidget *edit, const QString &text)
{
    // Printable ASCII (0x20 to 0x7E) goes as a key click that QTest maps to a key code; any other
    // character, such as U+00E9, goes as Key_unknown carrying the text, so the widget still
    // inserts it.
    for (const char32_t c : text.toUcs4()) {
        if (c >= 0x20 && c < 0x7F)
            QTest::keyClick(edit, char(c));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

void typeKeys(const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        // The focus widget is looked up again for each character, since the events settled after a
        // keystroke may move the focus.
        QWidget *target = QApplication::focusWidget();
        need(target, QStringLiteral("nothing has the focus"));
        typeText(target, QString::fromUcs4(&c, 1));
        settle();
    }
}

namespace {

// Delivered after everything queued before it, and after what that queues in turn: posted
// events are kept in order of priority, and this one has the lowest.
class SettleMarker final : public QObject {
public:
    // Set when the marker's own User event arrives; settle polls it.
    bool reached = false;
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        reached = true;
        return true;
    }
};

} // namespace

// Posts a low-priority marker and processes events until it arrives, which means everything queued
// before it has been handled.
void settle()
{
    // Twice: the window-system events of the first round (activation, focus) queue work of their own.
    for (int round = 0; round < 2; ++round) {
        SettleMarker marker;
        QCoreApplication::postEvent(&marker, new QEvent(QEvent::User), Qt::LowEventPriority);
        for (int pass = 0; !marker.reached; ++pass) {
            // The cap of 100000 passes turns a program that keeps queueing work forever into a
            // failure instead of a hang.
            need(pass < 100000, QStringLiteral("the program never settles"));
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
}

void personClick(QWidget *w, const QPoint &pos)
{
    // The click goes to the widget actually on top at that point in the window, so an overlay
    // covering W receives it as it would from a mouse; W takes it only when childAt finds nothing.
    QWidget *top = w->window();
    const QPoint global = w->mapToGlobal(pos);
    QWidget *target = top->childAt(top->mapFromGlobal(global));
    if (!target)
        target = w;
    // The global point is mapped back into the target's own coordinates.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFromGlobal(global));
}

namespace {

// Removes every ampersand, the mnemonic marker of captions.
QString withoutAmpersand(QString text) { return text.remove(QLatin1Char('&')); }

bool showsCaption(const QString &text, const QString &caption)
{
    // Empty text never matches; "&Save" matches "Save" through the ampersand-free comparison.
    return !text.isEmpty() && (text == caption || withoutAmpersand(text) == withoutAmpersand(caption));
}

// The first widget after ITEM in the layout holding it (searched from LAYOUT down).
QWidget *widgetAfter(QLayout *layout, QWidget *item)
{
    // Depth-first over nested layouts: in a layout holding [label, grid], the grid is returned;
    // null when ITEM is last in its layout or absent.
    if (!layout)
        return nullptr;
    bool seen = false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *entry = layout->itemAt(i);
        if (seen && entry->widget())
            return entry->widget();
        if (entry->widget() == item)
            seen = true;
        else if (QWidget *found = widgetAfter(entry->layout(), item))
            return found;
    }
    return nullptr;
}

QWidget *commonAncestor(QWidget *a, QWidget *b)
{
    // Walks up from A; the w == b test covers A lying inside B. Null when the two share no
    // ancestor.
    for (QWidget *w = a; w; w = w->parentWidget())
        if (w == b || w->isAncestorOf(b))
            return w;
    return nullptr;
}

} // namespace

// Two searches in order: widgets whose "listCaption" property shows CAPTION and hold an item view,
// then visible labels showing CAPTION. SCOPE is written only on success and must point to valid
// storage.
QWidget *findList(QWidget *root, const QString &caption, QWidget **scope)
{
    const QList<QLabel *> labels = root->findChildren<QLabel *>();
    const auto labelOf = [&](QWidget *grid) -> QLabel * {
        for (QLabel *l : labels)
            if (l->buddy() == grid && visibleTo(l, root))
                return l;
        return nullptr;
    };
    for (QWidget *w : root->findChildren<QWidget *>())
        if (visibleTo(w, root) && showsCaption(w->property("listCaption").toString(), caption) && viewOf(w)) {
            QLabel *label = labelOf(w);
            *scope = label ? commonAncestor(label, w) : w->parentWidget();
            return w;
        }
    for (QLabel *label : labels) {
        if (!visibleTo(label, root) || !showsCaption(label->text(), caption))
            continue;
        // The label's buddy counts only when it holds a view; otherwise the next widget in the
        // label's parent layout is tried.
        QWidget *grid = label->buddy() && viewOf(label->buddy()) ? label->buddy() : nullptr;
        if (!grid && label->parentWidget()) {
            QWidget *next = widgetAfter(label->parentWidget()->layout(), label);
            grid = next && viewOf(next) ? next : nullptr;
        }
        if (grid && visibleTo(grid, root)) {
            *scope = commonAncestor(label, grid);
            return grid;
        }
    }
    return nullptr;
}

// The control bound to COLUMN (property "column") or captioned CAPTION (property "caption",
// or the buddy of a label showing exactly that text).
QWidget *findControl(QWidget *root, const QString &name)
{
    // Three passes, each returning its first visible match: the "column" property compared
    // case-insensitively, then the "caption" property exactly, then a label with exactly that text
    // and a buddy.
    const QList<QWidget *> all = root->findChildren<QWidget *>();
    for (QWidget *w : all)
        if (visibleTo(w, root) && w->property("column").toString().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    for (QWidget *w : all)
        if (visibleTo(w, root) && w->property("caption").toString() == name) {
            // A caption label stands for the control it names.
            auto *label = qobject_cast<QLabel *>(w);
            return label && label->buddy() ? label->buddy() : w;
        }
    for (QLabel *label : root->findChildren<QLabel *>())
        if (visibleTo(label, root) && label->text() == name && label->buddy())
            return label->buddy();
    return nullptr;
}

QAbstractItemView *viewOf(QWidget *grid)
{
    if (!grid)
        return nullptr;
    // A wrapper widget counts as a grid when some descendant is an item view.
    if (auto *v = qobject_cast<QAbstractItemView *>(grid))
        return v;
    return grid->findChild<QAbstractItemView *>();
}

// The model column of a dataset column name (or title) in a grid's model.
int modelColumn(QAbstractItemView *view, const QString &column)
{
    // The dataset's own column lookup is tried first, then exact header titles; -1 when neither
    // matches or there is no model.
    QAbstractItemModel *model = view->model();
    if (!model)
        return -1;
    QAbstractItemModel *source = model;
    if (auto *m = qobject_cast<store::DatasetModel *>(source); m && m->dataset()) {
        const int c = m->dataset()->columnIndex(column);
        if (c >= 0)
            return c;
    }
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == column)
            return c;
    return -1;
}

QString cellText(QAbstractItemView *view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    // A check state wins over display text, so check-box cells read True or False, as shownText
    // does for check boxes.
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid())
        return check.toInt() == Qt::Checked ? QStringLiteral("True") : QStringLiteral("False");
    return index.data(Qt::DisplayRole).toString();
}

// Numbers in their shortest decimal form, money included; null as empty.
QString sqlText(const QVariant &v)
{
    // Null gives empty text, doubles and floats go through Money, and booleans become 1 or 0.
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return store::Money::fromDouble(v.toDouble()).toPlainString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return v.toString();
    }
}

platform::MessageAnswer parseReply(const QString &word)
{
    if (word == QLatin1String("Cancel"))
        return platform::MessageAnswer::Cancel;
    if (word == QLatin1String("Yes"))
        return platform::MessageAnswer::Yes;
    if (word == QLatin1String("No"))
        return platform::MessageAnswer::No;
    // An empty word counts as OK; any other word than the four listed throws.
    if (word.isEmpty() || word == QLatin1String("OK"))
        return platform::MessageAnswer::Ok;
    failWith(QStringLiteral("unknown answer %1 (OK, Cancel, Yes or No)").arg(quoted(word)));
}

bool repliesTo(platform::MessageAnswer reply, platform::MessageButtons buttons)
{
    using platform::MessageAnswer;
    using platform::MessageButtons;
    // Tells whether REPLY is one of the buttons offered; YesNoCancel accepts anything but Ok.
    switch (buttons) {
    case MessageButtons::Ok: return reply == MessageAnswer::Ok;
    case MessageButtons::OkCancel: return reply == MessageAnswer::Ok || reply == MessageAnswer::Cancel;
    case MessageButtons::YesNo: return reply == MessageAnswer::Yes || reply == MessageAnswer::No;
    case MessageButtons::YesNoCancel: return reply != MessageAnswer::Ok;
    }
    // Reached only for a value outside the listed enumerators.
    return false;
}

QAbstractButton *findButton(QWidget *root, const QString &caption)
{
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
        if (!visibleTo(b, root))
            continue;
        QString text = b->text();
        // Only the button text loses its ampersands: a caption "&Save" matches only a button whose
        // raw text is exactly "&Save".
        if (text == caption || text.remove(QLatin1Char('&')) == caption)
            return b;
    }
    return nullptr;
}


QWidget *findByProperty(QWidget *root, const char *property, const QString &value)
{
    // Compares the property's string form case-insensitively; a widget without the property yields
    // empty text, which matches only an empty VALUE.
    for (QWidget *w : root->findChildren<QWidget *>())
        if (visibleTo(w, root) && w->property(property).toString().compare(value, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

void clickWidget(QWidget *w)
{
    need(w->isEnabled(), QStringLiteral("the button is disabled"));
    // Buttons are clicked through click(); other widgets get a synthetic left click at their
    // centre.
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->click();
    else
        QTest::mouseClick(w, Qt::LeftButton);
}

void clickButton(QWidget *root, const QString &caption)
{
    // Unlike clickWidget this finds the button by caption, and neither settles afterwards.
    QAbstractButton *b = findButton(root, caption);
    need(b, QStringLiteral("no button %1").arg(quoted(caption)));
    need(b->isEnabled(), QStringLiteral("button %1 is disabled").arg(quoted(caption)));
    b->click();
}

void sendKeys(QWidget *target, const QString &keys)
{
    // Parses text such as "Ctrl+S"; a sequence of several combinations, such as "Ctrl+K, Ctrl+D",
    // counts 2 and is refused.
    const QKeySequence sequence(keys);
    need(sequence.count() == 1 && !sequence.isEmpty(), QStringLiteral("unknown keys %1").arg(quoted(keys)));
    const QKeyCombination combination = sequence[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
}

bool columnShown(QAbstractItemView *view, int column)
{
    // Only a table view can hide columns here; other views show every column.
    if (auto *table = qobject_cast<QTableView *>(view))
        return !table->isColumnHidden(column);
    return true;
}

int findRow(QAbstractItemView *view, const QString &text)
{
    QAbstractItemModel *model = view->model();
    // Row-major scan returning the first row where any shown cell's text equals TEXT exactly, so
    // hidden columns never match; -1 when none does.
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            if (columnShown(view, c) && cellText(view, r, c) == text)
                return r;
    return -1;
}

namespace {
QModelIndex firstShownIndex(QAbstractItemView *view, int row)
{
    QAbstractItemModel *model = view->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (columnShown(view, c))
            return model->index(row, c);
    // Falls back to column 0 when every column is hidden.
    return model->index(row, 0);
}
} // namespace

void clickRow(QAbstractItemView *view, int row)
{
    const QModelIndex index = firstShownIndex(view, row);
    // Scrolling first keeps visualRect inside the viewport, so the click lands on the row.
    view->scrollTo(index);
    view->setFocus();
    personClick(view->viewport(), view->visualRect(index).center());
    settle();
    // The message counts rows from 1.
    need(view->currentIndex().row() == row, QStringLiteral("the click did not make row %1 current").arg(row + 1));
}

void doubleClickRow(QAbstractItemView *view, int row)
{
    const QModelIndex index = firstShownIndex(view, row);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    // A single click precedes the double click, as in the press sequence of a real double click;
    // nothing settles or is checked afterwards.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

namespace {

// The cell editor open in VIEW (or its frozen-column overlay): the focused widget inside it,
// taken up to the child of the viewport that holds it.
QWidget *openEditor(QAbstractItemView *view)
{
    QWidget *focus = QApplication::focusWidget();
    // The focus must lie strictly inside the view, not on the view itself.
    if (!focus || focus == view || !view->isAncestorOf(focus))
        return nullptr;
    QWidget *editor = focus;
    // Climbs until the parent's parent is an item view, that is, to the child of a viewport, since
    // a viewport's parent is its view.
    while (editor->parentWidget() && !qobject_cast<QAbstractItemView *>(editor->parentWidget()->parentWidget()))
        editor = editor->parentWidget();
    // Null when the climb ended on an item view or at a top-level widget.
    return qobject_cast<QAbstractItemView *>(editor) || editor->parentWidget() == nullptr ? nullptr : editor;
}

} // namespace

QWidget *openCellEditor(QAbstractItemView *view, int column)
{
    // Only the column changes; the row stays the current one.
    const int row = view->currentIndex().row();
    need(row >= 0, QStringLiteral("the grid has no current row"));
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    personClick(view->viewport(), view->visualRect(index).center());
    settle();
    need(view->currentIndex() == index, QStringLiteral("the click did not reach the cell"));
    // A click on a cell that was not current only selects it: a second click opens its editor (F2
    // would open the dialog of a cell that has one).
    if (!openEditor(view)) {
        personClick(view->viewport(), view->visualRect(index).center());
        settle();
    }
    // May still be null when the second click opened nothing; callers check.
    return openEditor(view);
}

void focusCell(QAbstractItemView *view, int column)
{
    const int row = view->currentIndex().row();
    // Pending input in an open DataGrid cell is committed first; the step fails if the grid
    // refuses it.
    if (auto *grid = qobject_cast<components::DataGrid *>(view)) {
        grid->commitEdit(); // a refusal is told and keeps the edit open
        settle();
        need(!grid->isEditing(), QStringLiteral("the open cell refused what was typed and stays in edit"));
    }
    // With no current row no cell is made current; the view just takes the focus.
    if (row >= 0) { // a grid without rows takes the focus itself
        const QModelIndex index = view->model()->index(row, column);
        view->scrollTo(index);
        view->setCurrentIndex(index);
    }
    if (view->hasFocus()) // the focus arrives anew, as from the control before it
        view->clearFocus();
    // Tab as the reason lets focus-in handlers treat this as tabbing into the grid.
    view->setFocus(Qt::TabFocusReason);
    settle();
}

void clickTitle(QAbstractItemView *view, int column)
{
    auto *table = qobject_cast<QTableView *>(view);
    need(table, QStringLiteral("the grid has no titles"));
    QHeaderView *header = table->horizontalHeader();
    // Scrolling to the column, on the current row or row 0, also scrolls the header; skipped for
    // an empty model, which has no index to scroll to.
    if (view->model()->rowCount() > 0)
        view->scrollTo(view->model()->index(std::max(0, view->currentIndex().row()), column));
    // Middle of the section in header viewport coordinates: a section at 120 with width 80 gives x
    // = 160.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    need(x >= 0 && x < header->viewport()->width(), QStringLiteral("the title of the column is out of sight"));
    personClick(header->viewport(), QPoint(x, header->viewport()->height() / 2));
    settle();
}

namespace {

// Where a check-box cell draws its box, as the view's style places it for that cell.
QPoint checkIndicatorCentre(QAbstractItemView *view, const QModelIndex &index)
{
    // Builds the style option a delegate would draw with, so the style reports the box where it
    // actually appears.
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    // Display text counts only when present, since text beside the box can change where the style
    // puts it.
    if (!index.data(Qt::DisplayRole).toString().isEmpty())
        option.features |= QStyleOptionViewItem::HasDisplay;
    option.checkState = static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt());
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view).center();
}

} // namespace

void typeIntoCell(QAbstractItemView *view, int column, const QString &text)
{
    int row = view->currentIndex().row();
    need(row >= 0, QStringLiteral("the grid has no current row"));
    const QModelIndex index = view->model()->index(row, column);
    // The editable flag is checked before anything is clicked, so a read-only cell fails without
    // side effects.
    need(view->model()->flags(index) & Qt::ItemIsEditable, QStringLiteral("the cell is read-only"));
    // A check-box cell is set by clicking its box, not by typing.
    if (index.data(Qt::CheckStateRole).isValid()) {
        need(text == QLatin1String("True") || text == QLatin1String("False"), QStringLiteral("a check-box cell takes True or False"));
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // The box is clicked only when the state differs, and the new state is checked afterwards.
        if (checked != (text == QLatin1String("True"))) {
            view->scrollTo(index);
            personClick(view->viewport(), checkIndicatorCentre(view, index));
            settle();
            need((index.data(Qt::CheckStateRole).toInt() == Qt::Checked) == (text == QLatin1String("True")),
                 QStringLiteral("the click on the check box did not change it"));
        }
        return;
    }
    QWidget *editor = openCellEditor(view, column);
    need(editor, QStringLiteral("the cell cannot be edited"));
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        edit = editor->findChild<QLineEdit *>();
    need(edit && !edit->isReadOnly(), QStringLiteral("the cell is read-only"));
    // What the cell holds is replaced by what is typed; Return leaves the cell, finishing the edit.
    edit->setFocus();
    edit->selectAll();
    // Backspace erases the selected old text; an empty cell gets no stray key.
    if (!edit->text().isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    typeText(edit, text);
    // Return commits the edit; settle then lets the grid process it.
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
}

} // namespace scenario::controls
