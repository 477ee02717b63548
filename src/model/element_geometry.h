#pragma once
// Geometry shared by the boxes of the diagram (entities, UML classes, associations, and
// the illustrations, sized and snapped alike): the margins by which a box grows so that
// its texts fit in a presentation, the measured size of a text, grid snapping of a point,
// the document's drawing metrics, resize handles and their cursors.
#include <QString>

#include "model/model_settings.h"
#include "model/services/view_context.h"
#include "platform/geometry.h"

class CDrawObj;
class CDrawTexte;
class CZizarirDoc;
class DrawContext;

// Whether a window shows data types.
bool TypesShownIn(const ViewContext* view);

// How far a box grows on each side; a box is sized for the MCD without data types and
// drawn in a larger box, centred on it, in the other presentations.
struct TextMargins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const TextMargins&, const TextMargins&) = default;
};

// The rectangle with its left and top moved out by the first margins and its right and
// bottom by the others.
CRect GrowRect(CRect r, const TextMargins& margins);

// The measured size of a text (width and height at zoom 100) in a presentation, with or
// without the data-type column; (0, 0) for a missing text or one the window cannot measure.
CSize MeasuredTextSize(CDrawTexte* text, ViewContext* view, int presentation, bool types);

// The document's drawing metrics (sizes in pixels at 100 %).
const DrawingMetrics& DocumentMetrics(const CZizarirDoc* doc);
int MetricEntry(const CZizarirDoc* doc, int entry);

// A fixed size of the drawing scaled as the document's sizes are while a picture is
// exported at a higher resolution; the size itself at 100 %.
int ExportScaled(const CZizarirDoc* doc, int size);

// The point moved to the document's grid when snapping is on: the step is the grid, or
// half of it with the half grid; each coordinate goes down to the multiple below, or up
// to the next one when its remainder exceeds half a step.
CPoint SnapPointToGrid(const CZizarirDoc* doc, CPoint p);

// Whether any part of a logical rectangle lies inside the context's clip box.
bool IsRectVisible(const DrawContext& dc, const CRect& r);

// Which edges a resize by handle `handle` (1 bottom-right ... 8 right-centre) may move to
// make room; any other value moves the right and the bottom edges.
struct MovableEdges {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
};
MovableEdges MovableEdgesOf(int handle);

// The drawing entry of the inheritance node and the rule: nothing when the element is
// hidden, off the clip or asked for a shadow in UML; else the base drawing, then the
// element's own with a pen one unit wide.
void DrawThinPenElement(CDrawObj& element, ViewContext* view, DrawContext& dc, bool shadow);

// Handle `handle` of a box: 1 bottom-right, 2 bottom-middle, 3 bottom-left, 4 left-middle,
// 5 top-left, 6 top-middle, 7 top-right, 8 right-middle (any other number: 1).
CPoint BoxHandle(const CRect& box, int handle);
// The resize cursor of a box's handle `handle` (1 bottom-right ... 8 right-centre).
QString BoxHandleCursor(int handle);

// Widen or heighten `r` to `needed` by moving the edges the handle moves; a negative need
// sets no rule.
void EnsureWidth(CRect& r, int needed, const MovableEdges& edges);
void EnsureHeight(CRect& r, int needed, const MovableEdges& edges);

// `r` with left <= right and top <= bottom.
CRect Normalised(CRect r);

// Moves the edges handle `handle` stands for to `point` (any other number acts as 1).
void MoveBoxHandle(CRect& box, int handle, CPoint point);
// Whether a query rectangle meets the box (a box of no width or height counts as one unit).
bool BoxIntersects(const CRect& box, const CRect& query);
// The squared distance from a point to the box, 0 inside.
int BoxDistance(const CRect& box, CPoint point);
// After its box moved or changed size: drops the layout caches of the element and of its
// texts (not their text layouts).
void ResetBoxLayout(CDrawObj& element);
// The cursor of a box's handle in an MCD window; none in a UML or MLD window.
QString McdBoxHandleCursor(const ViewContext* view, int handle);
