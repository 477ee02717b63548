// The illustration tools on an offscreen view: each shape made by a press, a drag and a
// release, named, selected, drawn, undone in one step, saved and read back unchanged.
#include <gtest/gtest.h>

#include <QTest>

#include <cstdlib>
#include <vector>

#include "model/draw_kinds.h"
#include "platform/archive.h"
#include "shapes/box_shape.h"
#include "shapes/draw_crayon.h"
#include "shapes/draw_image.h"
#include "support/pump_events.h"
#include "view/tools.h"
#include "view_fixture.h"

namespace {

QByteArray SaveModel(CZizarirDoc& doc)
{
    Archive ar;
    ar.SetDocument(&doc);
    doc.Serialize(ar);
    return ar.TakeData();
}

QString Title(CDrawObj* e) { return e && e->m_pTitre ? e->m_pTitre->lstLignes.join(QLatin1Char('\n')) : QString(); }

// Pixels of `after` inside `box` (client pixels) that differ from `before`.
int ChangedPixels(const QImage& before, const QImage& after, const QRect& box)
{
    int changed = 0;
    const QRect r = box.intersected(after.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    return changed;
}

// Pixels inside `box` close to `colour` (anti-aliased edges stray a little).
int CountColour(const QImage& image, const QRect& box, QRgb colour)
{
    int n = 0;
    const QRect r = box.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour))
                     + std::abs(qBlue(p) - qBlue(colour))
                 <= 60;
        }
    return n;
}

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;

} // namespace

class IllustrationToolTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        view->resize(QSize(1000, 760));
        QCoreApplication::processEvents();
        view->OnActivateView(true);
        doc.m_bMagnetisme = 0;
        // Colours no other element uses, so that each shape is found by its pixels.
        doc.m_settings.RectangleAfficherFond = 1;
        doc.m_settings.RectangleCouleurFond = kRed;
        doc.m_settings.RectangleEpaisseurOmbre = 0;
        doc.m_settings.EllipseAfficherFond = 1;
        doc.m_settings.EllipseCouleurFond = kGreen;
        doc.m_settings.EllipseEpaisseurOmbre = 0;
        doc.m_settings.CrayonCouleur = kBlue;
        doc.m_settings.CrayonEpaisseur = 5;
        doc.m_settings.ImageCouleurContour = 0;
        // Selected shapes would show thickened and red.
        doc.m_settings.EpaississementSelection = 0;
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        doc.UndoRedo(true);
        ASSERT_EQ(doc.m_undoStack.size(), 1);
    }

    QPoint Client(CPoint logical) const
    {
        const CPoint p = view->LPtoDP(logical);
        return QPoint(p.x, p.y);
    }
    QRect ClientBox(const CRect& logical) const
    {
        const CRect r = view->LPtoDP(logical);
        return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    }

    // Press at the first point, drag through the others, release at the last: the element
    // the tool made, or null when it made none.
    CDrawObj* Draw(int kind, const std::vector<CPoint>& points)
    {
        doc.SetToolKind(kind, false);
        const qsizetype count = doc.m_objets.size();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, Client(points.front()));
        for (const CPoint& p : points)
            QTest::mouseMove(view->viewport(), Client(p));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, Client(points.back()));
        QCoreApplication::processEvents();
        for (CDrawObj* e : doc.m_objets.mid(count))
            if (e->GetType() == (kind == TOOL_VIGNETTE ? DrawType::Image : kind))
                return e;
        return nullptr;
    }

    // Waits for the undo step that the release asked for.
    bool UndoSteps(qsizetype n)
    {
        return PumpUntil([&] { return doc.m_undoStack.size() == n; }, 3000) && doc.m_undoStack.size() == n;
    }
};

TEST_F(IllustrationToolTest, EachToolMakesItsShapeDrawnInOneUndoStepAndSavedUnchanged)
{
    const struct {
        int kind;
        const char* title; // null: no texts
        std::vector<CPoint> drag;
        CPoint corner;     // where the top-left corner of its box lands, or (-1, -1)
        CPoint end;        // where the bottom-right corner lands, or (-1, -1)
        COLORREF colour;   // a colour the shape shows, or -1
        CPoint colourAt;
    } cases[] = {
        {DrawType::Titre, "Texte 1", {CPoint(20, 320), CPoint(100, 350), CPoint(160, 380)}, CPoint(20, 320),
         CPoint(160, 380), COLORREF(-1), {}},
        {DrawType::Titre, "Texte 2", {CPoint(180, 320), CPoint(320, 380)}, CPoint(180, 320), CPoint(320, 380),
         COLORREF(-1), {}},
        {DrawType::Rectangle, "Texte 1", {CPoint(340, 320), CPoint(400, 350), CPoint(460, 380)}, CPoint(340, 320),
         CPoint(460, 380), kRed, CPoint(360, 370)},
        {DrawType::Ellipse, "Texte 1", {CPoint(480, 320), CPoint(600, 380)}, CPoint(480, 320), CPoint(600, 380), kGreen,
         CPoint(540, 335)},
        // A picture without its file: the thin black frame of its placeholder text.
        {DrawType::Image, " 1", {CPoint(20, 420), CPoint(320, 480)}, CPoint(20, 420), CPoint(-1, -1), 0,
         CPoint(20, 450)},
        {TOOL_VIGNETTE, " 2", {CPoint(640, 300), CPoint(660, 310)}, CPoint(640, 300), CPoint(-1, -1), COLORREF(-1), {}},
        {DrawType::Prof, " 1", {CPoint(360, 420), CPoint(380, 430)}, CPoint(-1, -1), CPoint(-1, -1), COLORREF(-1), {}},
        {DrawType::Crayon, nullptr, {CPoint(20, 560), CPoint(60, 580), CPoint(120, 600), CPoint(300, 640)},
         CPoint(-1, -1), CPoint(-1, -1), kBlue, CPoint(210, 620)},
    };
    std::vector<QByteArray> saved; // the model before each shape
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title ? c.title : "crayon");
        const QImage before = Grab(view);
        saved.push_back(SaveModel(doc));
        const qsizetype steps = doc.m_undoStack.size();

        CDrawObj* e = Draw(c.kind, c.drag);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(view->m_lstSelection, QList<CDrawObj*>{e});
        EXPECT_EQ(doc.ToolKind(), TOOL_SELECT);
        EXPECT_EQ(Title(e), QString::fromUtf8(c.title ? c.title : ""));
        const auto* box = dynamic_cast<CBoxShape*>(e);
        const CPoint none(-1, -1);
        EXPECT_EQ(c.corner == none ? none : box ? box->rect.TopLeft() : CPoint(), c.corner);
        EXPECT_EQ(c.end == none ? none : box ? box->rect.BottomRight() : CPoint(), c.end);
        // The presenter's drag moves its pointer's tip.
        EXPECT_EQ(c.kind == DrawType::Prof ? e->GetHandle(1) : c.drag.back(), c.drag.back());

        // Drawn where it was made.
        view->viewport()->update();
        QCoreApplication::processEvents();
        const QImage after = Grab(view, QStringLiteral("illustration-tool-%1").arg(c.kind, 0, 16));
        EXPECT_GT(ChangedPixels(before, after, ClientBox(e->GetRect(view))), 40);
        if (c.colour != COLORREF(-1)) {
            const CPoint p = view->LPtoDP(c.colourAt);
            EXPECT_GT(CountColour(after, QRect(p.x - 3, p.y - 3, 7, 7), Rgb(c.colour)), 0);
        }
        // One undo step for the whole gesture.
        ASSERT_TRUE(UndoSteps(steps + 1));
    }

    // The model file of every shape reads back to the same bytes.
    const QByteArray file = SaveModel(doc);
    CZizarirDoc reread;
    ASSERT_TRUE(reread.LoadModel(file, QStringLiteral("relu.duz")));
    EXPECT_TRUE(SaveModel(reread) == file) << "the model differs once read back";

    // Each undo takes one shape away and gives back the model as it was before it.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        doc.UndoRedo(true);
        EXPECT_TRUE(SaveModel(doc) == *it) << "the model differs after undo " << (it - saved.rbegin() + 1);
    }
}

TEST_F(IllustrationToolTest, PencilFollowsTheDragAndAClickLeavesNoStroke)
{
    auto* stroke = dynamic_cast<CDrawCrayon*>(Draw(DrawType::Crayon, {CPoint(100, 400), CPoint(150, 420), CPoint(200, 500)}));
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->GetHandle(2), CPoint(100, 400));
    EXPECT_EQ(stroke->GetHandle(3), CPoint(200, 500));
    ASSERT_TRUE(UndoSteps(2));

    const qsizetype count = doc.m_objets.size();
    EXPECT_EQ(Draw(DrawType::Crayon, {CPoint(300, 400)}), nullptr);
    EXPECT_EQ(doc.m_objets.size(), count);
    EXPECT_TRUE(view->m_lstSelection.isEmpty());
    EXPECT_EQ(doc.ToolKind(), TOOL_SELECT);
}

TEST_F(IllustrationToolTest, ANewThumbnailShowsItsPlaceholderAtLeastAtItsSize)
{
    auto* thumbnail = dynamic_cast<CDrawImage*>(Draw(TOOL_VIGNETTE, {CPoint(600, 300), CPoint(620, 320)}));
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->bVignette, 1);
    ASSERT_NE(thumbnail->pImage, nullptr);
    EXPECT_GE(thumbnail->rect.Width(), thumbnail->pImage->width());
    EXPECT_GE(thumbnail->rect.Height(), thumbnail->pImage->height());
}
