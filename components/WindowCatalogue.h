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

    QHash<QString, ChildFactory> children;
    QHash<QString, ModalRunner> modals;
};

} // namespace components
