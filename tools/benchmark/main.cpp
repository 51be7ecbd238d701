// benchmark: the report builds (stock query, sales, purchase and gross-profit reports), timed on
// generated account sets (100 thousand, 1 million and 10 million lines per document table by
// default) for two selections each — everything, and a narrow one (one customer or supplier for
// one month; one warehouse, one kind and one month of the ledger) — next to the bare aggregate
// over the same header–line join with the same filter, with the process's peak memory. Before
// timing, the build's sums are compared with the baseline's; any difference stops the run. After
// each build of a report with amounts, the figures its chart page reads are timed too.
// With --lists it measures the lists instead (see ListMeasures.h) on account sets of 100 thousand
// and 1 million purchase documents by default, then as many goods, suppliers and report lines.
// With --import it measures the import of goods from generated files (see ImportMeasures.h).
// With --server (a PostgreSQL address as TAILORBOOK_SERVER writes it) every account set is also
// moved there through a backup file and measured again: each engine's build next to the bare
// aggregate on the same engine (with --lists, the lists next to their bare statements there). On PostgreSQL the work is done by the server's own processes, so
// its elapsed seconds are the figures to read there (the processor column is this program's own).
// Prints a table; asserts nothing about speed.

#include "DocumentGenerator.h"
#include "ImportMeasures.h"
#include "KeptMeasures.h"
#include "ListMeasures.h"
#include "MoveMeasures.h"
#include "Measure.h"
#include "Stops.h"

#include "accountsets/AccountSets.h"
#include "platform/EmbeddedServer.h"
#include "reports/core/ChartFigures.h"
#include "reports/core/LineSums.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"

#include <QCommandLineParser>
#include <QApplication>
#include <QDate>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using benchmark::median;
using benchmark::openAccountSet;
using benchmark::run;
using benchmark::stop;
using benchmark::peakMegabytes;
using benchmark::seconds;
using benchmark::Timing;
using store::dialect::moneyUnits;

// Drops a generated account set that is not to be kept; a failure is said, the measures stand.
void dropSet(platform::DatabaseServer &server, const QString &name)
{
    if (const platform::Outcome dropped = server.drop(name); !dropped)
        std::fprintf(stderr, "account set %s was not dropped: %s\n", qPrintable(name), qPrintable(dropped.error()));
}

// Round half to even of N / D in whole numbers; 0 when D is 0.
qint64 halfEven(qint64 n, qint64 d)
{
    if (d == 0)
        return 0;
    const bool negative = (n < 0) != (d < 0);
    const qint64 a = n < 0 ? -n : n, b = d < 0 ? -d : d;
    qint64 q = a / b;
    const qint64 twice = 2 * (a % b);
    if (twice > b || (twice == b && q % 2 == 1))
        ++q;
    return negative ? -q : q;
}

// What both sides must agree on: the number of goods-and-colour rows, the nine quantity sums,
// the amount and (gross profit) the cost, money in ten-thousandths.
struct Totals {
    qint64 rows = 0;
    std::array<qint64, 11> sums{};
    bool operator==(const Totals &) const = default;
    QString text() const
    {
        QStringList parts{QString::number(rows)};
        for (qint64 s : sums)
            parts << QString::number(s);
        return parts.join(QLatin1Char(','));
    }
};

// A selection measured, by its name in the table.
struct Selection {
    const char *name;
    reports::Criteria criteria;
};

struct Report {
    const char *key; // as --reports names it
    const char *name;
    const reports::LineSumSettings &settings;
    QVector<Selection> selections;
};

// The report's settings as the build was before it read kept balances: every line added up.
reports::LineSumSettings addingUp(const reports::LineSumSettings &settings)
{
    reports::LineSumSettings s = settings;
    s.kept.clear();
    return s;
}

// The rows of the build's result in their order, as one digest: two builds of the same rows in
// the same order give the same one. The row identity itself is left out: on PostgreSQL it is a
// column that SELECT * reads, numbered on from the earlier builds.
QByteArray resultDigest(QSqlDatabase db, const reports::LineSumSettings &s)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(s.result));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const int identity = q.record().indexOf(store::dialect::rowIdentity());
    while (q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            if (i != identity)
                hash.addData((q.value(i).isNull() ? QStringLiteral("\\N") : q.value(i).toString()).toUtf8() + '\x1f');
        hash.addData("\n");
    }
    return hash.result().toHex();
}

// The yardstick: the plain GROUP BY over the selected lines joined to their headers (for the
// gross profit, with the purchase sums of the goods sold), every row read to the end. The
// purchase sums come from the purchase lines themselves when FROMLINES (the check of the
// build's sums), else from their kept sums, as the build reads them (the timed yardstick).
Totals baseline(QSqlDatabase db, const Report &report, const reports::Criteria &criteria, bool fromLines = false)
{
    const reports::LineSumSettings &s = report.settings;
    const store::dialect::Condition where = reports::LineSums::selection(store::dialect::engineOf(db), criteria);
    QStringList sums;
    for (const char *c : {"x_1", "x_2", "x_3", "x_4", "x_5", "x_6", "x_7", "x_8", "quantity"})
        sums << QStringLiteral("sum(d.%1 * h.direction)").arg(QLatin1String(c));
    if (s.amount)
        sums << QStringLiteral("sum(%1 * h.direction)").arg(moneyUnits(QStringLiteral("d.amount")));
    QString sql = QStringLiteral("SELECT d.goodsid AS goodsid, %1 FROM %2 h JOIN %3 d ON d.%4 = h.%4 WHERE %5 "
                                 "GROUP BY d.colorno, d.goodsid")
                      .arg(sums.join(QStringLiteral(", ")), s.headers, s.lines, s.id, where.sql);
    if (s.purchaseCost && fromLines)
        sql = QStringLiteral("WITH s AS (%1) SELECT s.*, p.q, p.u FROM s LEFT JOIN "
                             "(SELECT goodsid, sum(quantity) AS q, sum(%2) AS u FROM purchasedetail "
                             " WHERE goodsid IN (SELECT goodsid FROM s) GROUP BY goodsid) p ON p.goodsid = s.goodsid")
                  .arg(sql, moneyUnits(QStringLiteral("amount")));
    else if (s.purchaseCost)
        sql = QStringLiteral("WITH s AS (%1) SELECT s.*, p.quantity, p.amountunits FROM s "
                             "LEFT JOIN purchasecost p ON p.goodsid = s.goodsid")
                  .arg(sql);
    QSqlQuery q = run(db, sql, where.binds);
    Totals t;
    const int columns = int(sums.size());
    while (q.next()) {
        ++t.rows;
        for (int i = 0; i < columns; ++i)
            t.sums[i] += q.value(1 + i).toLongLong();
        if (s.purchaseCost)
            t.sums[10] += q.value(9).toLongLong() * halfEven(q.value(1 + columns + 1).toLongLong(),
                                                               q.value(1 + columns).toLongLong());
    }
    return t;
}

reports::BuildResult build(QSqlDatabase db, const reports::LineSumSettings &settings, const reports::Criteria &criteria)
{
    const reports::BuildResult built = reports::LineSums(db, settings).build(criteria);
    if (!built.ok())
        stop(QStringLiteral("build failed: ") + built.error());
    return built;
}

// The charts of a report with amounts over the result just built, as the chart page reads them:
// the 20 goods items with the largest amount and, for the reports of dated documents, the amount
// by month of the same selection; each next to the baseline BASE.
void measureCharts(QSqlDatabase db, const Report &report, const reports::Criteria &criteria, int runs, const Timing &base)
{
    if (!report.settings.amount)
        return;
    const reports::ChartMeasure amount{QStringLiteral("金额"), QStringLiteral("amount"), true};
    const auto figures = [](const reports::ChartFigures &read) {
        if (!read)
            stop(QStringLiteral("chart figures failed: ") + read.error());
        return read->size();
    };
    qsizetype bars = 0, months = 0;
    const Timing top = median(runs, [&] { bars = figures(reports::topGoods(db, report.settings.result, amount, {})); });
    const bool monthly = !report.settings.purchaseCost;
    const Timing byMonth = monthly ? median(runs, [&] {
        months = figures(reports::byMonth(db, report.settings, criteria, amount, {}));
    }) : Timing{0, 0};
    std::printf("%10s %-8s %-13s %-9s chart: top %2lld in %.3f (%.3f) s, %.2f (%.2f) of the baseline; %lld months in "
                "%.3f (%.3f) s, %.2f (%.2f) of the baseline\n",
                "", "", "", "", qlonglong(bars), top.elapsed, top.processor, top.elapsed / base.elapsed,
                top.processor / base.processor, qlonglong(months), byMonth.elapsed, byMonth.processor,
                byMonth.elapsed / base.elapsed, byMonth.processor / base.processor);
    std::fflush(stdout);
}

Totals built(QSqlDatabase db, const Report &report)
{
    const reports::LineSumSettings &s = report.settings;
    QString sql = QStringLiteral("SELECT count(*), sum(x_1), sum(x_2), sum(x_3), sum(x_4), sum(x_5), sum(x_6), "
                                 "sum(x_7), sum(x_8), sum(quantity)");
    if (s.amount)
        sql += QStringLiteral(", sum(%1)").arg(moneyUnits(QStringLiteral("amount")));
    if (s.purchaseCost)
        sql += QStringLiteral(", sum(%1)").arg(moneyUnits(QStringLiteral("pamount")));
    QSqlQuery q = run(db, sql + QStringLiteral(" FROM ") + s.result, {});
    q.next();
    Totals t;
    t.rows = q.value(0).toLongLong();
    for (int i = 1; i < q.record().count(); ++i)
        t.sums[i - 1] = q.value(i).toLongLong();
    return t;
}

// Moves the account set NAME of SERVER to POSTGRES through a backup file in FOLDER, unless REUSE
// finds it there already; prints how long the restore took, for a set of SIZE (what it holds).
void moveToPostgres(platform::DatabaseServer &server, platform::DatabaseServer &postgres, const QString &folder,
                    const QString &name, qint64 size, bool reuse)
{
    if (reuse && postgres.exists(name))
        return;
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".bak");
    if (const platform::Outcome saved = server.backup(name, file); !saved)
        stop(QStringLiteral("cannot back up the account set: ") + saved.error());
    benchmark::measureMove(postgres, file, name, size);
    QFile::remove(file);
}

// The list measures: an account set of purchase documents (two lines each) per size, then as many
// goods, suppliers and report result lines; with POSTGRES the same set moved there and measured
// again.
int measureLists(platform::DatabaseServer &server, platform::DatabaseServer *postgres, const QString &folder,
                 const QString &templateFile, const QStringList &sizes, quint64 seed, int runs, bool keep, bool reuse)
{
    std::printf("%10s %-28s %8s %18s %18s %16s %9s %8s\n", "documents", "measure", "rows", "list s (cpu)",
                "bare SQL s (cpu)", "list/bare (cpu)", "added MB", "peak MB");
    int index = 0;
    for (const QString &size : sizes) {
        benchmark::DocumentShape shape;
        const qint64 documents = size.toLongLong();
        shape.linesPerDocument = 2;
        shape.lines = documents * shape.linesPerDocument;
        shape.seed = seed;
        shape.purchasesOnly = true;
        const QString name = QStringLiteral("L%1").arg(++index);
        if (reuse && server.exists(name)) {
            std::printf("%10lld generated: purchase documents kept by an earlier run\n", documents);
        } else {
            QSqlDatabase db = openAccountSet(server, name, templateFile, true);
            QString error;
            const double generate = seconds([&] { error = benchmark::generateDocuments(db, shape); });
            if (!error.isEmpty())
                stop(QStringLiteral("cannot generate the documents: ") + error);
            QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            std::printf("%10lld generated: purchase documents with %lld lines in %.1f s, %.0f MB\n", documents, shape.lines,
                        generate,
                        double(QFileInfo(folder + QLatin1Char('/') + name + QStringLiteral(".db")).size()) / 1048576.0);
            std::fflush(stdout);
            platform::DatabaseServer::closeConnection(db);
        }
        benchmark::measureLists(server, name, documents, runs);
        if (postgres) {
            moveToPostgres(server, *postgres, folder, name, documents, reuse);
            QSqlDatabase there;
            if (const platform::Fetched<QSqlDatabase> opened = postgres->open(name); opened)
                there = opened.value();
            else
                stop(QStringLiteral("cannot open %1 on PostgreSQL: %2").arg(name, opened.error()));
            QSqlQuery(there).exec(QStringLiteral("ANALYZE"));
            platform::DatabaseServer::closeConnection(there);
            std::printf("%10lld on PostgreSQL:\n", documents);
            std::fflush(stdout);
            benchmark::measureLists(*postgres, name, documents, runs);
            if (!keep)
                static_cast<void>(postgres->drop(name));
        }
        if (!keep)
            dropSet(server, name);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The list measures open a real window, drawn off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Times the report builds on generated account sets."));
    options.addHelpOption();
    options.addOption({QStringLiteral("lines"), QStringLiteral("Lines per document table, comma-separated."),
                       QStringLiteral("list"), QStringLiteral("100000,1000000,10000000")});
    options.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the generated documents."), QStringLiteral("n"),
                       QStringLiteral("1")});
    options.addOption({QStringLiteral("runs"), QStringLiteral("Timed runs per measurement (median shown)."),
                       QStringLiteral("n"), QStringLiteral("3")});
    options.addOption({QStringLiteral("keep"), QStringLiteral("Keep the generated account sets in this folder."),
                       QStringLiteral("folder")});
    options.addOption({QStringLiteral("reuse"),
                       QStringLiteral("Measure the account sets kept in the --keep folder without generating them again.")});
    options.addOption({QStringLiteral("reports"),
                       QStringLiteral("Reports to measure, comma-separated: stock, sales, purchase, gross."),
                       QStringLiteral("list"), QStringLiteral("stock,sales,purchase,gross")});
    options.addOption({QStringLiteral("server"),
                       QStringLiteral("Measure the reports (or the lists) on this PostgreSQL server too (postgresql:host=H;port=P;role=R)."),
                       QStringLiteral("address")});
    options.addOption({QStringLiteral("server-only"),
                       QStringLiteral("With --server: measure the reports on PostgreSQL alone (the account set is still "
                                      "generated or reused here, and moved there when the server lacks it).")});
    options.addOption({QStringLiteral("lists"),
                       QStringLiteral("Measure the lists (documents, master data, pick lists, a report result) instead of the reports.")});
    options.addOption({QStringLiteral("import"),
                       QStringLiteral("Measure the import of goods from generated files instead of the reports.")});
    options.addOption({QStringLiteral("rows"), QStringLiteral("With --import: goods rows per file, comma-separated."),
                       QStringLiteral("list"), QStringLiteral("10000,100000")});
    options.addOption({QStringLiteral("documents"),
                       QStringLiteral("With --lists: purchase documents per account set, comma-separated."),
                       QStringLiteral("list"), QStringLiteral("100000,1000000")});
    options.process(app);
    const QStringList measured = options.value(QStringLiteral("reports")).split(QLatin1Char(','));

    const QString templateFile = QCoreApplication::applicationDirPath() + QStringLiteral("/data/template");
    QTemporaryDir scratch;
    const QString folder = options.isSet(QStringLiteral("keep")) ? options.value(QStringLiteral("keep")) : scratch.path();
    platform::EmbeddedServer server(folder);
    const int runs = std::max(1, options.value(QStringLiteral("runs")).toInt());

    const QString from = benchmark::narrowFrom(), to = benchmark::narrowTo();
    // The stock query's selections: the stock of now over every warehouse and one; the stock up
    // to a day half a year before the last (over every warehouse and one) and a year before it
    // (every warehouse); one kind over everything; and the narrow one (a warehouse, a kind and
    // a month).
    const benchmark::DocumentShape defaultShape;
    const QDate lastDay = QDate::fromString(benchmark::lastDay(defaultShape), QStringLiteral("yyyy-MM-dd"));
    const QString halfYearBack = lastDay.addDays(-182).toString(QStringLiteral("yyyy-MM-dd"));
    const QString yearBack = lastDay.addDays(-365).toString(QStringLiteral("yyyy-MM-dd"));
    const QPair<QString, QString> warehouse{QStringLiteral("warehouse"), benchmark::narrowWarehouse()};
    const QPair<QString, QString> kind{QStringLiteral("type"), benchmark::narrowKind()};
    const Report reportsMeasured[] = {
        {"stock", "stock query", reports::stockBalanceSettings(),
         {{"all", {}},
          {"warehouse", {{warehouse}, {}, {}}},
          {"to day", {{}, benchmark::firstDay(), halfYearBack}},
          {"wh to day", {{warehouse}, benchmark::firstDay(), halfYearBack}},
          {"year back", {{}, benchmark::firstDay(), yearBack}},
          {"kind", {{kind}, {}, {}}},
          {"narrow", {{warehouse, kind}, from, to}}}},
        {"sales", "sales", reports::salesReportSettings(),
         {{"all", {}}, {"narrow", {{{QStringLiteral("customer"), benchmark::narrowCustomer()}}, from, to}}}},
        {"purchase", "purchase", reports::purchaseReportSettings(),
         {{"all", {}}, {"narrow", {{{QStringLiteral("supplier"), benchmark::narrowSupplier()}}, from, to}}}},
        {"gross", "gross profit", reports::grossProfitSettings(),
         {{"all", {}}, {"narrow", {{{QStringLiteral("customer"), benchmark::narrowCustomer()}}, from, to}}}},
    };

    if (options.isSet(QStringLiteral("import")))
        return benchmark::measureImport(server, folder, templateFile, options.value(QStringLiteral("rows")).split(QLatin1Char(',')));
    std::unique_ptr<platform::DatabaseServer> postgres;
    if (options.isSet(QStringLiteral("server"))) {
        const platform::ServerAddress address =
            platform::parseServerAddress(options.value(QStringLiteral("server")), folder);
        if (address.engine != platform::Engine::Postgres)
            stop(QStringLiteral("--server names no PostgreSQL server"));
        postgres = accountsets::openServer(address);
    }
    if (options.isSet(QStringLiteral("lists")))
        return measureLists(server, postgres.get(), folder, templateFile,
                            options.value(QStringLiteral("documents")).split(QLatin1Char(',')),
                            options.value(QStringLiteral("seed")).toULongLong(), runs, options.isSet(QStringLiteral("keep")),
                            options.isSet(QStringLiteral("keep")) && options.isSet(QStringLiteral("reuse")));

    // Measures every report on DB. A report that reads kept balances is measured beside the build
    // that adds every line up (today's before the balances), whose result rows it must give in
    // the same order.
    const auto measureReports = [&](QSqlDatabase &db, qint64 lines, const char *engine) {
        for (const Report &report : reportsMeasured) {
            if (!measured.contains(QLatin1String(report.key)))
                continue;
            const bool kept = !report.settings.kept.isEmpty();
            const reports::LineSumSettings before = addingUp(report.settings);
            for (const Selection &selection : report.selections) {
                const reports::Criteria &criteria = selection.criteria;
                // An untimed round of each first, which also checks that both give the same sums.
                const reports::BuildResult first = build(db, report.settings, criteria);
                const Totals fromBuild = built(db, report);
                const QByteArray digest = kept ? resultDigest(db, report.settings) : QByteArray();
                const Totals fromBaseline = baseline(db, report, criteria, true);
                if (!(fromBuild == fromBaseline))
                    stop(QStringLiteral("%1 (%2, %3): the build's sums %4 differ from the baseline's %5")
                             .arg(QLatin1String(report.name), QLatin1String(selection.name), QLatin1String(engine),
                                  fromBuild.text(), fromBaseline.text()));
                if (kept) {
                    const reports::BuildResult addedUp = build(db, before, criteria);
                    if (resultDigest(db, before) != digest || addedUp->headers != first->headers)
                        stop(QStringLiteral("%1 (%2, %3): the rows from the kept balances differ from those added up")
                                 .arg(QLatin1String(report.name), QLatin1String(selection.name), QLatin1String(engine)));
                }
                // The baseline and the builds in turns, so that the machine's load weighs on them alike.
                std::vector<std::function<void()>> works{[&] { baseline(db, report, criteria); },
                                                         [&] { static_cast<void>(build(db, report.settings, criteria)); }};
                if (kept)
                    works.push_back([&] { static_cast<void>(build(db, before, criteria)); });
                const std::vector<Timing> timings = benchmark::mediansInTurn(runs, works);
                const Timing base = timings[0], timed = timings[1], today = kept ? timings[2] : timed;
                std::printf("%10lld %-8s %-13s %-10s %7d %6d %8.3f (%7.3f) %8.3f (%7.3f) %6.2f (%6.2f) %8.3f (%7.3f) %8.1f\n",
                            lines, engine, report.name, selection.name, first->headers, first->rows, base.elapsed,
                            base.processor, timed.elapsed, timed.processor, timed.elapsed / base.elapsed,
                            timed.processor / base.processor, today.elapsed, today.processor, peakMegabytes());
                std::fflush(stdout);
                measureCharts(db, report, criteria, runs, base);
            }
        }
    };

    // Elapsed seconds, with processor seconds in brackets; the ratios of both.
    std::printf("%10s %-8s %-13s %-10s %7s %6s %18s %18s %15s %18s %8s\n", "lines", "engine", "report", "selection",
                "headers", "rows", "baseline s (cpu)", "build s (cpu)", "build/base (cpu)", "adding up s (cpu)", "peak MB");
    int index = 0;
    for (const QString &size : options.value(QStringLiteral("lines")).split(QLatin1Char(','))) {
        benchmark::DocumentShape shape;
        shape.lines = size.toLongLong();
        shape.seed = options.value(QStringLiteral("seed")).toULongLong();
        // Measuring the stock query alone needs only the ledger.
        shape.ledgerOnly = measured == QStringList{QStringLiteral("stock")};
        const QString name = QStringLiteral("B%1").arg(++index);
        const bool reuse = options.isSet(QStringLiteral("reuse")) && options.isSet(QStringLiteral("keep"));
        // The reports build into the connection's own work tables, as in the main program.
        QSqlDatabase db = openAccountSet(server, name, templateFile, !reuse);
        QString error;
        if (const store::Outcome made = store::createWorkTables(db); !made)
            stop(QStringLiteral("cannot make the work tables: ") + made.error());

        const double generate =
            reuse ? 0.0 : seconds([&] { error = benchmark::generateDocuments(db, shape); });
        if (!error.isEmpty())
            stop(QStringLiteral("cannot generate the documents: ") + error);
        QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        std::printf("%10lld generated: %lld lines in each of %s in %.1f s, %.0f MB; peak %.1f MB\n", shape.lines, shape.lines,
                    shape.ledgerOnly ? "stockdetail" : "stockdetail, purchasedetail, salesdetail", generate,
                    double(QFileInfo(folder + QLatin1Char('/') + name + QStringLiteral(".db")).size()) / 1048576.0, peakMegabytes());
        std::fflush(stdout);

        if (!(postgres && options.isSet(QStringLiteral("server-only")))) {
            measureReports(db, shape.lines, "embedded");
            if (measured.contains(QStringLiteral("stock")))
                benchmark::measureKeptBalances(db, shape.lines, runs);
        }
        if (postgres) {
            // The same account set on PostgreSQL, moved there through a backup file (kept there
            // with --keep, and measured again with --reuse).
            moveToPostgres(server, *postgres, folder, name, shape.lines, reuse);
            const platform::Fetched<QSqlDatabase> opened = postgres->open(name);
            if (!opened)
                stop(QStringLiteral("cannot open %1 on PostgreSQL: %2").arg(name, opened.error()));
            QSqlDatabase there = opened.value();
            if (const store::Outcome made = store::createWorkTables(there); !made)
                stop(QStringLiteral("cannot make the work tables on PostgreSQL: ") + made.error());
            QSqlQuery(there).exec(QStringLiteral("ANALYZE"));
            measureReports(there, shape.lines, "postgres");
            platform::DatabaseServer::closeConnection(there);
            if (!options.isSet(QStringLiteral("keep")))
                dropSet(*postgres, name);
        }
        platform::DatabaseServer::closeConnection(db);
        if (!options.isSet(QStringLiteral("keep")))
            dropSet(server, name);
    }
    return 0;
}
