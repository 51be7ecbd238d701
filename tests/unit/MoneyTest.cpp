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
    // Display rounds to two decimals with thousands separators, halves going up (0.005 shows 0.01,
    // 1234567.125 shows 1,234,567.13); plain keeps every decimal, drops trailing zeros and has no
    // separators.
    const Case cases[] = {
        {1234.5, "1,234.50", "1234.5"}, {-80, "-80.00", "-80"}, {0.25, "0.25", "0.25"},
        {0.005, "0.01", "0.005"},       {1234567.125, "1,234,567.13", "1234567.125"}, {0, "0.00", "0"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Money::fromDouble(c.value).toDisplayString().toStdString(), c.display) << c.value;
        EXPECT_EQ(Money::fromDouble(c.value).toPlainString().toStdString(), c.plain) << c.value;
    }
    // One unit is a ten-thousandth: 1234.56 gives 12345600 units. Separators are accepted, and a
    // null variant reads as zero.
    EXPECT_EQ(Money::fromVariant(QStringLiteral("1,234.56")).units(), 12345600);
    EXPECT_EQ(Money::fromVariant(QVariant()).units(), 0);
}

TEST(Money, TenThousandDimesMakeExactlyOneThousand)
{
    Money sum;
    // Summed as doubles, 0.1 drifts; as units each is 1000, so 10000 additions give exactly
    // 10000000 units, which is 1000.
    for (int i = 0; i < 10000; ++i)
        sum += Money::fromDouble(0.1);
    EXPECT_EQ(sum, Money::fromDouble(1000));
    // 87.5 times 3 is 262.5, with no trailing zero in plain form.
    EXPECT_EQ(Money::fromDouble(87.5).times(3).toPlainString(), QStringLiteral("262.5"));
}

// What a person types into a numeric cell or box: accepted with its value, or refused.
TEST(TypedNumbers, AcceptedOrRefusedNeverWrapped)
{
    using store::ColumnType;
    struct Case {
        ColumnType type;
        const char *typed;
        const char *stored; // the value as plain text; nullptr: refused
    };
    // Full-width digits and signs count as ordinary ones. Integers must fit 32 bits, with no
    // fraction or exponent. Money takes at most four decimals and at most 99999999999.9999 in
    // size. Exponents, nan, inf and trailing text are refused. Text takes anything as typed.
    const Case cases[] = {
        {ColumnType::Integer, "5", "5"},
        {ColumnType::Integer, " -12 ", "-12"},            // negative sizes (stocktaking)
        {ColumnType::Integer, "５", "5"},                  // full-width digits
        {ColumnType::Integer, "－３", "-3"},
        {ColumnType::Integer, "2147483647", "2147483647"},
        {ColumnType::Integer, "-2147483648", "-2147483648"},
        {ColumnType::Integer, "2147483648", nullptr},
        {ColumnType::Integer, "99999999999", nullptr},
        {ColumnType::Integer, "99999999999999999999999", nullptr},
        {ColumnType::Integer, "abc", nullptr},
        {ColumnType::Integer, "1.5", nullptr},
        {ColumnType::Integer, "1e3", nullptr},
        {ColumnType::Integer, "-", nullptr},
        {ColumnType::Integer, "", ""},                     // emptied: null
        {ColumnType::Money, "12.5", "12.5"},
        {ColumnType::Money, "１２.５", "12.5"},
        {ColumnType::Money, "1,234.56", "1234.56"},
        {ColumnType::Money, "0.0001", "0.0001"},
        {ColumnType::Money, "1.50000", "1.5"},             // zeros after the fourth decimal change nothing
        {ColumnType::Money, "-0.00010", "-0.0001"},
        {ColumnType::Money, "0.00015", nullptr},           // a fifth decimal is refused, never rounded
        {ColumnType::Money, "0.00005", nullptr},
        {ColumnType::Money, "-0.00005", nullptr},
        {ColumnType::Money, "1,234.56781", nullptr},
        {ColumnType::Money, "99999999999.9999", "99999999999.9999"},
        {ColumnType::Money, "-99999999999.9999", "-99999999999.9999"},
        {ColumnType::Money, "99999999999.99995", nullptr},
        {ColumnType::Money, "100000000000", nullptr},
        {ColumnType::Money, "1e20", nullptr},
        {ColumnType::Money, "nan", nullptr},
        {ColumnType::Money, "inf", nullptr},
        {ColumnType::Money, "12.5元", nullptr},
        {ColumnType::Number, "8", "8"},
        {ColumnType::Number, "8.5", "8.5"},
        {ColumnType::Number, "1e20", nullptr},
        {ColumnType::Number, "NaN", nullptr},
        {ColumnType::Text, "1e20", "1e20"},
    };
    // A refused input must fail with a message that contains what was typed.
    for (const Case &c : cases) {
        const store::Fetched<QVariant> read = store::readTyped(c.type, QString::fromUtf8(c.typed));
        if (!c.stored) {
            EXPECT_FALSE(read.ok()) << c.typed;
            EXPECT_TRUE(read.error().contains(QString::fromUtf8(c.typed))) << "the message names the input";
            continue;
        }
        ASSERT_TRUE(read.ok()) << c.typed << ": " << read.error().toStdString();
        // A null read compares as an empty text; money goes through its plain form, so "1.50000"
        // and "1.5" both give 1.5.
        const QString stored = read.value().isNull() ? QString()
                               : c.type == ColumnType::Money ? Money::fromVariant(read.value()).toPlainString()
                                                             : read.value().toString();
        EXPECT_EQ(stored.toStdString(), c.stored) << c.typed;
    }
}

TEST(TypedNumbers, SumsAndProductsThatDoNotFitAreRefused)
{
    // Sums are taken wide and checked against the 32-bit range: 2147483647 + 2 lies past it and
    // gives nullopt.
    EXPECT_EQ(store::checkedWholeSum({2, 0, 5}), 7);
    EXPECT_EQ(store::checkedWholeSum({-3, 1}), -2);
    EXPECT_EQ(store::checkedWholeSum({2147483647, 2}), std::nullopt); // would wrap to a wrong quantity
    EXPECT_EQ(store::checkedWholeSum({-2147483648LL, -1}), std::nullopt);
    EXPECT_EQ(Money::fromDouble(12.5).checkedTimes(7), Money::fromDouble(87.5));
    // Doubling 99999999999 does not fit and gives nullopt, and so does a NaN multiplier, instead
    // of a wrong amount.
    EXPECT_EQ(Money::fromDouble(99999999999).checkedTimes(2), std::nullopt);
    EXPECT_EQ(Money::fromDouble(1).checkedTimes(std::nan("")), std::nullopt);
}
