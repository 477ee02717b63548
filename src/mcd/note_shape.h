#pragma once
// The folded note that rules and the UML form of inheritance constraints are drawn as: a
// box whose top-right corner is folded down over a grey triangle.
#include <array>

#include "platform/geometry.h"

class CDrawObj;
class DrawContext;
class ViewContext;

// The five corners of the note's outline: top-left, the fold's two ends, bottom-right,
// bottom-left.
std::array<CPoint, 5> NoteOutline(const CRect& box, int fold);
// The fold's triangle.
std::array<CPoint, 3> NoteFold(const CRect& box, int fold);

// Draws `element` as a note on `box`: the outline filled with the element's fill brush
// (the shadow's in the shadow pass); in the normal pass the fold filled grey and, when the
// element shows its outline, the outline and the fold drawn with its pen between its
// emphasis marks. Nothing more once a brush or a pen cannot be made.
void DrawFoldedNote(CDrawObj& element, ViewContext* view, DrawContext& dc, const CRect& box, int fold, bool shadow);
