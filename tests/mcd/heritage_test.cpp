// The inheritance node: its model check, link acceptance, attribute migration, UML
// generalisations, view membership, sizing and record; and the keys a sub-type receives
// from its super-type.
#include <QStringList>

#include <optional>
#include <vector>

#include "support/link_chain.h"
#include "mcd/draw_heritage.h"
#include "mcd/draw_regle.h"
#include "mcd_fixture.h"
#include "tables/mld_context.h"
#include "tables/mld_table_content.h"
#include "platform/archive_error.h"
#include "model/une_vue_urbanisme.h"
#include "mcd/draw_arc_heritage.h"
#include "mcd/draw_arc_heritage_uml.h"
#include "support/text_owner_element.h"

namespace {

// Reduces columns to their names in list order, so one comparison against a literal list checks
// the names, their count and their order together.
QStringList Names(const std::vector<MldRecordPtr<MldColonne>>& columns)
{
    QStringList names;
    for (const auto& c : columns)
        names << c->strNom;
    return names;
}

// The same reduction for attribute lists, which hold plain pointers; the records are read and stay
// with the list's owner.
QStringList Names(const CPtrListParametre& list)
{
    QStringList names;
    for (const CUnParametre* p : list)
        names << p->strNom;
    return names;
}

} // namespace

// The helpers work on the document and view inherited from McdTest. Node and Link build the
// diagram, Check and Migrate run one step of the generation on it, and Changed drops the cached
// answers in between. A test that edits a link or flag directly has to go through Changed or
// Migrate before it relies on answers that depend on that edit.
class HeritageTest : public McdTest {
protected:
    CDrawHeritage* Node(CPoint at = CPoint(300, 300)) { return AddNewHeritage(doc, &view, at); }

    // An inheritance link as the link tool makes it: head on the entity, tail on the node.
    CDrawArcHeritage* Link(CDrawEntite* entity, CDrawObj* node, bool surtype)
    {
        // The chain has two ends: the returned head, and its m_pSuivant, which lies on the node.
        // The super-type flag is set on the head before Changed, so whatever is computed next sees
        // both the new link and its role.
        auto* head = MakeLinkChain<CDrawArcHeritage>(doc, entity, node);
        head->SetSurtype(surtype ? 1 : 0);
        Changed();
        return head;
    }

    // Marks the attribute as an identifier after adding it, without dropping caches. The tests
    // here add their links afterwards, and Link does that.
    static CUnParametre* Id(CDrawEntite* e, const QString& name)
    {
        CUnParametre* a = AddAttribute(e, name);
        a->bIdentifiant = 1;
        return a;
    }

    // Goes over the whole document instead of the edited object, because a new link or a changed
    // role alters what the entity, the node and the other links answer.
    void Changed()
    {
        for (CDrawObj* e : doc.m_objets)
            e->InvalidateCaches();
    }

    // The node's check as the generator runs it: the messages, or nothing kept.
    QStringList Check(CDrawHeritage* node, bool* kept = nullptr)
    {
        // A fresh content for each call, so messages from an earlier state of the node cannot mix
        // with the present ones.
        MldTableContent content;
        // The result says whether the content is worth keeping: true when the node has something
        // to report, false when the list stays empty.
        const bool result = node->CheckMldTable(content);
        if (kept)
            *kept = result;
        EXPECT_EQ(content.pSource, node);
        // A message travels as a column record: its text is in strNom, it is marked as an error
        // and not as a warning, and it has no source of its own. Only the enclosing content points
        // back to the node.
        for (const auto& c : content.lstColonnes) {
            EXPECT_EQ(c->bErreur, 1);
            EXPECT_EQ(c->bAvertissement, 0);
            EXPECT_EQ(c->pSource, nullptr);
        }
        return Names(content.lstColonnes);
    }

    // The derived UML segments of the document.
    QList<CDrawArcHeritageUML*> UmlSegments() { return OfClass<CDrawArcHeritageUML>(doc.m_objets); }

    // Every element's update before a generation, as a change notification runs it.
    void Migrate()
    {
        // Caches go first so that the updates read the current links and flags. The derived data
        // is reset in its own pass before the first update; resetting inside the loop could wipe
        // what an earlier element had just written to another one.
        Changed();
        doc.ResetDerivedData();
        for (CDrawObj* e : doc.m_objets)
            e->UpdateDerived(&view);
    }
};

// Takes one node through its states: no link, a sub-type alone, super-types alone, then both
// roles. The expected list fixes the order too, with the super-type message before the sub-type
// one.
TEST_F(HeritageTest, CheckReportsMissingSuperTypeAndSubTypeAsErrorsInOrder)
{
    const QString noSuper = QStringLiteral("Il faut au moins un surtype");
    const QString noSub = QStringLiteral("Il faut au moins un sous-type");
    CDrawHeritage* node = Node();
    bool kept = false;
    EXPECT_EQ(Check(node, &kept), (QStringList{noSuper, noSub}));
    EXPECT_TRUE(kept);

    CDrawEntite* a = Entity(QStringLiteral("A"));
    // A is linked as a sub-type, which removes the second message and leaves the first.
    CDrawArcHeritage* sub = Link(a, node, false);
    EXPECT_EQ(Check(node, &kept), QStringList{noSuper});
    EXPECT_TRUE(kept);

    // Turns the existing link round, making A a super-type. SetSurtype is called outside Link
    // here, so Changed has to follow. With B added below, the node has two super-types and no
    // sub-type.
    sub->SetSurtype(1);
    Changed();
    CDrawEntite* b = Entity(QStringLiteral("B"));
    Link(b, node, true);
    EXPECT_EQ(Check(node, &kept), QStringList{noSub});

    // One of each: nothing to keep. Two super-types satisfy the check as well.
    CDrawEntite* c = Entity(QStringLiteral("C"));
    Link(c, node, false);
    EXPECT_EQ(Check(node, &kept), QStringList{});
    EXPECT_FALSE(kept);

    // An external node is checked too.
    auto* lone = Node(CPoint(600, 300));
    CDrawEntite* ext = Entity(QStringLiteral("Ext"));
    ext->m_bModeleExterne = 1;
    Link(ext, lone, true);
    // The lone node hangs on an external entity alone. After CheckModel it answers IsDerived, and
    // its check still reports the missing sub-type.
    doc.CheckModel();
    Changed();
    EXPECT_TRUE(lone->IsDerived());
    EXPECT_EQ(Check(lone, &kept), QStringList{noSub});
}

// Validate is asked about the object at the other end of a possible link. The refusal of A depends
// on the link already made: the same entity is accepted before Link and refused after it, while B,
// still unlinked, is accepted. Associations and other inheritance nodes are refused by kind.
TEST_F(HeritageTest, AcceptsARuleAndEachEntityOnce)
{
    CDrawHeritage* node = Node();
    CDrawEntite* a = Entity(QStringLiteral("A"));
    EXPECT_TRUE(node->Validate(a));
    Link(a, node, true);
    EXPECT_FALSE(node->Validate(a));
    EXPECT_TRUE(node->Validate(Entity(QStringLiteral("B"))));
    EXPECT_TRUE(node->Validate(AddNewRegle(doc, &view, CPoint(10, 10))));
    EXPECT_FALSE(node->Validate(Association(QStringLiteral("R"))));
    EXPECT_FALSE(node->Validate(Node(CPoint(500, 500))));
}

TEST_F(HeritageTest, NewNodeShowsPartitionAndTheConstraintLabels)
{
    CDrawHeritage* node = Node();
    // Gives the new node its single constraint record, whose type starts as HERITAGE_XT.
    node->BuildParameters();
    ASSERT_EQ(node->m_pCorps->lstParametres.size(), 1);
    EXPECT_EQ(node->GetTypeContrainte(), HERITAGE_XT);
    EXPECT_EQ(node->m_pTitre->lstLignes, QStringList{"Heritage 1"});
    // The title number comes from a count that goes on within the document, so the second node
    // gets 2.
    EXPECT_EQ(Node()->m_pTitre->lstLignes, QStringList{"Heritage 2"});

    // Code 7 matches none of the constants and yields empty texts, just as HERITAGE_AUCUNE does.
    const struct { int code; const char* mcd; const char* uml; } cases[] = {
        {HERITAGE_AUCUNE, "", ""}, {HERITAGE_X, "X", "Exclusivité"}, {HERITAGE_T, "T", "Totalité"},
        {HERITAGE_XT, "XT", "Partition"}, {7, "", ""}};
    for (const auto& c : cases) {
        // A loose record, outside the node's body: the labels are derived from the record passed
        // in and not from the node's own constraint, which is still HERITAGE_XT.
        CUnParametre record;
        record.nTypeContrainte = c.code;
        // Starts at a value other than 0 or 1, so that either one being written would be noticed.
        int flag = 5;
        EXPECT_EQ(node->GetShortLabel(&record), QString::fromUtf8(c.mcd));
        EXPECT_EQ(node->GetLabel(&record, flag), QString::fromUtf8(c.uml));
        EXPECT_EQ(node->GetAltLabel(&record, flag), QString());
        EXPECT_EQ(flag, 5); // the caller's red-row flag is left alone
    }
}

// One super-type with two sub-types covers both placements of the copied attributes: Client has no
// identifier, Salarié has its own.
TEST_F(HeritageTest, MigrationCopiesTheSuperTypesAttributesAndMarksTheChain)
{
    CDrawEntite* personne = Entity(QStringLiteral("Personne"));
    Id(personne, QStringLiteral("id_personne"));
    AddAttribute(personne, QStringLiteral("nom"));
    CDrawEntite* client = Entity(QStringLiteral("Client"));
    AddAttribute(client, QStringLiteral("remise"));
    CDrawEntite* salarie = Entity(QStringLiteral("Salarié"));
    Id(salarie, QStringLiteral("matricule"));
    CDrawHeritage* node = Node();
    CDrawArcHeritage* up = Link(personne, node, true);
    CDrawArcHeritage* toClient = Link(client, node, false);
    CDrawArcHeritage* toSalarie = Link(salarie, node, false);
    // The option belongs to the node, so one flag governs both sub-types. It is set before
    // Migrate, which drops the caches and then runs the updates that read it.
    node->bMigration = 1;

    Migrate();
    // Without an identifier of its own the sub-type takes the attributes first, unchanged.
    EXPECT_EQ(Names(client->m_pCorps->lstAvantHerite), (QStringList{"id_personne", "nom"}));
    EXPECT_TRUE(client->m_pCorps->lstApresHerite.isEmpty());
    EXPECT_EQ(client->m_pCorps->lstAvantHerite[0]->bIdentifiant, 1);
    // With one, after its own attributes, the super-type's identifier becoming UNIQUE.
    EXPECT_TRUE(salarie->m_pCorps->lstAvantHerite.isEmpty());
    ASSERT_EQ(Names(salarie->m_pCorps->lstApresHerite), (QStringList{"id_personne", "nom"}));
    // Salarié is already identified by matricule, so the copied id_personne gives up bIdentifiant
    // and takes bUnique instead. The copy of nom, which was no identifier, gets no uniqueness.
    EXPECT_EQ(salarie->m_pCorps->lstApresHerite[0]->bIdentifiant, 0);
    EXPECT_EQ(salarie->m_pCorps->lstApresHerite[0]->bUnique, 1);
    EXPECT_EQ(salarie->m_pCorps->lstApresHerite[1]->bUnique, 0);
    // The copies are the sub-type's own: the super-type's records are untouched.
    EXPECT_EQ(personne->m_pCorps->lstParametres[0]->bIdentifiant, 1);

    // The super-type, the node and every link leave the logical model.
    for (CDrawObj* e : {static_cast<CDrawObj*>(personne), static_cast<CDrawObj*>(node),
                        static_cast<CDrawObj*>(up), static_cast<CDrawObj*>(toClient),
                        static_cast<CDrawObj*>(toSalarie), up->m_pSuivant})
        EXPECT_FALSE(e->IsInLogicalModel());
    // Only the sub-types stay to become tables; the entities and links above them are represented
    // by the copied attributes.
    EXPECT_TRUE(client->IsInLogicalModel());
    Show(view, Shown::MLD);
    EXPECT_FALSE(personne->IsShownInMld(&view));
    EXPECT_TRUE(client->IsShownInMld(&view));

    // A second notification starts again from clean lists.
    Migrate();
    // Two names and not four: a pass that appended to the previous result would double the list.
    EXPECT_EQ(client->m_pCorps->lstAvantHerite.size(), 2);
}

// Covers two conditions that each stop the migration: the option left off, and a super-type that
// takes part in an association. In both cases nothing is copied and the node stays in the logical
// model.
TEST_F(HeritageTest, NoMigrationForASuperTypeInAnAssociationOrWithoutTheOption)
{
    CDrawEntite* personne = Entity(QStringLiteral("Personne"));
    Id(personne, QStringLiteral("id"));
    CDrawEntite* client = Entity(QStringLiteral("Client"));
    CDrawHeritage* node = Node();
    Link(personne, node, true);
    Link(client, node, false);

    // The first pass runs with bMigration as the new node has it, which shows that migration is
    // off unless asked for.
    Migrate();
    EXPECT_TRUE(client->m_pCorps->lstAvantHerite.isEmpty());
    EXPECT_TRUE(node->IsInLogicalModel());

    node->bMigration = 1;
    CDrawRelation* r = Association(QStringLiteral("Habite"));
    // Builds an association leg by hand from two nodes. Both are added to the document so that the
    // loops in Migrate reach them, each gets its owner, and they are joined in both directions
    // because a chain is walked through m_pSuivant as well as m_pPrecedent.
    auto* leg = new CDrawArc(&doc);
    auto* legTail = new CDrawArc(&doc);
    doc.AddObject(leg);
    doc.AddObject(legTail);
    leg->SetOwner(personne);
    legTail->SetOwner(r);
    leg->SetNext(legTail);
    legTail->SetPrevious(leg);
    Migrate();
    // The option is on this time, so the leg to Habite is what keeps the list empty.
    EXPECT_TRUE(client->m_pCorps->lstAvantHerite.isEmpty());
    EXPECT_TRUE(personne->IsInLogicalModel());
    EXPECT_TRUE(node->IsInLogicalModel());
}

TEST_F(HeritageTest, UmlGeneralisationsFromEachSubTypeWithConstraintLinks)
{
    CDrawEntite* personne = Entity(QStringLiteral("Personne"));
    CDrawEntite* client = Entity(QStringLiteral("Client"));
    CDrawEntite* salarie = Entity(QStringLiteral("Salarié"));
    CDrawHeritage* node = Node();
    // The super-type is linked between the two sub-types, so the result cannot depend on its link
    // being the first one on the node.
    Link(client, node, false);
    Link(personne, node, true);
    Link(salarie, node, false);
    node->BuildParameters();
    Changed();

    // With both switches off nothing is created. Either of them is enough to build the links: the
    // first is used just below, the second after the rebuild.
    node->UpdateAssociationClass(&view, false, false);
    EXPECT_TRUE(UmlSegments().isEmpty());

    node->UpdateAssociationClass(&view, true, false);
    QList<CDrawArcHeritageUML*> segments = UmlSegments();
    // Two sub-types, each with a generalisation and a constraint link of two segments: 2 x (2 + 2)
    // = 8.
    ASSERT_EQ(segments.size(), 8);
    int generalisations = 0;
    // A generalisation runs from the sub-type (g1) to the super-type (g2). Picking the segments
    // that lie on Personne finds one g2 for each sub-type, and m_pPrecedent leads back to its g1.
    for (CDrawArcHeritageUML* g2 : segments) {
        if (g2->m_pProprietaire != personne)
            continue;
        ++generalisations;
        auto* g1 = dynamic_cast<CDrawArcHeritageUML*>(g2->m_pPrecedent);
        ASSERT_NE(g1, nullptr);
        EXPECT_TRUE(g1->m_pProprietaire == client || g1->m_pProprietaire == salarie);
        EXPECT_EQ(g1->rattach.nAncre, 1);
        EXPECT_EQ(g1->rattach.pt, CPoint(UNSET_COORD, UNSET_COORD));
        // The constraint link from the same sub-type to the node's note.
        CDrawArcHeritageUML* n1 = g2->pCompagnon;
        ASSERT_NE(n1, nullptr);
        EXPECT_EQ(n1->m_pProprietaire, g1->m_pProprietaire);
        ASSERT_NE(n1->m_pSuivant, nullptr);
        EXPECT_EQ(n1->m_pSuivant->m_pProprietaire, node);
        EXPECT_EQ(n1->GetSurtypeEntite(), personne);
        EXPECT_FALSE(g1->IsInLogicalModel());
        EXPECT_FALSE(g1->IsSelectable(&view));
    }
    // Guards the loop above, whose checks would pass unnoticed if no segment lay on Personne.
    EXPECT_EQ(generalisations, 2);

    // Without a constraint: the generalisations only.
    doc.RebuildDerivedUml(); // no window shows UML: the derived links go
    EXPECT_TRUE(UmlSegments().isEmpty());
    // Edits the constraint record directly, so Changed has to follow before the links are built
    // again.
    node->m_pCorps->lstParametres.first()->nTypeContrainte = HERITAGE_AUCUNE;
    Changed();
    node->UpdateAssociationClass(&view, false, true);
    segments = UmlSegments();
    // The constraint links are gone from the count: 2 sub-types x 2 segments = 4.
    ASSERT_EQ(segments.size(), 4);
    for (CDrawArcHeritageUML* s : segments) {
        // The last segment of a chain is the one that would hold a companion, and here it has
        // none.
        if (s->m_pSuivant == nullptr) {
            EXPECT_EQ(s->pCompagnon, nullptr);
        }
    }
}

// The generalisations are created after the migration has marked the node, so they have to take
// the mark from it when they are built; Migrate is not run again.
TEST_F(HeritageTest, GeneralisationsTakeTheNodesChainMark)
{
    CDrawEntite* personne = Entity(QStringLiteral("Personne"));
    CDrawEntite* client = Entity(QStringLiteral("Client"));
    CDrawHeritage* node = Node();
    Link(personne, node, true);
    Link(client, node, false);
    node->bMigration = 1;
    Migrate();
    node->UpdateAssociationClass(&view, true, false);
    const QList<CDrawArcHeritageUML*> segments = UmlSegments();
    // One sub-type: two segments for the generalisation and two for the constraint link.
    ASSERT_EQ(segments.size(), 4);
    for (CDrawArcHeritageUML* s : segments)
        EXPECT_EQ(s->m_bChaine, 1);

    // Removing the node takes its constraint link with it; no generalisation keeps
    // pointing at it.
    doc.RemoveObject(nullptr, node, false);
    // The companion pointer would dangle if it outlived the constraint link, so it has to be
    // cleared when the node's removal deletes that link.
    for (CDrawArcHeritageUML* s : UmlSegments())
        EXPECT_EQ(s->pCompagnon, nullptr);
}

// View n is bit n of m_nMasqueVues. The node belongs to a view when the super-type and at least
// one sub-type do.
TEST_F(HeritageTest, ViewMembershipFollowsTheSuperTypeAndSomeSubType)
{
    for (int n : {1, 2, 3}) {
        auto* v = new CUneVueUrbanisme;
        v->nNumero = n;
        doc.m_vuesUrbanisme.append(v);
    }
    // The highest view number bounds the bits that are recomputed, which is why bit 4 is checked
    // further down.
    doc.m_nVueMax = 3;
    CDrawEntite* s = Entity(QStringLiteral("S"));
    CDrawEntite* a = Entity(QStringLiteral("A"));
    CDrawEntite* b = Entity(QStringLiteral("B"));
    s->m_nMasqueVues = 0b0110; // views 1 and 2
    a->m_nMasqueVues = 0b0010; // view 1
    b->m_nMasqueVues = 0b1000; // view 3
    CDrawHeritage* node = Node();
    node->UpdateViewMembership();
    // Without links there is nothing to follow, so the node has every bit set.
    EXPECT_EQ(node->m_nMasqueVues, -1);

    Link(s, node, true);
    node->UpdateViewMembership();
    EXPECT_EQ(node->m_nMasqueVues & 0b1110, 0); // no sub-type: views 1..3 cleared
    // Bit 0 and bit 4 lie outside views 1 to 3 and keep the value they had, so the update clears
    // single bits and does not write a whole new mask.
    EXPECT_EQ(node->m_nMasqueVues & 1, 1);
    EXPECT_EQ(node->m_nMasqueVues & 0x10, 0x10);

    Link(a, node, false);
    Link(b, node, false);
    node->UpdateViewMembership();
    // The sub-types together give 0b0010 | 0b1000 = 0b1010, and with the super-type's 0b0110 that
    // leaves 0b0010. View 2 shows no sub-type and view 3 lacks the super-type.
    EXPECT_EQ(node->m_nMasqueVues & 0b1110, 0b0010);
}

TEST_F(HeritageTest, SizingGrowsRightAndDownAndKeepsTheMovedSide)
{
    MeasuringView mview;
    doc.AttachView(&mview);
    doc.SetActiveView(&mview);
    // A large font makes the label wide enough to exceed the minimum box; the assertion on 2 *
    // label.cx + 15 below confirms that it does.
    doc.m_settings.PoliceRubriqueEntite.lfHeight = -40;
    CDrawHeritage* node = AddNewHeritage(doc, &mview, CPoint(100, 100));
    node->BuildParameters();
    node->OnDisplayChanged(&mview, 0);
    const CSize label = MeasuredTextSize(node->m_pCorps, &mview, PRESENTATION_MCD, true);
    ASSERT_GT(2 * label.cx + 15, 60);
    // The top-left corner stays put while the box grows. A label 40 wide, for example, gives 2 x
    // 40 + 15 = 95, and the height is the label's but at least 30.
    EXPECT_EQ(node->rcTriangle, CRect(100, 100, 100 + 2 * label.cx + 15, 100 + std::max(30, int(label.cy))));
    // The note is centred on the triangle.
    EXPECT_EQ(node->rcNote.CenterPoint(), node->rcTriangle.CenterPoint());

    // Without a label: at least 60 x 30; dragging the top-left handle until the box is 20
    // wide leaves it 60 wide with its right side in place.
    doc.m_settings.PoliceRubriqueEntite.lfHeight = -8;
    node->OnDisplayChanged(&mview, 0);
    node->rcTriangle = CRect(100, 100, 160, 130);
    // Handle 5 is the top-left corner. Moving it to (140, 90) leaves a box 20 wide and 40 high.
    node->MoveHandleTo(5, CPoint(140, 90), &mview);
    // The handle number tells the sizing which side was moved, and that side gives way: the left
    // goes back to 160 - 60 = 100 while the right stays at 160. The height of 40 is above the
    // minimum, so the top stays at 90.
    node->OnDisplayChanged(&mview, 5);
    EXPECT_EQ(node->rcTriangle, CRect(100, 90, 160, 130));
    // The view is local to this test and the document is not, so it must be detached before it
    // goes out of scope.
    doc.DetachView(&mview);
}

TEST_F(HeritageTest, MovingAndHandlesByPresentation)
{
    // Turns on a grid of 10 and then uses coordinates off the grid, so that snapped and unsnapped
    // results differ.
    doc.m_bMagnetisme = 1;
    doc.m_nGrille = 10;
    CDrawHeritage* node = Node(CPoint(100, 100));
    node->rcTriangle = CRect(103, 101, 163, 131);
    node->rcNote = CRect(93, 96, 173, 136);
    node->MoveBy(CSize(1, 2), &view);
    EXPECT_EQ(node->rcTriangle, CRect(104, 103, 164, 133)); // no snapping
    EXPECT_EQ(node->rcNote, CRect(94, 98, 174, 138));
    // The triangle's real centre is (134, 118); on the grid of 10 that becomes (130, 120).
    EXPECT_EQ(node->GetCentre(&view), CPoint(130, 120)); // snapped

    EXPECT_EQ(node->GetViewHandle(&view, 5), CPoint(104, 103));
    EXPECT_EQ(node->GetViewHandleCursor(&view, 2), QStringLiteral("IDC_SIZENS"));
    Show(view, Shown::UML);
    // The same handle now answers the corner of the note, because the UML presentation draws the
    // note and not the triangle.
    EXPECT_EQ(node->GetViewHandle(&view, 5), CPoint(94, 98));
    EXPECT_EQ(node->GetViewHandleCursor(&view, 2), QString());
    // A handle moved in UML changes nothing but marks the document modified.
    doc.SetModifiedFlag(false);
    node->MoveHandleTo(1, CPoint(500, 500), &view);
    EXPECT_EQ(node->rcTriangle, CRect(104, 103, 164, 133));
    EXPECT_TRUE(doc.IsModified());

    Show(view, Shown::MLD);
    // The rectangle covers the whole node, so only the presentation can make the answer false.
    EXPECT_FALSE(node->IntersectsRect(CRect(0, 0, 1000, 1000), &view));
    EXPECT_FALSE(node->IsVisible(&view));
    Show(view, Shown::MCD);
    EXPECT_TRUE(node->IntersectsRect(CRect(150, 120, 151, 121), &view));
    // The distance is squared and measured to the box: its nearest corner is (104, 103), giving 16
    // + 9 = 25.
    EXPECT_EQ(node->DistanceTo(CPoint(100, 100), &view), 4 * 4 + 3 * 3);
}

TEST_F(HeritageTest, RecordReadBackWithVersionGatesAndSnapshotExtras)
{
    CDrawHeritage* node = Node(CPoint(100, 100));
    node->rcTriangle = CRect(10, 20, 70, 50);
    node->rcNote = CRect(5, 25, 75, 45);
    node->bMigration = 1;

    // Writes the node alone, outside a model file, so the document and version have to be set by
    // hand before Serialize. The optional keeps the scope alive until the function returns; a
    // scope local to the if would end before the node is written.
    auto write = [&](bool alternate) {
        Archive out;
        out.SetDocument(&doc);
        out.SetFileVersion(MODEL_FILE_VERSION);
        std::optional<AlternateIdScope> scope;
        if (alternate)
            scope.emplace(doc);
        node->Serialize(out);
        return out.TakeData();
    };
    const QByteArray file = write(false);
    const QByteArray snapshot = write(true);
    // The snapshot form is the file form plus 16 bytes.
    EXPECT_EQ(snapshot.size(), file.size() + 16);

    // Reads into a fresh node against another document. The version is set before Serialize
    // because it decides which fields are expected in the bytes.
    auto read = [](CZizarirDoc& target, const QByteArray& bytes, int version) {
        Archive in(bytes);
        in.SetDocument(&target);
        in.SetFileVersion(version);
        auto node = std::make_unique<CDrawHeritage>();
        node->Serialize(in);
        return node;
    };
    TestDocument other;
    auto back = read(other.doc, file, MODEL_FILE_VERSION);
    EXPECT_EQ(back->rcTriangle, node->rcTriangle);
    EXPECT_EQ(back->rcNote, node->rcNote);
    EXPECT_EQ(back->bMigration, 1);
    // Reading the node also moves the target document's heritage counter, which was not set here
    // by hand.
    EXPECT_EQ(other.doc.m_compteurs[CZizarirDoc::CompteurHeritage], 1);

    // A version 50 file has no migration flag.
    auto old = read(other.doc, file.left(file.size() - 4), 50);
    // The flag is the last 4 bytes of the record. They were cut off and the version lowered to
    // match, so the reader stops after the boxes and bMigration keeps its initial 0.
    EXPECT_EQ(old->rcNote, node->rcNote);
    EXPECT_EQ(old->bMigration, 0);

    // A record cut inside a box fails as a file cut short.
    try {
        // Ten bytes go further back than the 4 of the flag, so the data ends while a rectangle is
        // being read.
        read(other.doc, file.left(file.size() - 10), MODEL_FILE_VERSION);
        FAIL() << "a cut record was read";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.GetKind(), ArchiveError::Kind::EndOfFile);
    }
}

TEST_F(HeritageTest, ModelFileRoundTripKeepsNodeLinksAndFlags)
{
    CDrawEntite* personne = Entity(QStringLiteral("Personne"));
    CDrawEntite* client = Entity(QStringLiteral("Client"));
    CDrawHeritage* node = Node();
    node->bMigration = 1;
    CDrawArcHeritage* up = Link(personne, node, true);
    up->complement.bOnDeleteCascade = 1;
    Link(client, node, false);
    AddNewRegle(doc, &view, CPoint(500, 100));

    TestDocument other;
    const ObjectList read = Load(other.doc, Save());
    ASSERT_EQ(OfClass<CDrawHeritage>(read).size(), 1);
    CDrawHeritage* back = OfClass<CDrawHeritage>(read).first();
    EXPECT_EQ(back->bMigration, 1);
    EXPECT_EQ(back->rcTriangle, node->rcTriangle);
    // Two links with a head and a tail each.
    EXPECT_EQ(OfClass<CDrawArcHeritage>(read).size(), 4);
    EXPECT_EQ(OfClass<CDrawRegle>(read).size(), 1);
    // The links are restored while objects are still being read, so cached answers are dropped
    // before GetSurtype and GetLienSurtype follow them.
    for (CDrawObj* e : read)
        e->InvalidateCaches();
    EXPECT_EQ(back->GetSurtype()->m_pTitre->lstLignes, QStringList{"Personne"});
    EXPECT_EQ(back->GetLienSurtype()->complement.bOnDeleteCascade, 1);
    EXPECT_EQ(other.doc.m_compteurs[CZizarirDoc::CompteurHeritage], 1);
    EXPECT_EQ(other.doc.m_compteurs[CZizarirDoc::CompteurRegle], 1);
}

// ---- Keys through inheritance ----------------------------------------------------------

class InheritanceKeysTest : public HeritageTest {
protected:
    // Fixes the arguments that do not vary in these tests. The result is false when the entity has
    // to wait for another table; done lists the entities already built, and null means that no
    // order is imposed.
    bool Build(CDrawEntite* e, MldTableContent& content, const std::vector<CDrawObj*>* done = nullptr)
    {
        return e->BuildClePrimaire(&context, &content, done, nullptr, false, nullptr, false, false, QString(), 0);
    }
    MldContext context;
};

TEST_F(InheritanceKeysTest, SubTypeGetsTheSuperTypesKeyAsPrimaryOrUniqueMandatoryForeignKey)
{
    CDrawEntite* personne = Entity(QStringLiteral("Personne"));
    Id(personne, QStringLiteral("id_personne"));
    AddAttribute(personne, QStringLiteral("nom"));
    CDrawEntite* client = Entity(QStringLiteral("Client"));
    AddAttribute(client, QStringLiteral("remise"));
    CDrawEntite* salarie = Entity(QStringLiteral("Salarié"));
    Id(salarie, QStringLiteral("matricule"));
    CDrawHeritage* node = Node();
    Link(personne, node, true);
    Link(client, node, false);
    Link(salarie, node, false);

    // Without an identifier: the super-type's key is the primary key.
    MldTableContent c;
    EXPECT_TRUE(Build(client, c));
    EXPECT_TRUE(c.lstColonnes.empty());
    // The two lists separate the cases: a key received into the primary key goes to lstSousTables,
    // one received as a plain foreign key goes to lstSousTables2.
    ASSERT_EQ(c.lstSousTables.size(), 1u);
    EXPECT_EQ(Names(c.lstSousTables[0]->lstColonnes), QStringList{"id_personne"});
    EXPECT_EQ(c.lstSousTables[0]->bNotNull, 0);
    EXPECT_TRUE(c.lstSousTables2.empty());
    EXPECT_EQ(c.CountColonnes(), 1); // no "CLE_ABSENTE" marker

    // With one: a unique, mandatory foreign key beside its own key.
    MldTableContent s;
    EXPECT_TRUE(Build(salarie, s));
    EXPECT_EQ(Names(s.lstColonnes), QStringList{"matricule"});
    EXPECT_TRUE(s.lstSousTables.empty());
    ASSERT_EQ(s.lstSousTables2.size(), 1u);
    const MldTableContent& fk = *s.lstSousTables2[0];
    EXPECT_EQ(Names(fk.lstColonnes), QStringList{"id_personne"});
    EXPECT_EQ(fk.bUnique, 1);
    EXPECT_EQ(fk.bNotNull, 1);
    // The nested content points back to its parent, so s has to stay in place as long as the
    // foreign key is used.
    EXPECT_EQ(fk.pParent, &s);

    // The super-type's table is built first: until then the sub-type is not ready.
    const std::vector<CDrawObj*> none;
    MldTableContent early;
    // An empty list differs from the null used above: it says that no table has been built yet, so
    // the key of Personne cannot be taken over.
    EXPECT_FALSE(Build(client, early, &none));
    const std::vector<CDrawObj*> done{personne};
    MldTableContent later;
    // Personne is now listed, and the same request succeeds on a fresh content.
    EXPECT_TRUE(Build(client, later, &done));

    // An entity with an inheritance link cannot be a fictive class.
    EXPECT_FALSE(client->CanBeFictive());
    EXPECT_FALSE(personne->CanBeFictive());
}

// Client has an identifier of its own, so the received key is found in lstSousTables2.
TEST_F(InheritanceKeysTest, CriterionSuffixesTheReceivedKey)
{
    CDrawEntite* personne = Entity(QStringLiteral("Personne"));
    Id(personne, QStringLiteral("id"));
    CDrawEntite* client = Entity(QStringLiteral("Client"));
    Id(client, QStringLiteral("code"));
    CDrawHeritage* node = Node();
    Link(personne, node, true);
    CDrawArcHeritage* down = Link(client, node, false);
    // The criterion is the first item of the sub-type's link. Its label becomes the role, and with
    // bSuffixerCles on it is appended to the column name: id becomes id_parent.
    CUnParametre* item = down->m_pCorps->lstParametres.first();
    item->strLibelle = QStringLiteral("parent");
    item->bSuffixerCles = 1;

    MldTableContent c;
    EXPECT_TRUE(Build(client, c));
    ASSERT_EQ(c.lstSousTables2.size(), 1u);
    EXPECT_EQ(c.lstSousTables2[0]->strRole, QStringLiteral("parent"));
    EXPECT_EQ(Names(c.lstSousTables2[0]->lstColonnes), QStringList{"id_parent"});

    item->bSuffixerCles = 0;
    MldTableContent plain;
    EXPECT_TRUE(Build(client, plain));
    // The label is still "parent", but without the suffix option it is no longer passed on as a
    // role.
    EXPECT_EQ(plain.lstSousTables2[0]->strRole, QString());
}

TEST_F(HeritageTest, ConstraintLinkMeetsTheGeneralisationAcrossFromTheNode)
{
    Show(view, Shown::UML);
    // Both classes span x from 100 to 200, so the generalisation between them is vertical at x =
    // 150.
    CDrawEntite* client = Entity(QStringLiteral("Client"), CRect(100, 100, 200, 160));
    CDrawEntite* personne = Entity(QStringLiteral("Personne"), CRect(100, 300, 200, 360));
    CDrawHeritage* node = Node();
    Link(personne, node, true);
    Link(client, node, false);
    node->rcTriangle = CRect(270, 215, 330, 245);
    node->UpdateAssociationClass(&view, true, false);
    CDrawArcHeritageUML* n1 = nullptr;
    // There is one sub-type and so one companion; it is the head of the constraint link under
    // test.
    for (CDrawArcHeritageUML* s : UmlSegments())
        if (s->pCompagnon)
            n1 = s->pCompagnon;
    ASSERT_NE(n1, nullptr);

    // Within a grid step of the middle row of the vertical generalisation (between the
    // classes' UML boxes): met in the node's row.
    const int middle = (client->GetRect(&view).bottom + personne->GetRect(&view).top) / 2;
    node->rcTriangle = CRect(270, middle - 11, 330, middle + 19);
    // The triangle runs from middle - 11 to middle + 19, so its centre row is middle + 4, which is
    // close enough to be used as it is.
    EXPECT_EQ(n1->GetLinkPoint(&view), CPoint(150, middle + 4));
    node->rcTriangle.OffsetRect(0, 10);
    // Ten lower, the node's row is middle + 14. That is too far from the middle, and the link
    // point falls back to the top side of the super-type.
    EXPECT_EQ(n1->GetLinkPoint(&view), CPoint(150, personne->GetRect(&view).top));
    // Far below it: at the super-type's side.
    node->rcTriangle = CRect(270, 385, 330, 415);
    Changed();
    EXPECT_EQ(n1->GetCentre(&view), CPoint(150, personne->GetRect(&view, true, false, false).top));
    // The other nodes are where their elements put them.
    EXPECT_EQ(n1->m_pSuivant->GetCentre(&view), node->GetCentre(&view));
}

TEST_F(InheritanceKeysTest, GenerationJobTakesTheMigratedSubTypesWithoutTheirSuperType)
{
    CDrawEntite* personne = Entity(QStringLiteral("Personne"));
    Id(personne, QStringLiteral("id_personne"));
    AddAttribute(personne, QStringLiteral("nom"));
    CDrawEntite* client = Entity(QStringLiteral("Client"));
    AddAttribute(client, QStringLiteral("remise"));
    CDrawHeritage* node = Node();
    Link(personne, node, true);
    Link(client, node, false);

    // Looks at the latest job each time it is called, so the same lambda serves both generations.
    // It returns clones from the snapshot, not the document's own objects.
    auto cloned = [&](int type) {
        QList<CDrawObj*> found;
        for (CDrawObj* e : t.launcher.jobs.back()->Snapshot()->m_objets)
            if (e->GetType() == type)
                found.append(e);
        return found;
    };

    // Without migration the node is checked on its clone and the sub-type receives the key.
    doc.Regenerate();
    ASSERT_EQ(cloned(DrawType::Heritage).size(), 1);
    MldTableContent check;
    // The clone still knows its super-type and its sub-type; had the links been lost in cloning,
    // there would be messages and the result would be true.
    EXPECT_FALSE(cloned(DrawType::Heritage).first()->CheckMldTable(check));
    ASSERT_EQ(cloned(DrawType::Entite).size(), 2);

    // With it, the super-type, the node and the links stay out; the sub-type's table holds
    // the super-type's attributes as its own.
    node->bMigration = 1;
    doc.Regenerate();
    EXPECT_TRUE(cloned(DrawType::Heritage).isEmpty());
    EXPECT_TRUE(cloned(DrawType::ArcHeritage).isEmpty());
    const QList<CDrawObj*> entities = cloned(DrawType::Entite);
    ASSERT_EQ(entities.size(), 1);
    // The cast relies on cloned having filtered by the entity type.
    auto* clientClone = static_cast<CDrawEntite*>(entities.first());
    MldTableContent c;
    EXPECT_TRUE(Build(clientClone, c));
    // The migrated key is a column of the table itself, where the unmigrated case puts it in a
    // sub-table.
    EXPECT_EQ(Names(c.lstColonnes), QStringList{"id_personne"});
    ASSERT_EQ(c.lstIndex.size(), 2u);
    // Client has no identifier of its own, so the inherited nom comes before remise, as in the
    // entity's list of attributes taken first.
    EXPECT_EQ(c.lstIndex[0]->strNom, QStringLiteral("nom"));
    EXPECT_EQ(c.lstIndex[1]->strNom, QStringLiteral("remise"));
}
