#pragma once
// How the runner reads and works the controls of a window as a person would: finding the
// control bound to a column or captioned by a label, typing into it, clicking rows and cells
// of grids, pressing buttons and keys. A failure is thrown as controls::Failure.

#include "ScenarioFile.h"

#include "platform/MessageService.h"

#include <QPoint>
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
// Types TEXT into the focused EDIT key by key, as a keyboard and an input method deliver it:
// plain characters as key presses, any other character (Chinese, emoji) whole as the text of one.
void typeText(QWidget *edit, const QString &text);
// Types TEXT key by key into whichever widget has the focus at each key (a key may open an editor,
// which takes the keys after it).
void typeKeys(const QString &text);

// Lets the program finish what it has queued (deferred calls, window activation …), and what that
// work queues in turn; never waits for time to pass.
void settle();
// A click of the left button at POS of W, landing on whatever a person's click there would hit
// (an overlay, an open editor …).
void personClick(QWidget *w, const QPoint &pos);
// The list whose caption label shows CAPTION (with or without its "&"), or a grid whose
// "listCaption" property is CAPTION; *SCOPE becomes the panel holding the list and its caption.
QWidget *findList(QWidget *root, const QString &caption, QWidget **scope);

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
// Clicks the cell of COLUMN in the current row and opens its editor as a person does (a click,
// and a second click where the first only made it current); the editor, or nullptr.
QWidget *openCellEditor(QAbstractItemView *view, int column);
// Makes the cell of COLUMN in the current row current and gives the grid the focus, as Tab does (a
// grid without rows takes the focus itself); an edit still open in another cell is finished first.
void focusCell(QAbstractItemView *view, int column);
// Clicks the title of COLUMN (scrolled into view first).
void clickTitle(QAbstractItemView *view, int column);
void typeIntoCell(QAbstractItemView *view, int column, const QString &text);

} // namespace scenario::controls
