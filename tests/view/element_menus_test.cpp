// Right click on a selected element: the leg's cardinalities, "Supprimer la cassure" on a
// bend, the thumbnail's "Modifier" and "Ouvrir modèle"; a menu closed without a choice
// leaves nothing for a later command. And the element nearest to a point.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iterator>

#include "mcd/leg_rules.h"
#include "model/draw_kinds.h"
#include "model/draw_texte.h"
#include "mcd/draw_arc.h"
#include "shapes/draw_image.h"
#include "mcd/link_creation.h"
#include "view/element_menus.h"
#include "view/tools.h"
#include "view_fixture.h"

namespace {

int CountKind(const CZizarirDoc& doc, int kind)
{
    int n = 0;
    for (const CDrawObj* e : doc.m_objets)
        n += e->m_nKind == kind;
    return n;
}

} // namespace

class ElementMenuTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        view->OnActivateView(true);
        CreateLink(doc, view, client, CPoint(120, 100), passes, CPoint(300, 250), {CPoint(120, 300)});
        for (CDrawObj* e : doc.m_objets)
            if (auto* arc = dynamic_cast<CDrawArc*>(e); arc && arc->rattach.nAncre == 0)
                bend = arc;
        ASSERT_NE(bend, nullptr);
        view->Select(nullptr, false);
    }

    // Right-clicks the client point of model point `at` and hands the menu shown to `use`;
    // false when no menu came up.
    bool RightClick(CPoint at, const std::function<void(QMenu*)>& use)
    {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                shown = true;
                use(menu);
            }
        });
        const CPoint p = view->LPtoDP(at);
        QTest::mousePress(view->viewport(), Qt::RightButton, {}, QPoint(p.x, p.y));
        QCoreApplication::processEvents();
        return shown;
    }

    // A left click at the client point of model point `at`, as a person selects.
    void LeftClick(CPoint at)
    {
        const CPoint p = view->LPtoDP(at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(p.x, p.y));
        QCoreApplication::processEvents();
    }

    static void Choose(QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    CDrawArc* bend = nullptr;
};

TEST_F(ElementMenuTest, EntriesPerElementKind)
{
    QTemporaryDir dir;
    const QString model = dir.filePath(QStringLiteral("autre.duz"));
    QFile file(model);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    auto* thumbnail = new CDrawImage(&doc, CRect(600, 300, 700, 380), true);
    doc.AddObject(thumbnail);
    auto* missing = new CDrawImage(&doc, CRect(600, 400, 700, 480), true);
    missing->strModele = dir.filePath(QStringLiteral("absent.duz"));
    doc.AddObject(missing);
    auto* picture = new CDrawImage(&doc, CRect(600, 500, 700, 580), false);
    doc.AddObject(picture);
    thumbnail->strModele = model;

    using E = ElementMenuEntry;
    const QString cassure = QStringLiteral("Supprimer la cassure");
    const struct {
        const char* what;
        CDrawObj* element;
        CPoint at;
        QList<E> entries;
    } cases[] = {
        {"entity", client, CPoint(120, 100), {}},
        {"association", passes, CPoint(300, 250), {}},
        {"free bend", bend, CPoint(120, 300), {{1010, cassure, false, true}}},
        // A new leg is (0,n): the other cardinalities its association allows.
        {"leg",
         bend,
         CPoint(120, 200),
         {{1003, QStringLiteral("0,1")},
          {1004, QStringLiteral("1,1")},
          {1005, QStringLiteral("1,1 (R)")},
          {1009, QStringLiteral("1,n")}}},
        {"thumbnail", thumbnail, CPoint(650, 340), {{1011, QStringLiteral("Modifier")}, {1012, QStringLiteral("Ouvrir modèle")}}},
        {"thumbnail of a missing model", missing, CPoint(650, 440), {{1011, QStringLiteral("Modifier")}}},
        {"picture", picture, CPoint(650, 540), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElementMenuEntries(view, c.element, c.at), c.entries) << c.what;
}

TEST_F(ElementMenuTest, AClickTakesTheLegOrTheBendItPointsAt)
{
    // On the bend: the bend's own node, not the leg that leaves it towards Passer.
    LeftClick(CPoint(120, 300));
    EXPECT_EQ(view->m_lstSelection, QList<CDrawObj*>{bend});
    // Beside the line, inside the rectangle around it: nothing.
    LeftClick(CPoint(150, 255));
    EXPECT_TRUE(view->m_lstSelection.isEmpty());
    // On the leg's line between Client and the bend: that leg, both its nodes.
    LeftClick(CPoint(120, 200));
    EXPECT_TRUE(view->IsSelected(bend));
    EXPECT_TRUE(view->IsSelected(bend->m_pPrecedent));
    EXPECT_FALSE(view->IsSelected(bend->m_pSuivant));
    EXPECT_FALSE(view->IsSelected(client));
    // On the leg from the bend to Passer: its node at Passer.
    LeftClick(CPoint(150, 255));
    LeftClick(CPoint(210, 275));
    EXPECT_TRUE(view->IsSelected(bend->m_pSuivant));
    EXPECT_FALSE(view->IsSelected(passes));
}

TEST_F(ElementMenuTest, RightClickOnASelectedBendRemovesItAsOneChange)
{
    LeftClick(CPoint(120, 300));
    const int nodes = CountKind(doc, DrawKind::Arc);
    QStringList texts;
    ASSERT_TRUE(RightClick(CPoint(120, 300), [&](QMenu* menu) {
        for (QAction* a : menu->actions())
            texts.append(a->text());
        Choose(menu, QStringLiteral("Supprimer la cassure"));
    }));
    EXPECT_EQ(texts, QStringList{QStringLiteral("Supprimer la cassure")});
    EXPECT_EQ(CountKind(doc, DrawKind::Arc), nodes - 1);
    EXPECT_EQ(view->MenuElement(), nullptr);
    // Not selected, the bend gets no menu: the right button pans instead.
    EXPECT_FALSE(RightClick(CPoint(120, 300), [](QMenu* menu) { menu->close(); }));
}

TEST_F(ElementMenuTest, RemovingABendPlacesTheLegsLabelsAsAFreshLayoutDoes)
{
    // The leg leaves Client downwards to its bend: its labels sit on that segment, and on
    // the straight line to Passer once the bend is gone.
    CDrawTexte* title = bend->GetTitleText();
    CDrawTexte* body = bend->GetBodyText();
    ASSERT_TRUE(title && body);
    title->lstLignes = {QStringLiteral("rôle")};
    const auto labels = [&] {
        QList<RectSet> places;
        for (CDrawTexte* text : {title, body}) {
            RectSet rects;
            text->GetRects(view, rects);
            places.append(rects);
        }
        return places;
    };
    for (CDrawObj* e : doc.m_objets)
        e->ResetLayoutCache(true);
    const QList<RectSet> bent = labels();

    LeftClick(CPoint(120, 300));
    const int nodes = CountKind(doc, DrawKind::Arc);
    ASSERT_TRUE(RightClick(CPoint(120, 300), [](QMenu* menu) { Choose(menu, QStringLiteral("Supprimer la cassure")); }));
    ASSERT_EQ(CountKind(doc, DrawKind::Arc), nodes - 1);
    const QList<RectSet> shown = labels();
    EXPECT_NE(shown, bent);
    for (CDrawObj* e : doc.m_objets)
        e->ResetLayoutCache(true);
    EXPECT_EQ(shown, labels());
}

TEST_F(ElementMenuTest, ACardinalityChosenInTheLegMenuIsOneChangeAndTheOtherLegLosesOneOne)
{
    // A second leg, from the other entity to the same association.
    CreateLink(doc, view, order, CPoint(480, 100), passes, CPoint(300, 250), {});
    CDrawArc* other = nullptr;
    for (CDrawObj* e : doc.m_objets)
        if (auto* arc = dynamic_cast<CDrawArc*>(e); arc && arc->m_nKind == DrawKind::Arc && arc->GetHead() != bend->GetHead())
            other = static_cast<CDrawArc*>(arc->GetHead());
    ASSERT_NE(other, nullptr);

    LeftClick(CPoint(120, 200));
    const auto steps = doc.m_undoStack.size();
    ASSERT_TRUE(RightClick(CPoint(120, 200), [](QMenu* menu) { Choose(menu, QStringLiteral("1,1")); }));
    EXPECT_EQ(LegCardinaliteCode(bend), CARD_1_1);
    EXPECT_EQ(doc.m_undoStack.size(), steps + 1);
    // The association now has a (1,1) leg: the other leg is offered no (1,1).
    QStringList texts;
    for (const ElementMenuEntry& entry : ElementMenuEntries(view, other, CPoint(390, 175)))
        texts.append(entry.text);
    EXPECT_TRUE(texts.contains(QStringLiteral("0,1"))) << texts.join(u' ').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("1,1"))) << texts.join(u' ').toStdString();
}

TEST_F(ElementMenuTest, AMenuClosedWithoutAChoiceForgetsItsElement)
{
    LeftClick(CPoint(120, 300));
    const int nodes = CountKind(doc, DrawKind::Arc);
    ASSERT_TRUE(RightClick(CPoint(120, 300), [](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); }));
    EXPECT_EQ(view->MenuElement(), nullptr);
    // A stray command afterwards reaches nothing.
    view->OnLinkMenuCommand(1010);
    EXPECT_EQ(CountKind(doc, DrawKind::Arc), nodes);
}

TEST_F(ElementMenuTest, OpeningTheThumbnailsModelAsksForThatFile)
{
    QTemporaryDir dir;
    const QString model = dir.filePath(QStringLiteral("autre.duz"));
    QFile file(model);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    auto* thumbnail = new CDrawImage(&doc, CRect(450, 250, 550, 330), true);
    thumbnail->strModele = model;
    doc.AddObject(thumbnail);
    view->m_bAfficherTitre = 1; // illustrations shown
    view->Select(thumbnail, false);
    QSignalSpy spy(view, &CZizarirView::openModelRequested);
    ASSERT_TRUE(RightClick(CPoint(500, 290), [](QMenu* menu) { Choose(menu, QStringLiteral("Ouvrir modèle")); }));
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(QFileInfo(spy.at(0).at(0).toString()).canonicalFilePath(), QFileInfo(model).canonicalFilePath());
}

TEST_F(ElementMenuTest, NearestElement)
{
    // A second entity exactly over the first: equally near, and drawn on top.
    CDrawEntite* over = AddEntity(CRect(40, 40, 200, 160), QStringLiteral("Dessus"), QStringLiteral("id_dessus"));
    const int entities = DrawKind::Entite;
    const int all = DrawKind::Entite | DrawKind::Relation;
    const struct {
        const char* what;
        CPoint at;
        int mask;
        CDrawObj* expected;
    } cases[] = {
        {"beside the client", CPoint(220, 100), entities, over},
        {"near the order", CPoint(380, 100), entities, order},
        {"associations only", CPoint(220, 100), DrawKind::Relation, passes},
        {"on the association", CPoint(300, 250), all, passes},
        {"no kind allowed", CPoint(220, 100), 0, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(view->FindNearestObject(c.at, c.mask), c.expected) << c.what;
}
