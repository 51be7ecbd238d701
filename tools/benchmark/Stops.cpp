#include "Stops.h"

#include "Measure.h"

#include "platform/DatabaseServer.h"
#include "store/Schema.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <cstdlib>

namespace benchmark {

void stop(const QString &what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        stop(QStringLiteral("cannot prepare: ") + q.lastError().text() + QLatin1Char('\n') + sql);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec())
        stop(QStringLiteral("cannot run: ") + q.lastError().text() + QLatin1Char('\n') + sql);
    return q;
}

QSqlDatabase openAccountSet(platform::DatabaseServer &server, const QString &name, const QString &templateFile,
                            bool fresh)
{
    if (fresh) {
        (void)server.drop(name); // a set left by an earlier run, if any
        const platform::Outcome created = server.create(name, templateFile, platform::DatabaseKind::AccountSet);
        if (!created.ok())
            stop(QStringLiteral("cannot create %1: %2").arg(name, created.error()));
    }
    const platform::Fetched<QSqlDatabase> opened = server.open(name);
    if (!opened)
        stop(QStringLiteral("cannot open %1: %2").arg(name, opened.error()));
    QSqlDatabase db = opened.value();
    // An account set kept from an earlier version is brought up to date here, as a connection
    // of the program does; what that took is said when it took noticeable time.
    store::Outcome upgraded;
    const double before = processorSeconds();
    const double elapsed = seconds([&] { upgraded = store::upgradeSchema(db); });
    if (!upgraded)
        stop(QStringLiteral("cannot bring the account set up to the schema: ") + upgraded.error());
    if (elapsed > 0.5)
        std::printf("%s brought up to the schema in %.1f s (cpu %.1f s)\n", qPrintable(name), elapsed, processorSeconds() - before);
    return db;
}

} // namespace benchmark
