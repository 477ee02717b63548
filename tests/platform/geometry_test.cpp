/*
 * Checks the rectangle, point and size types, their Qt conversions, and the integer helpers
 * roundToInt32 and MulDiv. Expected values are literals, often rows of a local Case table that a
 * loop feeds to one method. Rectangles are half-open: the right and bottom edges lie outside, and
 * several tests rest on that rule. Some tests change one object step by step, so each expectation
 * there depends on the calls above it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/geometry.h"
#include "platform/mul_div.h"

namespace {

// The two ends of the int32 range, where results wrap, saturate or are reported as a failure.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

} // namespace

// Found by GoogleTest through the argument's (global) namespace.
static void PrintTo(const CRect& r, std::ostream* os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

TEST(CRect, RightAndBottomEdgesLieOutside)
{
    const CRect r(10, 20, 30, 40);
    struct Case {
        CPoint p;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true}, // top-left corner belongs
        {{29, 39}, true}, // last pixel inside
        {{30, 25}, false}, // right edge
        {{15, 40}, false}, // bottom edge
        {{9, 25}, false},
        {{15, 19}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.PtInRect(c.p), c.inside) << c.p.x << "," << c.p.y;

    // A reversed rectangle contains nothing until it is normalised.
    CRect reversed(30, 40, 10, 20);
    EXPECT_FALSE(reversed.PtInRect(CPoint(15, 25)));
    // The width is right minus left with its sign kept: 10 - 30 = -20. IsRectEmpty relies on the
    // same order of edges, so a reversed rectangle counts as empty.
    EXPECT_EQ(reversed.Width(), -20);
    EXPECT_EQ(reversed.Height(), -20);
    EXPECT_TRUE(reversed.IsRectEmpty());
    reversed.NormalizeRect();
    EXPECT_EQ(reversed, r);
    EXPECT_TRUE(reversed.PtInRect(CPoint(15, 25)));
}

TEST(CRect, SizesCornersAndCentre)
{
    const CRect r(-3, -7, 4, 8);
    EXPECT_EQ(r.Width(), 7);
    EXPECT_EQ(r.Height(), 15);
    EXPECT_EQ(r.Size(), CSize(7, 15));
    EXPECT_EQ(r.TopLeft(), CPoint(-3, -7));
    EXPECT_EQ(r.BottomRight(), CPoint(4, 8));
    // (left + right) / 2 truncated toward zero: 1 / 2 = 0, and -3 + 0 gives -1.
    EXPECT_EQ(r.CenterPoint(), CPoint(0, 0));
    // The sum -3 is halved to -1.5 and truncated to -1; rounding down would give -2.
    EXPECT_EQ(CRect(-3, -3, 0, 0).CenterPoint(), CPoint(-1, -1));
    // No overflow on wide rectangles.
    EXPECT_EQ(CRect(kMax - 1, 0, kMax, 0).CenterPoint().x, kMax - 1);
    // A corner and a size give the opposite corner by addition: 5 + 10 = 15 and 6 + 20 = 26.
    EXPECT_EQ(CRect(CPoint(5, 6), CSize(10, 20)), CRect(5, 6, 15, 26));
}

TEST(CRect, EmptyAndNull)
{
    struct Case {
        CRect r;
        bool empty;
        bool null;
    };
    // Null means that all four edges are zero, while empty means that the width or the height is
    // zero or less. A null rectangle is therefore empty, but (5, 5, 5, 10) is empty without being
    // null.
    const Case cases[] = {
        {CRect(0, 0, 0, 0), true, true},
        {CRect(5, 5, 5, 10), true, false}, // no width
        {CRect(5, 5, 10, 5), true, false}, // no height
        {CRect(5, 5, 4, 10), true, false}, // negative width
        {CRect(0, 0, 1, 1), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.r.IsRectEmpty(), c.empty) << ::testing::PrintToString(c.r);
        EXPECT_EQ(c.r.IsRectNull(), c.null) << ::testing::PrintToString(c.r);
    }
    CRect r(1, 2, 3, 4);
    r.SetRectEmpty();
    EXPECT_TRUE(r.IsRectNull());
    r.SetRect(1, 2, 3, 4);
    EXPECT_TRUE(r.EqualRect(CRect(1, 2, 3, 4)));
    EXPECT_NE(r, CRect(1, 2, 3, 5));
}

TEST(CRect, InflateDeflateAndOffset)
{
    // The same rectangle runs through all the steps up to the reversed one. Inflating moves each
    // edge outward: by (2, 3), left goes from 10 to 8, top to 7, right from 20 to 22 and bottom to
    // 23.
    CRect r(10, 10, 20, 20);
    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(8, 7, 22, 23));
    r.InflateRect(CSize(-2, -3));
    EXPECT_EQ(r, CRect(10, 10, 20, 20));
    // Four amounts apply to left, top, right and bottom in that order: 10 - 1, 10 - 2, 20 + 3 and
    // 20 + 4.
    r.InflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CRect(9, 8, 23, 24));
    r.InflateRect(CRect(1, 1, 1, 1));
    EXPECT_EQ(r, CRect(8, 7, 24, 25));
    r.DeflateRect(CRect(1, 1, 1, 1));
    r.DeflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CRect(10, 10, 20, 20));
    r.DeflateRect(6, 6); // deflating past the middle leaves a reversed rectangle
    EXPECT_EQ(r, CRect(16, 16, 14, 14));
    EXPECT_TRUE(r.IsRectEmpty());

    CRect m(0, 0, 5, 5);
    m.OffsetRect(3, -2);
    EXPECT_EQ(m, CRect(3, -2, 8, 3));
    // The two moves add up before the check: 3 - 3 + 1 = 1 across and -2 + 2 + 1 = 1 down, with
    // the size still 5 by 5.
    m.OffsetRect(CPoint(-3, 2));
    m.OffsetRect(CSize(1, 1));
    EXPECT_EQ(m, CRect(1, 1, 6, 6));
}

TEST(CRect, IntersectRect)
{
    struct Case {
        CRect a, b;
        bool overlap;
        CRect result;
    };
    const Case cases[] = {
        {CRect(0, 0, 10, 10), CRect(5, 5, 15, 15), true, CRect(5, 5, 10, 10)},
        {CRect(0, 0, 10, 10), CRect(2, 3, 4, 5), true, CRect(2, 3, 4, 5)},
        {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10), false, CRect()}, // touching edges only
        {CRect(0, 0, 10, 10), CRect(20, 20, 30, 30), false, CRect()},
        {CRect(0, 0, 10, 10), CRect(5, 5, 5, 8), false, CRect()}, // empty operand
        {CRect(10, 10, 0, 0), CRect(0, 0, 10, 10), false, CRect()}, // reversed operand is empty
    };
    for (const Case& c : cases) {
        // Starts with edges other than zero, so the rows without overlap prove that the result is
        // reset to (0, 0, 0, 0) and not left as it was.
        CRect r(7, 7, 7, 7);
        EXPECT_EQ(r.IntersectRect(c.a, c.b), c.overlap) << ::testing::PrintToString(c.b);
        EXPECT_EQ(r, c.result) << ::testing::PrintToString(c.b);
    }
}

TEST(CRect, UnionRectIgnoresEmptyRectangles)
{
    struct Case {
        CRect a, b;
        bool nonEmpty;
        CRect result;
    };
    // The union takes the outermost edges of both operands, as in the first row: left 0, top -5,
    // right 15, bottom 10. An empty operand is left out altogether, even when it lies far away as
    // in the third row.
    const Case cases[] = {
        {CRect(0, 0, 10, 10), CRect(5, -5, 15, 5), true, CRect(0, -5, 15, 10)},
        {CRect(0, 0, 0, 0), CRect(5, 5, 15, 15), true, CRect(5, 5, 15, 15)}, // not grown to (0, 0)
        {CRect(5, 5, 15, 15), CRect(100, 100, 100, 200), true, CRect(5, 5, 15, 15)},
        {CRect(3, 3, 3, 3), CRect(9, 9, 2, 2), false, CRect()},
    };
    for (const Case& c : cases) {
        CRect r(7, 7, 8, 8);
        EXPECT_EQ(r.UnionRect(c.a, c.b), c.nonEmpty) << ::testing::PrintToString(c.a);
        EXPECT_EQ(r, c.result) << ::testing::PrintToString(c.a);
    }
}

TEST(CPointCSize, Arithmetic)
{
    CPoint p(3, 4);
    EXPECT_EQ(p + CSize(1, 2), CPoint(4, 6));
    EXPECT_EQ(p - CSize(1, 2), CPoint(2, 2));
    EXPECT_EQ(p + CPoint(10, 20), CPoint(13, 24));
    EXPECT_EQ(CPoint(10, 20) - p, CSize(7, 16));
    EXPECT_EQ(-p, CPoint(-3, -4));
    // The compound operators change p itself: 3 + 1 - 2 = 2 and 4 + 1 - 2 = 3, which Offset then
    // moves to (7, 8).
    p += CSize(1, 1);
    p -= CPoint(2, 2);
    EXPECT_EQ(p, CPoint(2, 3));
    p.Offset(5, 5);
    EXPECT_EQ(p, CPoint(7, 8));

    CSize s(5, 6);
    s += CSize(1, 1);
    s -= CSize(2, 2);
    EXPECT_EQ(s, CSize(4, 5));
    EXPECT_EQ(-s + CSize(4, 5), CSize(0, 0));
}

TEST(Geometry, ArithmeticWrapsLikeThe32BitOriginalWithoutOverflowing)
{
    // These would be signed overflow (undefined, caught by the sanitizer) if computed in int.
    EXPECT_EQ(CRect(kMin, 0, kMax, 0).Width(), -1);
    // Each coordinate steps over its own end of the range: kMax + 1 becomes kMin, and kMin - 1
    // becomes kMax.
    CPoint p(kMax, kMin);
    p.Offset(1, -1);
    EXPECT_EQ(p, CPoint(kMin, kMax));
    // The opposite of kMin is 2^31, one more than kMax, so it wraps back to kMin.
    EXPECT_EQ(-CPoint(kMin, 0), CPoint(kMin, 0));
}

TEST(Geometry, ExplicitQtConversions)
{
    const CRect r(1, 2, 11, 22);
    const QRect q = r.toQRect();
    // QRect takes a position and a size, hence 11 - 1 = 10 and 22 - 2 = 20 in place of the far
    // edges.
    EXPECT_EQ(q, QRect(1, 2, 10, 20));
    EXPECT_EQ(q.right(), 10); // Qt's right is the last pixel, ours the first one outside
    EXPECT_EQ(CRect(q), r);
    EXPECT_EQ(r.toQRectF(), QRectF(1, 2, 10, 20));
    // The edges are rounded, not the size: right is 0.5 + 10.0 = 10.5, giving 11, and bottom is
    // -0.5 + 2.2 = 1.7, giving 2. Rounding the height to 2 first would put the bottom at -1 + 2 =
    // 1.
    EXPECT_EQ(CRect(QRectF(0.5, -0.5, 10.0, 2.2)), CRect(1, -1, 11, 2)); // halves away from zero
    EXPECT_EQ(CPoint(QPoint(-4, 9)), CPoint(-4, 9));
    EXPECT_EQ(CPoint(-4, 9).toQPoint(), QPoint(-4, 9));
    EXPECT_EQ(CSize(QSize(3, -2)), CSize(3, -2));
    EXPECT_EQ(CSize(3, -2).toQSize(), QSize(3, -2));
}

TEST(Geometry, RoundToInt32Saturates)
{
    EXPECT_EQ(roundToInt32(2.5), 3);
    EXPECT_EQ(roundToInt32(-2.5), -3);
    EXPECT_EQ(roundToInt32(1e12), kMax);
    EXPECT_EQ(roundToInt32(-1e12), kMin);
    // Not a number has no nearest integer and no end of the range to saturate to; it gives 0.
    EXPECT_EQ(roundToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(MulDiv, RoundsHalvesAwayFromZeroAndReportsFailureAsMinusOne)
{
    struct Case {
        std::int32_t a, b, c, expected;
    };
    // The product is divided at full width and rounded once: -10 * 96 / 72 is -13.33, giving -13.
    // A zero divisor fails even when the product is zero. The failure value -1 is also a valid
    // result, as in the row for -0.5, so a caller cannot tell the two apart from the value alone.
    const Case cases[] = {
        {10, 3, 2, 15},
        {1, 1, 2, 1}, // 0.5 -> 1
        {-1, 1, 2, -1}, // -0.5 -> -1
        {3, 1, 2, 2}, // 1.5 -> 2
        {-3, 1, 2, -2},
        {5, 1, 3, 2}, // 1.67
        {4, 1, 3, 1}, // 1.33
        {-5, 3, -2, 8}, // 7.5, two negatives
        {5, -3, 2, -8}, // -7.5
        {-10, 96, 72, -13}, // a 10-point font at 96 dpi
        {72, 16, 96, 12}, // a 16-pixel font in points
        {kMax, kMax, kMax, kMax}, // the product needs 64 bits
        {kMin, 1, 1, kMin},
        {1, 1, 0, -1}, // zero divisor
        {0, 5, 0, -1},
        {kMax, 2, 1, -1}, // result above the int32 range
        {kMin, 1, -1, -1}, // 2^31 does not fit
        {kMin, kMin, kMin, kMin},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}
