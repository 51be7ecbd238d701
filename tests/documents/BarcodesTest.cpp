// What a scanned code names: found letter for letter, on the server the tests run on.

#include "TestSupport.h"

#include "documents/core/Barcodes.h"

using BarcodesTest = AccountSetTest;

TEST_F(BarcodesTest, ACodeNamesItsGoodsColourAndSizeLetterForLetter)
{
    sql(QStringLiteral("insert into barcode(barcode,goodsid,colorno,sizeindex) values('Ab-1','G1','R01',2),('AB-1','G2','K01',5)"));
    const struct {
        const char *code;
        const char *found; // goods,colour,size; empty: none
    } cases[] = {{"Ab-1", "G1,R01,2"}, {"AB-1", "G2,K01,5"}, {"ab-1", ""}, {"Ab-1 ", ""}, {"Ab", ""}};
    for (const auto &c : cases) {
        const auto found = documents::findBarcode(*module, QString::fromUtf8(c.code));
        ASSERT_TRUE(found.ok()) << found.error().toStdString();
        const QString shown = found.value() ? QStringLiteral("%1,%2,%3").arg(found.value()->goodsid, found.value()->colorno).arg(found.value()->sizeIndex)
                                            : QString();
        EXPECT_EQ(shown, QString::fromUtf8(c.found)) << c.code;
    }
}
