/*
 * Looks up a goods item's sizes in one statement, from the goods row through its type to that
 * type's size rows in row-identity order, and keeps at most the first eight. An empty id returns
 * an empty list without touching the database, and a failed read hands back its outcome.
 */
#include "GoodsSizes.h"

#include "DataModule.h"
#include "SqlDialect.h"

namespace store {

Fetched<QStringList> goodsSizes(AccountSetData &data, const QString &goodsid)
{
    if (goodsid.isEmpty())
        return QStringList();
    const Fetched<QVariantList> read =
        data.column(QStringLiteral("SELECT size FROM GoodTypesize WHERE goodstype = "
                                   "(SELECT GoodType FROM GoodsType WHERE GoodType = "
                                   "(SELECT goodstype FROM %1 WHERE goodsid = ?)) ORDER BY %2")
                        .arg(dialect::quote(QStringLiteral("货品")), dialect::rowIdentity()),
                    {goodsid});
    if (!read)
        return read.outcome();
    QStringList sizes;
    for (const QVariant &size : read.value())
        if (sizes.size() < 8)
            sizes << size.toString();
    return sizes;
}

} // namespace store
