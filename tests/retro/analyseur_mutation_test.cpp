// Damaged, random, truncated and deeply nested scripts: the analysis ends with a result or
// exactly one French error, never a crash, a leak or a hang.
#include <gtest/gtest.h>

#include <random>

#include "sql_rules/sql_types.h"
#include "retro_support.h"
#include "support/mutation.h"

using retrotest::Analyse;

namespace {

// The script mixes quoted names, both comment styles, a doubled apostrophe and a default holding a
// comma and a parenthesis, so that damage can shift where a string, a comment or a bracket ends.
const char* const kScript =
    "/* Gestion */\n"
    "CREATE TABLE IF NOT EXISTS \"client\" (\n"
    "  id INT NOT NULL, -- identifiant\n"
    "  nom VARCHAR(50) DEFAULT 'a,b)' UNIQUE,\n"
    "  solde DECIMAL(10,2) CHECK (solde >= 0),\n"
    "  CONSTRAINT pk PRIMARY KEY (id)\n"
    ") ENGINE=InnoDB;\n"
    "CREATE TABLE commande (num INT, client_id INT, \"date\" DATE,\n"
    "  PRIMARY KEY (num), UNIQUE (client_id, \"date\"),\n"
    "  FOREIGN KEY (client_id) REFERENCES client (id) ON DELETE CASCADE ON UPDATE SET NULL);\n"
    "ALTER TABLE commande ADD total NUMERIC(12,2);\n"
    "ALTER TABLE commande ALTER COLUMN total SET DEFAULT 0;\n"
    "CREATE UNIQUE INDEX ix ON commande (num, total);\n"
    "COMMENT ON TABLE client IS 'Les clients';\n"
    "COMMENT ON COLUMN commande.num IS 'l''ordre';\n"
    "INSERT INTO client VALUES (1, 'x', 0);\n";

// Every result is either a run without error, or a refusal with a message and a context.
bool AnalyseOnce(const QString& script)
{
    const auto a = Analyse(script, SGBD_POSTGRESQL, QStringLiteral("\""));
    if (a->HasError()) {
        // The expectation is not fatal, so a refusal without context is reported and still
        // returned as a refusal to the caller's counts.
        EXPECT_FALSE(a->strContexteErreur.isEmpty()) << a->strErreur.toStdString();
        return false;
    }
    EXPECT_EQ(a->ErrorText(), QString());
    return true;
}

TEST(AnalyseurMutation, TheSampleScriptIsAccepted)
{
    const auto a = Analyse(QString::fromUtf8(kScript), SGBD_POSTGRESQL, QStringLiteral("\""));
    EXPECT_EQ(a->ErrorText(), QString());
    // The two entries are the CREATE TABLE statements; the ALTER, CREATE INDEX, COMMENT and INSERT
    // statements add none.
    EXPECT_EQ(a->lstInstructions.size(), 2u);
}

TEST(AnalyseurMutation, DamagedScriptsNeverCrash)
{
    testsupport::MutationOptions options;
    options.byteValues = {'(', ')', '\'', '"', ';', 0x00};
    options.ffRunLengths = {3};
    options.randomMutations = 1500;
    // Damage is done to the UTF-8 bytes, before decoding: fromUtf8 puts a replacement character
    // for an invalid sequence, so the analysis still receives a valid QString.
    const testsupport::MutationStats stats = testsupport::forEachMutation(
        QByteArray(kScript), [](const QByteArray& damaged) { return AnalyseOnce(QString::fromUtf8(damaged)); },
        options);
    EXPECT_GT(stats.accepted, 0);
    EXPECT_GT(stats.refused, 0);
}

TEST(AnalyseurMutation, RandomTokenSoupsNeverCrash)
{
    static const char* const tokens[] = {
        "CREATE", "TABLE", "UNIQUE", "INDEX", "ALTER", "ADD", "DROP", "MODIFY", "COLUMN", "COMMENT", "ON",
        "IS", "PRIMARY", "KEY", "FOREIGN", "REFERENCES", "CONSTRAINT", "CHECK", "NOT", "NULL", "INT",
        "VARCHAR", "NUMBER", "(", ")", ",", ";", ".", "'", "''", "\"", "/*", "*/", "--", "\n", " ", "t", "a",
        "b", "10", "max", "DEFAULT", "IF", "EXISTS", "CASCADE", "DELETE"};
    // The fixed seed and the plain modulo give the same soups on each platform; a standard
    // distribution would not promise that.
    std::mt19937 random(20240611);
    for (int round = 0; round < 1500; ++round) {
        QString script;
        // Lengths run from 1 to 80 tokens: a draw of 160 leaves 0 and gives one token.
        const int length = 1 + int(random() % 80);
        for (int i = 0; i < length; ++i)
            script += QLatin1String(tokens[random() % std::size(tokens)]) + u' ';
        // The result is dropped because a soup may be accepted or refused; AnalyseOnce makes the
        // checks.
        AnalyseOnce(script);
    }
}

TEST(AnalyseurMutation, DeepNestingIsReadWithoutRecursion)
{
    const int depth = 100000;
    const QString nested = QString(depth, u'(') + QString(depth, u')');
    const auto a = Analyse(QStringLiteral("CREATE TABLE t (a INT CHECK ") + nested + QStringLiteral(");"));
    EXPECT_EQ(a->ErrorText(), QString());
    ASSERT_EQ(a->lstInstructions.size(), 1u);

    const auto b = Analyse(QStringLiteral("CREATE TABLE t (a INT CHECK ") + QString(depth, u'(') + u';');
    EXPECT_EQ(b->strErreur, QStringLiteral("Parenthèse fermante manquante"));

    const auto c = Analyse(QStringLiteral("SELECT ") + nested + QStringLiteral(";"));
    EXPECT_EQ(c->ErrorText(), QString());
    // The statement is kept whole: 200000 parentheses, 7 characters for "SELECT " and 1 for the
    // semicolon make 200008.
    EXPECT_EQ(c->strNonTraite.size(), 2 * depth + 8);
}

TEST(AnalyseurMutation, EveryTruncationOfARealScriptEnds)
{
    const QString script = retrotest::ReadSample(QStringLiteral("mariadb/spring_batch.sql"));
    if (script.isEmpty())
        GTEST_SKIP() << "shared sample scripts absent";
    int refused = 0;
    // The first cut is the empty script. Steps of 7 limit the number of analyses while the cuts
    // still fall inside words, strings and comments.
    for (qsizetype length = 0; length < script.size(); length += 7)
        refused += AnalyseOnce(script.left(length)) ? 0 : 1;
    EXPECT_GT(refused, 0);
}

} // namespace
