// Build step: writes the backup files from which new databases are created —
// "template" (an empty account set with its fixed rows) and "system" (the account-set
// registry) — from the one schema definition of the project.

#include "store/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

namespace {

bool write(const QString &path, store::DatabaseContent content)
{
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    store::Outcome written;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), path);
        db.setDatabaseName(partial);
        written = db.open() ? store::createSchema(db, content)
                            : store::Outcome::failure(QStringLiteral("cannot create %1").arg(partial));
        if (written)
            QSqlQuery(db).exec(QStringLiteral("VACUUM"));
        db.close();
    }
    QSqlDatabase::removeDatabase(path);
    if (written) {
        QFile::remove(path);
        if (!QFile::rename(partial, path))
            written = store::Outcome::failure(QStringLiteral("cannot write %1").arg(path));
    }
    if (!written) {
        QFile::remove(partial);
        QTextStream(stderr) << "make-backups: " << written.error() << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: make-backups OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    const bool ok = write(folder.filePath(QStringLiteral("template")), store::DatabaseContent::AccountSet)
        && write(folder.filePath(QStringLiteral("system")), store::DatabaseContent::System);
    return ok ? 0 : 1;
}
