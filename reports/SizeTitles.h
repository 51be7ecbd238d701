#pragma once
// SizeTitles: the titles of the eight size columns x_1 … x_8 of a line or result grid. While no
// particular row is looked at, each column shows the i-th size of every size group, one line
// per group; for one goods item, the sizes of its goods type and "未定义" where it has none.
// Read from the database only; the report grids apply them (ReportParts.h).

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace reports {

struct SizeTitles {
    int columnsInUse = 0; // N: the largest member number of any size group, 0 … 8
    int groups = 0;       // G: the number of size groups, the title lines
    QStringList titles;   // eight titles, lines separated by "\r"
};

// The group titles: for each i, entry i of every size group (in table order, members in row
// order), a blank " " where a group has fewer members, joined with "\r".
SizeTitles groupSizeTitles(QSqlDatabase db);

// The sizes of GOODSID's goods type in row order (at most eight); empty when the goods item,
// its type or the type's sizes are missing.
QStringList goodsSizes(QSqlDatabase db, const QString &goodsid);

// Titles for one goods item, from x_1 on: its sizes on x_1 … x_K, then "未定义" up to x_N.
QStringList goodsSizeTitles(int columnsInUse, const QStringList &sizes);

} // namespace reports
