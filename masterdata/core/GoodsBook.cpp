/*
 * Reads and writes the goods tables outside the goods window's own lists. It checks for size
 * groups, copies a size group's members as a goods type's sizes, numbers colour lines, builds and
 * stores the model text from material lines, makes barcodes per colour and size, and counts goods
 * not stopped. Single counts and writes go through readNumber and writeAlone. writeModel and
 * makeBarcodes open their own UnitOfWork around several statements, so those statements commit
 * together.
 */
#include "GoodsBook.h"

#include "BookSteps.h"

#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/GoodsSizes.h"
#include "store/SqlDialect.h"
#include "store/UnitOfWork.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cmath>

namespace masterdata {

using namespace store::columns;

store::Fetched<bool> anySizeGroup(store::AccountSetData &data)
{
    const store::Fetched<qint64> groups = readNumber(data, QStringLiteral("SELECT COUNT(*) FROM Sizegroup"));
    if (!groups)
        return groups.outcome();
    return groups.value() > 0;
}

store::Outcome copyTypeSizes(store::AccountSetData &data, const QVariant &type, const QVariant &group)
{
    // TYPE is bound as a constant first column, so every copied member row is stored under that
    // type.
    return writeAlone(data,
                     QStringLiteral("INSERT INTO GoodTypesize (goodstype, sizeid, size) "
                                    "SELECT ?, sizeid, size FROM sizegrooupsize WHERE Sizegroup = ? ORDER BY %1")
                         .arg(store::dialect::rowIdentity()),
                     {type, group});
}

store::Outcome removeTypeSizes(store::AccountSetData &data, const QVariant &type)
{
    return writeAlone(data, QStringLiteral("DELETE FROM GoodTypesize WHERE goodstype = ?"), {type});
}

store::Fetched<qint64> nextColourLineNumber(store::AccountSetData &data)
{
    // The CAST ranks "10" above "9". With no colour lines, MAX is NULL, which readNumber turns
    // into 0, so the first line is 1.
    const store::Fetched<qint64> last = readNumber(data, QStringLiteral("SELECT MAX(CAST(no AS INTEGER)) FROM 货品颜色"));
    if (!last)
        return last.outcome();
    return last.value() + 1;
}

store::Fetched<MaterialLines> materialLines(store::AccountSetData &data, const QVariant &goods)
{
    // A raw query is used here because each row yields two columns.
    QSqlQuery q(data.connection());
    q.prepare(QStringLiteral("SELECT material, percentage FROM 货品材料 WHERE goodsid = ? ORDER BY %1")
                  .arg(store::dialect::rowIdentity()));
    q.addBindValue(goods);
    if (!q.exec())
        return store::outcomeOf(q.lastError());
    MaterialLines lines;
    while (q.next())
        lines.push_back({q.value(0).toString(), q.value(1).toDouble()});
    return lines;
}

QString modelText(const MaterialLines &materials)
{
    // One line gives its bare material, and its percentage is dropped. An empty list gives an
    // empty text. Percentages are rounded to whole numbers: 59.6 becomes "60%".
    if (materials.size() == 1)
        return materials.front().first;
    QStringList parts;
    for (const auto &[material, percentage] : materials)
        parts << QString::number(std::llround(percentage)) + QLatin1Char('%') + material;
    return parts.join(QLatin1Char('+'));
}

store::Outcome writeModel(store::AccountSetData &data, const QVariant &goods)
{
    // The read and the update share one unit. If the read fails, the unit fails and no update
    // runs.
    store::UnitOfWork work(data.connection());
    const store::Fetched<MaterialLines> lines = materialLines(data, goods);
    if (!lines)
        work.fail(lines.outcome());
    else if (const store::Outcome written =
                 data.exec(QStringLiteral("UPDATE 货品 SET modal = ? WHERE goodsid = ?"), {modelText(lines.value()), goods});
             !written)
        work.fail(written);
    return work.commit();
}

QString madeBarcode(const QString &goods, const QString &colour, int sizeIndex)
{
    // The position is zero-padded to two digits: 3 becomes "03" and 10 stays "10".
    return goods + colour + QStringLiteral("%1").arg(sizeIndex, 2, 10, QLatin1Char('0'));
}

store::Fetched<MadeBarcodes> makeBarcodes(store::AccountSetData &data, const QString &goods)
{
    // The goods' sizes are read before the unit opens. Their count fixes the positions 1..n tried
    // for each colour.
    const store::Fetched<QStringList> sizes = store::goodsSizes(data, goods);
    if (!sizes)
        return sizes.outcome();
    store::UnitOfWork work(data.connection());
    const store::Fetched<QVariantList> colours = data.column(
        QStringLiteral("SELECT colorNo FROM 货品颜色 WHERE goodsID = ? ORDER BY %1").arg(store::dialect::rowIdentity()), {goods});
    if (!colours)
        return colours.outcome();
    const QString codeIs = store::dialect::exactTextEquals(store::dialect::engineOf(data.connection()), kBarcode);
    MadeBarcodes result;
    for (const QVariant &colour : colours.value()) {
        for (int index = 1; index <= sizes.value().size(); ++index) {
            // A barcode already stored for this goods, colour and position is skipped, so a second
            // run makes only the missing ones.
            const store::Fetched<qint64> held = readNumber(
                data, QStringLiteral("SELECT COUNT(*) FROM barcode WHERE goodsid = ? AND colorno = ? AND sizeindex = ?"),
                {goods, colour, index});
            if (!held)
                return held.outcome();
            if (held.value() > 0)
                continue;
            const QString code = madeBarcode(goods, colour.toString(), index);
            // The code is compared through the dialect's exact-text condition for this engine,
            // with the code bound.
            const store::Fetched<qint64> taken = readNumber(data, QStringLiteral("SELECT COUNT(*) FROM barcode WHERE ") + codeIs, {code});
            if (!taken)
                return taken.outcome();
            // A code another row already holds is recorded in taken and not stored. Any failure
            // returns before commit().
            if (taken.value() > 0) {
                result.taken << code;
                continue;
            }
            if (const store::Outcome stored = data.exec(
                    QStringLiteral("INSERT INTO barcode (barcode, goodsid, colorno, sizeindex) VALUES (?, ?, ?, ?)"),
                    {code, goods, colour, index});
                !stored)
                return stored;
            ++result.made;
        }
    }
    if (const store::Outcome committed = work.commit(); !committed)
        return committed;
    return result;
}

store::Fetched<qint64> pickableGoodsCount(store::AccountSetData &data)
{
    // COALESCE makes a NULL stopflag count as not stopped.
    return readNumber(data, QStringLiteral("SELECT COUNT(*) FROM 货品 WHERE COALESCE(stopflag, 0) = 0"));
}

} // namespace masterdata
