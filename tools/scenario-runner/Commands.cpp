// The commands and checks of a scenario line, acting on the real windows. Each command word has
// one entry in commands() (each check word one in checks()) naming the member that runs it; a new
// command is a member and one entry.

#include "ScenarioRun.h"

#include "app/Windows.h"
#include "components/ChildWindow.h"
#include "components/DataGrid.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "shell/Session.h"
#include "shell/SignInWindow.h"
#include "store/UnitOfWork.h"

#include <QAbstractBarSeries>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStringEncoder>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBox>
#include <QToolButton>
#include <QXYSeries>

#include <algorithm>
#include <cmath>

#include <xlsxwriter.h>

#include "Controls.h"
#include "SetManagerDriver.h"

namespace scenario {

using namespace controls;

namespace {

void needArgs(const Line &line, int count)
{
    // The count is exact, so an extra or a missing word both fail the line; the message names the
    // command word, as in "account takes 2 argument(s)".
    need(line.argCount() == count, QStringLiteral("%1 takes %2 argument(s)").arg(line.command()).arg(count));
}

// A check line names its check first: "check cell 1 x_1 5" has three arguments of its own.
void needCheckArgs(const Line &line, int count)
{
    // The message names the check word taken from arg(0) rather than the command word, since every
    // check line shares the command "check".
    need(line.argCount() == count + 1, QStringLiteral("check %1 takes %2 argument(s)").arg(line.arg(0)).arg(count));
}

void same(const QString &expected, const QString &actual, const QString &subject)
{
    // The comparison is exact and case-sensitive, with no trimming; both sides are quoted in the
    // message so that leading or trailing blanks show up in a failure.
    need(expected == actual, QStringLiteral("%1: expected %2, found %3").arg(subject, quoted(expected), quoted(actual)));
}

bool yesNo(const QString &word)
{
    // Only the lowercase words are accepted; "Yes" or "true" fails here instead of counting as no.
    need(word == QLatin1String("yes") || word == QLatin1String("no"), QStringLiteral("expected yes or no"));
    // The result is true only for "yes", so callers can compare it directly with a widget's
    // enabled state.
    return word == QLatin1String("yes");
}

QToolButton *navEntry(QWidget *main, const QString &caption)
{
    // Only tool buttons whose object name starts with "nav" count, so a toolbar button with the
    // same caption is never taken. If several match, the last one found wins, because the loop
    // keeps overwriting entry.
    QToolButton *entry = nullptr;
    for (QToolButton *b : main->findChildren<QToolButton *>())
        if (b->objectName().startsWith(QLatin1String("nav")) && b->text() == caption)
            entry = b;
    // A missing entry is reported here, so both nav and checkNav can use the returned pointer
    // without testing it again.
    need(entry, QStringLiteral("no navigation entry %1").arg(quoted(caption)));
    return entry;
}

// What a chart shows: each bar's or point's label (its lines, parted by <br>, joined by a blank) and the value
// drawn there, in reading order (horizontal bars from the top).
struct ChartItems {
    // Labels come from the category axes, with "<br>" line breaks turned into blanks, so a
    // two-line label "North<br>1,234.50" is compared as "North 1,234.50".
    QStringList labels;
    // Holds one value per drawn bar or point, meant to pair index by index with labels; checkChart
    // checks that both lists have the same size before pairing them.
    QVector<qreal> values;
};

ChartItems chartItems(QChart *chart)
{
    ChartItems items;
    // Every series adds the categories of each axis attached to it, as well as its own values, to
    // the same two lists.
    for (QAbstractSeries *series : chart->series()) {
        for (QAbstractAxis *axis : series->attachedAxes())
            if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
                for (const QString &label : categories->categories())
                    items.labels << QString(label).replace(QStringLiteral("<br>"), QStringLiteral(" "));
        // For bar series only the first bar set is read. A bar series with no sets adds labels but
        // no values, and checkChart then reports the mismatch.
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(series)) {
            if (!bars->barSets().isEmpty())
                for (int i = 0; i < bars->barSets().first()->count(); ++i)
                    items.values << bars->barSets().first()->at(i);
        } else if (auto *points = qobject_cast<QXYSeries *>(series)) {
            // For line and scatter series the value of each point is its y coordinate; x is not
            // read.
            for (const QPointF &p : points->points())
                items.values << p.y();
        }
        // The category axis of a horizontal bar chart lists the bottom bar first, so both lists
        // are reversed to make item 1 the top bar, as a reader sees it.
        if (series->type() == QAbstractSeries::SeriesTypeHorizontalBar) {
            // The reversal covers everything gathered so far, labels and values alike, so they
            // stay paired.
            std::reverse(items.labels.begin(), items.labels.end());
            std::reverse(items.values.begin(), items.values.end());
        }
    }
    return items;
}

} // namespace

const QVector<ScenarioRun::Command> &ScenarioRun::commands()
{
    // The table is built once, on first use. Lookup is a linear search and the first name that
    // matches wins. "row" and "dblclick" share one member, which tells them apart by
    // line.command().
    static const QVector<Command> table = {
        {"account", &ScenarioRun::account}, {"sql", &ScenarioRun::sql},         {"write", &ScenarioRun::write},
        {"sizegroup", &ScenarioRun::sizeGroup}, {"workbook", &ScenarioRun::workbook}, {"replace", &ScenarioRun::replace},
        {"start", &ScenarioRun::start},     {"choose", &ScenarioRun::choose},   {"login", &ScenarioRun::login},
        {"nav", &ScenarioRun::nav},         {"tool", &ScenarioRun::tool},       {"menu", &ScenarioRun::menu},
        {"context", &ScenarioRun::context}, {"page", &ScenarioRun::page},       {"filter", &ScenarioRun::filter},
        {"field", &ScenarioRun::field},     {"pick", &ScenarioRun::pick},       {"list", &ScenarioRun::list},
        {"row", &ScenarioRun::row},         {"dblclick", &ScenarioRun::row},    {"cell", &ScenarioRun::cell},
        {"key", &ScenarioRun::key},         {"click", &ScenarioRun::click},     {"close", &ScenarioRun::close},
        {"quit", &ScenarioRun::quit},       {"focus", &ScenarioRun::focus},     {"type", &ScenarioRun::type},
        {"title", &ScenarioRun::title},
    };
    // Returned by reference to the static, so callers iterate the same table each time without
    // copying it.
    return table;
}

const QVector<ScenarioRun::Command> &ScenarioRun::checks()
{
    // "footer", "title" and "hidden" all run checkGrid, which reads arg(0) to decide which of the
    // three it is checking.
    static const QVector<Command> table = {
        {"sql", &ScenarioRun::checkSql},         {"field", &ScenarioRun::checkField},
        {"cell", &ScenarioRun::checkCell},       {"footer", &ScenarioRun::checkGrid},
        {"title", &ScenarioRun::checkGrid},      {"hidden", &ScenarioRun::checkGrid},
        {"rows", &ScenarioRun::checkRows},       {"status", &ScenarioRun::checkStatus},
        {"caption", &ScenarioRun::checkCaption}, {"enabled", &ScenarioRun::checkEnabled},
        {"nav", &ScenarioRun::checkNav},         {"running", &ScenarioRun::checkRunning},
        {"button", &ScenarioRun::checkButton},   {"filedialog", &ScenarioRun::checkFileDialog},
        {"printed", &ScenarioRun::checkPrinted}, {"file", &ScenarioRun::checkFile},
        {"chart", &ScenarioRun::checkChart},
    };
    // The check table is matched against arg(0), the check word, and not against the command word.
    return table;
}

void ScenarioRun::execute(const Line &line)
{
    // The set-manager driver sees every line first. A word it handles never reaches the table
    // below, so it takes precedence over a table entry with the same name.
    if (m_setManager->execute(line))
        return;
    for (const Command &c : commands())
        if (line.command() == QLatin1String(c.name)) {
            (this->*c.run)(line);
            return;
        }
    // Reached only when neither the driver nor the table knows the word.
    failWith(QStringLiteral("unknown command %1").arg(quoted(line.command())));
}

void ScenarioRun::check(const Line &line)
{
    // As in execute, the set-manager driver gets the first chance to handle a check.
    if (m_setManager->check(line))
        return;
    for (const Command &c : checks())
        if (line.arg(0) == QLatin1String(c.name)) {
            (this->*c.run)(line);
            return;
        }
    // The message quotes the check word, the first argument, and not "check".
    failWith(QStringLiteral("unknown check %1").arg(quoted(line.arg(0))));
}

// Null until start has created a program; after that it returns whatever the program currently
// reports as its main window.
shell::MainWindow *ScenarioRun::mainWindow() const { return m_program ? m_program->mainWindow() : nullptr; }

shell::MainWindow *ScenarioRun::needMain() const
{
    shell::MainWindow *main = mainWindow();
    // A main window that exists but is hidden counts as not open, so commands never act on a
    // window that is not shown.
    need(main && main->isVisible(), QStringLiteral("the main window is not open"));
    return main;
}

QString ScenarioRun::dataPath(const QString &path) const
{
    // Relative paths are resolved under the run folder's "data" subfolder: "in/a.csv" becomes
    // <folder>/data/in/a.csv. An absolute path is used as it is.
    return QDir::isAbsolutePath(path) ? path : QDir(m_folder.filePath(QStringLiteral("data"))).filePath(path);
}

// ---- set-up ----

void ScenarioRun::account(const Line &line)
{
    // Takes two arguments, both passed in order to the session's account-set create call; any
    // error from it is added to the failure message.
    needArgs(line, 2);
    const platform::Outcome made = m_session->accountSets().create(line.arg(0), line.arg(1));
    need(made.ok(), QStringLiteral("cannot create account set: ") + made.error());
}

void ScenarioRun::sql(const Line &line)
{
    needArgs(line, 2);
    // onDatabase runs the lambda against the database named by the first argument; the second
    // argument is run as one statement, and its SQL error becomes the outcome.
    const store::Outcome done = onDatabase(line.arg(0), [&](QSqlDatabase &c) {
        QSqlQuery sql(c);
        return sql.exec(line.arg(1)) ? store::Outcome() : store::outcomeOf(sql.lastError());
    });
    need(done.ok(), QStringLiteral("statement failed: ") + done.error());
}

// The size group row and its members numbered from 1 in the order given, stored together.
void ScenarioRun::sizeGroup(const Line &line)
{
    // The database, the group number and the name are required; zero sizes are allowed, which
    // stores the group row alone.
    need(line.argCount() >= 3, QStringLiteral("sizegroup takes a database, a number and a name, then the sizes"));
    const QString group = line.arg(2);
    const store::Outcome stored = onDatabase(line.arg(0), [&](QSqlDatabase &c) {
                        // The unit of work makes the group row and its member rows one commit, so
                        // a failed insert leaves none of them stored.
                        store::UnitOfWork work(c);
                        const auto run = [&](const QString &statement, const QVariantList &binds) {
                            QSqlQuery q(c);
                            q.prepare(statement);
                            for (const QVariant &b : binds)
                                q.addBindValue(b);
                            // After the first failure the work is no longer active, so later
                            // statements are prepared but not run, and the first error is the one
                            // reported.
                            if (work.isActive() && !q.exec())
                                work.fail(store::outcomeOf(q.lastError()));
                        };
                        // Example: "sizegroup db 7 S 36 38" stores the group row (7, S) here, then
                        // the member rows (1, S, 36) and (2, S, 38) in the loop below.
                        run(QStringLiteral("insert into Sizegroup(No,SizeGroup) values(?,?)"), {line.arg(1), group});
                        for (int i = 3; i < line.argCount(); ++i)
                            run(QStringLiteral("insert into sizegrooupsize(no,Sizegroup,size) values(?,?,?)"), {i - 2, group, line.arg(i)});
                        // The commit's outcome is what the lambda returns, so a failure recorded
                        // by run reaches the need below.
                        return work.commit();
                    });
    need(stored.ok(), QStringLiteral("size group not stored: ") + stored.error());
}

void ScenarioRun::write(const Line &line)
{
    // words includes the command word, so 3 or 4 words means a path and a text, with an optional
    // encoding.
    need(line.words.size() == 3 || line.words.size() == 4, QStringLiteral("write takes a path, a text and an encoding at most"));
    // Without an encoding the text is written as UTF-8.
    QByteArray bytes = line.arg(1).toUtf8();
    if (line.words.size() == 4) {
        // The encoder is looked up by the name given in the line; a name Qt does not know gives an
        // invalid encoder, which fails the line below.
        QStringEncoder encoder(line.arg(2).toUtf8().constData());
        need(encoder.isValid(), QStringLiteral("unknown encoding %1").arg(quoted(line.arg(2))));
        bytes = encoder.encode(line.arg(1));
    }
    writeFile(dataPath(line.arg(0)), bytes);
}

void ScenarioRun::writeFile(const QString &path, const QByteArray &bytes)
{
    // Missing parent folders are created first. Truncate replaces an existing file completely
    // instead of writing over its start.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    need(file.open(QIODevice::WriteOnly | QIODevice::Truncate), QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    // A short write counts as a failure, just like an open error.
    need(file.write(bytes) == bytes.size(), QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

void ScenarioRun::replace(const Line &line)
{
    needArgs(line, 3);
    const QString path = dataPath(line.arg(0));
    QFile file(path);
    need(file.open(QIODevice::ReadOnly), QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    // The file is read whole as bytes, and the old text is matched as its UTF-8 encoding, so this
    // works on files saved in UTF-8.
    QByteArray bytes = file.readAll();
    file.close();
    const QByteArray old = line.arg(1).toUtf8();
    // The old text must occur at least once, so a typo in a scenario fails here instead of leaving
    // the file unchanged without notice.
    need(bytes.contains(old), QStringLiteral("%1 does not hold %2").arg(line.arg(0), quoted(line.arg(1))));
    // QByteArray::replace replaces every occurrence, not only the first one.
    writeFile(path, bytes.replace(old, line.arg(2).toUtf8()));
}

void ScenarioRun::workbook(const Line &line)
{
    needArgs(line, 2);
    const QString path = dataPath(line.arg(0));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The file name is converted with QFile::encodeName, so the path reaches the library in the
    // local file-system encoding.
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    need(book, QStringLiteral("cannot write %1").arg(path));
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    // A number has an optional minus sign, no leading zeros and an optional fraction. "12.5" and
    // "-3" become numbers; "007", "+5" and "1e3" are written as text.
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?$"));
    // The pattern alone lets through impossible days such as month 13, so the QDate check below
    // also decides. Such a cell matches neither test and is written as text.
    static const QRegularExpression date(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    // Rows are split on newlines and cells on commas with no quoting, so a comma inside a value
    // always starts a new cell.
    const QStringList rows = line.arg(1).split(QLatin1Char('\n'));
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(QLatin1Char(','));
        for (int c = 0; c < cells.size(); ++c) {
            const QString &text = cells[c];
            // An empty cell is skipped, which leaves that worksheet cell blank instead of holding
            // an empty string.
            if (text.isEmpty())
                continue;
            const QRegularExpressionMatch d = date.match(text);
            if (d.hasMatch() && QDate(d.captured(1).toInt(), d.captured(2).toInt(), d.captured(3).toInt()).isValid()) {
                // Dates are written at midnight, with the "yyyy-mm-dd" number format set above, so
                // the workbook shows them as dates and not as serial numbers.
                lxw_datetime when{d.captured(1).toInt(), d.captured(2).toInt(), d.captured(3).toInt(), 0, 0, 0};
                worksheet_write_datetime(sheet, lxw_row_t(r), lxw_col_t(c), &when, dateFormat);
            } else if (number.match(text).hasMatch()) {
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), text.toDouble(), nullptr);
            } else {
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.toUtf8().constData(), nullptr);
            }
        }
    }
    // workbook_close is the call that writes the file to disk, so errors in saving show up here
    // and not at the earlier calls.
    need(workbook_close(book) == LXW_NO_ERROR, QStringLiteral("cannot write %1").arg(path));
}

// ---- the main program ----

void ScenarioRun::start(const Line &line)
{
    // "start setmanager" is the account-set manager's driver's.
    needArgs(line, 0);
    // A program that has stopped running may be replaced: make_unique below destroys the earlier
    // one.
    need(!m_program || !m_program->running(), QStringLiteral("the main program is already running"));
    // The program is built over the run's shared session with the main program's set of windows,
    // and only then started.
    m_program = std::make_unique<shell::Program>(*m_session, app::mainProgramWindows());
    m_program->start();
}

void ScenarioRun::choose(const Line &line)
{
    needArgs(line, 1);
    // Only the modal dialog named "AccountSetWindow" is accepted, so a line that is out of order
    // fails instead of clicking in another dialog.
    QWidget *dialog = QApplication::activeModalWidget();
    need(dialog && dialog->objectName() == QLatin1String("AccountSetWindow"), QStringLiteral("the account-set choice is not open"));
    // "-" presses the cancel button instead of choosing a set.
    if (line.arg(0) == QLatin1String("-")) {
        clickButton(dialog, QStringLiteral("取消"));
        return;
    }
    QAbstractItemView *view = viewOf(dialog->findChild<QAbstractItemView *>());
    need(view, QStringLiteral("the account-set choice shows no list"));
    const int row = findRow(view, line.arg(0));
    need(row >= 0, QStringLiteral("no account set %1 in the list").arg(quoted(line.arg(0))));
    // The row is clicked first, so the confirm button acts on the chosen account set.
    clickRow(view, row);
    clickButton(dialog, QStringLiteral("确定"));
}

void ScenarioRun::login(const Line &line)
{
    QWidget *dialog = QApplication::activeModalWidget();
    need(qobject_cast<shell::SignInWindow *>(dialog), QStringLiteral("no sign-in window is open"));
    // "-" is accepted only as the sole argument; any other line must give exactly a user and a
    // password.
    if (line.argCount() == 1 && line.arg(0) == QLatin1String("-")) {
        clickButton(dialog, QStringLiteral("取消"));
        return;
    }
    needArgs(line, 2);
    // The controls are found by their captions, spaced between characters exactly as the dialog
    // shows them.
    typeInto(findControl(dialog, QStringLiteral("用 户")), line.arg(0));
    typeInto(findControl(dialog, QStringLiteral("密 码")), line.arg(1));
    clickButton(dialog, QStringLiteral("确定"));
}

void ScenarioRun::nav(const Line &line)
{
    needArgs(line, 1);
    shell::MainWindow *main = needMain();
    // navEntry already reports a missing entry, so entry is not null here.
    QToolButton *entry = navEntry(main, line.arg(0));
    // Its group is shown first, as a person opens the group before clicking the entry.
    if (auto *box = main->findChild<QToolBox *>())
        for (int i = 0; i < box->count(); ++i)
            if (box->widget(i)->isAncestorOf(entry))
                box->setCurrentIndex(i);
    // Checked after the group is opened, so a disabled entry is still made visible before the line
    // fails.
    need(entry->isEnabled(), QStringLiteral("navigation entry %1 is disabled").arg(quoted(line.arg(0))));
    entry->click();
}

void ScenarioRun::tool(const Line &line)
{
    needArgs(line, 1);
    // An action that is hidden counts as no button, the same as an action that is missing.
    QAction *action = needMain()->toolAction(line.arg(0));
    need(action && action->isVisible(), QStringLiteral("no toolbar button %1").arg(quoted(line.arg(0))));
    need(action->isEnabled(), QStringLiteral("toolbar button %1 is disabled").arg(quoted(line.arg(0))));
    action->trigger();
}

void ScenarioRun::menu(const Line &line)
{
    needArgs(line, 2);
    // Needs both the top menu caption and the entry caption; a top action without a submenu is
    // skipped, and the last matching entry wins.
    QAction *entry = nullptr;
    for (QAction *top : needMain()->menuBar()->actions())
        if (top->text() == line.arg(0) && top->menu())
            for (QAction *a : top->menu()->actions())
                if (a->text() == line.arg(1))
                    entry = a;
    need(entry && entry->isVisible(), QStringLiteral("no menu entry %1 %2").arg(quoted(line.arg(0)), quoted(line.arg(1))));
    need(entry->isEnabled(), QStringLiteral("menu entry %1 is disabled").arg(quoted(line.arg(1))));
    entry->trigger();
}

void ScenarioRun::context(const Line &line)
{
    needArgs(line, 1);
    // Only a DataGrid offers context actions; they are triggered directly, without opening the
    // popup menu.
    auto *dataGrid = qobject_cast<components::DataGrid *>(workingGrid());
    need(dataGrid, QStringLiteral("the working grid has no context menu"));
    QAction *entry = nullptr;
    for (QAction *a : dataGrid->contextActions())
        if (a->text() == line.arg(0))
            entry = a;
    need(entry && entry->isEnabled(), QStringLiteral("no enabled context entry %1").arg(quoted(line.arg(0))));
    entry->trigger();
}

void ScenarioRun::page(const Line &line)
{
    needArgs(line, 1);
    QWidget *window = activeWindow();
    need(window, QStringLiteral("no window is open"));
    // Only tab widgets visible within the active window are searched; the first tab whose caption
    // matches wins.
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!visibleTo(tabs, window))
            continue;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).remove(QLatin1Char('&')) == line.arg(0)) {
                QTabBar *bar = tabs->tabBar();
                // The tab is clicked with the mouse at the centre of its tab bar rectangle, so the
                // switch goes through the same handlers as a user's click.
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                return;
            }
    }
    failWith(QStringLiteral("no page %1").arg(quoted(line.arg(0))));
}

void ScenarioRun::filter(const Line &line)
{
    need(line.argCount() >= 1, QStringLiteral("filter needs a criterion"));
    QWidget *window = activeWindow();
    need(window, QStringLiteral("no window is open"));
    const QString what = line.arg(0);
    // "apply" and "clear" take no value and press the button marked by the matching property. Any
    // other word is a criterion that needs a value to type.
    if (what == QLatin1String("apply") || what == QLatin1String("clear")) {
        needArgs(line, 1);
        QWidget *button = findByProperty(window, what == QLatin1String("apply") ? "filterApply" : "filterClear", QStringLiteral("true"));
        need(button, QStringLiteral("no filter %1 button").arg(what));
        clickWidget(button);
        return;
    }
    needArgs(line, 2);
    // "from" and "to" pick the control whose filterFrom or filterTo property is "true"; any other
    // criterion looks for the control whose "filter" property equals that word.
    const char *property = what == QLatin1String("from") ? "filterFrom" : what == QLatin1String("to") ? "filterTo" : "filter";
    QWidget *control = property == QByteArray("filter") ? findByProperty(window, "filter", what)
                                                       : findByProperty(window, property, QStringLiteral("true"));
    need(control, QStringLiteral("no filter control for %1").arg(quoted(what)));
    typeInto(control, line.arg(1));
}

void ScenarioRun::field(const Line &line)
{
    needArgs(line, 2);
    QWidget *window = activeWindow();
    need(window, QStringLiteral("no window is open"));
    // findControl looks the caption up within the active window only.
    QWidget *control = findControl(window, line.arg(0));
    need(control, QStringLiteral("no control for %1").arg(quoted(line.arg(0))));
    typeInto(control, line.arg(1));
}

// The pick button of a box, or of the current line's cell: a person clicks the cell first, which
// opens its editor with the button.
void ScenarioRun::pick(const Line &line)
{
    needArgs(line, 1);
    QWidget *window = activeWindow();
    need(window, QStringLiteral("no window is open"));
    QWidget *control = findControl(window, line.arg(0));
    // A box with its own pick button takes priority; the grid cell of that column is used only
    // when no such box or button is found.
    QWidget *button = control ? findByProperty(control, "pickButton", QStringLiteral("true")) : nullptr;
    if (!button) {
        QWidget *grid = workingGrid();
        need(grid, QStringLiteral("no control or line cell for %1").arg(quoted(line.arg(0))));
        QAbstractItemView *view = viewOf(grid);
        const int column = view ? modelColumn(view, line.arg(0)) : -1;
        need(column >= 0, QStringLiteral("the grid has no column %1").arg(quoted(line.arg(0))));
        auto *dataGrid = qobject_cast<components::DataGrid *>(grid);
        // The column must exist and be declared pickable before an editor is opened, so a wrong
        // column fails with its own message.
        need(dataGrid && dataGrid->hasColumnPick(line.arg(0)), QStringLiteral("the cell %1 has no pick button").arg(quoted(line.arg(0))));
        // openCellEditor opens the editor of that column in the current row; the pick button
        // exists only inside that editor.
        QWidget *editor = openCellEditor(view, column);
        need(editor, QStringLiteral("the cell %1 cannot be edited").arg(quoted(line.arg(0))));
        button = findByProperty(editor, "pickButton", QStringLiteral("true"));
        need(button, QStringLiteral("the cell %1 has no pick button").arg(quoted(line.arg(0))));
    }
    need(button->isEnabled(), QStringLiteral("the pick button of %1 is disabled").arg(quoted(line.arg(0))));
    // The click goes through QTest as a mouse press and release on the button.
    QTest::mouseClick(button, Qt::LeftButton);
}

void ScenarioRun::list(const Line &line)
{
    needArgs(line, 1);
    // Both are cleared first, so "-", or a lookup that fails, never leaves an earlier list as the
    // working grid.
    m_list = nullptr;
    m_listScope = nullptr;
    if (line.arg(0) == QLatin1String("-"))
        return;
    QWidget *window = activeWindow();
    need(window, QStringLiteral("no window is open"));
    QWidget *scope = nullptr;
    // findList also reports the widget that scopes the list through scope; both are stored
    // together for later commands.
    QWidget *grid = findList(window, line.arg(0), &scope);
    need(grid, QStringLiteral("no list captioned %1").arg(quoted(line.arg(0))));
    m_list = grid;
    m_listScope = scope;
}

void ScenarioRun::row(const Line &line)
{
    needArgs(line, 1);
    QAbstractItemView *view = viewOf(workingGrid());
    need(view, QStringLiteral("no grid to click"));
    // Rows are numbered from 1 in scenarios; "0", or text that is not a number (toInt gives 0),
    // becomes -1 and is rejected.
    const int row = line.arg(0).toInt() - 1;
    need(row >= 0 && row < view->model()->rowCount(), QStringLiteral("the grid has no row %1").arg(line.arg(0)));
    // The same member serves "row" and "dblclick"; the command word picks a single or a double
    // click.
    if (line.command() == QLatin1String("row"))
        clickRow(view, row);
    else
        doubleClickRow(view, row);
}

void ScenarioRun::cell(const Line &line)
{
    needArgs(line, 2);
    QAbstractItemView *view = viewOf(workingGrid());
    need(view, QStringLiteral("no grid to type into"));
    const int column = modelColumn(view, line.arg(0));
    need(column >= 0, QStringLiteral("the grid has no column %1").arg(quoted(line.arg(0))));
    typeIntoCell(view, column, line.arg(1));
}

void ScenarioRun::key(const Line &line)
{
    needArgs(line, 1);
    // An open menu takes the keys, as the keyboard gives them to it in a desktop session.
    QWidget *target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    if (!target)
        target = activeWindow();
    need(target, QStringLiteral("nothing has the focus"));
    sendKeys(target, line.arg(0));
}

// The control of COLUMN, else the cell of COLUMN in the current row of the working grid, takes the
// focus as Tab gives it: a text box has its text selected; a grid finishes the edit still open in
// another cell first and makes the cell current, without opening its editor.
void ScenarioRun::focus(const Line &line)
{
    needArgs(line, 1);
    QWidget *window = activeWindow();
    need(window, QStringLiteral("no window is open"));
    if (QWidget *control = findControl(window, line.arg(0))) {
        need(control->isEnabled(), QStringLiteral("the control of %1 is disabled").arg(quoted(line.arg(0))));
        // TabFocusReason makes the focus arrive as it does from the Tab key.
        control->setFocus(Qt::TabFocusReason);
        settle();
        // The focus may land on a child of a composite control, and that also counts as taking it.
        need(QApplication::focusWidget() && (QApplication::focusWidget() == control || control->isAncestorOf(QApplication::focusWidget())),
             QStringLiteral("the control of %1 does not take the focus").arg(quoted(line.arg(0))));
        return;
    }
    QAbstractItemView *view = viewOf(workingGrid());
    need(view, QStringLiteral("no control or grid column %1").arg(quoted(line.arg(0))));
    const int column = modelColumn(view, line.arg(0));
    // The column must exist and also be shown; a hidden column fails with the same message as a
    // missing one.
    need(column >= 0 && columnShown(view, column), QStringLiteral("no control or grid column %1").arg(quoted(line.arg(0))));
    focusCell(view, column);
}

void ScenarioRun::type(const Line &line)
{
    needArgs(line, 1);
    // Only checks that something has the focus; typeKeys then sends the keys to that focus.
    need(QApplication::focusWidget(), QStringLiteral("nothing has the focus"));
    typeKeys(line.arg(0));
}

void ScenarioRun::title(const Line &line)
{
    needArgs(line, 1);
    QAbstractItemView *view = viewOf(workingGrid());
    need(view, QStringLiteral("no grid"));
    const int column = modelColumn(view, line.arg(0));
    // The column must be shown, since its header title is clicked below.
    need(column >= 0 && columnShown(view, column), QStringLiteral("the grid does not show column %1").arg(quoted(line.arg(0))));
    clickTitle(view, column);
}

void ScenarioRun::click(const Line &line)
{
    needArgs(line, 1);
    // buttonScope decides which window's buttons are searched; null means no window is open.
    QWidget *scope = buttonScope();
    need(scope, QStringLiteral("no window is open"));
    clickButton(scope, line.arg(0));
}

void ScenarioRun::close(const Line &line)
{
    needArgs(line, 0);
    // An open modal dialog is closed first, even when a child window is also open; only without a
    // modal is the active child closed.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->close();
        return;
    }
    shell::MainWindow *main = needMain();
    need(main->activeChild(), QStringLiteral("no child window is open"));
    main->closeActiveChild();
}

void ScenarioRun::quit(const Line &line)
{
    needArgs(line, 0);
    // Closes the main window as a user would, by calling close() on it.
    needMain()->close();
}

// ---- checks ----

void ScenarioRun::checkSql(const Line &line)
{
    // Arguments after the check word: the database, the query and the expected text of its result.
    needCheckArgs(line, 3);
    const store::Fetched<QString> result = sqlResult(line.arg(1), line.arg(2));
    need(result.ok(), QStringLiteral("query failed: ") + result.error());
    same(line.arg(3), result.value(), QStringLiteral("query result"));
}

void ScenarioRun::checkField(const Line &line)
{
    needCheckArgs(line, 2);
    QWidget *window = activeWindow();
    need(window, QStringLiteral("no window is open"));
    QWidget *control = findControl(window, line.arg(1));
    need(control, QStringLiteral("no control for %1").arg(quoted(line.arg(1))));
    // shownText gives the text the control displays, which is what the expected value is compared
    // with.
    same(line.arg(2), shownText(control), QStringLiteral("field ") + line.arg(1));
}

void ScenarioRun::checkCell(const Line &line)
{
    needCheckArgs(line, 3);
    QAbstractItemView *view = viewOf(workingGrid());
    need(view, QStringLiteral("no grid"));
    // Row numbers are 1-based here, as in the row command.
    const int row = line.arg(1).toInt() - 1;
    need(row >= 0 && row < view->model()->rowCount(), QStringLiteral("the grid has no row %1").arg(line.arg(1)));
    const int column = modelColumn(view, line.arg(2));
    need(column >= 0, QStringLiteral("the grid has no column %1").arg(quoted(line.arg(2))));
    same(line.arg(3), cellText(view, row, column), QStringLiteral("cell %1 %2").arg(line.arg(1), line.arg(2)));
}

void ScenarioRun::checkGrid(const Line &line)
{
    const QString what = line.arg(0);
    // "hidden" takes only a column; "footer" and "title" take a column and the expected text.
    needCheckArgs(line, what == QLatin1String("hidden") ? 1 : 2);
    auto *grid = qobject_cast<components::DataGrid *>(workingGrid());
    need(grid, QStringLiteral("no data grid"));
    const QString column = line.arg(1);
    if (what == QLatin1String("hidden")) {
        need(!grid->isColumnShown(column), QStringLiteral("the grid shows column %1").arg(quoted(column)));
        return;
    }
    // The column must be shown before its footer or title is compared, so a hidden column fails
    // with its own message.
    need(grid->isColumnShown(column), QStringLiteral("the grid does not show column %1").arg(quoted(column)));
    const QString text = what == QLatin1String("footer") ? grid->footerText(column) : grid->title(column);
    same(line.arg(2), text, QStringLiteral("%1 of %2").arg(what, column));
}

void ScenarioRun::checkRows(const Line &line)
{
    needCheckArgs(line, 1);
    QAbstractItemView *view = viewOf(workingGrid());
    need(view, QStringLiteral("no grid"));
    // The count is compared as a decimal string, e.g. "3".
    same(line.arg(1), QString::number(view->model()->rowCount()), QStringLiteral("row count"));
}

void ScenarioRun::checkStatus(const Line &line)
{
    needCheckArgs(line, 2);
    // Panels are numbered from 0; a word that is not a number counts as panel 0.
    const int panel = line.arg(1).toInt();
    QString text;
    QWidget *window = activeDialogOrChild();
    QStatusBar *bar = window ? window->findChild<QStatusBar *>() : nullptr;
    // A visible status bar in the active dialog or child window is used in preference to the main
    // window's status text.
    if (bar && bar->isVisible()) {
        QList<QLabel *> labels;
        // Only the direct child labels are taken, so labels nested inside other widgets are not
        // counted as panels.
        for (QLabel *l : bar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            labels << l;
        // Sorted by x position, so panel 0 is the leftmost label whatever order the children were
        // created in.
        std::sort(labels.begin(), labels.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
        need(panel >= 0 && panel < labels.size(), QStringLiteral("the status bar has no panel %1").arg(panel));
        text = labels[panel]->text();
    } else {
        shell::MainWindow *main = mainWindow();
        need(main, QStringLiteral("the main window is not open"));
        // Without such a bar, the main window gives the text of the panel by its number.
        text = main->statusText(panel);
    }
    same(line.arg(2), text, QStringLiteral("status panel %1").arg(panel));
}

void ScenarioRun::checkCaption(const Line &line)
{
    needCheckArgs(line, 1);
    QWidget *window = activeDialogOrChild();
    need(window, QStringLiteral("no child window or dialog is open"));
    same(line.arg(1), window->windowTitle(), QStringLiteral("caption"));
}

void ScenarioRun::checkEnabled(const Line &line)
{
    needCheckArgs(line, 2);
    shell::MainWindow *main = mainWindow();
    need(main, QStringLiteral("the main window is not open"));
    QAction *action = main->toolAction(line.arg(1));
    need(action, QStringLiteral("no toolbar button %1").arg(quoted(line.arg(1))));
    // The message reports the actual state, which is the opposite of the expected one.
    need(action->isEnabled() == yesNo(line.arg(2)),
         QStringLiteral("toolbar button %1 is %2").arg(quoted(line.arg(1)), action->isEnabled() ? "enabled" : "disabled"));
}

void ScenarioRun::checkNav(const Line &line)
{
    needCheckArgs(line, 2);
    shell::MainWindow *main = mainWindow();
    need(main, QStringLiteral("the main window is not open"));
    QToolButton *entry = navEntry(main, line.arg(1));
    need(entry->isEnabled() == yesNo(line.arg(2)),
         QStringLiteral("navigation entry %1 is %2").arg(quoted(line.arg(1)), entry->isEnabled() ? "enabled" : "disabled"));
}

void ScenarioRun::checkRunning(const Line &line)
{
    needCheckArgs(line, 1);
    // A program that was never started counts as not running.
    const bool running = m_program && m_program->running();
    need(running == yesNo(line.arg(1)), running ? QStringLiteral("the main program is running")
                                                : QStringLiteral("the main program is not running"));
}

void ScenarioRun::checkButton(const Line &line)
{
    needCheckArgs(line, 2);
    QWidget *window = activeWindow();
    need(window, QStringLiteral("no window is open"));
    QAbstractButton *button = findButton(window, line.arg(1));
    need(button, QStringLiteral("no button %1").arg(quoted(line.arg(1))));
    need(button->isEnabled() == yesNo(line.arg(2)),
         QStringLiteral("button %1 is %2").arg(quoted(line.arg(1)), button->isEnabled() ? "enabled" : "disabled"));
}

void ScenarioRun::checkFileDialog(const Line &line)
{
    needCheckArgs(line, 2);
    const platform::FileDialog &dialog = lastFileDialog();
    // An empty caption is taken to mean that no file dialog has been opened.
    need(!dialog.caption.isEmpty(), QStringLiteral("no file dialog has opened"));
    same(line.arg(1), dialog.caption, QStringLiteral("title of the file dialog"));
    same(line.arg(2), dialog.proposedName, QStringLiteral("file name proposed by the file dialog"));
}

void ScenarioRun::checkFile(const Line &line)
{
    // Accepts two arguments (the check word and a path) or three (adding a line of text); any
    // other count fails here.
    if (line.argCount() != 2)
        needCheckArgs(line, 2);
    QFile file(dataPath(line.arg(1)));
    // A file that exists but is empty fails the same way as a missing file.
    need(file.open(QIODevice::ReadOnly) && file.size() > 0, QStringLiteral("no file %1").arg(quoted(line.arg(1))));
    if (line.argCount() == 2) // the file alone: it exists and is not empty
        return;
    needCheckArgs(line, 2);
    // The file is read as UTF-8; a leading byte-order mark is dropped so the first line can match.
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) // a byte-order mark
        text.remove(0, 1);
    // Both LF and CRLF line ends are split on, and the expected line must equal one whole line
    // exactly.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));
    need(lines.contains(line.arg(2)), QStringLiteral("%1 has no line %2").arg(quoted(line.arg(1)), quoted(line.arg(2))));
}

void ScenarioRun::checkPrinted(const Line &line)
{
    needCheckArgs(line, 1);
    const platform::PrintOutput &print = m_session->printOutput();
    // The text is matched as a substring of the last print only.
    need(print.printed, QStringLiteral("nothing was printed"));
    need(print.lastText.contains(line.arg(1)), QStringLiteral("the print does not contain %1").arg(quoted(line.arg(1))));
}

void ScenarioRun::checkChart(const Line &line)
{
    // After the check word comes the title, then either the item count or an item number and its
    // expected label.
    need(line.argCount() == 3 || line.argCount() == 4, QStringLiteral("check chart takes 2 or 3 arguments"));
    QWidget *window = activeWindow();
    need(window, QStringLiteral("no window is open"));
    const QString title = line.arg(1);
    QChart *chart = nullptr;
    QStringList shown;
    // Only charts visible within the window count. The last one with the title wins, and all
    // titles are listed for the failure message.
    for (QChartView *view : window->findChildren<QChartView *>())
        if (visibleTo(view, window) && view->chart()) {
            shown << quoted(view->chart()->title());
            if (view->chart()->title() == title)
                chart = view->chart();
        }
    need(chart, QStringLiteral("no visible chart %1 (shown: %2)").arg(quoted(title), shown.join(QStringLiteral(", "))));
    const ChartItems items = chartItems(chart);
    // A mismatch means labels and values cannot be paired, so no item can be checked.
    need(items.labels.size() == items.values.size(),
         QStringLiteral("chart %1 has %2 labels for %3 values").arg(quoted(title)).arg(items.labels.size()).arg(items.values.size()));
    if (line.argCount() == 3) {
        // With three arguments only the number of items is compared.
        same(line.arg(2), QString::number(items.labels.size()), QStringLiteral("items of chart ") + quoted(title));
        return;
    }
    const int n = line.arg(2).toInt();
    need(n >= 1 && n <= items.labels.size(), QStringLiteral("chart %1 has no item %2").arg(quoted(title), line.arg(2)));
    same(line.arg(3), items.labels[n - 1], QStringLiteral("item %1 of chart %2").arg(line.arg(2), quoted(title)));
    // The label ends with the figure; the bar or point must be drawn at it (to the cent it shows).
    const QString figure = items.labels[n - 1].section(QLatin1Char(' '), -1).remove(QLatin1Char(','));
    bool number = false;
    const double labelled = figure.toDouble(&number);
    // A label whose last word is not a number fails too, since number then stays false.
    need(number && std::abs(labelled - items.values[n - 1]) <= 0.005,
         QStringLiteral("item %1 of chart %2 is drawn at %3, labelled %4")
             .arg(line.arg(2), quoted(title), QString::number(items.values[n - 1], 'f', 4), quoted(figure)));
}

} // namespace scenario
