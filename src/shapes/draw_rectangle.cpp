/*
 * Draws and stores a box with optionally rounded corners, leaving outline, fill, shadow and common
 * record to COutlinedBox and the shared box helpers. What it adds is the corner rounding, which
 * therefore has to be carried through creation, record, drawing, border points and scaling alike.
 */
#include "shapes/draw_rectangle.h"

#include "common/constants.h"
#include "common/geometry_helpers.h"
#include "model/element_geometry.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "shapes/illustration.h"

CDrawRectangle::CDrawRectangle() { InitOutlined(DrawKind::Rectangle); }

CDrawRectangle::CDrawRectangle(CZizarirDoc* doc, const CRect& r)
    : CDrawRectangle()
{
    const ModelSettings* s = doc ? &doc->m_settings : nullptr;
    // Without a document the plain ShapeDefaults apply and the corners stay square.
    TakeDefaults(doc, r,
                 s ? ShapeDefaults{s->RectangleEpaisseur, s->RectangleStyle, s->RectangleEpaisseurOmbre, s->RectangleCouleurOmbre,
                                   s->RectangleCouleurContour, s->RectangleCouleurFond, s->RectangleAfficherContour != 0,
                                   s->RectangleAfficherFond != 0}
                   : ShapeDefaults{});
    if (doc)
        nArrondi = doc->m_settings.RectangleArrondi;
}

void CDrawRectangle::Serialize(Archive& ar)
{
    // The rounding belongs to this class, so its address is handed to the shared record code to be
    // written or filled in.
    SerializeOutlined(ar, &nArrondi);
    if (ar.IsLoading())
        CDrawRectangle::NoteRecordRead();
}

void CDrawRectangle::NoteRecordRead()
{
    if (m_pDoc)
        ++m_pDoc->m_compteurs[CZizarirDoc::CompteurRectangle];
}

CDrawObj* CDrawRectangle::CopyTo(CDrawObj* target, CloneList& list)
{
    if (target)
        return nullptr;
    return MakeClone<CDrawRectangle>(list);
}

void CDrawRectangle::DrawObject(ViewContext* view, DrawContext& dc, bool shadow)
{
    CDrawObj::DrawObject(view, dc, shadow);
    DrawPlainBox(*this, view, dc, shadow, {nEpaisseur, nStyle, nOmbre, crOmbre, nArrondi, false});
}

bool CDrawRectangle::GetBorderPoint(ViewContext*, const CPoint& inner, const CPoint& outer, CPoint& out, bool shadow)
{
    // The shadow widens the border only when the fill is shown. One rounding value serves both
    // axes of the corner.
    return IntersectLineRoundRect(inner, outer, Normalised(rect), nArrondi, nArrondi,
        shadow && IsFillShown() ? nOmbre : 0, out);
}

int CDrawRectangle::GetType() const { return DrawType::Rectangle; }

void CDrawRectangle::SavePenWidths()
{
    COutlinedBox::SavePenWidths();
    // The base class does not know the rounding; without this copy a restored shape would keep
    // scaled corners.
    nArrondiSauve = nArrondi;
}

void CDrawRectangle::RestorePenWidths()
{
    COutlinedBox::RestorePenWidths();
    nArrondi = nArrondiSauve;
}

void CDrawRectangle::ScalePenWidths(double factor)
{
    COutlinedBox::ScalePenWidths(factor);
    nArrondi = ScaleSize(nArrondi, factor);
}
