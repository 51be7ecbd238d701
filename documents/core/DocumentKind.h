#pragma once
// What the document logic needs to know about one kind of business document: its name, its
// tables, how it is numbered, and what a reversal negates. The window's settings carry one of
// these inside their DocumentRules; the stored side of the documents reads nothing else.

#include "store/Columns.h"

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

// How a new document (and a reversal copy) gets its number.
enum class Numbering {
    // The counter row: the code is the counter of its kind plus 1 (1 while none is stored),
    // the number "0000000" + code; the counter follows the last stored document.
    Counter,
    // The greatest key of the whole table plus 1, the number "0000000" + key.
    GreatestKey,
};

struct DocumentKind {
    QString name;          // "进仓单": in messages, captions, the title band and the print title
    QString headerDataset; // the list of headers (store::datasets::kWarehouseIns)
    QString lineDataset;   // the lines, a detail of the headers (store::datasets::kWarehouseInLines); empty: no lines
    QString idColumn;      // header id at position 0, also the lines' link ("stockid")
    int direction = 0;     // 1 or -1 where one table holds both directions; 0: none
    Numbering numbering = Numbering::Counter;
    QString counter;       // Counter numbering: the column of controlno ("stockno_1")
    QStringList numberColumns{store::columns::kNumber}; // header columns that take the number text
    bool hasCode = true;   // the header has `code`, the place in its counter's sequence
    bool saveWritesLastId = true; // save also writes controlno.lastid
    QString remarkColumn = store::columns::kMemo; // a reversal names the reversed document here
    QStringList negatedHeader{store::columns::kQuantitySum, store::columns::kAmountSum};
    QStringList negatedLines = sizeColumnNames() + QStringList{store::columns::kQuantity, store::columns::kAmount};

    // "0000000" followed by the number without padding: 1 gives 00000001, 12 gives 000000012.
    static QString numberText(qint64 number) { return QStringLiteral("0000000") + QString::number(number); }
};

} // namespace documents
