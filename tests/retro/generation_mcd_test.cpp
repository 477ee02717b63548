// The conceptual model built from an analysed script: which tables become entities or
// associations, the legs with their cardinalities and options, the CIFs, the block of
// untreated statements, the grid, and the single undo step of the whole generation.
#include <gtest/gtest.h>

#include <QMap>

#include <algorithm>
#include <array>

#include "mcd/draw_cif.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "sql_rules/sql_types.h"
#include "model/generation_job.h"
#include "model/services/generation_launcher.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "retro/generation_mcd.h"
#include "retro_support.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_arc_cif.h"
#include "shapes/draw_titre.h"
#include "mcd/leg_items.h"
#include "support/fake_text_measurer.h"
#include "support/shared_dir.h"

namespace {

// Joins the title's lines with "|" so that a title on several lines can be compared as one string.
// A null object and an object without a title both give an empty string, so the result of
// GetEntite() or Named() can be passed without a test.
QString Title(CDrawObj* e)
{
    return e && e->m_pTitre ? e->m_pTitre->lstLignes.join(QLatin1Char('|')) : QString();
}

// Turns a cardinality item into the text the expected models use: nCardinalite is an index, so 2
// gives "0,n", and 1 with a relative identifier gives "1,1R". A leg without such an item reads
// "?", which matches no expected line and so makes the comparison fail.
QString Card(CUnParametre* item)
{
    if (!item)
        return QStringLiteral("?");
    static const char* names[] = {"0,1", "1,1", "0,n", "1,n", "libre"};
    // The clamp keeps the index inside the five names: -1 reads as "0,1" and 7 as "libre", instead
    // of reading outside the array.
    QString text = QString::fromLatin1(names[std::clamp(item->nCardinalite, 0, 4)]);
    if (item->bIdentifiantRelatif)
        text += QStringLiteral("R");
    return text;
}

// The model as the user sees it: one line per entity ("E Name"), association ("A Name"),
// leg ("L Entity-Association 0,n role=... cascade"), CIF link pair ("CIF Association>Target") and
// text block ("T first line"), sorted.
QStringList Describe(CZizarirDoc& doc)
{
    QStringList lines;
    // A CIF is described from its links, not from its own object: each link found below fills one
    // half of the entry of its CIF, and the lines are written once all the objects have been seen.
    QMap<CDrawObj*, std::array<QString, 2>> cifs; // association, target
    for (CDrawObj* e : doc.m_objets) {
        const int type = e->GetType();
        if (type == DrawType::Entite) {
            lines << QStringLiteral("E ") + Title(e);
        } else if (type == DrawType::Relation) {
            lines << QStringLiteral("A ") + Title(e);
        } else if (type == DrawType::Titre) {
            lines << QStringLiteral("T ") + e->m_pTitre->lstLignes.value(0);
        } else if (type == DrawType::Arc) {
            auto* arc = static_cast<CDrawArc*>(e);
            // The arcs of one leg share a head, so keeping only the arc that is its own head gives
            // one line for each leg. Without this test a leg drawn in several arcs would be listed
            // several times.
            if (arc->GetHead() != arc)
                continue;
            CDrawTexte* body = arc->GetBodyText();
            QString line = QStringLiteral("L %1-%2 %3")
                               .arg(Title(arc->GetEntite()), Title(arc->GetRelation()),
                                    Card(FirstItemOfKind(body->lstParametres, PARAM_CARDINALITE)));
            const QString role = LegRoleText(body->lstParametres);
            if (!role.isEmpty())
                line += QStringLiteral(" role=") + role;
            // The suffixes have a fixed order, role then odc then index, and expected lines must
            // follow it, as in "L a-Asso_1 0,n role=chef odc".
            if (arc->complement.bOnDeleteCascade)
                line += QStringLiteral(" odc");
            if (!arc->GetIndexName().isEmpty())
                line += QStringLiteral(" index=") + arc->GetIndexName();
            lines << line;
        } else if (type == DrawType::ArcCif) {
            auto* head = static_cast<CDrawArcCif*>(e);
            // As for the legs, only the head of a link is used. The CIF is the owner of the head
            // and the shape at the far end is the owner of the tail.
            if (head->GetHead() != head)
                continue;
            CDrawObj* cif = head->m_pProprietaire;
            CDrawObj* other = head->GetTail()->m_pProprietaire;
            // The link that has a target fills slot 1, the other one slot 0. For the table abc,
            // the link to the association gives "abc" and the link to the target entity gives "c",
            // hence "CIF abc>c". Two links of the same sort on one CIF would overwrite each other.
            cifs[cif][head->GetCible() ? 1 : 0] = Title(other);
        }
    }
    for (const auto& ends : std::as_const(cifs))
        lines << QStringLiteral("CIF %1>%2").arg(ends[0], ends[1]);
    // Sorting is needed because neither the order of the drawing nor that of the map, which is
    // keyed by address, has a meaning for the tests. Expected models must therefore be written in
    // sorted order: A, CIF, E, L, then T.
    lines.sort();
    return lines;
}

// Gives each test its own document with reset settings and an attached view. Generate() can be
// called several times in one test and then adds to the same document, which the tests on unique
// names and on the cascade setting rely on.
class GenerationMcd : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.ResetSettings();
        doc.AttachView(&view);
    }
    // The view is declared after the document and so is destroyed before it. Detaching it here,
    // before the destructors run, keeps the document from holding a view that no longer exists.
    void TearDown() override { doc.DetachView(&view); }

    // Analyses the script (PostgreSQL) and generates its model; false on an analysis error.
    bool Generate(const QString& script)
    {
        auto a = retrotest::Analyse(script, 1);
        if (!a->ErrorText().isEmpty()) {
            // ADD_FAILURE records the failure but does not leave the test. Callers wrap Generate()
            // in ASSERT_TRUE to stop there, since nothing has been drawn in that case.
            ADD_FAILURE() << a->ErrorText().toStdString();
            return false;
        }
        McdBuilder builder(doc, &view);
        GenerateMcd(*a, builder);
        return true;
    }

    // Returns the first entity or association whose full title equals the name, letter case
    // included, or null when there is none. The types are bits, so one mask tests both kinds.
    // Callers check the result before using it.
    CDrawObj* Named(const QString& name)
    {
        for (CDrawObj* e : doc.m_objets)
            if ((e->GetType() & (DrawType::Entite | DrawType::Relation)) && Title(e) == name)
                return e;
        return nullptr;
    }

    CZizarirDoc doc;
    ViewContext view;
};

// Scripts shared by the tests. They are plain C strings, so a sum must start with a QString, as in
// QString::fromLatin1(kA) + kB; two of them cannot be added directly. The column lib exists in a
// alone and serves as the target of the index statements.
const char* const kA = "CREATE TABLE a (id INT NOT NULL, lib VARCHAR(20), PRIMARY KEY (id));\n";
const char* const kB = "CREATE TABLE b (id INT NOT NULL, PRIMARY KEY (id));\n";
const char* const kC = "CREATE TABLE c (id INT NOT NULL, PRIMARY KEY (id));\n";

// One script and the complete model expected from it, in the sorted form that Describe() gives; an
// element too many fails as much as a missing one.
struct Case {
    const char* name;
    QString script;
    QStringList model;
};

// The cases also fix how a role comes from the key column: id_chef gives "chef", ida gives "a",
// a_id stays whole, and a column named just id gives no role. The side of the table that holds the
// key takes its minimum from NOT NULL, while the other side goes from 0,n to 0,1 when the key is
// unique or is the whole primary key.
TEST_F(GenerationMcd, TablesBecomeTheStatedElements)
{
    const Case cases[] = {
        {"mandatory key: (1,1) leg, the other leg carries role and cascade",
         QString::fromLatin1(kA)
             + "CREATE TABLE t (num INT NOT NULL, id_chef INT NOT NULL, PRIMARY KEY (num),"
               " FOREIGN KEY (id_chef) REFERENCES a (id) ON DELETE CASCADE);",
         {"A Asso_1", "E a", "E t", "L a-Asso_1 0,n role=chef odc", "L t-Asso_1 1,1"}},
        {"nullable key: (0,1)",
         QString::fromLatin1(kA)
             + "CREATE TABLE t (num INT NOT NULL, a_id INT, PRIMARY KEY (num), FOREIGN KEY (a_id) REFERENCES a (id));",
         {"A Asso_1", "E a", "E t", "L a-Asso_1 0,n role=a_id", "L t-Asso_1 0,1"}},
        {"key that is the whole primary key: relative (1,1), other leg (0,1)",
         QString::fromLatin1(kA) + "CREATE TABLE t (id INT NOT NULL, PRIMARY KEY (id), FOREIGN KEY (id) REFERENCES a (id));",
         {"A Asso_1", "E a", "E t", "L a-Asso_1 0,1", "L t-Asso_1 1,1R"}},
        {"unique key: (0,1) on the referenced side",
         QString::fromLatin1(kA)
             + "CREATE TABLE t (num INT NOT NULL, id INT NOT NULL UNIQUE, PRIMARY KEY (num),"
               " FOREIGN KEY (id) REFERENCES a (id));",
         {"A Asso_1", "E a", "E t", "L a-Asso_1 0,1", "L t-Asso_1 1,1"}},
        {"two keys forming the primary key: an association named after the table",
         QString::fromLatin1(kA) + kB
             + "CREATE TABLE ab (ida INT NOT NULL, idb INT NOT NULL, qte INT, PRIMARY KEY (ida, idb),"
               " FOREIGN KEY (ida) REFERENCES a (id), FOREIGN KEY (idb) REFERENCES b (id));",
         {"A ab", "E a", "E b", "L a-ab 0,n role=a", "L b-ab 0,n role=b"}},
        {"a third mandatory key outside the primary key: ternary association and CIF",
         QString::fromLatin1(kA) + kB + kC
             + "CREATE TABLE abc (ida INT NOT NULL, idb INT NOT NULL, idc INT NOT NULL, PRIMARY KEY (ida, idb),"
               " FOREIGN KEY (ida) REFERENCES a (id), FOREIGN KEY (idb) REFERENCES b (id),"
               " FOREIGN KEY (idc) REFERENCES c (id));",
         {"A abc", "CIF abc>c", "E a", "E b", "E c", "L a-abc 0,n role=a", "L b-abc 0,n role=b",
          "L c-abc 0,n role=c"}},
        {"a self reference: one association on the same entity",
         "CREATE TABLE p (id INT NOT NULL, pere INT, PRIMARY KEY (id), FOREIGN KEY (pere) REFERENCES p (id));",
         {"A Asso_1", "E p", "L p-Asso_1 0,1", "L p-Asso_1 0,n role=pere"}},
        {"untreated statements go to a text block",
         QString::fromLatin1(kA) + "CREATE INDEX ix ON a (lib);",
         {"E a", "T INSTRUCTIONS NON TRAITEES"}},
        {"blank leftovers make no text block", QString::fromLatin1(kA) + "\r\n\r\n   \r\n", {"E a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty document: Describe() lists everything drawn, so the model of
        // the previous case would otherwise appear in this one, and association names would be
        // numbered further than Asso_1.
        CZizarirDoc fresh;
        fresh.ResetSettings();
        ViewContext window;
        fresh.AttachView(&window);
        auto a = retrotest::Analyse(c.script, 1);
        ASSERT_EQ(a->ErrorText(), QString());
        McdBuilder builder(fresh, &window);
        GenerateMcd(*a, builder);
        // EXPECT rather than ASSERT, so that after a wrong model the window is still detached and
        // the remaining cases still run.
        EXPECT_EQ(Describe(fresh), c.model);
        fresh.DetachView(&window);
    }
}

// The lines of the block of untreated statements, header included (none without a block).
QStringList UntreatedLines(const CZizarirDoc& doc)
{
    // Takes the first text block met, which is enough for a document that went through a single
    // generation.
    for (CDrawObj* e : doc.m_objets)
        if (e->GetType() == DrawType::Titre)
            return e->m_pTitre->lstLignes;
    return {};
}

// The rows of a dump stay out of the drawing but its first lines: the block says how many
// more there are.
TEST_F(GenerationMcd, LongUntreatedTextShowsItsFirstLines)
{
    QString script = QString::fromLatin1(kA);
    for (int i = 1; i <= 2500; ++i)
        script += QStringLiteral("INSERT INTO a VALUES (%1, 'x');\n").arg(i);
    ASSERT_TRUE(Generate(script));
    const QStringList lines = UntreatedLines(doc);
    // Two header lines, the 2000 statements that are kept and the closing line. Statement 1 is
    // therefore at index 2 and statement 2000 at index 2001, and the closing line counts the
    // remaining 2500 - 2000 = 500.
    ASSERT_EQ(lines.size(), 2 + 2000 + 1);
    EXPECT_EQ(lines[2], QStringLiteral("INSERT INTO a VALUES (1, 'x');"));
    EXPECT_EQ(lines[2001], QStringLiteral("INSERT INTO a VALUES (2000, 'x');"));
    EXPECT_EQ(lines.last(), QStringLiteral("[… 500 lignes de plus : le script entier reste dans la fenêtre Rétroconception]"));
}

// mysqldump writes a table's rows in lines of about 1 MB: the block shows the start of each.
TEST_F(GenerationMcd, LongUntreatedLinesShowTheirStart)
{
    QString script = QString::fromLatin1(kA);
    for (int line = 0; line < 3; ++line) {
        script += QStringLiteral("INSERT INTO a VALUES ");
        for (int i = 0; i < 5000; ++i)
            script += QStringLiteral("(%1, 'x'),").arg(i);
        script += QStringLiteral("(0, 'y');\n");
    }
    // The script ends with a line break, so the last field is empty and field -2 is the last
    // INSERT line. The three lines are built alike and have the same length, so one measure serves
    // for all: 21 characters of start, 58890 for the 5000 rows and 9 for the last one, that is
    // 58920.
    const qsizetype lineLength = script.section(u'\n', -2, -2).size();
    ASSERT_TRUE(Generate(script));
    const QStringList lines = UntreatedLines(doc);
    ASSERT_EQ(lines.size(), 2 + 3);
    // The first 1000 characters of a line are kept and the marker gives the number left out, here
    // 57920. The size check adds the marker without its number and the digits of that number, so
    // it would catch a start cut too early or too late even when the marker's count is right.
    for (int i = 2; i < 5; ++i) {
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("INSERT INTO a VALUES (0, 'x'),(1, 'x'),")));
        EXPECT_TRUE(lines[i].endsWith(QStringLiteral("[… %1 caractères de plus]").arg(lineLength - 1000))) << lines[i].right(60).toStdString();
        EXPECT_EQ(lines[i].size(), 1000 + QStringLiteral("[…  caractères de plus]").size() + QString::number(lineLength - 1000).size());
    }
}

TEST_F(GenerationMcd, AttributesKeepTypesKeysAndComments)
{
    ASSERT_TRUE(Generate(QStringLiteral("CREATE TABLE a (id INT NOT NULL, code CHAR(3) NOT NULL UNIQUE,"
                                        " prix DECIMAL(10,2), PRIMARY KEY (id));\n"
                                        "COMMENT ON TABLE a IS 'Les articles';\n"
                                        "COMMENT ON COLUMN a.prix IS 'Prix HT';")));
    CDrawObj* a = Named(QStringLiteral("a"));
    ASSERT_TRUE(a);
    // One text per column: name, flags run together, type, comment. Empty parts keep their spaces,
    // which is why prix, without a flag, has two spaces after its name and id, without a comment,
    // ends with one.
    QStringList attributes;
    for (CUnParametre* p : a->GetBodyText()->lstParametres)
        attributes << QStringLiteral("%1 %2%3%4 %5 %6")
                          .arg(p->strNom, p->bIdentifiant ? QStringLiteral("PK") : QString(),
                               p->bNotNull ? QStringLiteral("NN") : QString(), p->bUnique ? QStringLiteral("U") : QString(),
                               retrotest::DescribeType(*p), p->strCommentaire);
    EXPECT_EQ(attributes, (QStringList{QStringLiteral("id PKNN entier 32 "), QStringLiteral("code NNU texte fixe ascii 3 "),
                                       QStringLiteral("prix  decimal 10,2 Prix HT")}));
    EXPECT_EQ(a->GetCommentText()->lstLignes, QStringList{QStringLiteral("Les articles")});
}

// Both abc and lien have a primary key made of foreign key columns, so both become associations.
// The key of lien towards abc then has no entity at its other end, while its key towards d still
// gives a normal leg.
TEST_F(GenerationMcd, KeyBetweenTwoAssociationsIsKeptAsUntreatedText)
{
    const QString good = QString::fromLatin1(kA) + kB + kC
        + "CREATE TABLE d (id INT NOT NULL, PRIMARY KEY (id));\n"
          "CREATE TABLE abc (ida INT NOT NULL, idb INT NOT NULL, idc INT NOT NULL, PRIMARY KEY (ida, idb),"
          " FOREIGN KEY (ida) REFERENCES a (id), FOREIGN KEY (idb) REFERENCES b (id),"
          " FOREIGN KEY (idc) REFERENCES c (id));\n"
          "CREATE TABLE lien (ida INT NOT NULL, idb INT NOT NULL, idd INT NOT NULL, PRIMARY KEY (ida, idb, idd),"
          " FOREIGN KEY (ida, idb) REFERENCES abc (ida, idb), FOREIGN KEY (idd) REFERENCES d (id));";
    ASSERT_TRUE(Generate(good));
    const QStringList model = Describe(doc);
    EXPECT_TRUE(model.contains(QStringLiteral("A abc")));
    EXPECT_TRUE(model.contains(QStringLiteral("A lien")));
    EXPECT_TRUE(model.contains(QStringLiteral("L d-lien 0,n role=d")));
    // No leg between the two associations: the key is shown in the text block instead.
    for (const QString& line : model)
        EXPECT_FALSE(line.startsWith(QStringLiteral("L abc")) || line.contains(QStringLiteral("-abc-")));
    CDrawObj* block = nullptr;
    for (CDrawObj* e : doc.m_objets)
        if (e->GetType() == DrawType::Titre)
            block = e;
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->m_pTitre->lstLignes.join(QLatin1Char('\n')).contains(QStringLiteral("REFERENCES abc")));
}

TEST_F(GenerationMcd, NineEntitiesMakeASerpentineOfThreeColumns)
{
    QString script;
    for (int i = 1; i <= 9; ++i)
        script += QStringLiteral("CREATE TABLE t%1 (id INT NOT NULL, PRIMARY KEY (id));\n").arg(i);
    ASSERT_TRUE(Generate(script));
    QStringList cells;
    for (int i = 1; i <= 9; ++i) {
        auto* e = dynamic_cast<CDrawEntite*>(Named(QStringLiteral("t%1").arg(i)));
        ASSERT_TRUE(e);
        const CPoint c = e->m_rcEntite.CenterPoint();
        // The whole division gives the column and row, in steps of 300, of the cell that holds the
        // entity's centre; a centre at x = 450 is in column 1. The size of an entity does not
        // matter as long as its centre stays in its cell.
        cells << QStringLiteral("%1,%2").arg(c.x / 300).arg(c.y / 300);
    }
    // The second row runs from right to left: t4 stands under t3 and t7 under t6, so tables that
    // follow each other in the script stay neighbours at the end of a row.
    EXPECT_EQ(cells, (QStringList{"0,0", "1,0", "2,0", "2,1", "1,1", "0,1", "0,2", "1,2", "2,2"}));
    auto* first = dynamic_cast<CDrawEntite*>(Named(QStringLiteral("t1")));
    EXPECT_EQ(first->m_rcEntite.TopLeft(), CPoint(40, 20));
}

TEST_F(GenerationMcd, SnappingPutsEntitiesOnTheGrid)
{
    doc.m_bMagnetisme = 1;
    doc.m_nGrille = 25;
    ASSERT_TRUE(Generate(QString::fromLatin1(kA) + kB));
    // The generation must leave the user's snapping setting as it found it.
    EXPECT_EQ(doc.m_bMagnetisme, 1);
    for (const char* name : {"a", "b"}) {
        auto* e = dynamic_cast<CDrawEntite*>(Named(QString::fromLatin1(name)));
        ASSERT_TRUE(e);
        const CRect& r = e->m_rcEntite;
        // All four edges are tested, not just the corner, so the width and height must be
        // multiples of the grid step as well.
        for (int v : {r.left, r.top, r.right, r.bottom})
            EXPECT_EQ(v % 25, 0) << name << " " << v;
    }
}

// The pairs of entities, associations, CIFs and text blocks whose boxes overlap.
QStringList Overlaps(CZizarirDoc& doc, ViewContext& view)
{
    std::vector<std::pair<QString, CRect>> boxes;
    for (CDrawObj* e : doc.m_objets) {
        if (!(e->GetType() & (DrawType::Entite | DrawType::Relation | DrawType::Cif | DrawType::Titre)))
            continue;
        // The comparison below expects left before right and top before bottom, so a rectangle
        // with its edges swapped would be missed without the normalisation.
        CRect r = e->GetBoundsRect(&view);
        r.NormalizeRect();
        boxes.emplace_back(e->m_pTitre && !Title(e).isEmpty() ? Title(e).section(QLatin1Char('|'), 0, 0)
                                                              : QStringLiteral("CIF"),
                           r);
    }
    QStringList overlaps;
    // Starting the second index after the first compares each pair once and never a box with
    // itself.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const CRect& a = boxes[i].second;
            const CRect& b = boxes[j].second;
            // The comparisons are strict, so boxes that only touch are accepted: with one ending
            // at x = 100 and the other starting there, 100 < 100 is false.
            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                overlaps << boxes[i].first + QStringLiteral(" / ") + boxes[j].first;
        }
    return overlaps;
}

TEST_F(GenerationMcd, NothingOverlapsAfterTheGeneration)
{
    // Untreated statements, a table referring to itself, a tall table, a reference between
    // two tables that are not neighbours, an association table and a CIF.
    QString wide;
    for (int i = 1; i <= 30; ++i)
        wide += QStringLiteral(", colonne_longue_numero_%1 VARCHAR(200) NOT NULL").arg(i);
    // The call to arg() applies to the last literal alone, the one with the %1 inside the table
    // grand; the thirty columns make that entity tall. The index and the sequence are there to
    // fill the block of untreated statements.
    const QString script = QStringLiteral("CREATE INDEX ix_a ON a (lib);\n"
                                          "CREATE SEQUENCE s START WITH 1;\n")
        + QString::fromLatin1(kA) + kB + kC
        + QStringLiteral("CREATE TABLE p (id INT NOT NULL, pere INT, PRIMARY KEY (id), FOREIGN KEY (pere) REFERENCES p (id));\n"
                         "CREATE TABLE grand (id INT NOT NULL%1, PRIMARY KEY (id));\n"
                         "CREATE TABLE loin (id INT NOT NULL, a_id INT NOT NULL, g_id INT, p_id INT, PRIMARY KEY (id),"
                         " FOREIGN KEY (a_id) REFERENCES a (id), FOREIGN KEY (g_id) REFERENCES grand (id),"
                         " FOREIGN KEY (p_id) REFERENCES p (id));\n"
                         "CREATE TABLE abc (ida INT NOT NULL, idb INT NOT NULL, idc INT NOT NULL, PRIMARY KEY (ida, idb),"
                         " FOREIGN KEY (ida) REFERENCES a (id), FOREIGN KEY (idb) REFERENCES b (id),"
                         " FOREIGN KEY (idc) REFERENCES c (id));\n")
              .arg(wide);
    CZizarirDoc fresh;
    fresh.ResetSettings();
    retrotest::MeasuringView window;
    fresh.AttachView(&window);
    auto a = retrotest::Analyse(script, 1);
    ASSERT_EQ(a->ErrorText(), QString());
    McdBuilder builder(fresh, &window);
    GenerateMcd(*a, builder);
    const QStringList model = Describe(fresh);
    // These two checks make sure that the block and the CIF were really drawn. Without them, the
    // absence of overlaps could be reached simply because the difficult shapes are missing.
    EXPECT_TRUE(model.contains(QStringLiteral("T INSTRUCTIONS NON TRAITEES")));
    EXPECT_TRUE(model.contains(QStringLiteral("CIF abc>c")));
    // The boxes are asked for with the window given to the builder, so that they are the ones the
    // layout was computed for.
    EXPECT_EQ(Overlaps(fresh, window), QStringList());
    fresh.DetachView(&window);
}

TEST_F(GenerationMcd, NothingOverlapsInTheModelOfASample)
{
    const QString script = retrotest::ReadSample(QStringLiteral("sqlite/chinook.sql"));
    // An empty script would give an empty drawing, in which nothing overlaps, so the test is
    // skipped rather than passed without having checked anything.
    if (script.isEmpty())
        GTEST_SKIP() << "shared sample scripts absent";
    CZizarirDoc fresh;
    fresh.ResetSettings();
    retrotest::MeasuringView window;
    fresh.AttachView(&window);
    auto a = retrotest::Analyse(script, SGBD_SQLITE, QStringLiteral("[]"));
    ASSERT_EQ(a->ErrorText(), QString());
    McdBuilder builder(fresh, &window);
    GenerateMcd(*a, builder);
    EXPECT_EQ(Overlaps(fresh, window), QStringList());
    fresh.DetachView(&window);
}

TEST_F(GenerationMcd, GeneratingTwiceKeepsNamesUnique)
{
    const QString script = QString::fromLatin1(kA)
        + "CREATE TABLE t (num INT NOT NULL, a_id INT, PRIMARY KEY (num), FOREIGN KEY (a_id) REFERENCES a (id));";
    ASSERT_TRUE(Generate(script));
    ASSERT_TRUE(Generate(script));
    QStringList names;
    // Each generation draws a, t and one association, so two give six names. They are put in lower
    // case first, so that two names differing only in letter case count as duplicates.
    for (CDrawObj* e : doc.m_objets)
        if (e->GetType() & (DrawType::Entite | DrawType::Relation))
            names << Title(e).toLower();
    EXPECT_EQ(names.size(), 6);
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 6);
    EXPECT_TRUE(names.contains(QStringLiteral("asso_1")));
}

// The SQL script that the document generates for the model reverse-engineered from
// `script`, analysed for `sgbd`; the script must be read without an error.
QString RegeneratedSql(const QString& script, int sgbd)
{
    // ASSERT cannot be used in a function that returns a value, so an analysis error is recorded
    // here and the function goes on. Callers then compare whatever script comes back.
    EXPECT_EQ(retrotest::Analyse(script, sgbd)->ErrorText(), QString());
    return retrotest::RegeneratedSql(script, sgbd);
}

// What a script's keys become when the model is generated back for the script's system:
// each line given stands in the generated script (its indent and final comma left out).
TEST_F(GenerationMcd, KeysComeBackAsTheScriptWroteThem)
{
    struct Row {
        const char* name;
        int sgbd;
        const char* script;
        QStringList lines;
    };
    // The lines listed are a selection: others may stand in the generated script, and the table in
    // which a line is found is not checked.
    const Row rows[] = {
        {"a key numbered by a serial type is referred to by its plain integer", SGBD_POSTGRESQL,
         "CREATE TABLE a (id bigserial PRIMARY KEY, code smallserial);\n"
         "CREATE TABLE b (id serial PRIMARY KEY, a_id bigint NOT NULL REFERENCES a (id));\n"
         "CREATE TABLE c (n integer PRIMARY KEY, b_id integer REFERENCES b (id));",
         {"id bigserial", "code smallserial", "a_id BIGINT NOT NULL", "id SERIAL", "b_id INTEGER"}},
        {"an unsigned counter is referred to by an unsigned integer", SGBD_MYSQL,
         "CREATE TABLE a (id int unsigned NOT NULL AUTO_INCREMENT, PRIMARY KEY (id));\n"
         "CREATE TABLE b (id bigint unsigned NOT NULL AUTO_INCREMENT, a_id int unsigned NOT NULL,"
         " PRIMARY KEY (id), FOREIGN KEY (a_id) REFERENCES a (id));",
         {"id INT UNSIGNED AUTO_INCREMENT", "id BIGINT UNSIGNED AUTO_INCREMENT", "a_id INT UNSIGNED NOT NULL"}},
        {"an Access counter written as a type is referred to by an integer", SGBD_ACCESS,
         "CREATE TABLE a (id AUTOINCREMENT PRIMARY KEY);\n"
         "CREATE TABLE b (id COUNTER PRIMARY KEY, a_id INT NOT NULL REFERENCES a (id));",
         {"id AUTOINCREMENT", "id COUNTER", "a_id INT NOT NULL"}},
        {"cascades and other clauses, whatever the cardinality of the leg", SGBD_POSTGRESQL,
         "CREATE TABLE a (id INT PRIMARY KEY);\n"
         "CREATE TABLE b (id INT PRIMARY KEY, a_id INT NOT NULL REFERENCES a (id) ON DELETE CASCADE ON UPDATE CASCADE);\n"
         "CREATE TABLE c (id INT PRIMARY KEY REFERENCES a (id) ON DELETE CASCADE);\n"
         "CREATE TABLE d (id INT PRIMARY KEY, b_id INT UNIQUE, FOREIGN KEY (b_id) REFERENCES b (id) ON DELETE SET NULL);",
         {"FOREIGN KEY(a_id) REFERENCES a(id) ON DELETE CASCADE ON UPDATE CASCADE",
          "FOREIGN KEY(id) REFERENCES a(id) ON DELETE CASCADE", "FOREIGN KEY(b_id) REFERENCES b(id) ON DELETE SET NULL"}},
        {"a unique column beside unique keys of several columns holding it", SGBD_POSTGRESQL,
         "CREATE TABLE a (id INT PRIMARY KEY, u INT, v INT, w INT, UNIQUE (u, v), UNIQUE (u), UNIQUE (w, u));",
         {"UNIQUE(u, v)", "UNIQUE(u)", "UNIQUE(w, u)"}},
        {"a unique foreign key beside a unique key of several columns holding it", SGBD_POSTGRESQL,
         "CREATE TABLE a (id INT PRIMARY KEY);\n"
         "CREATE TABLE b (id INT PRIMARY KEY, a_id INT, w INT, UNIQUE (a_id), UNIQUE (w, a_id),"
         " FOREIGN KEY (a_id) REFERENCES a (id));",
         {"UNIQUE(a_id)", "UNIQUE(w, a_id)", "FOREIGN KEY(a_id) REFERENCES a(id)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString sql = RegeneratedSql(QString::fromLatin1(row.script), row.sgbd);
        // Adds the whole generated script to the message of a failure, since a missing line says
        // little by itself.
        SCOPED_TRACE(sql.toStdString());
        // Letter case left out: a type keeps the script's spelling.
        QStringList generated;
        // Brings a line to the form of the rows: "   a_id INTEGER," becomes "a_id integer". The
        // comma depends on the position of the line in its table and says nothing about the column
        // or key.
        for (QString line : sql.toLower().split(QLatin1Char('\n'))) {
            line = line.trimmed();
            if (line.endsWith(QLatin1Char(',')))
                line.chop(1);
            generated << line;
        }
        // The list is searched for whole lines, not for parts of them. "id serial" is thus not
        // satisfied by "id bigserial", nor "unique(u)" by "unique(w, u)".
        for (const QString& line : row.lines)
            EXPECT_TRUE(generated.contains(line.toLower())) << line.toStdString();
    }
}

// The three generations go into the same document, with different table names. The setting stays
// at 0 after a key without a clause, changes at the first clause read, and is left alone once it
// has another value.
TEST_F(GenerationMcd, ClausesReadFromTheScriptTurnTheCascadeProposalOn)
{
    ASSERT_TRUE(Generate(QString::fromLatin1(kA) + "CREATE TABLE b (id INT PRIMARY KEY, a_id INT REFERENCES a (id));"));
    EXPECT_EQ(doc.m_settings.AfficherCascade, 0);
    ASSERT_TRUE(Generate(QStringLiteral("CREATE TABLE c (id INT PRIMARY KEY);\n"
                                        "CREATE TABLE d (id INT PRIMARY KEY, c_id INT REFERENCES c (id) ON DELETE SET NULL);")));
    EXPECT_EQ(doc.GetAfficherCascadeLabel(), QStringLiteral("Oui - non validé"));
    // A proposal already chosen stays as it is.
    doc.m_settings.AfficherCascade = 4;
    ASSERT_TRUE(Generate(QStringLiteral("CREATE TABLE e (id INT PRIMARY KEY);\n"
                                        "CREATE TABLE f (id INT PRIMARY KEY, e_id INT REFERENCES e (id) ON DELETE CASCADE);")));
    EXPECT_EQ(doc.m_settings.AfficherCascade, 4);
}

TEST_F(GenerationMcd, SqliteAutoIncrementKeyBecomesACounter)
{
    ASSERT_TRUE(Generate(QStringLiteral("CREATE TABLE a (id INTEGER PRIMARY KEY AUTOINCREMENT, n INTEGER DEFAULT 0);")));
    CDrawObj* a = Named(QStringLiteral("a"));
    ASSERT_TRUE(a);
    const auto& attributes = a->GetBodyText()->lstParametres;
    ASSERT_EQ(attributes.size(), 2);
    EXPECT_EQ(retrotest::DescribeType(*attributes[0]), QStringLiteral("compteur"));
    // The counter type alone carries the AUTOINCREMENT of the script, so no trace of it may remain
    // in the column's complement.
    EXPECT_EQ(attributes[0]->strComplement, QString());
    EXPECT_TRUE(retrotest::DescribeType(*attributes[1]).startsWith(QStringLiteral("entier ")));

    // Generated back for SQLite, the counter is the key of its column again.
    EXPECT_EQ(RegeneratedSql(QStringLiteral("CREATE TABLE a (id INTEGER PRIMARY KEY AUTOINCREMENT, n INTEGER);"),
                             SGBD_SQLITE)
                  .section(QStringLiteral("CREATE TABLE"), 1),
              QStringLiteral(" a(\n   id INTEGER PRIMARY KEY AUTOINCREMENT,\n   n INTEGER\n);\n"));
}

TEST_F(GenerationMcd, NullableUniqueForeignKeyStaysInItsTable)
{
    // Its two legs are (0,1): the table that held the key gets it back, whichever of the
    // two tables comes first in the script.
    const QString a = QStringLiteral("CREATE TABLE a (id INT NOT NULL, PRIMARY KEY (id));\n");
    const QString t = QStringLiteral("CREATE TABLE t (num INT NOT NULL, a_id INT UNIQUE, PRIMARY KEY (num),"
                                     " FOREIGN KEY (a_id) REFERENCES a (id));\n");
    // Both orders are tried because the two legs have the same cardinality and cannot tell which
    // table held the key; a choice made by order of creation would pass one script and fail the
    // other.
    for (const QString& script : {a + t, t + a}) {
        const QString sql = RegeneratedSql(script, SGBD_POSTGRESQL);
        SCOPED_TRACE(sql.toStdString());
        // Keeps what stands between the opening of the table and the first ");", that is its
        // columns and constraints. If the table is missing the result is empty and the comparison
        // fails.
        const QString tableA = sql.section(QStringLiteral("CREATE TABLE a("), 1).section(QStringLiteral(");"), 0, 0);
        const QString tableT = sql.section(QStringLiteral("CREATE TABLE t("), 1).section(QStringLiteral(");"), 0, 0);
        // Comparing the whole content shows both that t got its column, its UNIQUE and its foreign
        // key back, and that a received no key towards t.
        EXPECT_EQ(tableA, QStringLiteral("\n   id INTEGER,\n   PRIMARY KEY(id)\n"));
        EXPECT_EQ(tableT, QStringLiteral("\n   num INTEGER,\n   a_id INTEGER,\n   PRIMARY KEY(num),\n   UNIQUE(a_id),\n"
                                         "   FOREIGN KEY(a_id) REFERENCES a(id)\n"));
    }
}

} // namespace
