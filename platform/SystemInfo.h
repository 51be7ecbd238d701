#pragma once
// Values of the machine the programs run on: its name (the server of the data sources), the
// folder of system libraries (where the database driver lies) and the system version text.

#include <QString>

namespace platform {

QString computerName();
QString systemDirectory();

} // namespace platform
