#pragma once
// Fills an empty account set with deterministic documents of a given size: size groups, goods
// types with their sizes, goods with colours, warehouses and brands; then the stock ledger,
// purchase documents and sales documents, each with the given number of lines. Headers and lines
// are written set-based from a recursive sequence, so memory stays flat at any size. The same
// seed gives the same documents. The statements are those of the embedded engine (SQLite),
// which is what the benchmark measures.
//
// What the documents hold, so that every rule of the reports is exercised: one document in ten
// unaudited; one in thirteen a return (direction -1, positive lines); one in seventeen the
// reversal copy of the document before it (its lines negated, audited like it); purchase
// documents of the kinds "采购", "采购退货" and "初始库存" (opening stock); goods whose number
// ends in 9 never purchased; amounts with four decimals; one date in five with a time of day.

#include <QSqlDatabase>
#include <QString>

namespace benchmark {

struct DocumentShape {
    qint64 lines = 10000; // lines of each table: stockdetail, purchasedetail, salesdetail
    int linesPerDocument = 20;
    int goods = 2000;
    int coloursPerGoods = 6;
    int warehouses = 10;
    int customers = 200;
    int suppliers = 50;
    quint64 seed = 1;
    bool purchasesOnly = false; // only the purchase documents (the list measures)
};

// The narrow selections: one customer (supplier) for one month; one warehouse, one kind and
// one month of the ledger.
QString narrowCustomer();
QString narrowSupplier();
QString narrowWarehouse();
QString narrowKind();
QString narrowFrom();
QString narrowTo();

// Writes everything in one transaction; the database's error text, or "" on success.
QString generateDocuments(QSqlDatabase db, const DocumentShape &shape);

} // namespace benchmark
