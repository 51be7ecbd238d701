#pragma once
// The master-data windows, for the main program's catalogue.

#include "components/WindowCatalogue.h"

namespace masterdata {

void addWindows(components::WindowCatalogue &catalogue);

} // namespace masterdata
