#pragma once
// DateBox: a date picker for "yyyy-mm-dd" dates that may also be empty. Its text is the date
// as the database keeps it, or "" when empty; Delete empties it, the calendar fills it.

#include <QDateEdit>

namespace components {

class DateBox final : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);

    QString dateText() const; // "yyyy-MM-dd", or "" when empty
    void setDateText(const QString &text); // a date (time ignored) or "" to empty it
    bool isEmpty() const { return date() == minimumDate(); }

signals:
    void dateTextChanged(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace components
