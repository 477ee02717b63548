// The analysis driver: merges of ALTER TABLE and unique indexes, keys, unique keys, foreign
// keys, and its cross-checks message by message.
#include <gtest/gtest.h>

#include <algorithm>

#include "sql_rules/sql_types.h"
#include "retro_support.h"

using retrotest::Analyse;
using retrotest::DescribeTable;
using retrotest::FindTable;

namespace {

// Describes one table of the result. A missing table gives a marker line in place of a null
// dereference, so the comparison fails and shows what was absent.
QStringList Table(const CAnalyseurLDD& a, const QString& name)
{
    const CInstructionLDD* table = FindTable(a, name);
    return table ? DescribeTable(*table) : QStringList{QStringLiteral("(absente)")};
}

// An empty script is not an error: the result exists, with no instruction and no leftover text.
TEST(AnalyseurDriver, AnEmptyScriptGivesNothing)
{
    const auto a = Analyse(QString());
    EXPECT_EQ(a->ErrorText(), QString());
    EXPECT_TRUE(a->lstInstructions.empty());
    EXPECT_EQ(a->strNonTraite, QString());
}

TEST(AnalyseurDriver, AlterTableAddsModifiesAndDropsColumns)
{
    // The table is created as T and altered as t, which must find it, since unquoted names ignore
    // case. The statements apply in script order: a is first made VARCHAR(20), and only then is a
    // second a added.
    const auto a = Analyse(QStringLiteral(
        "CREATE TABLE T (a INT NOT NULL, b INT, x INT);\n"
        "ALTER TABLE t ADD c INT;\n"
        "ALTER TABLE t MODIFY a VARCHAR(20);\n"
        "ALTER TABLE t ADD a CHAR(2);\n"
        "ALTER TABLE t DROP COLUMN x;\n"
        "ALTER TABLE t ALTER COLUMN b SET DEFAULT 0;\n"));
    EXPECT_EQ(a->ErrorText(), QString());
    // The ALTER TABLE statements are merged into the table they change, so only the CREATE TABLE
    // remains as an instruction.
    ASSERT_EQ(a->lstInstructions.size(), 1u);
    // An added column comes first; a modified one changes its type only.
    EXPECT_EQ(Table(*a, QStringLiteral("T")),
              (QStringList{QStringLiteral("a : texte fixe ascii 2"), QStringLiteral("c : entier 32"),
                           QStringLiteral("a : texte variable ascii 20 NN"), QStringLiteral("b : entier 32")}));
    // A change whose type is not understood changes nothing and is kept.
    EXPECT_EQ(a->strNonTraite, QStringLiteral("ALTER TABLE t ALTER COLUMN b SET DEFAULT 0;"));
}

TEST(AnalyseurDriver, AlterTableAddsAndDropsConstraints)
{
    // The first DROP CONSTRAINT removes the unique key, so u_id ends without the U mark and no UQ
    // line is left. The second gives a bare name that no constraint here carries; it is kept as
    // text and raises no error.
    const auto a = Analyse(QStringLiteral(
        "CREATE TABLE u (id INT, CONSTRAINT pk_u PRIMARY KEY (id));\n"
        "CREATE TABLE t (id INT, u_id INT, CONSTRAINT uq UNIQUE (u_id));\n"
        "ALTER TABLE t ADD CONSTRAINT fk FOREIGN KEY (u_id) REFERENCES u (id) ON DELETE CASCADE;\n"
        "ALTER TABLE t ADD PRIMARY KEY (id);\n"
        "ALTER TABLE t DROP CONSTRAINT uq UNIQUE (u_id);\n"
        "ALTER TABLE t DROP CONSTRAINT autre;\n"));
    EXPECT_EQ(a->ErrorText(), QString());
    EXPECT_EQ(Table(*a, QStringLiteral("t")),
              (QStringList{QStringLiteral("id : entier 32 PK1"), QStringLiteral("u_id : entier 32 FK"),
                           QStringLiteral("FK(u_id)->u(id) ON DELETE CASCADE"), QStringLiteral("PK(id)")}));
    EXPECT_EQ(a->strNonTraite, QStringLiteral("ALTER TABLE t DROP CONSTRAINT autre;"));
}

// The columns of the constraint are numbered first, a as 1 and b as 2, then c, marked on its own
// line, goes on with 3. The two declarations stay separate keys, PK(a,b) and PK(c).
TEST(AnalyseurDriver, PrimaryKeyPositionsFollowTheConstraintThenTheMarkedColumns)
{
    const auto a = Analyse(QStringLiteral("CREATE TABLE t (a INT, b INT, c INT PRIMARY KEY, PRIMARY KEY (a , b));"));
    EXPECT_EQ(a->ErrorText(), QString());
    EXPECT_EQ(Table(*a, QStringLiteral("t")),
              (QStringList{QStringLiteral("a : entier 32 PK1"), QStringLiteral("b : entier 32 PK2"),
                           QStringLiteral("c : entier 32 PK3"), QStringLiteral("PK(a,b)"), QStringLiteral("PK(c)")}));
}

TEST(AnalyseurDriver, UniqueKeysAndTheirIndexes)
{
    // The tables t1 and t2 serve to make t3 the third one, which gives the 3 of Index_3_2. Column
    // c belongs to u1 and u2 but carries only the index of u2, since u1 has a single column. The
    // key u2 finds c through the name C and keeps its own spelling, UQ(C,d).
    const auto a = Analyse(QStringLiteral(
        "CREATE TABLE t1 (id INT PRIMARY KEY);\n"
        "CREATE TABLE t2 (id INT PRIMARY KEY);\n"
        "CREATE TABLE t3 (a INT UNIQUE, b INT UNIQUE, c INT, d INT,\n"
        "  CONSTRAINT u1 UNIQUE (c), CONSTRAINT u2 UNIQUE (C, d));"));
    EXPECT_EQ(a->ErrorText(), QString());
    // Single-column keys make no index; the second element holding unique keys is number 2.
    EXPECT_EQ(Table(*a, QStringLiteral("t3")),
              (QStringList{QStringLiteral("a : entier 32 U"), QStringLiteral("b : entier 32 U"),
                           QStringLiteral("c : entier 32 U Index_3_2@1"), QStringLiteral("d : entier 32 U Index_3_2@2"),
                           QStringLiteral("UQ(c)"), QStringLiteral("UQ(C,d)"), QStringLiteral("UQ(a)"),
                           QStringLiteral("UQ(b)")}));
}

// The primary key (x, y) is made of two foreign keys, and the unique key (x, z) shares only x with
// it. The foreign key on y, the column missing from the unique key, is the one that gets the mark.
// The unique key then lists t1, reached through x, followed by the table r itself.
TEST(AnalyseurDriver, AUniqueKeyBesideAForeignKeyOfThePrimaryKeyMarksACifTarget)
{
    const auto a = Analyse(QStringLiteral(
        "CREATE TABLE t1 (x INT PRIMARY KEY);\n"
        "CREATE TABLE t2 (y INT PRIMARY KEY);\n"
        "CREATE TABLE r (x INT, y INT, z INT, PRIMARY KEY (x, y),\n"
        "  FOREIGN KEY (x) REFERENCES t1 (x), FOREIGN KEY (y) REFERENCES t2 (y), UNIQUE (x, z));"));
    EXPECT_EQ(a->ErrorText(), QString());
    const CInstructionLDD* r = FindTable(*a, QStringLiteral("r"));
    ASSERT_NE(r, nullptr);
    // Plain pointers into the objects held by the analysis, valid only as long as a lives.
    std::vector<const CContrainteLDD*> keys;
    const CUniqueLDD* unique = nullptr;
    // Keys hang from the elements of the table, so they are gathered in script order: keys[0] is
    // the one on x and keys[1] the one on y.
    for (const auto& e : r->lstElements) {
        for (const auto& k : e->lstContraintes)
            keys.push_back(k.get());
        if (!e->lstUniques.empty())
            unique = e->lstUniques.front().get();
    }
    // These must stop the test, as the lines below index keys and follow unique.
    ASSERT_EQ(keys.size(), 2u);
    ASSERT_NE(unique, nullptr);
    EXPECT_EQ(keys[0]->bCibleCifUnique, 0);
    EXPECT_EQ(keys[1]->bCibleCifUnique, 1);
    EXPECT_EQ(unique->lstTablesRef, (QStringList{QStringLiteral("t1"), QStringLiteral("r")}));
    // The foreign keys carry the index of their columns and their place in the key.
    EXPECT_EQ(keys[0]->lstIndex, (std::vector<CRefIndexLDD>{{QStringLiteral("Index_3_1"), 1}}));
    // The place is that of the column in the primary key (x, y), counted from 1.
    EXPECT_EQ(keys[0]->nPlaceCle, 1);
    EXPECT_EQ(keys[1]->nPlaceCle, 2);
    // Only the three column lines are compared; the lines for the keys come after them.
    EXPECT_EQ(Table(*a, QStringLiteral("r")).mid(0, 3),
              (QStringList{QStringLiteral("x : entier 32 U PK1 FK Index_3_1@1"), QStringLiteral("y : entier 32 PK2 FK"),
                           QStringLiteral("z : entier 32 U Index_3_1@2")}));
}

// A name written without quotes finds any spelling, even that of a table created with quotes:
// CLIENT finds "Client". A quoted reference must match to the letter, so "client" does not find it
// and the second script fails.
TEST(AnalyseurDriver, UnquotedNamesMatchInAnyCaseQuotedOnesExactly)
{
    const auto a = Analyse(QStringLiteral(
        "CREATE TABLE \"Client\" (\"Id\" INT, nom VARCHAR(10), PRIMARY KEY (\"Id\"));\n"
        "CREATE TABLE commande (id INT, client_id INT, PRIMARY KEY (ID),\n"
        "  FOREIGN KEY (CLIENT_ID) REFERENCES CLIENT (\"Id\"));\n"
        "ALTER TABLE COMMANDE ADD UNIQUE (Client_Id, Id);"),
                           3, QStringLiteral("\""));
    EXPECT_EQ(a->ErrorText(), QString());
    // The figure after @ follows the order of UNIQUE (Client_Id, Id), not that of the columns in
    // the table: client_id is 1 and id is 2.
    EXPECT_EQ(Table(*a, QStringLiteral("commande")).mid(0, 2),
              (QStringList{QStringLiteral("id : entier 32 U PK1 Index_2_1@2"),
                           QStringLiteral("client_id : entier 32 U FK Index_2_1@1")}));

    const auto b = Analyse(QStringLiteral("CREATE TABLE \"Client\" (id INT);\n"
                                          "CREATE TABLE t (c INT, FOREIGN KEY (c) REFERENCES \"client\" (id));"),
                           3, QStringLiteral("\""));
    EXPECT_EQ(b->strErreur, QStringLiteral("La table de référence client n'existe pas dans la liste des tables"));
}

// Each script breaks a single reference between otherwise readable statements, so the message
// shows which check caught it.
TEST(AnalyseurDriver, CrossCheckErrors)
{
    struct Case {
        const char* script;
        const char* message;
        // The clause is written back from what was read, not copied: CREATE UNIQUE INDEX i ON x
        // (a) comes back as CREATE INDEX ON x, and PRIMARY KEY (a) as PRIMARY KEY(a) in the MODIFY
        // row.
        const char* context;
    };
    // In the row with PRIMARY KEY (a, z), a exists, so the message names z alone. The last row
    // refers to t from within t, which is found, so what fails is the column z of the key itself.
    const Case cases[] = {
        {"ALTER TABLE x ADD a INT;", "La table x ciblée dans l'ALTER n'existe pas", "Ligne 1 :\nALTER TABLE x"},
        {"CREATE TABLE t (a INT);\nALTER TABLE t MODIFY CONSTRAINT pk PRIMARY KEY (a);",
         "La contrainte pk de l'ALTER pour la table t existe pas dans la table d'origine",
         "Ligne 2 :\nMODIFY CONSTRAINT pk PRIMARY KEY(a)"},
        {"CREATE TABLE t (a INT);\nALTER TABLE t DROP COLUMN x;",
         "La rubrique x de l'ALTER pour la table t existe pas dans la table d'origine", "Ligne 2 :\nDROP COLUMN x"},
        {"CREATE TABLE t (a INT);\nCREATE UNIQUE INDEX i ON x (a);",
         "La table x ciblée dans le CREATE INDEX n'existe pas", "Ligne 2 :\nCREATE INDEX ON x"},
        {"CREATE TABLE t (a INT, PRIMARY KEY (a, z));",
         "La clé primaire z n'est pas référencée dans les rubriques", "Ligne 1 :\nPRIMARY KEY (a, z)"},
        {"CREATE TABLE t (a INT, UNIQUE (z));", "La clé unique z n'est pas référencée dans les rubriques",
         "Ligne 1 :\nUNIQUE (z)"},
        {"CREATE TABLE t (a INT, FOREIGN KEY (a) REFERENCES x (b));",
         "La table de référence x n'existe pas dans la liste des tables", "Ligne 1 :\nFOREIGN KEY (a) REFERENCES x"},
        {"CREATE TABLE t (a INT, FOREIGN KEY (z) REFERENCES t (a));",
         "La clé secondaire z n'est pas référencée dans les rubriques", "Ligne 1 :\nFOREIGN KEY (z)"},
    };
    for (const Case& c : cases) {
        // Without further arguments, the script is read with the default database system and
        // quotes of Analyse.
        const auto a = Analyse(QString::fromUtf8(c.script));
        EXPECT_EQ(a->strErreur, QString::fromUtf8(c.message)) << c.script;
        EXPECT_EQ(a->strContexteErreur, QString::fromUtf8(c.context)) << c.script;
    }
}

// The new column does not replace the old one: both stay under the same name, the added BIGINT
// ahead of the original INT.
TEST(AnalyseurDriver, AnAddedColumnThatExistsIsAddedAgain)
{
    const auto a = Analyse(QStringLiteral("CREATE TABLE t (a INT);\nALTER TABLE t ADD a BIGINT;"));
    EXPECT_EQ(Table(*a, QStringLiteral("t")),
              (QStringList{QStringLiteral("a : entier 64"), QStringLiteral("a : entier 32")}));
}

// Stands in for the progress window and records what the analyser reports. Openings, labels and
// totals share one list so that their order can be checked; values are kept apart for each bar, as
// their number is not fixed.
class RecordingProgress : public RetroProgress
{
public:
    QStringList calls;
    std::vector<qint64> values[4];

    void Open(const QString& caption) override { calls << QStringLiteral("Open ") + caption; }
    void SetLabel(int bar, const QString& label) override
    {
        // The bar number is filled in before the label is joined on, so a percent sign in a label
        // cannot be taken for a placeholder.
        calls << QStringLiteral("Label %1 ").arg(bar) + label;
    }
    void SetTotal(int bar, qint64 total) override { calls << QStringLiteral("Total %1 %2").arg(bar).arg(total); }
    // The bar is clamped to 0 to 3, the bounds of the array: a bar numbered 7 would be recorded in
    // slot 3 and not written past the end.
    void SetValue(int bar, qint64 value) override { values[qBound(0, bar, 3)].push_back(value); }
};

TEST(AnalyseurDriver, ProgressGoesForwardToItsTotals)
{
    QString script;
    for (int i = 0; i < 300; ++i)
        script += QStringLiteral("CREATE TABLE t%1 (a INT, b VARCHAR(20));\n").arg(i);
    // Declared before the analyser, which is given its address, so that it is destroyed after it.
    RecordingProgress progress;
    CAnalyseurLDD a(script, SGBD_MYSQL, QString(), SgbdPerso());
    // Must come before Run, or the calls made during the analysis would not be recorded.
    a.SetProgress(&progress);
    EXPECT_EQ(a.Run(), 1);
    // Taken from the analyser's own text once it has run, as this is the length its first bar
    // counts in.
    const qint64 length = a.strScript.size();
    // The whole list is compared, so a total set twice or a label out of order fails. The second
    // total is the number of tables, 300.
    EXPECT_EQ(progress.calls,
              (QStringList{QStringLiteral("Open Rétroconception"), QStringLiteral("Label 1 Analyse LDD :"),
                           QStringLiteral("Total 1 %1").arg(length), QStringLiteral("Label 2 Création des tables :"),
                           QStringLiteral("Total 2 300")}));
    // Calling back() on an empty vector is undefined, so the test stops here if a bar received no
    // value.
    ASSERT_FALSE(progress.values[1].empty());
    ASSERT_FALSE(progress.values[2].empty());
    EXPECT_EQ(progress.values[1].back(), length);
    EXPECT_EQ(progress.values[2].back(), 300);
    // Equal neighbours pass as sorted: a bar may repeat a value but never go back.
    EXPECT_TRUE(std::is_sorted(progress.values[1].begin(), progress.values[1].end()));
    EXPECT_TRUE(std::is_sorted(progress.values[2].begin(), progress.values[2].end()));
}

} // namespace
