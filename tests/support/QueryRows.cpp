/*
 * Flattens a query's result into one string that a test can compare.
 */
#include "QueryRows.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

namespace testsupport {

QString queryRows(const QSqlDatabase &db, const QString &query)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(query)) << query.toStdString();
    QStringList out;
    while (q.next()) {
        QStringList columns;
        for (int i = 0; i < q.record().count(); ++i)
            columns << (q.isNull(i) ? QString() : q.value(i).toString()); // a typed null reads "0"
        out << columns.join(QLatin1Char(','));
    }
    return out.join(QLatin1Char(';'));
}

} // namespace testsupport
