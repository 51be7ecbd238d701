#include "LineSums.h"

#include "platform/PostgresBulkLoad.h"
#include "store/UnitOfWork.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

namespace reports {

namespace {

using store::dialect::moneyFromUnits;
using store::dialect::moneyUnits;
using store::dialect::quote;

const QStringList &quantityColumns()
{
    static const QStringList columns = {
        QStringLiteral("x_1"), QStringLiteral("x_2"), QStringLiteral("x_3"), QStringLiteral("x_4"),
        QStringLiteral("x_5"), QStringLiteral("x_6"), QStringLiteral("x_7"), QStringLiteral("x_8"),
        QStringLiteral("quantity"),
    };
    return columns;
}

LineSumSettings settings(const char *headers, const char *lines, const char *id, const char *result,
                         QStringList scratch, bool amount)
{
    LineSumSettings s;
    s.headers = QLatin1String(headers);
    s.lines = QLatin1String(lines);
    s.id = QLatin1String(id);
    s.result = QLatin1String(result);
    s.scratch = std::move(scratch);
    s.amount = amount;
    return s;
}

// The average purchase price of a goods item in ten-thousandths: the exact quotient of the
// amount sum U over the quantity sum Q (p.amountunits and p.quantity), rounded to the nearest with
// ties to even; 0 when Q is 0. Integer arithmetic only, so no binary fraction enters it.
QString averagePriceUnits()
{
    const QString u = QStringLiteral("abs(p.amountunits)"), q = QStringLiteral("abs(p.quantity)");
    const QString whole = QStringLiteral("(%1 / %2)").arg(u, q);
    const QString twiceRest = QStringLiteral("(2 * (%1 % %2))").arg(u, q);
    return QStringLiteral("CASE WHEN coalesce(p.quantity, 0) = 0 THEN 0 "
                          "ELSE (CASE WHEN (p.amountunits < 0) = (p.quantity < 0) THEN 1 ELSE -1 END) * (%1 + CASE "
                          "WHEN %2 > %3 OR (%2 = %3 AND %1 % 2 = 1) THEN 1 ELSE 0 END) END")
        .arg(whole, twiceRest, q);
}

// A statement without values runs as it stands (PostgreSQL prepares no ANALYZE).
store::Outcome run(QSqlQuery &q, const QString &sql, const QVariantList &binds = {})
{
    bool ok = binds.isEmpty() ? q.exec(sql) : q.prepare(sql);
    if (ok && !binds.isEmpty()) {
        for (const QVariant &b : binds)
            q.addBindValue(b);
        ok = q.exec();
    }
    return ok ? store::Outcome() : store::outcomeOf(q.lastError());
}

} // namespace

const LineSumSettings &stockBalanceSettings()
{
    static const LineSumSettings s =
        settings("stock", "stockdetail", "stockid", "stockdetailtemp3", {"temp1", "temp2"}, false);
    return s;
}

const LineSumSettings &salesReportSettings()
{
    static const LineSumSettings s = settings("sales", "salesdetail", "salesid", "stemp3", {"stemp1", "stemp2"}, true);
    return s;
}

const LineSumSettings &purchaseReportSettings()
{
    static const LineSumSettings s =
        settings("purchase", "purchasedetail", "purchaseid", "ptemp3", {"ptemp1", "ptemp2"}, true);
    return s;
}

const LineSumSettings &grossProfitSettings()
{
    static const LineSumSettings s = [] {
        LineSumSettings g = settings("sales", "salesdetail", "salesid", "crossreport", {"stemp1", "stemp2"}, true);
        g.purchaseCost = true;
        g.brand = QStringLiteral("band");
        return g;
    }();
    return s;
}

LineSums::LineSums(QSqlDatabase db, LineSumSettings settings) : m_db(std::move(db)), m_settings(std::move(settings))
{
}

store::dialect::Condition LineSums::selection(store::dialect::Engine engine, const Criteria &criteria)
{
    QStringList where{QStringLiteral("h.auditflag <> 0")};
    QVariantList binds;
    for (const auto &[column, text] : criteria.equal) {
        if (text.isEmpty())
            continue;
        where << store::dialect::exactTextEquals(engine, QStringLiteral("h.") + quote(column));
        binds << text;
    }
    if (!criteria.from.isEmpty() && !criteria.to.isEmpty()) {
        const auto dates = store::dialect::dateTextBetween(QStringLiteral("h.date"), criteria.from, criteria.to);
        where << dates.sql;
        binds << dates.binds;
    }
    return {where.join(QStringLiteral(" AND ")), binds};
}

// One statement reads the whole result. Its first step (s) signs and adds the selected lines per
// goods item and colour (codes compared ignoring case, as the lines' key does) and finds the
// lowest header id holding each pair; a header holds each goods item and colour once (the key of
// the lines), so that header's line is the first line met, and the join back to it through the
// key supplies name, model, unit, brand and kind. Rows come in the order the documents first meet
// them, the order the result is shown in. Money is summed as whole ten-thousandths, so a sum is
// exact at any size. The colour leads the grouping so that an index led by the goods code (the
// purchase lines' price index) does not tempt the engine into reading every line in goods order.
// The headers are selected by their own conditions, as the bare aggregate selects them, so that
// the engine picks the same plan: the headers first and their lines through their key for a
// narrow selection, every line read by parallel workers (PostgreSQL) for a wide one.
//
// With exactly one header selected every group is one line, which is that line signed, as a
// plain copy of the document's lines would give it; no case of its own is needed.
LineSums::Reading LineSums::reading(const store::dialect::Condition &where) const
{
    const LineSumSettings &s = m_settings;
    QStringList sums, picked, columns{QStringLiteral("goodsid"), QStringLiteral("colorno"), QStringLiteral("name"),
                                      QStringLiteral("modal"), QStringLiteral("unit")};
    for (const QString &c : quantityColumns()) {
        sums << QStringLiteral("sum(d.%1 * h.direction) AS %1").arg(c);
        picked << QStringLiteral("s.") + c;
        columns << c;
    }
    if (s.amount) {
        sums << QStringLiteral("sum(%1 * h.direction) AS amount").arg(moneyUnits(QStringLiteral("d.amount")));
        if (!s.purchaseCost) {
            picked << moneyFromUnits(QStringLiteral("s.amount"));
            columns << QStringLiteral("amount");
        }
    }
    QString with = QStringLiteral(
                       "WITH s AS (SELECT d.goodsid AS goodsid, d.colorno AS colorno, min(h.%1) AS firstid, %2 "
                       "FROM %3 h JOIN %4 d ON d.%1 = h.%1 WHERE %5 GROUP BY d.colorno, d.goodsid)")
                       .arg(quote(s.id), sums.join(QStringLiteral(", ")), quote(s.headers), quote(s.lines), where.sql);
    QString from = QStringLiteral("s");
    if (s.purchaseCost) {
        // The average purchase price of every goods item sold, over all its purchase lines as
        // stored (whatever their document, colour or audit state), from their kept sums.
        with += QStringLiteral(", c AS (SELECT s.*, %1 AS price FROM s LEFT JOIN purchasecost p ON p.goodsid = s.goodsid)")
                    .arg(averagePriceUnits());
        from = QStringLiteral("c");
        const QString cost = QStringLiteral("coalesce(s.quantity, 0) * s.price");
        picked << moneyFromUnits(QStringLiteral("s.price")) << moneyFromUnits(cost)
               << moneyFromUnits(QStringLiteral("s.amount"))
               << moneyFromUnits(QStringLiteral("coalesce(s.amount, 0) - ") + cost);
        columns << QStringLiteral("unitprice") << QStringLiteral("pamount") << QStringLiteral("amount")
                << quote(QStringLiteral("cross"));
    }
    columns << quote(s.brand) << QStringLiteral("kind");
    const QString select = QStringLiteral("%1 SELECT f.goodsid, f.colorno, f.name, f.modal, f.unit, %2, f.brand, f.kind "
                                          "FROM %3 s JOIN %4 f ON f.%5 = s.firstid AND f.goodsid = s.goodsid AND f.colorno = s.colorno "
                                          "ORDER BY s.firstid, f.%6")
                               .arg(with, picked.join(QStringLiteral(", ")), from, quote(s.lines), quote(s.id),
                                    store::dialect::rowIdentity());
    return {select, columns};
}

store::Outcome LineSums::empty()
{
    for (const QString &table : m_settings.scratch + QStringList{m_settings.result}) {
        QSqlQuery q(m_db);
        if (store::Outcome emptied = run(q, QStringLiteral("DELETE FROM ") + quote(table)); !emptied)
            return emptied;
    }
    return {};
}

store::Outcome LineSums::clear()
{
    store::UnitOfWork work(m_db, store::UnitOfWork::Access::Reads);
    if (store::Outcome emptied = empty(); !emptied)
        return emptied;
    return work.commit();
}

BuildResult LineSums::build(const Criteria &criteria)
{
    BuildCounts counts;
    // Emptying and refilling are one unit of work: a failure leaves the earlier result whole. It
    // writes only the connection's own work tables, so it takes no write lock: other
    // workstations save and audit while it runs, and it reads one snapshot of their rows.
    store::UnitOfWork work(m_db, store::UnitOfWork::Access::Reads);
    if (store::Outcome emptied = empty(); !emptied)
        return emptied;

    const store::dialect::Engine engine = store::dialect::engineOf(m_db);
    const store::dialect::Condition where = selection(engine, criteria);
    QSqlQuery select(m_db);
    if (store::Outcome counted = run(select,
                                     QStringLiteral("SELECT count(*) FROM %1 h WHERE %2").arg(quote(m_settings.headers), where.sql),
                                     where.binds);
        !counted)
        return counted;
    counts.headers = select.next() ? select.value(0).toInt() : 0;

    if (counts.headers > 0) {
        const Reading result = reading(where);
        if (engine == store::dialect::Engine::Postgres) {
            // PostgreSQL reads the lines of a SELECT with parallel workers, never those of an
            // INSERT … SELECT: the result is read, then written in one COPY.
            const platform::Fetched<qint64> copied =
                platform::postgresbulk::copySelected(m_db, result.select, where.binds, quote(m_settings.result), result.columns);
            if (!copied)
                return copied.outcome();
            counts.rows = int(copied.value());
        } else {
            QSqlQuery insert(m_db);
            if (store::Outcome inserted = run(insert,
                                              QStringLiteral("INSERT INTO %1 (%2) %3")
                                                  .arg(quote(m_settings.result), result.columns.join(QStringLiteral(", ")),
                                                       result.select),
                                              where.binds);
                !inserted)
                return inserted;
            counts.rows = insert.numRowsAffected();
        }
    }
    if (store::Outcome committed = work.commit(); !committed)
        return committed;
    return counts;
}

} // namespace reports
