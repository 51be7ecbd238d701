/*
 * Returns the machine's host name and Qt's library folder, both straight from Qt.
 */
#include "SystemInfo.h"

#include <QLibraryInfo>
#include <QSysInfo>

namespace platform {

QString computerName() { return QSysInfo::machineHostName(); }

QString systemDirectory() { return QLibraryInfo::path(QLibraryInfo::LibrariesPath); }

} // namespace platform
