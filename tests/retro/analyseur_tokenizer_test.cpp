// The analyser's tokenizer: keyword matching with blanking, spans, names, error state.
#include <gtest/gtest.h>

#include "retro/analyseur_ldd.h"

namespace {

// The script is empty: the tests give their text through Normalise and then move the cursor
// themselves, without a full analysis.
CAnalyseurLDD MakeAnalyser(const QString& quotes = QString())
{
    return CAnalyseurLDD(QString(), 1, quotes, SgbdPerso());
}

TEST(AnalyseurTokenizer, AMatchBlanksTheKeywordAndAFailureLeavesTheCursor)
{
    CAnalyseurLDD a(QString(), 1, QString(), SgbdPerso());
    a.Normalise(QStringLiteral("  create   table t(a)"));
    EXPECT_EQ(a.strTravail, QStringLiteral("create table t(a)"));
    // The keyword has to stand at the cursor. TABLE comes later in the text, so the match fails
    // and the cursor stays at 0.
    EXPECT_FALSE(a.MatchKeyword(QStringLiteral("TABLE"), CAnalyseurLDD::SCAN_SPANS));
    EXPECT_EQ(a.nCurseur, 0);
    EXPECT_TRUE(a.MatchKeyword(QStringLiteral("CREATE TABLE"), CAnalyseurLDD::SCAN_RIEN));
    // "create table" fills positions 0 to 11 and the blank at 12 was there already, which makes 13
    // blanks. Blanking keeps the length of the text, so positions noted before stay valid. The
    // cursor stops at 12, just after the keyword.
    EXPECT_EQ(a.strTravail, QString(13, u' ') + QStringLiteral("t(a)"));
    EXPECT_EQ(a.nCurseur, 12);
    EXPECT_EQ(a.strDernierMot, QStringLiteral("create table"));
}

TEST(AnalyseurTokenizer, ATokenIsCutBeforeItsTerminatorWhichCanBePutBack)
{
    CAnalyseurLDD a = MakeAnalyser(QStringLiteral("\""));
    a.Normalise(QStringLiteral("\"a,b\" , c"));
    a.MarkSpanStart();
    // The comma at position 2 is inside quotes and is stepped over; the one at 6 is found. The
    // result is the index in the list of terminators, hence 0.
    EXPECT_EQ(a.ScanTo({QStringLiteral(",")}, CAnalyseurLDD::SCAN_SPANS), 0);
    a.MarkSpanEnd();
    EXPECT_EQ(a.TakeToken(), QStringLiteral("\"a,b\" "));
    a.RestoreKeyword();
    // TakeToken has blanked the six characters it returned, and RestoreKeyword has put the comma
    // back at 6 with the cursor on it, so that the next reader can still see it.
    EXPECT_EQ(a.strTravail, QStringLiteral("      , c"));
    EXPECT_EQ(a.nCurseur, 6);

    // Nothing found: the span runs to the end of the text.
    a.nCurseur = 7;
    a.MarkSpanStart();
    EXPECT_EQ(a.ScanTo({QStringLiteral(";")}, CAnalyseurLDD::SCAN_SPANS), CAnalyseurLDD::SCAN_FIN);
    a.MarkSpanEnd();
    // The cursor started on the blank at 7, yet the token has no leading blank. A trailing blank
    // is kept, as in the first token.
    EXPECT_EQ(a.TakeToken(), QStringLiteral("c"));
}

TEST(AnalyseurTokenizer, ScansStepOverStringsCommentsAndGroupsAsAsked)
{
    CAnalyseurLDD a = MakeAnalyser();
    a.Normalise(QStringLiteral("'a;b' /* ; */ (;) ; x"));
    EXPECT_EQ(a.ScanTo({QStringLiteral(";")}, CAnalyseurLDD::SCAN_SPANS | CAnalyseurLDD::SCAN_PARENTHESES), 0);
    // The semicolons at 2, 9 and 15 lie in the string, the comment and the group, so the scan
    // stops at 18.
    EXPECT_EQ(a.nCurseur, 18);

    a.Normalise(QStringLiteral("t AS SELECT 1; CREATE TABLE u (a INT)"));
    // The semicolon at 13 comes before any parenthesis and stops the scan with its own code.
    // Without that flag the scan would run on to the parenthesis of table u, in the next
    // statement.
    EXPECT_EQ(a.ScanTo({QStringLiteral("(")}, CAnalyseurLDD::SCAN_SPANS | CAnalyseurLDD::SCAN_ARRET_POINT_VIRGULE),
              CAnalyseurLDD::SCAN_POINT_VIRGULE);
    EXPECT_EQ(a.nCurseur, 13);
}

TEST(AnalyseurTokenizer, ParenthesesAreSkippedWholeOrReported)
{
    CAnalyseurLDD a = MakeAnalyser();
    a.Normalise(QStringLiteral("(a(b)(c))d"));
    EXPECT_TRUE(a.SkipParentheses());
    // The inner groups are counted, and the cursor ends just after the parenthesis that closes the
    // first one.
    EXPECT_EQ(a.strTravail.at(a.nCurseur), u'd');

    // The only closing parenthesis belongs to the inner group, so the outer one stays open and is
    // quoted from its start.
    a.Normalise(QStringLiteral("(a(b)"));
    EXPECT_FALSE(a.SkipParentheses());
    EXPECT_EQ(a.strErreur, QStringLiteral("Parenthèse fermante manquante"));
    EXPECT_EQ(a.strContexteErreur, QStringLiteral("(a(b)"));
}

TEST(AnalyseurTokenizer, NamesLoseTheirQuotesAndTheirSchema)
{
    struct Case {
        QString quotes;
        QString written;
        QString name;
        // The value UnquoteName returns. An unclosed quote, as in "[a", is no quoting: the name
        // stays as it is and the result is false. A dot separates a schema only outside quotes, so
        // "my.table" in quotes stays whole.
        bool quoted;
    };
    const Case cases[] = {
        {QStringLiteral("[]"), QStringLiteral("  [Nom client]  "), QStringLiteral("Nom client"), true},
        {QStringLiteral("[]"), QStringLiteral(" nom "), QStringLiteral("nom"), false},
        {QStringLiteral("[]"), QStringLiteral("[a"), QStringLiteral("[a"), false},
        {QStringLiteral("[]"), QStringLiteral("[a]]b]"), QStringLiteral("a]b"), true},
        {QStringLiteral("[]"), QStringLiteral("[dbo].[Album]"), QStringLiteral("Album"), true},
        {QStringLiteral("\""), QStringLiteral("\"a\"\"b\""), QStringLiteral("a\"b"), true},
        {QStringLiteral("\""), QStringLiteral("public.client"), QStringLiteral("client"), false},
        {QStringLiteral("\""), QStringLiteral("\"my.table\""), QStringLiteral("my.table"), true},
        // The quotes of every system are understood, mixed, whatever the setting.
        {QString(), QStringLiteral("\"T\""), QStringLiteral("T"), true},
        {QString(), QStringLiteral("[dbo].`Nom client`"), QStringLiteral("Nom client"), true},
        {QStringLiteral("\""), QStringLiteral("[a]]b]"), QStringLiteral("a]b"), true},
        {QStringLiteral("[]"), QStringLiteral("\"a\" "), QStringLiteral("a"), true},
        {QString(), QStringLiteral("\"a"), QStringLiteral("\"a"), false},
    };
    for (const Case& c : cases) {
        CAnalyseurLDD a = MakeAnalyser(c.quotes);
        // UnquoteName changes its argument, and the cases are const, so it works on a copy.
        QString name = c.written;
        EXPECT_EQ(a.UnquoteName(name), c.quoted) << c.written.toStdString();
        EXPECT_EQ(name, c.name);
    }
}

TEST(AnalyseurTokenizer, TheFirstErrorWins)
{
    CAnalyseurLDD a = MakeAnalyser();
    EXPECT_EQ(a.ErrorText(), QString());
    a.SetError(QStringLiteral("contexte 1"), QStringLiteral("message 1"));
    // A later call leaves the first message and context alone, so an outer reader that fails in
    // turn does not hide where the trouble began.
    a.SetError(QStringLiteral("contexte 2"), QStringLiteral("message 2"));
    EXPECT_EQ(a.ErrorText(), QStringLiteral("message 1\n\ncontexte 1"));
}

TEST(AnalyseurTokenizer, ReservedWordsLeaveTypeNamesAndDefaultInPlace)
{
    CAnalyseurLDD a = MakeAnalyser();
    for (const char* word : {"VARCHAR", "INTEGER", "DATE", "DEFAULT", "CHAR", "SMALLINT"})
        EXPECT_FALSE(a.ReservedWords().contains(QLatin1String(word))) << word;
    for (const char* word : {"NULL", "CHECK", "REFERENCES", "IDENTITY"})
        EXPECT_TRUE(a.ReservedWords().contains(QLatin1String(word))) << word;

    QString text = QStringLiteral("MONTANT DEFAULT 0 check (x > 0) 'NULL' NULL");
    // CHECK is taken with its parentheses and loses the blank before them. The bare NULL is taken
    // too, but 'NULL' is a string and stays, as does DEFAULT with its value.
    EXPECT_EQ(a.TakeReservedWords(text), QStringLiteral("check(x > 0) NULL"));
    EXPECT_EQ(text, QStringLiteral("MONTANT DEFAULT 0 'NULL'"));
}

} // namespace
