#pragma once
// LineSums: the result of a report over audited documents, one row per goods item and colour,
// written into the report's work table from one set-based statement. Each selected line counts
// its sizes, quantity and (where the report has one) amount times its header's direction; the
// first line met for a goods item and colour (lowest header id, then line order) supplies name,
// model, unit, brand and kind. What differs between the stock query, the sales and purchase
// reports and the gross-profit report is data (LineSumSettings). No widgets: the report windows,
// the tests and the benchmark all drive it.

#include "store/Outcome.h"
#include "store/SqlDialect.h"

#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace reports {

// Selection criteria as data. An empty text imposes nothing; a filled one must equal its header
// column's text exactly (whole text, letter case included). The date range applies only when
// both ends are given, as "yyyy-mm-dd" texts compared with the header date's day, ends included.
struct Criteria {
    QVector<QPair<QString, QString>> equal; // header column, criterion text
    QString from;
    QString to;
};

// What a build wrote: how many headers it selected and how many result rows it made.
struct BuildCounts {
    int headers = 0;
    int rows = 0;
};
using BuildResult = store::Fetched<BuildCounts>;

// What a report window asks of its result: emptied at opening, rebuilt for the criteria.
class ResultBuilder {
public:
    virtual ~ResultBuilder() = default;
    // Empties the report's work tables and its result, as the window's opening does.
    [[nodiscard]] virtual store::Outcome clear() = 0;
    // Empties them and builds the result for CRITERIA, all or nothing.
    virtual BuildResult build(const Criteria &criteria) = 0;
};

// The differences between the reports built from document lines.
struct LineSumSettings {
    QString headers;    // header table, e.g. "sales"
    QString lines;      // line table, e.g. "salesdetail"
    QString id;         // the column linking them, e.g. "salesid"
    QString result;     // the work table that receives the result
    // Further work tables the report empties with its result.
    QStringList scratch;
    bool amount = false; // the result carries the signed sum of the line amounts
    // The result carries the average purchase price of each goods item (unitprice), the cost of
    // the quantity at that price (pamount) and the gross profit (cross).
    bool purchaseCost = false;
    QString brand = QStringLiteral("brand"); // the result's brand column
    // Balances kept from the ledger (store::KeptLedger) that answer a selection of one place or
    // all, with or without a range of dates, without adding up every selected line: the kept
    // rows per goods item, colour and place, and over all places, the kept count of audited
    // headers per place, and the header column that is the place. Empty: every build adds the
    // lines up. A range of dates is read from the same rows kept per month and place (the
    // lines, the header counts) as well; without them every dated build adds the lines up.
    QString kept;
    QString keptTotal;
    QString keptHeaders;
    QString place;
    QString keptMonths;
    QString keptMonthsTotal;
    QString keptMonthHeaders;
};

const LineSumSettings &stockBalanceSettings(); // stock / stockdetail -> stockdetailtemp3
const LineSumSettings &salesReportSettings();  // sales / salesdetail -> stemp3
const LineSumSettings &purchaseReportSettings(); // purchase / purchasedetail -> ptemp3
const LineSumSettings &grossProfitSettings();  // sales / salesdetail -> crossreport

class LineSums final : public ResultBuilder {
public:
    LineSums(QSqlDatabase db, LineSumSettings settings);

    store::Outcome clear() override;
    BuildResult build(const Criteria &criteria) override;

    // The most headers a selection may have for PostgreSQL to write its result on the server
    // itself (INSERT … SELECT, no parallel workers: one partner's or warehouse's month); the
    // result of more is read with parallel workers and written back in one COPY.
    static constexpr int narrowHeaders = 1000;

    // The condition on the headers (alias h) that CRITERIA select, audited only.
    static store::dialect::Condition selection(store::dialect::Engine engine, const Criteria &criteria);

private:
    // The statements that empty the work tables and the result, and running them inside the
    // caller's unit of work.
    QStringList emptying() const;
    store::Outcome empty();
    // The SELECT that reads the result of the headers WHERE selects, and the result's columns it
    // fills, in its order.
    struct Reading {
        QString select;
        QStringList columns;
    };
    Reading reading(const store::dialect::Condition &where) const;
    // How a build reads a selection the kept balances answer: the balances alone, or the
    // balances less what lies outside a range of dates: the kept months before the first day's
    // month and after the last day's, and the lines of those two months outside the range
    // (read through the date index).
    struct KeptReading {
        QString place;         // the one place, or empty for all
        QString from, to;      // the range of dates; empty: none
    };
    // The kept reading of CRITERIA when it serves them and costs less than adding up the selected lines.
    std::optional<KeptReading> keptReading(const Criteria &criteria) const;
    BuildResult buildFromKept(const KeptReading &reading);
    // What lies outside a range of days, read as whole kept months and as lines of the two
    // months at its ends: the months before the first day's month (a header without a date is
    // kept as month "", before every month) and after the last day's, each end's month itself
    // as well when that month's lines inside the range are fewer than those outside it (they are
    // then taken back), and the ranges [low, high) of header dates whose lines count outside
    // (sign 1) or are taken back (sign -1), read through the date index.
    struct Outside {
        QString before, after;
        bool beforeWhole = false, afterWhole = false; // the end month itself counts outside
        struct Days {
            QString low, high;
            int sign = 1;
        };
        QVector<Days> days;
    };
    // The audited headers of the reading's place (or all), how many of them lie outside its
    // range of dates, and how that is read.
    struct HeaderCounts {
        qint64 kept = 0, outside = 0;
        Outside read;
    };
    store::Fetched<HeaderCounts> headerCounts(const KeptReading &reading) const;

    QSqlDatabase m_db;
    LineSumSettings m_settings;
};

} // namespace reports
