#pragma once
// Room for an element placed by the program (an association inserted by the link tool, the
// associations of a transformed association): away from the shapes and labels the window
// shows, with room around it for the labels of the links it will take.
#include <QList>

#include "platform/geometry.h"

class CDrawObj;
class CZizarirDoc;
class ViewContext;

// Room kept between a placed element and the shapes around it: a cardinality label fits
// between them.
constexpr int CLEAR_PLACEMENT_MARGIN = 40;

// The union of the rectangles of an element and of its texts in the window; the unset
// rectangle when none is shown.
CRect ShownBounds(CDrawObj* element, ViewContext* view);

// The offset that moves `box` to the nearest place where, grown by `margin`, it meets no
// rectangle of an element the window shows (links, lines and arrows, which may be crossed,
// left out), other than those of `ignored` and their texts: in steps of `step`, never past
// the sheet's top and left edges, its centre inside `area` unless that is the unset
// rectangle. (0, 0) when the box is clear where it is or no clear place lies within reach.
CSize ClearPlacementOffset(CZizarirDoc& doc, ViewContext* view, const CRect& box, int step,
                           const QList<CDrawObj*>& ignored, int margin = CLEAR_PLACEMENT_MARGIN,
                           const CRect& area = CRect(-9999, -9999, -9999, -9999));

// Moves `element` (with its texts) by that offset; true when it moved.
bool MoveToClearPlace(CZizarirDoc& doc, ViewContext* view, CDrawObj* element, const QList<CDrawObj*>& ignored,
                      int margin = CLEAR_PLACEMENT_MARGIN, const CRect& area = CRect(-9999, -9999, -9999, -9999));
