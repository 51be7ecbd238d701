/*
 * Runs a test's SQL statements on a backup file opened through the backup file helper, which
 * changes the file in place.
 */
#include "BackupEdits.h"

#include "platform/BackupFile.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace testsupport {

void changeBackupFile(const QString &path, const QStringList &statements)
{
    platform::backupfile::withFile(path, false, [&](QSqlDatabase &db) {
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        // Each statement runs in order; a failure is reported, but the statements after it still
        // run.
        for (const QString &statement : statements)
            EXPECT_TRUE(q.exec(statement)) << statement.toStdString() << ": " << q.lastError().text().toStdString();
        return true;
    });
}

} // namespace testsupport
