#pragma once
// Plane geometry on the diagram's integer coordinates (x to the right, y downwards; angles
// in degrees from the positive x axis towards the positive y axis): clipping, distances,
// where a link leaves an element's outline, crossings, directions, and three small filled
// painters (four-sided patch, triangle, arrow head).
#include "platform/gdi_types.h"
#include "platform/geometry.h"

class DrawContext;

// Distance of a point to a segment, and the foot of the perpendicular.
struct SegmentDistance {
    double distance = 19999.0;
    CPoint foot;
};

// Where the segment p1-p2 crosses the boundary of `rect` (Cohen-Sutherland, with all four
// edges inside for the crossing): true with `out` the crossing, on the side of p2 when
// both ends are outside. False, `out` = (0, 0), when both ends lie inside the rectangle
// (right and bottom edges excluded there) or the segment misses it.
bool ClipSegmentToRect(CPoint p1, CPoint p2, const CRect& rect, CPoint& out);

// 19999.0 and foot A when A = B or when the foot of the perpendicular falls outside A-B,
// however close P is to an end: callers test "distance below a small tolerance".
SegmentDistance DistancePointSegment(int px, int py, int ax, int ay, int bx, int by);

// Crossings of the line through (x1, y1) and (x2, y2) with the ellipse of half axes rx,
// ry centred at (cx, cy): 1 with (xA, yA) the crossing of larger x and (xB, yB) the other;
// 0 for no crossing or a tangent. A vertical line is tilted by 0.1 in x.
int IntersectLineEllipse(double rx, double ry, double cx, double cy, double x1, double y1, double x2,
    double y2, double& xA, double& xB, double& yA, double& yB);

// Where the segment from p1 (inside) to p2 (outside) leaves the outline of the rectangle
// with corners rounded by an ellipse of cornerWidth × cornerHeight, together with its
// shadow (the same outline moved right and down by `shadow`). False when no such point
// lies between p1 and p2; `out` then means nothing.
bool IntersectLineRoundRect(CPoint p1, CPoint p2, const CRect& rect, int cornerWidth, int cornerHeight,
    int shadow, CPoint& out);

// Whether the segments a1-a2 and b1-b2 cross, with `out` the crossing; parallel and
// collinear segments give false. `out` may be written also when the answer is false.
bool IntersectSegments(CPoint a1, CPoint a2, CPoint b1, CPoint b2, CPoint& out);

// Direction of the line from p1 to p2 in [0, 360); 270 for two equal points.
float LineAngle(CPoint p1, CPoint p2);

// A white four-sided patch outlined by a solid pen of lineWidth and lineColour.
void FillQuad(DrawContext& dc, CPoint p1, CPoint p2, CPoint p3, CPoint p4, COLORREF lineColour,
    int lineWidth);
// A triangle filled with fillColour and outlined by a solid one-pixel pen of lineColour.
void FillTriangle(DrawContext& dc, CPoint p1, CPoint p2, CPoint p3, COLORREF lineColour, COLORREF fillColour);
// A filled arrow head whose tip is `tip`, pointing away from `towards`: its base lies
// `length` back along the line, `width` wide; a positive indent (percent, 0 to 90) widens
// it and sweeps its corners back, notching it at the base.
void DrawArrowHead(DrawContext& dc, CPoint tip, CPoint towards, int length, int width, int indent,
    COLORREF lineColour, COLORREF fillColour);

// The rounding of these helpers: the integer part, plus one when the fraction is above
// 0.5 (2.5 gives 2); negative values are only truncated. Out of range saturates.
std::int32_t RoundHalfDown(double v);
// Truncation toward zero that saturates at the int32 range (NaN gives 0).
std::int32_t TruncToInt32(double v);
