#include "LifetimeWarnings.h"

#include <QMutex>
#include <QMutexLocker>

namespace platform {
namespace {

// The texts Qt prints for these faults (qobject.cpp); each one means an object was, or is about to
// be, used after its owner let it go.
const char *const kLifetimeTexts[] = {
    "shared QObject was deleted directly",
    "Timers cannot be stopped from another thread",
    "Timers cannot be started from another thread",
    "Cannot create children for a parent that is in a different thread",
    "Cannot send events to objects owned by a different thread",
};

QMutex seenLock;
QStringList seen;
QtMessageHandler previousHandler = nullptr;

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && isLifetimeWarning(message)) {
        const QMutexLocker locker(&seenLock);
        seen << message;
    }
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

bool isLifetimeWarning(const QString &message)
{
    for (const char *text : kLifetimeTexts) {
        if (message.contains(QLatin1String(text)))
            return true;
    }
    return false;
}

void watchLifetimeWarnings()
{
    if (!previousHandler)
        previousHandler = qInstallMessageHandler(handle);
}

QStringList takeLifetimeWarnings()
{
    const QMutexLocker locker(&seenLock);
    QStringList taken;
    taken.swap(seen);
    return taken;
}

} // namespace platform
