/*
 * Reads and writes the counter table, whose row holds one column per counter.
 */
#include "CounterRow.h"

#include "store/DataModule.h"
#include "store/SqlDialect.h"

#include <QSqlQuery>

namespace documents::counters {

namespace {
const QString kTable = QStringLiteral("controlno");
}

// Returns the named counter column's value from the table's row.
int read(store::TDataModule18 &data, const QString &counter)
{
    return data.scalar(QStringLiteral("SELECT %1 FROM %2").arg(store::dialect::quote(counter), kTable)).toInt();
}

bool write(store::TDataModule18 &data, const QVector<QPair<QString, QVariant>> &values)
{
    // An empty list changes nothing and counts as success.
    if (values.isEmpty())
        return true;
    QStringList sets, names, marks;
    QVariantList binds;
    for (const auto &[column, value] : values) {
        sets << QStringLiteral("%1 = ?").arg(store::dialect::quote(column));
        names << store::dialect::quote(column);
        marks << QStringLiteral("?");
        binds << value;
    }
    // Writes update the existing row and otherwise insert one, so the first write creates the row
    // with only the given columns.
    const bool hasRow = data.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(kTable)).toInt() > 0;
    if (hasRow)
        return data.exec(QStringLiteral("UPDATE %1 SET %2").arg(kTable, sets.join(QStringLiteral(", "))), binds);
    return data.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(kTable, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     binds);
}

} // namespace documents::counters
