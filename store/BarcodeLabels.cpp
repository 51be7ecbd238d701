/*
 * Builds the data of barcode labels for goods pieces from the account set's database.
 * barcodeLabels first merges repeated pieces by a case-folded key and adds their counts. It then
 * walks the merged pieces in first-seen order. It reads each goods item's name, retail price and
 * sizes once and caches them, and reads each piece's barcode and colour name per piece.
 * goodsLabels expands one goods item into a piece for each colour and size with a count of one,
 * passes them through barcodeLabels and zeroes the counts of pieces without a barcode. The first
 * failed read stops the call and returns its outcome.
 */
#include "BarcodeLabels.h"

#include "DataModule.h"
#include "GoodsSizes.h"
#include "SqlDialect.h"

#include <QHash>

namespace store {

namespace {

// Goods codes and colour codes compare without regard to case, as the database compares them.
QString pieceKey(const LabelPiece &piece)
{
    // The newline separators keep the fields apart. Goods "AB" with colour "C" and goods "A" with
    // colour "BC" therefore get different keys.
    return piece.goodsid.toCaseFolded() + QLatin1Char('\n') + piece.colorno.toCaseFolded() + QLatin1Char('\n')
           + QString::number(piece.sizeIndex);
}

// Read once per goods item and shared by the labels of all its pieces.
struct GoodsFacts {
    QString name;
    Money retailPrice;
    QStringList sizes;
};

// Each read runs only if the one before it succeeded, and the first failing read's outcome is
// returned. A goods id with no row is not a failure: scalar then gives an empty QVariant, so the
// name becomes empty text.
Fetched<GoodsFacts> readGoods(AccountSetData &data, const QString &goodsid)
{
    const Fetched<QVariant> name = data.scalar(
        QStringLiteral("SELECT name FROM %1 WHERE goodsid = ?").arg(dialect::quote(QStringLiteral("货品"))), {goodsid});
    if (!name)
        return name.outcome();
    const Fetched<QVariant> price = data.scalar(
        QStringLiteral("SELECT retailprice FROM %1 WHERE goodsid = ?").arg(dialect::quote(QStringLiteral("货品"))), {goodsid});
    if (!price)
        return price.outcome();
    const Fetched<QStringList> sizes = goodsSizes(data, goodsid);
    if (!sizes)
        return sizes.outcome();
    return GoodsFacts{name.value().toString(), Money::fromVariant(price.value()), sizes.value()};
}

} // namespace

QString BarcodeLabel::pieceText() const { return goodsid + QLatin1Char(' ') + colour + QLatin1Char(' ') + size; }

Fetched<QVector<BarcodeLabel>> barcodeLabels(AccountSetData &data, const QVector<LabelPiece> &pieces)
{
    // merged keeps the order in which pieces are first seen, and index maps each key to its
    // position in merged. Example: (g1, red, 2, ×3) and (G1, RED, 2, ×2) fold to one key, so
    // merged holds one piece with count 5 that keeps the first piece's spelling.
    QVector<LabelPiece> merged;
    QHash<QString, qsizetype> index;
    for (const LabelPiece &piece : pieces) {
        const QString key = pieceKey(piece);
        if (const auto at = index.constFind(key); at != index.constEnd()) {
            merged[*at].count += piece.count;
            continue;
        }
        index.insert(key, merged.size());
        merged.push_back(piece);
    }

    // Keyed by the case-folded goods code, so G1 and g1 are read from the database only once.
    QHash<QString, GoodsFacts> goods;
    QVector<BarcodeLabel> labels;
    for (const LabelPiece &piece : merged) {
        const QString goodsKey = piece.goodsid.toCaseFolded();
        if (!goods.contains(goodsKey)) {
            const Fetched<GoodsFacts> facts = readGoods(data, piece.goodsid);
            if (!facts)
                return facts.outcome();
            goods.insert(goodsKey, facts.value());
        }
        const GoodsFacts &facts = goods[goodsKey];
        // Rows are ordered by the dialect's row identity, so constFirst below takes the first
        // barcode in that order. No rows leaves the label's barcode empty.
        const Fetched<QVariantList> codes =
            data.column(QStringLiteral("SELECT barcode FROM barcode WHERE goodsid = ? AND colorno = ? AND sizeindex = ? ORDER BY ")
                            + dialect::rowIdentity(),
                        {piece.goodsid, piece.colorno, piece.sizeIndex});
        if (!codes)
            return codes.outcome();
        // The colour name is read for every piece, not cached. An empty or missing name falls back
        // to the colour code.
        const Fetched<QVariant> colour = data.scalar(
            QStringLiteral("SELECT color FROM %1 WHERE goodsID = ? AND colorNo = ?").arg(dialect::quote(QStringLiteral("货品颜色"))),
            {piece.goodsid, piece.colorno});
        if (!colour)
            return colour.outcome();
        const QString colourName = colour.value().toString();
        // sizeIndex counts from 1 and the size list from 0, so index 3 reads sizes[2]. Index 0, or
        // 9 when there are 8 sizes, falls outside the list and shows the number itself.
        labels.push_back(BarcodeLabel{
            .goodsid = piece.goodsid,
            .colorno = piece.colorno,
            .sizeIndex = piece.sizeIndex,
            .barcode = codes.value().isEmpty() ? QString() : codes.value().constFirst().toString(),
            .name = facts.name,
            .colour = colourName.isEmpty() ? piece.colorno : colourName,
            .size = facts.sizes.value(piece.sizeIndex - 1, QString::number(piece.sizeIndex)),
            .retailPrice = facts.retailPrice,
            .count = piece.count,
        });
    }
    return labels;
}

Fetched<QVector<BarcodeLabel>> goodsLabels(AccountSetData &data, const QString &goodsid)
{
    const Fetched<QVariantList> colours = data.column(
        QStringLiteral("SELECT colorNo FROM %1 WHERE goodsID = ? ORDER BY %2").arg(dialect::quote(QStringLiteral("货品颜色")), dialect::rowIdentity()),
        {goodsid});
    if (!colours)
        return colours.outcome();
    const Fetched<QStringList> sizes = goodsSizes(data, goodsid);
    if (!sizes)
        return sizes.outcome();
    QVector<LabelPiece> pieces;
    // Every colour is paired with every size at count 1, so 3 colours and 4 sizes make 12 pieces.
    // Colour codes that repeat, ignoring case, are merged by barcodeLabels, which raises the count
    // to 2.
    for (const QVariant &colour : colours.value())
        for (int index = 1; index <= sizes.value().size(); ++index)
            pieces.push_back({goodsid, colour.toString(), index, 1});
    Fetched<QVector<BarcodeLabel>> labels = barcodeLabels(data, pieces);
    if (!labels)
        return labels;
    // Pieces without a barcode stay in the list with count 0, so they are still listed but ask for
    // no labels.
    QVector<BarcodeLabel> all = labels.value();
    for (BarcodeLabel &label : all)
        if (label.barcode.isEmpty())
            label.count = 0;
    return all;
}

} // namespace store
