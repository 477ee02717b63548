/*
 * Computes the corners of a folded note and paints it in layers: the filled outline, then the grey
 * fold, then the pen lines over both. The shadow pass stops after the first layer.
 */
#include "mcd/note_shape.h"

#include "model/draw_obj.h"
#include "platform/draw_context.h"

namespace {

constexpr COLORREF kFoldColour = 0xC4C4C4;

} // namespace

// Corners run clockwise from the top left. A box from (0,0) to (100,60) with a fold of 10 gives
// (0,0), (90,0), (100,10), (100,60), (0,60), and NoteFold gives (90,0), (100,10), (90,10).
std::array<CPoint, 5> NoteOutline(const CRect& b, int f)
{
    return {CPoint(b.left, b.top), CPoint(b.right - f, b.top), CPoint(b.right, b.top + f), CPoint(b.right, b.bottom),
            CPoint(b.left, b.bottom)};
}

std::array<CPoint, 3> NoteFold(const CRect& b, int f)
{
    return {CPoint(b.right - f, b.top), CPoint(b.right, b.top + f), CPoint(b.right - f, b.top + f)};
}

void DrawFoldedNote(CDrawObj& element, ViewContext* view, DrawContext& dc, const CRect& box, int fold, bool shadow)
{
    GdiBrush fill;
    // Leaves before anything is selected, so the context needs no restoring.
    if (!element.CreateFillBrush(view, dc, fill, shadow))
        return;
    const std::array<CPoint, 5> outline = NoteOutline(box, fold);
    const std::array<CPoint, 3> corner = NoteFold(box, fold);
    // With a null pen, Polygon fills without drawing a border.
    const GdiPen previousPen = dc.SelectPen(GdiPen::null());
    const GdiBrush previousBrush = dc.SelectBrush(fill);
    dc.Polygon(outline);
    if (!shadow) {
        dc.SelectBrush(GdiBrush::solid(kFoldColour));
        dc.Polygon(corner);
        GdiPen pen;
        if (element.IsOutlineShown() && element.CreateOutlinePen(view, dc, pen, false)) {
            dc.SelectPen(pen);
            element.BeginEmphasis(view, dc, false);
            // Polyline does not close a figure, so the first corner is repeated at the end.
            const std::array<CPoint, 6> closed = {outline[0], outline[1], outline[2], outline[3], outline[4], outline[0]};
            dc.Polyline(closed);
            const std::array<CPoint, 4> foldClosed = {corner[0], corner[1], corner[2], corner[0]};
            dc.Polyline(foldClosed);
            element.EndEmphasis(dc);
        }
    }
    dc.SelectBrush(previousBrush);
    dc.SelectPen(previousPen);
}
