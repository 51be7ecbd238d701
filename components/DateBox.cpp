/*
 * A date entry box that holds a date apart from its text. Text is read when editing finishes, and
 * a valid date is taken. An invalid entry is told through a message service and left selected for
 * correction. The popup calendar feeds the same take(), opened by the trailing arrow, Alt+Down or
 * F4 while the box is editable. take() emits dateTextChanged only when the held date changes. A
 * read-only box hides the arrow and simply shows its held date again.
 */
#include "DateBox.h"

#include "ChildWindow.h"

#include "platform/MessageService.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>

namespace components {

namespace {
// The one format for showing the date and for setDateText; an empty text stands for no date.
const QString kFormat = QStringLiteral("yyyy-MM-dd");
}

DateBox::DateBox(QWidget *parent) : QLineEdit(parent)
{
    m_arrow = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    m_arrow->setToolTip(QStringLiteral("日历 (Alt+↓)"));
    connect(m_arrow, &QAction::triggered, this, &DateBox::showCalendar);
    connect(this, &QLineEdit::editingFinished, this, &DateBox::finishTyping);
}

QString DateBox::dateText() const { return m_date.isNull() ? QString() : m_date.toString(kFormat); }

void DateBox::setDateText(const QString &text)
{
    // Characters after the first ten are ignored, and text that does not parse clears the held
    // date.
    const QDate parsed = QDate::fromString(text.left(10), kFormat);
    take(parsed.isValid() ? parsed : QDate());
}

void DateBox::setReadOnly(bool readOnly)
{
    QLineEdit::setReadOnly(readOnly);
    m_arrow->setVisible(!readOnly);
}

QDate DateBox::readDate(const QString &text)
{
    // The separator caught in group 2 must recur through \2, so mixed separators are refused; a
    // matching but impossible month or day gives an invalid QDate.
    static const QRegularExpression separated(QStringLiteral("^(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})$"));
    static const QRegularExpression packed(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    const QString trimmed = text.trimmed();
    if (const auto m = separated.match(trimmed); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    if (const auto m = packed.match(trimmed); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

platform::Fetched<QDate> DateBox::typedDate() const
{
    const QString typed = text().trimmed();
    // An empty box is accepted as a null date, meaning no date.
    if (typed.isEmpty())
        return QDate();
    const QDate date = readDate(typed);
    if (!date.isValid())
        return platform::Outcome::refused(QStringLiteral("“%1”不是有效的日期，请按“年-月-日”输入！").arg(typed));
    return date;
}

bool DateBox::finishTyping()
{
    if (isReadOnly()) {
        show(m_date);
        return true;
    }
    const platform::Fetched<QDate> typed = typedDate();
    if (typed) {
        take(typed.value());
        return true;
    }
    // Showing the message box takes the focus and finishes editing again; that nested call returns
    // false without a second message.
    if (m_telling) // the message box takes the focus from the box being told about
        return false;
    m_telling = true;
    // A service given by setMessages wins over the one of the child window holding the box.
    platform::MessageService *service = m_messages ? m_messages : ChildWindow::messagesFor(this);
    if (service)
        service->show({typed.error(), QStringLiteral("提示信息"), platform::MessageIcon::Warning});
    m_telling = false;
    // The box stays with what was typed, ready to be corrected.
    setFocus();
    selectAll();
    return false;
}

// Shows DATE and, when it differs from the date held, holds it and says so.
void DateBox::take(const QDate &date)
{
    show(date);
    // An unchanged date emits nothing, so finishing the same text repeatedly stays quiet.
    if (date == m_date)
        return;
    m_date = date;
    emit dateTextChanged(dateText());
}

void DateBox::show(const QDate &date)
{
    const QString shown = date.isNull() ? QString() : date.toString(kFormat);
    // setText is skipped when the text already matches, which leaves the cursor and selection
    // alone.
    if (text() != shown)
        setText(shown);
}

void DateBox::showCalendar()
{
    if (isReadOnly())
        return;
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setGridVisible(true);
        m_calendar->installEventFilter(this);
        // Popup focus skips the select-all in focusInEvent, so choosing a date selects the text
        // itself.
        const auto choose = [this](const QDate &date) {
            m_calendar->close();
            take(date);
            setFocus(Qt::PopupFocusReason);
            selectAll();
        };
        connect(m_calendar, &QCalendarWidget::clicked, this, choose);
        connect(m_calendar, &QCalendarWidget::activated, this, choose);
    }
    // The calendar opens on the date typed or held, else on today.
    const QDate typed = readDate(text());
    // A valid typed date comes first, then the held one, then today.
    const QDate shown = typed.isValid() ? typed : (m_date.isValid() ? m_date : QDate::currentDate());
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());
    m_calendar->adjustSize();
    // As a Qt::Popup the calendar is a top-level window, so it is placed in global coordinates
    // just below the box.
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

// Escape closes the calendar without choosing.
bool DateBox::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_calendar && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        m_calendar->close();
        setFocus(Qt::PopupFocusReason);
        return true;
    }
    return QLineEdit::eventFilter(object, event);
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    // Both keys are passed on to QLineEdit when the box is read-only.
    if ((altDown || event->key() == Qt::Key_F4) && !isReadOnly()) {
        showCalendar();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Reached by the keyboard (or handed the focus by a window), the whole text is selected, so that
// what is typed replaces it; a click places the cursor.
void DateBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Popup focus, coming back from the calendar, is excluded here; Escape leaves the text as it
    // was.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectAll();
}

} // namespace components
