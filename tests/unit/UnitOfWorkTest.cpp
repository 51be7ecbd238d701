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
