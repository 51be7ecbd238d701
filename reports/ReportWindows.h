#pragma once
// The report windows that the main window opens, added to the program's catalogue.

#include "components/WindowCatalogue.h"

namespace reports {

void addReportWindows(components::WindowCatalogue &catalogue);

} // namespace reports
