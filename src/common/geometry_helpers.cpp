/*
 * Works out where lines meet rectangles, ellipses, rounded outlines and each other, and paints
 * small filled polygons and arrow heads. Coordinates arrive as 32-bit integers, are combined in
 * wider integers or doubles, and come back through conversions that saturate instead of
 * overflowing. The rounded outline search builds on the ellipse crossing, and the arrow head on
 * the line angle and the sine and cosine tables. Nothing is remembered between calls.
 */
#include "common/geometry_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include "common/trig_tables.h"
#include "platform/draw_context.h"

namespace {

using Wide = __int128;

// Brings a wide value into the int32 range by stopping at the nearer limit: 3000000000 becomes
// 2147483647 instead of wrapping to a negative coordinate.
std::int32_t saturate(Wide v)
{
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(v);
}

// n1 * n2 / d truncated toward zero: in 64 bits where the product fits, as it does for the
// coordinates of a sheet (a 128-bit division costs several times more), in 128 otherwise.
Wide MulDivTruncated(std::int64_t n1, std::int64_t n2, std::int64_t d)
{
    // Two factors each smaller than 2^31 in size have a product below 2^62, which a signed 64-bit
    // integer holds. The divisor must not be zero; the clipping loop tests for that before it
    // calls.
    constexpr std::int64_t kFits = std::int64_t(1) << 31;
    if (n1 > -kFits && n1 < kFits && n2 > -kFits && n2 < kFits)
        return n1 * n2 / d;
    return Wide(n1) * n2 / d;
}

// The two bounds may come in either order, as the ends of a segment do, and both count as inside.
bool within(std::int64_t v, std::int64_t a, std::int64_t b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

// A point with room for coordinates computed outside the int32 range.
struct WidePoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// Angles the arrow head turns by, brought back into the tables' turn.
double raisedToNonNegative(double a)
{
    if (a < 0) {
        // fmod keeps the sign of its first argument, so a turn may still have to be added: -450
        // gives -90, then 270.
        a = std::fmod(a, 360.0);
        if (a < 0)
            a += 360.0;
    }
    return a;
}

double loweredToAtMost359(double a)
{
    if (a > 359) {
        a = std::fmod(a, 360.0);
        if (a > 359)
            a -= 360.0;
    }
    return a;
}

// Draws a closed polygon with a solid pen and a solid brush, putting back the pen, brush
// and fill mode it found.
void fillPolygon(DrawContext& dc, std::span<const CPoint> points, COLORREF lineColour, int lineWidth,
    COLORREF fillColour)
{
    // Each selection returns what was there before; these are kept and put back in reverse order
    // once the polygon is drawn.
    const GdiPen oldPen = dc.SelectPen(GdiPen(PS_SOLID, lineWidth, lineColour));
    const GdiBrush oldBrush = dc.SelectBrush(GdiBrush::solid(fillColour));
    const int oldMode = dc.SetPolyFillMode(ALTERNATE);
    dc.Polygon(points);
    dc.SetPolyFillMode(oldMode);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

} // namespace

std::int32_t TruncToInt32(double v)
{
    // NaN has to be caught first: it fails both range tests below and would reach a cast whose
    // result is undefined.
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(v);
}

std::int32_t RoundHalfDown(double v)
{
    const std::int32_t whole = TruncToInt32(v);
    // The limit test matters for saturated values: with v at 3e9 the difference is far above 0.5,
    // and adding one to the largest int32 would overflow.
    if (v > 0 && v - whole > 0.5 && whole < std::numeric_limits<std::int32_t>::max())
        return whole + 1;
    return whole;
}

bool ClipSegmentToRect(CPoint p1, CPoint p2, const CRect& rect, CPoint& out)
{
    out = CPoint(0, 0);
    if (rect.PtInRect(p1) && rect.PtInRect(p2))
        return false;

    // One bit for each side the point lies beyond: 1 below, 2 above, 4 right, 8 left. The
    // comparisons are strict, so a point on an edge line has no bit for it, which is what lets the
    // loop finish once an end has been moved there.
    const auto code = [&rect](const WidePoint& p) {
        int c = 0;
        if (p.y > rect.bottom)
            c |= 1;
        if (p.y < rect.top)
            c |= 2;
        if (p.x > rect.right)
            c |= 4;
        if (p.x < rect.left)
            c |= 8;
        return c;
    };

    WidePoint a{p1.x, p1.y};
    WidePoint b{p2.x, p2.y};
    // Every pass puts one end on an edge line; four passes per end end the clipping.
    for (int pass = 0; pass < 16; ++pass) {
        int ca = code(a);
        int cb = code(b);
        // A shared bit means both ends lie beyond the same edge, so nothing between them can touch
        // the rectangle.
        if (ca & cb)
            return false;
        if (ca == 0 && cb == 0) {
            out = CPoint(saturate(a.x), saturate(a.y));
            return true;
        }
        // Keeps the end to be moved in a. With both ends outside, p1 is brought in first and then
        // p2, so the point reported is the one on p2's side.
        if (ca == 0) {
            std::swap(a, b);
            std::swap(ca, cb);
        }
        if (ca & (1 | 2)) {
            const std::int64_t edge = (ca & 1) ? rect.bottom : rect.top;
            if (b.y == a.y)
                return false;
            a.x += saturate(MulDivTruncated(edge - a.y, b.x - a.x, b.y - a.y));
            a.y = edge;
        } else {
            const std::int64_t edge = (ca & 4) ? rect.right : rect.left;
            if (b.x == a.x)
                return false;
            // Slides the end along the segment to the edge line. For a rectangle from 0 to 10 both
            // ways and a segment from (5, 5) to (15, 7), a is (15, 7), the correction is -5 * -2 /
            // -10 = -1, and the end becomes (10, 6).
            a.y += saturate(MulDivTruncated(edge - a.x, b.y - a.y, b.x - a.x));
            a.x = edge;
        }
    }
    return false;
}

SegmentDistance DistancePointSegment(int px, int py, int ax, int ay, int bx, int by)
{
    SegmentDistance result;
    result.foot = CPoint(ax, ay);
    if (ax == bx && ay == by)
        return result;
    const double dx = double(bx) - ax;
    const double dy = double(by) - ay;
    // Position of the perpendicular's foot as a fraction of the segment, 0 at A and 1 at B. With A
    // (0, 0), B (10, 0) and P (4, 3), t is 0.4, the foot (4, 0) and the distance 3. Equal ends
    // were turned away above because they would divide by zero here.
    const double t = ((double(py) - ay) * dy + (double(px) - ax) * dx) / (dy * dy + dx * dx);
    if (t < 0 || t > 1)
        return result;
    const double fx = ax + t * dx;
    const double fy = ay + t * dy;
    // The distance uses the exact foot; only the returned point is truncated to whole coordinates.
    result.distance = std::sqrt((py - fy) * (py - fy) + (px - fx) * (px - fx));
    result.foot = CPoint(TruncToInt32(fx), TruncToInt32(fy));
    return result;
}

int IntersectLineEllipse(double rx, double ry, double cx, double cy, double x1, double y1, double x2,
    double y2, double& xA, double& xB, double& yA, double& yB)
{
    // Keeps the slope finite. x2 is a copy, so the caller's point does not move.
    if (x1 == x2)
        x2 += 0.1;
    const double m = (y2 - y1) / (x2 - x1);
    const double r = y1 - m * x1;
    const double rx2 = rx * rx;
    const double ry2 = ry * ry;
    // Putting y = m * x + r into the ellipse's equation gives v * x² + u * x + w = 0, and d is its
    // discriminant. For half axes 5 centred on the origin and the line y = 0, v is 25, u 0, w -625
    // and d 62500, so the crossings are at x = 5 and x = -5.
    const double v = rx2 * m * m + ry2;
    const double u = 2 * rx2 * m * (r - cy) - 2 * cx * ry2;
    const double w = ry2 * cx * cx + rx2 * (r - cy) * (r - cy) - rx2 * ry2;
    const double d = u * u - 4 * v * w;
    // A flat ellipse (both half axes 0) has no crossing either.
    if (!(d > 0) || v == 0 || !std::isfinite(d))
        return 0;
    const double root = std::sqrt(d);
    xA = (root - u) / (2 * v);
    xB = (-u - root) / (2 * v);
    yA = (xA - x1) * m + y1;
    yB = (xB - x1) * m + y1;
    return 1;
}

// Tries the pieces of the outline in a fixed order and keeps the first crossing that falls on its
// piece: the outer straight edges, the corners, then the short stretches where box and shadow
// meet. The order matters, because a later piece is tried only while nothing has been found, and
// the final test can reject the crossing but not look for another.
bool IntersectLineRoundRect(CPoint p1, CPoint p2, const CRect& rect, int cornerWidth, int cornerHeight,
    int shadow, CPoint& out)
{
    const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
    const std::int64_t L = rect.left, T = rect.top, R = rect.right, B = rect.bottom, e = shadow;

    // A corner ellipse is never wider or higher than the box itself, so oversized corners turn the
    // box into an ellipse.
    const std::int64_t w = std::min<std::int64_t>(R - L, cornerWidth);
    const std::int64_t h = std::min<std::int64_t>(B - T, cornerHeight);
    const double rx = double(w) / 2;
    const double ry = double(h) / 2;
    const std::int64_t Rx = RoundHalfDown(rx);
    const std::int64_t Ry = RoundHalfDown(ry);

    // Limits of the straight edges, which are also the centres of the corner ellipses.
    std::int64_t xL = L - 1 + Rx, xR = R - Rx + 1;
    if (xL > xR)
        std::swap(xL, xR);
    std::int64_t yT = T - 1 + Ry, yB = B - Ry + 1;
    if (yT > yB)
        std::swap(yT, yB);
    // The same limits for the shadow, moved by its offset; with no shadow they equal the box's
    // own.
    const std::int64_t xLe = xL + e, xRe = xR + e, yTe = yT + e, yBe = yB + e;
    const std::int64_t Le = L + e, Te = T + e, Re = R + e, Be = B + e;

    // The point of the line at a given x. A vertical segment has no single such point, so the
    // middle of its y range stands in; atHorizontal does the same with the axes exchanged.
    const auto atVertical = [&](std::int64_t x0) {
        WidePoint c{x0, 0};
        if (p1.x == p2.x)
            c.y = (std::int64_t(p1.y) + p2.y) / 2;
        else
            c.y = TruncToInt32((double(x0) - x1) / (x2 - x1) * (y2 - y1) + y1);
        return c;
    };
    const auto atHorizontal = [&](std::int64_t y0) {
        WidePoint c{0, y0};
        if (p1.y == p2.y)
            c.x = (std::int64_t(p1.x) + p2.x) / 2;
        else
            c.x = TruncToInt32((double(y0) - y1) / (y2 - y1) * (x2 - x1) + x1);
        return c;
    };
    // The crossing with a corner ellipse in the direction of travel.
    const auto atCorner = [&](std::int64_t cx, std::int64_t cy) -> std::optional<WidePoint> {
        double xA = 0, xB = 0, yA = 0, yB = 0;
        if (!IntersectLineEllipse(rx, ry, double(cx), double(cy), x1, y1, x2, y2, xA, xB, yA, yB))
            return std::nullopt;
        // IntersectLineEllipse returns the crossing of larger x first, so a line heading left
        // takes the second one.
        const WidePoint c = x2 < x1 ? WidePoint{RoundHalfDown(xB), RoundHalfDown(yB)}
                                    : WidePoint{RoundHalfDown(xA), RoundHalfDown(yA)};
        // Writes even for a crossing that is later turned down, which is why the result means
        // nothing when the method returns false.
        out = CPoint(saturate(c.x), saturate(c.y));
        return c;
    };

    std::optional<WidePoint> found;
    // The box gives the left and top edges, the shadow the right and bottom ones, since it lies
    // lower and further right. For a box 0, 0, 100, 60 with corners of 20 and a shadow of 5, a
    // line from (50, 30) to (150, 30) meets x = 105 at y = 30, within the straight part from 14 to
    // 56, and gives (105, 30).
    if (x2 < L) {
        const WidePoint c = atVertical(L);
        if (yT <= c.y && c.y <= yB)
            found = c;
    }
    if (!found && x2 > Re) {
        const WidePoint c = atVertical(Re);
        if (yTe <= c.y && c.y <= yBe)
            found = c;
    }
    if (!found && y2 < T) {
        const WidePoint c = atHorizontal(T);
        if (xL <= c.x && c.x <= xR)
            found = c;
    }
    if (!found && y2 > Be) {
        const WidePoint c = atHorizontal(Be);
        if (xLe <= c.x && c.x <= xRe)
            found = c;
    }
    if (!found && (x2 <= xL || y2 <= yT)) {
        const auto c = atCorner(xL, yT);
        // The line is crossed with the whole ellipse, but only the quarter facing outwards belongs
        // to the outline, so a crossing beyond the corner's centre is refused.
        if (c && c->x <= xL && c->y <= yT)
            found = c;
    }
    if (!found && (x2 >= xRe || y2 >= yBe)) {
        const auto c = atCorner(xRe, yBe);
        if (c && c->x >= xRe && c->y >= yBe && (c->x <= x2 || c->y <= y2))
            found = c;
    }
    if (!found) {
        // Bottom-left: the shadow's corner is a candidate that the box's own corner may
        // replace when it lies lower.
        std::optional<WidePoint> candidate;
        if (x2 <= xLe || y2 >= yBe) {
            const auto c = atCorner(xLe, yBe);
            if (c && c->x <= xLe && c->y >= yBe)
                candidate = c;
        }
        std::optional<WidePoint> own;
        if (x2 <= xL || y2 >= yB)
            own = atCorner(xL, yB);
        if (!own)
            found = candidate;
        else if (candidate && own->y < candidate->y)
            found = candidate;
        else if (own->x <= xL && own->y >= yB)
            found = own;
    }
    if (!found) {
        // Top-right: the same, comparing x.
        std::optional<WidePoint> candidate;
        if (x2 >= xRe || y2 <= yTe) {
            const auto c = atCorner(xRe, yTe);
            if (c && c->x >= xRe && c->y <= yTe)
                candidate = c;
        }
        std::optional<WidePoint> own;
        if (x2 >= xR || y2 <= yT)
            own = atCorner(xR, yT);
        if (!own)
            found = candidate;
        else if (candidate && own->x < candidate->x)
            found = candidate;
        else if (own->x >= xR && own->y <= yT)
            found = own;
    }
    // The shadow's top edge shows only to the right of the box, so this piece exists only when its
    // straight part reaches past the box's right side. The next test is the same for the shadow's
    // left edge below the box.
    if (!found && y2 < Te && R < xRe) {
        const WidePoint c = atHorizontal(Te);
        if (R <= c.x && c.x <= xRe)
            found = c;
    }
    if (!found && x2 < Le && B < yBe) {
        const WidePoint c = atVertical(Le);
        if (B <= c.y && c.y <= yBe)
            found = c;
    }
    // Just above the shadow's straight right side, the box's own right edge forms the outline; the
    // last test does the same for the bottom edge, left of the shadow's straight part.
    if (!found && x2 > R && yT < yTe) {
        const WidePoint c = atVertical(R);
        if (yT <= c.y && c.y <= yTe)
            found = c;
    }
    if (!found && y2 > B && xL < xLe) {
        const WidePoint c = atHorizontal(B);
        if (xL <= c.x && c.x <= xLe)
            found = c;
    }

    // The crossings were computed on the endless line, so one behind p1 or past p2 is dropped
    // here.
    if (!found || !within(found->x, p1.x, p2.x) || !within(found->y, p1.y, p2.y))
        return false;
    out = CPoint(saturate(found->x), saturate(found->y));
    return true;
}

bool IntersectSegments(CPoint a1, CPoint a2, CPoint b1, CPoint b2, CPoint& out)
{
    const bool aVertical = a1.x == a2.x;
    const bool bVertical = b1.x == b2.x;
    if (aVertical || bVertical) {
        // The crossing lies on the vertical segment's line; it must lie within both
        // segments, in x as well as in y (a horizontal segment's y-range says nothing).
        std::int64_t x = 0;
        std::int64_t y = 0;
        if (aVertical && bVertical) {
            if (a1.x != b1.x)
                return false;
            x = a1.x;
            y = (std::int64_t(b1.y) + b2.y) / 2;
        } else if (aVertical) {
            x = a1.x;
            // The height of the other segment's line at this x, by proportion; whether the point
            // lies on both segments is tested below.
            y = TruncToInt32((double(a1.x) - b1.x) / (double(b2.x) - b1.x) * (double(b2.y) - b1.y) + b1.y);
        } else {
            x = b1.x;
            y = TruncToInt32((double(b1.x) - a1.x) / (double(a2.x) - a1.x) * (double(a2.y) - a1.y) + a1.y);
        }
        out = CPoint(saturate(x), saturate(y));
        return within(y, a1.y, a2.y) && within(y, b1.y, b2.y) && within(x, a1.x, a2.x) && within(x, b1.x, b2.x);
    }

    const double ma = (double(a2.y) - a1.y) / (double(a2.x) - a1.x);
    const double mb = (double(b2.y) - b1.y) / (double(b2.x) - b1.x);
    if (ma == mb)
        return false;
    const double ca = a1.y - a1.x * ma;
    const double cb = b1.y - b1.x * mb;
    // Neither line is vertical here and the slopes differ, so y = ma * x + ca and y = mb * x + cb
    // meet once. For (0, 0)-(10, 10) and (0, 10)-(10, 0), X is (10 - 0) / (1 + 1) = 5 and Y is 5.
    const double X = (cb - ca) / (ma - mb);
    const double Y = X * ma + ca;
    const std::int32_t rx = RoundHalfDown(X);
    out = CPoint(rx, RoundHalfDown(Y));
    // On a line that is not vertical, x alone tells whether the point is between the ends. The
    // rounded x is tested, so a crossing at 10.4 still counts for a segment ending at 10.
    return within(rx, a1.x, a2.x) && within(rx, b1.x, b2.x);
}

float LineAngle(CPoint p1, CPoint p2)
{
    const std::int64_t dx = std::int64_t(p2.x) - p1.x;
    const std::int64_t dy = std::int64_t(p2.y) - p1.y;
    if (dx == 0)
        return dy > 0 ? 90.0f : 270.0f;
    // The sizes of the differences give an angle from 0 to 90, which their signs then place in the
    // right quadrant: dx = -10 and dy = 10 give 45, then 180 - 45 = 135.
    const float ratio = float(std::llabs(dy)) / float(std::llabs(dx));
    const float a = float(std::atan(double(ratio)) * 180.0 / 3.14159265);
    float angle = 0;
    if (dx > 0 && dy >= 0)
        angle = a;
    else if (dx > 0)
        angle = 360.0f - a;
    else if (dy > 0)
        angle = 180.0f - a;
    else
        angle = 180.0f + a;
    // A nearly horizontal line may round up to a whole turn.
    return angle >= 360.0f ? angle - 360.0f : angle;
}

void FillQuad(DrawContext& dc, CPoint p1, CPoint p2, CPoint p3, CPoint p4, COLORREF lineColour, int lineWidth)
{
    const CPoint corners[] = {p1, p2, p3, p4};
    fillPolygon(dc, corners, lineColour, lineWidth, RGB(255, 255, 255));
}

void FillTriangle(DrawContext& dc, CPoint p1, CPoint p2, CPoint p3, COLORREF lineColour, COLORREF fillColour)
{
    const CPoint corners[] = {p1, p2, p3};
    fillPolygon(dc, corners, lineColour, 1, fillColour);
}

void DrawArrowHead(DrawContext& dc, CPoint tip, CPoint towards, int length, int width, int indent,
    COLORREF lineColour, COLORREF fillColour)
{
    // The halving is in whole numbers, so a width of 9 counts as 4 on each side; an indent of 50
    // then makes it 4 * 1.5 = 6.
    const double half = double(width / 2) * (double(indent) / 100.0 + 1.0);
    const float alpha = LineAngle(tip, towards);

    // The base point, `length` back along the line.
    const double dx = double(towards.x) - tip.x;
    const double dy = double(towards.y) - tip.y;
    const double distance = std::hypot(dx, dy);
    double sx = tip.x;
    double sy = tip.y;
    if (distance > 0) {
        // Scales the direction to the wanted length: from tip (0, 0) towards (30, 40) with length
        // 10, the distance is 50 and the base point (6, 8).
        sx += dx * length / distance;
        sy += dy * length / distance;
    } else {
        // No direction: the head points down, as the angle of two equal points says.
        const int k = TrigIndexOfDegrees(alpha);
        sx += CosTable()[std::size_t(k)] * length;
        sy += SinTable()[std::size_t(k)] * length;
    }

    // Without indent the two corners stand square to the line; an indent swings both away from the
    // tip by that many degrees. For an angle of 90 and an indent of 30 they lie at 30 and 150.
    const double w1 = raisedToNonNegative(double(alpha) - 90 + indent);
    const double w2 = loweredToAtMost359(double(alpha) + 90 - indent);
    const auto corner = [&](double angle) {
        const auto k = std::size_t(TrigIndexOfDegrees(angle));
        return CPoint(TruncToInt32(CosTable()[k] * half + sx), TruncToInt32(SinTable()[k] * half + sy));
    };
    const CPoint c1 = corner(w1);
    const CPoint c2 = corner(w2);

    // Without indent the base point lies on the side between the corners, so three points are
    // enough.
    if (indent == 0) {
        FillTriangle(dc, tip, c1, c2, lineColour, fillColour);
        return;
    }
    // The base point goes between the two corners, so the outline runs in to it and out again,
    // which makes the notch.
    const CPoint head[] = {tip, c1, CPoint(TruncToInt32(sx), TruncToInt32(sy)), c2};
    fillPolygon(dc, head, lineColour, 1, fillColour);
}
