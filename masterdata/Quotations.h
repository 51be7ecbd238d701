#pragma once
// Who quotes what: rows refer to master rows by their code or name held as text, so such a value
// cannot change while other rows quote it (the quoting rows would be left naming nothing). The
// table of quotations is data; the check counts the quoting rows with bound-value queries.

#include "store/Outcome.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace store {
class AccountSetData;
}

namespace masterdata {

struct Quotation {
    QString table;       // the master table …
    QString column;      // … and its quoted column
    QStringList quotedBy; // "table.column" of every quoting column
};

const QVector<Quotation> &quotations();

// The quoted columns of TABLE (case-insensitive).
QStringList quotedColumns(const QString &table);

// How many rows quote VALUE of TABLE.COLUMN; 0 for an empty value.
store::Fetched<int> quotingRows(store::AccountSetData &data, const QString &table, const QString &column, const QVariant &value);

} // namespace masterdata
