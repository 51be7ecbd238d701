#pragma once
// SizeBook: the stored side of the sizes window "尺码资料" beyond the rows its lists store — how
// many members a size group has and the number a new size takes. Nothing here shows anything.

#include "store/Outcome.h"

#include <QVariant>

namespace store {
class AccountSetData;
}

namespace masterdata {

// The members size group GROUP has, counted afresh (another window may have added some).
store::Fetched<qint64> memberCount(store::AccountSetData &data, const QVariant &group);

// The number a new size takes: the size list's count plus one, unless a size already carries
// that number (after a deletion), then one past the greatest number any size carries. A size's
// number identifies it to the groups and goods types that copy it.
store::Fetched<qint64> nextSizeNumber(store::AccountSetData &data);

} // namespace masterdata
