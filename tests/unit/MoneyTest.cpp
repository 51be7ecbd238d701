// Exact money: display and plain forms, rounding, and no drift over many additions.

#include "store/Money.h"

#include <gtest/gtest.h>

using store::Money;

TEST(Money, FormsAndRounding)
{
    struct Case {
        double value;
        const char *display;
        const char *plain;
    };
    const Case cases[] = {
        {1234.5, "1,234.50", "1234.5"}, {-80, "-80.00", "-80"}, {0.25, "0.25", "0.25"},
        {0.005, "0.01", "0.005"},       {1234567.125, "1,234,567.13", "1234567.125"}, {0, "0.00", "0"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Money::fromDouble(c.value).toDisplayString().toStdString(), c.display) << c.value;
        EXPECT_EQ(Money::fromDouble(c.value).toPlainString().toStdString(), c.plain) << c.value;
    }
    EXPECT_EQ(Money::fromVariant(QStringLiteral("1,234.56")).units(), 12345600);
    EXPECT_EQ(Money::fromVariant(QVariant()).units(), 0);
}

TEST(Money, TenThousandDimesMakeExactlyOneThousand)
{
    Money sum;
    for (int i = 0; i < 10000; ++i)
        sum += Money::fromDouble(0.1);
    EXPECT_EQ(sum, Money::fromDouble(1000));
    EXPECT_EQ(Money::fromDouble(87.5).times(3).toPlainString(), QStringLiteral("262.5"));
}
