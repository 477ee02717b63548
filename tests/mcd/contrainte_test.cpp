// The inter-association constraint: its warnings for the textual MLD, its type and labels,
// the links it accepts, its views, its handles in the UML note, and the inclusion arrow
// of its links.
#include "circle_fixture.h"

#include "support/text_owner_element.h"

namespace {

// The tests compare whole messages, accents and apostrophes included, so a change of wording in
// the element has to be repeated here.
const QString kTwoAssociations = QStringLiteral("Une contrainte inter-associations concerne au moins deux associations");
const QString kNoPivot = QStringLiteral("Une contrainte inter-associations nécessite au moins une entité pivot");
const QString kNoTarget = QStringLiteral("Une contrainte d'inclusion nécessite une association cible");
const QString kNoEmitter = QStringLiteral("Une contrainte d'inclusion nécessite au moins une association émettrice");

// The entity's name stands between straight quotes inside the message.
QString LonePivot(const QString& name)
{
    return QStringLiteral("L'entité pivot '") + name + QStringLiteral("' ne concerne aucune association");
}

// The constraint remembers its type until its caches are dropped, so changing the record alone
// would leave the former type in force.
void SetType(CDrawContrainte* c, int type)
{
    c->m_pCorps->lstParametres.first()->nTypeContrainte = type;
    c->InvalidateCaches();
}

} // namespace

// The tests start from Client - Passer - Commande and Client - Louer - Voiture. SetUp makes no
// constraint: each test adds its own and links it to as much of this model as it needs. Commande
// and Voiture are not kept, being there just to make the associations binary.
class ContrainteTest : public CircleTest {
protected:
    // Two binary associations sharing the entity Client, and a constraint on them with
    // Client as its pivot.
    void SetUp() override
    {
        CircleTest::SetUp();
        client = Entity(QStringLiteral("Client"));
        passer = Association(QStringLiteral("Passer"), CPoint(300, 200));
        louer = Association(QStringLiteral("Louer"), CPoint(300, 400));
        Leg(client, passer);
        Leg(Entity(QStringLiteral("Commande")), passer);
        Leg(client, louer);
        Leg(Entity(QStringLiteral("Voiture")), louer);
    }

    CDrawEntite* client = nullptr;
    CDrawRelation* passer = nullptr;
    CDrawRelation* louer = nullptr;
};

TEST_F(ContrainteTest, WarningsOfTheTextualMldInTheirOrder)
{
    // With no link at all, an exclusion lacks both its associations and its pivot, and says so in
    // that order.
    CDrawContrainte* alone = Constraint();
    EXPECT_EQ(Messages(alone), (QStringList{kTwoAssociations, kNoPivot}));

    CDrawContrainte* c = Constraint();
    auto* toPasser = ConstraintLink(c, passer);
    // Louer is marked as a target from the start, which the four types in the loop must ignore.
    auto* toLouer = ConstraintLink(c, louer, true);
    ConstraintLink(c, client);
    for (int type : {CONTRAINTE_X, CONTRAINTE_T, CONTRAINTE_XT, CONTRAINTE_S}) {
        SetType(c, type);
        // Starts true so that the false expected below has to come from the call.
        bool kept = true;
        EXPECT_EQ(Messages(c, &kept), QStringList{}) << type;
        EXPECT_FALSE(kept);
    }

    // An inclusion needs a target and an emitter association.
    SetType(c, CONTRAINTE_I);
    EXPECT_EQ(Messages(c), QStringList{});
    // With no target left, both associations count as emitters, so the target is the one thing
    // missing. The next step marks both as targets and leaves no emitter.
    toLouer->SetCible(0);
    Changed();
    EXPECT_EQ(Messages(c), QStringList{kNoTarget});
    toLouer->SetCible(1);
    toPasser->SetCible(1);
    Changed();
    EXPECT_EQ(Messages(c), QStringList{kNoEmitter});

    CDrawContrainte* inclusion = Constraint();
    inclusion->BuildParameters();
    SetType(inclusion, CONTRAINTE_I);
    // The two warnings proper to an inclusion come before the two that hold for all types.
    EXPECT_EQ(Messages(inclusion), (QStringList{kNoTarget, kNoEmitter, kTwoAssociations, kNoPivot}));

    // A pivot that no linked association reaches comes first, once per such link.
    CDrawEntite* voiture = Entity(QStringLiteral("Garage"));
    // This constraint is linked to the entity named Garage, which has no leg to Passer. It still
    // counts as a pivot, so the message about a missing pivot does not appear, while the single
    // association gives the second warning.
    CDrawContrainte* lonely = Constraint();
    ConstraintLink(lonely, passer);
    ConstraintLink(lonely, voiture);
    EXPECT_EQ(Messages(lonely), (QStringList{LonePivot(QStringLiteral("Garage")), kTwoAssociations}));
}

TEST_F(ContrainteTest, AnExternalConstraintContributesNothing)
{
    CDrawContrainte* c = Constraint();
    ConstraintLink(c, passer);
    passer->m_bDerive = 1;
    // The constraint takes the external flag from the linked association when its membership is
    // recomputed. One association without a pivot would otherwise give warnings, so the empty list
    // comes from the flag.
    c->UpdateViewMembership();
    EXPECT_EQ(c->m_bDerive, 1);
    EXPECT_EQ(Messages(c), QStringList{});
}

TEST_F(ContrainteTest, TypeLabelsInTheMcdCircleAndTheUmlNote)
{
    CDrawContrainte* c = Constraint();
    ASSERT_EQ(c->m_pCorps->lstParametres.size(), 1);
    EXPECT_EQ(c->GetTypeContrainte(), CONTRAINTE_X);
    CUnParametre* record = c->m_pCorps->lstParametres.first();
    // The last row is a type outside the known five: both labels come back empty instead of
    // falling back to exclusion.
    const struct {
        int type;
        const char* shortLabel;
        const char* longLabel;
    } cases[] = {
        {CONTRAINTE_X, "X", "Exclusivité"}, {CONTRAINTE_T, "T", "Totalité"}, {CONTRAINTE_XT, "XT", "Partition"},
        {CONTRAINTE_S, "S", "Simultanéité"}, {CONTRAINTE_I, "I", "Inclusion"}, {7, "", ""},
    };
    for (const auto& k : cases) {
        record->nTypeContrainte = k.type;
        // A value that is neither 0 nor 1, so that writing either into the flag would show.
        int red = 5;
        EXPECT_EQ(c->GetShortLabel(record), QString::fromUtf8(k.shortLabel));
        EXPECT_EQ(c->GetLabel(record, red), QString::fromUtf8(k.longLabel));
        EXPECT_EQ(c->GetAltLabel(record, red), QString());
        EXPECT_EQ(red, 5); // the red-row flag is left as it was
    }
    // The type is read once between two cache drops.
    record->nTypeContrainte = CONTRAINTE_T;
    // The type was read as an exclusion at the start of the test and the loop dropped no cache, so
    // that answer still stands although the record has changed several times. The labels followed
    // the record because it is passed to them.
    EXPECT_EQ(c->GetTypeContrainte(), CONTRAINTE_X);
    c->InvalidateCaches();
    EXPECT_EQ(c->GetTypeContrainte(), CONTRAINTE_T);
    // Without a record the constraint counts as an exclusion.
    DeleteParametreList(c->m_pCorps->lstParametres);
    c->InvalidateCaches();
    EXPECT_EQ(c->GetTypeContrainte(), CONTRAINTE_X);
    EXPECT_EQ(c->GetName(), QString());
}

TEST_F(ContrainteTest, LinkToolAsksTheConstraintWhichLinksItAccepts)
{
    CDrawContrainte* c = Constraint();
    EXPECT_TRUE(c->Validate(passer)); // even a binary association
    EXPECT_FALSE(c->Validate(client)); // no association of the constraint reaches it yet
    EXPECT_TRUE(c->Validate(c->m_pTitre));
    // The first link changes three answers: Passer is refused as a duplicate, Client becomes
    // acceptable because Passer reaches it, and Garage stays refused because no linked association
    // does.
    ConstraintLink(c, passer);
    EXPECT_FALSE(c->Validate(passer));
    EXPECT_TRUE(c->Validate(louer));
    EXPECT_TRUE(c->Validate(client));
    EXPECT_FALSE(c->Validate(Entity(QStringLiteral("Garage"))));
    ConstraintLink(c, client);
    EXPECT_FALSE(c->Validate(client));
    EXPECT_TRUE(c->IsPivotConcerne(client));
}

TEST_F(ContrainteTest, InclusionLinksEndWithAnArrowAtTheTargetAssociation)
{
    CDrawContrainte* c = Constraint();
    auto* target = ConstraintLink(c, passer, true);
    auto* emitter = ConstraintLink(c, louer);
    EXPECT_EQ(target->GetArrowEndKind(), 0); // an exclusion shows no target
    SetType(c, CONTRAINTE_I);
    // SetType drops the constraint's caches alone; this drops those of the links too before their
    // arrow is asked again.
    Changed();
    EXPECT_EQ(target->GetArrowEndKind(), DrawKind::Relation);
    EXPECT_EQ(emitter->GetArrowEndKind(), 0);
}

TEST_F(ContrainteTest, UmlHandlesSitOnTheNoteAndChangeNothing)
{
    CDrawContrainte* c = Constraint(CPoint(200, 200));
    c->nRayon = 20;
    // The box has odd sizes, 61 by 21, so its middle is rounded down: (170 + 231) / 2 gives 200.
    // Handles 1 to 4 then sit at the middle of the bottom, left, top and right sides.
    c->rcLibelle = CRect(170, 190, 231, 211);
    Show(view, Shown::UML);
    EXPECT_EQ(c->GetViewHandle(&view, 1), CPoint(200, 211));
    EXPECT_EQ(c->GetViewHandle(&view, 2), CPoint(170, 200));
    EXPECT_EQ(c->GetViewHandle(&view, 3), CPoint(200, 190));
    EXPECT_EQ(c->GetViewHandle(&view, 4), CPoint(231, 200));
    doc.SetModifiedFlag(false);
    // Dragging a handle of the note leaves radius and box alone, yet the document is still marked
    // as modified.
    c->MoveHandleTo(4, CPoint(300, 200), &view);
    EXPECT_EQ(c->nRayon, 20);
    EXPECT_EQ(c->rcLibelle, CRect(170, 190, 231, 211));
    EXPECT_TRUE(doc.IsModified());
    // The rectangle starts below the note, whose bottom is 211, but overlaps the circle's square,
    // which runs from 180 to 220 around the centre.
    EXPECT_TRUE(c->IntersectsRect(CRect(215, 215, 230, 230), &view)); // the circle's square
    EXPECT_EQ(c->GetRect(&view), CRect(169, 189, 232, 212));
    Show(view, Shown::MLD);
    EXPECT_FALSE(c->IntersectsRect(CRect(0, 0, 400, 400), &view));
    EXPECT_FALSE(c->IsVisible(&view));
}

TEST_F(ContrainteTest, RadiusFitsTheLetterWithItsOwnMargin)
{
    MeasuringView mview;
    doc.AttachView(&mview);
    doc.SetActiveView(&mview);
    CDrawContrainte* c = AddNewContrainte(doc, &mview, CPoint(200, 200));
    CDrawCif* cif = AddNewCif(doc, &mview, CPoint(300, 200));
    // The casts give the list one element type; the two pointers have different classes and no
    // common type would be deduced.
    for (CDrawCercle* e : {static_cast<CDrawCercle*>(c), static_cast<CDrawCercle*>(cif)}) {
        const CSize label = e->m_pCorps->GetTextSize(&mview, PRESENTATION_MCD, true);
        const CSize uml = e->m_pCorps->GetTextSize(&mview, PRESENTATION_UML, true);
        ASSERT_GT(label.cx, 0);
        // Half the label's width plus the margin: a label 20 wide gives 22 for the constraint and
        // 16 for the CIF.
        EXPECT_EQ(e->nRayon, label.cx / 2 + (e == c ? 12 : 6));
        // The note is at least 60 wide: a text 40 wide gives max(60, 50) / 2 = 30 on each side of
        // the centre, one 80 wide gives 45.
        const int a = std::max(60, uml.cx + 10) / 2;
        const int b = (uml.cy + 15) / 2;
        EXPECT_EQ(e->rcLibelle, CRect(e->ptCentre.x - a, e->ptCentre.y - b, e->ptCentre.x + a, e->ptCentre.y + b));
    }
    // Snapping raises a small radius to the step first; the label rule may then lower it.
    doc.m_bMagnetisme = 1;
    doc.m_nGrille = 50;
    c->nRayon = 3;
    c->OnDisplayChanged(&mview, 0);
    EXPECT_EQ(c->nRayon, 50);
    // The view is local to the test while the document belongs to the fixture and outlives it, so
    // it has to be detached here.
    doc.DetachView(&mview);
}
