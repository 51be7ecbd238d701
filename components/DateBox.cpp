#include "DateBox.h"

#include <QCalendarWidget>
#include <QKeyEvent>

namespace components {

namespace {
const QString kFormat = QStringLiteral("yyyy-MM-dd");
}

// The empty state is the minimum date, shown as a blank.
DateBox::DateBox(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(kFormat);
    setCalendarPopup(true);
    setMinimumDate(QDate(1900, 1, 1));
    setSpecialValueText(QStringLiteral(" "));
    setDate(minimumDate());
    connect(this, &QDateEdit::dateChanged, this, [this] { emit dateTextChanged(dateText()); });
}

QString DateBox::dateText() const { return isEmpty() ? QString() : date().toString(kFormat); }

void DateBox::setDateText(const QString &text)
{
    const QDate parsed = QDate::fromString(text.left(10), kFormat);
    setDate(parsed.isValid() ? parsed : minimumDate());
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && !isReadOnly()) {
        setDate(minimumDate());
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DateBox::mousePressEvent(QMouseEvent *event)
{
    QDateEdit::mousePressEvent(event);
    // An empty box opens its calendar on today's month rather than on the empty-state date.
    if (isEmpty() && calendarWidget() && calendarWidget()->isVisible())
        calendarWidget()->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
}

} // namespace components
