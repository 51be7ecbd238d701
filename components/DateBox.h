#pragma once
// DateBox: a text box for "yyyy-mm-dd" dates that may also be empty. Its date is the date as the
// database keeps it, or "" when empty. A clerk types the date ("2026-12-13", "2026/12/13" or
// "20261213"); leaving the box or Return reads it and shows it as yyyy-mm-dd, and a text that is
// no date is refused with a message, the box keeping it and the focus. Alt+Down, F4 or the arrow
// at its end open a calendar.

#include "platform/Outcome.h"

#include <QDate>
#include <QLineEdit>
#include <QPointer>

class QCalendarWidget;

namespace platform {
class MessageService;
}

namespace components {

class DateBox final : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);

    QString dateText() const; // the date taken, "yyyy-MM-dd", or "" when empty
    void setDateText(const QString &text); // a date (time ignored) or "" to empty it
    bool isEmpty() const { return m_date.isNull(); }
    QDate date() const { return m_date; }

    void setReadOnly(bool readOnly);
    // Where a refusal is told; by default the message service of the child window holding the box.
    void setMessages(platform::MessageService *messages) { m_messages = messages; }

    // Takes what is typed: true when it is a date or empty (the box then shows it as
    // yyyy-mm-dd); otherwise tells the refusal, keeps the text and the focus, and gives false.
    bool finishTyping();
    // What is typed, read as a date (a null date when nothing is); refused, with the message the
    // user reads, when it is no date.
    platform::Fetched<QDate> typedDate() const;

    void showCalendar();
    QCalendarWidget *calendar() const { return m_calendar; } // while it was ever shown

    // TEXT read as a date: "yyyy-mm-dd", "yyyy/mm/dd", "yyyy.mm.dd" (month and day may have one
    // digit) or "yyyymmdd". An invalid date when it does not read or names no day.
    static QDate readDate(const QString &text);

signals:
    void dateTextChanged(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void take(const QDate &date);
    void show(const QDate &date);

    QDate m_date; // null when empty
    QAction *m_arrow;
    QCalendarWidget *m_calendar = nullptr; // a child of the box, made when first shown
    platform::MessageService *m_messages = nullptr;
    bool m_telling = false;
};

} // namespace components
