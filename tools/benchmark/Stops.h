#pragma once
// What every measure of the benchmark needs around its work: stopping the run with a reason,
// running a statement or stopping, and an account set opened at the schema of this build.

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class QSqlQuery;

namespace platform {
class DatabaseServer;
}

namespace benchmark {

[[noreturn]] void stop(const QString &what);

// SQL run forward-only with BINDS; the run stops when it cannot be prepared or run.
QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &binds = {});

// The account set NAME opened and brought up to the schema; made anew from TEMPLATEFILE first
// when FRESH. The run stops on any failure.
QSqlDatabase openAccountSet(platform::DatabaseServer &server, const QString &name, const QString &templateFile,
                            bool fresh);

} // namespace benchmark
