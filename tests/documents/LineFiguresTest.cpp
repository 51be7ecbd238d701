// The figures of a line: quantity from the sizes, the amount, and the sales discount in tenths.

#include "documents/core/SizeMatrix.h"

#include <gtest/gtest.h>

using documents::lineFigures;
using store::Money;

TEST(LineFiguresTest, QuantityDiscountAndAmountFollowTheSizesPriceAndRate)
{
    struct Case {
        QVector<int> sizes;
        double price;
        double rate;
        int quantity;
        const char *discount;
        const char *amount;
    };
    const Case cases[] = {
        {{2, 0, 5, 0}, 12.5, 0, 7, "0", "87.5"},        // an empty size counts as 0
        {{10}, 20, 8, 10, "40", "160"},                 // 8 tenths: the customer pays 80 %
        {{10}, 20, 10, 10, "0", "200"},                 // 10 tenths: no discount
        {{1, 2, 3, 4, 5, 6, 7, 8}, 1, 0, 36, "0", "36"}, // all eight sizes
        {{3}, 33.33, 8.5, 3, "14.9985", "84.9915"},     // four decimals, exact
        {{-5, -3}, 10, 0, -8, "0", "-80"},              // a reversal's negative line
        {{}, 10, 8, 0, "0", "0"},
    };
    for (const Case &c : cases) {
        const auto f = lineFigures(c.sizes, Money::fromDouble(c.price), c.rate);
        SCOPED_TRACE(c.amount);
        ASSERT_TRUE(f.ok()) << f.error().toStdString();
        EXPECT_EQ(f->quantity, c.quantity);
        EXPECT_EQ(f->discount.toPlainString(), QString::fromLatin1(c.discount));
        EXPECT_EQ(f->amount.toPlainString(), QString::fromLatin1(c.amount));
    }
}
