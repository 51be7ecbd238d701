#pragma once
// Which window class the main window creates for a binding name. The program fills it with
// the windows of every subsystem; a navigation entry whose window is not listed does nothing.

#include "components/ChildWindow.h"

#include <QHash>
#include <QString>

#include <functional>

namespace components {

struct WindowCatalogue {
    using ChildFactory = std::function<components::ChildWindow *(components::Workbench &)>;
    // Modal windows (colour code table, backup and restore …) run to their end inside the call.
    using ModalRunner = std::function<void(components::Workbench &, QWidget *parent)>;

    // Importing a spreadsheet into a list, by the list's dataset name. The import lives above the
    // windows that offer it (it saves documents through the document core), so the program hands
    // it in here and the windows reach it through their workbench. Empty: no list takes an import.
    struct ListImport {
        std::function<bool(const QString &dataset)> takes;
        // Runs the whole command; true when something was written (the window reads its rows again).
        std::function<bool(components::Workbench &, QWidget *parent, const QString &dataset)> run;
    };

    QHash<QString, ChildFactory> children;
    QHash<QString, ModalRunner> modals;
    ListImport listImport;
};

} // namespace components
