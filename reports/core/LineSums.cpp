#include "LineSums.h"

#include "platform/PostgresBulkLoad.h"
#include "store/UnitOfWork.h"

#include <QDate>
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
    static const LineSumSettings s = [] {
        LineSumSettings b = settings("stock", "stockdetail", "stockid", "stockdetailtemp3", {"temp1", "temp2"}, false);
        b.kept = QStringLiteral("stockbook");
        b.keptTotal = QStringLiteral("stockbooktotal");
        b.keptHeaders = QStringLiteral("stockbookheaders");
        b.place = QStringLiteral("warehouse");
        b.keptMonths = QStringLiteral("stockbookmonths");
        b.keptMonthsTotal = QStringLiteral("stockbookmonthstotal");
        b.keptMonthHeaders = QStringLiteral("stockbookmonthheaders");
        return b;
    }();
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
        // stored (whatever their document, colour or audit state), from their kept sums, joined
        // to the grouped rows before their first lines are looked up (after those, PostgreSQL
        // takes them for a handful of rows and looks each price up through the key one by one).
        with += QStringLiteral(", c %1 (SELECT s.*, %2 AS price FROM s LEFT JOIN purchasecost p ON p.goodsid = s.goodsid)")
                    .arg(store::dialect::computedFirst(store::dialect::engineOf(m_db)), averagePriceUnits());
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

QStringList LineSums::emptying() const
{
    // The result is emptied as the engine gives a table fresh storage (PostgreSQL's TRUNCATE
    // makes new files: the server never vacuums a connection's own tables, so deleted rows would
    // keep their room); the scratch tables, which the program leaves empty, by DELETE, which
    // makes no files.
    QStringList statements = store::dialect::emptyTables(store::dialect::engineOf(m_db), {m_settings.result});
    for (const QString &table : m_settings.scratch)
        statements << QStringLiteral("DELETE FROM ") + quote(table);
    return statements;
}

store::Outcome LineSums::empty()
{
    for (const QString &statement : emptying()) {
        QSqlQuery q(m_db);
        if (store::Outcome emptied = run(q, statement); !emptied)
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

namespace {

// A first statement's single number.
store::Fetched<qint64> number(QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(db);
    if (store::Outcome done = run(q, sql, binds); !done)
        return done;
    if (!q.next())
        return store::outcomeOf(q.lastError());
    return q.value(0).toLongLong();
}

bool isDay(const QString &text) { return text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid(); }

// A text after every stored date of day TO and before those of the day after.
QString afterDay(const QString &to) { return to + QString::fromUcs4(U"\U0010FFFF", 1); }

// The month of day DAY as the kept months hold it, and a text after every date of that month.
QString monthOf(const QString &day) { return day.left(7); }
QString afterMonth(const QString &day) { return monthOf(day) + QString::fromUcs4(U"\U0010FFFF", 1); }

} // namespace

store::Fetched<LineSums::HeaderCounts> LineSums::headerCounts(const KeptReading &reading) const
{
    const LineSumSettings &s = m_settings;
    QSqlDatabase db = m_db;
    const store::dialect::Engine engine = store::dialect::engineOf(m_db);
    const bool onePlace = !reading.place.isEmpty();
    const auto atPlace = [&](const QString &column) {
        return onePlace ? QStringLiteral(" AND %1 = ?").arg(store::dialect::exactTextKey(engine, column)) : QString();
    };
    const QVariantList place = onePlace ? QVariantList{reading.place} : QVariantList();
    HeaderCounts counts;
    const store::Fetched<qint64> kept =
        number(db, QStringLiteral("SELECT coalesce(sum(headers), 0) FROM %1 k WHERE 1 = 1%2")
                       .arg(quote(s.keptHeaders), atPlace(QStringLiteral("k.") + quote(s.place))),
               place);
    if (!kept)
        return kept.outcome();
    counts.kept = kept.value();
    if (reading.from.isEmpty())
        return counts;

    // The headers (of every place, audited or not: only the date index is read) dated in [LOW, HIGH).
    const auto dated = [&](const QString &low, const QString &high) {
        return number(db, QStringLiteral("SELECT count(*) FROM %1 WHERE date >= ? AND date < ?").arg(quote(s.headers)), {low, high});
    };
    // Each end reads the fewer lines of its month: those outside the range, or those inside it
    // with the whole month taken as outside (not when both ends share their month).
    Outside &o = counts.read;
    o.before = monthOf(reading.from);
    o.after = monthOf(reading.to);
    const Outside::Days beforeFrom{o.before, reading.from, 1}, afterTo{afterDay(reading.to), afterMonth(reading.to), 1};
    const Outside::Days fromOn{reading.from, afterMonth(reading.from), -1}, upToTo{o.after, afterDay(reading.to), -1};
    o.days = {beforeFrom, afterTo};
    if (o.before != o.after) {
        const store::Fetched<qint64> a = dated(beforeFrom.low, beforeFrom.high), b = dated(fromOn.low, fromOn.high);
        const store::Fetched<qint64> c = dated(afterTo.low, afterTo.high), d = dated(upToTo.low, upToTo.high);
        for (const store::Fetched<qint64> *n : {&a, &b, &c, &d})
            if (!*n)
                return n->outcome();
        if (b.value() < a.value()) {
            o.beforeWhole = true;
            o.days[0] = fromOn;
        }
        if (d.value() < c.value()) {
            o.afterWhole = true;
            o.days[1] = upToTo;
        }
    }

    const QString month = quote(QStringLiteral("month"));
    const store::Fetched<qint64> months =
        number(db, QStringLiteral("SELECT coalesce(sum(headers), 0) FROM %1 k WHERE (k.%2 %3 ? OR k.%2 %4 ?)%5")
                       .arg(quote(s.keptMonthHeaders), month, o.beforeWhole ? QStringLiteral("<=") : QStringLiteral("<"),
                            o.afterWhole ? QStringLiteral(">=") : QStringLiteral(">"), atPlace(QStringLiteral("k.") + quote(s.place))),
               QVariantList{o.before, o.after} + place);
    if (!months)
        return months.outcome();
    counts.outside = months.value();
    for (const Outside::Days &days : o.days) {
        const store::Fetched<qint64> n =
            number(db, QStringLiteral("SELECT count(*) FROM %1 h WHERE h.auditflag <> 0 AND h.date >= ? AND h.date < ?%2")
                           .arg(quote(s.headers), atPlace(QStringLiteral("h.") + quote(s.place))),
                   QVariantList{days.low, days.high} + place);
        if (!n)
            return n.outcome();
        counts.outside += days.sign * n.value();
    }
    return counts;
}

std::optional<LineSums::KeptReading> LineSums::keptReading(const Criteria &criteria) const
{
    const LineSumSettings &s = m_settings;
    if (s.kept.isEmpty())
        return std::nullopt;
    KeptReading reading;
    for (const auto &[column, text] : criteria.equal) {
        if (text.isEmpty())
            continue;
        if (column.compare(s.place, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        reading.place = text;
    }
    if (criteria.from.isEmpty() || criteria.to.isEmpty())
        return reading;
    // A range of days is the balances less what lies outside it, and pays when fewer of the
    // selected place's audited headers lie outside the range than in it: what is read of them
    // is at most their lines (the kept months hold fewer rows than their lines).
    if (s.keptMonths.isEmpty() || !isDay(criteria.from) || !isDay(criteria.to) || criteria.from > criteria.to)
        return std::nullopt;
    reading.from = criteria.from;
    reading.to = criteria.to;
    const store::Fetched<HeaderCounts> counts = headerCounts(reading);
    if (!counts || counts->kept - counts->outside <= counts->outside)
        return std::nullopt;
    return reading;
}

// The result from the kept balances: the kept row of each goods item and colour (of the place,
// or over all places) less what lies outside the range of dates, when one is given: the kept
// months outside it and the lines of its end months outside it (a sum over no values stays
// null, as a sum over the lines does). The first line met is the one of the lowest header id,
// which the kept row holds (with that line's columns and row identity) unless that header lies
// outside the range, when the next one inside is found in key order and its line looked up. Rows
// and their order are those the lines give (see reading()).
BuildResult LineSums::buildFromKept(const KeptReading &reading)
{
    const LineSumSettings &s = m_settings;
    const store::dialect::Engine engine = store::dialect::engineOf(m_db);
    const auto exact = [engine](const QString &e) { return store::dialect::exactTextKey(engine, e); };
    const QString place = quote(s.place), id = quote(s.id), month = quote(QStringLiteral("month"));
    const bool dated = !reading.from.isEmpty(), onePlace = !reading.place.isEmpty();
    const QString atPlace = QStringLiteral(" AND %1 = ?");
    const QString headerAtPlace = onePlace ? atPlace.arg(exact(QStringLiteral("h.") + place)) : QString();

    BuildCounts counts;
    store::UnitOfWork work(m_db, store::UnitOfWork::Access::Reads);
    if (store::Outcome emptied = clear(); !emptied)
        return emptied;
    const store::Fetched<HeaderCounts> headers = headerCounts(reading);
    if (!headers)
        return headers.outcome();
    counts.headers = int(headers->kept - headers->outside);

    if (counts.headers > 0) {
        QStringList remaining, picked, columns;
        QVariantList binds;
        QString with;
        QString from = QStringLiteral("%1 k").arg(quote(onePlace ? s.kept : s.keptTotal));
        QString firstid = QStringLiteral("k.firstid"), lines = QStringLiteral("k.lines");
        for (const QString &c : quantityColumns()) {
            const QString n = quote(QStringLiteral("n_") + c);
            remaining << (dated ? QStringLiteral("CASE WHEN k.%2 - coalesce(o.%2, 0) = 0 THEN NULL ELSE k.%1 - coalesce(o.%1, 0) END AS %1")
                                      .arg(c, n)
                                : QStringLiteral("k.%1 AS %1").arg(c));
            picked << QStringLiteral("r.") + c;
            columns << c;
        }
        if (dated) {
            // What lies outside the range, per goods item and colour: the kept months before and
            // after it, and the lines of its end months outside it, each with its line count and,
            // per sum, how many values it holds.
            const Outside &outside = headers->read;
            QStringList fromMonths{QStringLiteral("m.goodsid AS goodsid"), QStringLiteral("m.colorno AS colorno"),
                                   QStringLiteral("m.lines AS lines")},
                added{QStringLiteral("u.goodsid AS goodsid"), QStringLiteral("u.colorno AS colorno"),
                      QStringLiteral("sum(u.lines) AS lines")};
            for (const QString &c : quantityColumns()) {
                const QString n = quote(QStringLiteral("n_") + c);
                fromMonths << QStringLiteral("m.%1 AS %1, m.%2 AS %2").arg(c, n);
                added << QStringLiteral("sum(u.%1) AS %1, sum(u.%2) AS %2").arg(c, n);
            }
            const QString monthsAt = onePlace ? atPlace.arg(exact(QStringLiteral("m.") + place)) : QString();
            QStringList parts;
            for (const bool before : {true, false}) {
                const bool whole = before ? outside.beforeWhole : outside.afterWhole;
                parts << QStringLiteral("SELECT %1 FROM %2 m WHERE m.%3 %4 ?%5")
                             .arg(fromMonths.join(QStringLiteral(", ")), quote(onePlace ? s.keptMonths : s.keptMonthsTotal), month,
                                  QLatin1String(before ? "<" : ">") + QLatin1String(whole ? "=" : ""), monthsAt);
                binds << (before ? outside.before : outside.after);
                if (onePlace)
                    binds << reading.place;
            }
            for (const Outside::Days &days : outside.days) {
                // The lines counting outside, or taken back (a whole month counted outside).
                const QString sign = QString::number(days.sign);
                QStringList fromLines{QStringLiteral("d.goodsid"), QStringLiteral("d.colorno"), sign};
                for (const QString &c : quantityColumns())
                    fromLines << QStringLiteral("d.%1 * h.direction * %2, CASE WHEN d.%1 IS NULL THEN 0 ELSE %2 END").arg(c, sign);
                parts << QStringLiteral("SELECT %1 FROM %2 h JOIN %3 d ON d.%4 = h.%4 WHERE h.auditflag <> 0 "
                                        "AND h.date >= ? AND h.date < ?%5")
                             .arg(fromLines.join(QStringLiteral(", ")), quote(s.headers), quote(s.lines), id, headerAtPlace);
                binds << days.low << days.high;
                if (onePlace)
                    binds << reading.place;
            }
            with = QStringLiteral("o AS (SELECT %1 FROM (%2) u GROUP BY u.colorno, u.goodsid), ")
                       .arg(added.join(QStringLiteral(", ")), parts.join(QStringLiteral(" UNION ALL ")));
            from += QStringLiteral(" LEFT JOIN o ON o.goodsid = k.goodsid AND o.colorno = k.colorno");
            lines = QStringLiteral("(k.lines - coalesce(o.lines, 0))");
            // The next header inside the range is walked to in key order from the kept one: its
            // place and date are compared so that no other index than the key's is read (the date
            // index would read the whole range and sort it, for each row).
            firstid = QStringLiteral("CASE WHEN %1 > 0 AND EXISTS (SELECT 1 FROM %2 x WHERE x.%3 = k.firstid AND (x.date IS NULL "
                                     "OR x.date < ? OR x.date >= ?)) THEN (SELECT h.%3 FROM %2 h "
                                     "WHERE h.%3 > k.firstid AND h.auditflag <> 0%4 AND coalesce(h.date, '') >= ? "
                                     "AND coalesce(h.date, '') < ? AND EXISTS (SELECT 1 "
                                     "FROM %5 d WHERE d.%3 = h.%3 AND d.goodsid = k.goodsid AND d.colorno = k.colorno) "
                                     "ORDER BY h.%3 LIMIT 1) ELSE k.firstid END")
                          .arg(lines, quote(s.headers), id,
                               onePlace ? atPlace.arg(exact(QStringLiteral("coalesce(h.%1, '')").arg(place))) : QString(),
                               quote(s.lines));
            binds << reading.from << afterDay(reading.to);
            if (onePlace)
                binds << reading.place;
            binds << reading.from << afterDay(reading.to);
        }
        QString where = QStringLiteral("k.lines > 0");
        if (onePlace) {
            where += atPlace.arg(exact(QStringLiteral("k.") + place));
            binds << reading.place;
        }
        const QString into = QStringLiteral("INSERT INTO %1 (goodsid, colorno, name, modal, unit, %2, %3, kind) ")
                                 .arg(quote(s.result), columns.join(QStringLiteral(", ")), quote(s.brand));
        // Without dates the kept rows are the result as they stand, holding their first lines'
        // columns and order. With dates the kept rows less the outside (r) are read first and
        // their first lines then looked up through the lines' key; their first header is an
        // expression no engine can join on.
        const QString sql =
            !dated ? into + QStringLiteral("SELECT k.goodsid, k.colorno, k.name, k.modal, k.unit, %1, k.brand, k.kind FROM %2 "
                                           "WHERE %3 ORDER BY k.firstid, k.firstline")
                                .arg(remaining.join(QStringLiteral(", ")), from, where)
                   : into + QStringLiteral("WITH %1r %2 (SELECT k.goodsid AS goodsid, k.colorno AS colorno, %3 AS firstid, "
                                           "%4 AS lines, %5 FROM %6 WHERE %7) ")
                                .arg(with, store::dialect::computedFirst(engine), firstid, lines, remaining.join(QStringLiteral(", ")),
                                     from, where)
                         + QStringLiteral("SELECT f.goodsid, f.colorno, f.name, f.modal, f.unit, %1, f.brand, f.kind FROM r "
                                          "%2 %3 f ON f.%4 = r.firstid AND f.goodsid = r.goodsid AND f.colorno = r.colorno "
                                          "WHERE r.lines > 0 ORDER BY r.firstid, f.%5")
                               .arg(picked.join(QStringLiteral(", ")), store::dialect::joinInOrder(engine), quote(s.lines), id,
                                    store::dialect::rowIdentity());
        QSqlQuery insert(m_db);
        for (const QString &statement : store::dialect::withoutCompiling(engine))
            if (store::Outcome set = run(insert, statement); !set)
                return set;
        if (store::Outcome inserted = run(insert, sql, binds); !inserted)
            return inserted;
        counts.rows = insert.numRowsAffected();
    }
    if (store::Outcome committed = work.commit(); !committed)
        return committed;
    return counts;
}

BuildResult LineSums::build(const Criteria &criteria)
{
    if (const std::optional<KeptReading> reading = keptReading(criteria))
        return buildFromKept(*reading);
    BuildCounts counts;
    // Emptying and refilling are one unit of work: a failure leaves the earlier result whole. It
    // writes only the connection's own work tables, so it takes no write lock: other
    // workstations save and audit while it runs, and it reads one snapshot of their rows.
    store::UnitOfWork work(m_db, store::UnitOfWork::Access::Reads);
    const store::dialect::Engine engine = store::dialect::engineOf(m_db);
    const store::dialect::Condition where = selection(engine, criteria);
    const QString count = QStringLiteral("SELECT count(*) FROM %1 h WHERE %2").arg(quote(m_settings.headers), where.sql);
    const auto inserting = [this](const Reading &result) {
        return QStringLiteral("INSERT INTO %1 (%2) %3")
            .arg(quote(m_settings.result), result.columns.join(QStringLiteral(", ")), result.select);
    };

    if (engine == store::dialect::Engine::Postgres) {
        // PostgreSQL reads the lines of a SELECT with parallel workers, never those of an
        // INSERT … SELECT, whose result stays on the server. A narrow selection gains nothing
        // from the workers: its result is written by INSERT … SELECT, sent with the emptying and
        // the count, all answered in one round trip. That INSERT writes nothing when more headers
        // are selected; their result is read, then written in one COPY. Nothing is compiled:
        // at a million lines the compiler cost more than it saved.
        namespace bulk = platform::postgresbulk;
        const QString wide = QStringLiteral("EXISTS (SELECT 1 FROM %1 h WHERE %2 LIMIT 1 OFFSET %3)")
                                 .arg(quote(m_settings.headers), where.sql)
                                 .arg(narrowHeaders);
        const store::dialect::Condition narrowWhere{where.sql + QStringLiteral(" AND NOT ") + wide, where.binds + where.binds};
        QVector<bulk::BoundStatement> together;
        for (const QString &statement : store::dialect::withoutCompiling(engine) + emptying())
            together.push_back({statement, {}});
        together.push_back({count, where.binds});
        together.push_back({inserting(reading(narrowWhere)), narrowWhere.binds});
        const platform::Fetched<QVector<bulk::Answered>> answered = bulk::runTogether(m_db, together);
        if (!answered)
            return answered.outcome();
        counts.headers = answered->at(answered->size() - 2).first.toInt();
        counts.rows = int(answered->constLast().rows);
        if (counts.headers > narrowHeaders) {
            const Reading result = reading(where);
            const platform::Fetched<qint64> copied =
                bulk::copySelected(m_db, {result.select, where.binds}, quote(m_settings.result), result.columns);
            if (!copied)
                return copied.outcome();
            counts.rows = int(copied.value());
        }
    } else {
        if (store::Outcome emptied = empty(); !emptied)
            return emptied;
        QSqlQuery select(m_db);
        if (store::Outcome counted = run(select, count, where.binds); !counted)
            return counted;
        counts.headers = select.next() ? select.value(0).toInt() : 0;
        if (counts.headers > 0) {
            const Reading result = reading(where);
            QSqlQuery insert(m_db);
            if (store::Outcome inserted = run(insert, inserting(result), where.binds); !inserted)
                return inserted;
            counts.rows = insert.numRowsAffected();
        }
    }
    if (store::Outcome committed = work.commit(); !committed)
        return committed;
    return counts;
}

} // namespace reports
