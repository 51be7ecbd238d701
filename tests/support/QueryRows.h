#pragma once
// The rows of a query as one text, for comparing with an expectation: columns joined by ","
// and rows by ";". A query that fails fails the calling test.

#include <QSqlDatabase>
#include <QString>

namespace testsupport {

QString queryRows(const QSqlDatabase &db, const QString &query);

} // namespace testsupport
