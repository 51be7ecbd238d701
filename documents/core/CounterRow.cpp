/*
 * Reads and writes the single row of controlno, whose columns are named counters. Read selects one
 * column. Write updates only the named columns when the table already has a row, and inserts a row
 * holding only them when it is empty.
 */
#include "CounterRow.h"

#include "store/DataModule.h"
#include "store/SqlDialect.h"

namespace documents::counters {

namespace {
const QString kTable = QStringLiteral("controlno");
}

store::Fetched<int> read(store::AccountSetData &data, const QString &counter)
{
    const store::Fetched<QVariant> value =
        data.scalar(QStringLiteral("SELECT %1 FROM %2").arg(store::dialect::quote(counter), kTable));
    if (!value)
        return value.outcome();
    // QVariant::toInt turns a null or invalid value into 0.
    return value.value().toInt();
}

store::Outcome write(store::AccountSetData &data, const QVector<QPair<QString, QVariant>> &values)
{
    // An empty list writes nothing and succeeds without touching the table.
    if (values.isEmpty())
        return {};
    QStringList sets, names, marks;
    QVariantList binds;
    for (const auto &[column, value] : values) {
        sets << QStringLiteral("%1 = ?").arg(store::dialect::quote(column));
        names << store::dialect::quote(column);
        marks << QStringLiteral("?");
        binds << value;
    }
    const store::Fetched<QVariant> rows = data.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(kTable));
    if (!rows)
        return rows.outcome();
    // The row count alone picks UPDATE or INSERT, and both statements bind the values in the order
    // given.
    if (rows.value().toInt() > 0)
        return data.exec(QStringLiteral("UPDATE %1 SET %2").arg(kTable, sets.join(QStringLiteral(", "))), binds);
    return data.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(kTable, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     binds);
}

} // namespace documents::counters
