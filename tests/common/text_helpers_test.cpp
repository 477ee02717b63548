/*
 * Fixes the behaviour of the small text functions: padding, accent and case folding, joining and
 * splitting of lines, trimming, and multiplicities in UML form. Case and accent folding follow a
 * table for Latin-1 rather than full Unicode rules, so the expected strings list letters that stay
 * unchanged as well as those that change. Several tests also check that two functions agree, such
 * as SplitLines with JoinLines.
 */
#include <gtest/gtest.h>

#include "common/text_helpers.h"

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

// The result has exactly the width asked for, and a zero or negative width gives an empty string.
TEST(TextHelpers, PadToWidthCutsOrPads)
{
    EXPECT_EQ(PadToWidth(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
    EXPECT_EQ(PadToWidth(QStringLiteral("abcdef"), 4), QStringLiteral("abcd"));
    EXPECT_EQ(PadToWidth(QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(PadToWidth(QStringLiteral("abc"), -3), QString());
    EXPECT_EQ(PadToWidth(QString(), 3), QStringLiteral("   "));
}

// A comma is added just where one is missing at either end. A lone "," serves as both ends and
// stays single, and empty text stays empty.
TEST(TextHelpers, EncloseInCommas)
{
    const struct { const char16_t* in; const char16_t* out; } cases[] = {
        {u"a,b", u",a,b,"}, {u",a", u",a,"}, {u"a,", u",a,"}, {u",", u","}, {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncloseInCommas(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
}

// One letter replaces one letter, so the length is kept: Æ becomes A, not AE. Two entries are easy
// to get wrong: Ð gives a small d, and ð gives o.
TEST(TextHelpers, RemoveAccentsMapsEachLatin1LetterToOneLetter)
{
    EXPECT_EQ(RemoveAccents(QStringLiteral("ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖÙÚÛÜÝ")),
              QStringLiteral("AAAAAAACEEEEIIIIdNOOOOOUUUUY"));
    EXPECT_EQ(RemoveAccents(QStringLiteral("àáâãäåæçèéêëìíîïðñòóôõöùúûüýÿ")),
              QStringLiteral("aaaaaaaceeeeiiiionooooouuuuyy"));
    // Letters without a one-letter equivalent, and everything outside Latin-1, stay.
    EXPECT_EQ(RemoveAccents(QStringLiteral("×ØÞß÷øþŒœŸ€")), QStringLiteral("×ØÞß÷øþŒœŸ€"));
}

TEST(TextHelpers, ToLowerCaseWithAndWithoutAccentRemoval)
{
    EXPECT_EQ(ToLowerCase(QStringLiteral("ÉLÈVE")), QStringLiteral("élève"));
    EXPECT_EQ(ToLowerCase(QStringLiteral("ÉLÈVE"), true), QStringLiteral("eleve"));
    // Ÿ is U+0178, outside Latin-1, yet it folds to ÿ. With accent removal it is left as it is,
    // neither lowered nor stripped.
    EXPECT_EQ(ToLowerCase(QStringLiteral("Ÿ")), QStringLiteral("ÿ"));
    EXPECT_EQ(ToLowerCase(QStringLiteral("Ÿ"), true), QStringLiteral("Ÿ"));
    // Ø and Þ stay although Latin-1 has small forms of them.
    EXPECT_EQ(ToLowerCase(QStringLiteral("ØÞ×")), QStringLiteral("ØÞ×"));
    EXPECT_EQ(ToLowerCase(QStringLiteral("ØÞ"), true), QStringLiteral("ØÞ"));
    EXPECT_EQ(ToLowerCase(QStringLiteral("ABCxyz_Ù")), QStringLiteral("abcxyz_ù"));
    // Letters outside Latin-1 are not folded by the program's table.
    EXPECT_EQ(ToLowerCase(QStringLiteral("ŒΣ")), QStringLiteral("ŒΣ"));
}

// Trailing spaces of the first text are ignored, but a leading space or a trailing tab counts. The
// second text is expected in small letters already. Neither may be a mere prefix of the other,
// hence "client" against "clients" both ways round.
TEST(TextHelpers, ANameComparedLowerCasedWithoutItsTrailingSpaces)
{
    struct Case { const char16_t* text; const char16_t* lowered; bool same; };
    const Case cases[] = {
        {u"Élève  ", u"élève", true},  {u"ÉLÈVE", u"élève", true}, {u"Élève", u"eleve", false},
        {u"Ÿ", u"ÿ", true},            {u"ØÞ×", u"ØÞ×", true},     {u"Œ", u"œ", false},
        {u" client", u"client", false}, {u"client\t", u"client", false}, {u"   ", u"", true},
        {u"clients", u"client", false}, {u"client", u"clients", false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text), lowered = QString::fromUtf16(c.lowered);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(IsLowerCasedTrimmedRight(text, lowered), c.same);
        // The direct comparison must agree with lowering and trimming first, so a change to the
        // folding table has to reach both.
        EXPECT_EQ(TrimRightSpaces(ToLowerCase(text)) == lowered, c.same) << "the answer of the strings made";
    }
}

TEST(TextHelpers, ToUpperCase)
{
    EXPECT_EQ(ToUpperCase(QStringLiteral("ÿ")), QStringLiteral("Ÿ"));
    EXPECT_EQ(ToUpperCase(QStringLiteral("ß")), QStringLiteral("ß"));
    // These three stay as they are. Shifting by 32, as for the other Latin-1 letters, would turn ÷
    // into ×.
    EXPECT_EQ(ToUpperCase(QStringLiteral("élève÷øþ")), QStringLiteral("ÉLÈVE÷øþ"));
}

// The flag decides about leading empty lines: true keeps the first CRLF, false drops it. Empty
// lines after the first text are kept either way.
TEST(TextHelpers, JoinLines)
{
    const QStringList lines{QString(), QStringLiteral("a"), QString(), QStringLiteral("b")};
    EXPECT_EQ(JoinLines(lines, false), QStringLiteral("a") + CRLF + CRLF + QStringLiteral("b"));
    EXPECT_EQ(JoinLines(lines, true), CRLF + QStringLiteral("a") + CRLF + CRLF + QStringLiteral("b"));
    EXPECT_EQ(JoinLines({}, true), QString());
    EXPECT_EQ(JoinLines({QString(), QString()}, false), QString());
}

// A line feed without a carriage return does not break the line and is dropped: "a\nb" gives "ab".
// A closing CRLF adds an empty last line, a closing CR alone does not. Empty text gives no line at
// all, while "\n" gives one empty line.
TEST(TextHelpers, SplitLines)
{
    const struct { QString in; QStringList out; } cases[] = {
        {QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r\n"), {QStringLiteral("a"), QString()}},
        {QStringLiteral("a\r"), {QStringLiteral("a")}},
        {QStringLiteral("a\nb"), {QStringLiteral("ab")}},
        {QStringLiteral("\n"), {QString()}},
        {QString(), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitLines(c.in), c.out) << c.in.toStdString();
}

// Needs true: with false the leading empty line would be lost in the joined text and could not
// come back.
TEST(TextHelpers, SplitLinesUndoesJoinLines)
{
    const QStringList lines{QString(), QStringLiteral("x"), QString(), QStringLiteral("y z")};
    EXPECT_EQ(SplitLines(JoinLines(lines, true)), lines);
}

TEST(TextHelpers, TrimSpacesTouchesOnlyU0020)
{
    EXPECT_EQ(TrimSpaces(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(TrimSpaces(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));
    EXPECT_EQ(TrimRightSpaces(QStringLiteral("  a  ")), QStringLiteral("  a"));
    EXPECT_EQ(TrimSpaces(QStringLiteral("   ")), QString());
}

// Codes 0 to 3 have fixed texts and 4 uses the two bounds. A small n becomes *, a capital N is
// kept; if one bound is empty the other stands alone, without dots. The simplified form shortens
// "1..*" and "2..*" to "*", which is also the answer for the unknown code 9.
TEST(TextHelpers, CardinaliteToUml)
{
    const struct { int code; const char* lo; const char* hi; bool simplified; const char* out; } cases[] = {
        {0, "", "", false, "0..1"},
        {1, "", "", false, "1"},
        {2, "", "", false, "*"},
        {3, "", "", false, "1..*"},
        {3, "", "", true, "*"},
        {4, "2", "n", false, "2..*"},
        {4, "2", "n", true, "*"},
        {4, "", "5", false, "5"},
        {4, "3", "", false, "3"},
        {4, "N", "N", false, "N..N"},
        {4, "n", "7", false, "*..7"},
        {9, "", "", false, "*"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardinaliteToUml(c.code, QString::fromUtf8(c.lo), QString::fromUtf8(c.hi), c.simplified),
                  QString::fromUtf8(c.out))
            << c.code << " " << c.lo << " " << c.hi << " " << c.simplified;
}

// Simplified, codes 2 and 3 can no longer be told apart and share the result 5. Code 4 is judged
// by its bounds, so 1 and n give 4 just as code 3 does. An unknown code gives 0.
TEST(TextHelpers, CardinaliteUmlCode)
{
    EXPECT_EQ(CardinaliteUmlCode(0, {}, {}, false), 1);
    EXPECT_EQ(CardinaliteUmlCode(1, {}, {}, true), 2);
    EXPECT_EQ(CardinaliteUmlCode(2, {}, {}, false), 3);
    EXPECT_EQ(CardinaliteUmlCode(2, {}, {}, true), 5);
    EXPECT_EQ(CardinaliteUmlCode(3, {}, {}, false), 4);
    EXPECT_EQ(CardinaliteUmlCode(3, {}, {}, true), 5);
    EXPECT_EQ(CardinaliteUmlCode(4, QStringLiteral("0"), QStringLiteral("1"), false), 3);
    EXPECT_EQ(CardinaliteUmlCode(4, QStringLiteral("1"), QStringLiteral("n"), false), 4);
    EXPECT_EQ(CardinaliteUmlCode(-1, {}, {}, false), 0);
}
