#pragma once
// How the runner reads and works the controls of a window as a person would: finding the
// control bound to a column or captioned by a label, typing into it, clicking rows and cells
// of grids, pressing buttons and keys. A failure is thrown as controls::Failure.

#include "ScenarioFile.h"

#include "platform/MessageService.h"

#include <QString>
#include <QVariant>

class QAbstractButton;
class QAbstractItemView;
class QWidget;

namespace scenario::controls {

struct Failure {
    QString what;
};

[[noreturn]] void failWith(const QString &what);
void need(bool condition, const QString &what);
QString quoted(const QString &text);

bool isAnswerLine(const Line &line);
platform::MessageAnswer parseReply(const QString &word);
bool repliesTo(platform::MessageAnswer reply, platform::MessageButtons buttons);
// A query value as the checks print it: numbers in their shortest form, null as empty.
QString sqlText(const QVariant &value);

bool visibleTo(QWidget *w, QWidget *root);
QWidget *findControl(QWidget *root, const QString &columnOrCaption);
QWidget *findByProperty(QWidget *root, const char *property, const QString &value);
QString shownText(QWidget *control);
void typeInto(QWidget *control, const QString &text);

QAbstractButton *findButton(QWidget *root, const QString &caption);
void clickButton(QWidget *root, const QString &caption);
void clickWidget(QWidget *w);
void sendKeys(QWidget *target, const QString &keys);

QAbstractItemView *viewOf(QWidget *grid);
int modelColumn(QAbstractItemView *view, const QString &column);
QString cellText(QAbstractItemView *view, int row, int column);
bool columnShown(QAbstractItemView *view, int column);
int findRow(QAbstractItemView *view, const QString &text); // first row showing TEXT in any column
void clickRow(QAbstractItemView *view, int row);
void doubleClickRow(QAbstractItemView *view, int row);
void typeIntoCell(QAbstractItemView *view, int column, const QString &text);

} // namespace scenario::controls
