#pragma once
// Qt reports some faults of object lifetime only as a warning on the console: an object held by a
// shared pointer deleted directly (it will be deleted a second time), timers or children touched
// from another thread. The scenario runner and the test programs watch for them, so such a fault
// fails the scenario or test in which it happened instead of scrolling past.

#include <QStringList>

namespace platform {

// Installs the watch in front of the current message handler (every message is still printed).
// Call once, after the application object exists.
void watchLifetimeWarnings();

// The lifetime warnings seen since the last call, oldest first; empties the list.
QStringList takeLifetimeWarnings();

// Whether Qt's message MESSAGE is one of the warnings the watch collects.
bool isLifetimeWarning(const QString &message);

} // namespace platform
