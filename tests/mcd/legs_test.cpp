// Association legs: order, the answers read from their cardinalities, the consistency pass
// and the rebuild (UML multiplicities, crow's-foot ends, joined legs, association class).
#include <QStringList>

#include "mcd/draw_entite.h"
#include "mcd/draw_entite_uml.h"
#include "mcd/draw_relation.h"
#include "mcd_fixture.h"
#include "mcd/draw_arc.h"
#include "support/link_chain.h"

namespace {

struct Card {
    int code;
    int relatif = 0;
    const char* min = "";
    const char* max = "";
};

class LegsTest : public McdTest {
protected:
    // A leg from `entity` to `association` as the link tool makes it: head on the entity,
    // free bends, tail on the association, the head holding the texts and the default
    // cardinality item, which is then set to `card`.
    CDrawArc* Leg(CDrawEntite* entity, CDrawRelation* association, Card card, int place = 1,
                  const QList<CPoint>& bends = {})
    {
        CDrawArc* head = MakeLinkNodes<CDrawArc>(doc, entity, association, bends).front();
        CUnParametre* item = CardItem(head);
        item->nCardinalite = card.code;
        item->bIdentifiantRelatif = card.relatif;
        item->strCardMin = QString::fromUtf8(card.min);
        item->strCardMax = QString::fromUtf8(card.max);
        item->nPlaceCle = place;
        Changed();
        return head;
    }

    static CUnParametre* CardItem(CDrawObj* head)
    {
        for (CUnParametre* item : head->GetBodyText()->lstParametres)
            if (item->nGenre == PARAM_CARDINALITE)
                return item;
        return nullptr;
    }

    // Drops every cache, as the document does after each change.
    void Changed()
    {
        for (CDrawObj* e : doc.m_objets)
            e->InvalidateCaches();
    }

    ObjectList Legs(CDrawRelation* r)
    {
        ObjectList legs;
        r->GetLiens(legs);
        return legs;
    }

    // An association between new entities, one leg for each cardinality.
    CDrawRelation* Between(const QList<Card>& cards, QList<CDrawArc*>* legs = nullptr)
    {
        CDrawRelation* r = Association(QStringLiteral("Relier"));
        int i = 0;
        for (const Card& c : cards) {
            ++i;
            CDrawEntite* e = Entity(QStringLiteral("E%1").arg(i), CRect(100 * i, 0, 100 * i + 80, 60));
            CDrawArc* leg = Leg(e, r, c);
            if (legs)
                legs->append(leg);
        }
        return r;
    }

    static QStringList OpposedTexts(const QList<CDrawArc*>& legs)
    {
        QStringList texts;
        for (CDrawArc* leg : legs)
            texts << CardItem(leg)->strCardOpposee + QStringLiteral("/%1/%2")
                         .arg(CardItem(leg)->nCardOpposee1).arg(CardItem(leg)->nCardOpposee2);
        return texts;
    }

    static QList<std::array<int, 4>> CrowFeet(const QList<CDrawArc*>& legs)
    {
        QList<std::array<int, 4>> ends;
        for (CDrawArc* leg : legs)
            ends.append(CardItem(leg)->nExtremites);
        return ends;
    }
};

const Card C01{CARD_0_1};
const Card C11{CARD_1_1};
const Card C11R{CARD_1_1, 1};
const Card C0N{CARD_0_N};
const Card C1N{CARD_1_N};

} // namespace

TEST_F(LegsTest, LegsComeZeroOneFirstThenByKeyPlace)
{
    CDrawRelation* r = Association(QStringLiteral("R"));
    CDrawEntite* a = Entity(QStringLiteral("A"));
    CDrawEntite* b = Entity(QStringLiteral("B"));
    CDrawArc* un = Leg(a, r, C1N, 2);
    CDrawArc* first01 = Leg(b, r, C01);
    CDrawArc* zeroN = Leg(a, r, C0N, 1);
    CDrawArc* second01 = Leg(b, r, C01);
    // A link to something that is not an entity is no leg.
    CDrawRelation* other = Association(QStringLiteral("S"));
    CDrawArc* notLeg = Leg(nullptr, r, C0N);
    notLeg->SetOwner(other);

    EXPECT_EQ(Legs(r), (ObjectList{second01, first01, zeroN, un}));

    // Equal places keep the order in which the legs were found.
    CDrawRelation* s = Association(QStringLiteral("T"));
    CDrawArc* x = Leg(a, s, C1N, 1);
    CDrawArc* y = Leg(b, s, C0N, 1);
    EXPECT_EQ(Legs(s), (ObjectList{x, y}));
}

TEST_F(LegsTest, FunctionalDependencyAndNaryAnswers)
{
    const struct {
        QList<Card> cards;
        int table;
        bool df, naire, naireMultiple;
    } cases[] = {
        {{}, 0, true, false, false},
        {{}, 1, false, false, false},
        {{C0N, C1N}, 0, false, false, false},
        {{C0N, C11}, 0, true, false, false},
        {{C0N, C11}, 1, false, false, false},
        {{C0N, Card{CARD_LIBRE, 0, "0", "1"}}, 0, true, false, false},
        {{C0N, C1N, Card{CARD_LIBRE, 0, "0", "3"}}, 0, false, true, true},
        {{C0N, C1N, Card{CARD_LIBRE, 0, "0", "x"}}, 0, false, true, false},
        {{C0N, C1N, C01}, 0, true, true, false},
    };
    for (const auto& c : cases) {
        CDrawRelation* r = Between(c.cards);
        r->bTableCorrespondance = c.table;
        Changed();
        EXPECT_EQ(r->IsDF(), c.df) << c.cards.size() << " legs, table " << c.table;
        EXPECT_EQ(r->IsNaire(), c.naire) << c.cards.size() << " legs";
        EXPECT_EQ(r->IsNaireMultiple(), c.naireMultiple) << c.cards.size() << " legs";
    }
}

TEST_F(LegsTest, SimplifiedDependencyIsDrawnAsCircleOnlyInMcd)
{
    doc.m_settings.AfficherFlecheSiDF = 2;
    CDrawRelation* df = Between({C0N, C11});
    CDrawRelation* multiple = Between({C0N, C0N});
    Show(view, Shown::MCD);
    EXPECT_TRUE(df->IsDrawnAsCircle(&view));
    EXPECT_FALSE(multiple->IsDrawnAsCircle(&view));
    EXPECT_FALSE(df->IsDrawnAsCircle(nullptr));
    Show(view, Shown::UML);
    EXPECT_FALSE(df->IsDrawnAsCircle(&view));
    doc.m_settings.AfficherFlecheSiDF = 1;
    Changed();
    Show(view, Shown::MCD);
    EXPECT_FALSE(df->IsDrawnAsCircle(&view));
}

TEST_F(LegsTest, LegShowsTheDependencyArrowTowardsItsEntity)
{
    QList<CDrawArc*> legs;
    Between({C0N, C11}, &legs);
    QString minimum, maximum;
    EXPECT_EQ(legs[0]->ComputeLabels(nullptr, &minimum, &maximum), 1);
    EXPECT_EQ(minimum, QStringLiteral("0"));
    EXPECT_EQ(maximum, QStringLiteral("n"));
    EXPECT_EQ(legs[1]->ComputeLabels(nullptr, nullptr, nullptr), 0);

    QList<CDrawArc*> many;
    Between({C0N, C1N}, &many);
    EXPECT_EQ(many[0]->ComputeLabels(nullptr, nullptr, nullptr), 0);

    // Two (0,1) legs: the one that does not bring its key shows the arrow, unless the
    // association asks for a table of its own.
    QList<CDrawArc*> zeroOne;
    CDrawRelation* r = Between({C01, C01}, &zeroOne);
    CardItem(zeroOne[0])->bRecupCle = 1;
    Changed();
    EXPECT_EQ(zeroOne[0]->ComputeLabels(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(zeroOne[1]->ComputeLabels(nullptr, nullptr, nullptr), 1);
    r->bTableCorrespondance = 1;
    Changed();
    EXPECT_EQ(zeroOne[1]->ComputeLabels(nullptr, nullptr, nullptr), 0);
}

TEST_F(LegsTest, OnlyOneZeroOneLegKeepsRecupCle)
{
    QList<CDrawArc*> legs;
    CDrawRelation* r = Between({C01, C01, C0N}, &legs);
    for (CDrawArc* leg : legs)
        CardItem(leg)->bRecupCle = 1;
    r->bTableCorrespondance = 1;
    Changed();
    ObjectList removed;
    r->UpdateFromModel(removed);
    // In leg order the second (0,1) leg comes first.
    EXPECT_EQ(CardItem(legs[1])->bRecupCle, 1);
    EXPECT_EQ(CardItem(legs[0])->bRecupCle, 0);
    EXPECT_EQ(CardItem(legs[2])->bRecupCle, 0);
    EXPECT_EQ(r->bTableCorrespondance, 1);

    // None marked: the first (0,1) leg in order gets it.
    CardItem(legs[1])->bRecupCle = 0;
    Changed();
    r->UpdateFromModel(removed);
    EXPECT_EQ(CardItem(legs[1])->bRecupCle, 1);
    EXPECT_EQ(CardItem(legs[0])->bRecupCle, 0);

    // No (0,1) leg left: no table of its own.
    CardItem(legs[0])->nCardinalite = CARD_1_N;
    CardItem(legs[1])->nCardinalite = CARD_1_N;
    Changed();
    r->UpdateFromModel(removed);
    EXPECT_EQ(r->bTableCorrespondance, 0);
    EXPECT_TRUE(removed.isEmpty());

    // An association with no leg yet keeps the option.
    CDrawRelation* alone = Association(QStringLiteral("Seule"));
    alone->bTableCorrespondance = 1;
    alone->UpdateFromModel(removed);
    EXPECT_EQ(alone->bTableCorrespondance, 1);
}

TEST_F(LegsTest, CifTargetsNeedThreeLegsWithoutMaximumOne)
{
    QList<CDrawArc*> legs;
    CDrawRelation* r = Between({C0N, C1N, C0N}, &legs);
    for (CDrawArc* leg : legs)
        CardItem(leg)->bEntiteCibleeCif = 1;
    // Every other leg is targeted: only a single-target setting lets a leg keep it.
    doc.m_settings.CifMultiCible = 1;
    EXPECT_FALSE(r->CanCibleCif(legs[0]));
    EXPECT_FALSE(r->CanCibleCif(nullptr));
    doc.m_settings.CifMultiCible = 0;
    EXPECT_TRUE(r->CanCibleCif(legs[0]));
    CardItem(legs[1])->bEntiteCibleeCif = 0;
    EXPECT_TRUE(r->CanCibleCif(nullptr));

    QList<CDrawArc*> withOne;
    CDrawRelation* s = Between({C0N, C11, C0N}, &withOne);
    CardItem(withOne[0])->bEntiteCibleeCif = 1;
    EXPECT_FALSE(s->CanCibleCif(nullptr));
    ObjectList removed;
    s->UpdateFromModel(removed);
    EXPECT_EQ(CardItem(withOne[0])->bEntiteCibleeCif, 0);
    EXPECT_FALSE(Between({C0N, C1N})->CanCibleCif(nullptr));
}

TEST_F(LegsTest, ViewMembershipAndDerivedFollowTheEntities)
{
    QList<CDrawArc*> legs;
    CDrawRelation* r = Between({C0N, C1N}, &legs);
    doc.m_nVueMax = 3;
    legs[0]->GetEntite()->m_nMasqueVues = 0b0110;
    legs[1]->GetEntite()->m_nMasqueVues = 0b1100;
    legs[0]->GetEntite()->m_bDerive = 1;
    Changed();
    r->UpdateViewMembership();
    // Bits 1..3 only where both entities have them; bit 0 and the bits above 3 stay set.
    EXPECT_EQ(r->m_nMasqueVues, ~0b1010);
    EXPECT_EQ(r->m_bDerive, 0);
    legs[1]->GetEntite()->m_bDerive = 1;
    r->UpdateViewMembership();
    EXPECT_EQ(r->m_bDerive, 1);
    CDrawRelation* alone = Association(QStringLiteral("Seule"));
    alone->UpdateViewMembership();
    EXPECT_EQ(alone->m_bDerive, 0);
    EXPECT_EQ(alone->m_nMasqueVues, ~0);
}

TEST_F(LegsTest, UmlMultiplicities)
{
    const struct {
        QList<Card> cards;
        QStringList opposed; // per leg, in creation order: text/relative/differs
    } cases[] = {
        {{C0N, C11R}, {"1/1/0", "*/0/0"}},
        {{C1N, C01}, {"0..1/0/0", "1..*/0/0"}},
        // Three legs whose "many" legs differ in minimum: every text reads "*".
        {{C0N, C1N, C0N}, {"*/0/0", "*/0/0", "*/0/0"}},
        // Same minimum: the common text of all legs.
        {{C1N, C1N, C1N}, {"1..*/0/0", "1..*/0/0", "1..*/0/0"}},
        // A maximum-1 leg gets the common text of the "many" legs; the others see that the
        // legs differ.
        {{C0N, C0N, C11}, {"?/0/1", "?/0/1", "*/0/0"}},
    };
    for (const auto& c : cases) {
        QList<CDrawArc*> legs;
        CDrawRelation* r = Between(c.cards, &legs);
        r->UpdateAssociationClass(&view, true, false);
        EXPECT_EQ(OpposedTexts(legs), c.opposed) << c.cards.size() << " legs";
    }
}

TEST_F(LegsTest, CrowFootEnds)
{
    doc.m_settings.ArcFormatLienMLD = 1;
    using Ends = QList<std::array<int, 4>>;
    const struct {
        QList<Card> cards;
        int table;
        Ends ends;
    } cases[] = {
        // Stored per leg: symbol at the entity, symbol at the association, key flag, relative
        // flag. Two legs: each shows the other's symbol at its entity, relative flag shared.
        {{C0N, C11R}, 0, {{2, 0, 1, 0}, {3, 0, 1, 0}}},
        {{C01, C1N}, 0, {{4, 0, 0, 0}, {1, 0, 0, 0}}},
        // All legs multiple: a table; exactly one at the entity, key, own symbol at the
        // association.
        {{C0N, C1N}, 0, {{2, 3, 1, 0}, {2, 4, 1, 0}}},
        {{C0N, C01}, 1, {{2, 3, 0, 0}, {2, 1, 0, 0}}},
        // More legs with a maximum 1: the "many" legs see the first leg's symbol, the
        // maximum-1 leg the second leg's, "many without minimum" when the minima differ.
        {{C0N, C1N, C11}, 0, {{2, 0, 0, 0}, {2, 0, 0, 0}, {5, 0, 0, 0}}},
        // One leg: nothing.
        {{C0N}, 0, {{0, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        QList<CDrawArc*> legs;
        CDrawRelation* r = Between(c.cards, &legs);
        r->bTableCorrespondance = c.table;
        Changed();
        for (CDrawArc* leg : legs)
            CardItem(leg)->nExtremites = {9, 9, 9, 9};
        r->UpdateAssociationClass(&view, false, true);
        EXPECT_EQ(CrowFeet(legs), c.ends) << c.cards.size() << " legs, table " << c.table;
    }
    // Another MLD notation leaves the values alone.
    doc.m_settings.ArcFormatLienMLD = 0;
    QList<CDrawArc*> legs;
    CDrawRelation* r = Between({C0N, C11}, &legs);
    CardItem(legs[0])->nExtremites = {9, 9, 9, 9};
    r->UpdateAssociationClass(&view, false, true);
    EXPECT_EQ(CardItem(legs[0])->nExtremites, (std::array<int, 4>{9, 9, 9, 9}));
}

TEST_F(LegsTest, BinaryLegsJoinThroughTheAssociation)
{
    doc.m_settings.CassureArrondie = 1;
    QList<CDrawArc*> legs;
    CDrawRelation* r = Between({C0N, C11}, &legs);
    // Links go to the front of the document's list: the leg made last stands first. Both
    // end at the association; the first one is turned around to end at its entity.
    CDrawArc* first = legs[1];
    CDrawArc* second = legs[0];
    ASSERT_LT(doc.m_objets.indexOf(first), doc.m_objets.indexOf(second));
    CDrawArc* firstTail = static_cast<CDrawArc*>(first->GetTail());
    CDrawArc* secondTail = static_cast<CDrawArc*>(second->GetTail());
    r->UpdateAssociationClass(&view, true, true);

    EXPECT_EQ(first->GetTail()->m_pProprietaire, first->GetEntite());
    EXPECT_EQ(second->GetTail()->m_pProprietaire, r);
    EXPECT_EQ(first->bFusionUML, 1);
    EXPECT_EQ(first->bFusionMLD, 1);
    EXPECT_EQ(first->bFusionPrincipal, 1);
    EXPECT_EQ(firstTail->bFusionPrincipal, 1);
    EXPECT_EQ(first->pFusionAutre, secondTail);
    EXPECT_EQ(firstTail->pFusionAutre, secondTail);
    EXPECT_EQ(second->bFusionPrincipal, 0);
    EXPECT_EQ(second->bFusionUML, 1);
    EXPECT_EQ(secondTail->pFusionAutre, first);
    EXPECT_EQ(first->pFusionDebutUML, first);
    EXPECT_EQ(first->pFusionSuiteUML, secondTail);
    EXPECT_EQ(first->pFusionDebutMLD, first);
    EXPECT_EQ(first->pFusionSuiteMLD, secondTail);

    // Only UML shown, and the association no longer a dependency: UML join only.
    CardItem(legs[1])->nCardinalite = CARD_0_N;
    Changed();
    r->UpdateAssociationClass(&view, true, false);
    EXPECT_EQ(first->bFusionUML, 1);
    EXPECT_EQ(first->bFusionMLD, 0);
    EXPECT_EQ(first->pFusionDebutMLD, nullptr);

    // Rounded bends off: never joined; the old join is cleared.
    doc.m_settings.CassureArrondie = 0;
    Changed();
    r->UpdateAssociationClass(&view, true, false);
    for (CDrawArc* node : {first, firstTail, second, secondTail}) {
        EXPECT_EQ(node->bFusionUML, 0);
        EXPECT_EQ(node->pFusionAutre, nullptr);
    }
}

TEST_F(LegsTest, NoJoinForNaryOrDifferentSmoothingOrWithClass)
{
    doc.m_settings.CassureArrondie = 1;
    QList<CDrawArc*> three;
    Between({C0N, C0N, C11}, &three)->UpdateAssociationClass(&view, true, true);
    EXPECT_EQ(three[0]->bFusionUML + three[0]->bFusionMLD, 0);

    QList<CDrawArc*> legs;
    CDrawRelation* r = Between({C0N, C11}, &legs);
    CardItem(legs[0])->bLissageCassure = 1;
    Changed();
    r->UpdateAssociationClass(&view, true, true);
    EXPECT_EQ(legs[0]->bFusionUML + legs[0]->bFusionMLD, 0);

    QList<CDrawArc*> withClass;
    CDrawRelation* s = Between({C0N, C0N}, &withClass);
    AddAttribute(s, QStringLiteral("date"));
    s->UpdateAssociationClass(&view, true, false);
    EXPECT_NE(s->GetClasseAssociation(), nullptr);
    EXPECT_EQ(withClass[0]->bFusionUML, 0);
}

TEST_F(LegsTest, AssociationClassFollowsTheAttributes)
{
    QList<CDrawArc*> legs;
    CDrawRelation* r = Between({C0N, C0N}, &legs);
    r->m_pCommentaire->lstLignes = QStringList{QStringLiteral("Note")};
    const int counter = doc.m_compteurs[CZizarirDoc::CompteurEntite];
    Show(view, Shown::UML);

    // No attributes: no class.
    r->UpdateAssociationClass(&view, true, false);
    EXPECT_EQ(r->GetClasseAssociation(), nullptr);

    AddAttribute(r, QStringLiteral("date"));
    r->UpdateAssociationClass(&view, true, false);
    CDrawEntiteUML* classe = r->GetClasseAssociation();
    ASSERT_NE(classe, nullptr);
    EXPECT_EQ(doc.m_compteurs[CZizarirDoc::CompteurEntite], counter + 1);
    EXPECT_EQ(classe->m_pProprietaire, r);
    EXPECT_EQ(classe->m_pTitre->lstLignes, QStringList{QStringLiteral("Relier")});
    ASSERT_EQ(classe->m_pCorps->lstParametres.size(), 1);
    EXPECT_EQ(classe->m_pCorps->lstParametres[0]->strNom, QStringLiteral("date"));
    EXPECT_EQ(classe->m_pCommentaire->lstLignes, QStringList{QStringLiteral("Note")});
    const CPoint corner = r->ptCentre + r->ptDecalageClasse;
    EXPECT_EQ(classe->m_rcEntite.TopLeft(), corner);
    EXPECT_GT(classe->m_rcEntite.Width(), 30);
    EXPECT_EQ(OfClass<CDrawEntiteUML>(doc.m_objets).size(), 1);

    // Rebuilt again: the same class, the counter does not move.
    Changed();
    r->UpdateAssociationClass(&view, true, false);
    EXPECT_EQ(r->GetClasseAssociation(), classe);
    EXPECT_EQ(doc.m_compteurs[CZizarirDoc::CompteurEntite], counter + 1);

    // The last attribute removed: the class goes at the next rebuild.
    DeleteParametreList(r->m_pCorps->lstParametres);
    Changed();
    r->UpdateAssociationClass(&view, true, false);
    EXPECT_EQ(r->GetClasseAssociation(), nullptr);
    EXPECT_TRUE(OfClass<CDrawEntiteUML>(doc.m_objets).isEmpty());

    // Without UML shown no class is made.
    AddAttribute(r, QStringLiteral("date"));
    Changed();
    r->UpdateAssociationClass(&view, false, true);
    EXPECT_EQ(r->GetClasseAssociation(), nullptr);
}
