#pragma once
// The import measure: a generated file of goods rows (each with a type, prices and two colours)
// imported into a new account set the way "从Excel导入..." does it — read and checked for the
// preview, then read, checked again and written in one unit of work — from a workbook (every
// row new), the same workbook again (every row unchanged) and a CSV text with every price
// changed, with the memory each added.

#include <QString>
#include <QStringList>

namespace platform {
class DatabaseServer;
}

namespace benchmark {

int measureImport(platform::DatabaseServer &server, const QString &folder, const QString &templateFile,
                  const QStringList &sizes);

} // namespace benchmark
