/*
 * Checks the reserved-word table and the functions that turn a free-form name into an SQL
 * identifier. A name given to MakeSqlName first loses the parts between mask characters, then
 * takes a style as in NormaliseName, and the styled result is compared with the reserved words, a
 * match getting a trailing underscore. Quoting is a separate step with its own test. Inputs are
 * UTF-16 literals that S turns into QString, so accented letters reach the functions as single
 * code units.
 */
#include <gtest/gtest.h>

#include <QSet>

#include <string_view>
#include <thread>
#include <vector>

#include "sql_rules/sql_names.h"

namespace {

QString S(const char16_t* text) { return QString::fromUtf16(text); }

// Gives a view on the string's own code units, so that "<" compares plain 16-bit values with no
// locale involved. Nothing is copied: the string must outlive the view.
std::u16string_view units(const QString& s)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
}

} // namespace

TEST(SqlReservedWords, ThreeHundredAndOneLowerCaseWordsInStrictCodeUnitOrder)
{
    InitSqlReservedWords();
    const auto& words = SqlReservedWords();
    // ASSERT stops the test on a wrong size, because front() and back() on an empty table would be
    // undefined.
    ASSERT_EQ(words.size(), 301u);
    EXPECT_EQ(words.front(), QStringLiteral("abs"));
    EXPECT_EQ(words.back(), QStringLiteral("year"));
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i], words[i].toLower()) << i;
        if (i > 0) {
            // Strictly less, so a duplicate fails as well as a misplaced word. A prefix sorts
            // before the longer word.
            EXPECT_LT(units(words[i - 1]), units(words[i]))
                << words[i - 1].toStdString() << " / " << words[i].toStdString();
        }
    }
}

TEST(SqlReservedWords, EveryWordIsFoundInAnyCaseAndNeighboursAreNot)
{
    const auto& words = SqlReservedWords();
    // The plural's expected result comes from the table itself, since adding "s" can produce
    // another reserved word.
    const QSet<QString> set(words.begin(), words.end());
    for (const QString& word : words) {
        EXPECT_TRUE(IsSqlReservedWord(word)) << word.toStdString();
        EXPECT_TRUE(IsSqlReservedWord(word.toUpper())) << word.toStdString();
        // Near misses on both sides of each word ("rows" and "values" are words too).
        const QString plural = word + QLatin1Char('s');
        EXPECT_EQ(IsSqlReservedWord(plural), set.contains(plural)) << plural.toStdString();
        // Swaps the last letter for "~", which sorts after the lower-case letters: "abs" becomes
        // "ab~", a miss that shares its beginning with a real entry.
        EXPECT_FALSE(IsSqlReservedWord(word.chopped(1) + QLatin1Char('~'))) << word.toStdString();
    }
    // Includes the edges of the order: "a" sorts before the first word "abs", "zzz" after the last
    // word "year", and "char_" is a mere prefix of "char_length".
    const struct { const char16_t* name; bool reserved; } cases[] = {
        {u"Select", true}, {u"CHAR_LENGTH", true}, {u"character", true}, {u"VAR_SAMP", true},
        {u"varchar", true}, {u"END-EXEC", true}, {u"end", true}, {u"ORDERS", false},
        {u"", false}, {u"a", false}, {u"zzz", false}, {u"_", false}, {u"abs ", false},
        {u"séléct", false}, {u"char_", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSqlReservedWord(S(c.name)), c.reserved) << S(c.name).toStdString();
}

TEST(SqlReservedWords, TableIsBuiltOnceAcrossThreads)
{
    std::vector<std::thread> threads;
    // Sized before the threads start, with one int per thread, so the threads write to separate
    // objects. A vector<bool> packs its bits and would make these writes race.
    std::vector<int> found(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &found] { found[std::size_t(t)] = IsSqlReservedWord(QStringLiteral("WHERE")); });
    // Joining must come before the comparison below: it makes the writes of the threads visible
    // here.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(found, std::vector<int>(8, 1));
}

TEST(SqlNames, NormaliseNameStyles)
{
    // Style 0 turns a run of other characters into one underscore but keeps case and dots. Styles
    // 1 and 2 also split where a small letter meets a capital, and replace the dot. Styles 3 and 4
    // join the words and change just their first letters, so "NOM client" gives "nOMClient". Style
    // 5 leaves the text alone.
    const struct {
        const char16_t* name;
        int style;
        const char16_t* expected;
    } cases[] = {
        {u"Nom client", 0, u"Nom_client"},
        {u"Nom client", 1, u"nom_client"},
        {u"Nom client", 2, u"NOM_CLIENT"},
        {u"Nom client", 3, u"nomClient"},
        {u"Nom client", 4, u"NomClient"},
        {u"Nom client", 5, u"Nom client"},
        {u"dateNaissance", 1, u"date_naissance"},
        {u"dateNaissance", 2, u"DATE_NAISSANCE"},
        {u"NOM client", 3, u"nOMClient"},
        {u"a - b", 0, u"a_b"},
        {u"prix.ttc", 0, u"prix.ttc"},
        {u"prix.ttc", 1, u"prix_ttc"},
        {u"prix.ttc", 2, u"PRIX_TTC"},
        {u"prix.ttc", 3, u"prixTtc"},
        {u"prix.ttc", 4, u"PrixTtc"},
        // Accented letters are letters of their case; other characters are class 0.
        {u"élèveÉtude", 1, u"élève_étude"},
        {u"élève", 2, u"ÉLÈVE"},
        {u"ÿ", 2, u"Ÿ"},
        {u"œuvre ßeta", 0, u"_uvre_eta"},
        {u"code_postal", 3, u"codePostal"},
        {u"__a__b__", 0, u"_a_b_"},
        {u"a___b", 5, u"a___b"},
        {u"2eme rang", 4, u"2emeRang"},
        {u"A_B", 1, u"a_b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseName(S(c.name), c.style, 0), S(c.expected))
            << S(c.name).toStdString() << " style " << c.style;
}

TEST(SqlNames, NormaliseNameStripsAccentsLast)
{
    EXPECT_EQ(NormaliseName(QStringLiteral("Élève Année"), 0, 1), QStringLiteral("Eleve_Annee"));
    // The style runs first and gives "ÉléveÂgé"; the accents are then removed from that result.
    EXPECT_EQ(NormaliseName(QStringLiteral("éléve âgé"), 4, 1), QStringLiteral("EleveAge"));
    EXPECT_EQ(NormaliseName(QStringLiteral("Élève"), 5, 1), QStringLiteral("Eleve"));
}

TEST(SqlNames, MakeSqlNameRemovesMaskedParts)
{
    // The first mask character opens a part and the second closes it; a single character does
    // both, so "(" alone finds no end in "Prix (TTC)". When a removed part had a blank on both
    // sides, one of them goes too.
    const struct {
        const char16_t* name;
        const char16_t* masks;
        const char16_t* expected;
    } cases[] = {
        {u"Prix [en euros] TTC", u"[]", u"Prix TTC"},
        {u"Prix (TTC)", u"(", u"Prix (TTC)"},
        {u"Prix |HT| net |x|", u"|", u"Prix net "},
        {u"[a]b[c]d", u"[]", u"bd"},
        {u"Prix[brut] net", u"[]", u"Prix net"},
        {u"Prix [brut]", u"[]", u"Prix "},
        {u"Prix ] [x", u"[]", u"Prix ] [x"},
        {u"a [b] c", u"[]x", u"a c"},
        {u"a [b] c", u"", u"a [b] c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeSqlName(S(c.name), 5, 0, 0, S(c.masks)), S(c.expected)) << S(c.name).toStdString();
    // Masking comes before the style.
    EXPECT_EQ(MakeSqlName(QStringLiteral("Prix [en euros] TTC"), 0, 0, 0, QStringLiteral("[]")),
              QStringLiteral("Prix_TTC"));
}

TEST(SqlNames, MakeSqlNameSuffixesReservedWords)
{
    EXPECT_EQ(MakeSqlName(QStringLiteral("ORDER"), 5, 0, 1, QString()), QStringLiteral("ORDER_"));
    EXPECT_EQ(MakeSqlName(QStringLiteral("order"), 5, 0, 1, QString()), QStringLiteral("order_"));
    EXPECT_EQ(MakeSqlName(QStringLiteral("ORDERS"), 5, 0, 1, QString()), QStringLiteral("ORDERS"));
    EXPECT_EQ(MakeSqlName(QStringLiteral("Select"), 5, 0, 1, QString()), QStringLiteral("Select_"));
    EXPECT_EQ(MakeSqlName(QStringLiteral("Select"), 5, 0, 0, QString()), QStringLiteral("Select"));
    // The check looks at the normalised name.
    EXPECT_EQ(MakeSqlName(QStringLiteral("user"), 2, 0, 1, QString()), QStringLiteral("USER_"));
    // Neither word is tested alone: style 0 gives "current_date", which is reserved.
    EXPECT_EQ(MakeSqlName(QStringLiteral("current date"), 0, 0, 1, QString()),
              QStringLiteral("current_date_"));
}

TEST(SqlNames, MakeSqlNameNeverGivesAnEmptyIdentifier)
{
    // Camel and Pascal case drop every character that is not a letter or a digit.
    EXPECT_EQ(MakeSqlName(QStringLiteral("---"), 3, 0, 1, QString()), QStringLiteral("_"));
    // Pascal case would leave nothing, and the expected text is what style 0 gives: an underscore
    // for "€ ", the dot, an underscore for " €".
    EXPECT_EQ(MakeSqlName(QStringLiteral("€ . €"), 4, 0, 1, QString()), QStringLiteral("_._"));
    EXPECT_EQ(MakeSqlName(QStringLiteral("[tout masqué]"), 1, 0, 1, QStringLiteral("[]")),
              QStringLiteral("_"));
    EXPECT_EQ(MakeSqlName(QStringLiteral("   "), 5, 0, 1, QString()), QStringLiteral("   "));
    // An empty name (no role, for instance) stays empty.
    EXPECT_EQ(MakeSqlName(QString(), 3, 0, 1, QString()), QString());
    EXPECT_EQ(MakeSqlName(QString(), 0, 0, 1, QString()), QString());
}

TEST(SqlNames, QuoteSqlName)
{
    // The first quote character opens and the second closes, or the first does both; further ones
    // are ignored. For "]]" the two brackets become four, between "[" and the final "]".
    const struct {
        const char16_t* name;
        const char16_t* quotes;
        const char16_t* expected;
    } cases[] = {
        {u"Client", u"q", u"qClientq"},
        {u"Client", u"[]", u"[Client]"},
        {u"Client", u"[]x", u"[Client]"},
        {u"Client", u"", u"Client"},
        {u"Client", u"\"", u"\"Client\""},
        // An embedded closing character is doubled; an opening one stays.
        {u"a\"b", u"\"", u"\"a\"\"b\""},
        {u"a`b", u"`", u"`a``b`"},
        {u"a]b", u"[]", u"[a]]b]"},
        {u"a[b", u"[]", u"[a[b]"},
        {u"]]", u"[]", u"[]]]]]"},
        {u"", u"\"", u"\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteSqlName(S(c.name), S(c.quotes)), S(c.expected)) << S(c.name).toStdString();
}
