// Lexical helpers of the analyser: spans, groups, keywords, replacements, blanks, line ends.
#include <gtest/gtest.h>

#include "common/text_helpers.h"
#include "retro/sql_text_scan.h"

namespace {

const SqlQuotes kDoubleQuote = SqlQuotes::FromSetting(QStringLiteral("\""));
const SqlQuotes kBrackets = SqlQuotes::FromSetting(QStringLiteral("[]"));
const SqlQuotes kMySql = {{}, {}, true, true};

TEST(SqlTextScan, QuotePairFromSetting)
{
    EXPECT_EQ(SqlQuotes::FromSetting(QString()).open, QString());
    EXPECT_EQ(kDoubleQuote.open, QStringLiteral("\""));
    EXPECT_EQ(kDoubleQuote.close, QStringLiteral("\""));
    EXPECT_EQ(kBrackets.open, QStringLiteral("["));
    EXPECT_EQ(kBrackets.close, QStringLiteral("]"));
    EXPECT_EQ(SqlQuotes::FromSetting(QStringLiteral("[]x")).close, QStringLiteral("]"));
}

TEST(SqlTextScan, SpansEndAfterTheirCloserAndKeepDoubledClosers)
{
    struct Case {
        QString text;
        SqlQuotes quotes;
        SqlSpanKind kind;
        int end;
        bool closed;
    };
    const Case cases[] = {
        {QStringLiteral("'it''s' x"), {}, SqlSpanKind::Chaine, 7, true},
        {QStringLiteral("\"a\"\"b\" x"), kDoubleQuote, SqlSpanKind::NomProtege, 6, true},
        {QStringLiteral("[a]]b] x"), kBrackets, SqlSpanKind::NomProtege, 6, true},
        {QStringLiteral("/* a */ x"), {}, SqlSpanKind::CommentaireBloc, 7, true},
        // "/*/" opens a comment; it does not close one.
        {QStringLiteral("/*/ x"), {}, SqlSpanKind::CommentaireBloc, 5, false},
        {QStringLiteral("-- a\r\nx"), {}, SqlSpanKind::CommentaireLigne, 6, true},
        {QStringLiteral("-- a"), {}, SqlSpanKind::CommentaireLigne, 4, true},
        {QStringLiteral("'abc"), {}, SqlSpanKind::Chaine, 4, false},
        {QStringLiteral("[abc"), kBrackets, SqlSpanKind::NomProtege, 4, false},
        // Whatever the setting, the quotes the systems write open quoted names; without
        // them a double quote is an ordinary character.
        {QStringLiteral("\"a\" x"), {}, SqlSpanKind::NomProtege, 3, true},
        {QStringLiteral("`a``b` x"), kDoubleQuote, SqlSpanKind::NomProtege, 6, true},
        {QStringLiteral("[a b] x"), kDoubleQuote, SqlSpanKind::NomProtege, 5, true},
        {QStringLiteral("\"a\""), {{}, {}, false}, SqlSpanKind::Aucun, 0, true},
        // A standard string keeps its backslash; MySQL's escapes the character after it.
        {QStringLiteral("'C:\\' x"), {}, SqlSpanKind::Chaine, 5, true},
        {QStringLiteral("'O\\'Brien' x"), kMySql, SqlSpanKind::Chaine, 10, true},
        {QStringLiteral("'C:\\\\' x"), kMySql, SqlSpanKind::Chaine, 6, true},
        {QStringLiteral("'a''b\\\\' x"), kMySql, SqlSpanKind::Chaine, 8, true},
        {QStringLiteral("'C:\\' x"), kMySql, SqlSpanKind::Chaine, 7, false},
    };
    for (const Case& c : cases) {
        const SqlSpan span = SqlSpanAt(c.text, 0, c.quotes, SPAN_TOUS);
        EXPECT_EQ(span.kind, c.kind) << c.text.toStdString();
        if (c.kind != SqlSpanKind::Aucun) {
            EXPECT_EQ(span.end, c.end) << c.text.toStdString();
            EXPECT_EQ(span.closed, c.closed) << c.text.toStdString();
        }
    }
}

TEST(SqlTextScan, UnclosedSpanMessages)
{
    EXPECT_EQ(UnclosedSpanMessage(SqlSpanKind::CommentaireBloc), QStringLiteral("Commentaire non fermé"));
    EXPECT_EQ(UnclosedSpanMessage(SqlSpanKind::Chaine), QStringLiteral("Chaîne non fermée"));
    EXPECT_EQ(UnclosedSpanMessage(SqlSpanKind::NomProtege), QStringLiteral("Nom protégé non fermé"));
}

TEST(SqlTextScan, GroupsCountNestingAndStepOverStrings)
{
    SqlGroupEnd group = SqlGroupEndAt(QStringLiteral("(a(b)(c))d"), 0, {});
    EXPECT_TRUE(group.closed);
    EXPECT_EQ(group.end, 9);

    group = SqlGroupEndAt(QStringLiteral("(a(b)"), 0, {});
    EXPECT_FALSE(group.closed);
    EXPECT_EQ(group.openSpan, SqlSpanKind::Aucun);

    // A parenthesis inside a string, a comment or a quoted name does not count.
    group = SqlGroupEndAt(QStringLiteral("(a ')' /* ) */ \")\" b)c"), 0, kDoubleQuote);
    EXPECT_TRUE(group.closed);
    EXPECT_EQ(group.end, 21);

    group = SqlGroupEndAt(QStringLiteral("(a 'b)"), 0, {});
    EXPECT_FALSE(group.closed);
    EXPECT_EQ(group.openSpan, SqlSpanKind::Chaine);
    EXPECT_EQ(group.openSpanPos, 3);
}

TEST(SqlTextScan, DeepNestingNeedsNoStack)
{
    const int depth = 200000;
    const QString text = QString(depth, u'(') + QString(depth, u')') + u'x';
    const SqlGroupEnd group = SqlGroupEndAt(text, 0, {});
    EXPECT_TRUE(group.closed);
    EXPECT_EQ(group.end, 2 * depth);
}

TEST(SqlTextScan, KeywordsIgnoreCaseAndMatchAnyWhiteSpaceBetweenWords)
{
    const QString keyword = QStringLiteral("CREATE TABLE");
    EXPECT_EQ(SqlKeywordAt(QStringLiteral("create   table t"), 0, keyword, {}), 14);
    EXPECT_EQ(SqlKeywordAt(QStringLiteral("CREATE\r\n\tTABLE t"), 0, keyword, {}), 14);
    EXPECT_EQ(SqlKeywordAt(QStringLiteral("CREATE TABLES t"), 0, keyword, {}), -1);
    EXPECT_EQ(SqlKeywordAt(QStringLiteral("XCREATE TABLE t"), 1, keyword, {}), -1);
    EXPECT_EQ(SqlKeywordAt(QStringLiteral("CREATETABLE t"), 0, keyword, {}), -1);
    // A keyword ending with "(" needs no boundary after it, one before it.
    EXPECT_EQ(SqlKeywordAt(QStringLiteral("primary key(a)"), 0, QStringLiteral("PRIMARY KEY("), {}), 12);
    EXPECT_EQ(SqlKeywordAt(QStringLiteral("xprimary key(a)"), 1, QStringLiteral("PRIMARY KEY("), {}), -1);
    // A quote character bounds a word.
    EXPECT_EQ(SqlKeywordAt(QStringLiteral("\"t\"ON x"), 3, QStringLiteral("ON"), kDoubleQuote), 5);
    EXPECT_EQ(SqlKeywordAt(QStringLiteral("IDX_PERSON x"), 8, QStringLiteral("ON"), {}), -1);
}

TEST(SqlTextScan, SearchesStepOverQuotedNamesStringsAndComments)
{
    const QString text = QStringLiteral("\"NOT NULL\" 'NOT NULL' /* NOT NULL */ -- NOT NULL\r\nNOT NULL");
    EXPECT_EQ(FindSqlKeyword(text, QStringLiteral("NOT NULL"), kDoubleQuote), 50);
    EXPECT_EQ(FindSqlKeyword(QStringLiteral("x NOT NULLABLE"), QStringLiteral("NOT NULL"), {}), -1);
    EXPECT_EQ(FindSqlKeyword(QStringLiteral("a -- x"), QStringLiteral("--"), {}, SPAN_NOM_PROTEGE), 2);
}

TEST(SqlTextScan, ReplacementMakesOnePassAndNeverRescansWhatItInserted)
{
    int count = 0;
    EXPECT_EQ(ReplaceSqlKeyword(QStringLiteral("a, 'a', /*a*/ a"), QStringLiteral("a"),
                                QStringLiteral("aa a"), {}, SPAN_TOUS, &count),
              QStringLiteral("aa a, 'a', /*a*/ aa a"));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ReplaceSqlKeyword(QStringLiteral("x NOT NULL y not  null"), QStringLiteral("NOT NULL"),
                                QString(), {}, SPAN_TOUS, &count),
              QStringLiteral("x  y "));
    EXPECT_EQ(count, 2);
}

TEST(SqlTextScan, BlanksCollapseOutsideSpansOnly)
{
    EXPECT_EQ(CollapseSqlBlanks(QStringLiteral("  a \t\r\n  b (c)  "), {}), QStringLiteral("a b(c)"));
    EXPECT_EQ(CollapseSqlBlanks(QStringLiteral("a  'x  y'  \"p  q\"  /* m  n */"), kDoubleQuote),
              QStringLiteral("a 'x  y' \"p  q\" /* m  n */"));
}

TEST(SqlTextScan, LineEndsBecomeCrLf)
{
    EXPECT_EQ(ToCrLfLineEnds(QStringLiteral("a\nb\rc\r\nd\n\re")),
              QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne"));
    EXPECT_EQ(ToCrLfLineEnds(QStringLiteral("a\n\rb")), QStringLiteral("a\r\n\r\nb"));
    // A script read for the second time (its CR LF ends already there) is not copied.
    const QString crlf = QStringLiteral("a\r\nb\r\n").repeated(3);
    EXPECT_EQ(ToCrLfLineEnds(crlf).constData(), crlf.constData());
    // Long scripts: the line ends are counted over blocks of characters, a CR LF pair may
    // straddle two blocks, and a block may hold nothing but line ends.
    const QString longCrlf = QString(32767, u'x') + crlf;
    EXPECT_EQ(ToCrLfLineEnds(longCrlf).constData(), longCrlf.constData());
    EXPECT_EQ(ToCrLfLineEnds(QString(70000, u'\n')), QStringLiteral("\r\n").repeated(70000));
    EXPECT_EQ(LineOfPosition(QStringLiteral("a\r\nb\r\nc"), 6), 3);
}

TEST(SqlTextScan, NamesCompareWithoutCaseUnlessBothAreQuoted)
{
    EXPECT_TRUE(SameSqlName(QStringLiteral("Client"), false, QStringLiteral("CLIENT"), false));
    EXPECT_TRUE(SameSqlName(QStringLiteral("Client"), true, QStringLiteral("client"), false));
    EXPECT_FALSE(SameSqlName(QStringLiteral("Client"), true, QStringLiteral("client"), true));
    EXPECT_TRUE(SameSqlName(QStringLiteral("Élève"), false, QStringLiteral("éLÈVE"), false));
}

// A line that begins with a statement's key word ends the statement before it only where
// that statement can end: not after a word or sign that asks for more.
TEST(SqlTextScan, AStatementLineEndsOnlyAStatementThatCanEnd)
{
    const struct {
        const char* text;
        bool ends;
    } cases[] = {
        {"ALTER TABLE t ADD c INT\nCREATE TABLE u (a INT)", true},
        {"ALTER TABLE t ADD CONSTRAINT f FOREIGN KEY (a) REFERENCES p (id)\nSET NOCOUNT ON", true},
        {"... REFERENCES p (id) ON DELETE CASCADE\nUPDATE t SET a = 1", true},
        {"... REFERENCES p (id) ON DELETE\nSET NULL;", false},
        {"... REFERENCES p (id) ON DELETE  \r\n  SET DEFAULT;", false},
        {"... REFERENCES p (id) ON\nDELETE CASCADE;", false},
        {"... REFERENCES p (id) ON\nUPDATE NO ACTION;", false},
        {"... ON DELETE SET NULL ON UPDATE\nSET NULL;", false},
        {"ALTER TABLE t ADD a INT,\nDROP COLUMN b;", false},
        {"ALTER TABLE t ADD\nDROP INT;", false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(IsStatementLineAt(text, int(text.indexOf(u'\n'))), c.ends) << c.text;
    }
}

// A script written for MySQL or MariaDB says so by its dump header or its back quotes
// outside strings and comments; a string left open to the end closes when backslashes
// escape, and only then are backslashes read as escapes.
TEST(SqlTextScan, MySqlScriptsAreToldByTheirOwnMarks)
{
    EXPECT_TRUE(ScriptHasMySqlMarks(QStringLiteral("-- MySQL dump 10.13  Distrib 8.0.36\nCREATE TABLE t (a int);")));
    EXPECT_TRUE(ScriptHasMySqlMarks(QStringLiteral("\n-- MariaDB dump 10.19\n")));
    EXPECT_TRUE(ScriptHasMySqlMarks(QStringLiteral("INSERT INTO t VALUES ('a`b\\'', 1);\nCREATE TABLE `t` (a int);")));
    EXPECT_FALSE(ScriptHasMySqlMarks(QStringLiteral("-- run with `psql`\nCREATE TABLE t (p varchar(9) DEFAULT 'C:\\');")));
    EXPECT_FALSE(ScriptHasMySqlMarks(QStringLiteral("CREATE TABLE t (a text DEFAULT 'x`y');")));

    EXPECT_TRUE(ScriptNeedsBackslashEscapes(QStringLiteral("INSERT INTO t VALUES ('O\\'Brien');")));
    EXPECT_FALSE(ScriptNeedsBackslashEscapes(QStringLiteral("INSERT INTO t VALUES ('C:\\');")));
    EXPECT_FALSE(ScriptNeedsBackslashEscapes(QStringLiteral("INSERT INTO t VALUES ('abc);")));
    EXPECT_FALSE(ScriptNeedsBackslashEscapes(QStringLiteral("-- it's\nINSERT INTO t VALUES ('C:\\', 'D:\\');")));
}

} // namespace
