/*
 * Gives box-based shapes their geometry, and draws, scales and stores the outlined ones. Edits
 * write straight to the shared `rect`, then call ResetBoxLayout so that nothing laid out for the
 * old box is kept. Drawing passes through PlainBoxDrawn, which decides whether a pass has anything
 * to show, and DrawPlainBox, which paints one pass, shadow or normal. For a scaled export the
 * calls must come in the order save, scale, restore, each override running its base version first.
 */
#include "shapes/box_shape.h"

#include "common/pen_helpers.h"
#include "model/element_geometry.h"
#include "platform/draw_context.h"
#include "model/draw_texte.h"
#include "model/model_settings.h"
#include "model/services/view_context.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "shapes/illustration.h"

CBoxShape::CBoxShape(CZizarirDoc* doc, int kind)
    : CDrawObj(doc, kind)
{
}

// Works on a copy, so `rect` keeps its place. With widening and a shadow of 5, a box (10, 20, 110,
// 70) first becomes (10, 20, 111, 71), then moves by 6 to (16, 26, 117, 77).
CRect CBoxShape::DrawnRect(int shadowSize, bool widen) const
{
    CRect r = rect;
    if (widen) {
        ++r.right;
        ++r.bottom;
    }
    if (shadowSize > 0)
        r.OffsetRect(shadowSize + 1, shadowSize + 1);
    return r;
}

bool CBoxShape::IsInSelection(ViewContext* view) { return view && view->IsSelected(this); }

void CBoxShape::MoveBy(const CSize& offset, ViewContext* view)
{
    // A null move leaves before the layout is reset and the base class is told, so it changes
    // nothing.
    if (offset == CSize())
        return;
    rect.OffsetRect(offset);
    ResetBoxLayout(*this);
    CDrawObj::MoveBy(offset, view);
}

void CBoxShape::MoveHandleTo(int handle, const CPoint& point, ViewContext* view)
{
    MoveBoxHandle(rect, handle, point);
    ResetBoxLayout(*this);
    CDrawObj::MoveHandleTo(handle, point, view);
}

bool CBoxShape::IsSelectable(ViewContext* view) { return IllustrationShown(*this, view); }
bool CBoxShape::IsVisible(ViewContext* view) { return IllustrationShown(*this, view); }
bool CBoxShape::IsShownInView(ViewContext* view) { return !view || view->m_bAfficherTitre; }
bool CBoxShape::IsShownWithIllustrations(ViewContext* view) { return IsShownInView(view); }

// Without a document the visibility test runs with a null view.
bool CBoxShape::IsLinkable() { return IsVisible(m_pDoc ? m_pDoc->GetActiveView() : nullptr); }

bool CBoxShape::IntersectsRect(const CRect& query, ViewContext*, int*) { return BoxIntersects(rect, query); }

int CBoxShape::GetHandleCount() { return 8; }
CPoint CBoxShape::GetHandle(int index) { return BoxHandle(rect, index); }
QString CBoxShape::GetHandleCursor(int index) { return BoxHandleCursor(index); }

void CBoxShape::CalcRects(ViewContext*, RectSet& rects)
{
    // The copy is normalised before the shadow is added, since `rect` may be stored with its sides
    // swapped.
    CRect box = Normalised(rect);
    AddShadowToRect(box);
    rects.fill(box);
}

bool CBoxShape::MustBeRemovedWith(ViewContext*, CDrawObj*, CDrawObj* other) { return other == nullptr; }

bool CBoxShape::AcceptsLinkedSelection(ViewContext* view, CDrawObj*, CDrawObj* from)
{
    return !view || !from || from->m_nKind == m_nKind;
}

int CBoxShape::DistanceTo(const CPoint& point, ViewContext*) { return BoxDistance(rect, point); }
CPoint CBoxShape::GetCentre(ViewContext*) { return SnapPointToGrid(m_pDoc, rect.CenterPoint()); }

void CBoxShape::SetPenColour(ViewContext*, COLORREF colour) { SetPenColourEverywhere(*this, colour); }
void CBoxShape::SetFillColour(ViewContext*, COLORREF colour) { SetFillColourEverywhere(*this, colour, false); }
void CBoxShape::SetFill2Colour(ViewContext*, COLORREF colour) { SetFillColourEverywhere(*this, colour, true); }

QString CBoxShape::GetShortLabel(CUnParametre* item) { return item ? item->strNom : QString(); }

void CBoxShape::SavePenWidths()
{
    CDrawObj::SavePenWidths();
    rectSauve = rect;
}

// Copies the saved box back instead of dividing by the factor, so no rounding error stays in the
// drawing. Needs an earlier SavePenWidths; a second save overwrites the first.
void CBoxShape::RestorePenWidths()
{
    CDrawObj::RestorePenWidths();
    rect = rectSauve;
    ResetBoxLayout(*this);
}

void CBoxShape::ScalePenWidths(double factor)
{
    CDrawObj::ScalePenWidths(factor);
    rect = ScaleSize(rect, factor);
    ResetBoxLayout(*this);
}

bool PlainBoxDrawn(CBoxShape& element, ViewContext* view, DrawContext& dc, bool shadow, int ownShadow)
{
    if (!element.IsVisible(view))
        return false;
    // A shadow is cast by the fill alone: an outline without fill has none, whatever its shadow
    // size.
    if (shadow && !(element.IsFillShown() && ownShadow > 0))
        return false;
    return IsRectVisible(dc, element.GetRect(view));
}

void DrawPlainBox(CBoxShape& element, ViewContext* view, DrawContext& dc, bool shadow, const PlainBoxStyle& style)
{
    const bool fill = element.IsFillShown();
    const bool outline = element.IsOutlineShown();
    if (!fill && !outline)
        return;
    const int s = element.GetShadowSize(shadow);
    // The element keeps the size of the current pass; for a COutlinedBox the normal pass therefore
    // leaves 0 here.
    element.m_nOmbre = s;
    if (shadow && s <= 0)
        return;
    const GdiBrush brush = shadow ? GdiBrush::solid(style.shadowColour) : GdiBrush::fromLogBrush(element.m_logbrush);
    element.m_logpen.lopnWidth = {style.width, style.width};
    CRect r = element.rect;
    r.NormalizeRect();
    // GDI leaves out the right and bottom edges of a bounding rectangle, hence one unit more.
    // Normalising comes first so that the box grows outwards.
    ++r.right;
    ++r.bottom;
    if (s > 0)
        r.OffsetRect(s + 1, s + 1);

    const GdiBrush previousBrush = dc.SelectBrush(fill ? brush : GdiBrush::null());
    // The null pen stays selected unless an outline is due, so the shadow and a fill without
    // outline are painted borderless.
    const GdiPen previousPen = dc.SelectPen(GdiPen::null());
    GdiPen pen;
    // Emphasis brings out the outline of a filled shape even when its outline is switched off. If
    // the pen cannot be created, the shape is still painted, without outline or emphasis.
    const bool outlined = !shadow && (outline || element.m_bEmphase)
        && CreateStylePen(pen, PenStyleOfLineStyle(style.style), style.width, element.m_logpen.lopnColor, kPasTiret);
    if (outlined) {
        dc.SelectPen(pen);
        element.BeginEmphasis(view, dc, false);
    }
    if (style.ellipse)
        dc.Ellipse(r);
    else
        dc.RoundRect(r, CPoint(style.rounding, style.rounding));
    if (outlined)
        element.EndEmphasis(dc);
    // The previous pen returns while `pen` still exists, as GDI requires that a pen not be deleted
    // while selected.
    dc.SelectPen(previousPen);
    dc.SelectBrush(previousBrush);
}

void COutlinedBox::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    if (!PlainBoxDrawn(*this, view, dc, shadow, nOmbre))
        return;
    CDrawObj::Draw(view, dc, shadow);
    DrawObject(view, dc, shadow);
}

bool COutlinedBox::IsFillShown() const { return m_bFond != 0; }
bool COutlinedBox::IsOutlineShown() const { return m_bTrait != 0; }

// Every anchor gets the same point, but only alignments 0, 2 and 4 are written; the others keep
// the caller's values.
int COutlinedBox::CalcSize(ViewContext*, int, TextAlignments& alignments, TextAnchors& anchors, CDrawObj*)
{
    anchors.fill(PlainBoxTextAnchor(rect, nAlignement));
    alignments[0] = alignments[2] = alignments[4] = nAlignement;
    return 0;
}

void COutlinedBox::OnDisplayChanged(ViewContext* view, int handle)
{
    ResetTextLayout(view);
    // The 10 by 10 minimum is applied before the layout is reset, so the next layout sees the
    // corrected box.
    EnforceBoxMinimum(rect, handle, 10, 10);
    ResetBoxLayout(*this);
}

// Being 0 in the normal pass, this keeps DrawPlainBox from shifting the shape itself.
int COutlinedBox::GetShadowSize(bool shadowPass) { return shadowPass && IsFillShown() ? nOmbre : 0; }

void COutlinedBox::SavePenWidths()
{
    CBoxShape::SavePenWidths();
    nEpaisseurSauvee = nEpaisseur;
    nOmbreSauvee = nOmbre;
}

void COutlinedBox::RestorePenWidths()
{
    CBoxShape::RestorePenWidths();
    nEpaisseur = nEpaisseurSauvee;
    nOmbre = nOmbreSauvee;
}

void COutlinedBox::ScalePenWidths(double factor)
{
    CBoxShape::ScalePenWidths(factor);
    nEpaisseur = ScaleSize(nEpaisseur, factor);
    nOmbre = ScaleSize(nOmbre, factor);
}

// Reading must follow the writing order field by field, and `rounding` must be null, or not, alike
// in both directions, or every later field shifts.
void COutlinedBox::SerializeOutlined(Archive& ar, int* rounding)
{
    CDrawObj::Serialize(ar);
    const bool alternate = RecordsAlternateIds(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(0);
        ar << qint32(rect.left) << qint32(rect.top) << qint32(rect.right) << qint32(rect.bottom);
        ar << qint32(nEpaisseur) << qint32(nStyle) << qint32(0);
        if (rounding)
            ar << qint32(*rounding);
        ar << qint32(nOmbre) << quint32(crOmbre);
        if (alternate)
            ar << qint32(rect.top) << qint32(rect.bottom);
        return;
    }
    ar.ReadWord();
    ReadBox(ar, rect);
    nEpaisseur = ar.ReadInt();
    nStyle = ar.ReadInt();
    // Read only to step over the reserved value.
    ar.ReadInt();
    if (rounding)
        *rounding = ar.ReadInt();
    nOmbre = ar.ReadInt();
    crOmbre = COLORREF(ar.ReadInt());
    // These values replace the top and bottom just read with the box.
    if (alternate) {
        rect.top = ar.ReadCoordinate();
        rect.bottom = ar.ReadCoordinate();
    }
}

void COutlinedBox::InitOutlined(int kind)
{
    m_nKind = kind;
    m_bOmbre = 1;
    m_bFond = 0;
    m_bTrait = 1;
    m_bCouleurDoc.fill(0);
    InitIllustrationPens(*this);
}

void COutlinedBox::TakeDefaults(CZizarirDoc* doc, const CRect& r, const ShapeDefaults& defaults)
{
    m_pDoc = doc;
    rect = r;
    // Without a document the shape keeps its own style and the box stays unsnapped.
    if (!doc)
        return;
    nEpaisseur = defaults.width;
    nStyle = defaults.style;
    nOmbre = defaults.shadow;
    crOmbre = defaults.shadowColour;
    TakeShapeColours(*this, defaults.outline, defaults.fill);
    m_bTrait = defaults.showOutline ? 1 : 0;
    m_bFond = defaults.showFill ? 1 : 0;
    doc->SnapToGrid(rect);
    TakeActiveViewMask(*this, doc);
}
