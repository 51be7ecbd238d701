/*
 * Writes operation-log rows. logaction::all gathers the action names for the log window.
 * writeLogEntry takes the next id as max(logid) + 1 and inserts one row with the local time to the
 * second, the user, the computer name and the entry's fields.
 */
#include "OperationLog.h"

#include "DataModule.h"

#include "platform/SystemInfo.h"

#include <QDateTime>

namespace store {

QStringList logaction::all()
{
    return {kSave,   kDelete, kAudit,  kBatchAudit,      kCancelAudit, kPost,   kBatchPost, kUnpost,
            kReverse, kSignIn, kSignInFailed, kChangeUser, kChangePassword, kBackup, kRestore,
            kImport};
}

Outcome writeLogEntry(AccountSetData &data, const LogEntry &entry, const QString &user)
{
    // The id is read and used under the command's write lock, so two workstations never share one.
    const Fetched<QVariant> last = data.scalar(QStringLiteral("SELECT max(logid) FROM operationlog"));
    // On an empty log, max returns null, which reads as 0, so the first entry gets id 1.
    if (!last)
        return last.outcome();
    // An empty USER falls back to the signed-in user name in data.context; the insert's outcome is
    // returned as is.
    return data.exec(QStringLiteral("INSERT INTO operationlog (logid, \"time\", username, workstation, action, object, "
                                    "objectno, detail) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {last.value().toLongLong() + 1,
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                      user.isEmpty() ? data.context.userName : user, platform::computerName(), entry.action,
                      entry.object, entry.objectNo, entry.detail});
}

} // namespace store
