#pragma once
// What the kept book stock costs: the size of its tables beside the ledger's lines, and the time
// a 100-line ledger document takes to audit, to have its audit cancelled, to be written audited
// (as a receipt's audit writes one) and to be deleted, with the balances kept and without.

#include <QSqlDatabase>

namespace benchmark {

// Prints one line of sizes and one of times for the account set on DB (the embedded engine).
void measureKeptBalances(QSqlDatabase db, qint64 lines, int runs);

} // namespace benchmark
