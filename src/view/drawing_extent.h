#pragma once
// The union of the rectangles of the elements a window shows, in model units, as printing
// and the picture export crop the drawing to it.
#include <algorithm>

#include "model/draw_obj.h"

struct DrawingExtent {
    int left = -1, top = -1, right = 0, bottom = 0; // left and top stay -1 when nothing shows
};

// `viewsOnly`: leave out what the window's urbanisation views hide too.
template <class Elements>
DrawingExtent MeasureDrawing(const Elements& elements, ViewContext* view, bool viewsOnly)
{
    DrawingExtent x;
    for (CDrawObj* e : elements) {
        if (!e->IsVisible(view) || (viewsOnly && !e->IsShownInView(view)))
            continue;
        const CRect r = e->GetRect(view);
        // A rectangle without area holds nothing drawn (an empty text at its owner's
        // corner, or at the sheet's origin): it does not widen the drawing.
        if (IsSentinel(r) || r.right <= r.left || r.bottom <= r.top)
            continue;
        if (x.left == -1 || r.left < x.left)
            x.left = r.left;
        if (x.top == -1 || r.top < x.top)
            x.top = r.top;
        x.right = std::max(x.right, r.right);
        x.bottom = std::max(x.bottom, r.bottom);
    }
    return x;
}
