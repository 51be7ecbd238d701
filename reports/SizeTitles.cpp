/*
 * Reads the titles of the eight size columns from the database. The group titles stack entry i of
 * every size group into one multi-line title. The goods titles list one item's goods-type sizes,
 * padded with "未定义". Each is cut to eight columns, and a failed query gives an empty or zero
 * result rather than an error.
 */
#include "SizeTitles.h"

#include "store/SqlDialect.h"

#include <QSqlQuery>
#include <QVariant>
#include <QVector>

#include <algorithm>

namespace reports {

namespace {
constexpr int kSizeColumns = 8;
}

SizeTitles groupSizeTitles(QSqlDatabase db)
{
    SizeTitles result;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // An empty table or a failed query leaves columnsInUse at 0; a member number above 8 is
        // cut to 8.
        if (q.exec(QStringLiteral("select max(no) from sizegrooupsize")) && q.next())
            result.columnsInUse = std::clamp(q.value(0).toInt(), 0, kSizeColumns);
    }

    // Groups in table order (their key), members in row order; a group without members still
    // takes a title line.
    const QString rowId = store::dialect::rowIdentity();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The LEFT JOIN gives a group without members one row with a null size, so that group still
    // opens an entry and a title line.
    q.exec(QStringLiteral("SELECT g.%1, m.size FROM Sizegroup g "
                          "LEFT JOIN sizegrooupsize m ON m.Sizegroup = g.SizeGroup "
                          "ORDER BY g.SizeGroup, g.%1, m.%1")
               .arg(rowId));
    struct Group {
        QStringList entries = QStringList(kSizeColumns, QStringLiteral(" "));
        int members = 0;
    };
    QVector<Group> rows;
    QVariant groupId;
    while (q.next()) {
        // The ORDER BY keeps each group's rows together, so a change of group id starts a new
        // Group, filled with blanks.
        if (rows.isEmpty() || q.value(0) != groupId) {
            groupId = q.value(0);
            rows.push_back({});
        }
        Group &group = rows.back();
        // Members past the eighth are dropped.
        if (!q.value(1).isNull() && group.members < kSizeColumns)
            group.entries[group.members++] = q.value(1).toString();
    }
    result.groups = int(rows.size());
    // Example: groups A{S,M} and B{L} give title 1 "S\rL", title 2 "M\r " and titles 3 to 8 " \r
    // ".
    for (int i = 0; i < kSizeColumns; ++i) {
        QStringList lines;
        for (const Group &group : rows)
            lines << group.entries[i];
        result.titles << lines.join(QLatin1Char('\r'));
    }
    return result;
}

QStringList goodsSizes(QSqlDatabase db, const QString &goodsid)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT s.size FROM %1 g "
                             "JOIN GoodsType t ON t.GoodType = g.goodstype "
                             "JOIN GoodTypesize s ON s.goodstype = t.GoodType "
                             "WHERE g.goodsid = ? ORDER BY s.%2")
                  .arg(store::dialect::quote(QStringLiteral("货品")), store::dialect::rowIdentity()));
    q.addBindValue(goodsid);
    QStringList sizes;
    if (q.exec())
        while (sizes.size() < kSizeColumns && q.next())
            sizes << q.value(0).toString();
    return sizes;
}

QStringList goodsSizeTitles(int columnsInUse, const QStringList &sizes)
{
    // With 3 sizes and columnsInUse 5 the titles are the 3 sizes, then two "未定义"; with 6 sizes and
    // columnsInUse 4, all 6 sizes stay.
    QStringList titles = sizes.mid(0, kSizeColumns);
    while (titles.size() < std::min(columnsInUse, kSizeColumns))
        titles << QStringLiteral("未定义");
    return titles;
}

} // namespace reports
