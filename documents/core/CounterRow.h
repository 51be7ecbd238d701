#pragma once
// The counter row dbo.controlno: one row of integer counters that number the documents of each
// kind. A new account set has no row yet; reading a counter then gives 0, and the first write
// creates the row.

#include "store/Outcome.h"

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

namespace store {
class AccountSetData;
}

namespace documents::counters {

// The counter's value; 0 when the row or the value is missing.
store::Fetched<int> read(store::AccountSetData &data, const QString &counter);
// Sets the named counters (and only them).
store::Outcome write(store::AccountSetData &data, const QVector<QPair<QString, QVariant>> &values);

} // namespace documents::counters
