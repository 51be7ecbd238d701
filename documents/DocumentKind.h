#pragma once
// What the document logic needs to know about one kind of business document: its name, its
// datasets and tables, how it is numbered, and what a reversal negates. The window's settings
// (DocumentSettings) carry one of these; the data layer of the documents reads nothing else.

#include <QString>
#include <QStringList>

namespace documents {

// The eight size columns of every detail line.
inline QStringList sizeColumnNames()
{
    QStringList names;
    for (int i = 1; i <= 8; ++i)
        names << QStringLiteral("x_%1").arg(i);
    return names;
}

struct DocumentKind {
    QString name;          // "进仓单": in messages, captions, the title band and the print title
    QString headerDataset; // the list of headers ("wwTable50")
    QString lineDataset;   // the lines, a detail of the headers ("wwTable51")
    QString maxIdQuery;    // the greatest id of the header table ("wwQuery8")
    QString idColumn;      // header id at position 0, also the lines' link ("stockid")
    int direction = 0;     // 1 or -1 where one table holds both directions; 0: none
    QString counter;       // the column of controlno that numbers this kind ("stockno_1")
    bool saveWritesLastId = true; // save also writes controlno.lastid
    QString remarkColumn = QStringLiteral("memo"); // a reversal names the reversed document here
    QStringList negatedHeader{QStringLiteral("quantitysum"), QStringLiteral("amountsum")};
    QStringList negatedLines = sizeColumnNames() + QStringList{QStringLiteral("quantity"), QStringLiteral("amount")};
};

} // namespace documents
