#pragma once
// Breaking a link: a new free bend node, of the link's own class, chained between two
// consecutive nodes at a point. The link tool breaks where the user releases the button
// (and, when no link is near, breaks lines and arrows itself); a link drawn on top of a
// parallel one breaks itself to move aside.
#include "platform/geometry.h"

class CDrawArc;
class CDrawObj;
class CDrawTrait;
class CZizarirDoc;
class ViewContext;

// A point is near a segment below this distance (exactly this far is not near).
constexpr double LINK_BREAK_TOLERANCE = 5.0;

// The link segment nearest to a point.
struct LinkSegmentHit {
    CDrawArc* node = nullptr; // the node the segment starts at; its next node ends it
    CPoint foot;              // the foot of the perpendicular from the point
    double distance = 999999999.0;
};

// Among the links the window shows (every link class but the UML generalisation link),
// the segment whose line passes nearest to `point`, whatever the distance; a point
// beyond a segment's ends is not near it. `node` is null when the document has no
// link of two nodes or more.
LinkSegmentHit FindLinkSegmentAt(CZizarirDoc& doc, ViewContext* view, const CPoint& point);

// A new free node of the class a stored link kind is made with, as new links of that
// class are made; a plain link node for any other kind.
CDrawArc* MakeLinkNode(CZizarirDoc* doc, int kind);

// Breaks a link at `point`: with `segment` given, between it and its next node, at
// `point`; otherwise at the foot of the perpendicular on the nearest segment, when the
// point is less than LINK_BREAK_TOLERANCE from it. The new node is added to the
// document, free, at the point moved onto the grid when the document snaps, and its
// window's elements are laid out again. Answers the new node, or null when nothing was
// broken (no segment near enough, or `segment` is the tail of its chain).
CDrawArc* BreakLinkAtPoint(CZizarirDoc& doc, ViewContext* view, const CPoint& point, CDrawArc* segment = nullptr);

// Among the lines and arrows, the piece whose line passes nearest to `point`, whatever the
// distance; `node` is the vertex the piece starts at, null without any line.
struct LineSegmentHit {
    CDrawTrait* node = nullptr;
    CPoint foot;
    double distance = 999999999.0;
};
LineSegmentHit FindLineSegmentAt(CZizarirDoc& doc, ViewContext* view, const CPoint& point);

// Breaks a line or an arrow at the foot of the perpendicular on its nearest piece, when
// `point` is less than LINK_BREAK_TOLERANCE from it: a new vertex of the same class, with
// the line's look, at the foot moved onto the grid when the document snaps. Null when no
// piece is near enough.
CDrawTrait* BreakLineAtPoint(CZizarirDoc& doc, ViewContext* view, const CPoint& point);

// The break command at a point: a link first (between `segment` and its next node when a
// segment is given), else, unless `noLines`, a line or an arrow. With `select` the new
// node becomes the window's only selected element. Answers the new node or null.
CDrawObj* BreakAtPoint(CZizarirDoc& doc, ViewContext* view, const CPoint& point, bool noLines, bool select,
                       CDrawArc* segment = nullptr);

// Moves the link of `node` aside by three grid steps, down or right (`direction` true) or
// up or left: a link with bends moves the bend after `node`; a straight link gets a new
// bend at its middle, moved.
void SeparateParallelLink(CZizarirDoc& doc, ViewContext* view, CDrawArc* node, bool direction);
