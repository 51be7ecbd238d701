// The embedded server: create, list, drop, backup and restore (stopped ones too), and two
// connections at once.

#include "TestSupport.h"
#include "platform/EmbeddedServer.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

using platform::DatabaseKind;
using platform::DatabaseServer;

namespace {

// Exercises the embedded database server over a temporary folder: creating, listing and dropping
// account sets, backing up and restoring under a stop callback, refusing bad backup files, and two
// connections writing one database. The helpers count and run each open their own connection, do
// one statement inside an inner block so the query is destroyed before
// DatabaseServer::closeConnection, and close the connection again. count returns an empty string
// when the statement fails or gives no row, so a failed read shows up as a mismatch in the test
// that calls it.
QString count(DatabaseServer &server, const QString &db, const QString &table)
{
    QSqlDatabase c = server.open(db).value();
    QString result;
    {
        QSqlQuery q(c);
        if (q.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)) && q.next())
            result = q.value(0).toString();
    }
    DatabaseServer::closeConnection(c);
    return result;
}

void run(DatabaseServer &server, const QString &db, const QString &sql)
{
    QSqlDatabase c = server.open(db).value();
    {
        QSqlQuery q(c);
        // An ASSERT in a void helper returns only from run, not from the calling test, so the
        // test's later steps still execute after a failed statement.
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    DatabaseServer::closeConnection(c);
}

} // namespace

class DatabaseServerTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // The folder member is declared first, so it exists before the server is built on its path and
    // is removed only after the server is destroyed.
    platform::EmbeddedServer server{folder.path()};
};

TEST_F(DatabaseServerTest, CreatesListsAndDropsDatabasesIgnoringCase)
{
    ASSERT_TRUE(server.create(QStringLiteral("ABC"), templateBackup(), DatabaseKind::AccountSet).ok());
    // Names compare without regard to case, yet databases() keeps the spelling given at creation;
    // a second create under another case and a name climbing out of the folder are both refused.
    EXPECT_TRUE(server.exists(QStringLiteral("abc")));
    EXPECT_EQ(server.databases(), QStringList{QStringLiteral("ABC")});
    EXPECT_FALSE(server.create(QStringLiteral("abc"), templateBackup(), DatabaseKind::AccountSet).ok());
    EXPECT_FALSE(server.create(QStringLiteral("../x"), templateBackup(), DatabaseKind::AccountSet).ok());
    EXPECT_TRUE(server.drop(QStringLiteral("abc")).ok());
    EXPECT_FALSE(server.exists(QStringLiteral("ABC")));
}

TEST_F(DatabaseServerTest, BackupThenRestoreBringsBackTheRows)
{
    ASSERT_TRUE(server.create(QStringLiteral("A1"), templateBackup(), DatabaseKind::AccountSet).ok());
    run(server, QStringLiteral("A1"), QStringLiteral("INSERT INTO 地区 (district) VALUES ('华南')"));
    const QString file = folder.filePath(QStringLiteral("a1.bak"));
    ASSERT_TRUE(server.backup(QStringLiteral("A1"), file).ok());
    run(server, QStringLiteral("A1"), QStringLiteral("DELETE FROM 地区"));
    ASSERT_EQ(count(server, QStringLiteral("A1"), QStringLiteral("地区")), QStringLiteral("0"));

    // Restoring over the existing A1 replaces its rows with the backed-up one; restoring to the
    // unknown name B2 makes a new account set.
    const auto restored = server.restore(file, QStringLiteral("A1"), DatabaseKind::AccountSet);
    ASSERT_TRUE(restored.ok()) << restored.error().toStdString();
    EXPECT_EQ(count(server, QStringLiteral("A1"), QStringLiteral("地区")), QStringLiteral("1"));
    // The same backup makes a second account set.
    ASSERT_TRUE(server.restore(file, QStringLiteral("B2"), DatabaseKind::AccountSet).ok());
    EXPECT_EQ(count(server, QStringLiteral("B2"), QStringLiteral("地区")), QStringLiteral("1"));
}

TEST_F(DatabaseServerTest, AStoppedBackupOrRestoreChangesNothing)
{
    ASSERT_TRUE(server.create(QStringLiteral("A1"), templateBackup(), DatabaseKind::AccountSet).ok());
    // Rows enough for the engine to ask along the way.
    run(server, QStringLiteral("A1"),
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                       "INSERT INTO 地区 (district) SELECT '地区' || i FROM n"));
    const QString file = folder.filePath(QStringLiteral("a1.bak"));
    int asked = 0;
    // The callback returns false on its first call (++asked is 1, not below 1), so the backup
    // stops at once and leaves neither the target nor its .partial file.
    EXPECT_FALSE(server.backup(QStringLiteral("A1"), file, [&asked] { return ++asked < 1; }).ok());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(file + QStringLiteral(".partial")));

    // Asked along the way and never stopped, it is a backup like any other.
    asked = 0;
    ASSERT_TRUE(server.backup(QStringLiteral("A1"), file, [&asked] { return ++asked > 0; }).ok());
    EXPECT_GT(asked, 0);
    run(server, QStringLiteral("A1"), QStringLiteral("DELETE FROM 地区"));
    int askedByRestore = 0;
    // askedByRestore counts how often a full restore asks; the loop then stops restores at the
    // first, middle and last question, for example at 1, 5 and 9 when there are 9 questions, since
    // ++asked < stopAt turns false exactly on call stopAt.
    ASSERT_TRUE(server.restore(file, QStringLiteral("B2"), DatabaseKind::AccountSet, {},
                               [&askedByRestore] { return ++askedByRestore > 0; })
                    .ok());
    EXPECT_EQ(count(server, QStringLiteral("B2"), QStringLiteral("地区")), QStringLiteral("20000"));

    // A restore stopped at its first question, halfway or at its last leaves A1 as it was.
    ASSERT_GT(askedByRestore, 1);
    for (const int stopAt : {1, (askedByRestore + 1) / 2, askedByRestore}) {
        SCOPED_TRACE(stopAt);
        asked = 0;
        EXPECT_FALSE(server.restore(file, QStringLiteral("A1"), DatabaseKind::AccountSet, {},
                                    [&asked, stopAt] { return ++asked < stopAt; })
                         .ok());
        EXPECT_EQ(asked, stopAt);
        // A1 was emptied after the backup, so 0 rows prove the stopped restore wrote nothing into
        // it.
        EXPECT_EQ(count(server, QStringLiteral("A1"), QStringLiteral("地区")), QStringLiteral("0"));
        EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.restoring*")}, QDir::Files), QStringList());
    }
}

TEST_F(DatabaseServerTest, RestoreRefusesCorruptOrForeignFilesAndChangesNothing)
{
    ASSERT_TRUE(server.create(QStringLiteral("A1"), templateBackup(), DatabaseKind::AccountSet).ok());
    run(server, QStringLiteral("A1"), QStringLiteral("INSERT INTO 地区 (district) VALUES ('华南')"));

    const QString garbage = folder.filePath(QStringLiteral("garbage.bak"));
    QFile g(garbage);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("this is not a database at all");
    g.close();

    const QString truncated = folder.filePath(QStringLiteral("truncated.bak"));
    ASSERT_TRUE(server.backup(QStringLiteral("A1"), truncated).ok());
    QFile t(truncated);
    ASSERT_TRUE(t.open(QIODevice::ReadWrite));
    const QByteArray whole = t.readAll();
    // Resizing to zero and seeking back before writing leaves only the first half of the backup in
    // the file.
    t.resize(0);
    t.seek(0);
    t.write(whole.left(whole.size() / 2));
    t.close();

    const struct {
        QString file;
        DatabaseKind kind;
    } refused[] = {
        {garbage, DatabaseKind::AccountSet},
        {truncated, DatabaseKind::AccountSet},
        {systemBackup(), DatabaseKind::AccountSet},   // a system database is no account set
        {templateBackup(), DatabaseKind::System},     // nor the other way round
        {folder.filePath(QStringLiteral("missing.bak")), DatabaseKind::AccountSet},
    };
    for (const auto &r : refused) {
        // Each refusal must carry a non-empty message and leave A1 with its one inserted row.
        const auto result = server.restore(r.file, QStringLiteral("A1"), r.kind);
        EXPECT_FALSE(result.ok()) << r.file.toStdString();
        EXPECT_FALSE(result.error().isEmpty());
        EXPECT_EQ(count(server, QStringLiteral("A1"), QStringLiteral("地区")), QStringLiteral("1")) << r.file.toStdString();
    }
    EXPECT_EQ(server.databases(), QStringList{QStringLiteral("A1")}); // no partial file left behind
}

TEST_F(DatabaseServerTest, TwoConnectionsWriteOneAccountSet)
{
    ASSERT_TRUE(server.create(QStringLiteral("A1"), templateBackup(), DatabaseKind::AccountSet).ok());
    QSqlDatabase first = server.open(QStringLiteral("A1")).value();
    QSqlDatabase second = server.open(QStringLiteral("A1")).value();
    {
        QSqlQuery a(first), b(second);
        // While the first connection holds an open transaction with one uncommitted row, the
        // second still counts 0; finish ends that read before the commit.
        ASSERT_TRUE(first.transaction());
        ASSERT_TRUE(a.exec(QStringLiteral("INSERT INTO 地区 (district) VALUES ('一')")));
        // The second connection still reads the committed state while the first writes.
        ASSERT_TRUE(b.exec(QStringLiteral("SELECT count(*) FROM 地区")) && b.next());
        EXPECT_EQ(b.value(0).toInt(), 0);
        b.finish();
        ASSERT_TRUE(first.commit());
        ASSERT_TRUE(b.exec(QStringLiteral("INSERT INTO 地区 (district) VALUES ('二')")));
        ASSERT_TRUE(a.exec(QStringLiteral("SELECT count(*) FROM 地区")) && a.next());
        EXPECT_EQ(a.value(0).toInt(), 2);
        ASSERT_TRUE(a.exec(QStringLiteral("PRAGMA journal_mode")) && a.next());
        // The database runs in write-ahead-log mode, which lets one connection read while another
        // writes.
        EXPECT_EQ(a.value(0).toString(), QStringLiteral("wal"));
    }
    DatabaseServer::closeConnection(first);
    DatabaseServer::closeConnection(second);
}
