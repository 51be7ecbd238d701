/*
 * Handles the stored side of users. It numbers a new user one past the greatest clientid. It gives
 * a user one menu1right row per menu row with right 0, and removes those rows. It changes a
 * password by checking the stored digest, then writing the new digest and a log entry in one unit
 * of work.
 */
#include "UserBook.h"

#include "BookSteps.h"

#include "platform/PasswordDigest.h"
#include "store/DataModule.h"
#include "store/SqlDialect.h"
#include "store/OperationLog.h"
#include "store/UnitOfWork.h"

namespace masterdata {

store::Fetched<int> nextUserId(store::AccountSetData &data)
{
    const store::Fetched<qint64> greatest = readNumber(data, QStringLiteral("select max(clientid) from clientright"));
    if (!greatest)
        return greatest.outcome();
    // An empty clientright gives MAX NULL, read as 0, so the first user id is 1.
    return int(greatest.value()) + 1;
}

store::Outcome copyMenuRights(store::AccountSetData &data, const QVariant &userId)
{
    // Each menu row becomes a rights row for the user with right 0. "right" is quoted because it
    // is an SQL keyword.
    return writeAlone(data,
                      QStringLiteral("insert into menu1right (userid, menuid, menuname, \"right\") "
                                     "select ?, menuid, menuname, 0 from menu order by %1")
                          .arg(store::dialect::rowIdentity()),
                      {userId});
}

store::Outcome removeRights(store::AccountSetData &data, const QVariant &userId)
{
    return writeAlone(data, QStringLiteral("delete from menu1right where userid = ?"), {userId});
}

store::Fetched<PasswordChange> changePassword(store::AccountSetData &data, const QString &user,
                                              const QString &oldPassword, const QString &newPassword)
{
    store::UnitOfWork work(data.connection());
    const store::Fetched<QVariant> stored =
        data.scalar(QStringLiteral("select password from clientright where (clientname=?)"), {user});
    // When the read fails, the unit is failed and what commit() reports is returned.
    if (!stored) {
        work.fail(stored.outcome());
        return work.commit();
    }
    // A user with no stored password gets the same answer as a wrong old password.
    if (!stored.value().isValid() || !platform::checkPassword(stored.value().toString(), oldPassword).matches)
        return PasswordChange::WrongPassword; // the unit rolls back: nothing was written
    // The log entry is written only after the update succeeds. Either failure fails the unit, so
    // commit reports it instead of Changed.
    if (const store::Outcome changed = data.exec(QStringLiteral("update clientright set password=? where (clientname=?)"),
                                                 {platform::digestPassword(newPassword), user});
        !changed)
        work.fail(changed);
    else if (const store::Outcome logged =
                 store::writeLogEntry(data, {store::logaction::kChangePassword, store::logobject::kUser, user, {}}, user);
             !logged)
        work.fail(logged);
    if (const store::Outcome committed = work.commit(); !committed)
        return committed;
    return PasswordChange::Changed;
}

} // namespace masterdata
