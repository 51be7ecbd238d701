#include "Windows.h"

namespace app {

shell::WindowCatalogue mainProgramWindows()
{
    shell::WindowCatalogue catalogue;
    return catalogue;
}

} // namespace app
