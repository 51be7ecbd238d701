/*
 * Builds purchase detail rows laid out by the account-set schema, so tests follow the table's own
 * column order.
 */
#include "DocumentRows.h"

#include "store/Schema.h"

namespace testsupport {

QVector<QVariant> purchaseLine(const QString &colour, int quantity)
{
    const store::TableDef &table = store::accountSetTable(QStringLiteral("purchasedetail"));
    // Columns not set below stay null QVariants; each value goes to the index the schema gives its
    // column name.
    QVector<QVariant> values(table.columns.size());
    values[table.position(QStringLiteral("goodsid"))] = QStringLiteral("G1");
    values[table.position(QStringLiteral("colorno"))] = colour;
    values[table.position(QStringLiteral("name"))] = QStringLiteral("衬衫");
    values[table.position(QStringLiteral("x_1"))] = quantity;
    values[table.position(QStringLiteral("quantity"))] = quantity;
    values[table.position(QStringLiteral("unitprice"))] = 10;
    // Amount is the unit price times the quantity: 3 pieces give 30.
    values[table.position(QStringLiteral("amount"))] = 10 * quantity;
    return values;
}

} // namespace testsupport
