// A restore that is stopped, loses its server connection or is killed at any step leaves the
// account set usable: its old database in place until the new one is complete and stamped, and
// whatever a killed restore left set aside put back (or dropped, when the new one was complete)
// by the next start. On the server the tests run on; a killed restore runs in a process of its own.

#include "TestSupport.h"

#include "accountsets/AccountSets.h"
#include "platform/BackupFile.h"
#include "platform/PostgresServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

using platform::DatabaseKind;

class RestoreSafetyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        server = accountsets::openServer(address());
        sets = std::make_unique<accountsets::AccountSets>(*server, accountsets::ProgramFiles{});
        // T01 holds rows written after the backup, which a restore must never lose unless it is done.
        for (const auto &[name, region] : {std::pair{"T01", "旧"}, std::pair{"SRC", "新"}}) {
            ASSERT_TRUE(server->create(QString::fromLatin1(name), templateBackup(), DatabaseKind::AccountSet).ok());
            run(QString::fromLatin1(name), QStringLiteral("INSERT INTO 地区 (district) VALUES ('%1')").arg(QString::fromUtf8(region)));
        }
        ASSERT_TRUE(sets->backup(QStringLiteral("SRC"), backup()).ok());
    }

    platform::ServerAddress address() const { return testServerAddress(folder.path()); }
    bool postgres() const { return server->engine() == platform::Engine::Postgres; }
    QString backup() const { return folder.filePath(QStringLiteral("src.bak")); }

    void run(const QString &database, const QString &statement)
    {
        const platform::Fetched<QSqlDatabase> opened = server->open(database);
        const QString error = opened.error();
        QSqlDatabase db = opened.value();
        ASSERT_TRUE(db.isOpen()) << error.toStdString();
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(statement)) << statement.toStdString() << ": " << q.lastError().text().toStdString();
        q.finish();
        platform::DatabaseServer::closeConnection(db);
    }

    // What the account set NAME holds, as a user opening it finds it: its regions, or the reason
    // it cannot be opened.
    QString content(const QString &name)
    {
        const platform::Fetched<QSqlDatabase> opened = server->open(name, DatabaseKind::AccountSet);
        const QString error = opened.error();
        QSqlDatabase db = opened.value();
        if (!db.isOpen())
            return error;
        QString regions;
        {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT district FROM 地区 ORDER BY district")))
                regions = q.lastError().text();
            while (q.next())
                regions += q.value(0).toString();
        }
        platform::DatabaseServer::closeConnection(db);
        return regions;
    }

    // Runs STATEMENT on the server itself (PostgreSQL: its maintenance database).
    QStringList onServer(const QString &statement, const QVariantList &binds = {})
    {
        const platform::Fetched<QSqlDatabase> opened = platform::connectPostgres(address(), QStringLiteral("postgres"));
        const QString error = opened.error();
        QSqlDatabase db = opened.value();
        EXPECT_TRUE(db.isOpen()) << error.toStdString();
        QStringList rows;
        {
            QSqlQuery q(db);
            bool done;
            if (binds.isEmpty()) {
                done = q.exec(statement); // definitions are never prepared
            } else {
                q.prepare(statement);
                for (const QVariant &b : binds)
                    q.addBindValue(b);
                done = q.exec();
            }
            EXPECT_TRUE(done) << statement.toStdString() << ": " << q.lastError().text().toStdString();
            while (q.next())
                rows << q.value(0).toString();
        }
        platform::DatabaseServer::closeConnection(db);
        return rows;
    }

    // The server's own name of the database NAME set aside under SUFFIX (a file or a database).
    QString stored(const QString &name, const QString &suffix = {}) const
    {
        if (postgres())
            return static_cast<platform::PostgresServer &>(*server).databaseName(name) + suffix;
        return folder.filePath(name + QStringLiteral(".db") + suffix);
    }

    // Everything set aside or half made that lies on the server.
    QStringList leftovers()
    {
        if (!postgres())
            return QDir(folder.path()).entryList({QStringLiteral("*.replaced*"), QStringLiteral("*.restoring*")}, QDir::Files);
        const QString head = stored(QString());
        return onServer(QStringLiteral("SELECT datname FROM pg_database WHERE left(datname, ?) = ? AND strpos(datname, '.') > 0 "
                                       "ORDER BY datname"),
                        {int(head.size()), head});
    }

    // Moves a database as a cut-off restore leaves it, under the server's own names.
    void move(const QString &from, const QString &to)
    {
        if (postgres())
            onServer(QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(from, to));
        else
            ASSERT_TRUE(QFile::rename(from, to)) << from.toStdString();
    }

    // Takes away the stamp that says the database NAME is complete.
    void unstamp(const QString &name)
    {
        if (postgres()) {
            onServer(QStringLiteral("COMMENT ON DATABASE \"%1\" IS NULL").arg(stored(name)));
            return;
        }
        const platform::Fetched<QSqlDatabase> opened = server->open(name);
        const QString error = opened.error();
        QSqlDatabase db = opened.value();
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("PRAGMA application_id = 0")));
        platform::DatabaseServer::closeConnection(db);
    }

    // The server processes of the PostgreSQL connections this process has open.
    static QVariantList openConnections()
    {
        QVariantList pids;
        for (const QString &name : QSqlDatabase::connectionNames()) {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.driverName() != QLatin1String("QPSQL") || !db.isOpen())
                continue;
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next())
                pids << q.value(0);
        }
        return pids;
    }

    // Ends every PostgreSQL connection this process has open, as a server restart or an
    // administrator would, and waits until the server has let them go.
    void endConnections()
    {
        const QVariantList ended = openConnections();
        ASSERT_FALSE(ended.isEmpty()) << "no connection of the restore to end";
        for (const QVariant &pid : ended)
            onServer(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        for (int i = 0; i < 100; ++i) {
            int alive = 0;
            for (const QVariant &pid : ended)
                alive += onServer(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ?"), {pid}).value(0).toInt();
            if (alive == 0)
                return;
            QThread::msleep(50);
        }
        FAIL() << "the server did not end the connections";
    }

    // Waits until the server has let go of every connection to the databases of this test (one
    // that a program closed, or lost when it was killed, ends a moment later on the server).
    void settle()
    {
        if (!postgres())
            return;
        const QString head = stored(QString());
        for (int i = 0; i < 200; ++i) {
            if (onServer(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE left(datname, ?) = ?"),
                         {int(head.size()), head})
                    .value(0)
                == QLatin1String("0"))
                return;
            QThread::msleep(50);
        }
        FAIL() << "connections to the test's databases stay open";
    }

    // How often a restore over an existing account set asks whether to go on; *CONNECTED says at
    // which of the questions it held a PostgreSQL connection (numbered from 1).
    int asksOfARestore(QVector<int> *connected = nullptr)
    {
        EXPECT_TRUE(server->create(QStringLiteral("T02"), templateBackup(), DatabaseKind::AccountSet).ok());
        settle();
        int asked = 0;
        EXPECT_TRUE(sets->restore(QStringLiteral("T02"), backup(), [&] {
                            ++asked;
                            if (connected && !openConnections().isEmpty())
                                *connected << asked;
                            return true;
                        }).ok());
        EXPECT_EQ(content(QStringLiteral("T02")), QStringLiteral("新"));
        EXPECT_GE(asked, 3);
        return asked;
    }

    QTemporaryDir folder;
    std::unique_ptr<platform::DatabaseServer> server;
    std::unique_ptr<accountsets::AccountSets> sets;
};

TEST_F(RestoreSafetyTest, ARestoreStoppedOrCutOffFromItsServerAtAnyStepLeavesTheOldAccountSet)
{
    QVector<int> connected;
    const int asks = asksOfARestore(&connected);
    struct Case {
        int at;
        bool cutOff; // the server ends the restore's connection instead of the user stopping it
    };
    // Every question: while the file is read and copied, once the new database is complete, once
    // it is stamped, and once the old one is set aside.
    QVector<Case> cases;
    for (int at = 1; at <= asks; ++at)
        cases.push_back({at, false});
    if (postgres())
        for (int at : connected)
            cases.push_back({at, true});
    ASSERT_EQ(postgres(), !connected.isEmpty());
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "question " << c.at << " of " << asks << (c.cutOff ? ", connection ended" : ", stopped"));
        settle();
        int asked = 0;
        const platform::Outcome result = sets->restore(QStringLiteral("T01"), backup(), [&] {
            if (++asked != c.at)
                return true;
            if (c.cutOff)
                endConnections();
            return c.cutOff; // a stop answers no; a connection ended shows in the next step
        });
        EXPECT_FALSE(result.ok());
        EXPECT_FALSE(result.error().isEmpty());
        EXPECT_EQ(asked, c.at);
        EXPECT_EQ(content(QStringLiteral("T01")), QStringLiteral("旧"));
        EXPECT_EQ(leftovers(), QStringList());
    }
    settle();
    const platform::Outcome done = sets->restore(QStringLiteral("T01"), backup());
    ASSERT_TRUE(done.ok()) << done.error().toStdString();
    EXPECT_EQ(content(QStringLiteral("T01")), QStringLiteral("新"));
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(RestoreSafetyTest, ABackupWhoseRowsBreakAKeyIsRefusedAndTheAccountSetStays)
{
    // Two regions that differ only in the case of a letter, under the region's unique key: the
    // file's index is made without the key and then declared unique, as damage would leave it.
    const QString broken = folder.filePath(QStringLiteral("broken.bak"));
    ASSERT_TRUE(QFile::copy(backup(), broken));
    const bool changed = platform::backupfile::withFile(broken, false, [](QSqlDatabase &db) {
        if (!db.open())
            return false;
        QSqlQuery q(db);
        for (const char *statement :
             {"DROP INDEX \"key_地区\"", "INSERT INTO 地区 (district) VALUES ('Ab'), ('aB')",
              "CREATE INDEX \"key_地区\" ON \"地区\" (\"district\")", "PRAGMA writable_schema = ON",
              "UPDATE sqlite_master SET sql = 'CREATE UNIQUE INDEX \"key_地区\" ON \"地区\" (\"district\")' "
              "WHERE name = 'key_地区'"})
            if (!q.exec(QString::fromUtf8(statement))) {
                ADD_FAILURE() << statement << ": " << q.lastError().text().toStdString();
                return false;
            }
        q.finish();
        db.close();
        return true;
    });
    ASSERT_TRUE(changed);
    settle();
    const platform::Outcome result = sets->restore(QStringLiteral("T01"), broken);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.isCancelled());
    EXPECT_EQ(content(QStringLiteral("T01")), QStringLiteral("旧"));
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(RestoreSafetyTest, ARestoreThatFailsOrIsStoppedWhileItsTablesLoadLeavesTheAccountSet)
{
    // A backup whose line tables take a while to load, and the same with two lines of the
    // purchase lines under one key (a letter's case apart): that table's key fails once its rows
    // are in, while the others load.
    const QString big = folder.filePath(QStringLiteral("big.bak")), broken = folder.filePath(QStringLiteral("broken.bak"));
    ASSERT_TRUE(QFile::copy(backup(), big));
    const auto change = [](const QString &file, const QStringList &statements) {
        return platform::backupfile::withFile(file, false, [&](QSqlDatabase &db) {
            if (!db.open())
                return false;
            QSqlQuery q(db);
            for (const QString &statement : statements)
                if (!q.exec(statement)) {
                    ADD_FAILURE() << statement.toStdString() << ": " << q.lastError().text().toStdString();
                    return false;
                }
            q.finish();
            db.close();
            return true;
        });
    };
    QStringList lines;
    for (const char *table : {"purchase", "sales", "stock"})
        lines << QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                                "INSERT INTO %1detail (%1id, goodsid, colorno, x_1, quantity, unitprice, amount, memo) "
                                "SELECT i, 'G' || i, 'C01', 3, 36, 1.5, 54, 'memo ' || i FROM n")
                     .arg(QLatin1String(table));
    ASSERT_TRUE(change(big, lines));
    ASSERT_TRUE(QFile::copy(big, broken));
    ASSERT_TRUE(change(broken, {QStringLiteral("DROP INDEX key_purchasedetail"),
                                QStringLiteral("INSERT INTO purchasedetail (purchaseid, goodsid, colorno) VALUES (30000, 'g30000', 'c01')"),
                                QStringLiteral("CREATE INDEX key_purchasedetail ON purchasedetail (purchaseid, goodsid, colorno)"),
                                QStringLiteral("PRAGMA writable_schema = ON"),
                                QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE UNIQUE INDEX \"key_purchasedetail\" ON "
                                               "\"purchasedetail\" (\"purchaseid\", \"goodsid\", \"colorno\")' "
                                               "WHERE name = 'key_purchasedetail'")}));
    // The PostgreSQL connections this process holds open (none is used here: the loading threads
    // may be using them).
    const auto heldConnections = [] {
        int open = 0;
        for (const QString &name : QSqlDatabase::connectionNames()) {
            const QSqlDatabase db = QSqlDatabase::database(name, false);
            open += db.driverName() == QLatin1String("QPSQL") && db.isOpen();
        }
        return open;
    };
    const struct {
        const char *what;
        QString file;
        bool stop; // stopped at the first question asked while the tables load (embedded: the first one)
    } cases[] = {{"a key fails", broken, false}, {"stopped", big, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        settle();
        int most = 0;
        const platform::Outcome result = sets->restore(QStringLiteral("T01"), c.file, [&] {
            const int connections = heldConnections();
            most = std::max(most, connections);
            return !(c.stop && (!postgres() || connections > 2));
        });
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.isCancelled(), c.stop) << result.error().toStdString();
        if (postgres()) {
            EXPECT_GT(most, 2) << "the tables load on several connections at once";
            EXPECT_EQ(result.error().contains(QLatin1String("key_purchasedetail")), !c.stop) << result.error().toStdString();
        }
        settle();
        EXPECT_EQ(content(QStringLiteral("T01")), QStringLiteral("旧"));
        EXPECT_EQ(leftovers(), QStringList());
    }
    settle();
    const platform::Outcome done = sets->restore(QStringLiteral("T01"), big);
    ASSERT_TRUE(done.ok()) << done.error().toStdString();
    EXPECT_EQ(content(QStringLiteral("T01")), QStringLiteral("新"));
}

TEST_F(RestoreSafetyTest, ARestoreKilledAtItsLastStepsLeavesAnAccountSetTheNextStartMakesWhole)
{
    const int asks = asksOfARestore();
    const QString worker = QStringLiteral(TB_BIN_DIR "/restore-worker");
    for (int fromEnd : {2, 1, 0}) {
        SCOPED_TRACE(testing::Message() << "killed at question " << asks - fromEnd);
        settle();
        QProcess p;
        p.start(worker, {folder.path(), QStringLiteral("T01"), backup(), QString::number(asks - fromEnd)});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 3) << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
        settle();

        // The next start of either program: the old database is back in its place, and only a
        // database set aside is told about.
        QStringList putBack;
        const platform::Outcome recovered = sets->recoverInterruptedRestores(&putBack);
        ASSERT_TRUE(recovered.ok()) << recovered.error().toStdString();
        EXPECT_EQ(putBack, fromEnd == 0 ? QStringList{QStringLiteral("T01")} : QStringList());
        EXPECT_EQ(content(QStringLiteral("T01")), QStringLiteral("旧"));
        for (const QString &left : leftovers())
            EXPECT_TRUE(left.contains(QLatin1String(".restoring"))) << left.toStdString(); // no set-aside database
    }
    // A half-made new database that a killed restore left is no obstacle to the next one.
    settle();
    QProcess p;
    p.start(worker, {folder.path(), QStringLiteral("T01"), backup(), QStringLiteral("0")});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("asked %1").arg(asks));
    EXPECT_EQ(content(QStringLiteral("T01")), QStringLiteral("新"));
    EXPECT_EQ(leftovers(), QStringList());
}

// What a restore cut off between its renames leaves (the last two as an earlier version left
// them: the new database in place before it was stamped), and what the next start makes of it.
TEST_F(RestoreSafetyTest, TheNextStartPutsBackADatabaseSetAsideWithNothingCompleteInItsPlace)
{
    const struct {
        const char *state;
        bool newInPlace;   // the restored database lies under the account set's name
        bool newStamped;   // ... stamped as complete
        const char *found; // what the account set then holds
    } cases[] = {
        {"nothing in its place", false, false, "旧"},
        {"an unstamped new one in its place", true, false, "旧"},
        {"a complete new one in its place", true, true, "新"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        settle();
        move(stored(QStringLiteral("T01")), stored(QStringLiteral("T01"), QStringLiteral(".replaced")));
        if (c.newInPlace) {
            ASSERT_TRUE(server->restore(backup(), QStringLiteral("NEW"), DatabaseKind::AccountSet).ok());
            if (!c.newStamped)
                unstamp(QStringLiteral("NEW"));
            settle();
            move(stored(QStringLiteral("NEW")), stored(QStringLiteral("T01")));
        }
        settle();
        QStringList putBack;
        const platform::Outcome recovered = sets->recoverInterruptedRestores(&putBack);
        ASSERT_TRUE(recovered.ok()) << recovered.error().toStdString();
        const bool back = QString::fromUtf8(c.found) == QStringLiteral("旧");
        EXPECT_EQ(putBack, back ? QStringList{QStringLiteral("T01")} : QStringList());
        EXPECT_EQ(content(QStringLiteral("T01")), QString::fromUtf8(c.found));
        EXPECT_EQ(leftovers(), QStringList());
        EXPECT_FALSE(server->exists(QStringLiteral("NEW")));
        // Back to the account set with its rows written after the backup.
        if (!back) {
            run(QStringLiteral("T01"), QStringLiteral("DELETE FROM 地区"));
            run(QStringLiteral("T01"), QStringLiteral("INSERT INTO 地区 (district) VALUES ('旧')"));
        }
    }
}
