// benchmark: the stock query's build of book stock, timed on generated account sets (10
// thousand, 100 thousand and 1 million ledger lines by default) next to one plain GROUP BY over
// the same ledger, with the process's peak memory. Prints a table; measures, asserts nothing.

#include "LedgerGenerator.h"

#include "platform/DatabaseServer.h"
#include "reports/StockBalance.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double seconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Processor time of this process (user and system), which other work on the machine does not
// lengthen the way it lengthens elapsed time.
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto toSeconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return toSeconds(usage.ru_utime) + toSeconds(usage.ru_stime);
}

struct Timing {
    double elapsed;
    double processor;
};

// The medians of RUNS timings of WORK.
Timing median(int runs, const std::function<void()> &work)
{
    std::vector<double> elapsed, processor;
    for (int i = 0; i < runs; ++i) {
        const double before = processorSeconds();
        elapsed.push_back(seconds(work));
        processor.push_back(processorSeconds() - before);
    }
    std::sort(elapsed.begin(), elapsed.end());
    std::sort(processor.begin(), processor.end());
    return {elapsed[elapsed.size() / 2], processor[processor.size() / 2]};
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// The yardstick: one GROUP BY over every ledger line, its rows read to the end.
int plainGroupBy(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT goodsid, colorno, sum(x_1), sum(x_2), sum(x_3), sum(x_4), sum(x_5), sum(x_6), "
                               "sum(x_7), sum(x_8), sum(quantity) FROM stockdetail GROUP BY goodsid, colorno"))) {
        std::fprintf(stderr, "GROUP BY failed: %s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
    int rows = 0;
    while (q.next())
        ++rows;
    return rows;
}

int buildAll(QSqlDatabase db)
{
    const reports::StockBuild built = reports::StockBalance(db).build({});
    if (!built.ok) {
        std::fprintf(stderr, "build failed: %s\n", qPrintable(built.error));
        std::exit(1);
    }
    return built.rows;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Times the stock query's build on generated ledgers."));
    options.addHelpOption();
    options.addOption({QStringLiteral("lines"), QStringLiteral("Ledger sizes, comma-separated."), QStringLiteral("list"),
                       QStringLiteral("10000,100000,1000000")});
    options.addOption({QStringLiteral("seed"), QStringLiteral("Seed of the generated ledgers."), QStringLiteral("n"),
                       QStringLiteral("1")});
    options.addOption({QStringLiteral("runs"), QStringLiteral("Timed runs per measurement (median shown)."),
                       QStringLiteral("n"), QStringLiteral("3")});
    options.addOption({QStringLiteral("keep"), QStringLiteral("Keep the generated account sets in this folder."),
                       QStringLiteral("folder")});
    options.process(app);

    const QString templateFile = QCoreApplication::applicationDirPath() + QStringLiteral("/data/template");
    QTemporaryDir scratch;
    const QString folder = options.isSet(QStringLiteral("keep")) ? options.value(QStringLiteral("keep")) : scratch.path();
    platform::DatabaseServer server(folder);
    const int runs = std::max(1, options.value(QStringLiteral("runs")).toInt());

    // Elapsed seconds, with processor seconds in brackets; the ratios of both.
    std::printf("%10s %9s %7s %10s %17s %17s %15s %8s\n", "lines", "documents", "result", "generate s",
                "GROUP BY s (cpu)", "build s (cpu)", "build/GB (cpu)", "peak MB");
    int index = 0;
    for (const QString &size : options.value(QStringLiteral("lines")).split(QLatin1Char(','))) {
        benchmark::LedgerShape shape;
        shape.lines = size.toLongLong();
        shape.seed = options.value(QStringLiteral("seed")).toULongLong();
        const QString name = QStringLiteral("B%1").arg(++index);
        server.drop(name);
        const platform::ServerResult created = server.create(name, templateFile, platform::DatabaseKind::AccountSet);
        if (!created.ok) {
            std::fprintf(stderr, "cannot create %s: %s\n", qPrintable(name), qPrintable(created.error));
            return 1;
        }
        QString error;
        QSqlDatabase db = server.open(name, &error);
        if (!db.isOpen()) {
            std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(name), qPrintable(error));
            return 1;
        }

        const double generate = seconds([&] { error = benchmark::generateLedger(db, shape); });
        if (!error.isEmpty()) {
            std::fprintf(stderr, "cannot generate the ledger: %s\n", qPrintable(error));
            return 1;
        }
        // One untimed round of each first, so that both find the file in the cache.
        plainGroupBy(db);
        const int rows = buildAll(db);
        const Timing groupBy = median(runs, [&] { plainGroupBy(db); });
        const Timing build = median(runs, [&] { buildAll(db); });
        const qint64 documents = (shape.lines + shape.linesPerDocument - 1) / shape.linesPerDocument;
        std::printf("%10lld %9lld %7d %10.3f %8.3f (%6.3f) %8.3f (%6.3f) %7.2f (%5.2f) %8.1f\n", shape.lines,
                    documents, rows, generate, groupBy.elapsed, groupBy.processor, build.elapsed, build.processor,
                    build.elapsed / groupBy.elapsed, build.processor / groupBy.processor, peakMegabytes());
        std::fflush(stdout);
        platform::DatabaseServer::closeConnection(db);
        if (!options.isSet(QStringLiteral("keep")))
            server.drop(name);
    }
    return 0;
}
