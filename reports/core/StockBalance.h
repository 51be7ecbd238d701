#pragma once
// StockBalance: the book stock per goods item and colour, built into the work table
// stockdetailtemp3 for a warehouse, a kind of movement and a date range. Book stock is the sum,
// over the audited ledger headers (stock) that the criteria select, of their lines
// (stockdetail) times the header's direction. The stock query's settings of LineSums; no
// widgets: the stock query window and the benchmark both drive it.

#include "LineSums.h"

#include <QSqlDatabase>
#include <QString>

namespace reports {

// The selection criteria of the stock query. An empty text imposes nothing; a filled one must
// equal the header's column text exactly (letter case included). The date range applies only
// when both ends are given, as "yyyy-mm-dd" texts compared in text order, ends included.
struct StockCriteria {
    QString warehouse; // stock.warehouse
    QString kind;      // stock.type
    QString from;      // stock.date, from
    QString to;        // stock.date, to

    Criteria criteria() const;
};

using StockBuild = BuildResult;

class StockBalance final {
public:
    explicit StockBalance(QSqlDatabase db);

    // Empties the three work tables (temp1, temp2, stockdetailtemp3), as the window's opening does.
    [[nodiscard]] store::Outcome clear();

    // Empties the work tables and builds stockdetailtemp3 for CRITERIA, as one unit of work: one
    // row per goods item and colour (letter case of the codes ignored, as the key of the ledger
    // lines does), in the order in which the ledger first meets them, with name, model, unit,
    // brand and kind from that first line. stockbalanceid and boxqty stay empty.
    StockBuild build(const StockCriteria &criteria);

private:
    LineSums m_sums;
};

} // namespace reports
