/*
 * Works out a line's quantity, discount and amount, and reads the size groups that title the size
 * columns. read() must run before the title methods: it sets N from the greatest member number,
 * clamped to 0–8, then loads the groups in row order and attaches members to them by
 * case-insensitive group name. Until read() has run, N is 0 and both title methods return empty
 * lists. A failed query is reported through the account set and ends read() early, with N already
 * set and the groups only partly filled.
 */
#include "SizeMatrix.h"

#include "store/DataModule.h"
#include "store/SqlDialect.h"
#include "store/DatasetNames.h"
#include "store/GoodsSizes.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace documents {

const QString SizeMatrix::kUndefined = QStringLiteral("未定义");

// Example: sizes {3, 2}, price 10.00, rate 8 give quantity 5, gross 50.00, discount 50.00 × (10 −
// 8) / 10 = 10.00 and amount 40.00.
store::Fetched<LineFigures> lineFigures(const QVector<int> &sizes, store::Money price, double discountRate)
{
    const std::optional<std::int64_t> quantity = store::checkedWholeSum({sizes.begin(), sizes.end()});
    if (!quantity)
        return store::Outcome::refused(
            QStringLiteral("数量合计超出允许的范围（%1 至 %2）！").arg(store::kMinWhole).arg(store::kMaxWhole));
    const std::optional<store::Money> gross = price.checkedTimes(double(*quantity));
    // A rate of 0 gives a zero discount. When gross overflowed, the discount is also zero, but the
    // check below refuses the line anyway.
    const std::optional<store::Money> discount =
        gross && discountRate != 0 ? gross->checkedTimes((10.0 - discountRate) / 10.0) : std::optional<store::Money>(store::Money());
    if (!gross || !discount || !store::Money::inRange((*gross - *discount).units()))
        return store::Outcome::refused(QStringLiteral("金额超出允许的范围！"));
    LineFigures f;
    f.quantity = int(*quantity);
    f.discount = *discount;
    f.amount = *gross - *discount;
    return f;
}

void SizeMatrix::read()
{
    store::Dataset *query = m_data.dataset(store::datasets::kGreatestSizeNumber); // select max(no) from sizegrooupsize
    query->isOpen() ? query->refresh() : query->open();
    // A null maximum, when there are no members, reads as 0. Anything above 8 is cut to the eight
    // x_ columns.
    m_columns = std::clamp(query->value(0).toInt(), 0, 8);
    query->close();

    // Groups and members in the order they were entered (the tables' own order).
    m_groups.clear();
    // Keys are lower-cased so that member rows match their group whatever the case. Members of a
    // group not listed in Sizegroup are dropped.
    QHash<QString, int> groupOf; // lower-case name -> index
    QSqlQuery q(m_data.connection());
    q.setForwardOnly(true);
    const QString rowOrder = store::dialect::rowIdentity();
    if (!q.exec(QStringLiteral("SELECT SizeGroup FROM Sizegroup ORDER BY %1").arg(rowOrder))) {
        m_data.reportError(q.lastError().text());
        return;
    }
    while (q.next()) {
        // If two group names differ only by case, the later index replaces the earlier one, so
        // only the later group gets members and the earlier one stays empty.
        groupOf.insert(q.value(0).toString().toLower(), int(m_groups.size()));
        m_groups.push_back({});
    }
    if (!q.exec(QStringLiteral("SELECT Sizegroup, size FROM sizegrooupsize ORDER BY %1").arg(rowOrder))) {
        m_data.reportError(q.lastError().text());
        return;
    }
    while (q.next()) {
        const auto it = groupOf.constFind(q.value(0).toString().toLower());
        if (it != groupOf.constEnd())
            m_groups[*it] << q.value(1).toString();
    }
}

QStringList SizeMatrix::groupTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_columns; ++i) {
        QStringList lines;
        for (const QStringList &members : m_groups)
            lines << (i < members.size() ? members[i] : QStringLiteral(" "));
        titles << lines.join(QLatin1Char('\r'));
    }
    return titles;
}

QStringList SizeMatrix::goodsSizes(const QString &goodsid) const
{
    const store::Fetched<QStringList> sizes = store::goodsSizes(m_data, goodsid);
    if (!sizes)
        m_data.reportError(sizes.outcome());
    return sizes.value();
}

QStringList SizeMatrix::goodsTitles(const QString &goodsid) const
{
    // Example: with N = 6 and a goods type of 4 sizes, the titles are those 4 sizes followed by
    // two "未定义". Extra sizes past N are cut off.
    QStringList titles = goodsSizes(goodsid).mid(0, m_columns);
    while (titles.size() < m_columns)
        titles << kUndefined;
    return titles;
}

} // namespace documents
