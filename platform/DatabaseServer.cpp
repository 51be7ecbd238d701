#include "DatabaseServer.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace platform {

namespace {
const QString kSuffix = QStringLiteral(".db");

QString uniqueConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("tb-%1").arg(counter.fetchAndAddRelaxed(1));
}

void removeWithSidecars(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

// Runs fn on a short-lived connection to a file, removing the connection afterwards.
template <typename Fn>
auto withFile(const QString &path, bool readOnly, Fn fn)
{
    const QString connection = uniqueConnectionName();
    auto result = [&] {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        return fn(db);
    }();
    QSqlDatabase::removeDatabase(connection);
    return result;
}
} // namespace

DatabaseServer::DatabaseServer(QString dataFolder) : m_folder(std::move(dataFolder))
{
    QDir().mkpath(m_folder);
}

bool DatabaseServer::isValidName(const QString &name)
{
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (QChar c : name)
        if (c.isSpace() || QStringLiteral("/\\:*?\"<>|.").contains(c))
            return false;
    return true;
}

QStringList DatabaseServer::databases() const
{
    QStringList names;
    for (const QFileInfo &info : QDir(m_folder).entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name))
        names << info.completeBaseName();
    return names;
}

QString DatabaseServer::filePath(const QString &name) const
{
    // Names are case-insensitive: an existing file under another capitalisation is the database.
    for (const QString &existing : databases())
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(m_folder).filePath(existing + kSuffix);
    return QDir(m_folder).filePath(name + kSuffix);
}

bool DatabaseServer::exists(const QString &name) const { return QFileInfo::exists(filePath(name)); }

int DatabaseServer::applicationId(DatabaseKind kind)
{
    return kind == DatabaseKind::AccountSet ? 0x54424B41 /* "TBKA" */ : 0x54424B53 /* "TBKS" */;
}

bool DatabaseServer::verifyBackup(const QString &file, DatabaseKind kind, QString *why)
{
    auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    QFile probe(file);
    if (!probe.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法读取备份文件：%1").arg(file));
    if (!probe.read(16).startsWith("SQLite format 3"))
        return fail(QStringLiteral("不是有效的备份文件：%1").arg(file));
    probe.close();
    return withFile(file, true, [&](QSqlDatabase &db) {
        if (!db.open())
            return fail(db.lastError().text());
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA application_id")) || !q.next())
            return fail(q.lastError().text());
        if (q.value(0).toInt() != applicationId(kind))
            return fail(QStringLiteral("备份文件的类型不符：%1").arg(file));
        if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next() || q.value(0).toString() != QLatin1String("ok"))
            return fail(QStringLiteral("备份文件已损坏：%1").arg(file));
        return true;
    });
}

ServerResult DatabaseServer::create(const QString &name, const QString &backupFile, DatabaseKind kind)
{
    if (!isValidName(name))
        return ServerResult::failure(QStringLiteral("数据库名称无效：%1").arg(name));
    if (exists(name))
        return ServerResult::failure(QStringLiteral("数据库已经存在：%1").arg(name));
    return restore(backupFile, name, kind);
}

ServerResult DatabaseServer::drop(const QString &name)
{
    if (!exists(name))
        return ServerResult::failure(QStringLiteral("数据库不存在：%1").arg(name));
    const QString path = filePath(name);
    removeWithSidecars(path);
    if (QFileInfo::exists(path))
        return ServerResult::failure(QStringLiteral("无法删除数据库：%1").arg(name));
    return {};
}

ServerResult DatabaseServer::backup(const QString &name, const QString &file) const
{
    if (!exists(name))
        return ServerResult::failure(QStringLiteral("数据库不存在：%1").arg(name));
    const QString target = QFileInfo(file).absoluteFilePath();
    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);
    QString error;
    QSqlDatabase db = open(name, &error);
    if (!db.isOpen())
        return ServerResult::failure(error);
    bool ok;
    {
        // VACUUM INTO writes a consistent, compacted copy of the database while others use it.
        QSqlQuery q(db);
        q.prepare(QStringLiteral("VACUUM INTO ?"));
        q.addBindValue(partial);
        ok = q.exec();
        if (!ok)
            error = q.lastError().text();
    }
    closeConnection(db);
    if (!ok) {
        QFile::remove(partial);
        return ServerResult::failure(error);
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return ServerResult::failure(QStringLiteral("无法写入备份文件：%1").arg(file));
    }
    return {};
}

ServerResult DatabaseServer::restore(const QString &file, const QString &name, DatabaseKind kind)
{
    if (!isValidName(name))
        return ServerResult::failure(QStringLiteral("数据库名称无效：%1").arg(name));
    QString why;
    if (!verifyBackup(file, kind, &why))
        return ServerResult::failure(why);
    const QString target = filePath(name);
    const QString incoming = target + QStringLiteral(".restoring");
    removeWithSidecars(incoming);
    if (!QFile::copy(file, incoming))
        return ServerResult::failure(QStringLiteral("无法复制备份文件：%1").arg(file));
    QFile(incoming).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // The copy is checked again where it lies before it replaces anything.
    if (!verifyBackup(incoming, kind, &why)) {
        removeWithSidecars(incoming);
        return ServerResult::failure(why);
    }
    // The journal files of the old database belong to it alone; the new file starts clean.
    QFile::remove(target + QStringLiteral("-wal"));
    QFile::remove(target + QStringLiteral("-shm"));
    QFile::remove(target);
    if (!QFile::rename(incoming, target)) {
        removeWithSidecars(incoming);
        return ServerResult::failure(QStringLiteral("无法恢复数据库：%1").arg(name));
    }
    return {};
}

bool configureConnection(QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    for (const char *pragma : {"PRAGMA journal_mode=WAL", "PRAGMA busy_timeout=10000", "PRAGMA synchronous=NORMAL"}) {
        if (!q.exec(QString::fromLatin1(pragma))) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

QSqlDatabase DatabaseServer::open(const QString &name, QString *error) const
{
    if (!exists(name)) {
        if (error)
            *error = QStringLiteral("数据库不存在：%1").arg(name);
        return {};
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), uniqueConnectionName());
    db.setDatabaseName(filePath(name));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open() || !configureConnection(db, error)) {
        if (error && error->isEmpty())
            *error = db.lastError().text();
        closeConnection(db);
        return {};
    }
    return db;
}

void DatabaseServer::closeConnection(QSqlDatabase &db)
{
    const QString connection = db.connectionName();
    db.close();
    db = QSqlDatabase();
    if (!connection.isEmpty())
        QSqlDatabase::removeDatabase(connection);
}

} // namespace platform
