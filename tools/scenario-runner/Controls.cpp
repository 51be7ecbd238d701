#include "Controls.h"

#include "components/DateBox.h"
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
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTableView>
#include <QTextEdit>

namespace scenario::controls {


void failWith(const QString &what) { throw Failure{what}; }

void need(bool condition, const QString &what)
{
    if (!condition)
        failWith(what);
}

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

bool isAnswerLine(const Line &line)
{
    const QString c = line.command();
    return c == QLatin1String("expect") || c == QLatin1String("select") || c == QLatin1String("file");
}

bool visibleTo(QWidget *w, QWidget *root)
{
    return w && w->isVisibleTo(root) && w->window()->isVisible();
}

// The text a control shows, as a person reads it.
QString shownText(QWidget *w)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *c = qobject_cast<QCheckBox *>(w))
        return c->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    if (auto *d = qobject_cast<components::DateBox *>(w))
        return d->dateText();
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
    return {};
}

// Puts TEXT into a control as a person would.
void typeInto(QWidget *w, const QString &text)
{
    need(w->isEnabled(), QStringLiteral("the control is disabled"));
    if (auto *c = qobject_cast<QCheckBox *>(w)) {
        need(text == QLatin1String("True") || text == QLatin1String("False"), QStringLiteral("a check box takes True or False"));
        if (c->isChecked() != (text == QLatin1String("True")))
            c->click();
        return;
    }
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        const int index = c->findText(text);
        if (index >= 0) {
            c->setCurrentIndex(index);
            emit c->activated(index);
        } else {
            need(c->isEditable(), QStringLiteral("the list has no entry %1").arg(quoted(text)));
            c->setEditText(text);
        }
        if (c->isEditable() && c->lineEdit())
            emit c->lineEdit()->editingFinished();
        return;
    }
    if (auto *d = qobject_cast<QDateEdit *>(w)) {
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        need(text.isEmpty() || date.isValid(), QStringLiteral("not a date: %1").arg(quoted(text)));
        need(!d->isReadOnly(), QStringLiteral("the date picker is read-only"));
        if (auto *box = qobject_cast<components::DateBox *>(d))
            box->setDateText(text);
        else
            need(!text.isEmpty(), QStringLiteral("this date picker cannot be emptied"));
        if (!text.isEmpty())
            d->setDate(date);
        emit d->editingFinished();
        return;
    }
    QLineEdit *edit = qobject_cast<QLineEdit *>(w);
    if (!edit)
        edit = w->findChild<QLineEdit *>();
    if (edit) {
        need(!edit->isReadOnly(), QStringLiteral("the control is read-only"));
        edit->setFocus();
        edit->selectAll();
        edit->clear();
        // Key by key; a character without a key of its own (Chinese) comes as the text of a key
        // event, as an input method delivers it.
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(edit, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        emit edit->editingFinished();
        return;
    }
    if (auto *t = qobject_cast<QPlainTextEdit *>(w)) {
        need(!t->isReadOnly(), QStringLiteral("the control is read-only"));
        t->setPlainText(text);
        return;
    }
    failWith(QStringLiteral("the control takes no text"));
}

// The control bound to COLUMN (property "column") or captioned CAPTION (property "caption",
// or the buddy of a label showing exactly that text).
QWidget *findControl(QWidget *root, const QString &name)
{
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
    if (auto *v = qobject_cast<QAbstractItemView *>(grid))
        return v;
    return grid->findChild<QAbstractItemView *>();
}

// The model column of a dataset column name (or title) in a grid's model.
int modelColumn(QAbstractItemView *view, const QString &column)
{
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
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid())
        return check.toInt() == Qt::Checked ? QStringLiteral("True") : QStringLiteral("False");
    return index.data(Qt::DisplayRole).toString();
}

// Numbers in their shortest decimal form, money included; null as empty.
QString sqlText(const QVariant &v)
{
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
    if (word.isEmpty() || word == QLatin1String("OK"))
        return platform::MessageAnswer::Ok;
    failWith(QStringLiteral("unknown answer %1 (OK, Cancel, Yes or No)").arg(quoted(word)));
}

bool repliesTo(platform::MessageAnswer reply, platform::MessageButtons buttons)
{
    using platform::MessageAnswer;
    using platform::MessageButtons;
    switch (buttons) {
    case MessageButtons::Ok: return reply == MessageAnswer::Ok;
    case MessageButtons::OkCancel: return reply == MessageAnswer::Ok || reply == MessageAnswer::Cancel;
    case MessageButtons::YesNo: return reply == MessageAnswer::Yes || reply == MessageAnswer::No;
    case MessageButtons::YesNoCancel: return reply != MessageAnswer::Ok;
    }
    return false;
}

QAbstractButton *findButton(QWidget *root, const QString &caption)
{
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
        if (!visibleTo(b, root))
            continue;
        QString text = b->text();
        if (text == caption || text.remove(QLatin1Char('&')) == caption)
            return b;
    }
    return nullptr;
}


QWidget *findByProperty(QWidget *root, const char *property, const QString &value)
{
    for (QWidget *w : root->findChildren<QWidget *>())
        if (visibleTo(w, root) && w->property(property).toString().compare(value, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

void clickWidget(QWidget *w)
{
    need(w->isEnabled(), QStringLiteral("the button is disabled"));
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->click();
    else
        QTest::mouseClick(w, Qt::LeftButton);
}

void clickButton(QWidget *root, const QString &caption)
{
    QAbstractButton *b = findButton(root, caption);
    need(b, QStringLiteral("no button %1").arg(quoted(caption)));
    need(b->isEnabled(), QStringLiteral("button %1 is disabled").arg(quoted(caption)));
    b->click();
}

void sendKeys(QWidget *target, const QString &keys)
{
    const QKeySequence sequence(keys);
    need(sequence.count() == 1 && !sequence.isEmpty(), QStringLiteral("unknown keys %1").arg(quoted(keys)));
    const QKeyCombination combination = sequence[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
}

bool columnShown(QAbstractItemView *view, int column)
{
    if (auto *table = qobject_cast<QTableView *>(view))
        return !table->isColumnHidden(column);
    return true;
}

int findRow(QAbstractItemView *view, const QString &text)
{
    QAbstractItemModel *model = view->model();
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
    return model->index(row, 0);
}
} // namespace

void clickRow(QAbstractItemView *view, int row)
{
    const QModelIndex index = firstShownIndex(view, row);
    view->scrollTo(index);
    view->setFocus();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    if (view->currentIndex().row() != row)
        view->setCurrentIndex(index);
}

void doubleClickRow(QAbstractItemView *view, int row)
{
    const QModelIndex index = firstShownIndex(view, row);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void typeIntoCell(QAbstractItemView *view, int column, const QString &text)
{
    int row = view->currentIndex().row();
    need(row >= 0, QStringLiteral("the grid has no current row"));
    const QModelIndex index = view->model()->index(row, column);
    need(view->model()->flags(index) & Qt::ItemIsEditable, QStringLiteral("the cell is read-only"));
    // A check-box cell is set by clicking its box, not by typing.
    if (index.data(Qt::CheckStateRole).isValid()) {
        need(text == QLatin1String("True") || text == QLatin1String("False"), QStringLiteral("a check-box cell takes True or False"));
        view->setCurrentIndex(index);
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        if (checked != (text == QLatin1String("True")))
            view->model()->setData(index, text == QLatin1String("True") ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        return;
    }
    view->scrollTo(index);
    view->setCurrentIndex(index);
    view->setFocus();
    view->edit(index);
    QWidget *editor = view->indexWidget(index);
    if (!editor)
        editor = QApplication::focusWidget();
    need(editor && editor != view, QStringLiteral("the cell cannot be edited"));
    typeInto(editor, text);
    // Leaving the cell finishes the edit.
    QMetaObject::invokeMethod(view, "commitData", Q_ARG(QWidget *, editor));
    QMetaObject::invokeMethod(view, "closeEditor", Q_ARG(QWidget *, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

} // namespace scenario::controls
