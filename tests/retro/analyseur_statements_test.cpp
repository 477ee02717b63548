// Statements and clauses: what a script gives, what stays untreated, and the parsers'
// errors message by message.
#include <gtest/gtest.h>

#include "retro_support.h"
#include "sql_rules/sql_types.h"

using retrotest::Analyse;
using retrotest::DescribeTable;
using retrotest::FindTable;

namespace {

// The line comment just above CREATE TABLE becomes strCommentaire, without its dashes and outer
// blanks. nLigneScript counts from 1 and gives the line of the CREATE itself, so 2 here, not the
// line of the comment. The INSERT goes to strNonTraite with its semicolon but without the line end
// after it.
TEST(AnalyseurStatements, TheCommentBeforeATableIsItsCommentAndAnInsertStaysUntreated)
{
    const auto a = Analyse(QStringLiteral("-- les clients\nCREATE TABLE client (id INT);\n"
                                          "INSERT INTO client VALUES (1);\n"));
    EXPECT_EQ(a->ErrorText(), QString());
    ASSERT_EQ(a->lstInstructions.size(), 1u);
    EXPECT_EQ(a->lstInstructions[0]->strTable, QStringLiteral("client"));
    EXPECT_EQ(a->lstInstructions[0]->strCommentaire, QStringLiteral("les clients"));
    EXPECT_EQ(a->lstInstructions[0]->nLigneScript, 2);
    EXPECT_EQ(a->strNonTraite, QStringLiteral("INSERT INTO client VALUES (1);"));
}

// A comment belongs to the statement that follows it. DROP TABLE stands between, so the table gets
// an empty strCommentaire, and strNonTraite holds the DROP without the comment.
TEST(AnalyseurStatements, AStatementBetweenACommentAndATableTakesTheComment)
{
    const auto a = Analyse(QStringLiteral("-- on repart de zéro\nDROP TABLE client;\nCREATE TABLE client (id INT);"));
    ASSERT_EQ(a->lstInstructions.size(), 1u);
    EXPECT_EQ(a->lstInstructions[0]->strCommentaire, QString());
    EXPECT_EQ(a->strNonTraite, QStringLiteral("DROP TABLE client;"));
}

TEST(AnalyseurStatements, TableOptionsAndOtherStatementsStayUntreated)
{
    // The second CREATE TABLE has no parenthesis before its semicolon, so it is left untreated
    // instead of being read as a table. The search for the parenthesis has to stop at that
    // semicolon: the next one in the script belongs to CREATE INDEX.
    const auto a = Analyse(QStringLiteral("CREATE TABLE t (a INT) ENGINE=InnoDB;\n\n\n"
                                          "CREATE  TABLE   v AS SELECT a FROM t;\n"
                                          "CREATE INDEX i ON t (a);\n"
                                          "ALTER TABLE t RENAME TO u;\n"));
    EXPECT_EQ(a->ErrorText(), QString());
    ASSERT_EQ(a->lstInstructions.size(), 1u);
    EXPECT_EQ(a->lstInstructions[0]->strCorps, QStringLiteral("a INT"));
    // Untreated pieces keep the order of the script and are joined with "\r\n", whatever line ends
    // the script uses. Runs of blanks shrink to one and the empty lines vanish. What follows the
    // closing parenthesis of a table that was read, here the ENGINE option, is kept with its
    // semicolon.
    EXPECT_EQ(a->strNonTraite, QStringLiteral("ENGINE=InnoDB;\r\nCREATE TABLE v AS SELECT a FROM t;\r\n"
                                              "CREATE INDEX i ON t (a);\r\nALTER TABLE t RENAME TO u;"));
    // A plain index makes nothing unique.
    EXPECT_EQ(DescribeTable(*a->lstInstructions[0]), QStringList{QStringLiteral("a : entier 32")});
}

// IF NOT EXISTS is stepped over and does not become part of the name. bTableProtegee records that
// the table name was written in quotes. Within a quoted name a doubled quote stands for one, so
// "c""d" gives c"d, and a blank such as the one in "a b" does not end the name.
TEST(AnalyseurStatements, QuotedNamesAndIfNotExists)
{
    const auto a = Analyse(QStringLiteral("create table if not exists \"T\" ( \"a b\" int, \"c\"\"d\" int );"),
                           3, QStringLiteral("\""));
    ASSERT_EQ(a->lstInstructions.size(), 1u);
    EXPECT_EQ(a->lstInstructions[0]->strTable, QStringLiteral("T"));
    EXPECT_TRUE(a->lstInstructions[0]->bTableProtegee);
    EXPECT_EQ(DescribeTable(*a->lstInstructions[0]),
              (QStringList{QStringLiteral("a b : entier 32"), QStringLiteral("c\"d : entier 32")}));
}

TEST(AnalyseurStatements, StringsHideKeywordsCommasParenthesesAndSemicolons)
{
    // Each string holds a character that would otherwise cut the script: a whole CREATE TABLE,
    // which would give a second table, a parenthesis closing the body early, a comma splitting
    // column b, and a semicolon ending the ALTER before its comment.
    const auto a = Analyse(QStringLiteral(
        "INSERT INTO log VALUES ('CREATE TABLE x (a INT);');\n"
        "CREATE TABLE t (a CHAR(1) DEFAULT ')', b VARCHAR(10) DEFAULT 'x,y', c INT);\n"
        "ALTER TABLE t ADD d VARCHAR(5) DEFAULT ';' /* ; */;\n"));
    EXPECT_EQ(a->ErrorText(), QString());
    ASSERT_EQ(a->lstInstructions.size(), 1u);
    // A column added by ALTER TABLE is described before those of CREATE TABLE, so d comes first.
    // The block comment after its default becomes its comment, {;}, while the default keeps its
    // quotes.
    EXPECT_EQ(DescribeTable(*a->lstInstructions[0]),
              (QStringList{QStringLiteral("d : texte variable ascii 5 {;} <DEFAULT ';'>"),
                           QStringLiteral("a : texte fixe ascii 1 <DEFAULT ')'>"),
                           QStringLiteral("b : texte variable ascii 10 <DEFAULT 'x,y'>"),
                           QStringLiteral("c : entier 32")}));
    EXPECT_EQ(a->strNonTraite, QStringLiteral("INSERT INTO log VALUES ('CREATE TABLE x (a INT);');"));
}

TEST(AnalyseurStatements, UniqueIndexesAreUniqueKeysWhateverTheCaseOfOn)
{
    const auto a = Analyse(QStringLiteral("CREATE TABLE person (a INT, b INT);\n"
                                          "create unique index IDX_PERSON on person (a, b);"));
    EXPECT_EQ(a->ErrorText(), QString());
    ASSERT_EQ(a->lstInstructions.size(), 1u);
    // The number after @ is the rank of the column in a key of several columns: a is first and b
    // second. A key on one column is shown by a plain U, as for b in
    // ClauseKeywordsAreReadInAnyCase.
    EXPECT_EQ(DescribeTable(*a->lstInstructions[0]),
              (QStringList{QStringLiteral("a : entier 32 U Index_1_1@1"),
                           QStringLiteral("b : entier 32 U Index_1_1@2"), QStringLiteral("UQ(a,b)")}));
    // The unique index has become the key UQ(a,b), so nothing of it may remain in the untreated
    // text; a plain index, in contrast, stays there.
    EXPECT_EQ(a->strNonTraite, QString());
}

TEST(AnalyseurStatements, CommentOnAppliesWhereverItStandsAndIsKeptWhenItNamesNothing)
{
    // The first comment comes before its table exists, so comments can only be applied once the
    // tables of the whole script are known. The column is found in spite of the schema in front
    // and of NOM being written for nom. The doubled quote in its text becomes one, and the
    // semicolon inside the string does not end the statement.
    const auto a = Analyse(QStringLiteral("COMMENT ON TABLE client is 'Les clients';\n"
                                          "CREATE TABLE client (nom VARCHAR(20));\n"
                                          "ALTER TABLE client ADD age INT;\n"
                                          "comment on column public.client.NOM IS 'l''adresse; ou pas';\n"
                                          "COMMENT ON TABLE inconnue IS 'x';\n"));
    EXPECT_EQ(a->ErrorText(), QString());
    ASSERT_EQ(a->lstInstructions.size(), 1u);
    EXPECT_EQ(a->lstInstructions[0]->strCommentaire, QStringLiteral("Les clients"));
    EXPECT_EQ(DescribeTable(*a->lstInstructions[0]),
              (QStringList{QStringLiteral("age : entier 32"),
                           QStringLiteral("nom : texte variable ascii 20 {l'adresse; ou pas}")}));
    // A comment whose table is not in the script is no error: the statement goes to strNonTraite,
    // so its text is not lost.
    EXPECT_EQ(a->strNonTraite, QStringLiteral("COMMENT ON TABLE inconnue IS 'x';"));
}

TEST(AnalyseurStatements, ClauseKeywordsAreReadInAnyCase)
{
    const auto a = Analyse(QStringLiteral("create table t (a int, b int,\n"
                                          "  constraint pk primary key (a),\n"
                                          "  constraint fk foreign key (b) references t (a) on delete cascade on update set null,\n"
                                          "  unique (b),\n"
                                          "  check (a > 0));"));
    EXPECT_EQ(a->ErrorText(), QString());
    ASSERT_EQ(a->lstInstructions.size(), 1u);
    // ON DELETE CASCADE is recognised and described in capitals, although the script has it in
    // small letters. The SET NULL action stays as the text between angle brackets, in the case it
    // was written. The number in PK1 is the rank in the primary key.
    EXPECT_EQ(DescribeTable(*a->lstInstructions[0]),
              (QStringList{QStringLiteral("a : entier 32 PK1"), QStringLiteral("b : entier 32 U FK"),
                           QStringLiteral("PK(a)"),
                           QStringLiteral("FK(b)->t(a) ON DELETE CASCADE <on update set null>"),
                           QStringLiteral("UQ(b)")}));
    // A CHECK clause gives no key and no column. It goes to the untreated text, without the blank
    // before its parenthesis.
    EXPECT_EQ(a->strNonTraite, QStringLiteral("check(a > 0)"));
}

// A comment after a comma on the same line goes to the column before that comma: "note a" belongs
// to a, not to b. A comment on its own line goes to the column that follows. When b receives one
// of each, they are joined with a blank, giving "sur b encore b". The comment after the opening
// parenthesis does not go to column a.
TEST(AnalyseurStatements, CommentsGoToTheColumnTheyDescribe)
{
    const auto a = Analyse(QStringLiteral("CREATE TABLE t ( -- la table\n"
                                          "  a INT, -- note a\n"
                                          "  /* sur b */\n"
                                          "  b INT, /* encore b */\n"
                                          "  c INT -- note c\n"
                                          ");"));
    ASSERT_EQ(a->lstInstructions.size(), 1u);
    EXPECT_EQ(DescribeTable(*a->lstInstructions[0]),
              (QStringList{QStringLiteral("a : entier 32 {note a}"),
                           QStringLiteral("b : entier 32 {sur b encore b}"),
                           QStringLiteral("c : entier 32 {note c}")}));
}

TEST(AnalyseurStatements, LineEndsOfAnyKindEndLineComments)
{
    // A lone "\r" has to end the comment too. If it did not, "b INT);" would be part of the
    // comment, and the table would lose both its second column and its closing parenthesis.
    for (const QString& lineEnd : {QStringLiteral("\n"), QStringLiteral("\r"), QStringLiteral("\r\n")}) {
        const auto a = Analyse(QStringLiteral("CREATE TABLE t (a INT, -- note a") + lineEnd
                               + QStringLiteral("b INT);"));
        ASSERT_EQ(a->lstInstructions.size(), 1u);
        EXPECT_EQ(DescribeTable(*a->lstInstructions[0]),
                  (QStringList{QStringLiteral("a : entier 32 {note a}"), QStringLiteral("b : entier 32")}));
    }
}

// ---- Errors of the statement readers and clause parsers --------------------------------

struct ErrorCase {
    // The texts are decoded with fromUtf8, because messages and contexts contain accented letters.
    const char* script;
    // Compared in full with strErreur, so rewording a message in the analyser means changing it in
    // these tables as well.
    const char* message;
    // Compared with strContexteErreur. For a script it starts with "Ligne n :" and a line end; for
    // a clause parsed directly, as in UnclosedKeyListsOfAnElement, it is the bare text.
    const char* context;
};

TEST(AnalyseurStatements, ErrorsQuoteTheStatementWithItsLine)
{
    const ErrorCase cases[] = {
        {"CREATE TABLE t (a INT);\nCREATE TABLE u a INT",
         "Parenthèse ouvrante manquante après CREATE TABLE", "Ligne 2 :\nCREATE TABLE u a INT"},
        {"CREATE TABLE t (a INT, b CHAR(2)",
         "Parenthèse fermante manquante à la fin de CREATE TABLE t (", "Ligne 1 :\nCREATE TABLE t (a INT, b CHAR(2)"},
        {"CREATE UNIQUE INDEX i t (a)",
         "Syntaxe ON manquante après CREATE INDEX", "Ligne 1 :\nCREATE UNIQUE INDEX i t (a)"},
        {"CREATE TABLE t (a INT);\n\nCREATE UNIQUE INDEX i ON t (a)",
         "Point virgule manquant à la fin de CREATE INDEX i ON", "Ligne 3 :\nCREATE UNIQUE INDEX i ON t (a)"},
        {"CREATE TABLE t (a INT);\nALTER TABLE t ADD b INT",
         "Point virgule manquant à la fin de ALTER TABLE t", "Ligne 2 :\nALTER TABLE t ADD b INT"},
        {"CREATE TABLE t (a INT);\nALTER TABLE t RENAME TO u",
         "Point virgule manquant à la fin de ALTER TABLE t", "Ligne 2 :\nALTER TABLE t RENAME TO u"},
        {"INSERT INTO t VALUES (1, 2;", "Parenthèse fermante manquante", "Ligne 1 :\n(1, 2;"},
        {"CREATE TABLE t (a INT);\n/* fin", "Commentaire non fermé", "Ligne 2 :\n/* fin"},
        {"INSERT INTO t VALUES ('abc);", "Chaîne non fermée", "Ligne 1 :\n'abc);"},
    };
    // Message and context are compared apart, and with EXPECT, so that one wrong row does not hide
    // the rows after it. The script is printed to tell which row failed.
    for (const ErrorCase& c : cases) {
        const auto a = Analyse(QString::fromUtf8(c.script));
        EXPECT_EQ(a->strErreur, QString::fromUtf8(c.message)) << c.script;
        EXPECT_EQ(a->strContexteErreur, QString::fromUtf8(c.context)) << c.script;
    }
}

TEST(AnalyseurStatements, ScriptsCutShortEndCleanly)
{
    // An empty message: the script is accepted and the last column is its untreated text.
    const ErrorCase cases[] = {
        {"CREATE", "", "CREATE"},
        {"CREATE TABLE", "Parenthèse ouvrante manquante après CREATE TABLE", "Ligne 1 :\nCREATE TABLE"},
        {"CREATE TABLE t (", "Parenthèse fermante manquante à la fin de CREATE TABLE t (", "Ligne 1 :\nCREATE TABLE t ("},
        {"ALTER TABLE t", "Point virgule manquant à la fin de ALTER TABLE t", "Ligne 1 :\nALTER TABLE t"},
        {"COMMENT ON", "", "COMMENT ON ;"},
        {"-", "", "-"},
        {"--", "", ""},
        {"/", "", "/"},
        {"/*", "Commentaire non fermé", "Ligne 1 :\n/*"},
        {"'", "Chaîne non fermée", "Ligne 1 :\n'"},
        {"(", "Parenthèse fermante manquante", "Ligne 1 :\n("},
    };
    for (const ErrorCase& c : cases) {
        const auto a = Analyse(QString::fromUtf8(c.script));
        EXPECT_EQ(a->strErreur, QString::fromUtf8(c.message)) << c.script;
        // HasError chooses the text to compare. "COMMENT ON" gives no error, so its untreated text
        // is compared: it comes back as "COMMENT ON ;", with a semicolon the script did not have.
        EXPECT_EQ(a->HasError() ? a->strContexteErreur : a->strNonTraite, QString::fromUtf8(c.context)) << c.script;
    }
}

TEST(AnalyseurStatements, AnIndexWithoutOnEndsAtItsSemicolon)
{
    // The search for ON must stop at the semicolon. If it went on, the index would swallow the
    // CREATE TABLE after it and no table would be found. The same index without any semicolon is
    // the "Syntaxe ON manquante" error of ErrorsQuoteTheStatementWithItsLine.
    const auto a = Analyse(QStringLiteral("CREATE UNIQUE INDEX i;\nCREATE TABLE t (a INT);"));
    EXPECT_EQ(a->ErrorText(), QString());
    EXPECT_EQ(a->lstInstructions.size(), 1u);
    EXPECT_EQ(a->strNonTraite, QStringLiteral("CREATE UNIQUE INDEX i;"));
}

TEST(AnalyseurStatements, AnUnclosedQuotedNameIsAnError)
{
    const auto a = Analyse(QStringLiteral("CREATE TABLE [t (a INT);"), 4, QStringLiteral("[]"));
    // The quoted text starts at the bracket that was never closed, not at CREATE. ErrorText joins
    // the message and the context with an empty line between them.
    EXPECT_EQ(a->ErrorText(), QStringLiteral("Nom protégé non fermé\n\nLigne 1 :\n[t (a INT);"));
}

TEST(AnalyseurStatements, ALongStatementIsQuotedInPart)
{
    // Each column text has 7 characters, so with the 16 of "CREATE TABLE t (" the statement has
    // 716, well above the 200 that are quoted.
    const QString columns = QStringLiteral("a INT, ").repeated(100);
    const auto a = Analyse(QStringLiteral("\n\nCREATE TABLE t (") + columns);
    EXPECT_EQ(a->strErreur, QStringLiteral("Parenthèse fermante manquante à la fin de CREATE TABLE t ("));
    const QString expected = QStringLiteral("Ligne 3 :\n")
                             + (QStringLiteral("CREATE TABLE t (") + columns).left(200).trimmed() + QChar(0x2026);
    EXPECT_EQ(a->strContexteErreur, expected);
}

TEST(AnalyseurStatements, ErrorsOfTheSecondPassQuoteTheTextParsedWithItsLine)
{
    // Here the context is the clause being parsed, while the line is still that of its statement.
    // After MODIFY b INT the comma starts a new action, and "c INT" has no keyword of its own.
    // REFERENCES u without a column list points to the primary key of u, which has none. For
    // COMMENT ON, the quoted text starts after these two words. In the UNIQUE row, the length in
    // b(10) is not part of the column name given in the message.
    const ErrorCase cases[] = {
        {"CREATE TABLE t (a INT, b INT);\nALTER TABLE t MODIFY b INT, c  INT;",
         "Il manque ADD, MODIFY, ALTER ou DROP dans le ALTER", "Ligne 2 :\nc INT"},
        {"CREATE TABLE u (a INT);\nCREATE TABLE t (a INT, FOREIGN KEY (a) REFERENCES u);",
         "La table de référence u n'a pas de clé primaire", "Ligne 2 :\nREFERENCES u"},
        {"CREATE TABLE u (a INT);\nCREATE TABLE t (a INT, FOREIGN KEY (a) REFERENCES);",
         "Parenthèse ouvrante manquante après REFERENCES", "Ligne 2 :\nFOREIGN KEY(a) REFERENCES"},
        {"CREATE TABLE t (a INT);\nCOMMENT ON COLUMN a IS 'x';",
         "Point manquant entre la table et la rubrique", "Ligne 2 :\nCOLUMN a IS 'x';"},
        {"CREATE TABLE t (a INT);\nCOMMENT ON TABLE t 'x';", "Symbole IS manquant", "Ligne 2 :\nTABLE t 'x';"},
        {"CREATE TABLE t (a INT, UNIQUE (a, b(10)));", "La clé unique b n'est pas référencée dans les rubriques",
         "Ligne 1 :\nUNIQUE (a, b(10))"},
    };
    for (const ErrorCase& c : cases) {
        const auto a = Analyse(QString::fromUtf8(c.script));
        EXPECT_EQ(a->strErreur, QString::fromUtf8(c.message)) << c.script;
        EXPECT_EQ(a->strContexteErreur, QString::fromUtf8(c.context)) << c.script;
    }
}

// Clause texts that a script cannot produce (its bodies are balanced), read directly.
TEST(AnalyseurStatements, UnclosedKeyListsOfAnElement)
{
    const ErrorCase cases[] = {
        {"PRIMARY KEY(a", "Parenthèse fermante manquante à la fin de PRIMARY KEY(", "PRIMARY KEY(a"},
        {"UNIQUE(a", "Parenthèse fermante manquante à la fin de UNIQUE(", "UNIQUE(a"},
        {"FOREIGN KEY(a", "Parenthèse fermante manquante à la fin de FOREIGN KEY(", "FOREIGN KEY(a"},
        {"FOREIGN KEY(a) REFERENCES u(b", "Parenthèse fermante manquante à la fin REFERENCES u(",
         "FOREIGN KEY(a) REFERENCES u(b"},
    };
    for (const ErrorCase& c : cases) {
        // The analyser gets an empty script, because the state that ParseElement needs is built by
        // hand below.
        CAnalyseurLDD a(QString(), 1, QString(), SgbdPerso());
        a.lstInstructions.push_back(std::make_unique<CInstructionLDD>(INSTRUCTION_CREATE_TABLE));
        // pInstruction and pElement point to objects owned by the unique_ptr of the two lists, so
        // both have to be set from the lists and not to objects of their own.
        a.pInstruction = a.lstInstructions.back().get();
        a.pInstruction->lstElements.push_back(std::make_unique<CElementLDD>());
        a.pElement = a.pInstruction->lstElements.back().get();
        // ParseElement takes the clause to read from strNom of the current element, so the whole
        // text goes there before the call.
        a.pElement->strNom = QString::fromUtf8(c.script);
        a.ParseElement();
        EXPECT_EQ(a.strErreur, QString::fromUtf8(c.message)) << c.script;
        EXPECT_EQ(a.strContexteErreur, QString::fromUtf8(c.context)) << c.script;
    }

    CAnalyseurLDD a(QString(), 1, QString(), SgbdPerso());
    // ParseCommentTarget reads what follows COMMENT ON, from the text that Normalise has set. It
    // needs the closing semicolon: without it, it returns false and sets the error.
    a.Normalise(QStringLiteral("TABLE t IS 'x'"));
    EXPECT_FALSE(a.ParseCommentTarget());
    EXPECT_EQ(a.ErrorText(), QStringLiteral("Point virgule manquant à la fin de COMMENT ON\n\nTABLE t IS 'x'"));
}

} // namespace

// The usual column definitions are read on a shorter way; written with extra blanks they take
// the general one: both give the same columns, the same texts and the same keys.
TEST(AnalyseurStatements, PlainColumnsReadAsWithExtraBlanks)
{
    // The rows mark where the short way has to give up or stay exact. NOT NULL is taken wherever
    // it stands and counted once if repeated, but "notnull", "PRIMARY KEYS" and "primary key_x"
    // are other words and stay as text. A column without a type is "libre ''". Names that begin
    // like a keyword, nullable and key, remain names.
    const struct {
        const char* definition;
        const char* column;
    } cases[] = {
        {"a INT", "a : entier 32"},
        {"a varchar(20) NOT NULL", "a : texte variable ascii 20 NN"},
        {"a numeric(10,2) not null", "a : decimal 10,2 NN"},
        {"a numeric(10,2)not null", "a : decimal 10,2 NN"},
        {"a not null", "a : libre '' NN"},
        {"a int not null not null", "a : entier 32 NN"},
        {"a int notnull", "a : entier 32 <notnull>"},
        {"a int NULL", "a : entier 32 <NULL>"},
        {"nullable int", "nullable : entier 32"},
        {"a int NOT NULL UNIQUE", "a : entier 32 NN U"},
        {"a int PRIMARY KEY", "a : entier 32 PK1"},
        {"id INTEGER PRIMARY KEY AUTOINCREMENT", "id : entier 32 PK1 <AUTOINCREMENT>"},
        {"id integer primary key autoincrement not null", "id : entier 32 NN PK1 <autoincrement>"},
        {"a int DEFAULT 0 PRIMARY KEY NOT NULL", "a : entier 32 NN PK1 <DEFAULT 0>"},
        {"a numeric(10,2) primary key", "a : decimal 10,2 PK1"},
        {"a PRIMARY KEY", "a : libre '' PK1"},
        {"a int PRIMARY KEYS", "a : entier 32 <PRIMARY KEYS>"},
        {"a int primary key_x", "a : entier 32 <primary key_x>"},
        {"a int NOT NULL DEFAULT 0", "a : entier 32 NN <DEFAULT 0>"},
        {"key int", "key : entier 32"},
        {"a weird_type(3)", "a : libre 'weird_type(3)'"},
    };
    for (const auto& c : cases) {
        const QString plain = QString::fromLatin1(c.definition);
        QString spaced = plain;
        // Doubling the blanks also separates the words of a keyword, as in "NOT  NULL", so the
        // general way has to recognise it across them.
        spaced.replace(u' ', QStringLiteral("  "));
        const auto a = Analyse(QStringLiteral("CREATE TABLE t (%1, z INT);").arg(plain));
        const auto b = Analyse(QStringLiteral("CREATE TABLE t (\n  %1  ,  z INT);").arg(spaced));
        ASSERT_EQ(a->ErrorText(), QString()) << c.definition;
        ASSERT_EQ(b->ErrorText(), QString()) << c.definition;
        // The complete lists are compared further down, so a key made by the definition, such as
        // the one from PRIMARY KEY, has to be the same on both ways too.
        const QStringList columns = DescribeTable(*a->lstInstructions[0]);
        EXPECT_EQ(columns.value(0), QString::fromLatin1(c.column)) << c.definition;
        EXPECT_EQ(DescribeTable(*b->lstInstructions[0]), columns) << c.definition;
        const CElementLDD& first = *a->lstInstructions[0]->lstElements.front();
        // strTexte keeps the text of the column with single blanks, so both ways must give back
        // exactly the plain definition, without the line end and blanks around the spaced one.
        EXPECT_EQ(first.strTexte, b->lstInstructions[0]->lstElements.front()->strTexte) << c.definition;
        EXPECT_EQ(first.strTexte, plain) << c.definition;
    }
}

// The same type written after many names is read once: what a key adds later to one column
// stays with that column.
TEST(AnalyseurStatements, RepeatedTypesStayTheirColumnsOwn)
{
    // "id INTEGER" and "x VARCHAR(20)" stand in both tables. In a, the key adds AUTOINCREMENT to
    // id and x is NOT NULL; if the columns shared one type object, b would show these as well.
    // Within b, the UNIQUE of y must not reach id, which has the same type.
    const auto a = Analyse(QStringLiteral("CREATE TABLE a (id INTEGER, x VARCHAR(20) NOT NULL, PRIMARY KEY(id AUTOINCREMENT));\n"
                                          "CREATE TABLE b (id INTEGER, x VARCHAR(20), y INTEGER UNIQUE);"),
                           SGBD_SQLITE, QStringLiteral("\""));
    ASSERT_EQ(a->ErrorText(), QString());
    EXPECT_EQ(DescribeTable(*FindTable(*a, QStringLiteral("a"))),
              QStringList({QStringLiteral("id : entier 8 PK1 <AUTOINCREMENT>"),
                           QStringLiteral("x : texte variable ascii 20 NN"), QStringLiteral("PK(id)")}));
    EXPECT_EQ(DescribeTable(*FindTable(*a, QStringLiteral("b"))),
              QStringList({QStringLiteral("id : entier 8"), QStringLiteral("x : texte variable ascii 20"),
                           QStringLiteral("y : entier 8 U"), QStringLiteral("UQ(y)")}));
}

// Named keys in their usual form are read on a shorter way; a schema before the table or an
// order after a column takes the general one: both give the same keys.
TEST(AnalyseurStatements, PlainNamedKeysReadAsQualifiedOnes)
{
    // The general form differs from the plain one only by "public." before the table or ASC after
    // a column, neither of which shows in the description.
    const struct {
        const char* plain;
        const char* general;
        // In UNIQUE (y, x) the ranks follow the key and not the table: y is @1 and x is @2.
        // CASCADE actions are described with ON DELETE first, even when ON UPDATE was written
        // first. Other actions are kept as text in the order of the script, although a CASCADE
        // stood between them.
        QStringList table; // the columns and keys of q, the names of its keys
    } cases[] = {
        {"CONSTRAINT pk_q PRIMARY KEY (x, y)", "CONSTRAINT pk_q PRIMARY KEY (x ASC, y)",
         {QStringLiteral("x : entier 32 PK1"), QStringLiteral("y : entier 32 PK2"), QStringLiteral("PK(x,y)"),
          QStringLiteral("pk_q")}},
        {"constraint Fk_q foreign key(x,y) references p(a, b)",
         "constraint Fk_q foreign key(x,y) references public.p(a, b)",
         {QStringLiteral("x : entier 32 FK"), QStringLiteral("y : entier 32 FK"), QStringLiteral("FK(x,y)->p(a,b)"),
          QStringLiteral("Fk_q")}},
        {"CONSTRAINT fk_q FOREIGN KEY (x) REFERENCES p (a) ON DELETE CASCADE",
         "CONSTRAINT fk_q FOREIGN KEY (x) REFERENCES public.p (a) ON DELETE CASCADE",
         {QStringLiteral("x : entier 32 FK"), QStringLiteral("y : entier 32"),
          QStringLiteral("FK(x)->p(a) ON DELETE CASCADE"), QStringLiteral("fk_q")}},
        {"CONSTRAINT fk_q FOREIGN KEY (x) REFERENCES p (a) ON UPDATE CASCADE ON DELETE CASCADE",
         "CONSTRAINT fk_q FOREIGN KEY (x) REFERENCES public.p (a) ON UPDATE CASCADE ON DELETE CASCADE",
         {QStringLiteral("x : entier 32 FK"), QStringLiteral("y : entier 32"),
          QStringLiteral("FK(x)->p(a) ON DELETE CASCADE ON UPDATE CASCADE"), QStringLiteral("fk_q")}},
        {"CONSTRAINT fk_q FOREIGN KEY (x) REFERENCES p (a) ON DELETE SET NULL",
         "CONSTRAINT fk_q FOREIGN KEY (x) REFERENCES public.p (a) ON DELETE SET NULL",
         {QStringLiteral("x : entier 32 FK"), QStringLiteral("y : entier 32"),
          QStringLiteral("FK(x)->p(a) <ON DELETE SET NULL>"), QStringLiteral("fk_q")}},
        {"CONSTRAINT fk_q FOREIGN KEY (x) REFERENCES p (a) on update no action ON DELETE CASCADE on delete restrict",
         "CONSTRAINT fk_q FOREIGN KEY (x) REFERENCES public.p (a) on update no action ON DELETE CASCADE on delete restrict",
         {QStringLiteral("x : entier 32 FK"), QStringLiteral("y : entier 32"),
          QStringLiteral("FK(x)->p(a) ON DELETE CASCADE <on update no action on delete restrict>"), QStringLiteral("fk_q")}},
        {"CONSTRAINT uq_q UNIQUE (y, x)", "CONSTRAINT uq_q UNIQUE (y ASC, x)",
         {QStringLiteral("x : entier 32 U Index_2_1@2"), QStringLiteral("y : entier 32 U Index_2_1@1"), QStringLiteral("UQ(y,x)"),
          QStringLiteral("uq_q")}},
    };
    // Table p comes first so that the foreign keys find their target, and its key (a, b) covers
    // both p(a) and p(a, b). With alter, the same key is added by ALTER TABLE and has to give the
    // same lines as inside CREATE TABLE.
    const auto describe = [](const QString& key, bool alter) {
        const QString p = QStringLiteral("CREATE TABLE p (a INT, b INT, PRIMARY KEY (a, b));\n");
        const auto a = Analyse(alter ? p + QStringLiteral("CREATE TABLE q (x INT, y INT);\nALTER TABLE q ADD %1;").arg(key)
                                     : p + QStringLiteral("CREATE TABLE q (x INT, y INT, %1);").arg(key));
        EXPECT_EQ(a->ErrorText(), QString()) << key.toStdString();
        QStringList lines;
        // If q was not found the list stays empty, and the comparison below fails instead of the
        // test reading a null pointer.
        if (const CInstructionLDD* q = FindTable(*a, QStringLiteral("q"))) {
            lines << DescribeTable(*q);
            for (const auto& e : q->lstElements) {
                // Keys are the elements that are not columns. Their names are added after the
                // description, which does not show them.
                if (!e->IsColumn())
                    lines << e->strContrainte;
            }
        }
        return lines;
    };
    for (const auto& c : cases) {
        for (const bool alter : {false, true}) {
            const QStringList plain = describe(QString::fromLatin1(c.plain), alter);
            EXPECT_EQ(plain, c.table) << c.plain << (alter ? " (ALTER TABLE)" : "");
            // The general form is compared with the plain result, which was itself checked against
            // the table, so the two cannot agree on a wrong answer unnoticed.
            EXPECT_EQ(describe(QString::fromLatin1(c.general), alter), plain) << c.general;
        }
    }
}
