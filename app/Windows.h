#pragma once
// The windows of every subsystem that the main program can open, by binding name.

#include "shell/WindowCatalogue.h"

namespace app {

shell::WindowCatalogue mainProgramWindows();

} // namespace app
