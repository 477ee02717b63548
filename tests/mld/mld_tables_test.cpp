// The table-building driver (kinds in their order, notes sorted around the tables), the
// checks of the tables built, and the derivation of a generation job.
#include "derivation_fixture.h"

#include "mcd/draw_regle.h"

#include "mld/derivation.h"
#include "mld/sql_script_writer.h"
#include "mld/sql_write_context.h"
#include "model/generation_job.h"

namespace {

// A rule, constraint or inheritance node as the driver sees it: a note with a position
// and a placement, and a check that may leave a message.
class NoteElement : public TestElement {
public:
    NoteElement(CZizarirDoc* doc, int kind)
        : TestElement(doc, kind)
    {
    }
    // Placement 0 puts the note before the tables, 1 after them, and 2 in neither list. The
    // default of 1 is why most tests leave it out.
    int placement = 1;
    QString message;      // the check's warning, none when empty
    bool keep = true;     // the check's answer

    int GetExportNotePlacement() override { return placement; }
    QString GetLogicalTitle(int) override { return m_pTitre->lstLignes.value(0); }
    // The message is added as a key column carrying the warning mark, and this happens before the
    // answer is given. An element with keep false therefore still leaves a column in the content,
    // and it is up to the driver to drop that table.
    bool CheckMldTable(MldTableContent& content) override
    {
        if (!message.isEmpty())
            content.AddColonne(message, QString(), QString(), QString(), nullptr, 0, 1, QString(), QString(), QString(),
                               0, 0, 0);
        return keep;
    }
};

// Drives BuildMldTables from notes placed in the document, and CheckMldTables from contexts filled
// by hand. The second way needs no element at all, so a test can set flags and marks directly.
class MldTablesTest : public DerivationTest {
protected:
    // The element is returned so that a test can still set its message or its answer; that has to
    // happen before BuildMldTables runs.
    NoteElement* Note(int kind, const QString& name, int position, const QStringList& lines, int placement = 1)
    {
        auto* e = Add(new NoteElement(&doc, kind), name);
        e->m_pCorps->lstScript = lines;
        e->m_pCorps->nPositionScript = position;
        e->placement = placement;
        return e;
    }

    // The script as the SQL pane shows it.
    QString Script()
    {
        SqlWriteContext ctx;
        WriteSqlScript(ctx, built, MldWriteOptions::FromSettings(doc.m_settings, false), SqlScriptSettings{});
        return ctx.txtCreate.Text();
    }

    // The context holds each table through a unique_ptr, so the returned reference stays valid
    // when more tables are added.
    static MldTable& AddTable(MldContext& context, const QString& name)
    {
        context.lstTables.push_back(std::make_unique<MldTable>());
        context.lstTables.back()->strNom = name;
        return *context.lstTables.back();
    }

    // Only the marks that the checks read can be chosen here; types and comments stay empty.
    static void Column(MldTableContent& content, const QString& name, int error = 0, int warning = 0, int external = 0)
    {
        content.AddColonne(name, QString(), QString(), QString(), nullptr, error, warning, QString(), QString(),
                           QString(), external, 0, 0);
    }

    // The group goes outside the key, and its link to the parent content has to be set by hand
    // because it is pushed straight into the list.
    static MldTableContent& ForeignKey(MldTableContent& content)
    {
        content.lstSousTables2.push_back(std::make_unique<MldTableContent>());
        content.lstSousTables2.back()->pParent = &content;
        return *content.lstSousTables2.back();
    }

    // The fields start at -1, a value no test expects, so a mark that CheckMldTables leaves
    // unwritten shows up as a failure instead of passing for 0.
    struct Marks {
        int indicator = -1, error = -1, warning = -1, external = -1;
    };
    Marks Check(MldContext& context)
    {
        Marks m;
        m.indicator = CheckMldTables(context, m.error, m.warning, m.external);
        return m;
    }

    // Empty at the start of each test, since GoogleTest builds a new fixture object for every one.
    MldContext built;
};

TEST_F(MldTablesTest, NotesSortByPositionThenNameAndGoWhereTheirPlacementSays)
{
    // Added as c, b, a on purpose: positions 2, 1, 1 must give a, b, c, with the name deciding
    // between the two notes at position 1.
    Note(DrawKind::Regle, QStringLiteral("c"), 2, {QStringLiteral("-- c")});
    Note(DrawKind::Regle, QStringLiteral("b"), 1, {QStringLiteral("-- b")});
    Note(DrawKind::Regle, QStringLiteral("a"), 1, {QStringLiteral("-- a")});
    Note(DrawKind::Regle, QStringLiteral("avant"), 9, {QStringLiteral("-- avant")}, 0);
    // Position 0 would sort this note ahead of the others if placement 2 did not keep it out of
    // both lists.
    Note(DrawKind::Regle, QStringLiteral("nulle part"), 0, {QStringLiteral("-- jamais")}, 2);
    Note(DrawKind::Contrainte, QStringLiteral("x"), 3, {QStringLiteral("-- contrainte")});
    // A script made of one empty line counts as no script. Of the seven notes, this one and the
    // one with placement 2 are missing from the totals of 1 and 4 below.
    Note(DrawKind::Regle, QStringLiteral("vide"), 0, {QString()});

    BuildMldTables(built, Elements(), 0);
    ASSERT_EQ(built.lstNotesAvant.size(), 1u);
    ASSERT_EQ(built.lstNotesApres.size(), 4u);
    EXPECT_EQ(built.lstNotesApres[0]->strNom, QStringLiteral("a"));
    EXPECT_EQ(built.lstNotesApres[1]->strNom, QStringLiteral("b"));
    EXPECT_EQ(built.lstNotesApres[2]->strNom, QStringLiteral("c"));
    EXPECT_EQ(built.lstNotesApres[3]->strNom, QStringLiteral("x"));
    // Each note is written with a newline before and after it. The one extra newline after "--
    // avant" separates the notes before the tables from those after, even when there is no table
    // between them.
    EXPECT_EQ(Script(), QStringLiteral("\n-- avant\n\n\n-- a\n\n-- b\n\n-- c\n\n-- contrainte\n"));
}

TEST_F(MldTablesTest, ChecksKeepATableOnlyWhenTheyHaveSomethingToSay)
{
    Note(DrawKind::Contrainte, QStringLiteral("Exclusion"), 0, {})->message = QStringLiteral(" Attention ! X");
    // Accepted but silent: the check answers true and adds no column, so no table may remain.
    Note(DrawKind::Cif, QStringLiteral("Muette"), 0, {});
    // The opposite case: a column is added but the answer is false, so the table must go despite
    // its content.
    NoteElement* refused = Note(DrawKind::Heritage, QStringLiteral("Refus"), 0, {});
    refused->message = QStringLiteral("ignoré");
    refused->keep = false;

    BuildMldTables(built, Elements(), 0);
    ASSERT_EQ(built.lstTables.size(), 1u);
    EXPECT_EQ(built.lstTables[0]->strNom, QStringLiteral("Exclusion"));
    EXPECT_EQ(MldLines(built), QStringList{QStringLiteral("Exclusion = ( Attention ! X);")});
    Marks m = Check(built);
    // A warning alone leaves the indicator at 0 and is reported only through its own mark.
    EXPECT_EQ(m.indicator, 0);
    EXPECT_EQ(m.warning, 1);
}

TEST_F(MldTablesTest, ChecksCountEveryColumnsMarks)
{
    // An error followed by a clean column once read as a clean table.
    MldContext context;
    MldTable& first = AddTable(context, QStringLiteral("T1"));
    Column(first.contenu, QStringLiteral("*** CLE_ABSENTE ***"), 1);
    Column(first.contenu, QStringLiteral("id"));
    Marks m = Check(context);
    EXPECT_EQ(m.indicator, 1);
    EXPECT_EQ(m.error, 1);

    // A warning in a key group, then an error in the table's own columns after it.
    MldContext nested;
    MldTable& t = AddTable(nested, QStringLiteral("T"));
    Column(t.contenu, QStringLiteral("id"));
    // The warning sits one level down, in a borrowed key group, so the check has to descend into
    // the groups to find it.
    Column(*MldTableContent::AddSousTable(&t.contenu, 1), QStringLiteral("avertissement"), 0, 1);
    m = Check(nested);
    EXPECT_EQ(m.indicator, 0);
    EXPECT_EQ(m.warning, 1);
}

TEST_F(MldTablesTest, ChecksReadTheFlagsOfTablesAndTheirExternalColumns)
{
    // The expected marks are listed as indicator, error, warning, external. The flag localKey
    // decides whether the foreign-key column belongs to this model or to the external one.
    struct Case {
        const char* what;
        int dernierePasse, erreurPattes, externe, localKey;
        Marks expected;
    };
    const Case cases[] = {
        {"clean", 0, 0, 0, 1, {0, 0, 0, 0}},
        {"final pass", 1, 0, 0, 1, {1, 1, 0, 0}},
        {"too few legs", 0, 1, 0, 1, {1, 1, 0, 0}},
        {"external with a local foreign key", 0, 0, 1, 1, {0, 0, 0, 1}},
        {"external with external columns only", 0, 0, 1, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MldContext context;
        MldTable& t = AddTable(context, QStringLiteral("T"));
        t.bDernierePasse = c.dernierePasse;
        t.bErreurPattes = c.erreurPattes;
        t.bExterne = c.externe;
        // The table's own column is external in every case, so the external mark can only depend
        // on the table's flag and on the foreign key below.
        Column(t.contenu, QStringLiteral("id"), 0, 0, 1);
        // The value is inverted: localKey 1 gives a column with external 0. Only that column in an
        // external table raises the external mark.
        Column(ForeignKey(t.contenu), QStringLiteral("fk"), 0, 0, c.localKey ? 0 : 1);
        const Marks m = Check(context);
        EXPECT_EQ(m.indicator, c.expected.indicator);
        EXPECT_EQ(m.error, c.expected.error);
        EXPECT_EQ(m.warning, c.expected.warning);
        EXPECT_EQ(m.external, c.expected.external);
    }
}

TEST_F(MldTablesTest, AJobIsDerivedFromItsClonesWithItsCommentMode)
{
    // Fictive entities have no table; the association between them gets one, made from
    // the job's clones, its comment in the job's comment mode.
    CDrawEntite* a = Entity(QStringLiteral("Jour"), QStringLiteral("date_jour"));
    CDrawEntite* b = Entity(QStringLiteral("Heure"), QStringLiteral("heure"));
    a->m_bFictive = 1;
    b->m_bFictive = 1;
    CDrawRelation* r = Association(QStringLiteral("Créneau"));
    Attribute(r, QStringLiteral("libellé"));
    r->m_pCommentaire->lstLignes = QStringList{QStringLiteral("Un créneau horaire")};
    Leg(a, r, CARD_0_N, 1);
    Leg(b, r, CARD_0_N, 2);
    // Has to be set before Regenerate, because the comment mode is read back from the job made
    // there.
    doc.m_settings.CommentaireDansScript = 2;
    doc.Regenerate();
    ASSERT_EQ(t.launcher.jobs.size(), 1u);
    const GenerationJob& job = *t.launcher.jobs.back();
    EXPECT_EQ(JobCommentMode(job), 2);

    const DerivationMarks marks = DeriveLogicalModel(job, built);
    EXPECT_EQ(marks.nErreurs, 0);
    ASSERT_EQ(built.lstTables.size(), 1u);
    const MldTable& table = *built.lstTables[0];
    EXPECT_EQ(table.strNom, QStringLiteral("Créneau"));
    EXPECT_EQ(table.strCommentaire, QStringLiteral("--Un créneau horaire"));
    CDrawObj* source = table.contenu.pSource;
    ASSERT_NE(source, nullptr);
    // The source is another object with the same id, which shows that the table was derived from
    // the job's clone and not from the document's own association.
    EXPECT_NE(source, r);
    EXPECT_EQ(source->m_nId, r->m_nId);
    // The fictive entities are settled, without a table.
    EXPECT_EQ(built.lstTraites.size(), 3u);
}

TEST_F(MldTablesTest, ARuleWritesItsScriptBeforeOrAfterTheTables)
{
    auto* before = Add(new CDrawRegle(&doc, CPoint(0, 0)), QStringLiteral("Avant"));
    before->m_pCorps->lstScript = QStringList{QStringLiteral("CREATE SEQUENCE s;")};
    before->bApresCreationTables = 0;
    auto* after = Add(new CDrawRegle(&doc, CPoint(0, 0)), QStringLiteral("Après"));
    // This rule keeps its default placement, which must put its script after the tables.
    after->m_pCorps->lstScript = QStringList{QStringLiteral("CREATE VIEW v AS SELECT 1;")};
    BuildMldTables(built, Elements(), 0);
    EXPECT_EQ(Script(), QStringLiteral("\nCREATE SEQUENCE s;\n\n\nCREATE VIEW v AS SELECT 1;\n"));
}

} // namespace
