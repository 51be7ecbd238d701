/*
 * Holds the steps every engine shares: the rules for database names, the kind stamp written into
 * files, the writing of a backup through a partial file, the translation of a backup file's
 * checked state into a text for the user, and the closing of connections. create() and the checked
 * open() lead on to the engine's own restore(), check() and open(). makeServer() picks the engine
 * from an address.
 */
#include "DatabaseServer.h"

#include "BackupFile.h"
#include "EmbeddedServer.h"
#include "PostgresServer.h"

#include <QDir>
#include <QFile>

namespace platform {

bool DatabaseServer::isValidName(const QString &name)
{
    // A name is 1 to 64 characters with no whitespace, path characters or dots: "set 1" and "a.b"
    // are refused, while "set1" is accepted.
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (QChar c : name)
        if (c.isSpace() || QStringLiteral("/\\:*?\"<>|.").contains(c))
            return false;
    return true;
}

int DatabaseServer::applicationId(DatabaseKind kind)
{
    return kind == DatabaseKind::AccountSet ? 0x54424B41 /* "TBKA" */ : 0x54424B53 /* "TBKS" */;
}

Outcome DatabaseServer::writeBackup(const QString &name, const QString &file, const BackupWriter &write) const
{
    const Fetched<backupfile::BackupTarget> where = backupfile::prepareBackup(file);
    if (!where)
        return where.outcome();
    Fetched<QSqlDatabase> opened = open(name);
    if (!opened)
        return opened.outcome();
    QSqlDatabase db = opened.value();
    // The connection is closed before the partial file is moved, whatever WRITE answered. Until
    // placeBackup() runs, an earlier backup under FILE stays as it was.
    const Outcome written = write(db, where->partial);
    closeConnection(db);
    if (!written) {
        QFile::remove(where->partial);
        return written;
    }
    return backupfile::placeBackup(where->partial, where->target, file);
}

QString DatabaseServer::inUseText(const QString &name, const QString &what)
{
    return QStringLiteral("数据库“%1”正在被使用（本程序或其他程序的连接），不能%2。").arg(name, what);
}

QString DatabaseServer::kindNoun(DatabaseKind kind)
{
    return kind == DatabaseKind::AccountSet ? QStringLiteral("帐套数据库") : QStringLiteral("帐套登记数据库");
}

Outcome DatabaseServer::verifyBackup(const QString &file, DatabaseKind kind, const KeepGoing &keepGoing, FileCheck check)
{
    switch (backupfile::inspect(file, kind, check, keepGoing)) {
    case backupfile::FileState::Good:
        return {};
    case backupfile::FileState::Unreadable:
        return Outcome::failure(QStringLiteral("无法读取备份文件：%1").arg(file));
    case backupfile::FileState::Damaged:
        return Outcome::failure(QStringLiteral("备份文件已损坏或不是有效的备份文件：%1").arg(file));
    case backupfile::FileState::OtherKind:
        return Outcome::failure(QStringLiteral("备份文件的类型不符：%1").arg(file));
    case backupfile::FileState::Stopped:
        return Outcome::cancelled();
    }
    // Reached only by a value outside the enumeration, which is reported as an unreadable file.
    return Outcome::failure(QStringLiteral("无法读取备份文件：%1").arg(file));
}

void DatabaseServer::setBackupFolder(QString folder)
{
    m_backupFolder = std::move(folder);
    if (!m_backupFolder.isEmpty())
        QDir().mkpath(m_backupFolder);
}

Outcome DatabaseServer::create(const QString &name, const QString &backupFile, DatabaseKind kind,
                                    const Preparation &prepare)
{
    if (!isValidName(name))
        return Outcome::failure(QStringLiteral("数据库名称无效：%1").arg(name));
    // An existing database is refused here because restore() would replace it.
    if (exists(name))
        return Outcome::failure(QStringLiteral("数据库已经存在：%1").arg(name));
    return restore(backupFile, name, kind, prepare);
}

Fetched<QSqlDatabase> DatabaseServer::open(const QString &name, DatabaseKind kind) const
{
    if (Outcome checked = check(name, kind); !checked)
        return checked;
    return open(name);
}

void DatabaseServer::closeConnection(QSqlDatabase &db)
{
    const QString connection = db.connectionName();
    db.close();
    // Every QSqlDatabase handle on the connection must be gone before removeDatabase(), so DB is
    // emptied first; the use lock kept under the connection's name is released after that.
    db = QSqlDatabase();
    if (connection.isEmpty())
        return;
    QSqlDatabase::removeDatabase(connection);
    releaseUseLock(connection);
}

QString failureText(const QSqlError &error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("数据库语句执行失败。") : text;
}

std::unique_ptr<DatabaseServer> makeServer(const ServerAddress &address, SchemaBuilder schema)
{
    if (address.engine == Engine::Postgres)
        return std::make_unique<PostgresServer>(address, std::move(schema));
    // Any engine other than PostgreSQL gets the embedded server on the address's folder, which has
    // no use for SCHEMA.
    return std::make_unique<EmbeddedServer>(address.folder);
}

} // namespace platform
