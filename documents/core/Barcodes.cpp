/*
 * Looks up one scanned code in the barcode table with a prepared, bound query and turns the first
 * matching row into a goods id, colour number and size index.
 */
#include "Barcodes.h"

#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace documents {

using namespace store::columns;

store::Fetched<std::optional<BarcodeItem>> findBarcode(store::AccountSetData &data, const QString &code)
{
    QSqlQuery q(data.connection());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT goodsid, colorno, sizeindex FROM barcode WHERE ")
              + store::dialect::exactTextEquals(store::dialect::engineOf(data.connection()), kBarcode));
    q.addBindValue(code);
    if (!q.exec())
        return store::outcomeOf(q.lastError());
    // No matching row is not an error: the fetch succeeds with an empty optional, while a failed
    // exec returns its error as the outcome.
    if (!q.next())
        return std::optional<BarcodeItem>();
    return std::optional<BarcodeItem>(BarcodeItem{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt()});
}

} // namespace documents
