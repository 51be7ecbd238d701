#pragma once
// The two steps every book of the master data is made of: a number read with one statement, and
// one statement that writes as a unit of work of its own (a savepoint inside the caller's).

#include "store/Outcome.h"

#include <QVariantList>

namespace store {
class AccountSetData;
}

namespace masterdata {

// The first column of the first row as a number (0 when there is none), or the failure.
store::Fetched<qint64> readNumber(store::AccountSetData &data, const QString &sql, const QVariantList &binds = {});
// Runs one statement in a unit of work of its own.
store::Outcome writeAlone(store::AccountSetData &data, const QString &sql, const QVariantList &binds = {});

} // namespace masterdata
