/*
 * Common rules for the illustration shapes, applied from outside through a reference to the
 * element. They cover its starting pens and fills, colour changes, visibility, view membership,
 * and the geometry of shapes held in a box. Starting values go to the working and presentation
 * pens and fills together, whereas later colour changes touch the three presentations only and
 * mark the document modified.
 */
#include "shapes/illustration.h"

#include <cstdint>

#include "model/draw_obj.h"
#include "model/element_geometry.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"

std::uint32_t PenStyleOfLineStyle(int code)
{
    switch (code) {
    case 1: return PS_DOT;
    case 2: return PS_DASHDOTDOT;
    case 3: return PS_DASHDOT;
    case 4: return PS_DASH;
    default: return PS_SOLID;
    }
}

bool IllustrationShown(CDrawObj& element, ViewContext* view)
{
    // With no view, illustrations count as switched on; the two element tests still have to pass.
    const bool illustrations = !view || view->m_bAfficherTitre;
    return illustrations && element.IsInActiveView(view) && element.IsShownInMld(view);
}

void TakeActiveViewMask(CDrawObj& element, CZizarirDoc* doc)
{
    if (!doc)
        return;
    // Clearing bit 0 turns a view mask of 5 into 4. Without an active view the element's mask is
    // left alone.
    if (ViewContext* view = doc->GetActiveView())
        element.m_nMasqueVues = view->m_nMasqueVues & ~1;
}

void SetPenColourEverywhere(CDrawObj& element, COLORREF colour)
{
    element.m_logpenMCD.lopnColor = element.m_logpenUML.lopnColor = element.m_logpenMLD.lopnColor = colour;
    if (element.m_pDoc)
        element.m_pDoc->SetModifiedFlag();
}

void SetFillColourEverywhere(CDrawObj& element, COLORREF colour, bool second)
{
    if (second)
        element.m_logbrush2MCD.lbColor = element.m_logbrush2UML.lbColor = element.m_logbrush2MLD.lbColor = colour;
    else
        element.m_logbrushMCD.lbColor = element.m_logbrushUML.lbColor = element.m_logbrushMLD.lbColor = colour;
    if (element.m_pDoc)
        element.m_pDoc->SetModifiedFlag();
}

void EnforceBoxMinimum(CRect& r, int handle, int width, int height)
{
    // The edge opposite the handle stays put. For a box from 100 to 120 and a minimum width of 40,
    // handle 3 moves the left edge to 80, while handle 1 moves the right edge to 140.
    if (r.right - r.left < width) {
        if (handle == 3 || handle == 4 || handle == 5)
            r.left = r.right - width;
        else if (handle != 2 && handle != 6)
            r.right = r.left + width;
    }
    if (r.bottom - r.top < height) {
        if (handle == 5 || handle == 6 || handle == 7)
            r.top = r.bottom - height;
        else if (handle != 4 && handle != 8)
            r.bottom = r.top + height;
    }
    // Still needed for handles 2 and 6, which skip the width correction: an inverted box collapses
    // to zero width. The same goes for height with handles 4 and 8.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
}

void InitIllustrationPens(CDrawObj& e)
{
    for (LOGPEN* pen : {&e.m_logpen, &e.m_logpenMCD, &e.m_logpenUML, &e.m_logpenMLD}) {
        pen->lopnStyle = PS_INSIDEFRAME;
        pen->lopnWidth = {1, 1};
        pen->lopnColor = 0;
    }
    TakeShapeColours(e, 0, 0xFFFFFF);
    for (LOGBRUSH* b : {&e.m_logbrush, &e.m_logbrush2, &e.m_logbrushMCD, &e.m_logbrush2MCD, &e.m_logbrushUML,
                        &e.m_logbrush2UML, &e.m_logbrushMLD, &e.m_logbrush2MLD}) {
        b->lbStyle = BS_SOLID;
        b->lbHatch = 0;
    }
}

void TakeShapeColours(CDrawObj& e, COLORREF outline, COLORREF fill)
{
    for (LOGPEN* pen : {&e.m_logpen, &e.m_logpenMCD, &e.m_logpenUML, &e.m_logpenMLD})
        pen->lopnColor = outline;
    for (LOGBRUSH* b : {&e.m_logbrush, &e.m_logbrush2, &e.m_logbrushMCD, &e.m_logbrush2MCD, &e.m_logbrushUML,
                        &e.m_logbrush2UML, &e.m_logbrushMLD, &e.m_logbrush2MLD})
        b->lbColor = fill;
}

void ReadBox(Archive& ar, CRect& box)
{
    box.left = ar.ReadCoordinate();
    box.top = ar.ReadCoordinate();
    box.right = ar.ReadCoordinate();
    box.bottom = ar.ReadCoordinate();
}

CPoint PlainBoxTextAnchor(const CRect& b, int alignment)
{
    // For a box from 10 to 110 across, the anchor is at 15, 105 or 60 for left, right or centre.
    int x = b.left + 5;
    if (alignment == int(TA_RIGHT))
        x = b.right - 5;
    else if (alignment == int(TA_CENTER))
        x = (b.left + b.right) / 2;
    return CPoint(x, (b.top + b.bottom) / 2);
}
