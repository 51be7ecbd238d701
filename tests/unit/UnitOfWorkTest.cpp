// A unit of work commits everything or nothing: a failed step, a failed start and a failed
// commit each roll back, reach the caller with a text, and leave the connection usable.

#include "TestSupport.h"

#include <QSqlQuery>

using store::Outcome;
using store::UnitOfWork;

class UnitOfWorkTest : public AccountSetTest {
protected:
    QString districts() { return scalar(QStringLiteral("SELECT group_concat(district) FROM 地区")); }
    bool postgres() { return store::dialect::engineOf(module->connection()) == store::dialect::Engine::Postgres; }
    Outcome add(const char *district)
    {
        return module->exec(QStringLiteral("INSERT INTO 地区 (district) VALUES (?)"), {QString::fromUtf8(district)});
    }
};

TEST_F(UnitOfWorkTest, CommitsNestedWorkOnceAndRollsBackAFailedStep)
{
    {
        UnitOfWork outer(module->connection());
        EXPECT_EQ(outer.depth(), 0);
        ASSERT_TRUE(add("一").ok());
        {
            UnitOfWork inner(module->connection());
            EXPECT_EQ(inner.depth(), 1);
            ASSERT_TRUE(add("二").ok());
            EXPECT_TRUE(inner.commit().ok());
        }
        EXPECT_TRUE(outer.commit().ok());
    }
    EXPECT_EQ(districts(), QStringLiteral("一,二"));

    // A step that failed inside an inner unit fails the outer one too: nothing of either stays.
    {
        UnitOfWork outer(module->connection());
        ASSERT_TRUE(add("三").ok());
        {
            UnitOfWork inner(module->connection());
            ASSERT_TRUE(add("四").ok());
            inner.fail(Outcome::failure(QStringLiteral("行不能写入")));
            const Outcome innerCommit = inner.commit();
            EXPECT_EQ(innerCommit.error(), QStringLiteral("行不能写入"));
        }
        const Outcome outerCommit = outer.commit();
        EXPECT_FALSE(outerCommit.ok());
        EXPECT_EQ(outerCommit.error(), QStringLiteral("行不能写入"));
    }
    EXPECT_EQ(districts(), QStringLiteral("一,二"));
}

TEST_F(UnitOfWorkTest, AUnitThatCannotStartBlocksEveryStatementUntilItEnds)
{
    // The transaction the unit cannot start inside: SQLite refuses a transaction within another;
    // PostgreSQL only warns of that, but refuses every statement once one in the transaction failed.
    QSqlQuery raw(module->connection());
    ASSERT_TRUE(raw.exec(QStringLiteral("BEGIN")));
    if (postgres()) {
        ASSERT_FALSE(raw.exec(QStringLiteral("SELECT 1 / 0")));
    }
    {
        UnitOfWork unit(module->connection());
        EXPECT_FALSE(unit.isActive());
        const Outcome refused = add("五");
        EXPECT_FALSE(refused.ok());
        EXPECT_FALSE(refused.error().isEmpty());
        const Outcome commit = unit.commit();
        EXPECT_FALSE(commit.ok());
        EXPECT_FALSE(commit.error().isEmpty());
    }
    ASSERT_TRUE(raw.exec(QStringLiteral("ROLLBACK")));
    EXPECT_TRUE(add("六").ok()); // the connection works again
    EXPECT_EQ(districts(), QStringLiteral("六"));
}

TEST_F(UnitOfWorkTest, AFailedCommitRollsBackAndTheNextUnitStartsCleanly)
{
    // On PostgreSQL a refusal that waits for the commit makes the COMMIT fail; SQLite has none,
    // and fails a COMMIT when something ended the transaction under the unit (PostgreSQL only
    // warns of that).
    if (postgres())
        refuse("refuse_seven", "地区", "NEW.district = '七'", "refused at commit", Refused::AtCommit);
    {
        UnitOfWork unit(module->connection());
        ASSERT_TRUE(add("七").ok());
        if (!postgres())
            QSqlQuery(module->connection()).exec(QStringLiteral("ROLLBACK"));
        const Outcome commit = unit.commit();
        EXPECT_FALSE(commit.ok());
        EXPECT_FALSE(commit.error().trimmed().isEmpty());
    }
    {
        UnitOfWork next(module->connection());
        EXPECT_TRUE(next.isActive());
        ASSERT_TRUE(add("八").ok());
        EXPECT_TRUE(next.commit().ok());
    }
    EXPECT_EQ(districts(), QStringLiteral("八"));
}

TEST_F(UnitOfWorkTest, ReadsTellAFailureFromAnEmptyResult)
{
    const store::Fetched<QVariant> none = module->scalar(QStringLiteral("SELECT max(purchaseid) FROM purchase"));
    EXPECT_TRUE(none.ok());
    EXPECT_TRUE(none.value().isNull());
    const store::Fetched<QVariant> broken = module->scalar(QStringLiteral("SELECT max(nosuchcolumn) FROM purchase"));
    EXPECT_FALSE(broken.ok());
    EXPECT_TRUE(broken.error().contains(QStringLiteral("nosuchcolumn"))) << broken.error().toStdString();
    EXPECT_TRUE(messages.shownTexts().isEmpty()); // returned, not shown
}

TEST_F(UnitOfWorkTest, AUnitThatWritesCannotStartInsideOneThatOnlyReads)
{
    // A reading unit holds no write lock, so nothing written inside it may be stored.
    {
        UnitOfWork reading(module->connection(), UnitOfWork::Access::Reads);
        ASSERT_TRUE(reading.isActive());
        {
            UnitOfWork writing(module->connection());
            EXPECT_FALSE(writing.isActive());
            (void)add("九");
            EXPECT_EQ(writing.commit().error(), QStringLiteral("只读的操作中不能保存数据。"));
        }
        EXPECT_FALSE(reading.commit().ok());
    }
    EXPECT_EQ(districts(), QString());
    {
        UnitOfWork reading(module->connection(), UnitOfWork::Access::Reads);
        {
            UnitOfWork inner(module->connection(), UnitOfWork::Access::Reads);
            EXPECT_TRUE(inner.isActive());
            EXPECT_TRUE(inner.commit().ok());
        }
        EXPECT_TRUE(reading.commit().ok());
    }
}

// The server ends the connection (it restarted, or the session was ended): the command fails
// with nothing stored, the user is told once, and the same connection — every dataset and
// window on it — works again, its work tables included.
TEST_F(UnitOfWorkTest, ALostConnectionIsToldOnceAndOpenedAgain)
{
    QSqlDatabase connection = module->connection();
    if (postgres()) {
        const QString pid = scalar(QStringLiteral("SELECT pg_backend_pid()"));
        QSqlDatabase other = server->open(module->connectedDatabase()).value();
        ASSERT_TRUE(other.isOpen());
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
        // Bounded wait until the server process is gone.
        for (int i = 0; i < 1000; ++i) {
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)) && q.next());
            if (q.value(0).toInt() == 0)
                break;
        }
        platform::DatabaseServer::closeConnection(other);
    } else {
        connection.close(); // the embedded engine's connections end only this way
    }
    Outcome lost;
    {
        UnitOfWork unit(connection);
        unit.fail(add("十"));
        lost = unit.commit();
    }
    ASSERT_FALSE(lost.ok());
    module->reportError(lost);
    ASSERT_EQ(messages.shownTexts().size(), 1);
    EXPECT_TRUE(messages.shownTexts()[0].startsWith(
        QStringLiteral("与服务器的连接已断开，本次操作没有保存。已重新连接服务器，请再做一次刚才的操作。")))
        << messages.shownTexts()[0].toStdString();
    if (postgres()) {
        // A later report of the failure on the connection that ended tells nothing more.
        module->reportError(lost);
        EXPECT_EQ(messages.shownTexts().size(), 1);
    }

    {
        UnitOfWork again(connection);
        ASSERT_TRUE(add("十").ok());
        EXPECT_TRUE(again.commit().ok());
    }
    EXPECT_EQ(districts(), QStringLiteral("十"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM ptemp3")), QStringLiteral("0"));
}
