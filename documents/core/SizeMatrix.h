#pragma once
// SizeMatrix: what the eight size columns x_1 … x_8 of the document lines mean. N, the number of
// columns in use, is the largest member number of any size group. While no particular line is
// looked at, column x_i is titled with the i-th size of every size group, one group per title
// line; for a line, x_k holds the k-th size of its goods' type. No widgets here.

#include "store/Money.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace store {
class AccountSetData;
}

namespace documents {

// Quantity, discount and amount of one line from its sizes and unit price. The discount rate
// counts in tenths of the price (8: the customer pays 80 %); 0 or none means no discount.
// Figures that do not fit (a quantity past 32 bits, an amount past Money's range) are never
// wrapped: they are refused (a rule's refusal) with the message that says why.
struct LineFigures {
    int quantity = 0;
    store::Money discount;
    store::Money amount;
};
store::Fetched<LineFigures> lineFigures(const QVector<int> &sizes, store::Money price, double discountRate);

class SizeMatrix final {
public:
    static const QString kUndefined; // "未定义": a size column the line's goods type does not use

    explicit SizeMatrix(store::AccountSetData &data) : m_data(data) {}

    // Reads N and the size groups with their members afresh.
    void read();
    int columnCount() const { return m_columns; } // N, 0 to 8
    int groupCount() const { return int(m_groups.size()); }
    // Titles of x_1 … x_N: the i-th size of each group in group order, lines joined by "\r";
    // a group with fewer members gives a blank (" ") line.
    QStringList groupTitles() const;
    // The sizes of GOODSID's goods type in their order (K of them, at most 8); none when the goods
    // have no type or the type has no sizes.
    QStringList goodsSizes(const QString &goodsid) const;
    // Titles of x_1 … x_N for a line of GOODSID: its sizes, then "未定义".
    QStringList goodsTitles(const QString &goodsid) const;

private:
    store::AccountSetData &m_data;
    int m_columns = 0;
    QVector<QStringList> m_groups; // members of each group, in order
};

} // namespace documents
