// The commands and checks of a scenario line, acting on the real windows.

#include "ScenarioRun.h"

#include "app/Windows.h"
#include "components/ChildWindow.h"
#include "components/DataGrid.h"
#include "shell/MainWindow.h"
#include "shell/Program.h"
#include "shell/Session.h"
#include "shell/SignInWindow.h"
#include "store/Dataset.h"
#include "store/DatasetModel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBox>
#include <QToolButton>

#include "Controls.h"
#include "SetManagerDriver.h"

namespace scenario {

using namespace controls;

void ScenarioRun::execute(const Line &line)
{
    if (m_setManager->execute(line))
        return;
    const QString command = line.command();
    const auto args = [&line](int count) {
        need(line.argCount() == count, QStringLiteral("%1 takes %2 argument(s)").arg(line.command()).arg(count));
    };
    shell::TForm4 *main = m_program ? m_program->mainWindow() : nullptr;
    const auto needMain = [&main] {
        need(main && main->isVisible(), QStringLiteral("the main window is not open"));
        return main;
    };

    if (command == QLatin1String("account")) {
        args(2);
        const platform::ServerResult made = m_session->accountSets().create(line.arg(0), line.arg(1));
        need(made.ok, QStringLiteral("cannot create account set: ") + made.error);
    } else if (command == QLatin1String("sql")) {
        args(2);
        auto &server = m_session->server();
        QString error;
        QSqlDatabase c = server.open(line.arg(0), &error);
        need(c.isOpen(), QStringLiteral("cannot open database %1: %2").arg(line.arg(0), error));
        bool ok;
        {
            QSqlQuery sql(c);
            ok = sql.exec(line.arg(1));
            error = sql.lastError().text();
        }
        platform::DatabaseServer::closeConnection(c);
        need(ok, QStringLiteral("statement failed: ") + error);
    } else if (command == QLatin1String("start")) {
        need(line.argCount() <= 1, QStringLiteral("start takes at most one argument"));
        if (line.argCount() == 1) {
            need(line.arg(0) == QLatin1String("setmanager"), QStringLiteral("unknown program %1").arg(line.arg(0)));
            failWith(QStringLiteral("the account-set manager is not part of this build yet"));
        }
        need(!m_program || !m_program->running(), QStringLiteral("the main program is already running"));
        m_program = std::make_unique<shell::Program>(*m_session, app::mainProgramWindows());
        m_program->start();
    } else if (command == QLatin1String("choose")) {
        args(1);
        QWidget *dialog = QApplication::activeModalWidget();
        need(dialog && dialog->objectName() == QLatin1String("TForm2"), QStringLiteral("the account-set choice is not open"));
        if (line.arg(0) == QLatin1String("-")) {
            clickButton(dialog, QStringLiteral("取消"));
            return;
        }
        QAbstractItemView *view = viewOf(dialog->findChild<QAbstractItemView *>());
        need(view, QStringLiteral("the account-set choice shows no list"));
        const int row = findRow(view, line.arg(0));
        need(row >= 0, QStringLiteral("no account set %1 in the list").arg(quoted(line.arg(0))));
        clickRow(view, row);
        clickButton(dialog, QStringLiteral("确定"));
    } else if (command == QLatin1String("login")) {
        QWidget *dialog = QApplication::activeModalWidget();
        need(qobject_cast<shell::SignInWindow *>(dialog), QStringLiteral("no sign-in window is open"));
        if (line.argCount() == 1 && line.arg(0) == QLatin1String("-")) {
            clickButton(dialog, QStringLiteral("取消"));
            return;
        }
        args(2);
        typeInto(findControl(dialog, QStringLiteral("用 户")), line.arg(0));
        typeInto(findControl(dialog, QStringLiteral("密 码")), line.arg(1));
        clickButton(dialog, QStringLiteral("确定"));
    } else if (command == QLatin1String("nav")) {
        args(1);
        needMain();
        QToolButton *entry = nullptr;
        for (QToolButton *b : main->findChildren<QToolButton *>())
            if (b->objectName().startsWith(QLatin1String("nav")) && b->text() == line.arg(0))
                entry = b;
        need(entry, QStringLiteral("no navigation entry %1").arg(quoted(line.arg(0))));
        // Show its group first, as a person opens the group before clicking the entry.
        if (auto *box = main->findChild<QToolBox *>())
            for (int i = 0; i < box->count(); ++i)
                if (box->widget(i)->isAncestorOf(entry))
                    box->setCurrentIndex(i);
        need(entry->isEnabled(), QStringLiteral("navigation entry %1 is disabled").arg(quoted(line.arg(0))));
        entry->click();
    } else if (command == QLatin1String("tool")) {
        args(1);
        needMain();
        QAction *action = main->toolAction(line.arg(0));
        need(action && action->isVisible(), QStringLiteral("no toolbar button %1").arg(quoted(line.arg(0))));
        need(action->isEnabled(), QStringLiteral("toolbar button %1 is disabled").arg(quoted(line.arg(0))));
        action->trigger();
    } else if (command == QLatin1String("menu")) {
        args(2);
        needMain();
        QAction *entry = nullptr;
        for (QAction *top : main->menuBar()->actions())
            if (top->text() == line.arg(0) && top->menu())
                for (QAction *a : top->menu()->actions())
                    if (a->text() == line.arg(1))
                        entry = a;
        need(entry && entry->isVisible(), QStringLiteral("no menu entry %1 %2").arg(quoted(line.arg(0)), quoted(line.arg(1))));
        need(entry->isEnabled(), QStringLiteral("menu entry %1 is disabled").arg(quoted(line.arg(1))));
        entry->trigger();
    } else if (command == QLatin1String("context")) {
        args(1);
        QWidget *grid = workingGrid();
        auto *dataGrid = qobject_cast<components::DataGrid *>(grid);
        QMenu *menu = dataGrid ? dataGrid->contextMenu() : nullptr;
        need(menu, QStringLiteral("the grid has no context menu"));
        QAction *entry = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == line.arg(0))
                entry = a;
        need(entry && entry->isEnabled(), QStringLiteral("no enabled context entry %1").arg(quoted(line.arg(0))));
        entry->trigger();
    } else if (command == QLatin1String("page")) {
        args(1);
        QWidget *window = activeWindow();
        need(window, QStringLiteral("no window is open"));
        for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
            if (!visibleTo(tabs, window))
                continue;
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i).remove(QLatin1Char('&')) == line.arg(0)) {
                    QTabBar *bar = tabs->tabBar();
                    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                    return;
                }
        }
        failWith(QStringLiteral("no page %1").arg(quoted(line.arg(0))));
    } else if (command == QLatin1String("field")) {
        args(2);
        QWidget *window = activeWindow();
        need(window, QStringLiteral("no window is open"));
        QWidget *control = findControl(window, line.arg(0));
        need(control, QStringLiteral("no control for %1").arg(quoted(line.arg(0))));
        typeInto(control, line.arg(1));
    } else if (command == QLatin1String("filter")) {
        need(line.argCount() >= 1, QStringLiteral("filter needs a criterion"));
        QWidget *window = activeWindow();
        need(window, QStringLiteral("no window is open"));
        const QString what = line.arg(0);
        if (what == QLatin1String("apply") || what == QLatin1String("clear")) {
            args(1);
            QWidget *button = findByProperty(window, what == QLatin1String("apply") ? "filterApply" : "filterClear", QStringLiteral("true"));
            need(button, QStringLiteral("no filter %1 button").arg(what));
            clickWidget(button);
            return;
        }
        args(2);
        const char *property = what == QLatin1String("from") ? "filterFrom" : what == QLatin1String("to") ? "filterTo" : "filter";
        QWidget *control = property == QByteArray("filter") ? findByProperty(window, "filter", what)
                                                           : findByProperty(window, property, QStringLiteral("true"));
        need(control, QStringLiteral("no filter control for %1").arg(quoted(what)));
        typeInto(control, line.arg(1));
    } else if (command == QLatin1String("pick")) {
        args(1);
        QWidget *window = activeWindow();
        need(window, QStringLiteral("no window is open"));
        QWidget *control = findControl(window, line.arg(0));
        QWidget *button = control ? findByProperty(control, "pickButton", QStringLiteral("true")) : nullptr;
        if (!button) {
            QWidget *grid = workingGrid();
            need(grid, QStringLiteral("no control or line cell for %1").arg(quoted(line.arg(0))));
            QAbstractItemView *view = viewOf(grid);
            const int column = view ? modelColumn(view, line.arg(0)) : -1;
            need(column >= 0, QStringLiteral("the grid has no column %1").arg(quoted(line.arg(0))));
            auto *dataGrid = qobject_cast<components::DataGrid *>(grid);
            need(dataGrid && dataGrid->hasColumnPick(line.arg(0)), QStringLiteral("the cell %1 has no pick button").arg(quoted(line.arg(0))));
            QWidget *editor = dataGrid->openEditor(line.arg(0));
            need(editor, QStringLiteral("the cell %1 cannot be edited").arg(quoted(line.arg(0))));
            button = findByProperty(editor, "pickButton", QStringLiteral("true"));
            need(button, QStringLiteral("the cell %1 has no pick button").arg(quoted(line.arg(0))));
        }
        clickWidget(button);
    } else if (command == QLatin1String("row") || command == QLatin1String("dblclick")) {
        args(1);
        QAbstractItemView *view = viewOf(workingGrid());
        need(view, QStringLiteral("no grid to click"));
        const int row = line.arg(0).toInt() - 1;
        need(row >= 0 && row < view->model()->rowCount(), QStringLiteral("the grid has no row %1").arg(line.arg(0)));
        if (command == QLatin1String("row"))
            clickRow(view, row);
        else
            doubleClickRow(view, row);
    } else if (command == QLatin1String("cell")) {
        args(2);
        QAbstractItemView *view = viewOf(workingGrid());
        need(view, QStringLiteral("no grid to type into"));
        const int column = modelColumn(view, line.arg(0));
        need(column >= 0, QStringLiteral("the grid has no column %1").arg(quoted(line.arg(0))));
        typeIntoCell(view, column, line.arg(1));
    } else if (command == QLatin1String("key")) {
        args(1);
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = activeWindow();
        need(target, QStringLiteral("nothing has the focus"));
        sendKeys(target, line.arg(0));
    } else if (command == QLatin1String("click")) {
        args(1);
        QWidget *window = activeWindow();
        need(window, QStringLiteral("no window is open"));
        clickButton(window, line.arg(0));
    } else if (command == QLatin1String("close")) {
        args(0);
        if (QWidget *modal = QApplication::activeModalWidget()) {
            modal->close();
            return;
        }
        needMain();
        need(main->activeChild(), QStringLiteral("no child window is open"));
        main->closeActiveChild();
    } else if (command == QLatin1String("quit")) {
        args(0);
        needMain()->close();
    } else {
        failWith(QStringLiteral("unknown command %1").arg(quoted(command)));
    }
}

void ScenarioRun::check(const Line &line)
{
    if (m_setManager->check(line))
        return;
    const QString what = line.arg(0);
    const auto args = [&line](int count) {
        need(line.argCount() == count + 1, QStringLiteral("check %1 takes %2 argument(s)").arg(line.arg(0)).arg(count));
    };
    const auto same = [](const QString &expected, const QString &actual, const QString &subject) {
        need(expected == actual, QStringLiteral("%1: expected %2, found %3").arg(subject, quoted(expected), quoted(actual)));
    };
    const auto yesNo = [](const QString &word) {
        need(word == QLatin1String("yes") || word == QLatin1String("no"), QStringLiteral("expected yes or no"));
        return word == QLatin1String("yes");
    };
    shell::TForm4 *main = m_program ? m_program->mainWindow() : nullptr;

    if (what == QLatin1String("sql")) {
        args(3);
        QString error;
        const QString result = sqlResult(line.arg(1), line.arg(2), &error);
        need(error.isEmpty(), QStringLiteral("query failed: ") + error);
        same(line.arg(3), result, QStringLiteral("query result"));
    } else if (what == QLatin1String("field")) {
        args(2);
        QWidget *window = activeWindow();
        need(window, QStringLiteral("no window is open"));
        QWidget *control = findControl(window, line.arg(1));
        need(control, QStringLiteral("no control for %1").arg(quoted(line.arg(1))));
        same(line.arg(2), shownText(control), QStringLiteral("field ") + line.arg(1));
    } else if (what == QLatin1String("cell")) {
        args(3);
        QAbstractItemView *view = viewOf(workingGrid());
        need(view, QStringLiteral("no grid"));
        const int row = line.arg(1).toInt() - 1;
        need(row >= 0 && row < view->model()->rowCount(), QStringLiteral("the grid has no row %1").arg(line.arg(1)));
        const int column = modelColumn(view, line.arg(2));
        need(column >= 0, QStringLiteral("the grid has no column %1").arg(quoted(line.arg(2))));
        same(line.arg(3), cellText(view, row, column), QStringLiteral("cell %1 %2").arg(line.arg(1), line.arg(2)));
    } else if (what == QLatin1String("footer") || what == QLatin1String("title") || what == QLatin1String("hidden")) {
        args(what == QLatin1String("hidden") ? 1 : 2);
        auto *grid = qobject_cast<components::DataGrid *>(workingGrid());
        need(grid, QStringLiteral("no data grid"));
        const QString column = line.arg(1);
        if (what == QLatin1String("hidden")) {
            need(!grid->isColumnShown(column), QStringLiteral("the grid shows column %1").arg(quoted(column)));
            return;
        }
        need(grid->isColumnShown(column), QStringLiteral("the grid does not show column %1").arg(quoted(column)));
        const QString text = what == QLatin1String("footer") ? grid->footerText(column) : grid->title(column);
        same(line.arg(2), text, QStringLiteral("%1 of %2").arg(what, column));
    } else if (what == QLatin1String("rows")) {
        args(1);
        QAbstractItemView *view = viewOf(workingGrid());
        need(view, QStringLiteral("no grid"));
        same(line.arg(1), QString::number(view->model()->rowCount()), QStringLiteral("row count"));
    } else if (what == QLatin1String("status")) {
        args(2);
        const int panel = line.arg(1).toInt();
        QString text;
        QWidget *window = activeDialogOrChild();
        QStatusBar *bar = window ? window->findChild<QStatusBar *>() : nullptr;
        if (bar && bar->isVisible()) {
            QList<QLabel *> labels;
            for (QLabel *l : bar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                labels << l;
            std::sort(labels.begin(), labels.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
            need(panel >= 0 && panel < labels.size(), QStringLiteral("the status bar has no panel %1").arg(panel));
            text = labels[panel]->text();
        } else {
            need(main, QStringLiteral("the main window is not open"));
            text = main->statusText(panel);
        }
        same(line.arg(2), text, QStringLiteral("status panel %1").arg(panel));
    } else if (what == QLatin1String("caption")) {
        args(1);
        QWidget *window = activeDialogOrChild();
        need(window, QStringLiteral("no child window or dialog is open"));
        same(line.arg(1), window->windowTitle(), QStringLiteral("caption"));
    } else if (what == QLatin1String("enabled")) {
        args(2);
        need(main, QStringLiteral("the main window is not open"));
        QAction *action = main->toolAction(line.arg(1));
        need(action, QStringLiteral("no toolbar button %1").arg(quoted(line.arg(1))));
        need(action->isEnabled() == yesNo(line.arg(2)),
             QStringLiteral("toolbar button %1 is %2").arg(quoted(line.arg(1)), action->isEnabled() ? "enabled" : "disabled"));
    } else if (what == QLatin1String("nav")) {
        args(2);
        need(main, QStringLiteral("the main window is not open"));
        QToolButton *entry = nullptr;
        for (QToolButton *b : main->findChildren<QToolButton *>())
            if (b->objectName().startsWith(QLatin1String("nav")) && b->text() == line.arg(1))
                entry = b;
        need(entry, QStringLiteral("no navigation entry %1").arg(quoted(line.arg(1))));
        need(entry->isEnabled() == yesNo(line.arg(2)),
             QStringLiteral("navigation entry %1 is %2").arg(quoted(line.arg(1)), entry->isEnabled() ? "enabled" : "disabled"));
    } else if (what == QLatin1String("running")) {
        args(1);
        const bool running = m_program && m_program->running();
        need(running == yesNo(line.arg(1)), running ? QStringLiteral("the main program is running")
                                                    : QStringLiteral("the main program is not running"));
    } else if (what == QLatin1String("printed")) {
        args(1);
        const platform::PrintOutput &print = m_session->printOutput();
        need(print.printed, QStringLiteral("nothing was printed"));
        need(print.lastText.contains(line.arg(1)), QStringLiteral("the print does not contain %1").arg(quoted(line.arg(1))));
    } else {
        failWith(QStringLiteral("unknown check %1").arg(quoted(what)));
    }
}

} // namespace scenario
