#pragma once
// ChartFigures: what a report's chart draws, each figure read by one grouping statement over the
// report's result table as its grid lists it (the grid's own condition), so a chart costs one
// aggregate however many rows the result holds and its figures are the grid's sums. The goods
// items with the largest sums of a measure, colours added together; and, for the reports built
// from dated documents, the measure per month of the documents' dates. Money stays exact (sums
// of ten-thousandths); quantities are whole numbers. No widgets: the chart page and the tests
// drive it.

#include "LineSums.h"

#include "store/Money.h"
#include "store/Outcome.h"
#include "store/SqlDialect.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

namespace store {
class Dataset;
}

namespace reports {

// A column of the result a chart ranks and adds up by. A month line adds up the document lines'
// column of the same name.
struct ChartMeasure {
    QString caption; // as the measure box offers it: "金额"
    QString column;  // "amount"
    bool money = true; // else a whole quantity
};

// A bar or a point: a goods item (its code and name) or a month ("yyyy-mm"), with its sum.
struct ChartFigure {
    QString key;
    QString name;
    store::Money value; // a quantity counts whole units (fromUnits(q * kScale))
};
using ChartFigures = store::Fetched<QVector<ChartFigure>>;

// VALUE as a label shows it: money ",0.00" as the grid shows it, a quantity with thousands
// separators ("12,345").
QString figureText(store::Money value, bool money);

// The condition on the result table that selects the rows GRID lists: each of its filter's
// columns equal to its filter value exactly (whole text, letter case included), as the grid's
// narrowing applies them; empty when it narrows nothing.
store::dialect::Condition listedRows(store::dialect::Engine engine, const store::Dataset &grid);

// The COUNT goods items with the largest sums of MEASURE over the rows of RESULT that LISTED
// selects (a dataset's listedCondition(); an empty condition selects every row), colours added
// together; largest first, equal sums in goods code order. The name is the least of the item's
// names in the result.
ChartFigures topGoods(QSqlDatabase db, const QString &result, const ChartMeasure &measure,
                      const store::dialect::Condition &listed, int count = 20);

// MEASURE per month of the document date, in month order, over the lines a build of SETTINGS
// with CRITERIA adds up (audited headers, signed by direction). Where LISTED narrows the result,
// only the goods items and colours of the rows it selects count, so the months add up to the
// grid's footer.
ChartFigures byMonth(QSqlDatabase db, const LineSumSettings &settings, const Criteria &criteria,
                     const ChartMeasure &measure, const store::dialect::Condition &listed);

} // namespace reports
