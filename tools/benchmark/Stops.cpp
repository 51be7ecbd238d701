#include "Stops.h"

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
    if (const store::Outcome upgraded = store::upgradeSchema(db); !upgraded)
        stop(QStringLiteral("cannot bring the account set up to the schema: ") + upgraded.error());
    return db;
}

} // namespace benchmark
