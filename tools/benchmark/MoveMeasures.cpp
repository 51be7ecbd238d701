#include "MoveMeasures.h"

#include "Measure.h"
#include "Stops.h"

#include "platform/PostgresServer.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <QVector>

#include <unistd.h>

#include <cstdio>
#include <optional>

namespace benchmark {

namespace {

// The fields of /proc/PID/stat after the process's name: its state is the first.
QStringList statFields(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    return QString::fromLatin1(line.mid(line.lastIndexOf(')') + 2)).split(QLatin1Char(' '));
}

// The server's main process, when the server listens on a socket of this machine: the parent of
// the process that serves a connection.
std::optional<qint64> serverProcess(const platform::PostgresServer &server)
{
    if (!server.address().host.startsWith(QLatin1Char('/')))
        return std::nullopt;
    platform::Fetched<QSqlDatabase> db = platform::connectPostgres(server.address(), QStringLiteral("postgres"));
    if (!db)
        return std::nullopt;
    QSqlQuery q(db.value());
    const qint64 backend = q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next() ? q.value(0).toLongLong() : 0;
    // Read while the connection, and so its process, is still there.
    const QStringList fields = statFields(backend);
    q = QSqlQuery();
    platform::DatabaseServer::closeConnection(db.value());
    if (fields.size() < 2)
        return std::nullopt;
    return fields[1].toLongLong();
}

// Processor seconds of the server's main process, every process it runs and every one of them
// that has ended (those the main process has waited for).
double serverSeconds(qint64 main)
{
    const double tick = double(sysconf(_SC_CLK_TCK));
    double total = 0;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QStringList f = statFields(pid);
        // State, parent, … user time (14th field of the line, 12th here), system time, the ended
        // children's user and system times.
        if (f.size() < 16)
            continue;
        if (pid == main)
            total += f[11].toDouble() + f[12].toDouble() + f[13].toDouble() + f[14].toDouble();
        else if (f[1].toLongLong() == main)
            total += f[11].toDouble() + f[12].toDouble();
    }
    return total / tick;
}

struct Summed {
    double elapsed = 0;
    double processor = 0;
};

} // namespace

void measureMove(platform::DatabaseServer &postgres, const QString &file, const QString &name, qint64 lines)
{
    auto *server = dynamic_cast<platform::PostgresServer *>(&postgres);
    if (!server)
        stop(QStringLiteral("--server names no PostgreSQL server"));
    QVector<platform::StepTime> steps;
    server->watchSteps([&steps](const platform::StepTime &step) { steps << step; });
    const std::optional<qint64> main = serverProcess(*server);
    const double serverBefore = main ? serverSeconds(*main) : 0;
    const double processorBefore = processorSeconds();
    platform::Outcome moved;
    const double move = seconds([&] { moved = postgres.restore(file, name, platform::DatabaseKind::AccountSet); });
    const double processor = processorSeconds() - processorBefore;
    server->watchSteps({});
    if (!moved.ok())
        stop(QStringLiteral("cannot move the account set to PostgreSQL: ") + moved.error());
    // The restore's connections have ended; the main process counts their time once it has
    // waited for them, which it does at once.
    usleep(200000);
    const double serverTime = main ? serverSeconds(*main) - serverBefore : 0;
    std::printf("%10lld moved to PostgreSQL (%s) in %.1f s; processor seconds: %.1f here, %s\n", lines,
                qPrintable(postgres.shownName()), move, processor,
                main ? qPrintable(QStringLiteral("%1 the server's").arg(serverTime, 0, 'f', 1))
                     : "the server's not known (not on this machine)");
    // Each step over all tables, in the order first met (the tables load on several connections at
    // once, so their steps add up to more than the step that loads them all); then the tables
    // that took a second or more.
    QStringList order;
    QMap<QString, Summed> byStep;
    QMap<QString, QMap<QString, double>> byTable;
    for (const platform::StepTime &step : steps) {
        if (!byStep.contains(step.step))
            order << step.step;
        byStep[step.step].elapsed += step.elapsed;
        byStep[step.step].processor += step.processor;
        if (!step.table.isEmpty())
            byTable[step.table][step.step] += step.elapsed;
    }
    std::printf("%10s %-34s %10s %10s\n", "", "step", "elapsed s", "cpu s");
    for (const QString &step : order)
        std::printf("%10s %-34s %10.2f %10s\n", "", qPrintable(step), byStep[step].elapsed,
                    step.startsWith(QLatin1String("copy:")) ? "" : qPrintable(QString::number(byStep[step].processor, 'f', 2)));
    std::printf("%10s (a table's steps summed over the tables, which load at once; cpu s of the thread that did the step)\n", "");
    for (auto table = byTable.cbegin(); table != byTable.cend(); ++table) {
        if (table->value(QStringLiteral("copy")) + table->value(QStringLiteral("indexes")) < 1.0)
            continue;
        QStringList parts;
        for (auto step = table->cbegin(); step != table->cend(); ++step)
            parts << QStringLiteral("%1 %2").arg(step.key()).arg(step.value(), 0, 'f', 2);
        std::printf("%10s %-24s %s\n", "", qPrintable(table.key()), qPrintable(parts.join(QStringLiteral(", "))));
    }
    std::fflush(stdout);
}

} // namespace benchmark
