#pragma once
// GoodsBook: the stored side of the goods window "货品资料" beyond the rows its lists store — the
// sizes a goods type copies from its size group, the model text a goods' material lines make,
// the line number of a new colour line and the goods documents can still pick. Writers run in a
// unit of work of their own (a savepoint inside the caller's); nothing here shows anything.

#include "store/Outcome.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace store {
class AccountSetData;
}

namespace masterdata {

// Whether any size group is defined: a goods type needs one.
store::Fetched<bool> anySizeGroup(store::AccountSetData &data);

// Copies the members of size group GROUP, in the order they were added, as the sizes of goods
// type TYPE.
store::Outcome copyTypeSizes(store::AccountSetData &data, const QVariant &type, const QVariant &group);
// Removes the sizes of goods type TYPE; the type's own row goes with its list.
store::Outcome removeTypeSizes(store::AccountSetData &data, const QVariant &type);

// The number a new colour line takes: one past the greatest of every goods' colour lines, as a
// counter would give it.
store::Fetched<qint64> nextColourLineNumber(store::AccountSetData &data);

// The stored material lines (material, percentage) of goods GOODS in table order.
using MaterialLines = QVector<QPair<QString, double>>;
store::Fetched<MaterialLines> materialLines(store::AccountSetData &data, const QVariant &goods);
// The model text of a goods from its material lines in table order: one line gives its
// material, several give "60%棉+40%涤纶".
QString modelText(const MaterialLines &materials);
// Writes the model text of goods GOODS from its stored material lines.
store::Outcome writeModel(store::AccountSetData &data, const QVariant &goods);

// What making the barcodes of a goods item did: how many it stored, and the codes it left out
// because another goods item, colour or size already has them.
struct MadeBarcodes {
    int made = 0;
    QStringList taken;
};
// The code the goods window makes for a goods item, colour and size position (1 to 8): the goods
// code, the colour code and the position as two digits, joined ("G001", "01", 3: "G0010103").
QString madeBarcode(const QString &goods, const QString &colour, int sizeIndex);
// Makes a barcode for every colour and size of goods GOODS that has none, in colour-line and size
// order, in one unit of work.
store::Fetched<MadeBarcodes> makeBarcodes(store::AccountSetData &data, const QString &goods);

// How many goods documents can still pick (those not stopped).
store::Fetched<qint64> pickableGoodsCount(store::AccountSetData &data);

} // namespace masterdata
