// CIF, constraint, rule and illustration links: their items, ends, target flags and
// labels.
#include <gtest/gtest.h>

#include "link_fixture.h"
#include "model/services/view_context.h"
#include "shapes/draw_arc_cif.h"
#include "shapes/draw_arc_contrainte.h"
#include "shapes/draw_arc_objet_libre.h"
#include "shapes/draw_arc_regle.h"

namespace {

// The item is heap-allocated because the item lists hold pointers, and nothing here frees it, so
// append it to a list at once. Smoothing is off unless a caller passes 1.
CUnParametre* NewItem(int genre, const QString& label, int lissage = 0)
{
    auto* item = new CUnParametre;
    item->nGenre = genre;
    item->strLibelle = label;
    item->bLissageCassure = lissage;
    return item;
}

} // namespace

// The single item comes from BuildParameters, which Link calls on the head as its last step; the
// test itself adds none.
TEST_F(LinkTest, EachTypedLinkStartsWithOneItemOfItsKind)
{
    TestElement* a = Entity(QStringLiteral("A"));
    TestElement* b = Association(QStringLiteral("B"));
    struct Case { const char* name; CDrawArc* head; int kind; int type; int genre; };
    // The constraint link's item has the same kind as the CIF link's, PARAM_CIF. The two links
    // differ by m_nKind and GetType, not by their items.
    const Case cases[] = {
        {"CIF", Link<CDrawArcCif>(a, b).front(), DrawKind::ArcCif, DrawType::ArcCif, PARAM_CIF},
        {"constraint", Link<CDrawArcContrainte>(a, b).front(), DrawKind::ArcContrainte, DrawType::ArcContrainte, PARAM_CIF},
        {"rule", Link<CDrawArcRegle>(a, b).front(), DrawKind::ArcRegle, DrawType::ArcRegle, PARAM_REGLE},
        {"illustration", Link<CDrawArcObjetLibre>(a, b).front(), DrawKind::ArcObjetLibre, DrawType::ArcObjetLibre,
         PARAM_OBJET_LIBRE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.head->m_nKind, c.kind);
        EXPECT_EQ(c.head->GetType(), c.type);
        ASSERT_EQ(Items(c.head).size(), 1);
        const CUnParametre* item = Items(c.head).first();
        EXPECT_EQ(item->nGenre, c.genre);
        EXPECT_EQ(item->bCible, 0);
        EXPECT_EQ(item->bLissageCassure, 0);
        EXPECT_EQ(item->strLibelle, QString());
    }
}

// The items belong to the head, while most calls go through the tail or the bend, so the test also
// checks that the other vertices reach the head's list.
TEST_F(LinkTest, SetCibleCreatesTheItemWhenMissingAndMarksEveryItemOfItsKind)
{
    TestElement* cif = AddNamedElement(doc, DrawKind::Cif, QStringLiteral("CIF"));
    TestElement* client = Entity(QStringLiteral("Client"));
    auto nodes = Link<CDrawArcCif>(cif, client, {CPoint(2, 2)});
    CDrawArcCif* head = nodes.front();
    CDrawArcCif* tail = nodes.back();
    // Link has already given the head its default item. Emptying the list is what makes SetCible
    // take the path that creates one.
    DeleteParametreList(Items(head));

    // This read does two jobs: it shows that a link without items answers 0, and it fills the
    // tail's cache, on which the stale 0 expected after SetCible depends.
    EXPECT_EQ(tail->GetCible(), 0);
    tail->SetCible(1);
    ASSERT_EQ(Items(head).size(), 1);
    EXPECT_EQ(Items(head).first()->nGenre, int(PARAM_CIF));
    EXPECT_EQ(Items(head).first()->bCible, 1);
    EXPECT_EQ(tail->GetCible(), 0); // cached until the caches are dropped
    tail->InvalidateCaches();
    EXPECT_EQ(tail->GetCible(), 1);

    // The list now holds two CIF items at 0 and 1 and a rule item at 2. The second CIF item is
    // smoothed, so IsCassureLissee would answer true if it looked past the first.
    Items(head).append(NewItem(PARAM_CIF, QStringLiteral("second"), 1));
    Items(head).append(NewItem(PARAM_REGLE, QStringLiteral("other")));
    head->SetCible(0);
    EXPECT_EQ(Items(head)[0]->bCible, 0);
    EXPECT_EQ(Items(head)[1]->bCible, 0);
    Items(head)[0]->strLibelle = QStringLiteral("acheteur");
    // Going from 0 to 1 sets the flag on items 0 and 1; item 2 keeps 0 because its kind is
    // PARAM_REGLE.
    head->SetCible(1);
    EXPECT_EQ(Items(head)[1]->bCible, 1);
    EXPECT_EQ(Items(head)[2]->bCible, 0);
    EXPECT_EQ(tail->GetLibelle(), QStringLiteral("acheteur"));
    EXPECT_FALSE(tail->IsCassureLissee()); // the first item's

    EXPECT_EQ(tail->GetCif(), cif);
    // The bend was added without an owner, so its answer has to come from the ends of the chain.
    // Neither end is an association, hence the null relation.
    EXPECT_EQ(nodes[1]->GetEntite(), client);
    EXPECT_EQ(nodes[1]->GetRelation(), nullptr);

    // The constraint link shares the behaviour with its own end.
    TestElement* contrainte = AddNamedElement(doc, DrawKind::Contrainte, QStringLiteral("I"));
    auto constraintLink = Link<CDrawArcContrainte>(contrainte, Association(QStringLiteral("Passer")));
    DeleteParametreList(Items(constraintLink.front()));
    constraintLink.back()->SetCible(1);
    EXPECT_EQ(constraintLink.back()->GetCible(), 1);
    EXPECT_EQ(constraintLink.back()->GetContrainte(), contrainte);
    // The item that SetCible has just created carries no label, so the link has none either.
    EXPECT_EQ(constraintLink.front()->GetLibelle(), QString());
}

TEST_F(LinkTest, CheckRoleTrimsTheRole)
{
    auto nodes = Link<CDrawArcCif>(AddNamedElement(doc, DrawKind::Cif, QStringLiteral("CIF")),
                                   Entity(QStringLiteral("Client")));
    QString role = QStringLiteral("  acheteur  ");
    // Both flags start true, so finding them false afterwards proves that CheckRole writes them.
    bool used = true, notARole = true;
    EXPECT_TRUE(nodes.front()->CheckRole(false, role, used, notARole));
    EXPECT_EQ(role, QStringLiteral("acheteur"));
    EXPECT_FALSE(used);
    EXPECT_FALSE(notARole);
}

TEST_F(LinkTest, TypedLinkLabelsByPresentation)
{
    TestElement* a = Entity(QStringLiteral("A"));
    TestElement* b = Association(QStringLiteral("B"));
    struct Case { const char* name; CDrawArc* head; int genre; bool uml; bool mld; };
    // The uml column says whether GetLabel returns the item's label, and mld says the same for
    // GetAltLabel. GetShortLabel returns it for all four links.
    const Case cases[] = {
        {"CIF", Link<CDrawArcCif>(a, b).front(), PARAM_CIF, false, false},
        {"constraint", Link<CDrawArcContrainte>(a, b).front(), PARAM_CIF, false, false},
        {"rule", Link<CDrawArcRegle>(a, b).front(), PARAM_REGLE, true, true},
        {"illustration", Link<CDrawArcObjetLibre>(a, b).front(), PARAM_OBJET_LIBRE, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUnParametre* item = Items(c.head).first();
        item->strLibelle = QStringLiteral("étiquette");
        int flag = 3;
        EXPECT_EQ(c.head->GetShortLabel(item), QStringLiteral("étiquette"));
        EXPECT_EQ(c.head->GetLabel(item, flag), c.uml ? QStringLiteral("étiquette") : QString());
        EXPECT_EQ(c.head->GetAltLabel(item, flag), c.mld ? QStringLiteral("étiquette") : QString());
        EXPECT_EQ(flag, 3); // no red row
        // An item of another kind has no label here.
        CUnParametre leg;
        // This item is in no list, so the empty label follows from the item's own kind and not
        // from a search of the head's items.
        leg.nGenre = PARAM_CARDINALITE;
        leg.strLibelle = QStringLiteral("x");
        EXPECT_EQ(c.head->GetShortLabel(&leg), QString());
    }
}

TEST_F(LinkTest, ARuleLinkTouchingACifIsHiddenInUmlOnly)
{
    TestElement* regle = AddNamedElement(doc, DrawKind::Regle, QStringLiteral("R"));
    TestElement* cif = AddNamedElement(doc, DrawKind::Cif, QStringLiteral("CIF"));
    TestElement* contrainte = AddNamedElement(doc, DrawKind::Contrainte, QStringLiteral("X"));
    TestElement* heritage = AddNamedElement(doc, DrawKind::Heritage, QStringLiteral("H"));
    // The CIF is the first element of its link, while the constraint and the inheritance are the
    // second of theirs, so the getters below have to look at both ends.
    auto toCif = Link<CDrawArcRegle>(cif, regle);
    auto toConstraint = Link<CDrawArcRegle>(regle, contrainte);
    auto toInheritance = Link<CDrawArcRegle>(regle, heritage, {CPoint(1, 1)});

    EXPECT_TRUE(toCif.back()->IsShownInUml(&view));
    // The view's flag is the sole change, and no cache is dropped: the same link that was shown a
    // moment ago must now answer false from either end.
    view.m_bUML = 1;
    EXPECT_FALSE(toCif.back()->IsShownInUml(&view));
    EXPECT_FALSE(toCif.front()->IsShownInUml(&view));
    EXPECT_TRUE(toConstraint.front()->IsShownInUml(&view));
    EXPECT_TRUE(toInheritance[1]->IsShownInUml(&view));

    EXPECT_EQ(toCif.back()->GetCif(), cif);
    EXPECT_EQ(toCif.back()->GetContrainte(), nullptr);
    EXPECT_EQ(toConstraint.back()->GetContrainte(), contrainte);
    EXPECT_EQ(toInheritance[1]->GetHeritage(), heritage);
}

TEST_F(LinkTest, AnIllustrationLinkTakesItsLabelFromItsFirstItemOfKind)
{
    TestElement* note = AddNamedElement(doc, DrawKind::Titre, QStringLiteral("Note"));
    TestElement* regle = AddNamedElement(doc, DrawKind::Regle, QStringLiteral("R"));
    auto nodes = Link<CDrawArcObjetLibre>(note, regle);
    CDrawArcObjetLibre* tail = nodes.back();
    CPtrListParametre& items = Items(nodes.front());
    DeleteParametreList(items);
    // The order matters: a smoothed item of another kind, then the first item of the link's kind,
    // then a smoothed second one that must count for nothing.
    items.append(NewItem(PARAM_RUBRIQUE, QStringLiteral("avant"), 1));
    items.append(NewItem(PARAM_OBJET_LIBRE, QStringLiteral("flux")));
    items.append(NewItem(PARAM_OBJET_LIBRE, QStringLiteral("après"), 1));

    EXPECT_EQ(tail->GetLibelle(), QStringLiteral("flux"));
    EXPECT_TRUE(tail->IsCassureLissee()); // an item read before it smooths the link
    EXPECT_EQ(tail->GetRegle(), regle);

    // Only the last item still asks for smoothing. The link turns straight, which shows that
    // reading stops at "flux".
    items[0]->bLissageCassure = 0;
    tail->InvalidateCaches();
    EXPECT_FALSE(tail->IsCassureLissee());

    // Without an item of its kind, the last item read names it.
    DeleteParametreList(items);
    items.append(NewItem(PARAM_RUBRIQUE, QStringLiteral("seul")));
    tail->InvalidateCaches();
    EXPECT_EQ(tail->GetLibelle(), QStringLiteral("seul"));
}
