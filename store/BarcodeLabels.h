#pragma once
// What the barcode labels of goods pieces show: for a goods item, colour and size, its barcode
// (the first one stored when it has several), the goods name, colour name, size name and retail
// price, and how many labels to print. No widgets; the label printer lays them out.

#include "Money.h"
#include "Outcome.h"

#include <QString>
#include <QVector>

namespace store {

class AccountSetData;

// A goods item, colour and size (its position 1 to 8 in the goods type) and a number of labels.
struct LabelPiece {
    QString goodsid;
    QString colorno;
    int sizeIndex = 0;
    int count = 0;
};

struct BarcodeLabel {
    QString goodsid;
    QString colorno;
    int sizeIndex = 0;
    QString barcode; // empty: the piece has no barcode
    QString name;    // of the goods
    QString colour;  // the colour's name (its code when the goods has no such colour line)
    QString size;    // the size's name (its position when the goods type has no such size)
    Money retailPrice;
    int count = 0;

    // "G001 红 M": how a piece is named in messages.
    QString pieceText() const;
};

// The labels of PIECES, one per goods item, colour and size in the order first given, the counts
// of repeated pieces added.
Fetched<QVector<BarcodeLabel>> barcodeLabels(AccountSetData &data, const QVector<LabelPiece> &pieces);

// Every colour (in colour-line order) and size (in the type's order) of GOODSID, one label of
// each piece that has a barcode and none of those without.
Fetched<QVector<BarcodeLabel>> goodsLabels(AccountSetData &data, const QString &goodsid);

} // namespace store
