#include "Windows.h"

namespace app {

components::WindowCatalogue mainProgramWindows()
{
    components::WindowCatalogue catalogue;
    return catalogue;
}

} // namespace app
