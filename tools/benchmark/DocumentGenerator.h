#pragma once
// Fills an empty account set with deterministic documents of a given size: size groups, goods
// types with their sizes, goods with colours, warehouses and brands; then the stock ledger,
// purchase documents and sales documents, each with the given number of lines. Headers and lines
// are written set-based from a recursive sequence, so memory stays flat at any size. The same
// seed gives the same documents. The statements are those of the embedded engine (SQLite),
// which is what the benchmark measures.
//
// The shape is a distributor's five years: documents dated in the order they were entered (a
// few days back or forth), two thousand goods in six colours, each bought and sold for a season
// of about a year (so a month's documents name a few hundred goods, and over the years all of
// them), five warehouses, a few hundred customers and suppliers, and all nine kinds of ledger
// movement, opening stock first. What the documents hold, so that every rule of the reports is
// exercised: one document in ten unaudited; one in thirteen a return (direction -1, positive
// lines); one in seventeen the reversal copy of the document before it (its lines negated,
// audited like it); purchase documents of the kinds "采购", "采购退货" and "初始库存" (opening
// stock); goods whose number ends in 9 never purchased; amounts with four decimals; one date
// in five with a time of day. The ledger is written with the kept balances set aside, and they
// are filled from it once at the end, as an account set brought up to date gets them.

#include <QSqlDatabase>
#include <QString>

namespace benchmark {

struct DocumentShape {
    qint64 lines = 10000; // lines of each table: stockdetail, purchasedetail, salesdetail
    int linesPerDocument = 20;
    int goods = 2000;
    int coloursPerGoods = 6;
    int warehouses = 5;
    int customers = 300;
    int suppliers = 60;
    int days = 1826;      // the dates: this many days from 2021-01-01
    int seasonDays = 365; // how long a goods item is bought and sold
    quint64 seed = 1;
    bool purchasesOnly = false; // only the purchase documents (the list measures)
    bool ledgerOnly = false;    // only the stock ledger (the stock query's measures)
};

// The narrow selections: one customer (supplier) for one month; one warehouse, one kind and
// one month of the ledger.
QString narrowCustomer();
QString narrowSupplier();
QString narrowWarehouse();
QString narrowKind();
QString narrowFrom();
QString narrowTo();
// The first and the last day the documents are dated.
QString firstDay();
QString lastDay(const DocumentShape &shape);

// Writes everything in one transaction; the database's error text, or "" on success.
QString generateDocuments(QSqlDatabase db, const DocumentShape &shape);

} // namespace benchmark
