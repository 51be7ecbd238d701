#include "LookupBox.h"

#include "BoundControl.h"
#include "ChildWindow.h"
#include "PickDialog.h"

#include "platform/MessageService.h"
#include "store/Dataset.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>
#include <QToolButton>

namespace components {

namespace {

// The first row of SOURCE whose COLUMN shows TEXT exactly or, failing that, starts with it, made
// current; false when none does.
bool locateStart(store::Dataset *source, const QString &column, const QString &text)
{
    if (!source->isOpen())
        source->open();
    return source->locateShowing({column}, text, store::Dataset::TextMatch::Whole)
           || source->locateShowing({column}, text, store::Dataset::TextMatch::StartsWith);
}

} // namespace

QCompleter *completeFromRows(QLineEdit *edit, store::Dataset *source, const QString &column)
{
    auto *completion = new QStringListModel(edit);
    auto *completer = new QCompleter(completion, edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    edit->setCompleter(completer);
    QObject::connect(edit, &QLineEdit::textEdited, completion, [source, column, completion](const QString &text) {
        QStringList first;
        if (!text.isEmpty() && locateStart(source, column, text))
            first << source->text(column);
        completion->setStringList(first);
    });
    return completer;
}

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
    m_edit->installEventFilter(this);

    connect(m_edit, &QLineEdit::textChanged, this, &LookupBox::onTyped);
    connect(m_edit, &QLineEdit::editingFinished, this, &LookupBox::onEditingFinished);
    connect(m_button, &QToolButton::clicked, this, &LookupBox::pick);
}

// The line edit outlives this object's own destructor and, losing the focus as it goes, still
// reports that editing finished; nothing of this box may answer it by then.
LookupBox::~LookupBox() { m_edit->disconnect(this); }

void LookupBox::setSource(const LookupSource &source)
{
    m_source = source;
    if (source.dataset)
        completeFromRows(m_edit, source.dataset, source.column);
}

// F2 and Alt+Down open the pick dialog.
bool LookupBox::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool altDown = key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier);
        if ((key->key() == Qt::Key_F2 || altDown) && !m_readOnly && m_source.dataset) {
            pick();
            return true;
        }
    }
    return QWidget::eventFilter(object, event);
}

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
    if (!m_refreshing)
        finishTyping();
}

bool LookupBox::finishTyping()
{
    const QString text = m_edit->text();
    if (m_readOnly || m_source.freeText || text == m_accepted)
        return true;
    if (text.isEmpty()) {
        accept(text, false);
        return true;
    }
    if (m_source.dataset && locateStart(m_source.dataset, m_source.column, text)) {
        const QString value = m_source.dataset->text(m_source.column);
        m_refreshing = true;
        m_edit->setText(value);
        m_refreshing = false;
        accept(value, true);
        return true;
    }
    refuse(text); // no row of the source starts with it
    return false;
}

// Tells that TEXT is none of the source's values; the box keeps it and the focus, to be
// corrected or picked.
void LookupBox::refuse(const QString &text)
{
    if (m_telling) // the message box takes the focus from the box being told about
        return;
    m_telling = true;
    platform::MessageService *service = m_messages ? m_messages : ChildWindow::messagesFor(this);
    if (service)
        service->show({QStringLiteral("没有以“%1”开头的项目，请重新输入或按F2选择！").arg(text), QStringLiteral("提示信息"),
                       platform::MessageIcon::Warning});
    m_telling = false;
    m_edit->setFocus();
    m_edit->selectAll();
}

void LookupBox::takeBack()
{
    m_refreshing = true;
    m_edit->setText(m_accepted);
    m_refreshing = false;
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
