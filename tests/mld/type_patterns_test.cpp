#include <gtest/gtest.h>

#include "sql_rules/type_patterns.h"

namespace {
QString S(const char16_t* text) { return QString::fromUtf16(text); }
} // namespace

TEST(TypePatterns, FillTypePatternFillsSlotsByPosition)
{
    const struct {
        const char16_t* pattern;
        const char16_t* first;
        const char16_t* second;
        const char16_t* expected;
    } cases[] = {
        // The marker goes, the blank before it stays.
        {u"VARCHAR(?) \\50", u"30", u"", u"VARCHAR(30) "},
        // An unset length leaves its slot empty.
        {u"VARCHAR(?) \\50", u"?", u"", u"VARCHAR() "},
        {u"DECIMAL(?,?) \\15 \\2", u"10", u"3", u"DECIMAL(10,3)  "},
        // Unset precision with a scale: the scale goes into the second slot, never the first.
        {u"DECIMAL(?,?) \\15 \\2", u"?", u"2", u"DECIMAL(,2)  "},
        {u"DECIMAL(?,?)", u"12", u"?", u"DECIMAL(12,)"},
        {u"NUMERIC(?)", u"8", u"2", u"NUMERIC(8)"},
        // A run of "?" is one slot.
        {u"CHAR(??\?)", u"5", u"", u"CHAR(5)"},
        {u"X(??,??\?)", u"7", u"1", u"X(7,1)"},
        // Without a slot nothing is inserted; the markers still go.
        {u"TEXT \\40", u"30", u"", u"TEXT "},
        {u"", u"30", u"4", u""},
        // Slots beyond the second are removed.
        {u"A(?,?,?)", u"1", u"2", u"A(1,2,)"},
        {u"A(?,?)", u"1", u"", u"A(1,)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FillTypePattern(S(c.pattern), S(c.first), S(c.second)), S(c.expected))
            << S(c.pattern).toStdString() << " / " << S(c.first).toStdString() << " / "
            << S(c.second).toStdString();
}

TEST(TypePatterns, ExtractTypeNumbersReadsTheFirstTwoMarkers)
{
    int first = -7;
    int second = -7;
    EXPECT_EQ(ExtractTypeNumbers(QStringLiteral("DECIMAL(?,?) \\15 \\2"), first, second),
              QStringLiteral("DECIMAL(?,?)  "));
    EXPECT_EQ(first, 15);
    EXPECT_EQ(second, 2);

    // A third marker is removed all the same; its number is dropped.
    first = second = -7;
    EXPECT_EQ(ExtractTypeNumbers(QStringLiteral("a\\1b\\22c\\333d"), first, second),
              QStringLiteral("abcd"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 22);

    // A backslash before a letter: removed, the letter stays, the number read is 0.
    first = second = -7;
    EXPECT_EQ(ExtractTypeNumbers(QStringLiteral("VARCHAR(?) \\x"), first, second),
              QStringLiteral("VARCHAR(?) x"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, -7);

    // No marker: the text and both numbers are left as they were.
    first = second = -7;
    EXPECT_EQ(ExtractTypeNumbers(QStringLiteral("INTEGER"), first, second), QStringLiteral("INTEGER"));
    EXPECT_EQ(first, -7);
    EXPECT_EQ(second, -7);

    // Two backslashes in a row: the second is a marker of its own.
    first = second = -7;
    EXPECT_EQ(ExtractTypeNumbers(QStringLiteral("T\\\\9"), first, second), QStringLiteral("T"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 9);
}
