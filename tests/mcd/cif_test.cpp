// The CIF: its warnings for the textual MLD, the links it accepts, the consistency pass that
// unlinks it, its views and external flag, its centre on the grid, its size and handles,
// and what the association, the entity and the links read of it.
#include "circle_fixture.h"

namespace {

const QString kNoAssociation = QStringLiteral(
    "Une CIF doit être rattachée à une association reliant plus de 2 entités, et toutes les cardinalités "
    "impliquées doivent être multiples");
const QString kTwoAssociations = QStringLiteral("Une CIF nécessite une et une seule association");
const QString kNotMultiple = QStringLiteral(
    "Une CIF n'a d'intérêt qu'avec des associations n-aires (n>2) possédant toutes des cardinalités multiples");
const QString kNoTarget = QStringLiteral("Une CIF nécessite une entité cible");
// This message has the typographic apostrophe U+2019, where the others use the plain one. The
// texts are compared exactly, so the two must not be made alike.
const QString kNoEmitter = QString::fromUtf8(
    "Aucun émetteur n\u2019étant indiqué, toutes les entités non ciblées sont considérées comme des émetteurs");

// The association's name is part of the expected text, so a test must pass the same title it gave
// to Ternary.
QString NotConcerned(const QString& name)
{
    return QStringLiteral("L'association '") + name + QStringLiteral("' n'est rattachée à aucune entité concernée par la CIF");
}

} // namespace

using CifTest = CircleTest;

// Each CIF here is linked a little differently, so that one set of messages comes out at a time.
// The comparisons are of whole lists, so an extra message or another order fails too.
TEST_F(CifTest, WarningsOfTheTextualMldInTheirOrder)
{
    std::vector<CDrawEntite*> e;
    CDrawRelation* passer = Ternary(QStringLiteral("Passer"), e);

    CDrawCif* alone = Cif();
    EXPECT_EQ(Messages(alone), QStringList{kNoAssociation});
    EXPECT_EQ(alone->bValide, 0);

    CDrawCif* bare = Cif();
    CifLink(bare, passer);
    // With an association but no entity, three messages come together: the association touches no
    // concerned entity, there is no target, and no emitter is named.
    EXPECT_EQ(Messages(bare), (QStringList{NotConcerned(QStringLiteral("Passer")), kNoTarget, kNoEmitter}));
    EXPECT_EQ(bare->bValide, 1); // the message does not make it invalid

    CDrawCif* good = Cif();
    CifLink(good, passer);
    CifLink(good, e[0], true);
    CifLink(good, e[1]);
    // Starts as true so that the false expected below must have been written by the call.
    bool kept = true;
    EXPECT_EQ(Messages(good, &kept), QStringList{});
    EXPECT_FALSE(kept);

    std::vector<CDrawEntite*> f;
    CDrawRelation* other = Ternary(QStringLiteral("Louer"), f);
    CDrawCif* twice = Cif();
    CifLink(twice, passer);
    CifLink(twice, other);
    // Two associations give this message alone, although the CIF has no target or emitter either.
    EXPECT_EQ(Messages(twice), QStringList{kTwoAssociations});

    // A leg of maximum 1 makes the association unfit; the links are still there (no pass ran).
    ObjectList legs;
    passer->GetLiens(legs);
    // The cardinality is written straight into the leg's first parameter, with no dialog or
    // command in between, so the test calls Changed() before it asks for the messages again.
    legs.last()->GetBodyText()->lstParametres.first()->nCardinalite = CARD_1_1;
    Changed();
    EXPECT_EQ(Messages(good), QStringList{kNotMultiple});
    // Every link to an entity flagged as the target: no emitter.
    CDrawCif* targets = Cif();
    legs.last()->GetBodyText()->lstParametres.first()->nCardinalite = CARD_0_N;
    CifLink(targets, passer);
    CifLink(targets, e[0], true);
    EXPECT_EQ(Messages(targets), QStringList{kNoEmitter});
}

// The flag is computed from the linked elements by UpdateViewMembership: 0 while neither the
// association nor the entity has it, 1 once both do. The CIF then gives no message, though it has
// no target and would otherwise report that.
TEST_F(CifTest, AnExternalCifContributesNothing)
{
    std::vector<CDrawEntite*> e;
    CDrawRelation* passer = Ternary(QStringLiteral("Passer"), e);
    CDrawCif* cif = Cif();
    CifLink(cif, passer);
    CifLink(cif, e[0]);
    cif->UpdateViewMembership();
    EXPECT_EQ(cif->m_bDerive, 0);
    passer->m_bDerive = 1;
    e[0]->m_bDerive = 1;
    cif->UpdateViewMembership();
    EXPECT_EQ(cif->m_bDerive, 1);
    EXPECT_EQ(Messages(cif), QStringList{});
}

// Three legs are needed and each must have a maximum above one. For a free cardinality the maximum
// is a text: "2" qualifies, while "N" and an empty text do not.
TEST_F(CifTest, AssociationQualifiesOnlyWithThreeManyLegs)
{
    const struct {
        const char* what;
        std::vector<std::pair<int, const char*>> legs; // code, free maximum
        bool qualifies;
    } cases[] = {
        {"n n n", {{CARD_0_N, ""}, {CARD_1_N, ""}, {CARD_0_N, ""}}, true},
        {"n n 1", {{CARD_0_N, ""}, {CARD_0_N, ""}, {CARD_0_1, ""}}, false},
        {"free 2", {{CARD_0_N, ""}, {CARD_0_N, ""}, {CARD_LIBRE, "2"}}, true},
        {"free N", {{CARD_0_N, ""}, {CARD_0_N, ""}, {CARD_LIBRE, "N"}}, false},
        {"free empty", {{CARD_0_N, ""}, {CARD_0_N, ""}, {CARD_LIBRE, ""}}, false},
        {"binary", {{CARD_0_N, ""}, {CARD_0_N, ""}}, false},
    };
    for (const auto& c : cases) {
        CDrawRelation* r = Association(QString::fromLatin1(c.what));
        for (const auto& [code, max] : c.legs)
            Leg(Entity(QStringLiteral("E")), r, code, QString(), QString::fromLatin1(max));
        CDrawCif* cif = Cif();
        // Checked from both sides: Validate answers for an association not linked yet, then
        // CheckAssociation sets `bValide` on the CIF once the link is made. Both must agree for
        // each row of the table.
        EXPECT_EQ(cif->Validate(r), c.qualifies) << c.what;
        CifLink(cif, r);
        cif->CheckAssociation();
        EXPECT_EQ(cif->bValide, c.qualifies ? 1 : 0) << c.what;
    }
}

// Validate depends on the links already made, so the order of the calls is part of the test: the
// same entity e[0] is refused before the association is linked, accepted after it, and refused
// again once it has its own link.
TEST_F(CifTest, LinkToolAsksTheCifWhichLinksItAccepts)
{
    std::vector<CDrawEntite*> e;
    CDrawRelation* passer = Ternary(QStringLiteral("Passer"), e);
    CDrawEntite* outsider = Entity(QStringLiteral("Hors"));
    CDrawCif* cif = Cif();

    EXPECT_FALSE(cif->Validate(e[0])); // no association of the CIF reaches it yet
    EXPECT_TRUE(cif->Validate(passer));
    EXPECT_TRUE(cif->Validate(e[0]->m_pTitre)); // anything else is the other end's to judge
    CifLink(cif, passer);
    std::vector<CDrawEntite*> f;
    EXPECT_FALSE(cif->Validate(Ternary(QStringLiteral("Louer"), f))); // a second association
    EXPECT_FALSE(cif->Validate(outsider));
    EXPECT_TRUE(cif->Validate(e[0]));
    CifLink(cif, e[0]);
    EXPECT_FALSE(cif->Validate(e[0])); // one role, one link

    // An entity playing two roles takes two links, only when both legs have a role.
    CDrawEntite* personne = Entity(QStringLiteral("Personne"));
    // The first leg is made without a role, so naming only the second is not enough to allow
    // Personne a link.
    CDrawArc* first = Leg(personne, passer);
    Leg(personne, passer, CARD_0_N, QStringLiteral("vendeur"));
    EXPECT_FALSE(cif->Validate(personne));
    first->SetRole(QStringLiteral("  "), 1, 0, 0);
    Changed();
    EXPECT_FALSE(cif->Validate(personne)); // a blank role counts as none
    first->SetRole(QStringLiteral("acheteur"), 1, 0, 0);
    Changed();
    EXPECT_TRUE(cif->Validate(personne));
    // Two named roles allow two links: after the first link one role is left and Validate still
    // accepts, after the second none is left and it refuses.
    CifLink(cif, personne);
    EXPECT_TRUE(cif->Validate(personne));
    CifLink(cif, personne);
    EXPECT_FALSE(cif->Validate(personne));
}

TEST_F(CifTest, ConsistencyPassUnlinksTheCifOfAnAssociationThatStopsQualifying)
{
    std::vector<CDrawEntite*> e;
    CDrawRelation* passer = Ternary(QStringLiteral("Passer"), e);
    CDrawCif* cif = Cif();
    CifLink(cif, passer);
    CifLink(cif, e[0], true);
    CifLink(cif, e[1]);
    const qsizetype before = doc.m_objets.size();

    // A first pass over a qualifying association must leave the three links alone; otherwise their
    // removal below would prove nothing about the changed leg.
    doc.CheckModel();
    Changed();
    ObjectList links;
    cif->GetLiens(links);
    EXPECT_EQ(links.size(), 3);

    ObjectList legs;
    passer->GetLiens(legs);
    // A leg of 1,1 makes the association unfit, but only CheckModel removes the links. The CIF
    // itself stays in the document without any.
    legs.first()->GetBodyText()->lstParametres.first()->nCardinalite = CARD_1_1;
    Changed();
    doc.CheckModel();
    Changed();
    cif->GetLiens(links);
    EXPECT_EQ(links.size(), 0);
    EXPECT_TRUE(doc.Contains(cif));
    // Three chains of two nodes and their three texts each went.
    EXPECT_EQ(doc.m_objets.size(), before - 15);
    // Looks through the whole document, since GetLiens on the CIF would not show a link node left
    // behind and attached to nothing.
    for (CDrawObj* o : doc.m_objets)
        EXPECT_EQ(dynamic_cast<CDrawArcCif*>(o), nullptr);
    // The legs stay.
    passer->GetLiens(legs);
    EXPECT_EQ(legs.size(), 3);
}

// Without links the mask has every bit set. With links, a view within m_nVueMax stays only if each
// linked element is in it.
TEST_F(CifTest, ViewMembershipFollowsTheLinkedElements)
{
    std::vector<CDrawEntite*> e;
    CDrawRelation* passer = Ternary(QStringLiteral("Passer"), e);
    CDrawCif* cif = Cif();
    doc.m_nVueMax = 3;
    cif->UpdateViewMembership();
    EXPECT_EQ(cif->m_nMasqueVues, ~0); // no end: every view
    EXPECT_EQ(cif->m_bDerive, 0);
    CifLink(cif, passer);
    CifLink(cif, e[0]);
    // Bit n stands for view n. The masks 1110 and 1011 share bits 1 and 3, so of views 1 to 3 only
    // view 2 is cleared, which is the 0100 taken out below.
    passer->m_nMasqueVues = 0b1110;
    e[0]->m_nMasqueVues = 0b1011;
    cif->UpdateViewMembership();
    // Views 1 and 3 are shared; bit 0 and the bits above view 3 stay.
    EXPECT_EQ(cif->m_nMasqueVues, ~0 & ~0b0100);
}

// The step is 10, or 5 with the half grid: 13 goes to 10 in the first case and to 15 in the
// second. Below zero the result is not the nearest multiple: -7 gives 0, not -10.
TEST_F(CifTest, NewCentreSnapsToTheGridOrItsHalf)
{
    doc.m_bMagnetisme = 1;
    doc.m_nGrille = 10;
    const struct {
        int half;
        CPoint point;
        CPoint centre;
    } cases[] = {
        {0, CPoint(13, 27), CPoint(10, 30)},
        {1, CPoint(13, 27), CPoint(15, 25)},
        {0, CPoint(-7, 15), CPoint(0, 10)},   // an exact half rounds down
        {0, CPoint(-3, 16), CPoint(0, 20)},
        {1, CPoint(17, 18), CPoint(15, 20)},
    };
    for (const auto& c : cases) {
        doc.m_bDemiGrille = c.half;
        CDrawCif cif(&doc, c.point);
        EXPECT_EQ(cif.ptCentre, c.centre) << c.point.x << "," << c.point.y;
        // The label box stays on the clicked point until the texts size it.
        EXPECT_EQ(cif.rcLibelle, CRect(c.point.x, c.point.y, c.point.x, c.point.y));
        // The constraint must snap exactly as the CIF does, so it runs through the same cases.
        CDrawContrainte constraint(&doc, c.point);
        EXPECT_EQ(constraint.ptCentre, c.centre);
    }
    doc.m_bMagnetisme = 0;
    CDrawCif free(&doc, CPoint(13, 27));
    EXPECT_EQ(free.ptCentre, CPoint(13, 27));
    EXPECT_EQ(free.nRayon, 0); // no text yet: nothing to fit
    EXPECT_EQ(free.nReserve1, 1);
    EXPECT_EQ(free.nReserve2, 0);
    EXPECT_EQ(free.m_bOmbre, 1);
}

// The centre snaps but the label box moves by the raw offset. From (100, 100), an offset of (13,
// -4) leads to (113, 96), which snaps to (110, 100), while the box shifts by exactly 13 and -4. A
// zero offset must not mark the document as modified.
TEST_F(CifTest, MovingSnapsTheCentreAndCarriesTheLabelBox)
{
    CDrawCif* cif = Cif(CPoint(100, 100));
    const CRect label = cif->rcLibelle;
    doc.m_bMagnetisme = 1;
    doc.m_nGrille = 10;
    doc.SetModifiedFlag(false);
    cif->MoveBy(CSize(0, 0), &view);
    EXPECT_FALSE(doc.IsModified());
    cif->MoveBy(CSize(13, -4), &view);
    EXPECT_EQ(cif->ptCentre, CPoint(110, 100));
    EXPECT_EQ(cif->rcLibelle, CRect(label.left + 13, label.top - 4, label.right + 13, label.bottom - 4));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CifTest, HandlesSetTheRadiusInTheMcdOnly)
{
    CDrawCif* cif = Cif(CPoint(100, 100));
    cif->nRayon = 20;
    // With a radius of 20 around (100, 100), handles 1 and 3 lie on the vertical axis at y 120 and
    // 80, handles 2 and 4 on the horizontal one at x 80 and 120.
    EXPECT_EQ(cif->GetViewHandle(&view, 1), CPoint(100, 120));
    EXPECT_EQ(cif->GetViewHandle(&view, 2), CPoint(80, 100));
    EXPECT_EQ(cif->GetViewHandle(&view, 3), CPoint(100, 80));
    EXPECT_EQ(cif->GetViewHandle(&view, 4), CPoint(120, 100));
    EXPECT_EQ(cif->GetViewHandleCursor(&view, 2), QStringLiteral("IDC_SIZEWE"));
    EXPECT_EQ(cif->GetViewHandleCursor(&view, 3), QStringLiteral("IDC_SIZENS"));

    // Each handle reads only the coordinate of its own axis. Handle 2 dragged to (70, 140) gives
    // 100 - 70 = 30 and ignores y; handle 1 dragged to (70, 145) gives 145 - 100 = 45 and ignores
    // x.
    cif->MoveHandleTo(2, CPoint(70, 140), &view);
    EXPECT_EQ(cif->nRayon, 30);
    EXPECT_EQ(cif->rcLibelle, CRect(100, 100, 100, 100));
    cif->MoveHandleTo(1, CPoint(70, 145), &view);
    EXPECT_EQ(cif->nRayon, 45);

    // In the UML view the radius stays at 45 and the handle has no cursor, yet the call still
    // marks the document as modified.
    Show(view, Shown::UML);
    doc.SetModifiedFlag(false);
    cif->MoveHandleTo(2, CPoint(10, 100), &view);
    EXPECT_EQ(cif->nRayon, 45);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(cif->GetViewHandleCursor(&view, 2), QString());
}

// 9 x 1.5 is 13.5 and becomes 13; 7 x 1.5 is 10.5 and becomes 10. The last scaling starts from the
// current radius of 7, not from the saved 9, which would have given 13.
TEST_F(CifTest, ScalingRoundsHalvesDown)
{
    CDrawCif* cif = Cif(CPoint(10, 20));
    cif->nRayon = 9;
    cif->SavePenWidths();
    cif->ScalePenWidths(1.5);
    EXPECT_EQ(cif->nRayon, 13);
    EXPECT_EQ(cif->ptCentre, CPoint(15, 30));
    cif->RestorePenWidths();
    EXPECT_EQ(cif->nRayon, 9);
    EXPECT_EQ(cif->ptCentre, CPoint(10, 20));
    cif->nRayon = 7;
    cif->ScalePenWidths(1.5);
    EXPECT_EQ(cif->nRayon, 10);
}

// The CIF goes when it is removed itself, but not along with the association it is linked to, even
// when RemoveObject is called with its last argument true.
TEST_F(CifTest, LinkedRemovalNeverTakesTheCif)
{
    std::vector<CDrawEntite*> e;
    CDrawRelation* passer = Ternary(QStringLiteral("Passer"), e);
    CDrawCif* cif = Cif();
    CifLink(cif, passer);
    EXPECT_FALSE(cif->MustBeRemovedWith(&view, passer, passer));
    EXPECT_TRUE(cif->MustBeRemovedWith(&view, cif, nullptr));
    doc.RemoveObject(&view, passer, true);
    EXPECT_TRUE(doc.Contains(cif));
}

// GetCifs returns every linked CIF and GetCifsValides only the valid ones, while GetLiensCif on an
// entity returns the links and not the CIFs. IsCibleCif is true only for the entity whose link was
// made as the target.
TEST_F(CifTest, AssociationAndEntityReadTheValidCifs)
{
    std::vector<CDrawEntite*> e;
    CDrawRelation* passer = Ternary(QStringLiteral("Passer"), e);
    CDrawCif* cif = Cif();
    CifLink(cif, passer);
    CDrawArcCif* target = CifLink(cif, e[2], true);
    CifLink(cif, e[0]);

    ObjectList list;
    passer->GetCifs(list);
    EXPECT_EQ(list, ObjectList{cif});
    passer->GetCifsValides(list);
    EXPECT_EQ(list, ObjectList{cif});
    e[2]->GetLiensCif(list);
    EXPECT_EQ(list, ObjectList{target});
    EXPECT_TRUE(e[2]->IsCibleCif(passer));
    EXPECT_FALSE(e[0]->IsCibleCif(passer));
    EXPECT_EQ(target->GetArrowEndKind(), DrawKind::Entite);

    // The targeted entity's key leaves the association's: its UML multiplicity shows "1".
    Show(view, Shown::UML);
    // The opposite multiplicities are read from the legs after this call. The comparison below
    // works both ways: the leg of e[2] must show "1", and no other leg may.
    passer->UpdateAssociationClass(&view, true, false);
    ObjectList legs;
    passer->GetLiens(legs);
    for (CDrawObj* leg : legs) {
        const QString opposite = leg->GetBodyText()->lstParametres.first()->strCardOpposee;
        const bool targeted = static_cast<CDrawArc*>(leg)->GetEntite() == e[2];
        EXPECT_EQ(opposite == QStringLiteral("1"), targeted) << opposite.toStdString();
    }

    // A CIF that stops being valid is no longer among them.
    legs.first()->GetBodyText()->lstParametres.first()->nCardinalite = CARD_0_1;
    Changed();
    passer->GetCifs(list);
    EXPECT_EQ(list, ObjectList{cif});
    passer->GetCifsValides(list);
    EXPECT_EQ(list.size(), 0);
    e[2]->GetLiensCif(list);
    EXPECT_EQ(list.size(), 0);
}

// Personne has two legs with the roles acheteur and vendeur, and each CIF link to it must name one
// of them. The steps build on each other: a label set or cleared on one link changes what the next
// check may accept.
TEST_F(CifTest, RolesOfAnEntityNamedByTheCifLinks)
{
    std::vector<CDrawEntite*> e;
    CDrawRelation* passer = Ternary(QStringLiteral("Passer"), e);
    CDrawEntite* personne = Entity(QStringLiteral("Personne"));
    CDrawArc* acheteur = Leg(personne, passer, CARD_0_N, QStringLiteral("acheteur"));
    CDrawArc* vendeur = Leg(personne, passer, CARD_0_N, QStringLiteral("vendeur"));
    CDrawCif* cif = Cif();
    CifLink(cif, passer);
    CifLink(cif, personne, false, QStringLiteral("acheteur"));

    // Automatic mode: the link takes the first role no other link names.
    CDrawArcCif* second = CifLink(cif, personne);
    QString role;
    bool used = true, notARole = true;
    EXPECT_TRUE(second->CheckRole(true, role, used, notARole));
    EXPECT_EQ(second->GetLibelle(), QStringLiteral("vendeur"));

    // The link dialog: a role taken by another link, a text that is no role, a free role.
    CDrawArcCif* third = CifLink(cif, personne);
    role = QStringLiteral(" acheteur ");
    // The text is trimmed in place, so the caller gets back "acheteur" without its spaces. `used`
    // and `notARole` tell the two reasons for a refusal apart.
    EXPECT_FALSE(third->CheckRole(false, role, used, notARole));
    EXPECT_EQ(role, QStringLiteral("acheteur"));
    EXPECT_TRUE(used);
    EXPECT_FALSE(notARole);
    role = QStringLiteral("client");
    EXPECT_FALSE(third->CheckRole(false, role, used, notARole));
    EXPECT_FALSE(used);
    EXPECT_TRUE(notARole);
    // Clearing the second link's label frees vendeur, which the third link may then take.
    second->GetBodyText()->lstParametres.first()->strLibelle.clear();
    Changed();
    role = QStringLiteral("vendeur");
    EXPECT_TRUE(third->CheckRole(false, role, used, notARole));

    // The leg dialog: a leg's role must be one of the labels of the CIF links to its entity.
    EXPECT_TRUE(acheteur->CheckRoleCif(QStringLiteral(" acheteur")));
    // With false as its first argument, CheckRole accepted vendeur for the third link without
    // writing it there, so after the clearing above no link carries that label.
    EXPECT_FALSE(vendeur->CheckRoleCif(QStringLiteral("vendeur"))); // no link names it now
    ObjectList legs;
    passer->GetLiens(legs);
    for (CDrawObj* leg : legs)
        if (static_cast<CDrawArc*>(leg)->GetEntite() == e[0]) {
            // e[0] has one leg only, so there is no role to tell apart and any text is accepted.
            EXPECT_TRUE(static_cast<CDrawArc*>(leg)->CheckRoleCif(QStringLiteral("x"))); // a single role
        }
}

// Committing with Regenerate hands the launcher a job that holds its own copy of the document. The
// copied CIF and constraint must give the same messages as the live ones, which shows that their
// links came along too.
TEST_F(CifTest, GenerationJobClonesReportAsTheLiveElements)
{
    std::vector<CDrawEntite*> e;
    CDrawRelation* passer = Ternary(QStringLiteral("Passer"), e);
    CDrawCif* cif = Cif();
    CifLink(cif, passer);
    CifLink(cif, e[0], true);
    CDrawContrainte* c = Constraint();
    ConstraintLink(c, passer);
    ConstraintLink(c, e[1]);
    doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
    // ASSERT ends the test here, before jobs[0] would be read from an empty list; the two size
    // checks below do the same for the elements.
    ASSERT_EQ(t.launcher.jobs.size(), 1u);
    CZizarirDoc& snapshot = *t.launcher.jobs[0]->Snapshot();
    const auto cifs = OfClass<CDrawCif>(snapshot.m_objets);
    const auto constraints = OfClass<CDrawContrainte>(snapshot.m_objets);
    ASSERT_EQ(cifs.size(), 1);
    ASSERT_EQ(constraints.size(), 1);
    EXPECT_EQ(cifs[0]->nReserve1, cif->nReserve1);
    // The only link to an entity is the target's, so the missing emitter is the single message, as
    // in the test of the warnings.
    EXPECT_EQ(Messages(cifs[0]), QStringList{kNoEmitter});
    EXPECT_EQ(Messages(constraints[0]), Messages(c));
    EXPECT_EQ(Messages(c), QStringList{QStringLiteral("Une contrainte inter-associations concerne au moins deux associations")});
}
