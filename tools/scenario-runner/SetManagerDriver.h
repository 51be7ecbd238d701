#pragma once
// Drives the account-set manager beside the main program, in the same process, on the scenario's
// own server, settings and message service: `start setmanager`, `choose` on its choice page,
// `close` of its page, `check running setmanager`; while one of its pages is shown, the commands
// that act on a window act on that page. It also keeps what the checks of file dialogs and
// buttons need, and the `write` set-up command.

#include "ScenarioFile.h"

#include <QString>

#include <memory>

class QWidget;

namespace setmanager {
class Manager;
}

namespace scenario {

class ScenarioRun;

class SetManagerDriver final {
public:
    explicit SetManagerDriver(ScenarioRun &run);
    ~SetManagerDriver();

    // True when the line was this driver's to carry out (failures are thrown).
    bool execute(const Line &line);
    bool check(const Line &line);

    // The manager's page shown now, when the manager runs.
    QWidget *page() const;
    void teardown();

private:
    ScenarioRun &m_run;
    std::unique_ptr<setmanager::Manager> m_manager;
};

} // namespace scenario
