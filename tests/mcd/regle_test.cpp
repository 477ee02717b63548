// The rule: its part in generation, the note it gives the script and where, its tooltip,
// its sizing, its record with the version gates, and its view flags.
#include <QStringList>

#include <optional>

#include "mcd/draw_regle.h"
#include "mcd_fixture.h"
#include "model/draw_obj.h"
#include "mcd/draw_arc_regle.h"

// Checks a rule element through helpers that create it in the fixture's document, give it
// description lines, and turn it into bytes and back. The tests set the rule's public fields
// directly, then ask for its generation answers, note, tooltip, box, record or external state.
// Some answers are cached, so tests that change what those depend on call InvalidateCaches or
// CheckModel before asking again. Reading takes a target document and a version, so one reader
// serves current records and hand-built older ones.
class RegleTest : public McdTest {
protected:
    CDrawRegle* Rule(CPoint at = CPoint(100, 100)) { return AddNewRegle(doc, &view, at); }

    // Each line becomes one attribute of the rule. The caches are dropped once, after the last
    // line, so that no answer from before the lines were added survives.
    static void Describe(CDrawRegle* rule, const QStringList& lines)
    {
        for (const QString& line : lines)
            AddAttribute(rule, line);
        rule->InvalidateCaches();
    }

    // The document and the file version must be on the archive before Serialize runs, since the
    // record's layout depends on them.
    QByteArray Write(CDrawRegle* rule, bool alternate = false)
    {
        Archive out;
        out.SetDocument(&doc);
        out.SetFileVersion(MODEL_FILE_VERSION);
        // The optional lets the scope exist only when asked for and still outlive the if, so that
        // it covers the whole Serialize call.
        std::optional<AlternateIdScope> scope;
        if (alternate)
            scope.emplace(doc);
        rule->Serialize(out);
        return out.TakeData();
    }

    // The caller owns the rule read. Reading also touches the target document: its rule counter
    // advances, which the record test checks.
    static std::unique_ptr<CDrawRegle> Read(CZizarirDoc& target, const QByteArray& bytes, int version)
    {
        Archive in(bytes);
        in.SetDocument(&target);
        in.SetFileVersion(version);
        auto rule = std::make_unique<CDrawRegle>();
        rule->Serialize(in);
        return rule;
    }
};

TEST_F(RegleTest, TakesPartInGenerationExactlyWhenItHasAScript)
{
    CDrawRegle* rule = Rule();
    EXPECT_EQ(rule->m_pTitre->lstLignes, QStringList{QStringLiteral("Règle 1")});
    Describe(rule, {QStringLiteral("Un client paie d'avance")});
    EXPECT_FALSE(rule->IsInLogicalModel());
    EXPECT_TRUE(rule->HasBodyLines());
    EXPECT_FALSE(rule->HasCommentLines());

    // The description alone left the rule out of the logical model; one script line is enough to
    // bring it in.
    rule->m_pCorps->lstScript = QStringList{QStringLiteral("CREATE VIEW v AS SELECT 1;")};
    rule->InvalidateCaches();
    EXPECT_TRUE(rule->IsInLogicalModel()); // even with the script hidden
    // HasCommentLines follows the display option, not the mere presence of a script, so it stays
    // false until bAfficherScript is set below.
    EXPECT_FALSE(rule->HasCommentLines());
    rule->bAfficherScript = 1;
    rule->bAfficherDescription = 0;
    rule->InvalidateCaches();
    EXPECT_TRUE(rule->HasCommentLines());
    EXPECT_FALSE(rule->HasBodyLines());

    // Only the rules with a script are cloned for a generation job.
    CDrawRegle* silent = Rule(CPoint(300, 100));
    Describe(silent, {QStringLiteral("rien")});
    CloneList clones;
    // The filter and the copy are two steps: CopyTo does not run for an element that
    // IsInLogicalModel turns down.
    for (CDrawObj* e : doc.m_objets)
        if (e->IsInLogicalModel())
            e->CopyTo(nullptr, clones);
    int rules = 0;
    for (const auto& c : clones)
        if (auto* r = dynamic_cast<CDrawRegle*>(c.get())) {
            ++rules;
            EXPECT_EQ(r->m_pCorps->lstScript, rule->m_pCorps->lstScript);
            EXPECT_EQ(r->bAfficherScript, 1);
        }
    // The model holds two rules, but the second has only a description, so a single clone is
    // expected.
    EXPECT_EQ(rules, 1);
}

TEST_F(RegleTest, NoteOfTheScriptWithItsPlacementAndDescriptionComment)
{
    CDrawRegle* rule = Rule();
    Describe(rule, {QStringLiteral("ligne un"), QStringLiteral("ligne deux")});
    rule->m_pCorps->lstScript = QStringList{QStringLiteral("CREATE VIEW v AS SELECT 1;")};
    // An arbitrary nonzero position, expected back unchanged as the note's nOrdre.
    rule->m_pCorps->nPositionScript = 4;

    // A new rule has bApresCreationTables set, which gives placement 1; clearing it gives 0. The
    // word stored in the record runs the other way.
    EXPECT_EQ(rule->GetExportNotePlacement(), 1);
    rule->bApresCreationTables = 0;
    EXPECT_EQ(rule->GetExportNotePlacement(), 0);

    ExportNote note;
    ASSERT_TRUE(rule->BuildExportComment(note, 0));
    // The note's name is the title "Règle 1" with its first letter in lower case.
    EXPECT_EQ(note.strNom, QStringLiteral("règle 1"));
    EXPECT_EQ(note.nOrdre, 4);
    // The script's lines follow one empty line, so a one-line script gives two entries.
    EXPECT_EQ(note.lstLignes, (QStringList{QString(), QStringLiteral("CREATE VIEW v AS SELECT 1;")}));
    EXPECT_EQ(note.strCommentaire, QString());

    rule->bDescriptionEnCommentaire = 1;
    ExportNote commented;
    ASSERT_TRUE(rule->BuildExportComment(commented, 0));
    // Each description line gets its own "--" and the lines are joined by "\n", with none after
    // the last.
    EXPECT_EQ(commented.strCommentaire, QStringLiteral("--ligne un\n--ligne deux"));

    // A rule of an external model gives nothing.
    rule->m_bDerive = 1;
    ExportNote external;
    EXPECT_FALSE(rule->BuildExportComment(external, 0));
}

TEST_F(RegleTest, TooltipShowsTheDescriptionOnlyWhenTheDiagramHidesIt)
{
    CDrawRegle* rule = Rule();
    Describe(rule, {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(rule->GetCommentString(), QString());
    // The caches are not dropped here: the tooltip must follow the display option at once, even
    // after an empty answer.
    rule->bAfficherDescription = 0;
    EXPECT_EQ(rule->GetCommentString(), QStringLiteral("a\r\nb"));
}

TEST_F(RegleTest, LeftHandleDragKeepsTheMinimumWidthWithTheRightEdgeInPlace)
{
    CDrawRegle* rule = Rule();
    // The tool's click: the minimum width, the height of the title band and the body's gap.
    EXPECT_EQ(rule->rcRegle, CRect(100, 100, 160, 100 + 5 + doc.m_settings.HauteurTitreEntite));
    rule->rcRegle = CRect(100, 100, 200, 140);
    // Handle 4 moves the left edge only: x becomes 160 and the pointer's y of 120 is ignored. The
    // box is then 40 wide, under the minimum of 60.
    rule->MoveHandleTo(4, CPoint(160, 120), &view);
    EXPECT_EQ(rule->rcRegle, CRect(160, 100, 200, 140));
    // The handle number tells AdjustSize which edge may give way. The right edge stays at 200, so
    // the left one goes back to 200 - 60 = 140.
    rule->AdjustSize(&view, 4);
    EXPECT_EQ(rule->rcRegle, CRect(140, 100, 200, 140));

    // In the MLD a handle changes nothing; the rule is neither drawn nor caught there.
    Show(view, Shown::MLD);
    rule->MoveHandleTo(1, CPoint(500, 500), &view);
    EXPECT_EQ(rule->rcRegle, CRect(140, 100, 200, 140));
    EXPECT_FALSE(rule->IsVisible(&view));
    EXPECT_FALSE(rule->IntersectsRect(CRect(0, 0, 1000, 1000), &view));
    EXPECT_EQ(rule->GetViewHandleCursor(&view, 4), QString());
    Show(view, Shown::MCD);
    EXPECT_TRUE(rule->IntersectsRect(CRect(150, 110, 151, 111), &view));
    EXPECT_EQ(rule->GetViewHandleCursor(&view, 4), QStringLiteral("IDC_SIZEWE"));
}

TEST_F(RegleTest, RecordReadBackWithTheVersionGates)
{
    CDrawRegle* rule = Rule();
    rule->rcRegle = CRect(10, 20, 110, 80);
    rule->bAfficherDescription = 0;
    rule->bAfficherScript = 1;
    rule->bDescriptionEnCommentaire = 1;

    // A new rule goes after the tables: its placement word is 0.
    const QByteArray after = Write(rule);
    // The last 30 bytes are counted from the end, so the check does not depend on the length of
    // what comes before them.
    const qsizetype tail = 2 + 16 + 12; // placement word, box, three options
    EXPECT_EQ(after.mid(after.size() - tail, 2), QByteArray("\0\0", 2));
    // The stored word is the inverse of the field: clearing bApresCreationTables writes 1.
    rule->bApresCreationTables = 0;
    const QByteArray before = Write(rule);
    EXPECT_EQ(before.mid(before.size() - tail, 2), QByteArray("\1\0", 2));
    // The alternate form is eight bytes longer, the size of two 32-bit values.
    EXPECT_EQ(Write(rule, true).size(), before.size() + 8);

    TestDocument other;
    auto back = Read(other.doc, before, MODEL_FILE_VERSION);
    EXPECT_EQ(back->rcRegle, rule->rcRegle);
    EXPECT_EQ(back->bApresCreationTables, 0);
    EXPECT_EQ(back->bAfficherDescription, 0);
    EXPECT_EQ(back->bAfficherScript, 1);
    EXPECT_EQ(back->bDescriptionEnCommentaire, 1);
    // Reading a single rule moved the other document's counter to 1.
    EXPECT_EQ(other.doc.m_compteurs[CZizarirDoc::CompteurRegle], 1);

    // A version 13 record: no script or comment option.
    Archive old;
    // The kind takes 32 bits, as from version 7 on, and one pen and one brush follow, since the
    // UML and MLD colours come only with version 23.
    old << qint32(DrawKind::Regle);
    old.WriteWord(1);
    old.WriteWord(1);
    old << quint32(0) << qint32(1) << qint32(1) << quint32(0); // pen
    old << quint32(0) << quint32(0xC0C0C0) << quint32(0);       // brush
    old << qint32(7) << qint32(1) << qint32(1) << qint32(1) << qint32(1) << qint32(0); // id, flags, margin
    // Placement word 0, which must read back as bApresCreationTables = 1.
    old.WriteWord(0);
    // The box's four values, then the description option. The record ends there, so the two later
    // options must keep their default of 0.
    old << qint32(1) << qint32(2) << qint32(61) << qint32(32) << qint32(1);
    auto v13 = Read(other.doc, old.TakeData(), 13);
    EXPECT_EQ(v13->m_nId, 7);
    EXPECT_EQ(v13->rcRegle, CRect(1, 2, 61, 32));
    EXPECT_EQ(v13->bApresCreationTables, 1);
    EXPECT_EQ(v13->bAfficherDescription, 1);
    EXPECT_EQ(v13->bAfficherScript, 0);
    EXPECT_EQ(v13->bDescriptionEnCommentaire, 0);
}

TEST_F(RegleTest, ExternalWhenEveryLinkedElementIs)
{
    CDrawRegle* rule = Rule();
    // With no link at all, the rule must not count as external.
    rule->UpdateViewMembership();
    EXPECT_FALSE(rule->IsDerived());

    CDrawEntite* e = Entity(QStringLiteral("Ext"));
    e->m_bModeleExterne = 1;
    // The link is built by hand as a chain of two nodes, the head owned by the rule and the tail
    // by the entity, joined in both directions.
    auto* head = new CDrawArcRegle(&doc);
    auto* tail = new CDrawArcRegle(&doc);
    doc.AddObject(head);
    doc.AddObject(tail);
    head->SetOwner(rule);
    tail->SetOwner(e);
    head->SetNext(tail);
    tail->SetPrevious(head);
    // Owners and neighbours were set after the elements joined the document, so every element
    // drops its cached answers before CheckModel works on them.
    for (CDrawObj* x : doc.m_objets)
        x->InvalidateCaches();
    doc.CheckModel();
    EXPECT_TRUE(rule->IsDerived());
    ObjectList links;
    // Only the node at the rule's own end is listed, not the entity's node of the same link.
    rule->GetLiensRegle(links);
    EXPECT_EQ(links, ObjectList{head});

    e->m_bModeleExterne = 0;
    doc.CheckModel();
    EXPECT_FALSE(rule->IsDerived());
}
