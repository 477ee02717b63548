/*
 * Keeps an ellipse as an outlined box and leaves records, defaults and drawing to the routines
 * shared by such shapes. What it adds is the choice of its own document settings, its counter and
 * the point where a link meets its curved border.
 */
#include "shapes/draw_ellipse.h"

#include "common/constants.h"
#include "common/geometry_helpers.h"
#include "model/element_geometry.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "shapes/illustration.h"

CDrawEllipse::CDrawEllipse() { InitOutlined(DrawKind::Ellipse); }

CDrawEllipse::CDrawEllipse(CZizarirDoc* doc, const CRect& r)
    : CDrawEllipse()
{
    const ModelSettings* s = doc ? &doc->m_settings : nullptr;
    // Without a document the shared default values are used, and TakeDefaults receives the null
    // pointer.
    TakeDefaults(doc, r,
                 s ? ShapeDefaults{s->EllipseEpaisseur, s->EllipseStyle, s->EllipseEpaisseurOmbre, s->EllipseCouleurOmbre,
                                   s->EllipseCouleurContour, s->EllipseCouleurFond, s->EllipseAfficherContour != 0,
                                   s->EllipseAfficherFond != 0}
                   : ShapeDefaults{});
}

void CDrawEllipse::Serialize(Archive& ar)
{
    SerializeOutlined(ar, nullptr);
    if (ar.IsLoading())
        CDrawEllipse::NoteRecordRead();
}

void CDrawEllipse::NoteRecordRead()
{
    if (m_pDoc)
        ++m_pDoc->m_compteurs[CZizarirDoc::CompteurEllipse];
}

CDrawObj* CDrawEllipse::CopyTo(CDrawObj* target, CloneList& list)
{
    if (target)
        return nullptr;
    return MakeClone<CDrawEllipse>(list);
}

void CDrawEllipse::DrawObject(ViewContext* view, DrawContext& dc, bool shadow)
{
    CDrawObj::DrawObject(view, dc, shadow);
    DrawPlainBox(*this, view, dc, shadow, {nEpaisseur, nStyle, nOmbre, crOmbre, 0, true});
}

bool CDrawEllipse::GetBorderPoint(ViewContext*, const CPoint& inner, const CPoint& outer, CPoint& out, bool shadow)
{
    const CRect box = Normalised(rect);
    // An ellipse is a rounded rectangle whose corners are as wide and as high as the box itself: a
    // 100 by 60 box gets 100 by 60 corners.
    return IntersectLineRoundRect(inner, outer, box, box.Width(), box.Height(),
        shadow && IsFillShown() ? nOmbre : 0, out);
}

int CDrawEllipse::GetType() const { return DrawType::Ellipse; }
