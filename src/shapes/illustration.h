#pragma once
// What the illustration shapes (rectangle, ellipse, text block, pencil stroke, picture,
// presenter figure) share: the outline style codes, the visibility rule, the view mask of
// a new shape, and the minimum size of the shapes drawn inside a box (their moves, hit
// test and distance are the box geometry of model/element_geometry.h).
#include <QString>

#include <cstdint>

#include "platform/gdi_types.h"
#include "platform/geometry.h"

class CDrawObj;
class CZizarirDoc;
class DrawContext;
class GdiPen;
class ViewContext;

// The dash unit of dotted and dashed outlines, and the margins the shapes keep.
constexpr int kPasTiret = 5;
constexpr int kMargeTexte = 5;
constexpr int kMargeTrait = 14;

// The pen style of an outline style code: 0 solid, 1 dotted, 2 dash-dot-dot, 3 dash-dot,
// 4 dashed; any other code draws solid.
std::uint32_t PenStyleOfLineStyle(int code);

// Whether a window shows an illustration: its illustrations switch is on (or there is no
// window), the element belongs to the window's urbanisation view and is not hidden in the
// logical model.
bool IllustrationShown(CDrawObj& element, ViewContext* view);

// A new shape belongs to the urbanisation views of the document's active window, without
// the global one.
void TakeActiveViewMask(CDrawObj& element, CZizarirDoc* doc);

// Writes a colour into the pens (or fills) of the three presentations and marks the
// document modified.
void SetPenColourEverywhere(CDrawObj& element, COLORREF colour);
void SetFillColourEverywhere(CDrawObj& element, COLORREF colour, bool second);

// ---- Box geometry -------------------------------------------------------------------------
// Keeps a box at least `width` by `height` after a move of `handle`: the edges on the
// handle's side give way; the middle handles leave the other dimension alone. Last, an
// edge that crossed its opposite is put back on it.
void EnforceBoxMinimum(CRect& box, int handle, int width, int height);

class Archive;

// Pens PS_INSIDEFRAME in black, fills solid white: how every shape starts.
void InitIllustrationPens(CDrawObj& element);
// The outline colour into the working pen and the three presentation pens, the fill colour
// into the two working fills and the six presentation fills.
void TakeShapeColours(CDrawObj& element, COLORREF outline, COLORREF fill);
// Reads the four edges of a box (left, top, right, bottom).
void ReadBox(Archive& ar, CRect& box);
// Where a rectangle or an ellipse anchors its texts: the middle height, and right − 5 for
// right alignment, the middle when centred, left + 5 otherwise.
CPoint PlainBoxTextAnchor(const CRect& box, int alignment);
