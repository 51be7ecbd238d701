/*
 * Carries out the scenario lines that belong to the account-set manager, which it creates on the
 * scenario session's server, settings and message service and owns until teardown. execute handles
 * start, then choose and close on whichever manager page is visible, and check answers whether the
 * manager runs. Both return false for lines that are not theirs, and a failed need throws out of
 * them.
 */
#include "SetManagerDriver.h"

#include "Controls.h"
#include "ScenarioRun.h"

#include "setmanager/WizardPage.h"
#include "setmanager/Wizard.h"
#include "shell/Session.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace scenario {

using namespace controls;

SetManagerDriver::SetManagerDriver(ScenarioRun &run) : m_run(run) {}

SetManagerDriver::~SetManagerDriver() = default;

// Null both before start and after teardown, so the page commands in execute then return false.
QWidget *SetManagerDriver::page() const { return m_manager ? m_manager->visiblePage() : nullptr; }

void SetManagerDriver::teardown()
{
    // end is called before the manager is destroyed, so a started manager is ended first; with no
    // manager both steps do nothing.
    if (m_manager)
        m_manager->end();
    m_manager.reset();
}

bool SetManagerDriver::execute(const Line &line)
{
    const QString command = line.command();
    // Taken before anything is clicked: page commands return false while any modal dialog is open.
    const bool noDialog = QApplication::activeModalWidget() == nullptr;
    if (command == QLatin1String("start") && line.argCount() == 1 && line.arg(0) == QLatin1String("setmanager")) {
        // A new start is allowed once the previous manager no longer runs; the new manager then
        // replaces it.
        need(!m_manager || !m_manager->running(), QStringLiteral("the account-set manager is already running"));
        shell::Session &session = *m_run.m_session;
        m_manager = std::make_unique<setmanager::Manager>(session.server(), session.settings(), session.messages(),
                                                          QCoreApplication::applicationDirPath());
        m_manager->start();
        return true;
    }
    QWidget *shown = page();
    if (!shown || !noDialog)
        return false;
    if (command == QLatin1String("choose") && shown->objectName() == QLatin1String("ChoicePage")) {
        need(line.argCount() == 1, QStringLiteral("choose takes 1 argument(s)"));
        // An argument of - cancels the choice page instead of choosing a row.
        if (line.arg(0) == QLatin1String("-")) {
            clickButton(shown, QStringLiteral("取消"));
            return true;
        }
        QAbstractItemView *view = viewOf(shown->findChild<QAbstractItemView *>());
        need(view, QStringLiteral("the choice page shows no list"));
        const int row = findRow(view, line.arg(0));
        need(row >= 0, QStringLiteral("no account set %1 in the list").arg(quoted(line.arg(0))));
        clickRow(view, row);
        clickButton(shown, QStringLiteral("下一步(N)"));
        return true;
    }
    if (command == QLatin1String("close")) {
        need(line.argCount() == 0, QStringLiteral("close takes 0 argument(s)"));
        shown->close();
        return true;
    }
    return false;
}

bool SetManagerDriver::check(const Line &line)
{
    const QString what = line.arg(0);
    const auto yesNo = [](const QString &word) {
        need(word == QLatin1String("yes") || word == QLatin1String("no"), QStringLiteral("expected yes or no"));
        return word == QLatin1String("yes");
    };
    if (what == QLatin1String("running") && line.argCount() == 3 && line.arg(1) == QLatin1String("setmanager")) {
        // A manager that was never started counts as not running, and the message states the
        // actual state.
        const bool running = m_manager && m_manager->running();
        need(running == yesNo(line.arg(2)), running ? QStringLiteral("the account-set manager is running")
                                                    : QStringLiteral("the account-set manager is not running"));
        return true;
    }
    return false;
}

} // namespace scenario
