/*
 * Checks the pens made from a style number and the polyline class that is drawn with such lines.
 * The first tests work on numbers alone: how segments and curves become vertices with flags, how
 * the bounding box and hit test follow the origin, how an end is cut back for its mark, and how
 * the record is written and read. The drawing tests then paint on a RenderCanvas and read its
 * pixels, which must wait until save() or finish() has ended the painting.
 */
#include <gtest/gtest.h>

#include <QBrush>
#include <QPen>

#include <vector>

#include "common/pen_helpers.h"
#include "common/polyligne.h"
#include "platform/archive.h"
#include "render_support.h"

namespace {

std::vector<CPoint> pointsOf(const CPolyligne& p) { return p.Points(); }

std::vector<int> flagsOf(const CPolyligne& p)
{
    std::vector<int> flags;
    for (int i = 0; i < p.GetPointCount(); ++i)
        flags.push_back(p.GetFlag(i));
    return flags;
}

// Takes a non-const reference because Serialize works in both directions: an archive built empty,
// as here, is written to, and one built on bytes is read from.
QByteArray recordOf(CPolyligne& p)
{
    Archive ar;
    p.Serialize(ar);
    return ar.TakeData();
}

// Expected and damaged records are built with the same archive operators as the real ones, so the
// tests do not depend on the byte order.
QByteArray ints(std::initializer_list<qint32> values)
{
    Archive ar;
    for (qint32 v : values)
        ar << v;
    return ar.TakeData();
}

} // namespace

// With a unit of 5, a dash is two units and a gap one, hence {10, 5}, while a dot has length 1. Qt
// measures its dash patterns in pen widths, so at width 2 the same dash becomes {5, 2.5}; a dot
// remains 1, one pen width. A dotted smooth pen of width 1 is widened to 1.8, which makes its gap
// 5 / 1.8. Width 0 is raised to 1.
TEST(StylePen, PatternsScaleWithTheDashUnitAndWidth)
{
    const struct {
        std::uint32_t style;
        int width;
        std::uint32_t gdiStyle;
        int gdiWidth;
        std::vector<std::int32_t> gdiPattern;
        double smoothWidth;
        QList<qreal> smoothPattern;
    } cases[] = {
        {PS_SOLID, 1, PS_SOLID, 1, {}, 1.0, {}},
        {PS_SOLID, 0, PS_SOLID, 1, {}, 1.0, {}},
        {PS_SOLID, 3, PS_SOLID | PS_GEOMETRIC, 3, {}, 3.0, {}},
        {PS_DASH, 2, PS_GEOMETRIC | PS_USERSTYLE, 2, {10, 5}, 2.0, {5, 2.5}},
        {PS_DOT, 1, PS_GEOMETRIC | PS_USERSTYLE, 1, {1, 5}, 1.8, {1, 5 / 1.8}},
        {PS_DOT, 2, PS_GEOMETRIC | PS_USERSTYLE, 2, {1, 5}, 2.0, {1, 2.5}},
        {PS_DASHDOT, 2, PS_GEOMETRIC | PS_USERSTYLE, 2, {10, 5, 1, 5}, 2.0, {5, 2.5, 1, 2.5}},
        {PS_DASHDOTDOT, 1, PS_GEOMETRIC | PS_USERSTYLE, 1, {10, 5, 1, 5, 1, 5}, 1.0, {10, 5, 1, 5, 1, 5}},
        // Only the low four bits choose the pattern.
        {0x10000 | PS_DASH, 1, PS_GEOMETRIC | PS_USERSTYLE, 1, {10, 5}, 1.0, {10, 5}},
    };
    for (const auto& c : cases) {
        GdiPen pen;
        QPen smooth;
        ASSERT_TRUE(CreateStylePen(pen, c.style, c.width, RGB(1, 2, 3), 5, &smooth, 5.0f)) << c.style;
        EXPECT_EQ(pen.style, c.gdiStyle) << c.style;
        EXPECT_EQ(pen.width, c.gdiWidth) << c.style;
        EXPECT_EQ(pen.color, RGB(1, 2, 3));
        EXPECT_EQ(pen.userStyle, c.gdiPattern) << c.style;
        EXPECT_DOUBLE_EQ(smooth.widthF(), c.smoothWidth) << c.style;
        EXPECT_EQ(smooth.color(), QColor(1, 2, 3));
        EXPECT_EQ(smooth.color().alpha(), 255);
        if (c.smoothPattern.isEmpty()) {
            EXPECT_EQ(smooth.style(), Qt::SolidLine) << c.style;
        } else {
            const QList<qreal> pattern = smooth.dashPattern();
            // Must stop the test on a mismatch, since the loop below indexes both lists with the
            // same i.
            ASSERT_EQ(pattern.size(), c.smoothPattern.size()) << c.style;
            for (qsizetype i = 0; i < pattern.size(); ++i)
                EXPECT_NEAR(pattern[i], c.smoothPattern[i], 1e-6) << c.style << " entry " << i;
        }
    }
}

// A refused style returns false and leaves both pens as the caller had them, which is why they
// start out with a width and colours that differ from those asked for.
TEST(StylePen, UnknownStyleMakesNothing)
{
    GdiPen pen(PS_SOLID, 7, RGB(9, 9, 9));
    QPen smooth(Qt::green);
    EXPECT_FALSE(CreateStylePen(pen, PS_NULL, 2, RGB(1, 2, 3), 5, &smooth, 5.0f));
    EXPECT_EQ(pen, GdiPen(PS_SOLID, 7, RGB(9, 9, 9)));
    EXPECT_EQ(smooth.color(), QColor(Qt::green));
    // Without a dash length the smooth pen stays solid rather than get empty dashes.
    ASSERT_TRUE(CreateStylePen(pen, PS_DASH, 1, 0, 0, &smooth, 0.0f));
    EXPECT_EQ(smooth.style(), Qt::SolidLine);
}

// A segment that starts at the current last vertex adds just its end, so two joined segments give
// three vertices. The start flag then applies to the vertex already there.
TEST(Polyligne, SegmentsJoinWithoutRepeatingTheSharedPoint)
{
    CPolyligne line;
    line.AddSegment(0, 0, 10, 0, 1, 1);
    line.AddSegment(10, 0, 20, 5, 0, 1);
    EXPECT_EQ(pointsOf(line), (std::vector<CPoint>{{0, 0}, {10, 0}, {20, 5}}));
    EXPECT_EQ(flagsOf(line), (std::vector<int>{1, 1, 1})); // a zero flag leaves it as it was
    // The start flag 7 is not zero, so it replaces the 1 held by (20, 5); the end flag is stored
    // as given, even when it is 0.
    line.AddSegment(20, 5, 30, 5, 7, 0);
    EXPECT_EQ(flagsOf(line), (std::vector<int>{1, 1, 7, 0}));
}

// The last argument is the depth of halving: depth n gives 2^n pieces, so 0 leaves the straight
// chord and 2 gives four pieces.
TEST(Polyligne, BezierAppendsThePiecesEnds)
{
    CPolyligne flat;
    flat.AddBezier(QPointF(0, 0), QPointF(10, 30), QPointF(30, 30), QPointF(40, 0), 0);
    EXPECT_EQ(pointsOf(flat), (std::vector<CPoint>{{0, 0}, {40, 0}}));

    CPolyligne curve;
    // At t = 1/4 the curve is at (9.0625, 16.875), stored as (9, 17). At t = 1/2 it is at (20,
    // 22.5), stored as (20, 23).
    curve.AddBezier(QPointF(0, 0), QPointF(10, 30), QPointF(30, 30), QPointF(40, 0), 2);
    // Four pieces: their ends at t = 0, 1/4, 1/2, 3/4, 1, rounded.
    EXPECT_EQ(pointsOf(curve), (std::vector<CPoint>{{0, 0}, {9, 17}, {20, 23}, {31, 17}, {40, 0}}));

    CPolyligne still;
    // Depth 7 would mean 128 pieces and 129 vertices, but points that all coincide leave a single
    // one.
    still.AddBezier(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3), QPointF(3, 3), 7);
    EXPECT_EQ(pointsOf(still), (std::vector<CPoint>{{3, 3}}));
}

// Capacity is counted in vertices and moves in steps of 1000: the thousandth still fits, and the
// next one makes room for 2000 while the vertices already stored are kept.
TEST(Polyligne, ArraysGrowAThousandAtATime)
{
    CPolyligne line;
    EXPECT_EQ(line.GetCapacity(), 0);
    for (int i = 0; i < 1000; ++i)
        line.AppendPoint(CPoint(i, 0), 0);
    EXPECT_EQ(line.GetCapacity(), 1000);
    line.AppendPoint(CPoint(1000, 0), 0);
    EXPECT_EQ(line.GetCapacity(), 2000);
    EXPECT_EQ(line.GetPointCount(), 1001);
    EXPECT_EQ(line.GetPoint(1000), CPoint(1000, 0));
}

TEST(Polyligne, BoundingBoxFollowsEveryChangeOfThePoints)
{
    CPolyligne line;
    // Without vertices there is no box to give, and all four sides read -9999.
    EXPECT_EQ(line.GetBoundingRect(), CRect(-9999, -9999, -9999, -9999));

    line.ptOrigine = CPoint(100, 100);
    line.AppendPoint(CPoint(5, 5), 0);
    EXPECT_EQ(line.GetBoundingRect(), CRect(100, 100, 105, 105)); // holds the local origin
    // Points added after the box was computed widen it.
    line.AddSegment(5, 5, 20, -10, 0, 0);
    // The box is in diagram coordinates: the vertex (20, -10) plus the origin (100, 100) gives the
    // right side 120 and the top 90.
    EXPECT_EQ(line.GetBoundingRect(), CRect(100, 90, 120, 105));
    // Replacing the vertex that reached highest must also shrink the box, so the top returns from
    // 90 to 100. Merely widening a kept box would miss this.
    line.SetPoint(1, CPoint(30, 8));
    EXPECT_EQ(line.GetBoundingRect(), CRect(100, 100, 130, 108));
    // Moving the origin moves the box.
    line.ptOrigine = CPoint(0, 0);
    // ptOrigine is a plain field assigned without a setter, so the box has to take its current
    // value into account when it is asked for. The same holds for nCassureArrondie below.
    EXPECT_EQ(line.GetBoundingRect(), CRect(0, 0, 30, 8));

    // Rounded bends may bulge out: the box grows by their distance.
    line.nCassureArrondie = 4;
    EXPECT_EQ(line.GetBoundingRect(), CRect(-4, -4, 34, 12));

    // Without an origin the points are diagram coordinates.
    CPolyligne link;
    link.AddSegment(50, 60, 70, 65, 1, 1);
    // The point (0, 0) is not drawn into the box here, unlike for the line with an origin above.
    EXPECT_EQ(link.GetBoundingRect(), CRect(50, 60, 70, 65));
}

// With the origin at (10, 10) the segments run from (10, 10) to (110, 10) and on to (110, 110). A
// rectangle starting at y = 13 is thus 3 units from the first one and hits, while one starting at
// y = 15 is 5 away and misses. The bend at (110, 10) can be caught from outside, 4 units to its
// right, but the first vertex has no such square. The reversed rectangle has the same corners as
// the first case and must give the same answer.
TEST(Polyligne, HitTest)
{
    CPolyligne line;
    line.ptOrigine = CPoint(10, 10);
    line.AddSegment(0, 0, 100, 0, 0, 0);
    line.AddSegment(100, 0, 100, 100, 0, 0);
    const struct { const char* what; CRect rect; bool hit; } cases[] = {
        {"corner 3 units from the first segment", CRect(50, 13, 60, 20), true},
        {"corner 5 units away", CRect(50, 15, 60, 20), false},
        {"square round the bend", CRect(114, 4, 120, 8), true},
        {"near the first vertex only", CRect(1, 1, 6, 6), false},
        {"far away", CRect(300, 300, 310, 310), false},
        {"reversed rectangle", CRect(60, 20, 50, 13), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(line.HitTest(c.rect), c.hit) << c.what;
    EXPECT_FALSE(CPolyligne().HitTest(CRect(-100, -100, 100, 100)));
}

// marques[0] belongs to the start of the line and marques[1] to its end. TrimEnd returns the
// mark's tip and the point where the line crosses the circle of radius nRayon round it, then moves
// the vertices inside the circle to that point.
TEST(Polyligne, TrimEndCutsAtTheMarksCircle)
{
    CPolyligne line;
    line.AddSegment(0, 0, 60, 0, 1, 1);
    line.AddSegment(60, 0, 100, 0, 1, 1);
    line.marques[1].nType = 1;
    line.marques[1].ptExtremite = CPoint(100, 0);
    line.marques[1].nRayon = 20;
    CPoint tip, cut;
    ASSERT_TRUE(line.TrimEnd(1, tip, cut));
    EXPECT_EQ(tip, CPoint(100, 0));
    // 100 - 20 = 80. The last vertex moves there and its flag becomes 0, while the tip still
    // reports the old end.
    EXPECT_EQ(cut, CPoint(80, 0));
    EXPECT_EQ(pointsOf(line), (std::vector<CPoint>{{0, 0}, {60, 0}, {80, 0}}));
    EXPECT_EQ(flagsOf(line), (std::vector<int>{1, 1, 0}));

    // A radius beyond the first piece: every vertex inside the circle takes the cut point.
    CPolyligne bent;
    bent.AddSegment(0, 0, 0, 10, 1, 1);
    bent.AddSegment(0, 10, 100, 10, 1, 1);
    bent.marques[0].nType = 3;
    bent.marques[0].ptExtremite = CPoint(0, 0);
    bent.marques[0].nRayon = 30;
    ASSERT_TRUE(bent.TrimEnd(0, tip, cut));
    // The circle of radius 30 round (0, 0) meets the segment y = 10 at x = sqrt(900 - 100), about
    // 28.3, stored as 28. Both (0, 0) and (0, 10) lie inside and take this point, so the vertex
    // count stays at three.
    EXPECT_EQ(cut, CPoint(28, 10));
    EXPECT_EQ(pointsOf(bent), (std::vector<CPoint>{{28, 10}, {28, 10}, {100, 10}}));
}

// Trimming needs a mark type other than 0, a tip that coincides with the line's end and a line
// that leaves the circle. Where one is lacking, the answer is false and the vertices stay as they
// were.
TEST(Polyligne, TrimEndRefusals)
{
    // Each case built on this line changes a single field, so a refusal can be put down to that
    // field.
    const auto line = [] {
        CPolyligne l;
        l.AddSegment(0, 0, 50, 0, 1, 1);
        l.marques[1].nType = 4;
        l.marques[1].ptExtremite = CPoint(50, 0);
        l.marques[1].nRayon = 10;
        return l;
    };
    CPoint tip, cut;
    CPolyligne noMark = line();
    noMark.marques[1].nType = 0;
    EXPECT_FALSE(noMark.TrimEnd(1, tip, cut));

    CPolyligne elsewhere = line();
    elsewhere.marques[1].ptExtremite = CPoint(40, 0);
    EXPECT_FALSE(elsewhere.TrimEnd(1, tip, cut));
    EXPECT_EQ(pointsOf(elsewhere), (std::vector<CPoint>{{0, 0}, {50, 0}}));

    CPolyligne inside = line();
    // The line is 50 long, so a radius of 60 holds it whole and there is no crossing to cut at.
    inside.marques[1].nRayon = 60;
    EXPECT_FALSE(inside.TrimEnd(1, tip, cut));
    EXPECT_EQ(pointsOf(inside), (std::vector<CPoint>{{0, 0}, {50, 0}}));

    CPolyligne empty;
    empty.marques[0].nType = 1;
    EXPECT_FALSE(empty.TrimEnd(0, tip, cut));
}

// The record holds the origin, the vertex count and then x and y of each vertex, all as 32-bit
// integers. Flags are not part of it: the 32 given here comes back as 0.
TEST(Polyligne, RecordRoundTrip)
{
    CPolyligne stroke;
    stroke.ptOrigine = CPoint(100, -2);
    stroke.AppendPoint(CPoint(0, 0), 32);
    stroke.AppendPoint(CPoint(7, -3), 32);
    const QByteArray bytes = recordOf(stroke);
    EXPECT_EQ(bytes, ints({100, -2, 2, 0, 0, 7, -3}));

    CPolyligne read;
    read.AppendPoint(CPoint(1, 1), 1); // replaced by what is read
    // Has the box computed for the old vertex before reading, so that the box checked after the
    // read shows that loading discards it.
    read.GetBoundingRect();
    Archive in(bytes);
    read.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(read.ptOrigine, CPoint(100, -2));
    EXPECT_EQ(pointsOf(read), (std::vector<CPoint>{{0, 0}, {7, -3}}));
    EXPECT_EQ(flagsOf(read), (std::vector<int>{0, 0}));
    EXPECT_EQ(read.bModifie, 1);
    // The vertex (7, -3) plus the origin (100, -2) gives (107, -5), the right and top sides.
    EXPECT_EQ(read.GetBoundingRect(), CRect(100, -5, 107, -2));
    EXPECT_EQ(recordOf(read), bytes);

    CPolyligne none;
    // An origin of -9999, -9999 with a count of 0 is a valid record of a line without vertices,
    // and reading it still marks the line as modified.
    Archive emptyIn(ints({-9999, -9999, 0}));
    none.Serialize(emptyIn);
    EXPECT_EQ(none.GetPointCount(), 0);
    EXPECT_EQ(none.bModifie, 1);
}

// The origin comes first in the record and may be read in full before the count proves wrong, so
// nothing may be stored in the line until the whole record is accepted. Too few bytes for the
// origin is an end of file; a count that is negative or asks for more vertices than the bytes can
// hold is a bad format. In the second case, two vertices need four integers and three follow.
TEST(Polyligne, DamagedRecordIsRefusedAndChangesNothing)
{
    const struct { const char* what; QByteArray bytes; ArchiveError::Kind kind; } cases[] = {
        {"origin cut short", ints({5}), ArchiveError::Kind::EndOfFile},
        {"vertices cut short", ints({0, 0, 2, 1, 1, 2}), ArchiveError::Kind::BadFormat},
        {"negative count", ints({0, 0, -1}), ArchiveError::Kind::BadFormat},
        {"count beyond the bytes", ints({0, 0, 0x7FFFFFFF, 1, 1}), ArchiveError::Kind::BadFormat},
    };
    for (const auto& c : cases) {
        CPolyligne line;
        line.ptOrigine = CPoint(3, 4);
        line.AppendPoint(CPoint(1, 2), 1);
        Archive in(c.bytes);
        try {
            line.Serialize(in);
            // Reached when Serialize returns normally; without it a damaged record that was
            // accepted could pass unnoticed.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.GetKind(), c.kind) << c.what;
        }
        EXPECT_EQ(line.ptOrigine, CPoint(3, 4)) << c.what;
        EXPECT_EQ(pointsOf(line), (std::vector<CPoint>{{1, 2}})) << c.what;
    }
}

// ---- Rendered checks --------------------------------------------------------------------

namespace {

// QRgb is laid out as 0xAARRGGBB, so these are opaque blue and red.
const QRgb kBlue = 0xFF0000FF;
const QRgb kRed = 0xFFFF0000;

// The flat cap ends a line exactly at its last point. Qt's default square cap would extend it by
// half the pen width and blur the pixel checks at the ends.
QPen solidPen(QColor colour, double width)
{
    QPen pen(colour);
    pen.setWidthF(width);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

// Draw takes the pen of the line, then the pen and brush of the marks; blue and red tell them
// apart. The radius of 15 ends the line at x = 85 and leaves the room up to the tip at x = 100 to
// the head.
TEST(PolyligneDrawing, ArrowHeadAtATrimmedEnd)
{
    RenderCanvas canvas(QSize(120, 60));
    CPolyligne line;
    line.AddSegment(10, 30, 100, 30, 1, 1);
    MarqueExtremite& arrow = line.marques[1];
    arrow.nType = 1;
    arrow.ptExtremite = CPoint(100, 30);
    arrow.nRayon = 15;
    arrow.nLongueurFleche = 15;
    arrow.nLargeurFleche = 12;
    line.Draw(*canvas.dc, solidPen(Qt::blue, 1), solidPen(Qt::red, 1), QBrush(Qt::red));
    // Drawing again does not trim again: the paths are kept.
    line.Draw(*canvas.dc, solidPen(Qt::blue, 1), solidPen(Qt::red, 1), QBrush(Qt::red));
    canvas.save(QStringLiteral("polyline_arrow"));

    EXPECT_EQ(canvas.at(50, 30), kBlue);   // the line
    EXPECT_EQ(canvas.at(92, 30), kRed);    // inside the head, where the line no longer runs
    EXPECT_EQ(line.Points().back(), CPoint(85, 30));
    // The area starts beyond the cut at x = 85, so it measures the head alone: 12 units across
    // round y = 30 gives 24 to 36.
    const QRect head = canvas.inkBox(QRect(86, 0, 34, 60));
    EXPECT_NEAR(head.top(), 24, 1);
    EXPECT_NEAR(head.bottom(), 36, 1);
    EXPECT_NEAR(head.right(), 100, 1);
    // Drawing clears the flag that reading a record sets to 1.
    EXPECT_EQ(line.bModifie, 0);
}

TEST(PolyligneDrawing, RoundedBendLeavesTheCorner)
{
    RenderCanvas canvas(QSize(200, 100));
    // The same right angle each time, with its corner at (20 + dx, 20), so the two drawings differ
    // in the rounding and place alone.
    const auto draw = [&](int dx, int rounding) {
        CPolyligne line;
        line.nCassureArrondie = rounding;
        line.AddSegment(20 + dx, 90, 20 + dx, 20, 1, 1);
        line.AddSegment(20 + dx, 20, 90 + dx, 20, 1, 1);
        line.Draw(*canvas.dc, solidPen(Qt::black, 2), solidPen(Qt::black, 1), QBrush(Qt::black));
    };
    draw(0, 0);
    draw(100, 20);
    // Three collinear vertices with a flagged middle one stay one straight line.
    CPolyligne straight;
    straight.nCassureArrondie = 20;
    straight.AddSegment(10, 60, 50, 60, 1, 1);
    straight.AddSegment(50, 60, 90, 60, 1, 1);
    straight.Draw(*canvas.dc, solidPen(Qt::black, 2), solidPen(Qt::black, 1), QBrush(Qt::black));
    canvas.save(QStringLiteral("polyline_rounded_bend"));

    EXPECT_TRUE(canvas.inked(20, 20));    // the sharp corner
    EXPECT_FALSE(canvas.inked(121, 21));  // the rounded one leaves it out...
    // ...for an arc of radius 20 round (140, 40): its middle lies near (125.9, 25.9).
    EXPECT_TRUE(canvas.inked(126, 26) || canvas.inked(125, 25));
    // The arc meets the vertical part at (120, 40) and the horizontal one at (140, 20); both of
    // these points lie beyond it.
    EXPECT_TRUE(canvas.inked(120, 60) && canvas.inked(160, 20)); // the straight parts remain
    // Pixels 10 to 89 are all inked: no gap or bulge at the flagged vertex x = 50.
    EXPECT_EQ(canvas.row(60, 10, 89), std::string(80, '#'));
}

TEST(PolyligneDrawing, MarksOfTheNotations)
{
    RenderCanvas canvas(QSize(160, 100));
    CPolyligne diamond;
    diamond.AddSegment(10, 20, 150, 20, 1, 1);
    diamond.marques[0].nType = 3;
    diamond.marques[0].ptExtremite = CPoint(10, 20);
    diamond.marques[0].nRayon = 30;
    // This is half the diamond's length; two halves make the 30 of nRayon, so the cut line starts
    // where the diamond ends.
    diamond.marques[0].nLongueurLosange = 15;
    diamond.marques[0].nLargeurLosange = 16;
    diamond.Draw(*canvas.dc, solidPen(Qt::black, 1), solidPen(Qt::black, 1), QBrush(Qt::white));

    CPolyligne crow;
    // Drawn from right to left, so the end of the line, and with it marques[1], is on the left at
    // (10, 70).
    crow.AddSegment(150, 70, 10, 70, 1, 1);
    crow.marques[1].nType = 4;
    crow.marques[1].nPatte = 5;
    crow.marques[1].ptExtremite = CPoint(10, 70);
    crow.marques[1].nTaillePatte = 10;
    crow.Draw(*canvas.dc, solidPen(Qt::black, 1), solidPen(Qt::black, 1), QBrush(Qt::white));
    canvas.save(QStringLiteral("polyline_marks"));

    // The diamond spans 30 units from its tip and 16 across; the line stops at its far end.
    const QRect d = canvas.inkBox(QRect(0, 0, 40, 50));
    EXPECT_NEAR(d.left(), 10, 1);
    EXPECT_NEAR(d.top(), 12, 1);
    EXPECT_NEAR(d.bottom(), 28, 1);
    EXPECT_FALSE(canvas.inked(25, 20));  // hollow: white fill, the line cut at x = 40
    // The crow's foot: bar at 10 from the tip, circle beyond it, branches reaching back.
    EXPECT_TRUE(canvas.inked(20, 66) && canvas.inked(20, 74));
    EXPECT_TRUE(canvas.inked(35, 70) || canvas.inked(35, 71));
    EXPECT_GT(canvas.inkBox(QRect(0, 45, 60, 55)).height(), 15);
}

// The same line is drawn with the context in screen and in printing mode, and its ink must cover
// the same pixels: the origin (10, 10) is applied once in both.
TEST(PolyligneDrawing, APrintedPageDrawsTheLineWhereTheScreenHasIt)
{
    for (const bool printing : {false, true}) {
        RenderCanvas canvas(QSize(120, 120));
        canvas.dc->SetPrinting(printing);
        CPolyligne line;
        line.ptOrigine = CPoint(10, 10);
        line.AddSegment(0, 0, 90, 0, 0, 0);
        line.Draw(*canvas.dc, solidPen(Qt::black, 1), solidPen(Qt::black, 1), QBrush(Qt::black));
        canvas.finish();
        EXPECT_EQ(canvas.inkBox(), QRect(10, 10, 91, 1)) << printing; // pixel centres: 10 to 100
    }
}

// With a unit of 4 a dash is 8 and a gap 4, so the 48 units of the line hold four whole periods of
// 12. No smooth pen is asked for here; the context draws with the GdiPen alone.
TEST(PolyligneDrawing, DashedStylePenThroughTheContext)
{
    RenderCanvas canvas(QSize(80, 20));
    GdiPen pen;
    ASSERT_TRUE(CreateStylePen(pen, PS_DASH, 1, RGB(0, 0, 0), 4));
    canvas.dc->SelectPen(pen);
    canvas.dc->MoveTo(0, 10);
    canvas.dc->LineTo(48, 10);
    canvas.save(QStringLiteral("style_pen_dash"));
    // Dashes of 2 units of 4, gaps of one.
    EXPECT_EQ(canvas.row(10, 0, 47), "########....########....########....########....");
}
