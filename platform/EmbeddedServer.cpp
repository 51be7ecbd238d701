#include "EmbeddedServer.h"

#include "BackupFile.h"
#include "StatementWatch.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <map>
#include <optional>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace platform {

namespace {
const QString kSuffix = QStringLiteral(".db");
const QString kUseSuffix = QStringLiteral("-use");

// Who uses a database: every connection holds a shared lock on a small file beside it, and drop
// and restore take that lock exclusively, so that neither swaps or removes a file under a
// program that is using it. flock() locks belong to each opened file, so two connections of one
// process count as two users, like two programs. (A Windows build takes the same locks with
// LockFileEx; until there is one, only Unix systems take them.)
class UseLock final {
public:
    enum class Mode { Shared, Exclusive };
    UseLock() = default;
    UseLock(const QString &databasePath, Mode mode)
    {
#ifdef Q_OS_UNIX
        const QByteArray path = QFile::encodeName(databasePath + kUseSuffix);
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0)
            return; // a folder we cannot write: nobody can change the database there either
        if (::flock(m_fd, (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
            ::close(m_fd);
            m_fd = -1;
            m_busy = true;
        }
#else
        Q_UNUSED(databasePath);
        Q_UNUSED(mode);
#endif
    }
    ~UseLock() { release(); }
    UseLock(UseLock &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_busy(other.m_busy) {}
    UseLock &operator=(UseLock &&other) noexcept
    {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_busy = other.m_busy;
        return *this;
    }
    bool busy() const { return m_busy; }
    void release()
    {
#ifdef Q_OS_UNIX
        if (m_fd >= 0)
            ::close(m_fd);
#endif
        m_fd = -1;
    }

private:
    int m_fd = -1;
    bool m_busy = false;
};

// The shared locks of the open connections, by connection name.
QMutex g_locksMutex;
std::map<QString, UseLock> &connectionLocks()
{
    static std::map<QString, UseLock> locks;
    return locks;
}

void removeWithSidecars(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

// Copies FROM into the new file TO piece by piece, asking KEEPGOING between the pieces. A copy
// that fails or is stopped leaves no TO.
bool copyFile(const QString &from, const QString &to, const DatabaseServer::KeepGoing &keepGoing)
{
    if (!keepGoing)
        return QFile::copy(from, to);
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || out.exists() || !out.open(QIODevice::WriteOnly))
        return false;
    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray piece = in.read(4 << 20);
        ok = in.error() == QFileDevice::NoError && out.write(piece) == piece.size() && keepGoing();
    }
    ok = ok && out.flush();
    out.close();
    if (!ok)
        QFile::remove(to);
    return ok;
}

} // namespace

EmbeddedServer::EmbeddedServer(QString dataFolder) : m_folder(std::move(dataFolder))
{
    QDir().mkpath(m_folder);
}

QStringList EmbeddedServer::databases() const
{
    QStringList names;
    for (const QFileInfo &info : QDir(m_folder).entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name))
        names << info.completeBaseName();
    return names;
}

QString EmbeddedServer::filePath(const QString &name) const
{
    // Names are case-insensitive: an existing file under another capitalisation is the database.
    for (const QString &existing : databases())
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(m_folder).filePath(existing + kSuffix);
    return QDir(m_folder).filePath(name + kSuffix);
}

bool EmbeddedServer::exists(const QString &name) const { return QFileInfo::exists(filePath(name)); }

Outcome EmbeddedServer::check(const QString &name, DatabaseKind kind) const
{
    if (!exists(name))
        return Outcome::failure(QStringLiteral("数据库不存在：%1").arg(name));
    switch (backupfile::inspect(filePath(name), kind, FileCheck::Shape)) {
    case backupfile::FileState::Good:
        return {};
    case backupfile::FileState::Unreadable:
        return Outcome::failure(QStringLiteral("无法读取数据库“%1”的文件，请检查数据目录的权限。").arg(name));
    case backupfile::FileState::Damaged:
        return Outcome::failure(QStringLiteral("%1“%2”已损坏，无法打开。").arg(kindNoun(kind), name));
    case backupfile::FileState::OtherKind:
        return Outcome::failure(QStringLiteral("“%1”不是%2，无法打开。").arg(name, kindNoun(kind)));
    case backupfile::FileState::Stopped:
        return Outcome::cancelled();
    }
    return {};
}

std::optional<DatabaseKind> EmbeddedServer::kindOf(const QString &name) const
{
    for (DatabaseKind kind : {DatabaseKind::AccountSet, DatabaseKind::System}) {
        if (backupfile::inspect(filePath(name), kind, FileCheck::Shape) == backupfile::FileState::Good)
            return kind;
    }
    return std::nullopt;
}

bool EmbeddedServer::inUse(const QString &name) const
{
    return exists(name) && UseLock(filePath(name), UseLock::Mode::Exclusive).busy();
}

bool EmbeddedServer::isServerFile(const QString &path) const
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(m_folder).canonicalFilePath();
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty() || parent != folder)
        return false;
    QString file = info.fileName().toLower();
    for (const char *sidecar : {"-wal", "-shm", "-use", "-journal", ".restoring", ".dropping", ".replaced"})
        if (file.endsWith(QLatin1String(sidecar)))
            file.chop(int(qstrlen(sidecar)));
    return file.endsWith(kSuffix);
}

Outcome EmbeddedServer::drop(const QString &name, const Alongside &alongside)
{
    if (!exists(name))
        return Outcome::failure(QStringLiteral("数据库不存在：%1").arg(name));
    const QString path = filePath(name);
    UseLock lock(path, UseLock::Mode::Exclusive);
    if (lock.busy())
        return Outcome::failure(inUseText(name, QStringLiteral("删除")));
    // Set the database aside first, so that it can be put back when the step alongside fails.
    const QString aside = path + QStringLiteral(".dropping");
    removeWithSidecars(aside);
    QFile::remove(path + QStringLiteral("-shm"));
    if (!QFile::rename(path, aside))
        return Outcome::failure(QStringLiteral("无法删除数据库：%1").arg(name));
    if (QFileInfo::exists(path + QStringLiteral("-wal")))
        QFile::rename(path + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
    if (alongside) {
        if (Outcome done = alongside(); !done) {
            QFile::rename(aside, path);
            if (QFileInfo::exists(aside + QStringLiteral("-wal")))
                QFile::rename(aside + QStringLiteral("-wal"), path + QStringLiteral("-wal"));
            return done;
        }
    }
    removeWithSidecars(aside);
    QFile::remove(path + kUseSuffix);
    return {};
}

Outcome EmbeddedServer::backup(const QString &name, const QString &file, const KeepGoing &keepGoing) const
{
    if (!exists(name))
        return Outcome::failure(QStringLiteral("数据库不存在：%1").arg(name));
    if (isServerFile(QFileInfo(file).absoluteFilePath()))
        return Outcome::failure(QStringLiteral("备份文件不能是数据库服务器自己的文件：%1").arg(file));
    return writeBackup(name, file, [&](QSqlDatabase &db, const QString &partial) -> Outcome {
        // VACUUM INTO writes a consistent, compacted copy of the database while others use it.
        std::optional<StatementWatch> watch;
        if (keepGoing)
            watch.emplace(db, keepGoing);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("VACUUM INTO ?"));
        q.addBindValue(partial);
        if (!q.exec())
            return Outcome::failure(q.lastError().text());
        return {};
    });
}

namespace {

const QString kIncoming = QStringLiteral(".restoring");
const QString kReplaced = QStringLiteral(".replaced");

// Moves a database file with its journal; false when the file itself could not be moved.
bool moveDatabaseFile(const QString &from, const QString &to)
{
    if (!QFile::rename(from, to))
        return false;
    QFile::remove(from + QStringLiteral("-shm"));
    if (QFileInfo::exists(from + QStringLiteral("-wal")))
        QFile::rename(from + QStringLiteral("-wal"), to + QStringLiteral("-wal"));
    return true;
}

// Folds the journal of the database at PATH into its file, so that the file alone holds every
// committed row and moves in one step (the last connection to close removes the journal).
void foldJournal(const QString &path)
{
    if (!QFileInfo::exists(path + QStringLiteral("-wal")))
        return;
    backupfile::withFile(path, false, [](QSqlDatabase &db) {
        if (db.open())
            QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.close();
        return true;
    });
}

// Puts the database set aside as REPLACED back in the place of TARGET, whatever lies there now
// (the new database that took its place, or nothing).
bool putBack(const QString &replaced, const QString &target)
{
    removeWithSidecars(target);
    return moveDatabaseFile(replaced, target);
}

} // namespace

Outcome EmbeddedServer::restore(const QString &file, const QString &name, DatabaseKind kind,
                                     const Preparation &prepare, const KeepGoing &keepGoing)
{
    if (!isValidName(name))
        return Outcome::failure(QStringLiteral("数据库名称无效：%1").arg(name));
    if (Outcome verified = verifyBackup(file, kind, keepGoing); !verified)
        return verified;
    // What an earlier restore of NAME left set aside is put back before anything is replaced.
    QStringList recovered;
    if (Outcome mended = recoverSetAside(&recovered, name); !mended.ok())
        return mended;
    const QString target = filePath(name);
    UseLock lock(target, UseLock::Mode::Exclusive);
    if (lock.busy())
        return Outcome::failure(inUseText(name, QStringLiteral("恢复")));
    const QString incoming = target + kIncoming;
    removeWithSidecars(incoming);
    if (!copyFile(file, incoming, keepGoing))
        return Outcome::failure(QStringLiteral("无法复制备份文件：%1").arg(file));
    QFile(incoming).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (prepare) {
        const Outcome prepared = backupfile::withFile(incoming, false, [&](QSqlDatabase &db) {
            if (!db.open())
                return Outcome::failure(db.lastError().text());
            QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
            return prepare(db);
        });
        if (!prepared) {
            removeWithSidecars(incoming);
            return prepared;
        }
    }
    // The copy, stamped with its kind in its own header, is checked again where it lies before
    // it replaces anything.
    if (Outcome verified = verifyBackup(incoming, kind, keepGoing); !verified) {
        removeWithSidecars(incoming);
        return verified;
    }
    const auto stopped = [&keepGoing] { return keepGoing && !keepGoing(); };
    if (stopped()) {
        removeWithSidecars(incoming);
        return Outcome::cancelled();
    }
    // The old database (with its journal) is set aside until the new one is in its place.
    const QString replaced = target + kReplaced;
    removeWithSidecars(replaced); // left by a restore that was complete (see recoverSetAside)
    const bool hadOld = QFileInfo::exists(target);
    if (hadOld)
        foldJournal(target);
    if (hadOld && !moveDatabaseFile(target, replaced)) {
        removeWithSidecars(incoming);
        return Outcome::failure(QStringLiteral("无法恢复数据库：%1").arg(name));
    }
    QFile::remove(target + QStringLiteral("-shm"));
    const bool stop = stopped();
    if (stop || !QFile::rename(incoming, target)) {
        if (hadOld)
            putBack(replaced, target);
        removeWithSidecars(incoming);
        return stop ? Outcome::cancelled() : Outcome::failure(QStringLiteral("无法恢复数据库：%1").arg(name));
    }
    removeWithSidecars(replaced);
    return {};
}

Outcome EmbeddedServer::recoverSetAside(QStringList *putBackNames, const QString &name)
{
    const QString pattern = (name.isEmpty() ? QStringLiteral("*") + kSuffix : QFileInfo(filePath(name)).fileName()) + kReplaced;
    QStringList failed;
    for (const QFileInfo &aside : QDir(m_folder).entryInfoList({pattern}, QDir::Files, QDir::Name)) {
        const QString replaced = aside.filePath();
        const QString target = replaced.chopped(kReplaced.size());
        const QString database = QFileInfo(target).completeBaseName();
        UseLock lock(target, UseLock::Mode::Exclusive);
        if (lock.busy())
            continue; // in use: a complete database is in its place, or a restore is at work
        // A restore puts the new database in its place only once it is complete and stamped:
        // one there means the restore was done but for dropping the old one.
        if (QFileInfo::exists(target) && kindOf(database)) {
            removeWithSidecars(replaced);
            continue;
        }
        if (putBack(replaced, target))
            *putBackNames << database;
        else
            failed << database;
    }
    if (!failed.isEmpty())
        return Outcome::failure(QStringLiteral("无法放回恢复中断时留下的数据库：%1").arg(failed.join(QStringLiteral("、"))));
    return {};
}

namespace {
// Sets the journal mode and busy timeout that every connection of the system uses.
Outcome configureConnection(QSqlDatabase &db)
{
    QSqlQuery q(db);
    for (const char *pragma : {"PRAGMA journal_mode=WAL", "PRAGMA busy_timeout=10000", "PRAGMA synchronous=NORMAL"})
        if (!q.exec(QString::fromLatin1(pragma)))
            return Outcome::failure(failureText(q.lastError()));
    return {};
}

// Opens DB (again) with the settings every connection of the system uses.
Outcome openConfigured(QSqlDatabase &db)
{
    if (!db.open())
        return Outcome::failure(failureText(db.lastError()));
    return configureConnection(db);
}
} // namespace

Fetched<QSqlDatabase> EmbeddedServer::open(const QString &name) const
{
    if (!exists(name))
        return Outcome::failure(QStringLiteral("数据库不存在：%1").arg(name));
    const QString path = filePath(name);
    UseLock lock(path, UseLock::Mode::Shared);
    if (lock.busy())
        return Outcome::failure(QStringLiteral("数据库“%1”正在恢复或删除，请稍后再试。").arg(name));
    const QString connection = backupfile::uniqueConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    {
        QMutexLocker locked(&g_locksMutex);
        connectionLocks().insert_or_assign(connection, std::move(lock));
    }
    if (Outcome opened = openConfigured(db); !opened) {
        closeConnection(db);
        return opened;
    }
    return db;
}

Outcome EmbeddedServer::reopen(QSqlDatabase &db) const
{
    // The connection keeps its use lock: it is the same connection of this program.
    db.close();
    return openConfigured(db);
}

void releaseUseLock(const QString &connection)
{
    QMutexLocker locked(&g_locksMutex);
    connectionLocks().erase(connection);
}

} // namespace platform
