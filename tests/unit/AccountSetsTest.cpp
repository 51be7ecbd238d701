// The account sets of a server: the registry made in one step (and again from the account sets
// left in the data folder), create before register, delete and restore refused while in use,
// checks of a database's kind and integrity, backup targets.

#include "TestSupport.h"
#include "platform/EmbeddedServer.h"

#include "accountsets/AccountSets.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

using accountsets::AccountSets;
using platform::DatabaseKind;
using platform::DatabaseServer;

namespace {

QString binFolder() { return QFileInfo(templateBackup()).absolutePath() + QStringLiteral("/.."); }

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

QString codes(const AccountSets &sets)
{
    QStringList list;
    const auto listed = sets.list();
    for (const auto &set : listed.value())
        list << set.code + QLatin1Char('=') + set.name;
    return list.join(QLatin1Char(','));
}

} // namespace

class AccountSetsTest : public ::testing::Test {
protected:
    void SetUp() override { server.setBackupFolder(folder.filePath(QStringLiteral("backup"))); }

    QString data(const QString &file) const { return folder.filePath(QStringLiteral("data/") + file); }

    QTemporaryDir folder;
    platform::EmbeddedServer server{folder.filePath(QStringLiteral("data"))};
    AccountSets sets{server, {binFolder()}};
};

TEST_F(AccountSetsTest, TheRegistryTakesBackTheAccountSetsLeftInTheDataFolder)
{
    ASSERT_TRUE(server.create(QStringLiteral("ABC"), templateBackup(), DatabaseKind::AccountSet).ok());
    ASSERT_TRUE(server.create(QStringLiteral("XYZ"), templateBackup(), DatabaseKind::AccountSet).ok());
    writeFile(data(QStringLiteral("BAD.db")), {});                                   // damaged
    ASSERT_TRUE(QFile::copy(systemBackup(), data(QStringLiteral("OLD.db"))));         // no account set

    const accountsets::RegistryResult made = sets.ensureRegistry();
    ASSERT_TRUE(made.result.ok()) << made.result.error().toStdString();
    EXPECT_TRUE(made.created);
    EXPECT_EQ(made.recovered, (QStringList{QStringLiteral("ABC"), QStringLiteral("XYZ")}));
    EXPECT_EQ(codes(sets), QStringLiteral("ABC=ABC,XYZ=XYZ"));
    EXPECT_EQ(QFileInfo(data(QStringLiteral("BAD.db"))).size(), 0); // left as it was

    // Once there, the registry is not made again.
    EXPECT_FALSE(sets.ensureRegistry().created);
}

TEST_F(AccountSetsTest, ARegistryThatCannotBeMadeLeavesNothing)
{
    AccountSets withoutBackups(server, {folder.filePath(QStringLiteral("nowhere"))});
    EXPECT_FALSE(withoutBackups.ensureRegistry().result.ok());
    EXPECT_FALSE(server.exists(QStringLiteral("system")));
    EXPECT_TRUE(server.databases().isEmpty());
}

TEST_F(AccountSetsTest, CreateBuildsBeforeItRegistersAndLeavesNothingOnFailure)
{
    ASSERT_TRUE(sets.create(QStringLiteral("ABC"), QStringLiteral("测试公司")).ok());
    AccountSets withoutTemplate(server, {folder.filePath(QStringLiteral("nowhere"))});
    const struct {
        AccountSets *sets;
        const char *code;
    } refused[] = {
        {&sets, "abc"},               // registered, in another letter case
        {&sets, "system"},            // the registry's own database
        {&sets, "ABCDEFGHIJK"},       // longer than the registry's column
        {&sets, "A-1"},               // no database name
        {&withoutTemplate, "NEW"},    // the template cannot be restored
    };
    for (const auto &r : refused) {
        const platform::Outcome result = r.sets->create(QString::fromLatin1(r.code), QStringLiteral("x"));
        EXPECT_FALSE(result.ok()) << r.code;
        EXPECT_FALSE(result.error().isEmpty()) << r.code;
    }
    EXPECT_EQ(codes(sets), QStringLiteral("ABC=测试公司"));
    EXPECT_EQ(server.databases(), (QStringList{QStringLiteral("ABC"), QStringLiteral("system")}));
}

TEST_F(AccountSetsTest, DeleteAndRestoreAreRefusedWhileAConnectionUsesTheAccountSet)
{
    ASSERT_TRUE(sets.create(QStringLiteral("ABC"), QStringLiteral("测试公司")).ok());
    ASSERT_TRUE(sets.backup(QStringLiteral("ABC"), QStringLiteral("ABCbk_data")).ok());
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("backup/ABCbk_data")))); // in the backup folder

    QSqlDatabase user = server.open(QStringLiteral("ABC")).value();
    ASSERT_TRUE(user.isOpen());
    EXPECT_TRUE(server.inUse(QStringLiteral("ABC")));
    EXPECT_FALSE(sets.remove(QStringLiteral("ABC")).ok());
    EXPECT_FALSE(sets.restore(QStringLiteral("ABC"), QStringLiteral("ABCbk_data")).ok());
    EXPECT_TRUE(sets.backup(QStringLiteral("ABC"), QStringLiteral("second")).ok()); // backups go on
    EXPECT_EQ(codes(sets), QStringLiteral("ABC=测试公司"));
    {
        QSqlQuery q(user);
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO 地区 (district) VALUES ('华南')"))); // still its own file
    }
    DatabaseServer::closeConnection(user);

    EXPECT_FALSE(server.inUse(QStringLiteral("ABC")));
    ASSERT_TRUE(sets.restore(QStringLiteral("ABC"), QStringLiteral("ABCbk_data")).ok());
    ASSERT_TRUE(sets.remove(QStringLiteral("abc")).ok());
    EXPECT_EQ(codes(sets), QString());
    EXPECT_FALSE(server.exists(QStringLiteral("ABC")));
}

TEST_F(AccountSetsTest, ARefusedRegistryRowKeepsTheDatabase)
{
    ASSERT_TRUE(sets.create(QStringLiteral("ABC"), QStringLiteral("测试公司")).ok());
    // The registry cannot be written: the database set aside for the delete comes back.
    QSqlDatabase registry = server.open(QStringLiteral("system")).value();
    ASSERT_TRUE(QSqlQuery(registry).exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON account BEGIN SELECT RAISE(ABORT, 'kept'); END")));
    DatabaseServer::closeConnection(registry);
    EXPECT_FALSE(sets.remove(QStringLiteral("ABC")).ok());
    EXPECT_TRUE(server.check(QStringLiteral("ABC"), DatabaseKind::AccountSet).ok());
    EXPECT_EQ(codes(sets), QStringLiteral("ABC=测试公司"));
}

// Connecting reads what opening needs (header, kind, table definitions), never every page: its
// cost must not grow with the rows an account set holds.
TEST_F(AccountSetsTest, ConnectingChecksTheKindAndShapeAndLeavesTheFileAlone)
{
    ASSERT_TRUE(sets.create(QStringLiteral("ABC"), QStringLiteral("测试公司")).ok());
    writeFile(data(QStringLiteral("EMPTY.db")), {});
    writeFile(data(QStringLiteral("TEXT.db")), QByteArray("not a database, just text of some length"));
    // A real account set cut after its first page: the table definitions run on beyond it.
    writeFile(data(QStringLiteral("HEAD.db")), [&] {
        QFile whole(data(QStringLiteral("ABC.db")));
        return whole.open(QIODevice::ReadOnly) ? whole.read(4096) : QByteArray();
    }());
    ASSERT_TRUE(QFile::copy(systemBackup(), data(QStringLiteral("REG.db"))));
    const struct {
        const char *name;
        const char *said;
    } refused[] = {
        {"EMPTY", "帐套数据库“EMPTY”已损坏，无法打开。"},
        {"TEXT", "帐套数据库“TEXT”已损坏，无法打开。"},
        {"HEAD", "帐套数据库“HEAD”已损坏，无法打开。"},
        {"REG", "“REG”不是帐套数据库，无法打开。"},
    };
    for (const auto &r : refused) {
        const QString name = QString::fromLatin1(r.name);
        const QByteArray before = [&] {
            QFile f(data(name + QStringLiteral(".db")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QString error;
        const platform::Fetched<QSqlDatabase> dbOpened = server.open(name, DatabaseKind::AccountSet);
        QSqlDatabase db = dbOpened.value();
        error = dbOpened.error();
        EXPECT_FALSE(db.isOpen()) << r.name;
        EXPECT_EQ(error, QString::fromUtf8(r.said));
        QFile after(data(name + QStringLiteral(".db")));
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), before) << r.name;
        EXPECT_FALSE(QFileInfo::exists(data(name + QStringLiteral(".db-wal")))) << r.name;
    }
    QString error;
    const platform::Fetched<QSqlDatabase> goodOpened = server.open(QStringLiteral("ABC"), DatabaseKind::AccountSet);
    QSqlDatabase good = goodOpened.value();
    error = goodOpened.error();
    EXPECT_TRUE(good.isOpen()) << error.toStdString();
    DatabaseServer::closeConnection(good);
}

TEST_F(AccountSetsTest, ABackupNeverOverwritesAFileOfTheServer)
{
    ASSERT_TRUE(sets.create(QStringLiteral("ABC"), QStringLiteral("测试公司")).ok());
    ASSERT_TRUE(sets.create(QStringLiteral("XYZ"), QStringLiteral("其他公司")).ok());
    const QByteArray registry = [&] {
        QFile f(data(QStringLiteral("system.db")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const QString &target : {data(QStringLiteral("XYZ.db")), data(QStringLiteral("system.db")),
                                  data(QStringLiteral("xyz.DB-wal")), data(QStringLiteral("ABC.db"))})
        EXPECT_FALSE(sets.backup(QStringLiteral("ABC"), target).ok()) << target.toStdString();
    QFile f(data(QStringLiteral("system.db")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), registry);
    EXPECT_TRUE(server.check(QStringLiteral("XYZ"), DatabaseKind::AccountSet).ok());
    // Any other file in the data folder may be a backup.
    EXPECT_TRUE(sets.backup(QStringLiteral("ABC"), data(QStringLiteral("ABCbk_data"))).ok());
}

// The two places a program finds its backup files: "data/" beside it in the build tree, the
// share folder of its prefix once installed. An installed program reads them there and writes
// its backups to the user's own folder, leaving its prefix as it was.
TEST_F(AccountSetsTest, AProgramFindsItsFilesBuiltOrInstalledAndWritesOnlyWhereItMay)
{
    struct Layout {
        const char *name;
        const char *dataFolder; // below the prefix
        const char *backups;    // the default backup folder, below the prefix or the user's data
        bool prefixUnchanged;
    };
    const Layout layouts[] = {
        {"build tree", "bin/data", "prefix:bin/backup", false},
        {"installed", "share/tailorbook", "user:tailorbook/backup", true},
    };
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        QTemporaryDir prefix, user;
        qputenv("XDG_DATA_HOME", user.path().toUtf8());
        const QString dataFolder = prefix.filePath(QString::fromLatin1(layout.dataFolder));
        ASSERT_TRUE(QDir().mkpath(dataFolder));
        ASSERT_TRUE(QDir().mkpath(prefix.filePath(QStringLiteral("bin"))));
        ASSERT_TRUE(QFile::copy(templateBackup(), dataFolder + QStringLiteral("/template")));
        ASSERT_TRUE(QFile::copy(systemBackup(), dataFolder + QStringLiteral("/system")));
        const auto files = [&prefix] {
            QStringList all;
            QDirIterator it(prefix.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                all << it.next();
            all.sort();
            return all;
        };
        const QStringList before = files();

        const accountsets::ProgramFiles program{prefix.filePath(QStringLiteral("bin"))};
        EXPECT_EQ(program.dataFolder(), dataFolder);
        const QString backups = QString::fromLatin1(layout.backups);
        const QString expected = backups.startsWith(QLatin1String("prefix:")) ? prefix.filePath(backups.mid(7))
                                                                              : user.filePath(backups.mid(5));
        EXPECT_EQ(program.defaultBackupFolder(), expected);
        EXPECT_TRUE(QFileInfo(expected).isDir());

        QTemporaryDir serverFolder;
        platform::EmbeddedServer own(serverFolder.path());
        AccountSets installed(own, program);
        ASSERT_TRUE(installed.ensureRegistry().created);
        ASSERT_TRUE(installed.create(QStringLiteral("ABC"), QStringLiteral("测试公司")).ok());
        if (layout.prefixUnchanged) {
            EXPECT_EQ(files(), before);
        }
        qunsetenv("XDG_DATA_HOME");
    }
}
