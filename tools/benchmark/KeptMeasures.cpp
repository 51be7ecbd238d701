/*
 * Measures what kept ledger balances cost. It reports the rows and size of stockbook and its
 * header and month tables beside stockdetail, adds an unaudited 100-line ledger document, then
 * times four commands on it, each in its own unit of work. The commands run three times: with
 * every kept balance, with the month tables' triggers dropped, and with all dropped. Because each
 * command pair leaves the ledger as it found it, the triggers are put back with keepSums alone,
 * and the document is deleted afterwards.
 */
#include "KeptMeasures.h"

#include "Measure.h"
#include "Stops.h"

#include "store/Schema.h"
#include "store/SqlDialect.h"
#include "store/UnitOfWork.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace benchmark {

namespace {

constexpr int kDocumentLines = 100;

// The first column of the first row, or 0 with no row; a NULL, such as max over an empty table,
// also reads as 0, so the new id is then 1.
qint64 number(QSqlDatabase db, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q = run(db, sql, binds);
    return q.next() ? q.value(0).toLongLong() : 0;
}

// The bytes the tables and their indexes take, from SQLite's page statistics; -1 without them.
double megabytes(QSqlDatabase db, const QStringList &tables)
{
    // Each table and its key_ name; the sum counts the pages of both. The query fails where SQLite
    // lacks the dbstat table, hence -1; no matching page sums to NULL, read as 0.
    QStringList names;
    for (const QString &t : tables)
        names << QStringLiteral("'%1'").arg(t) << QStringLiteral("'key_%1'").arg(t);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT sum(pgsize) FROM dbstat WHERE name IN (%1)").arg(names.join(QLatin1Char(','))))
        || !q.next())
        return -1;
    return double(q.value(0).toLongLong()) / 1048576.0;
}

// STATEMENTS in one unit of work that writes, as a command runs them; each statement takes as
// many of BINDS as it has places, the next ones for the next statement.
void inOneUnit(QSqlDatabase db, const QStringList &statements, const QVariantList &binds = {})
{
    store::UnitOfWork work(db);
    qsizetype next = 0;
    for (const QString &statement : statements) {
        // Example: the write command binds {id + 1, id, id + 1, id}; its first statement has two
        // places and takes id + 1 and id, the second takes the last two.
        const qsizetype places = statement.count(QLatin1Char('?'));
        run(db, statement, binds.mid(next, places));
        next += places;
    }
    if (const store::Outcome done = work.commit(); !done)
        stop(QStringLiteral("cannot write the measured document: ") + done.error());
}

struct Costs {
    // Each holds medians in milliseconds, as milliseconds() returns them.
    Timing audit, cancel, write, remove; // milliseconds
};

// The medians of TIMINGS, in milliseconds.
Timing milliseconds(std::vector<Timing> timings)
{
    // Elapsed and processor times are sorted apart, so the two medians may come from different
    // runs. With an even count the upper middle is taken: index 2 of 4. TIMINGS must not be empty,
    // so runs must be at least 1.
    std::vector<double> elapsed, processor;
    for (const Timing &t : timings) {
        elapsed.push_back(1000 * t.elapsed);
        processor.push_back(1000 * t.processor);
    }
    std::sort(elapsed.begin(), elapsed.end());
    std::sort(processor.begin(), processor.end());
    return {elapsed[elapsed.size() / 2], processor[processor.size() / 2]};
}

// The elapsed and processor seconds of WORK.
Timing timed(const std::function<void()> &work)
{
    // Processor time is read around seconds(WORK), so both figures cover the same call.
    const double before = processorSeconds();
    const double elapsed = seconds(work);
    return {elapsed, processorSeconds() - before};
}

// The medians of each command on the 100-line document ID (stored unaudited) and on a copy of
// it written audited under ID + 1 and deleted again.
Costs commandCosts(QSqlDatabase db, qint64 id, int runs)
{
    std::vector<Timing> audit, cancel, write, remove;
    // New id and source for the header statement, then again for the lines.
    const QVariantList copy{id + 1, id, id + 1, id};
    // Each run audits, cancels (the document ends unaudited again), writes the audited copy and
    // deletes it, so every run starts from the same rows.
    for (int i = 0; i < runs; ++i) {
        audit.push_back(timed([&] { inOneUnit(db, {QStringLiteral("UPDATE stock SET auditflag = 1 WHERE stockid = ?")}, {id}); }));
        cancel.push_back(timed([&] { inOneUnit(db, {QStringLiteral("UPDATE stock SET auditflag = 0 WHERE stockid = ?")}, {id}); }));
        // Only x_1 to x_3 and quantity are copied, the sizes the measured document fills.
        write.push_back(timed([&] {
            inOneUnit(db,
                      {QStringLiteral("INSERT INTO stock (stockid, type, no, date, warehouse, auditflag, direction) "
                                      "SELECT ?, type, no, date, warehouse, 1, direction FROM stock WHERE stockid = ?"),
                       QStringLiteral("INSERT INTO stockdetail (stockid, goodsid, colorno, name, modal, unit, x_1, x_2, x_3, "
                                      "quantity, brand, kind) SELECT ?, goodsid, colorno, name, modal, unit, x_1, x_2, x_3, "
                                      "quantity, brand, kind FROM stockdetail WHERE stockid = ?")},
                      copy);
        }));
        remove.push_back(timed([&] {
            inOneUnit(db, {QStringLiteral("DELETE FROM stockdetail WHERE stockid = ?"), QStringLiteral("DELETE FROM stock WHERE stockid = ?")},
                      {id + 1, id + 1});
        }));
    }
    return {milliseconds(audit), milliseconds(cancel), milliseconds(write), milliseconds(remove)};
}

} // namespace

void measureKeptBalances(QSqlDatabase db, qint64 lines, int runs)
{
    const qint64 rows = number(db, QStringLiteral("SELECT count(*) FROM stockbook"));
    const qint64 headerRows = number(db, QStringLiteral("SELECT count(*) FROM stockbookheaders"));
    std::printf("%10lld kept balances: %lld rows (%.1f MB) and %lld rows of header counts, beside stockdetail's %lld lines "
                "(%.1f MB)\n",
                lines, rows, megabytes(db, {QStringLiteral("stockbook"), QStringLiteral("stockbookheaders")}), headerRows,
                lines, megabytes(db, {QStringLiteral("stockdetail")}));
    const qint64 monthRows = number(db, QStringLiteral("SELECT count(*) FROM stockbookmonths"));
    const qint64 monthTotalRows = number(db, QStringLiteral("SELECT count(*) FROM stockbookmonthstotal"));
    const qint64 monthHeaderRows = number(db, QStringLiteral("SELECT count(*) FROM stockbookmonthheaders"));
    std::printf("%10lld kept months: %lld rows per warehouse (%.1f MB), %lld over all (%.1f MB) and %lld rows of header counts "
                "(%.1f MB)\n",
                lines, monthRows, megabytes(db, {QStringLiteral("stockbookmonths")}), monthTotalRows,
                megabytes(db, {QStringLiteral("stockbookmonthstotal")}), monthHeaderRows,
                megabytes(db, {QStringLiteral("stockbookmonthheaders")}));

    // A 100-line ledger document of one warehouse, unaudited, dated on the last day.
    const qint64 id = number(db, QStringLiteral("SELECT max(stockid) FROM stock")) + 1;
    // Dated max(date) over all of stock, so on the last day. The lines take up to 100
    // goods-and-colour pairs stockbook holds for 仓库1, each with sizes 1, 2, 3 and quantity 6;
    // fewer kept rows give a shorter document. The header takes two binds, the lines one.
    inOneUnit(db,
              {QStringLiteral("INSERT INTO stock (stockid, type, no, date, warehouse, auditflag, direction) "
                              "SELECT ?, '采购', 'M' || ?, max(date), '仓库1', 0, 1 FROM stock"),
               QStringLiteral("INSERT INTO stockdetail (stockid, goodsid, colorno, name, modal, unit, x_1, x_2, x_3, quantity, "
                              "brand, kind) SELECT ?, goodsid, colorno, '货品', 'M', '件', 1, 2, 3, 6, '品牌1', '自己销' "
                              "FROM stockbook WHERE warehouse = '仓库1' LIMIT %1")
                   .arg(kDocumentLines)},
              {id, id, id});

    // With every kept balance in place.
    const Costs kept = commandCosts(db, id, runs);
    // The same without the kept months, and without any balances: their triggers set aside while
    // the commands run (audit and cancel, write and delete, leave the ledger as it was) and put
    // back after.
    const store::dialect::Engine engine = store::dialect::engineOf(db);
    QStringList dropMonths, dropRest, keep;
    for (const store::TableDef &table : store::accountSetTables()) {
        if (!table.ledger.isSet())
            continue;
        (table.ledger.month.isEmpty() ? dropRest : dropMonths) << store::dialect::dropKeptSums(engine, table);
        keep << store::dialect::keepSums(engine, table);
    }
    // Months go first, so the middle measure still keeps the other balances; dropRest then leaves
    // none.
    inOneUnit(db, dropMonths);
    const Costs withoutMonths = commandCosts(db, id, runs);
    inOneUnit(db, dropRest);
    const Costs bare = commandCosts(db, id, runs);
    // Triggers go back before the document is deleted, so the deletion runs through them.
    inOneUnit(db, keep);
    inOneUnit(db, {QStringLiteral("DELETE FROM stockdetail WHERE stockid = ?"), QStringLiteral("DELETE FROM stock WHERE stockid = ?")},
              {id, id});
    // One row per command: kept, without the months, and bare, elapsed with processor in brackets.
    const auto line = [&](const char *what, const Timing &with, const Timing &noMonths, const Timing &without) {
        std::printf("%10lld %d-line ledger document %-15s ms kept %6.2f (cpu %6.2f), without the months %6.2f (cpu %6.2f), "
                    "without %6.2f (cpu %6.2f)\n",
                    lines, kDocumentLines, what, with.elapsed, with.processor, noMonths.elapsed, noMonths.processor,
                    without.elapsed, without.processor);
    };
    line("audited", kept.audit, withoutMonths.audit, bare.audit);
    line("audit cancelled", kept.cancel, withoutMonths.cancel, bare.cancel);
    line("written audited", kept.write, withoutMonths.write, bare.write);
    line("deleted", kept.remove, withoutMonths.remove, bare.remove);
    // The peak covers the whole measure, the three rounds included.
    std::printf("%10lld peak %.1f MB\n", lines, peakMegabytes());
    std::fflush(stdout);
}

} // namespace benchmark
