// Inheritance links and the UML generalisation links: the inheritance item, the ends, the
// labels, selection and visibility by presentation, records, and the rule link's UML
// visibility beside an inheritance node.
#include <gtest/gtest.h>

#include "link_fixture.h"
#include "mcd/draw_heritage.h"
#include "model/services/view_context.h"
#include "mcd/draw_arc_heritage.h"
#include "mcd/draw_arc_heritage_uml.h"
#include "mcd/draw_arc_regle.h"

// Builds inheritance nodes for the link tests. Link returns the nodes of a chain in order: front()
// is the head, which carries the items and the complement, and back() is the tail.
class HeritageLinkTest : public LinkTest {
protected:
    // The body text is attached before BuildParameters because the constraint is later read from
    // m_pCorps->lstParametres, whose first entry the tests change.
    CDrawHeritage* Node()
    {
        auto* node = new CDrawHeritage(&doc, CPoint(200, 200));
        doc.AddObject(node);
        node->m_pCorps = new CDrawTexte(&doc, QString(), node, TEXT_BODY);
        doc.AddObject(node->m_pCorps);
        node->BuildParameters();
        return node;
    }

    // Must follow direct writes to fields that the links read through a cache; without it the old
    // answers would persist.
    void Changed()
    {
        for (CDrawObj* e : doc.m_objets)
            e->InvalidateCaches();
    }
};

TEST_F(HeritageLinkTest, SurtypeFlagCreatesTheItemAndReadsThroughTheCache)
{
    CDrawHeritage* node = Node();
    // One bend gives a chain of three nodes, so chain[1] is a middle node that is neither head nor
    // tail.
    auto chain = Link<CDrawArcHeritage>(Entity(QStringLiteral("A")), node, {CPoint(5, 5)});
    CDrawArcHeritage* head = chain.front();
    ASSERT_EQ(Items(head).size(), 1);
    EXPECT_EQ(Items(head)[0]->nGenre, PARAM_HERITAGE);
    // Drops the item that came with the link, so that SetSurtype has to create a new one instead
    // of updating it.
    DeleteParametreList(Items(head));

    head->SetSurtype(1);
    ASSERT_EQ(Items(head).size(), 1);
    EXPECT_EQ(Items(head)[0]->nGenre, PARAM_HERITAGE);
    EXPECT_EQ(chain.back()->IsSurtype(), 1); // every node reads the head's item
    EXPECT_EQ(chain.back()->GetHeritage(), node);
    EXPECT_EQ(chain[1]->GetHeritage(), node);

    // The cached answer holds until the caches are dropped.
    Items(head)[0]->bCible = 0;
    Items(head)[0]->bLissageCassure = 1;
    EXPECT_EQ(chain.back()->IsSurtype(), 1);
    Changed();
    EXPECT_EQ(chain.back()->IsSurtype(), 0);
    EXPECT_TRUE(chain.back()->IsCassureLissee());

    // The received key's index and place come from the inheritance item.
    CUnParametre* item = Items(head)[0];
    item->nPlaceCle = 3;
    item->strAutreIndex = QStringLiteral("ix_parent");
    // The index name is already set but is reported only once bCleDansIndex is on.
    EXPECT_EQ(head->GetIndexName(), QString());
    item->bCleDansIndex = 1;
    EXPECT_EQ(head->GetIndexName(), QStringLiteral("ix_parent"));
    EXPECT_EQ(head->GetPlaceCle(), 3);
    DeleteParametreList(Items(head));
    // Without an item the place falls back to 0, and it does so with no call to Changed().
    EXPECT_EQ(head->GetPlaceCle(), 0);
}

TEST_F(HeritageLinkTest, CriterionShownInTheMcdOnly)
{
    auto chain = Link<CDrawArcHeritage>(Entity(QStringLiteral("A")), Node());
    CUnParametre* item = Items(chain.front())[0];
    item->strLibelle = QStringLiteral("statut = 'client'");
    int flag = 0;
    EXPECT_EQ(chain.front()->GetShortLabel(item), QStringLiteral("statut = 'client'"));
    EXPECT_EQ(chain.front()->GetLabel(item, flag), QString());
    EXPECT_EQ(chain.front()->GetAltLabel(item, flag), QString());
    item->bAfficherRole = 0;
    // Hiding the role gives this marker text, not an empty string, so callers can tell a hidden
    // criterion from a missing one.
    EXPECT_EQ(chain.front()->GetShortLabel(item), QStringLiteral("nepasafficher"));
    CUnParametre other;
    other.nGenre = PARAM_CARDINALITE;
    EXPECT_EQ(chain.front()->GetShortLabel(&other), QString());
}

TEST_F(HeritageLinkTest, SelectableByPresentationAndTakenIntoJobsWhileUnmarked)
{
    CDrawHeritage* node = Node();
    auto up = Link<CDrawArcHeritage>(Entity(QStringLiteral("S")), node);
    up.front()->SetSurtype(1);
    Changed();
    EXPECT_TRUE(up.back()->IsSelectable(&view));
    view.m_bUML = 1;
    EXPECT_TRUE(up.back()->IsSelectable(&view)); // the node's only entity link
    // A second entity link on the same node changes the answer for the first one, which is why the
    // caches are dropped before asking again.
    auto down = Link<CDrawArcHeritage>(Entity(QStringLiteral("A")), node);
    Changed();
    EXPECT_FALSE(up.back()->IsSelectable(&view)); // the generalisations stand for it
    view.m_bUML = 0;
    view.m_bMLD = 1;
    EXPECT_FALSE(down.back()->IsSelectable(&view));
    EXPECT_TRUE(down.back()->IsVisible(&view));

    EXPECT_TRUE(down.back()->IsInLogicalModel());
    // The mark is set through the head and read at the tail, so it has to reach the whole chain.
    down.front()->MarkChain(1);
    EXPECT_FALSE(down.back()->IsInLogicalModel());
    EXPECT_FALSE(down.back()->IsVisible(&view)); // hidden in the MLD with the chain mark

    down.front()->complement.bOnUpdateCascade = 1;
    CloneList clones;
    auto* copy = dynamic_cast<CDrawArcHeritage*>(down.front()->CopyTo(nullptr, clones));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->complement.bOnUpdateCascade, 1);
    EXPECT_EQ(copy->m_bChaine, 1);
}

TEST_F(HeritageLinkTest, UmlLinksShowInUmlAndTheMldOnlyAndNeedTheSuperTypesView)
{
    // With two views, the membership bits compared below are bits 1 and 2, hence the mask 0b110.
    doc.m_nVueMax = 2;
    TestElement* s = Entity(QStringLiteral("S"));
    TestElement* a = Entity(QStringLiteral("A"));
    CDrawHeritage* node = Node();
    Link<CDrawArcHeritage>(s, node).front()->SetSurtype(1);
    Link<CDrawArcHeritage>(a, node);
    auto generalisation = Link<CDrawArcHeritageUML>(a, s);
    auto constraint = Link<CDrawArcHeritageUML>(a, node);
    Changed();

    CDrawArcHeritageUML* tail = generalisation.back();
    EXPECT_FALSE(tail->IsVisible(&view));
    EXPECT_FALSE(tail->IsShownInView(&view));
    view.m_bMLD = 1;
    EXPECT_TRUE(tail->IsVisible(&view));
    // In the MLD the two questions differ: the link counts as visible but is not shown in the
    // view. In UML it is shown, though it still cannot be selected.
    EXPECT_FALSE(tail->IsShownInView(&view));
    view.m_bMLD = 0;
    view.m_bUML = 1;
    EXPECT_TRUE(tail->IsShownInView(&view));
    EXPECT_FALSE(tail->IsSelectable(&view));
    EXPECT_FALSE(tail->IsInLogicalModel());
    EXPECT_TRUE(Items(generalisation.front()).isEmpty());

    EXPECT_EQ(constraint.front()->GetSurtypeEntite(), nullptr); // S is a test element
    a->m_nMasqueVues = 0b110;
    s->m_nMasqueVues = 0b010;
    node->m_nMasqueVues = 0b110;
    tail->UpdateViewMembership();
    // The link keeps only the views common to both ends: 0b110 for A and 0b010 for S give 0b010.
    // The update is called on the tail, and the head must receive the same mask.
    EXPECT_EQ(tail->m_nMasqueVues & 0b110, 0b010);
    EXPECT_EQ(generalisation.front()->m_nMasqueVues, tail->m_nMasqueVues);
    constraint.back()->UpdateViewMembership();
    // No super-type entity is found for this link, so S does not narrow it: A and the node are
    // both 0b110, and the result stays 0b110.
    EXPECT_EQ(constraint.back()->m_nMasqueVues & 0b110, 0b110);
}

TEST_F(HeritageLinkTest, RecordsReadBackUnderTheirClassNames)
{
    CDrawHeritage* node = Node();
    auto chain = Link<CDrawArcHeritage>(Entity(QStringLiteral("S")), node, {CPoint(40, 50)});
    chain.front()->SetSurtype(1);
    chain.front()->complement.bAutre = 1;
    chain.front()->complement.strAutre = QStringLiteral("ON DELETE SET NULL");
    Link<CDrawArcHeritageUML>(Entity(QStringLiteral("A")), node);

    TestDocument other;
    const ObjectList read = Load(other.doc, Save());
    const QList<CDrawArcHeritage*> links = OfClass<CDrawArcHeritage>(read);
    // Three nodes for the link with a bend and two for the straight UML link. The separate counts
    // show that each record came back as its own class.
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(OfClass<CDrawArcHeritageUML>(read).size(), 2);
    for (CDrawObj* e : read)
        e->InvalidateCaches();
    CDrawArcHeritage* head = nullptr;
    // The head is recognised by having no predecessor, so the test does not depend on the order in
    // which the objects were read.
    for (CDrawArcHeritage* l : links)
        if (!l->m_pPrecedent)
            head = l;
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->IsSurtype(), 1);
    EXPECT_EQ(head->complement.strAutre, QStringLiteral("ON DELETE SET NULL"));
    EXPECT_NE(head->GetHeritage(), nullptr);
    // The node after the head is the bend, and its attachment point must have survived the round
    // trip.
    EXPECT_EQ(dynamic_cast<CDrawArc*>(head->m_pSuivant)->rattach.pt, CPoint(40, 50));
}

TEST_F(HeritageLinkTest, RuleLinkToANodeShowsInUmlOnlyWithAConstraint)
{
    TestElement* regle = AddNamedElement(doc, DrawKind::Regle, QStringLiteral("R"));
    CDrawHeritage* node = Node();
    auto link = Link<CDrawArcRegle>(regle, node);
    view.m_bUML = 1;
    // A node fresh from Node() has a constraint to show, so the rule link has something to point
    // at in UML.
    EXPECT_TRUE(link.back()->IsShownInUml(&view));
    node->m_pCorps->lstParametres.first()->nTypeContrainte = HERITAGE_AUCUNE;
    Changed();
    EXPECT_FALSE(link.back()->IsShownInUml(&view));
    view.m_bUML = 0;
    // The missing constraint hides the link in UML only: with m_bUML at 0 the answer is true
    // again, although nTypeContrainte is still HERITAGE_AUCUNE.
    EXPECT_TRUE(link.back()->IsShownInUml(&view));
}
