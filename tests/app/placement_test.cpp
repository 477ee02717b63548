// The windows of a model: each one's placement and display state kept in the profile when
// the model closes, given back when it opens again, and damaged records ignored.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QSettings>
#include <QtEndian>

#include <algorithm>
#include <tuple>

#include "shell_fixture.h"

namespace {

// The settings group is named after the file alone, without its folder.
QString Key(const QString& entry)
{
    return QStringLiteral("Workspace/Fichiers/a.duz/") + entry;
}

// What a person sees of a window: where it stands and how its view shows the model.
using Seen = std::tuple<int, int, int, int, int, int, int, int, int>;

// The tests read this tuple by index: 0 to 3 are x, y, width and height, 4 is the zoom and 7 the
// mask. Adding a value in the middle would shift them. The horizontal zoom is enough, as both
// directions are set alike.
Seen SeenOf(const CChildFrame* f)
{
    const QRect g = f->geometry();
    const CZizarirView* v = f->View();
    return {g.x(), g.y(), g.width(), g.height(), v->m_zoomNum.cx, v->m_bUML, v->m_bMLD, v->m_nMasqueVues,
            v->m_bAfficherRubrique};
}

// Sorted, because the active window is recorded first and the reopened windows may therefore come
// in another order than the one they were created in.
QList<Seen> SeenOfAll(const QList<CChildFrame*>& frames)
{
    QList<Seen> seen;
    for (const CChildFrame* f : frames)
        seen.append(SeenOf(f));
    std::sort(seen.begin(), seen.end());
    return seen;
}

// `offset` counts bytes, four for each int. Nothing checks it here, so the record's size has to be
// tested before.
qint32 IntAt(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

// The record a program writes for a window: the ints in their order.
QByteArray RecordOf(std::initializer_list<qint32> ints)
{
    // Each int takes four bytes, lowest byte first, so the int of index n starts at byte 4n. A
    // full record of 22 ints has 88 bytes.
    QByteArray bytes;
    for (qint32 v : ints) {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    }
    return bytes;
}

struct PlacementShell : ShellFixture {
    PlacementShell()
    {
        // Room for the windows beside the panes.
        frame->showNormal();
        frame->resize(1600, 1100);
        // Lets the resize and the layout of the panes take effect before a test opens windows or
        // measures their area.
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(Placement, AModelClosedWithThreeWindowsReopensWithThemAsTheyWere)
{
    PlacementShell s;
    const QString a = s.WriteModel(QStringLiteral("a.duz"));
    CZizarirDoc* doc = s.docs->OpenDocumentFile(a);
    ASSERT_NE(doc, nullptr);
    s.docs->OnNewViewWindow();
    s.docs->OnNewViewWindow();
    const QList<CChildFrame*> frames = s.docs->FramesOf(doc);
    ASSERT_EQ(frames.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Every window gets values of its own, so that a mix-up between records would show. The
        // third one stands at (90, 80) with a size of 320 x 220, a zoom of 150, MLD on and a mask
        // of 4.
        frames[i]->setGeometry(QRect(10 + 40 * i, 20 + 30 * i, 300 + 10 * i, 200 + 10 * i));
        CZizarirView* v = frames[i]->View();
        v->m_zoomNum = CSize(50 + 50 * i, 50 + 50 * i);
        v->m_bUML = i == 1;
        v->m_bMLD = i == 2;
        v->m_nMasqueVues = 1 << i;
        v->m_bAfficherRubrique = i != 0;
    }
    // Taken before the close, since the frames go away with the document.
    const QList<Seen> before = SeenOfAll(frames);
    const Seen active = SeenOf(s.docs->ActiveFrame());

    ASSERT_TRUE(s.docs->CloseDocument(doc));
    QSettings settings;
    EXPECT_EQ(settings.value(Key(QStringLiteral("NbView"))).toInt(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(settings.value(Key(QStringLiteral("VersionMainFrame%1").arg(i))).toInt(), 4);
        EXPECT_EQ(settings.value(Key(QStringLiteral("WindowPlacement%1").arg(i))).toByteArray().size(), 88);
    }
    // The first record is the active window's: show state, normal rectangle, zoom, mask.
    const QByteArray first = settings.value(Key(QStringLiteral("WindowPlacement1"))).toByteArray();
    // Show state 1 is a normal window; the maximised one below is recorded as 3.
    EXPECT_EQ(IntAt(first, 4), 1);
    EXPECT_EQ(IntAt(first, 24), std::get<0>(active));
    EXPECT_EQ(IntAt(first, 28), std::get<1>(active));
    // The right edge is stored as left plus width, which is one more than QRect::right() gives.
    // The bottom edge follows the same rule.
    EXPECT_EQ(IntAt(first, 32), std::get<0>(active) + std::get<2>(active));
    EXPECT_EQ(IntAt(first, 36), std::get<1>(active) + std::get<3>(active));
    EXPECT_EQ(IntAt(first, 52), std::get<4>(active));
    // The zoom is a fraction: the numerator is at byte 52 and its denominator, 100, at byte 60.
    EXPECT_EQ(IntAt(first, 60), 100);
    EXPECT_EQ(IntAt(first, 84), std::get<7>(active));

    CZizarirDoc* again = s.docs->OpenDocumentFile(a);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(SeenOfAll(s.docs->FramesOf(again)), before);

    // A maximised window comes back maximised, its normal rectangle kept for later.
    CZizarirDoc* b = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("b.duz")));
    ASSERT_NE(b, nullptr);
    CChildFrame* alone = s.docs->ActiveFrame();
    // Set before maximising, so that the normal rectangle to be recorded is known: left 50, and
    // bottom 60 + 300 = 360.
    alone->setGeometry(QRect(50, 60, 400, 300));
    alone->showMaximized();
    ASSERT_TRUE(s.docs->CloseDocument(b));
    const QByteArray maximised = settings.value(QStringLiteral("Workspace/Fichiers/b.duz/WindowPlacement1")).toByteArray();
    EXPECT_EQ(IntAt(maximised, 4), 3);
    EXPECT_EQ(IntAt(maximised, 24), 50);
    EXPECT_EQ(IntAt(maximised, 36), 360);
    b = s.docs->OpenDocumentFile(s.Path(QStringLiteral("b.duz")));
    ASSERT_NE(b, nullptr);
    alone = s.docs->ActiveFrame();
    EXPECT_TRUE(alone->isMaximized());
    // Leaving the maximised state shows whether the normal rectangle was restored along with it.
    alone->showNormal();
    EXPECT_EQ(alone->geometry(), QRect(50, 60, 400, 300));
}

TEST(Placement, AtALaptopsScreenAModelWindowOpensFillingItsArea)
{
    // The main window as it opens on a screen of 1366 x 768, with its panes docked.
    ShellFixture s;
    s.frame->showNormal();
    s.frame->setGeometry(QRect(0, 0, 1366, 768));
    QCoreApplication::processEvents();
    // Measured while no model window is open, as the size that each new window then has to fill.
    const QRect area = s.frame->MdiArea()->viewport()->rect();
    ASSERT_GT(area.width(), 300);
    ASSERT_GT(area.height(), 200);

    s.prompt.yes = false;
    CZizarirDoc* created = s.docs->OnFileNew();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(s.docs->ActiveFrame()->geometry(), area) << "a new model";
    ASSERT_TRUE(s.docs->CloseDocument(created));

    CZizarirDoc* opened = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz")));
    ASSERT_NE(opened, nullptr);
    // Scroll bars would appear only once the layout is done, and would shrink the viewport that is
    // compared next.
    QCoreApplication::processEvents();
    EXPECT_EQ(s.docs->ActiveFrame()->geometry(), area) << "a model opened for the first time";
    EXPECT_EQ(s.frame->MdiArea()->viewport()->rect(), area) << "no scroll bar to reach the window";
}

TEST(Placement, ADamagedRecordIsIgnored)
{
    PlacementShell s;
    const QString a = s.WriteModel(QStringLiteral("a.duz"));
    // The window of a model opened for the first time.
    CZizarirDoc* doc = s.docs->OpenDocumentFile(a);
    ASSERT_NE(doc, nullptr);
    // Where a window opens without a record: the place expected below whenever the record's
    // rectangle is not taken.
    const QRect fresh = s.docs->ActiveFrame()->geometry();
    ASSERT_TRUE(s.docs->CloseDocument(doc));

    // placement (10), flags (3), zoom (4), UML, MLD, scroll (2), mask
    const auto full = [](qint32 zoomDen, qint32 left, qint32 top) {
        // The rectangle is always 320 x 240 and the zoom 150 over `zoomDen`. UML is 1 and the mask
        // 2, unlike the 0 of a fresh view, so each field shows whether it was read.
        return RecordOf({0, 1, -1, -1, -1, -1, left, top, left + 320, top + 240, 1, 1, 1, 150, 150, zoomDen, zoomDen,
                         1, 0, 0, 0, 2});
    };
    struct Case {
        const char* name;
        // A QVariant, so that a case can store a plain string where bytes are expected.
        QVariant record;
        // An invalid value means that the version entry is removed.
        QVariant version;
        bool geometry;   // the frame takes the record's rectangle
        int zoom, uml, mask;
    };
    // A zoom of 150/0 or 150/1 rejects the whole record, rectangle included. So does a short one:
    // 80 bytes hold 20 ints of the 22, and 36 bytes only 9 of the placement's 10. Version 1 adds
    // UML to what is read without a version, but not the mask. A rectangle wholly outside costs
    // only the geometry: from -5000, a width of 320 ends at -4680.
    const Case cases[] = {
        {"whole", full(100, 30, 40), 4, true, 150, 1, 2},
        {"zoom denominator 0", full(0, 30, 40), 4, false, 100, 0, 0},
        {"zoom far out of range", full(1, 30, 40), 4, false, 100, 0, 0},
        {"cut short", full(100, 30, 40).left(80), 4, false, 100, 0, 0},
        {"fewer than the placement", full(100, 30, 40).left(36), 4, false, 100, 0, 0},
        {"not a record", QStringLiteral("abîmé"), 4, false, 100, 0, 0},
        // No version: only the placement, the flags and the zoom are read.
        {"no version", full(100, 30, 40), QVariant(), true, 150, 0, 0},
        {"version 1", full(100, 30, 40), 1, true, 150, 1, 0},
        // Outside the area: the view takes its state, the frame stays where it opens.
        {"off the area", full(100, -5000, 40), 4, false, 150, 1, 2},
        {"beyond the area", full(100, 30, 90000), 4, false, 150, 1, 2},
    };
    for (const Case& c : cases) {
        QSettings settings;
        settings.setValue(Key(QStringLiteral("NbView")), 1);
        settings.setValue(Key(QStringLiteral("WindowPlacement1")), c.record);
        // Closing the model writes a version too, so the case without one has to remove what the
        // previous turn left behind.
        if (c.version.isValid())
            settings.setValue(Key(QStringLiteral("VersionMainFrame1")), c.version);
        else
            settings.remove(Key(QStringLiteral("VersionMainFrame1")));
        settings.sync();
        doc = s.docs->OpenDocumentFile(a);
        ASSERT_NE(doc, nullptr) << c.name;
        const CChildFrame* f = s.docs->ActiveFrame();
        EXPECT_EQ(f->geometry(), c.geometry ? QRect(30, 40, 320, 240) : fresh) << c.name;
        EXPECT_EQ(f->View()->m_zoomNum, CSize(c.zoom, c.zoom)) << c.name;
        EXPECT_EQ(f->View()->m_zoomDen, CSize(100, 100)) << c.name;
        EXPECT_EQ(f->View()->m_bUML, c.uml) << c.name;
        EXPECT_EQ(f->View()->m_nMasqueVues, c.mask) << c.name;
        ASSERT_TRUE(s.docs->CloseDocument(doc));
    }
}

TEST(Placement, AWindowSavedOnALargerScreenIsSeenWhole)
{
    PlacementShell s;
    const QString a = s.WriteModel(QStringLiteral("a.duz"));
    CZizarirDoc* doc = s.docs->OpenDocumentFile(a);
    ASSERT_NE(doc, nullptr);
    const QRect bounds = s.docs->ActiveFrame()->parentWidget()->rect();
    ASSERT_TRUE(s.docs->CloseDocument(doc));
    // The cases move a window of 500 x 400 back from the edges; with a smaller area the expected
    // corner (w - 500, h - 400) could become negative.
    ASSERT_GT(bounds.width(), 600);
    ASSERT_GT(bounds.height(), 400);

    struct Case {
        const char* name;
        QRect saved;
        QRect seen;
    };
    const int w = bounds.width(), h = bounds.height();
    // A window that overlaps the edge is moved and keeps its size: in an area of 1000 x 800, one
    // saved at (800, 700) with 500 x 400 opens at (500, 400). One larger than the area is cut down
    // to it. Unlike a rectangle wholly outside, neither falls back to the place of a fresh window.
    const Case cases[] = {
        {"past the right and the bottom", QRect(w - 200, h - 100, 500, 400), QRect(w - 500, h - 400, 500, 400)},
        {"larger than the area", QRect(30, 40, w + 900, h + 700), QRect(0, 0, w, h)},
        {"within the area", QRect(30, 40, 320, 240), QRect(30, 40, 320, 240)},
    };
    for (const Case& c : cases) {
        QSettings settings;
        settings.setValue(Key(QStringLiteral("NbView")), 1);
        // Zoom 100/100 and zeros for the rest make the record valid and leave the rectangle as the
        // only thing that varies. Its right and bottom are again left plus width and top plus
        // height.
        settings.setValue(Key(QStringLiteral("WindowPlacement1")),
                          RecordOf({0, 1, -1, -1, -1, -1, c.saved.left(), c.saved.top(), c.saved.left() + c.saved.width(),
                                    c.saved.top() + c.saved.height(), 1, 1, 1, 100, 100, 100, 100, 0, 0, 0, 0, 0}));
        settings.setValue(Key(QStringLiteral("VersionMainFrame1")), 4);
        settings.sync();
        doc = s.docs->OpenDocumentFile(a);
        ASSERT_NE(doc, nullptr) << c.name;
        EXPECT_EQ(s.docs->ActiveFrame()->geometry(), c.seen) << c.name;
        ASSERT_TRUE(s.docs->CloseDocument(doc));
    }
}
