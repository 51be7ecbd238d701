#pragma once
// Fills an empty account set with a deterministic ledger of a given size: size groups, goods
// types with their sizes, goods with colours, warehouses and brands, and audited stock documents
// whose lines spread over goods, colours and sizes. The same seed gives the same ledger. The
// statements are those of the embedded engine (SQLite), which is what the benchmark measures.

#include <QSqlDatabase>
#include <QString>

namespace benchmark {

struct LedgerShape {
    qint64 lines = 10000;     // ledger lines (stockdetail rows)
    int linesPerDocument = 20;
    int goods = 2000;
    int coloursPerGoods = 6;
    int warehouses = 10;
    quint64 seed = 1;
};

// Writes the ledger in one transaction; the database's error text, or "" on success.
QString generateLedger(QSqlDatabase db, const LedgerShape &shape);

} // namespace benchmark
