// Lines and arrows: chains made as the tools end them, their drawing (through the vertices,
// smoothed, with an arrow head), breaking them, copying a part of one, and their records
// in the model file.
#include "common/render_support.h"
#include "mcd/mcd_fixture.h"
#include "platform/gdi_qt.h"
#include "shapes/draw_fleche.h"
#include "shapes/draw_trait.h"
#include "mcd/link_breaking.h"
#include "mcd/link_creation.h"

namespace {

std::vector<CDrawTrait*> Vertices(CDrawTrait* head)
{
    std::vector<CDrawTrait*> out;
    for (CDrawObj* n = head; n; n = n->m_pSuivant)
        out.push_back(static_cast<CDrawTrait*>(n));
    return out;
}

std::vector<CPoint> Points(CDrawTrait* head)
{
    std::vector<CPoint> out;
    for (CDrawTrait* v : Vertices(head))
        out.push_back(v->rattach.pt);
    return out;
}

} // namespace

class LineArrowTest : public McdTest {
protected:
    void SetUp() override
    {
        McdTest::SetUp();
        doc.m_bMagnetisme = 0;
    }

    std::unique_ptr<RenderCanvas> Render(const QString& name)
    {
        for (CDrawObj* e : doc.m_objets)
            e->ResetLayoutCache(true);
        auto canvas = std::make_unique<RenderCanvas>(QSize(200, 160));
        for (bool shadow : {true, false})
            for (CDrawObj* e : doc.m_objets)
                if (dynamic_cast<CDrawTrait*>(e))
                    e->Draw(&view, *canvas->dc, shadow);
        canvas->save(name);
        return canvas;
    }
};

TEST_F(LineArrowTest, LineThroughItsPointsNamedFromTheLineCounter)
{
    const QList<CPoint> points{{20, 20}, {180, 20}, {180, 140}, {20, 140}};
    CDrawTrait* line = CreatePolyline(doc, &view, DrawKind::Trait, points);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_pTitre->lstLignes, QStringList{QStringLiteral("Trait 1")});
    EXPECT_EQ(Points(line), std::vector<CPoint>(points.begin(), points.end()));
    EXPECT_EQ(view.m_lstSelection, QList<CDrawObj*>{Vertices(line).back()});

    CDrawTrait* arrow = CreatePolyline(doc, &view, DrawKind::Fleche, {{0, 0}, {10, 10}});
    EXPECT_EQ(arrow->m_pTitre->lstLignes, QStringList{QStringLiteral("Flèche 1")});
    EXPECT_EQ(arrow->GetType(), DrawType::Fleche);
    EXPECT_EQ(CreatePolyline(doc, &view, DrawKind::Trait, {{0, 0}}), nullptr);
    arrow->m_bCouleurDoc.fill(0);

    // Straight through every vertex: the middle of each piece is inked, the inside is not.
    doc.DeleteAllObjects();
    CDrawTrait* drawn = CreatePolyline(doc, &view, DrawKind::Trait, points);
    drawn->m_pTitre->lstLignes.clear();
    const auto c = Render(QStringLiteral("line_straight"));
    for (const QPoint p : {QPoint(100, 20), QPoint(180, 80), QPoint(100, 140)})
        EXPECT_TRUE(c->inked(p.x(), p.y())) << p.x() << "," << p.y();
    EXPECT_FALSE(c->inked(100, 80));
    EXPECT_FALSE(c->inked(20, 80)); // no piece back from the end to the start
}

TEST_F(LineArrowTest, CopyingAVertexTakesTheEndsOfItsLineAlong)
{
    CDrawTrait* line = CreatePolyline(doc, &view, DrawKind::Trait, {{20, 20}, {180, 20}, {180, 140}, {20, 140}});
    ASSERT_NE(line, nullptr);
    const std::vector<CDrawTrait*> v = Vertices(line);
    ASSERT_EQ(v.size(), 4u);

    // Nothing of the line is selected: nothing goes.
    view.ClearSelectionLists();
    doc.SetTempList();
    v[1]->CollectForCopy(&view);
    EXPECT_TRUE(doc.m_objetsTemp.isEmpty());

    // A middle vertex goes with the two ends, which carry the line's texts and anchors.
    view.m_lstSelection.append(v[1]);
    doc.SetTempList();
    v[1]->CollectForCopy(&view);
    for (int i : {0, 1, 3})
        EXPECT_TRUE(doc.m_objetsTemp.contains(v[std::size_t(i)])) << i;
    EXPECT_FALSE(doc.m_objetsTemp.contains(v[2]));
    EXPECT_TRUE(doc.m_objetsTemp.contains(line->m_pTitre));
    doc.SetTempList();
}

TEST_F(LineArrowTest, SmoothedLineCurvesThroughTheMiddlesOfItsPieces)
{
    // Head (20, 140), bend (100, 20), tail (180, 140): one curve from the tail to the head.
    CDrawTrait* line = CreatePolyline(doc, &view, DrawKind::Trait, {{20, 140}, {100, 20}, {180, 140}});
    for (CDrawTrait* v : Vertices(line))
        v->bLissage = 1;
    const auto curved = Render(QStringLiteral("line_smoothed"));
    EXPECT_FALSE(curved->inked(100, 20));  // the bend only pulls the curve
    EXPECT_TRUE(curved->inked(100, 50)); // a quarter of the way from the bend
    EXPECT_FALSE(curved->inked(100, 45));
    EXPECT_TRUE(curved->inked(20, 140) || curved->inked(21, 139));

    // Two vertices stay straight.
    doc.DeleteAllObjects();
    CDrawTrait* straight = CreatePolyline(doc, &view, DrawKind::Trait, {{20, 80}, {180, 80}});
    for (CDrawTrait* v : Vertices(straight))
        v->bLissage = 1;
    const auto flat = Render(QStringLiteral("line_two_vertices_smoothed"));
    EXPECT_EQ(flat->inkBox().height(), 1);
}

TEST_F(LineArrowTest, ArrowHeadSizeFromItsSizeAndShape)
{
    const struct {
        int size;
        int shape;
        CSize head;
    } cases[] = {
        {1, 20, {11, 14}}, {0, 0, {5, 9}}, {2, 50, {17, 18}}, {1, 30, {11, 15}}, {3, 20, {0, 0}}, {-1, 0, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArrowHeadSize(&doc, c.size, c.shape), c.head) << c.size << " " << c.shape;
}

TEST_F(LineArrowTest, ArrowHeadAtTheEndPoint)
{
    const struct {
        const char* name;
        int size;
        int shape;
        int documentShape;
        int headBack; // how far back from the tip the head still covers the line's row
    } cases[] = {
        {"arrow_medium_20", 1, 20, 0, 11},
        {"arrow_large", 2, 0, 0, 17},
        {"arrow_document_shape", 1, -1, 0, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc.DeleteAllObjects();
        doc.m_settings.FormeFleche = c.documentShape;
        CDrawTrait* arrow = CreatePolyline(doc, &view, DrawKind::Fleche, {{20, 80}, {180, 80}});
        for (CDrawTrait* v : Vertices(arrow)) {
            v->nEpaisseur = 1;
            v->nTailleFleche = c.size;
            v->nFormeFleche = c.shape;
        }
        const auto canvas = Render(QString::fromLatin1(c.name));
        // The head is filled around the row just behind the tip; the line before it is thin.
        EXPECT_TRUE(canvas->inked(180 - c.headBack + 3, 78));
        EXPECT_TRUE(canvas->inked(180 - c.headBack + 3, 82));
        EXPECT_FALSE(canvas->inked(100, 78));
        EXPECT_FALSE(canvas->inked(180 - c.headBack - 8, 78));
        // Nothing at the start point.
        EXPECT_FALSE(canvas->inked(24, 77));
    }
}

TEST_F(LineArrowTest, BreakingALineOrAnArrowInsertsAVertexWithItsLook)
{
    doc.m_bMagnetisme = 1;
    doc.m_nGrille = 10;
    CDrawTrait* arrow = CreatePolyline(doc, &view, DrawKind::Fleche, {{23, 0}, {23, 100}});
    for (CDrawTrait* v : Vertices(arrow)) {
        v->nEpaisseur = 3;
        v->nStyle = 4;
        v->nTailleFleche = 2;
        v->nFormeFleche = 25;
        v->SetPenColour(&view, RGB(1, 2, 3));
    }

    // The tools keep their bend points on the grid the same way.
    EXPECT_EQ(SnapToolPoint(doc, CPoint(23, 47)), CPoint(20, 50));
    EXPECT_EQ(SnapToolPoint(doc, CPoint(25, 45)), CPoint(20, 40));

    // Far from the piece: nothing; with lines excluded: nothing.
    EXPECT_EQ(BreakAtPoint(doc, &view, CPoint(40, 47), false, true), nullptr);
    EXPECT_EQ(BreakAtPoint(doc, &view, CPoint(25, 47), true, true), nullptr);

    CDrawObj* made = BreakAtPoint(doc, &view, CPoint(25, 47), false, true);
    auto* vertex = dynamic_cast<CDrawFleche*>(made);
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(Points(arrow), (std::vector<CPoint>{{23, 0}, {20, 50}, {23, 100}}));
    EXPECT_EQ(vertex->nEpaisseur, 3);
    EXPECT_EQ(vertex->nStyle, 4);
    EXPECT_EQ(vertex->nTailleFleche, 2);
    EXPECT_EQ(vertex->nFormeFleche, 25);
    EXPECT_EQ(vertex->GetPenColour(&view, false), RGB(1, 2, 3));
    EXPECT_EQ(view.m_lstSelection, QList<CDrawObj*>{vertex});
}

TEST_F(LineArrowTest, LinesArrowsAndBrokenLinksSaveAndReloadToTheSameBytes)
{
    CDrawEntite* e = Entity(QStringLiteral("E"), CRect(0, 0, 100, 60));
    CDrawRelation* a = Association(QStringLiteral("A"), CPoint(300, 30));
    CDrawArc* link = CreateLink(doc, &view, e, CPoint(50, 30), a, CPoint(300, 30), {CPoint(150, 100)});
    ASSERT_NE(link, nullptr);
    ASSERT_NE(BreakAtPoint(doc, &view, CPoint(225, 65), true, false), nullptr);
    CDrawTrait* line = CreatePolyline(doc, &view, DrawKind::Trait, {{0, 200}, {100, 250}, {200, 200}});
    line->bLissage = 1;
    CDrawTrait* arrow = CreatePolyline(doc, &view, DrawKind::Fleche, {{0, 300}, {200, 300}});
    arrow->nTailleFleche = 2;
    arrow->nFormeFleche = -1;
    ASSERT_NE(BreakAtPoint(doc, &view, CPoint(100, 302), false, false), nullptr);

    // The drawn model itself saves and reloads to the same bytes, and so does the reload.
    const QByteArray drawn = Save();
    TestDocument first;
    Load(first.doc, drawn);
    const QByteArray saved = SaveElementStream(first.doc);
    EXPECT_TRUE(saved == drawn) << "the first reload changed the model";
    TestDocument other;
    Load(other.doc, saved);
    const QByteArray again = SaveElementStream(other.doc);
    EXPECT_EQ(again.size(), saved.size());
    qsizetype same = 0;
    while (same < std::min(again.size(), saved.size()) && again[same] == saved[same])
        ++same;
    EXPECT_EQ(same, saved.size()) << "first difference at " << same;

    // The arrow came back as a chain of three arrow vertices with its head.
    auto* head = dynamic_cast<CDrawFleche*>(other.doc.FindByNumber(arrow->m_nId));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(Points(head), (std::vector<CPoint>{{0, 300}, {100, 300}, {200, 300}}));
    EXPECT_EQ(head->nTailleFleche, 2);
    EXPECT_EQ(head->nFormeFleche, -1);
    // Loaded vertices raise the line counter.
    EXPECT_GE(other.doc.m_compteurs[CZizarirDoc::CompteurTrait], arrow->m_nId);
}
