#pragma once
// The list measures: the purchase receipt list of an account set filled with generated purchase
// documents, opened, filtered by a date range, moved to its last row, searched for a document,
// the last document opened with its lines, and a 100-line document audited — each next to the
// bare statements that read the same rows, with the memory the open list added.

#include <QString>

namespace platform {
class DatabaseServer;
}

namespace benchmark {

// Prints one table row per measure for the account set NAME holding DOCUMENTS purchase documents.
void measureLists(platform::DatabaseServer &server, const QString &name, qint64 documents, int runs);

} // namespace benchmark
