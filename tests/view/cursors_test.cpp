// The mouse cursor of the diagram windows: kept by the document, so that every window of a
// model shows the current tool's cursor as soon as the pointer enters it.
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QPixmap>
#include <QSet>

#include <iterator>

#include "model/draw_kinds.h"
#include "view/tools.h"
#include "view_fixture.h"

namespace {

// The pointer comes over a window's sheet.
void Enter(CZizarirView* v)
{
    // Sends the event straight to the viewport, so no real pointer is needed and the window has
    // handled it when this returns.
    const QPointF p(10, 10);
    QEnterEvent enter(p, p, v->viewport()->mapToGlobal(p));
    QCoreApplication::sendEvent(v->viewport(), &enter);
}

// One fixed pixel format lets pictures be compared with each other and read as 0xAARRGGBB values.
QImage Picture(const QCursor& cursor) { return cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32); }

} // namespace

class CursorTest : public ViewTest {
protected:
    void TearDown() override
    {
        ViewTest::TearDown();
    }
};

TEST_F(CursorTest, TheToolCursorShowsInEveryWindowOfTheModelOnEntering)
{
    // Both windows share one document, and the tool is set there once. Each window still shows the
    // arrow until its own enter event arrives.
    CZizarirView* second = OpenView();
    doc.SetActiveView(view);
    doc.SetToolKind(DrawType::Entite, false);
    const QImage entity = Picture(QCursor(QPixmap(QStringLiteral(":/cursors/entite.xpm"))));
    // A missing resource gives a null image, which could otherwise equal the picture of a cursor
    // without one.
    ASSERT_FALSE(entity.isNull());
    for (CZizarirView* v : {view, second}) {
        // Not forced and no mouse held: the window changes only when the pointer comes in.
        EXPECT_EQ(v->viewport()->cursor().shape(), Qt::ArrowCursor);
        Enter(v);
        EXPECT_EQ(v->viewport()->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(Picture(v->viewport()->cursor()), entity);
    }
    doc.SetToolKind(TOOL_SELECT, false);
    Enter(second);
    EXPECT_EQ(second->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(CursorTest, EachToolHasAPictureOfItsOwn)
{
    const int kinds[] = {DrawType::Relation, DrawType::Entite,  DrawType::Arc,       DrawType::Titre,
                         DrawType::Image,    DrawType::Heritage, DrawType::Contrainte, DrawType::Cif,
                         DrawType::Regle,    DrawType::Trait,   DrawType::Fleche,    DrawType::Rectangle,
                         DrawType::Ellipse,  DrawType::Prof,    DrawType::Crayon,    TOOL_CASSER_ARC};
    QSet<QByteArray> seen;
    for (const int kind : kinds) {
        // Passing true changes the window's cursor at once, so no enter event is needed here.
        doc.SetToolKind(kind, true);
        const QCursor cursor = view->viewport()->cursor();
        ASSERT_EQ(cursor.shape(), Qt::BitmapCursor) << kind;
        // Its tip, the hot spot, is the top-left pixel, drawn black.
        EXPECT_EQ(cursor.hotSpot(), QPoint(0, 0)) << kind;
        const QImage picture = Picture(cursor);
        EXPECT_EQ(picture.pixel(0, 0), 0xFF000000u) << kind;
        // The byte array copies the pixels, so the key outlives the image of this pass.
        seen.insert(QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()));
    }
    // Two tools with the same picture would share a key and leave fewer than the 16 entries
    // expected.
    EXPECT_EQ(seen.size(), int(std::size(kinds)));
}

TEST_F(CursorTest, SystemNamesShowTheirShapesAndALockedCursorStays)
{
    const struct {
        const char* name;
        Qt::CursorShape shape;
    } cases[] = {
        {"IDC_ARROW", Qt::ArrowCursor},         {"IDC_SIZEALL", Qt::SizeAllCursor},
        {"IDC_SIZENS", Qt::SizeVerCursor},      {"IDC_SIZEWE", Qt::SizeHorCursor},
        {"IDC_SIZENWSE", Qt::SizeFDiagCursor},  {"IDC_SIZENESW", Qt::SizeBDiagCursor},
        {"IDC_CROSS", Qt::CrossCursor},         {"", Qt::ArrowCursor},
    };
    for (const auto& c : cases) {
        view->SetCursorSystem(QString::fromLatin1(c.name), true);
        EXPECT_EQ(view->viewport()->cursor().shape(), c.shape) << c.name;
    }

    view->SetCursorSystem(QStringLiteral("IDC_SIZEALL"), true);
    // The lock belongs to the document and outranks the forced flag: the three requests below, by
    // resource, by system name and by tool, must all leave the cursor alone. A window opened
    // afterwards also takes the locked cursor when the pointer enters it.
    doc.m_curseur.bVerrou = 1;
    view->SetCursorResource(13002, true);
    view->SetCursorSystem(QStringLiteral("IDC_CROSS"), true);
    doc.SetToolKind(DrawType::Entite, true);
    OpenView();
    Enter(views.back().get());
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_EQ(views.back()->viewport()->cursor().shape(), Qt::SizeAllCursor);
}
