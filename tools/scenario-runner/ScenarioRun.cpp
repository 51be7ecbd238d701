/*
 * Runs a scenario's lines against the main program from single-shot timer ticks. Each tick runs at
 * most one line, and it keeps firing inside the nested loops of modal dialogs. The expect, select
 * and file lines after a command are queued as answers; `show`, `fileName` and `answerPickDialog`
 * take them from the front in order. `fail` keeps only the first failure, which switches the ticks
 * to `teardown`. `teardown` closes windows one per tick, then quits the loop that `run` started.
 */
#include "ScenarioRun.h"

#include "app/Windows.h"
#include "components/ChildWindow.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "shell/Session.h"
#include "store/Dataset.h"
#include "store/DatasetModel.h"
#include "store/Money.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>

#include "Controls.h"
#include "SetManagerDriver.h"

namespace scenario {

using namespace controls;


ScenarioRun::ScenarioRun(QString path, QVector<Line> lines, RunOptions options)
    : m_path(std::move(path)), m_lines(std::move(lines)), m_options(std::move(options))
{
    // `m_folder` is a fresh temporary folder, so settings, data and backups of each run start
    // empty and go away with the runner.
    platform::Settings settings(m_folder.filePath(QStringLiteral("settings.ini")));
    settings.setDataFolder(m_folder.filePath(QStringLiteral("data")));
    shell::SessionOptions sessionOptions;
    sessionOptions.programFolder = QCoreApplication::applicationDirPath();
    sessionOptions.splashMilliseconds = 0;
    sessionOptions.backupFolder = m_folder.filePath(QStringLiteral("backup"));
    // The session is given this runner as its message service, so every message box and file
    // dialog of the program comes to `show` and `fileName`.
    m_session = std::make_unique<shell::Session>(settings, *this, sessionOptions);
    // Printed pages land beside the data (made here: a PostgreSQL server keeps no data folder).
    QDir().mkpath(m_folder.filePath(QStringLiteral("data")));
    m_session->printOutput().pdfFolder = m_folder.filePath(QStringLiteral("data"));
    m_setManager = std::make_unique<SetManagerDriver>(*this);
}

ScenarioRun::~ScenarioRun() = default;

bool ScenarioRun::run()
{
    QEventLoop loop;
    m_loop = &loop;
    // The first tick fires once `loop.exec()` is running; `exec` returns only when `teardown`
    // quits it.
    scheduleTick(0);
    loop.exec();
    m_loop = nullptr;
    if (!m_options.keepDir.isEmpty()) {
        QDir().mkpath(m_options.keepDir);
        const QDir data(m_folder.filePath(QStringLiteral("data")));
        for (const QString &f : data.entryList(QDir::Files)) {
            // `QFile::copy` does not replace an existing file, so an older copy is removed first.
            // Only files directly in the data folder are kept.
            QFile::remove(QDir(m_options.keepDir).filePath(f));
            QFile::copy(data.filePath(f), QDir(m_options.keepDir).filePath(f));
        }
    }
    return m_failure.isEmpty();
}

void ScenarioRun::scheduleTick(int ms) { QTimer::singleShot(ms, this, &ScenarioRun::tick); }

void ScenarioRun::fail(int line, const QString &what)
{
    if (!m_failure.isEmpty())
        return;
    m_failure = QStringLiteral("%1:%2: %3").arg(m_path).arg(line).arg(what);
}

void ScenarioRun::tick()
{
    if (m_finished)
        return;
    // The next tick is booked before anything else, so ticks keep coming while this or a later
    // line sits in a dialog's own `exec`. The slow delay applies only while lines run.
    scheduleTick(m_options.slowMs > 0 && !m_tearingDown ? m_options.slowMs : 1);
    if (m_tearingDown) {
        teardown();
        return;
    }
    if (!m_failure.isEmpty()) {
        // The failing line ran in an earlier tick; from the next tick on, `teardown` takes over.
        m_tearingDown = true;
        return;
    }
    QWidget *modal = QApplication::activeModalWidget();
    // Long work (a backup, a restore, a report build …) shows its progress dialog while it runs:
    // the line that started it has not finished, whatever else is open.
    if (modal && modal->objectName() == QLatin1String("progressDialog"))
        return;
    if (modal && modal->property("pickDialog").toBool()) {
        // The pick dialog is answered here, from the tick: the line that opened it is still
        // blocked in its `exec`.
        answerPickDialog(modal);
        return;
    }
    // An action still runs unless it now waits in a modal window it opened.
    if (!m_running.isEmpty()) {
        const Running &top = m_running.last();
        if (!modal || modal == top.modalAtStart)
            return;
    }
    if (m_next >= m_lines.size()) {
        m_tearingDown = true;
        return;
    }
    runLine(m_lines[m_next++]);
}

void ScenarioRun::runLine(const Line &line)
{
    if (isAnswerLine(line)) {
        fail(line.number, QStringLiteral("%1 follows no command that opens anything").arg(line.command()));
        return;
    }
    // The answer lines that follow belong to this command.
    try {
        // Answer lines are taken ahead, with `m_next` moving past them, so the tick never runs
        // them as commands.
        while (m_next < m_lines.size() && isAnswerLine(m_lines[m_next])) {
            const Line &a = m_lines[m_next++];
            Answer answer;
            answer.line = a.number;
            answer.owner = line.number;
            answer.text = a.arg(0);
            if (a.command() == QLatin1String("expect")) {
                answer.kind = Answer::Kind::Message;
                answer.reply = parseReply(a.arg(1));
            } else if (a.command() == QLatin1String("select")) {
                answer.kind = Answer::Kind::Select;
            } else {
                answer.kind = Answer::Kind::File;
            }
            // Tested after the reply is parsed, so a bad reply word is reported before a missing
            // text. An answer without text is never queued.
            need(a.argCount() >= 1, QStringLiteral("%1 needs a text").arg(a.command()));
            m_answers.push_back(answer);
        }
    } catch (const Failure &f) {
        fail(line.number, f.what);
        return;
    }
    m_currentLine = line.number;
    m_running.push_back({line.number, QApplication::activeModalWidget()});
    try {
        if (line.command() == QLatin1String("check"))
            check(line);
        else
            execute(line);
    } catch (const Failure &f) {
        fail(line.number, f.what);
    }
    // Work the command queued for the event loop (a deferred pick, a window activated again …)
    // still belongs to it: the line ends when the program has settled.
    try {
        settle();
    } catch (const Failure &f) {
        fail(line.number, f.what);
    }
    // Each answer this line owned and the program used is gone from the queue by now. One still
    // present means its window never opened, and only the first is reported.
    m_running.removeLast();
    // Whatever this line expected must have opened by now.
    for (const Answer &a : std::as_const(m_answers))
        if (a.owner == line.number) {
            const QString kind = a.kind == Answer::Kind::Message ? QStringLiteral("message")
                                 : a.kind == Answer::Kind::Select ? QStringLiteral("pick dialog")
                                                                  : QStringLiteral("file dialog");
            fail(a.line, QStringLiteral("expected %1 %2, but it never opened").arg(kind, quoted(a.text)));
            break;
        }
    if (!m_options.shotsDir.isEmpty())
        screenshot(line.number);
}

platform::MessageAnswer ScenarioRun::show(const platform::Message &message)
{
    // No window may show an empty message, whatever the scenario expects.
    if (message.text.trimmed().isEmpty())
        fail(m_currentLine, QStringLiteral("a message box with no text opened (caption %1)").arg(quoted(message.caption)));
    // When the scenario does not match, the least committing reply is given: Ok for an Ok box, No
    // for yes/no, Cancel otherwise.
    const auto safe = message.buttons == platform::MessageButtons::Ok ? platform::MessageAnswer::Ok
                      : message.buttons == platform::MessageButtons::YesNo ? platform::MessageAnswer::No
                                                                          : platform::MessageAnswer::Cancel;
    if (m_tearingDown)
        return message.buttons == platform::MessageButtons::YesNoCancel ? platform::MessageAnswer::No
                                                                       : platform::MessageAnswer::Ok;
    // Only the front answer counts: a message that comes while a select or file answer is first in
    // line fails, even if a matching expect line follows.
    if (m_answers.isEmpty() || m_answers.front().kind != Answer::Kind::Message) {
        fail(m_currentLine, QStringLiteral("message %1 opened, but no expect line answers it").arg(quoted(message.text)));
        return safe;
    }
    const Answer answer = m_answers.takeFirst();
    const bool anyText = answer.text == QLatin1String("*"); // a text that comes from the database
    if (!anyText && answer.text != message.text) {
        fail(answer.line, QStringLiteral("expected message %1, shown %2").arg(quoted(answer.text), quoted(message.text)));
        return safe;
    }
    if (!repliesTo(answer.reply, message.buttons)) {
        fail(answer.line, QStringLiteral("the message %1 offers no such answer").arg(quoted(message.text)));
        return safe;
    }
    return answer.reply;
}

QString ScenarioRun::fileName(const platform::FileDialog &dialog)
{
    if (m_tearingDown)
        return {};
    if (m_answers.isEmpty() || m_answers.front().kind != Answer::Kind::File) {
        fail(m_currentLine, QStringLiteral("file dialog %1 opened, but no file line answers it").arg(quoted(dialog.caption)));
        return {};
    }
    const QString path = m_answers.takeFirst().text;
    // `-` answers the dialog with an empty name; any other text goes through `dataPath`.
    return path == QLatin1String("-") ? QString() : dataPath(path);
}

void ScenarioRun::answerPickDialog(QWidget *dialog)
{
    auto *asDialog = qobject_cast<QDialog *>(dialog);
    if (m_tearingDown) {
        if (asDialog)
            asDialog->reject();
        return;
    }
    if (m_answers.isEmpty() || m_answers.front().kind != Answer::Kind::Select) {
        fail(m_currentLine, QStringLiteral("pick dialog %1 opened, but no select line answers it").arg(quoted(dialog->windowTitle())));
        if (asDialog)
            asDialog->reject();
        return;
    }
    const Answer answer = m_answers.takeFirst();
    if (answer.text == QLatin1String("-")) {
        asDialog->reject();
        return;
    }
    QAbstractItemView *view = dialog->findChild<QAbstractItemView *>();
    if (!view || !view->model()) {
        fail(answer.line, QStringLiteral("the pick dialog has no list"));
        asDialog->reject();
        return;
    }
    QAbstractItemModel *model = view->model();
    // Rows are scanned first, then shown columns, so the first matching cell from the top decides.
    // It is made current before confirming so that the dialog reads it as the choice.
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            if (columnShown(view, c) && cellText(view, r, c) == answer.text) {
                view->setCurrentIndex(model->index(r, c));
                // When the dialog has a button with this caption, clicking it lets the dialog's
                // own handling run; otherwise `accept` is called directly.
                if (QAbstractButton *ok = findButton(dialog, QStringLiteral("确定")))
                    ok->click();
                else
                    asDialog->accept();
                return;
            }
    fail(answer.line, QStringLiteral("the pick dialog shows no row with %1").arg(quoted(answer.text)));
    asDialog->reject();
}

// Ends the file: modal windows are closed from the innermost out, and once every action has
// returned the main window closes (questions answered yes) and the loop ends.
void ScenarioRun::teardown()
{
    // One modal per tick: rejecting it lets its `exec` return, so the action that opened it can
    // finish and drop from `m_running`.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *d = qobject_cast<QDialog *>(modal))
            d->reject();
        else
            modal->close();
        return;
    }
    if (!m_running.isEmpty())
        return;
    m_setManager->teardown();
    if (m_program) {
        if (QWidget *main = m_program->mainWindow())
            main->close();
        m_program.reset();
    }
    m_session->data().disconnect();
    // Stops the tick already booked at the top of this tick from doing anything more.
    m_finished = true;
    if (m_loop)
        m_loop->quit();
}

QWidget *ScenarioRun::activeDialogOrChild() const
{
    // Order: an open modal, then the account-set manager's page, then the main window's active
    // child.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *page = m_setManager->page())
        return page;
    if (m_program && m_program->mainWindow())
        return m_program->mainWindow()->activeChild();
    return nullptr;
}

QWidget *ScenarioRun::activeWindow() const
{
    if (QWidget *w = activeDialogOrChild())
        return w;
    return m_program ? m_program->mainWindow() : nullptr;
}

QWidget *ScenarioRun::buttonScope() const
{
    if (m_list && m_listScope && visibleTo(m_list, m_list->window()))
        return m_listScope;
    return activeWindow();
}

QWidget *ScenarioRun::workingGrid() const
{
    // A list chosen by `list` counts only while it still exists (the `QPointer` is cleared when it
    // is deleted) and is visible within its window. Failing the grid-property search, any item
    // view is taken, even a hidden one.
    if (m_list && visibleTo(m_list, m_list->window()))
        return m_list;
    QWidget *window = activeWindow();
    if (!window)
        return nullptr;
    if (auto *child = qobject_cast<components::ChildWindow *>(window))
        return child->workingGrid();
    for (QWidget *w : window->findChildren<QWidget *>())
        if (w->property("grid").toBool() && visibleTo(w, window))
            return w;
    if (auto *view = window->findChild<QAbstractItemView *>())
        return view;
    return nullptr;
}

store::Outcome ScenarioRun::onDatabase(const QString &db, const std::function<store::Outcome(QSqlDatabase &)> &use)
{
    const store::AccountSetData &data = m_session->data();
    // The name is compared without case; a matching connected database is used through the
    // program's own connection and is left open.
    if (data.isConnected() && data.connectedDatabase().compare(db, Qt::CaseInsensitive) == 0) {
        QSqlDatabase own = data.connection();
        return use(own);
    }
    store::Fetched<QSqlDatabase> opened = m_session->server().open(db);
    if (!opened)
        return store::Outcome::failure(QStringLiteral("cannot open database %1: %2").arg(db, opened.error()));
    const store::Outcome used = use(opened.value());
    // A connection opened for this call is closed again once `use` returns.
    platform::DatabaseServer::closeConnection(opened.value());
    return used;
}

store::Fetched<QString> ScenarioRun::sqlResult(const QString &db, const QString &query)
{
    QStringList rows;
    const store::Outcome read = onDatabase(db, [&](QSqlDatabase &c) {
        QSqlQuery sql(c);
        if (!sql.exec(query))
            return store::outcomeOf(sql.lastError());
        while (sql.next()) {
            QStringList columns;
            for (int i = 0; i < sql.record().count(); ++i)
                columns << sqlText(sql.value(i));
            // Example: rows (1, 'a') and (2, NULL) give "1,a;2,".
            rows << columns.join(QLatin1Char(','));
        }
        return store::Outcome();
    });
    // A failed read passes its error on as the failure of the returned text.
    if (!read)
        return read;
    return rows.join(QLatin1Char(';'));
}

void ScenarioRun::screenshot(int line)
{
    QWidget *w = QApplication::activeModalWidget();
    if (!w)
        w = m_setManager->page();
    if (!w && m_program)
        w = m_program->mainWindow();
    if (!w)
        return;
    QDir().mkpath(m_options.shotsDir);
    const QString name = QStringLiteral("%1-%2.png").arg(QFileInfo(m_path).completeBaseName()).arg(line, 4, 10, QLatin1Char('0'));
    w->grab().save(QDir(m_options.shotsDir).filePath(name));
}

} // namespace scenario
