// Titles of the size columns: every size group one line, or one goods item's sizes.

#include "TestSupport.h"

#include "documents/core/SizeMatrix.h"

// Two size groups of four and six sizes; 衬衫 takes 上衣 but lists only three of its four sizes, 围巾
// has no group, and G3 has no type.
class SizeMatrixTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        sql("INSERT INTO Sizegroup (No, SizeGroup) VALUES ('01', '上衣')");
        sql("INSERT INTO Sizegroup (No, SizeGroup) VALUES ('02', '裤子')");
        // Each group numbers its sizes from 1 in the order they are added, which is why `no` is
        // reset before the second group.
        int no = 0;
        for (const char *size : {"S", "M", "L", "XL"})
            sql(QStringLiteral("INSERT INTO sizegrooupsize (no, Sizegroup, size) VALUES (%1, '上衣', '%2')").arg(++no).arg(size));
        no = 0;
        for (const char *size : {"28", "29", "30", "31", "32", "33"})
            sql(QStringLiteral("INSERT INTO sizegrooupsize (no, Sizegroup, size) VALUES (%1, '裤子', '%2')").arg(++no).arg(size));
        sql("INSERT INTO GoodsType (GoodType, SizeGroup) VALUES ('衬衫', '上衣')");
        for (const char *size : {"S", "M", "L"})
            sql(QStringLiteral("INSERT INTO GoodTypesize (goodstype, size) VALUES ('衬衫', '%1')").arg(size));
        sql("INSERT INTO GoodsType (GoodType) VALUES ('围巾')");
        sql("INSERT INTO 货品 (goodsid, goodstype) VALUES ('G1', '衬衫')");
        sql("INSERT INTO 货品 (goodsid, goodstype) VALUES ('G2', '围巾')");
        sql("INSERT INTO 货品 (goodsid) VALUES ('G3')");
    }
};

TEST_F(SizeMatrixTest, EachColumnShowsThatSizeOfEveryGroup)
{
    documents::SizeMatrix matrix(*module);
    matrix.read();
    // The column count is the largest group's six sizes, not the four of 上衣.
    EXPECT_EQ(matrix.columnCount(), 6);
    EXPECT_EQ(matrix.groupCount(), 2);
    // Each title joins the size at that position of every group by "\r", with a space where a
    // group has no size there, so 上衣 shows " " in columns five and six.
    EXPECT_EQ(matrix.groupTitles().mid(0, 6), (QStringList{"S\r28", "M\r29", "L\r30", "XL\r31", " \r32", " \r33"}));
}

TEST_F(SizeMatrixTest, GoodsTitlesAreItsTypesSizesThenUndefined)
{
    struct Case {
        const char *goodsid;
        QStringList titles;
    };
    // Each case expects six titles, one per size column, and positions past the type's own sizes
    // read 未定义.
    const Case cases[] = {
        {"G1", {"S", "M", "L", "未定义", "未定义", "未定义"}},
        {"g1", {"S", "M", "L", "未定义", "未定义", "未定义"}}, // codes ignore letter case
        {"G2", {"未定义", "未定义", "未定义", "未定义", "未定义", "未定义"}}, // a type without sizes
        {"G3", {"未定义", "未定义", "未定义", "未定义", "未定义", "未定义"}}, // no type
        {"none", {"未定义", "未定义", "未定义", "未定义", "未定义", "未定义"}},
    };
    documents::SizeMatrix matrix(*module);
    matrix.read();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.goodsid);
        EXPECT_EQ(matrix.goodsTitles(QString::fromUtf8(c.goodsid)), c.titles);
    }
}
