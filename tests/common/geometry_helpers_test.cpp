#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/geometry_helpers.h"
#include "common/trig_tables.h"
#include "render_support.h"

TEST(TrigTables, TenthsOfADegreeRoundedToSixDecimals)
{
    const struct { int index; double sine; double cosine; } cases[] = {
        {0, 0.0, 1.0}, {1, 0.001745, 0.999998}, {300, 0.5, 0.866025}, {450, 0.707107, 0.707107},
        {900, 1.0, 0.0}, {1800, 0.0, -1.0}, {2700, -1.0, 0.0}, {3599, -0.001745, 0.999998},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(SinTable()[std::size_t(c.index)], c.sine) << c.index;
        EXPECT_DOUBLE_EQ(CosTable()[std::size_t(c.index)], c.cosine) << c.index;
    }
}

TEST(TrigTables, AnyAngleIndexesInsideTheTables)
{
    const struct { double degrees; int index; } cases[] = {
        {0, 0}, {45.9, 450}, {359.99, 3590}, {360, 0}, {-0.5, 0}, {-1.5, 3590}, {725, 50},
        {-720, 0}, {1e300, TrigIndexOfDegrees(std::fmod(1e300, 360.0))},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrigIndexOfDegrees(c.degrees), c.index) << c.degrees;
        EXPECT_GE(TrigIndexOfDegrees(c.degrees), 0);
        EXPECT_LT(TrigIndexOfDegrees(c.degrees), kTrigTableSize);
    }
}

TEST(GeometryHelpers, RoundingDropsAnExactHalf)
{
    const struct { double in; int out; } cases[] = {
        {2.5, 2}, {2.51, 3}, {2.4, 2}, {0.5, 0}, {-2.6, -2}, {-0.5, 0}, {1e12, 2147483647},
        {-1e12, -2147483647 - 1}, {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfDown(c.in), c.out) << c.in;
}

TEST(GeometryHelpers, ClipSegmentToRect)
{
    const CRect box(0, 0, 100, 100);
    const struct { CPoint p1, p2; bool crosses; CPoint out; } cases[] = {
        {{10, 10}, {20, 20}, false, {0, 0}},       // both strictly inside
        {{50, 50}, {150, 50}, true, {100, 50}},    // leaves by the right edge
        {{150, 50}, {50, 50}, true, {100, 50}},    // the same from outside in
        {{50, 50}, {100, 50}, true, {50, 50}},     // a point on the right edge: outside, code 0
        {{-50, 50}, {150, 50}, true, {100, 50}},   // through: the crossing on p2's side
        {{50, 50}, {250, 150}, true, {100, 75}},   // diagonal, clipped twice
        {{-50, -50}, {150, -50}, false, {0, 0}},   // above the box
        {{-50, 40}, {40, -50}, false, {0, 0}},     // misses the corner
        {{-2000000000, 50}, {2000000000, 50}, true, {100, 50}}, // no overflow
        {{-2000000000, -1999999900}, {2000000000, 2000000100}, true, {0, 100}}, // long diagonal
        {{30, 40}, {2000000000, 1000000040}, true, {100, 75}},  // long and shallow
    };
    for (const auto& c : cases) {
        CPoint out(-1, -1);
        EXPECT_EQ(ClipSegmentToRect(c.p1, c.p2, box, out), c.crosses) << c.p1.x << "," << c.p1.y;
        EXPECT_EQ(out, c.out) << c.p1.x << "," << c.p1.y;
    }
}

TEST(GeometryHelpers, DistancePointSegment)
{
    const struct { CPoint p, a, b; double distance; CPoint foot; } cases[] = {
        {{5, 5}, {0, 0}, {10, 0}, 5.0, {5, 0}},
        {{11, 0}, {0, 0}, {10, 0}, 19999.0, {0, 0}},  // foot beyond the end
        {{-1, 0}, {0, 0}, {10, 0}, 19999.0, {0, 0}},
        {{3, 3}, {4, 4}, {4, 4}, 19999.0, {4, 4}},    // zero-length segment
        {{3, 4}, {0, 0}, {0, 10}, 3.0, {0, 4}},
        {{1, 2}, {0, 0}, {3, 1}, std::sqrt(2.5), {1, 0}}, // foot (1.5, 0.5) truncated
    };
    for (const auto& c : cases) {
        const SegmentDistance d = DistancePointSegment(c.p.x, c.p.y, c.a.x, c.a.y, c.b.x, c.b.y);
        EXPECT_DOUBLE_EQ(d.distance, c.distance) << c.p.x << "," << c.p.y;
        EXPECT_EQ(d.foot, c.foot) << c.p.x << "," << c.p.y;
    }
}

TEST(GeometryHelpers, IntersectLineEllipse)
{
    double xA = 0, xB = 0, yA = 0, yB = 0;
    // Through the centre of a circle of radius 10: the crossing of larger x first.
    ASSERT_EQ(IntersectLineEllipse(10, 10, 0, 0, -50, 0, 50, 0, xA, xB, yA, yB), 1);
    EXPECT_DOUBLE_EQ(xA, 10.0);
    EXPECT_DOUBLE_EQ(xB, -10.0);
    EXPECT_DOUBLE_EQ(yA, 0.0);
    // An ellipse 20 wide and 10 high, centred at (100, 50), crossed by y = x - 50.
    ASSERT_EQ(IntersectLineEllipse(20, 10, 100, 50, 0, -50, 200, 150, xA, xB, yA, yB), 1);
    EXPECT_NEAR(xA, 108.944, 1e-3);
    EXPECT_NEAR(yA, 58.944, 1e-3);
    EXPECT_NEAR(xB, 91.056, 1e-3);
    // A vertical line is tilted a little: crossings near the top and the bottom.
    ASSERT_EQ(IntersectLineEllipse(10, 10, 0, 0, 0, -50, 0, 50, xA, xB, yA, yB), 1);
    EXPECT_NEAR(yA, 10.0, 1e-3);
    EXPECT_NEAR(yB, -10.0, 1e-3);
    EXPECT_NEAR(xA, 0.06, 0.01);
    // A tangent, a line that misses, a flat ellipse.
    EXPECT_EQ(IntersectLineEllipse(10, 10, 0, 0, -50, 10, 50, 10, xA, xB, yA, yB), 0);
    EXPECT_EQ(IntersectLineEllipse(10, 10, 0, 0, -50, 30, 50, 30, xA, xB, yA, yB), 0);
    EXPECT_EQ(IntersectLineEllipse(0, 0, 0, 0, -50, 0, 50, 0, xA, xB, yA, yB), 0);
}

TEST(GeometryHelpers, IntersectLineRoundRect)
{
    const CRect box(0, 0, 100, 50);
    const struct {
        const char* what;
        CPoint p1, p2;
        int corner, shadow;
        bool found;
        CPoint out;
    } cases[] = {
        {"right edge", {50, 25}, {200, 25}, 0, 0, true, {100, 25}},
        {"left edge", {50, 25}, {-100, 25}, 0, 0, true, {0, 25}},
        {"top edge", {50, 25}, {50, -100}, 0, 0, true, {50, 0}},
        {"shadow's bottom edge", {50, 25}, {50, 200}, 0, 5, true, {50, 55}},
        {"shadow's right edge", {50, 25}, {200, 25}, 0, 5, true, {105, 25}},
        {"no shadow on the left", {50, 25}, {-100, 25}, 0, 5, true, {0, 25}},
        {"top-left rounded corner", {50, 25}, {-50, -25}, 20, 0, true, {3, 1}},
        {"bottom-right rounded corner", {50, 25}, {150, 75}, 20, 0, true, {97, 49}},
        {"outer point inside", {50, 25}, {60, 25}, 0, 0, false, {}},
        {"crossing not between the points", {150, 25}, {200, 25}, 0, 0, false, {}},
    };
    for (const auto& c : cases) {
        CPoint out;
        const bool found = IntersectLineRoundRect(c.p1, c.p2, box, c.corner, c.corner, c.shadow, out);
        EXPECT_EQ(found, c.found) << c.what;
        if (c.found && found) {
            EXPECT_EQ(out, c.out) << c.what;
        }
    }
    // A whole ellipse (corner size = the box), as circles use it: the crossing lies on it.
    CPoint out;
    ASSERT_TRUE(IntersectLineRoundRect(CPoint(50, 50), CPoint(200, 200), CRect(0, 0, 100, 100), 100, 100, 0, out));
    EXPECT_NEAR(std::hypot(out.x - 50.0, out.y - 50.0), 51.0, 1.5); // centres sit one unit out
}

TEST(GeometryHelpers, IntersectSegments)
{
    const struct {
        const char* what;
        CPoint a1, a2, b1, b2;
        bool crosses;
        CPoint out;
    } cases[] = {
        {"diagonal and vertical", {0, 0}, {10, 10}, {5, 0}, {5, 10}, true, {5, 5}},
        {"vertical and diagonal", {5, 0}, {5, 10}, {0, 0}, {10, 10}, true, {5, 5}},
        {"cross", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
        {"half dropped", {0, 0}, {3, 1}, {0, 1}, {3, 0}, true, {1, 0}},
        {"lines cross beyond the second segment", {0, 0}, {10, 10}, {20, 0}, {30, -10}, false, {}},
        {"parallel", {0, 0}, {10, 0}, {0, 5}, {10, 5}, false, {}},
        // A horizontal segment's y-range says nothing about where it lies.
        {"vertical beside a horizontal", {5, 0}, {5, 10}, {10, 5}, {20, 5}, false, {}},
        {"two verticals apart", {5, 0}, {5, 10}, {8, 0}, {8, 10}, false, {}},
    };
    for (const auto& c : cases) {
        CPoint out;
        EXPECT_EQ(IntersectSegments(c.a1, c.a2, c.b1, c.b2, out), c.crosses) << c.what;
        if (c.crosses) {
            EXPECT_EQ(out, c.out) << c.what;
        }
    }
}

TEST(GeometryHelpers, LineAngle)
{
    const struct { CPoint to; float angle; } cases[] = {
        {{10, 0}, 0.0f}, {{0, 10}, 90.0f}, {{-10, 0}, 180.0f}, {{0, -10}, 270.0f}, {{0, 0}, 270.0f},
        {{10, -10}, 315.0f}, {{-10, 10}, 135.0f}, {{-10, -10}, 225.0f}, {{10, 10}, 45.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(LineAngle(CPoint(0, 0), c.to), c.angle) << c.to.x << "," << c.to.y;
    EXPECT_NEAR(LineAngle(CPoint(0, 0), CPoint(10, 5)), 26.565, 1e-3);
    // Nearly horizontal towards the top stays below a whole turn.
    const float almost = LineAngle(CPoint(0, 0), CPoint(2000000000, -1));
    EXPECT_GE(almost, 0.0f);
    EXPECT_LT(almost, 360.0f);
}

TEST(GeometryPainters, ArrowHeadTriangleAndNotch)
{
    RenderCanvas canvas(QSize(120, 120));
    // Tip at the left, pointing away from a point to the right: base 20 units back.
    DrawArrowHead(*canvas.dc, CPoint(10, 30), CPoint(100, 30), 20, 10, 0, RGB(0, 0, 0), RGB(255, 0, 0));
    DrawArrowHead(*canvas.dc, CPoint(10, 80), CPoint(100, 80), 20, 10, 30, RGB(0, 0, 0), RGB(255, 0, 0));
    // Nothing to point away from: the base goes up, as for a line pointing up.
    DrawArrowHead(*canvas.dc, CPoint(100, 100), CPoint(100, 100), 10, 6, 0, RGB(0, 0, 0), RGB(0, 0, 0));
    canvas.save(QStringLiteral("arrow_heads"));

    // The triangle: base corners 5 either side of (30, 30) (the context leaves out the
    // last row of an outline, as for any one-pixel line).
    EXPECT_EQ(canvas.inkBox(QRect(0, 0, 120, 50)), QRect(10, 25, 21, 10));
    EXPECT_EQ(canvas.at(25, 30), 0xFFFF0000u);   // filled
    EXPECT_EQ(canvas.at(30, 30), 0xFF000000u);   // the base's outline
    // The notched head: wider (half width 6.5), corners swept back to x = 33, and the
    // notch at the base point (30, 80) leaves the middle behind it empty.
    EXPECT_EQ(canvas.inkBox(QRect(0, 60, 80, 30)), QRect(10, 74, 24, 11));
    EXPECT_EQ(canvas.at(25, 80), 0xFFFF0000u);
    EXPECT_FALSE(canvas.inked(32, 80));
    EXPECT_TRUE(canvas.inked(33, 74));
    EXPECT_EQ(canvas.inkBox(QRect(85, 85, 35, 35)), QRect(97, 90, 7, 11));
}

TEST(GeometryPainters, FillQuadIsWhiteInsideItsOutline)
{
    RenderCanvas canvas(QSize(60, 60), 0xFF808080);
    FillQuad(*canvas.dc, CPoint(30, 10), CPoint(10, 30), CPoint(30, 50), CPoint(50, 30), RGB(0, 0, 255), 1);
    canvas.finish();
    EXPECT_EQ(canvas.at(30, 30), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.at(30, 10), 0xFF0000FFu);
    EXPECT_EQ(canvas.at(10, 30), 0xFF0000FFu);
    EXPECT_EQ(canvas.inkBox(), QRect(10, 10, 41, 41));
}
