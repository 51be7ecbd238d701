#pragma once
// The windows of every subsystem that the main program can open, by binding name.

#include "components/WindowCatalogue.h"

namespace app {

components::WindowCatalogue mainProgramWindows();

} // namespace app
