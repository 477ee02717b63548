// Names that the target system reserves are never written bare: without quote characters
// of the document's own, such a name gets the system's quotes wherever the script names it
// (its column line, the keys, the references, COMMENT ON); other names stay as they were.
#include <gtest/gtest.h>

#include "sql_rules/sql_system_words.h"
#include "sql_writer_fixture.h"

using namespace sqltest;

namespace {

// A table LINE whose key column and a foreign key column bear `word`, and which refers to
// a table named `word` keyed by `word`.
QString ScriptNaming(int sgbd, const QString& word, const QString& quotes = QString())
{
    Model model(sgbd);
    MldTable* target = model.Table(word);
    model.Key(target->contenu, word, model.Attribute(Integer()));
    MldTable* line = model.Table(QStringLiteral("LINE"));
    model.Key(line->contenu, QStringLiteral("num"), model.Attribute(Integer()));
    model.Column(line->contenu, word + QStringLiteral("_x"), Integer());
    model.ForeignKey(*line, *target, false);
    MldWriteOptions o = Options(CONSTRAINT_NAME_NONE, CONSTRAINT_IN_CREATE, quotes);
    o.nSgbd = sgbd;
    return Script(model.mld, o);
}

TEST(ReservedNames, AWordTheSystemReservesGetsItsQuotesEverywhereTheScriptNamesIt)
{
    struct Case {
        int sgbd;
        const char* word;
        const char* quoted; // how the script writes it
    };
    const Case cases[] = {
        {SGBD_SQLSERVER, "LineNo", "[LineNo]"},
        {SGBD_SYBASE, "lineno", "[lineno]"},
        {SGBD_MYSQL, "key", "`key`"},
        {SGBD_MARIADB, "Lines", "`Lines`"},
        {SGBD_MYSQL, "rank", "`rank`"},
        {SGBD_MARIADB, "rank", "rank"}, // reserved by MySQL alone
        {SGBD_POSTGRESQL, "limit", "\"limit\""},
        {SGBD_POSTGRESQL, "key", "key"},
        {SGBD_ORACLE, "LEVEL", "\"LEVEL\""},
        {SGBD_ORACLE, "lineno", "lineno"},
        {SGBD_SQLITE, "transaction", "\"transaction\""},
        {SGBD_SQLITE, "key", "key"},
        {SGBD_ACCESS, "lineno", "lineno"},
        {SGBD_DB2, "limit", "limit"},
    };
    for (const Case& c : cases) {
        const QString word = QString::fromLatin1(c.word);
        const QString q = QString::fromLatin1(c.quoted);
        const QString script = ScriptNaming(c.sgbd, word);
        const QString expected = QStringLiteral("CREATE TABLE %1(\n"
                                                "   %1 %2%4,\n"
                                                "   PRIMARY KEY(%1)\n"
                                                ");\n"
                                                "\n"
                                                "CREATE TABLE LINE(\n"
                                                "   num %2%4,\n"
                                                "   %3_x %2,\n"
                                                "   %1 %2,\n"
                                                "   PRIMARY KEY(num),\n"
                                                "   FOREIGN KEY(%1) REFERENCES %1(%1)\n"
                                                ");\n")
                                     .arg(q, GetSqlType(Integer(), 0, c.sgbd, SgbdPerso(), QString(), QString()), word,
                                          c.sgbd == SGBD_SQLITE ? QStringLiteral(" NOT NULL") : QString());
        EXPECT_EQ(script, expected) << c.sgbd << " " << c.word;
    }
}

TEST(ReservedNames, TheDocumentsOwnQuotesStayWhatTheyAre)
{
    EXPECT_TRUE(ScriptNaming(SGBD_SQLSERVER, QStringLiteral("LineNo"), QStringLiteral("\""))
                    .contains(QStringLiteral("FOREIGN KEY(\"LineNo\") REFERENCES \"LineNo\"(\"LineNo\")")));
    EXPECT_TRUE(ScriptNaming(SGBD_MYSQL, QStringLiteral("key"), QStringLiteral("`"))
                    .contains(QStringLiteral("   `key_x` INT,\n")));
}

TEST(ReservedNames, EachSystemsListHoldsItsOwnWords)
{
    // Every system with a list of its own, and no word on two lists that differ only by
    // case: the lookup ignores case.
    for (const int sgbd : {SGBD_MYSQL, SGBD_ORACLE, SGBD_POSTGRESQL, SGBD_SQLSERVER, SGBD_SYBASE, SGBD_MARIADB,
                           SGBD_SQLITE}) {
        const QStringList words = SystemReservedWords(sgbd);
        EXPECT_GT(words.size(), 50) << sgbd;
        for (const QString& word : words) {
            EXPECT_EQ(word, word.toLower()) << sgbd;
            EXPECT_TRUE(IsSystemReservedWord(word.toUpper(), sgbd)) << sgbd << " " << word.toStdString();
        }
    }
    EXPECT_TRUE(SystemReservedWords(SGBD_ACCESS).isEmpty());
    EXPECT_TRUE(SystemReservedWords(SGBD_DB2).isEmpty());
    EXPECT_FALSE(IsSystemReservedWord(QStringLiteral("limit"), SGBD_PERSO));
}

} // namespace
