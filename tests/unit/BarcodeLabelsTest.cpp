// What the barcode labels of pieces show, read from the goods, colour lines, sizes and barcodes.

#include "TestSupport.h"

#include "store/BarcodeLabels.h"

namespace {

// Checks the labels built for pieces and for a whole goods item against one seeded shirt item G1
// with red and blue colour lines, sizes S, M and L, and three barcodes, two of them on red size
// index 2. SetUp seeds the rows after the base account set exists, and shown flattens each label
// to one pipe-joined row so a whole result compares as one string list. The expected rows count
// size indexes from 1 into the size group, and leave the barcode field empty where a colour and
// size has no code.
class BarcodeLabelsTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        sql(QStringLiteral("insert into GoodsType(GoodType,SizeGroup) values('衬衫','S-M-L')"));
        sql(QStringLiteral("insert into GoodTypesize(goodstype,size) values('衬衫','S'),('衬衫','M'),('衬衫','L')"));
        sql(QStringLiteral("insert into 货品(goodsid,name,unit,goodstype,retailprice) values('G1','衬衫甲','件','衬衫',128.5)"));
        sql(QStringLiteral("insert into 货品颜色(goodsID,colorNo,color) values('G1','R01','红'),('G1','B02','蓝')"));
        // Two codes for red M: the first stored is printed.
        sql(QStringLiteral("insert into barcode(barcode,goodsid,colorno,sizeindex) values"
                           "('G1R0102','G1','R01',2),('6901234','G1','R01',2),('G1B0201','G1','B02',1)"));
    }

    static QStringList shown(const QVector<store::BarcodeLabel> &labels)
    {
        QStringList rows;
        for (const store::BarcodeLabel &l : labels)
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                        .arg(l.goodsid, l.colour, l.size, l.barcode, l.name, l.retailPrice.toPlainString())
                        .arg(l.count);
        return rows;
    }
};

} // namespace

// The first and third requests differ only in case, so they merge into one red M label of 3 + 2 =
// 5 under the stored spelling G1 and R01; blue index 3 is L, which has no code.
TEST_F(BarcodeLabelsTest, PiecesAreMergedAndNamedWithTheirFirstCode)
{
    const auto labels = store::barcodeLabels(*module, {{QStringLiteral("G1"), QStringLiteral("R01"), 2, 3},
                                                       {QStringLiteral("G1"), QStringLiteral("B02"), 3, 1},
                                                       {QStringLiteral("g1"), QStringLiteral("r01"), 2, 2}});
    ASSERT_TRUE(labels.ok()) << labels.error().toStdString();
    EXPECT_EQ(shown(labels.value()), (QStringList{QStringLiteral("G1|红|M|G1R0102|衬衫甲|128.5|5"),
                                                  QStringLiteral("G1|蓝|L||衬衫甲|128.5|1")}));
    EXPECT_EQ(labels.value()[1].pieceText(), QStringLiteral("G1 蓝 L"));
}

// Six labels, colour by colour with sizes S, M, L within each; the count is 1 only for red M and
// blue S, the two pairs that have a code.
TEST_F(BarcodeLabelsTest, AGoodsItemOffersEveryColourAndSizeOneLabelWhereItHasACode)
{
    const auto labels = store::goodsLabels(*module, QStringLiteral("G1"));
    ASSERT_TRUE(labels.ok()) << labels.error().toStdString();
    EXPECT_EQ(shown(labels.value()),
              (QStringList{QStringLiteral("G1|红|S||衬衫甲|128.5|0"), QStringLiteral("G1|红|M|G1R0102|衬衫甲|128.5|1"),
                           QStringLiteral("G1|红|L||衬衫甲|128.5|0"), QStringLiteral("G1|蓝|S|G1B0201|衬衫甲|128.5|1"),
                           QStringLiteral("G1|蓝|M||衬衫甲|128.5|0"), QStringLiteral("G1|蓝|L||衬衫甲|128.5|0")}));
}
