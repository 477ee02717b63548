/*
 * Pins down how integers and decimals become text and are read back. Output uses a decimal comma
 * and is padded on the left, integers to ten characters and decimals to sixteen. Reading does not
 * fail: it takes the number at the start of the text and gives 0 where there is none. The last
 * test chains both directions.
 */
#include <gtest/gtest.h>

#include <climits>

#include "common/number_helpers.h"

TEST(NumberHelpers, IntToTextAndZeroPadded)
{
    EXPECT_EQ(IntToText(-7), QStringLiteral("-7"));
    EXPECT_EQ(IntToText(0), QStringLiteral("0"));
    EXPECT_EQ(FormatZeroPadded(42), QStringLiteral("0000000042"));
    // The sign counts in the ten characters and the zeros go before it; INT_MIN already has eleven
    // and is not cut.
    EXPECT_EQ(FormatZeroPadded(-5), QStringLiteral("00000000-5"));
    EXPECT_EQ(FormatZeroPadded(INT_MIN), QStringLiteral("-2147483648"));
}

TEST(NumberHelpers, TextToIntReadsDecimalOnly)
{
    const struct { const char* in; int out; } cases[] = {
        {"010", 10}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"000", 0}, {"0x1F", 0},
        // Never octal nor hexadecimal, whatever precedes the digits.
        {"-010", -10}, {" 012", 12}, {"+7", 7}, {" -3 ", -3}, {"007", 7}, {"- 5", 0},
        // Values beyond the int range saturate.
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToInt(QString::fromUtf8(c.in)), c.out) << c.in;
}

TEST(NumberHelpers, FormatDecimalRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(FormatDecimal(2.5, 0), QString(15, QLatin1Char(' ')) + QStringLiteral("3"));
    // The double nearest 1.005 lies slightly below it, so rounding the binary value would give
    // 1,00.
    EXPECT_EQ(FormatDecimal(1.005, 2), QString(12, QLatin1Char(' ')) + QStringLiteral("1,01"));
    EXPECT_EQ(FormatDecimal(-2.5, 0), QString(14, QLatin1Char(' ')) + QStringLiteral("-3"));
    EXPECT_EQ(FormatDecimal(0, 3).trimmed(), QStringLiteral("0,000"));
    EXPECT_EQ(FormatDecimal(1e20, 1), QStringLiteral("100000000000000000000,0"));
}

TEST(NumberHelpers, ParseDecimal)
{
    // Spaces between digits are skipped, while a second comma ends the number: "1,234,5" reads as
    // 1.234.
    const struct { const char* in; double out; } cases[] = {
        {"1,5", 1.5}, {"1.5", 1.5}, {"1 234,5", 1234.5}, {"0,5", 0.5}, {"1,234,5", 1.234},
        {"", 0.0}, {"abc", 0.0}, {"-2,25", -2.25}, {"  7  ", 7.0}, {"1e3", 1000.0},
        {"nan", 0.0}, {"inf", 0.0}, {"0x10", 0.0}, {"000", 0.0}, {"12abc", 12.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseDecimal(QString::fromUtf8(c.in)), c.out) << c.in;
}

TEST(NumberHelpers, FormatThenParseRoundsToTheGivenDecimals)
{
    EXPECT_DOUBLE_EQ(ParseDecimal(FormatDecimal(3.14159, 2)), 3.14);
    EXPECT_DOUBLE_EQ(ParseDecimal(FormatDecimal(2.345, 2)), 2.35);
    EXPECT_DOUBLE_EQ(ParseDecimal(FormatDecimal(-2.345, 2)), -2.35);
    EXPECT_DOUBLE_EQ(ParseDecimal(FormatDecimal(7.5, 0)), 8.0);
}
