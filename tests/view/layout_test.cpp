// What the window shows of the layout the program makes itself: entity boxes wide enough for
// their bold identifiers, labels that follow a bent leg at once, associations placed by the
// link tool clear of the shapes around them.
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QRegion>
#include <QTest>

#include "app/action_table.h"
#include "support/run_command.h"
#include "model/draw_kinds.h"
#include "shapes/draw_titre.h"
#include "mcd/draw_arc.h"
#include "mcd/link_breaking.h"
#include "mcd/link_creation.h"
#include "support/element_stream.h"
#include "view/tools.h"
#include "view_fixture.h"

namespace {

bool Dark(QRgb c) { return qGray(c) < 110; }

bool Meets(CRect a, CRect b)
{
    a.NormalizeRect();
    b.NormalizeRect();
    CRect overlap;
    return overlap.IntersectRect(a, b);
}

} // namespace

class LayoutTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        doc.SetToolKind(TOOL_SELECT, false);
        view->OnActivateView(true);
        view->ZoomAroundCentre(100);
        view->ScrollToPosition(CPoint(0, 0));
    }
    QPoint Client(CPoint logical) const
    {
        const CPoint p = view->LPtoDP(logical);
        return QPoint(p.x, p.y);
    }
    void Drag(CPoint from, CPoint to)
    {
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, Client(from));
        const CPoint middle((from.x + to.x) / 2, (from.y + to.y) / 2);
        QTest::mouseMove(view->viewport(), Client(middle));
        QTest::mouseMove(view->viewport(), Client(to));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, Client(to));
        QCoreApplication::processEvents();
    }

    // The rectangle a text shows now, and the one a fresh layout gives it.
    static CRect Shown(CDrawTexte* text, CZizarirView* v) { return text->GetRect(v); }
    CRect Fresh(CDrawTexte* text)
    {
        for (CDrawObj* e : doc.m_objets)
            e->ResetLayoutCache(true);
        return text->GetRect(view);
    }
};

TEST_F(LayoutTest, BoldIdentifiersEndClearOfTheEntityBorderInEveryPresentation)
{
    // A long bold identifier and a plain attribute shorter than it.
    CDrawEntite* product = AddEntity(CRect(40, 220, 100, 300), QStringLiteral("Produit"), QStringLiteral("id_produit_reference"));
    auto* label = new CUnParametre;
    label->strNom = QStringLiteral("libelle");
    product->m_pCorps->lstParametres.append(label);
    view->RecalcObjects();
    for (const int command : {cmd::ID_MCD, cmd::ID_UML, cmd::ID_MLD}) {
        RunViewCommand(view, command);
        view->RecalcObjects();
        QCoreApplication::processEvents();
        const QImage image = Grab(view, QStringLiteral("layout_bold_%1").arg(command));
        const CRect box = product->GetDrawnBox(view);
        const CRect body = product->m_pCorps->GetRect(view);
        const int border = view->LPtoDP(CPoint(box.right - 1, 0)).x;
        // Along the identifier's row: its last dark pixel, left of the border.
        const int top = view->LPtoDP(CPoint(0, body.top)).y + 2;
        const int bottom = top + 12;
        int lastInk = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = view->LPtoDP(CPoint(box.left + 2, 0)).x; x < border - 1; ++x)
                if (Dark(image.pixel(x, y)))
                    lastInk = std::max(lastInk, x);
        ASSERT_GE(lastInk, 0) << command;
        EXPECT_LE(lastInk, border - 3) << command << ": the identifier reaches " << lastInk << ", the border is at "
                                       << border;
    }
}

TEST_F(LayoutTest, TheLabelOfABentLegFollowsItsBendAtOnce)
{
    CDrawArc* leg = CreateLink(doc, view, client, passes->GetCentre(view), passes, client->GetCentre(view), {});
    ASSERT_NE(leg, nullptr);
    view->RecalcObjects();
    CDrawTexte* label = leg->GetBodyText();
    ASSERT_NE(label, nullptr);
    const CRect before = Shown(label, view);

    // "Cassure" on the leg: a bend there, left selected; then dragged away by its handle.
    const CPoint a = client->GetLinkPoint(view), b = passes->GetLinkPoint(view);
    const CPoint onLeg(a.x + (b.x - a.x) * 2 / 3, a.y + (b.y - a.y) * 2 / 3);
    doc.SetToolKind(TOOL_CASSER_ARC, false);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, Client(onLeg));
    QCoreApplication::processEvents();
    ASSERT_EQ(view->m_lstSelection.size(), 1);
    auto* bend = dynamic_cast<CDrawArc*>(view->m_lstSelection.first());
    ASSERT_NE(bend, nullptr);
    ASSERT_EQ(bend->m_pPrecedent, leg);
    doc.SetToolKind(TOOL_SELECT, false);
    QCoreApplication::processEvents();
    struct PaintRecorder : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } recorder;
    view->viewport()->installEventFilter(&recorder);
    const CPoint from = bend->GetCentre(view);
    Drag(from, CPoint(from.x - 150, from.y + 120));
    view->viewport()->removeEventFilter(&recorder);
    ASSERT_NE(bend->GetCentre(view), from);

    // The label is laid out again along the moved segment, and both its old and its new
    // place were repainted.
    const CRect now = Shown(label, view);
    EXPECT_NE(now, before);
    EXPECT_EQ(now, Fresh(label));
    for (const CRect& r : {before, now}) {
        const CRect d = view->LPtoDP(r);
        EXPECT_TRUE((QRegion(QRect(d.left, d.top, d.Width(), d.Height())) - recorder.painted).isEmpty())
            << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    }
}

TEST_F(LayoutTest, ALegLabelIsPlacedAgainstTheBoxesItsEndsGrowToWhenTheWindowMeasuresAgain)
{
    // A model saved where the texts measured smaller (another machine's fonts): the boxes grow
    // as the window measures them again, and the leg, listed before its ends, must place its
    // label against the grown boxes, as a fresh layout does.
    CDrawArc* leg = CreateLink(doc, view, client, passes->GetCentre(view), passes, client->GetCentre(view), {});
    ASSERT_NE(leg, nullptr);
    view->RecalcObjects();
    CDrawTexte* label = leg->GetBodyText();
    ASSERT_NE(label, nullptr);
    ASSERT_LT(doc.m_objets.indexOf(leg), doc.m_objets.indexOf(client));
    const CRect grown = client->m_rcEntite;
    client->m_rcEntite = CRect(grown.left, grown.top, grown.left + 10, grown.top + 10);

    view->RecalcObjects();
    ASSERT_GT(client->m_rcEntite.Width(), 10);
    const CRect shown = Shown(label, view);
    EXPECT_EQ(shown, Fresh(label)) << shown.left << "," << shown.top;
}

TEST_F(LayoutTest, AnAssociationInsertedBetweenCloseEntitiesLandsClearOfEverything)
{
    // "Commande" brought close to "Client": no room between them for an association and
    // its labels; "Passer" lies below.
    order->MoveBy(CSize(330 - order->m_rcEntite.left, 0), view);
    view->RecalcObjects();
    QList<CDrawObj*> before = doc.m_objets;

    doc.SetToolKind(DrawType::Arc, false);
    Drag(client->GetCentre(view), CPoint(order->GetCentre(view).x, order->GetCentre(view).y + 30));
    CDrawRelation* inserted = nullptr;
    for (CDrawObj* e : doc.m_objets)
        if (auto* r = dynamic_cast<CDrawRelation*>(e); r && !before.contains(e))
            inserted = r;
    ASSERT_NE(inserted, nullptr);
    view->RecalcObjects();
    QCoreApplication::processEvents();
    Grab(view, QStringLiteral("layout_inserted"));

    const CRect ellipse = inserted->GetRect(view);
    for (CDrawObj* e : {static_cast<CDrawObj*>(client), static_cast<CDrawObj*>(order), static_cast<CDrawObj*>(passes)}) {
        CRect around = e->GetRect(view);
        around.InflateRect(20, 20);
        EXPECT_FALSE(Meets(ellipse, around)) << qPrintable(e->m_pTitre->lstLignes.join(u' '));
    }
    // Each leg's cardinality stays clear of the ellipse and of the entity it belongs to.
    ObjectList legs;
    inserted->GetLiens(legs);
    ASSERT_EQ(legs.size(), 2);
    for (CDrawObj* leg : legs) {
        CDrawTexte* label = static_cast<CDrawArc*>(leg)->GetBodyText();
        const CRect r = label->GetRect(view);
        ASSERT_FALSE(IsSentinel(r));
        EXPECT_FALSE(Meets(r, ellipse));
        EXPECT_FALSE(Meets(r, client->GetRect(view)));
        EXPECT_FALSE(Meets(r, order->GetRect(view)));
    }
}

TEST_F(LayoutTest, ALeftAlignedTextBlockComesBackLeftAligned)
{
    view->m_bAfficherTitre = 1;
    auto* block = dynamic_cast<CDrawTitre*>(view->CreateTitre(view->LPtoDP(CPoint(40, 250)), view->LPtoDP(CPoint(440, 330)),
                                                              QStringLiteral("Gauche")));
    ASSERT_NE(block, nullptr);
    block->nAlignement = int(TA_LEFT);
    view->RecalcObjects();
    const QByteArray bytes = SaveModelFile(doc);

    CZizarirDoc reopened;
    ASSERT_TRUE(reopened.LoadModel(bytes, QStringLiteral("m.duz")));
    CZizarirView window(&reopened);
    ShowWindow(reopened, window);
    window.m_bAfficherTitre = 1;
    window.ZoomAroundCentre(100);
    window.ScrollToPosition(CPoint(0, 0));
    window.RecalcObjects();
    QCoreApplication::processEvents();
    const QImage image = Grab(&window, QStringLiteral("layout_left_block"));
    CDrawTitre* again = nullptr;
    for (CDrawObj* e : reopened.m_objets)
        if (auto* t = dynamic_cast<CDrawTitre*>(e))
            again = t;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->nAlignement, int(TA_LEFT));
    // The text's first dark pixel lies in the block's left quarter, not about its middle.
    const CRect r = again->rect;
    int firstInk = -1;
    for (int y = window.LPtoDP(CPoint(0, r.top + 4)).y; y < window.LPtoDP(CPoint(0, r.bottom - 4)).y; ++y)
        for (int x = window.LPtoDP(CPoint(r.left + 3, 0)).x; x < window.LPtoDP(CPoint(r.right - 3, 0)).x; ++x)
            if (Dark(image.pixel(x, y))) {
                firstInk = firstInk < 0 ? x : std::min(firstInk, x);
                break;
            }
    ASSERT_GE(firstInk, 0);
    EXPECT_LT(firstInk, window.LPtoDP(CPoint(r.left + r.Width() / 4, 0)).x);
    reopened.DetachView(&window);
}
