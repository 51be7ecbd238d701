#pragma once
// Runs one scenario file against the real windows of the main program, in a fresh embedded
// server of its own. Lines run from the event loop, one per tick, so that a line can act on a
// modal window opened by an earlier line while that window's own loop is running.

#include "ScenarioFile.h"

#include "platform/MessageService.h"
#include "store/Outcome.h"

#include <QObject>
#include <QSqlDatabase>
#include <QPointer>
#include <QTemporaryDir>
#include <QVector>

#include <functional>
#include <memory>

class QEventLoop;
class QWidget;

namespace shell {
class Program;
class Session;
class MainWindow;
} // namespace shell

namespace scenario {

struct RunOptions {
    QString keepDir;
    QString shotsDir;
    int slowMs = 0;
};

// One answer that a command line expects the program to ask for.
struct Answer {
    enum class Kind { Message, Select, File } kind = Kind::Message;
    QString text;
    platform::MessageAnswer reply = platform::MessageAnswer::Ok;
    int line = 0;  // the answer's own line
    int owner = 0; // the command line it belongs to
};

class SetManagerDriver;

class ScenarioRun final : public QObject, public platform::MessageService {
    Q_OBJECT
public:
    ScenarioRun(QString path, QVector<Line> lines, RunOptions options);
    ~ScenarioRun() override;

    // Runs every line; true when all passed. The first failure is in failure().
    bool run();
    QString failure() const { return m_failure; }

    // MessageService: answers from the expected answers.
    platform::MessageAnswer show(const platform::Message &message) override;

    // A command or check: acts on the windows, throws controls::Failure when it cannot.
    using Handler = void (ScenarioRun::*)(const Line &line);
    struct Command {
        const char *name;
        Handler run;
    };

protected:
    QString fileName(const platform::FileDialog &dialog) override;

private:
    friend class SetManagerDriver;
    void tick();
    void scheduleTick(int ms = 1);
    void runLine(const Line &line);
    void answerPickDialog(QWidget *dialog);
    void fail(int line, const QString &what);
    void teardown();
    void screenshot(int line);

    // The command tables (Commands.cpp): one entry per command word, one per check word.
    static const QVector<Command> &commands();
    static const QVector<Command> &checks();
    void execute(const Line &line);
    void check(const Line &line);

    // Commands.
    void account(const Line &line);
    void sql(const Line &line);
    void sizeGroup(const Line &line);
    void write(const Line &line);
    void replace(const Line &line);
    void workbook(const Line &line);
    void writeFile(const QString &path, const QByteArray &bytes);
    void start(const Line &line);
    void choose(const Line &line);
    void login(const Line &line);
    void nav(const Line &line);
    void tool(const Line &line);
    void menu(const Line &line);
    void context(const Line &line);
    void page(const Line &line);
    void filter(const Line &line);
    void field(const Line &line);
    void pick(const Line &line);
    void list(const Line &line);
    void row(const Line &line);
    void cell(const Line &line);
    void key(const Line &line);
    void focus(const Line &line);
    void type(const Line &line);
    void title(const Line &line);
    void click(const Line &line);
    void close(const Line &line);
    void quit(const Line &line);
    // Checks.
    void checkSql(const Line &line);
    void checkField(const Line &line);
    void checkCell(const Line &line);
    void checkGrid(const Line &line); // footer, title, hidden
    void checkRows(const Line &line);
    void checkStatus(const Line &line);
    void checkCaption(const Line &line);
    void checkEnabled(const Line &line);
    void checkNav(const Line &line);
    void checkRunning(const Line &line);
    void checkButton(const Line &line);
    void checkFileDialog(const Line &line);
    void checkPrinted(const Line &line);
    void checkFile(const Line &line);
    void checkChart(const Line &line);

    shell::MainWindow *mainWindow() const;
    shell::MainWindow *needMain() const;
    QWidget *activeWindow() const; // the active modal dialog, else the active child, else main
    QWidget *activeDialogOrChild() const;
    QWidget *workingGrid() const;  // the list chosen by `list`, else the window's working grid
    QWidget *buttonScope() const;  // where `click` looks for buttons
    QString dataPath(const QString &path) const;
    // The rows QUERY reads on DB, as "a,b;c,d", or why they cannot be read.
    store::Fetched<QString> sqlResult(const QString &db, const QString &query);
    // Runs USE on a connection to DB: the main program's own while it is connected to DB (its
    // report work tables are private to it), else a connection of its own for the call. The
    // outcome is USE's, or why DB cannot be opened.
    store::Outcome onDatabase(const QString &db, const std::function<store::Outcome(QSqlDatabase &)> &use);

    QString m_path;
    QVector<Line> m_lines;
    RunOptions m_options;
    QTemporaryDir m_folder;
    std::unique_ptr<shell::Session> m_session;
    std::unique_ptr<shell::Program> m_program;
    std::unique_ptr<SetManagerDriver> m_setManager; // the account-set manager beside the main program
    QVector<Answer> m_answers;
    struct Running {
        int line;
        QWidget *modalAtStart;
    };
    QVector<Running> m_running; // actions in progress, innermost last
    int m_next = 0;
    bool m_finished = false;
    bool m_tearingDown = false;
    QString m_failure;
    QEventLoop *m_loop = nullptr;
    int m_currentLine = 0;
    QPointer<QWidget> m_list;      // the list chosen by `list`
    QPointer<QWidget> m_listScope; // the panel holding that list, its caption and its buttons
};

} // namespace scenario
