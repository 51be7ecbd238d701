#include "Windows.h"

#include "shell/UsersWindow.h"

namespace app {

components::WindowCatalogue mainProgramWindows()
{
    components::WindowCatalogue catalogue;
    shell::addShellWindows(catalogue);
    return catalogue;
}

} // namespace app
