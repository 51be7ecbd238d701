#pragma once
// Rows of documents as the lifecycle's commands take them, for tests that store documents
// without a window.

#include <QString>
#include <QVariant>
#include <QVector>

namespace testsupport {

// A purchase line, every column in table order: goods G1 "衬衫" in COLOUR with QUANTITY pieces
// of the first size at 10.00.
QVector<QVariant> purchaseLine(const QString &colour, int quantity);

} // namespace testsupport
