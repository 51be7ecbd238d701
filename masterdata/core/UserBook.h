#pragma once
// UserBook: the stored side of the users of an account set beyond the user rows the users
// window stores — the id a new user takes, the user's rights rows (a copy of the menu
// catalogue) and the change of a user's own password. Writers run in a unit of work of their own
// (a savepoint inside the caller's); nothing here shows anything.

#include "store/Outcome.h"

#include <QString>
#include <QVariant>

namespace store {
class AccountSetData;
}

namespace masterdata {

// The id a new user takes: one past the greatest stored.
store::Fetched<int> nextUserId(store::AccountSetData &data);

// The rights rows of user USERID: a copy of the menu catalogue in its order, every right off.
store::Outcome copyMenuRights(store::AccountSetData &data, const QVariant &userId);
// Removes the rights rows of user USERID; the user's own row goes with its list.
store::Outcome removeRights(store::AccountSetData &data, const QVariant &userId);

enum class PasswordChange { Changed, WrongPassword };
// Changes USER's password from OLDPASSWORD to NEWPASSWORD, stored as its digest. The old one is
// checked as the sign-in checks it, exactly and with case, against the stored row inside the
// same unit of work as the change: WrongPassword (nothing stored) when it does not match or the
// user is not there.
store::Fetched<PasswordChange> changePassword(store::AccountSetData &data, const QString &user,
                                              const QString &oldPassword, const QString &newPassword);

} // namespace masterdata
