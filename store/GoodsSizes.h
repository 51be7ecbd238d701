#pragma once
// The sizes of a goods item: those of its goods type, in the order the type took them. A goods
// line's size columns x_1 … x_8 and a barcode's size position count in this order.

#include "Outcome.h"

#include <QString>
#include <QStringList>

namespace store {

class AccountSetData;

// The sizes of GOODSID's goods type in their order, at most eight; none when the goods have no
// type or the type has no sizes.
Fetched<QStringList> goodsSizes(AccountSetData &data, const QString &goodsid);

} // namespace store
