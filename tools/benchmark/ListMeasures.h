#pragma once
// The list measures: the purchase receipt list of an account set filled with generated purchase
// documents, opened, filtered by a date range, moved to its last row, searched for a document,
// sorted by a column title (and moved to its last row sorted), narrowed by its quick search,
// the last document opened with its lines, and a 100-line document audited — each next to the
// bare statements that read the same rows, with the memory the open list added. Then the lists
// of master data, pick lists, a filter bar's drop-down and a report result at as many rows.

#include <QString>

namespace platform {
class DatabaseServer;
}

namespace benchmark {

// Prints one table row per measure for the account set NAME holding DOCUMENTS purchase documents,
// then adds as many goods (in one type), suppliers and sales report result lines and measures the
// goods window (also sorted by the name's title), the goods pick dialog opened on an item and
// searched, the suppliers a filter bar offers, and the report result opened and narrowed to one
// goods item.
void measureLists(platform::DatabaseServer &server, const QString &name, qint64 documents, int runs);

} // namespace benchmark
