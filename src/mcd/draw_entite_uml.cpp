/*
 * Draws and sizes the class box that hangs from an association in the UML presentation, and hides
 * it in the other ones. Most questions about place, selection and views are answered through the
 * owner: GetRelation finds the association, whose centre is one end of the dashed line and the
 * origin of the box's stored offset. Sizing happens in OnDisplayChanged from the measured texts;
 * drawing and the redraw rectangles then use the resulting box. What is not specific to UML is
 * left to the entity base class.
 */
#include "mcd/draw_entite_uml.h"

#include "common/geometry_helpers.h"
#include "common/pen_helpers.h"
#include "mcd/draw_relation.h"
#include "model/element_geometry.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"

namespace {

// Line style of the dashed line to the association.
constexpr std::uint32_t kLineStyle = PS_DOT;
// Grey outline of the diamond of an n-ary association.
constexpr COLORREF kDiamondOutline = 0xC0C0C0;

// A null view counts as not showing UML, so the class is neither visible nor given handles without
// a view.
bool ShowsUml(const ViewContext* view) { return view && view->m_bUML; }

} // namespace

CDrawEntiteUML::CDrawEntiteUML() { m_nKind = DrawKind::EntiteUML; }

CDrawEntiteUML::~CDrawEntiteUML() = default;

std::unique_ptr<CDrawEntite> CDrawEntiteUML::CreateEmpty() const { return std::make_unique<CDrawEntiteUML>(); }

CDrawRelation* CDrawEntiteUML::GetRelation() const
{
    // The kind is tested before the cast, so an owner of another kind gives null just as a missing
    // owner does. Callers must handle null.
    if (!m_pProprietaire || m_pProprietaire->m_nKind != DrawKind::Relation)
        return nullptr;
    return dynamic_cast<CDrawRelation*>(m_pProprietaire);
}

TextMargins CDrawEntiteUML::GetTextMargins(ViewContext* view, int presentation, bool types)
{
    if (presentation != PRESENTATION_UML)
        return TextMargins();
    return CDrawEntite::GetTextMargins(view, presentation, types);
}

int CDrawEntiteUML::GetViewHandleCount(ViewContext* view) { return ShowsUml(view) ? 8 : 0; }

CPoint CDrawEntiteUML::GetViewHandle(ViewContext* view, int index)
{
    if (!ShowsUml(view))
        return CPoint(UNSET_COORD, UNSET_COORD);
    return CDrawEntite::GetViewHandle(view, index);
}

QString CDrawEntiteUML::GetViewHandleCursor(ViewContext*, int) { return QString(); }

bool CDrawEntiteUML::IsInSelection(ViewContext* view)
{
    // The box follows the selection state of its association; without an owner it is never in the
    // selection.
    return m_pProprietaire ? m_pProprietaire->IsInSelection(view) : false;
}

void CDrawEntiteUML::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    // The shadow pass ends here: the class box has no shadow of its own through this path.
    if (!IsVisible(view) || shadow || !m_pDoc)
        return;
    if (!IsRectVisible(dc, GetRect(view)))
        return;
    const ModelSettings& s = m_pDoc->m_settings;
    CDrawObj::Draw(view, dc, false);
    // Pen and brushes take the document's current settings at each drawing, after the base call
    // and before DrawObject, so a changed setting shows at the next repaint.
    m_logpen.lopnWidth = {s.EpaisseurContourRelation, s.EpaisseurContourRelation};
    m_logpen.lopnColor = s.CouleurOmbreRelation;
    m_logbrush.lbColor = s.CouleurClasseUML;
    m_logbrush2.lbColor = s.CouleurClasseUML;
    DrawObject(view, dc, false);
}

void CDrawEntiteUML::DrawObject(ViewContext* view, DrawContext& dc, bool shadow)
{
    if (!IsInActiveView(view) || !IsShownInMld(view) || !m_pDoc)
        return;
    CDrawRelation* relation = GetRelation();
    if (!shadow && relation) {
        const ModelSettings& s = m_pDoc->m_settings;
        GdiPen pen;
        if (!CreateStylePen(pen, kLineStyle, s.EpaisseurLien, s.CouleurLien,
                            MetricEntry(m_pDoc, DrawingMetrics::DashUnit)))
            return;
        // The line runs from centre to centre and is drawn before the box, so what the base class
        // paints afterwards lies over its inner end.
        const GdiPen previous = dc.SelectPen(pen);
        dc.MoveTo(relation->ptCentre);
        dc.LineTo(m_rcEntite.CenterPoint());
        // The pen is local, so the previous one goes back into the context before this one is
        // destroyed.
        dc.SelectPen(previous);
        if (relation->IsNaire()) {
            const int w = MetricEntry(m_pDoc, DrawingMetrics::DiamondHalfWidth);
            const int h = MetricEntry(m_pDoc, DrawingMetrics::DiamondHalfHeight);
            const CPoint c = relation->ptCentre;
            // Corners go top, left, bottom, right. With a centre of (100,100), w = 20 and h = 10
            // they are (100,90), (80,100), (100,110) and (120,100). Coming after the line, the
            // diamond lies over the line's end at the association.
            FillQuad(dc, CPoint(c.x, c.y - h), CPoint(c.x - w, c.y), CPoint(c.x, c.y + h), CPoint(c.x + w, c.y),
                     kDiamondOutline, s.EpaisseurLien);
        }
    }
    CDrawEntite::DrawObject(view, dc, shadow);
}

void CDrawEntiteUML::MoveBy(const CSize& offset, ViewContext* view)
{
    // When the association is itself selected, nothing changes here, not even the offset: applying
    // the move to the class as well would count it twice.
    CDrawRelation* relation = GetRelation();
    if (!relation || (view && view->IsSelected(relation)))
        return;
    // A zero offset skips the move but still refreshes the stored offset below.
    if (offset != CSize())
        CDrawEntite::MoveBy(offset, view);
    // The offset goes from the association's centre to the box's top left corner: a centre of
    // (200,100) and a corner at (260,140) store (60,40).
    relation->ptDecalageClasse = CPoint(m_rcEntite.left - relation->ptCentre.x, m_rcEntite.top - relation->ptCentre.y);
}

void CDrawEntiteUML::MoveHandleTo(int, const CPoint&, ViewContext*) {}

bool CDrawEntiteUML::IsSelectable(ViewContext* view)
{
    // A null view passes this test, whereas ShowsUml treats it as not UML.
    if (view && !view->m_bUML)
        return false;
    return IsInActiveView(view) && IsShownInMld(view);
}

void CDrawEntiteUML::CalcRects(ViewContext* view, RectSet& rects)
{
    CDrawEntite::CalcRects(view, rects);
    CDrawRelation* relation = GetRelation();
    if (!relation)
        return;
    // The rectangle reaches the association, so the line to it is redrawn with the class.
    CRect& uml = rects[std::size_t(PRESENTATION_UML * 2)];
    uml.InflateRect(5, 0, 5, 0);
    const CPoint c = relation->ptCentre;
    // The box is stretched to contain the centre. A box from 295 to 405 after inflation, with a
    // centre at x = 200, becomes 200 to 405. The + 1 on the right and bottom counts because those
    // edges are exclusive.
    uml.left = std::min(uml.left, c.x);
    uml.top = std::min(uml.top, c.y);
    uml.right = std::max(uml.right, c.x + 1);
    uml.bottom = std::max(uml.bottom, c.y + 1);
    rects[std::size_t(PRESENTATION_UML * 2 + 1)] = uml;
}

bool CDrawEntiteUML::AcceptsLinkedSelection(ViewContext*, CDrawObj* origin, CDrawObj* from)
{
    // Refuses only a request that has an origin and comes from a text.
    return !(origin && from && from->m_nKind == DrawKind::Texte);
}

CPoint CDrawEntiteUML::GetLinkPoint(ViewContext* view) { return GetCentre(view); }

int CDrawEntiteUML::InitLinkAnchor(const CPoint&, CRattach&) { return 0; }

void CDrawEntiteUML::OnDisplayChanged(ViewContext* view, int handle)
{
    EnsureMinimumSize(view, handle);
    // Then the class fits its texts as the UML shows them, whatever the entity settings.
    if (m_pDoc) {
        const ModelSettings& s = m_pDoc->m_settings;
        GrowBoxTo(handle, s.LargeurMiniEntite, s.HauteurMiniEntite);
        if (m_pTitre) {
            const CSize title = MeasuredTextSize(m_pTitre, view, PRESENTATION_UML, false);
            GrowBoxTo(handle, title.cx + 5, title.cy);
        }
        if (m_pCorps) {
            const CSize body = MeasuredTextSize(m_pCorps, view, PRESENTATION_UML, false);
            // The body needs its inset on both sides and the title band above it. A body of 120 by
            // 60 with an inset of 4 and a title height of 20 asks for 128 by 85.
            GrowBoxTo(handle, body.cx + 2 * MetricEntry(m_pDoc, DrawingMetrics::BodyInset),
                      s.HauteurTitreRelation + body.cy + 5);
        }
        m_rcEntite.right = std::max(m_rcEntite.right, m_rcEntite.left);
        m_rcEntite.bottom = std::max(m_rcEntite.bottom, m_rcEntite.top);
    }
    // The box may have changed above, so layout derived from it is reset before the body's scroll
    // position is clamped.
    ResetBoxLayout(*this);
    if (m_pCorps)
        m_pCorps->ClampScroll();
}

bool CDrawEntiteUML::MustBeRemovedWith(ViewContext*, CDrawObj*, CDrawObj* other)
{
    // Goes with its association; a request naming the class alone removes it only when forced.
    return other != nullptr;
}

int CDrawEntiteUML::GetType() const { return DrawType::EntiteUML; }
bool CDrawEntiteUML::IsShownInView(ViewContext* view) { return ShowsUml(view); }
bool CDrawEntiteUML::IsVisible(ViewContext* view) { return ShowsUml(view); }
bool CDrawEntiteUML::IsInLogicalModel() { return false; }

bool CDrawEntiteUML::IsInActiveView(ViewContext* view)
{
    // Without an owner no view can exclude the class; otherwise the owner's view membership
    // decides, together with the MLD test.
    if (!m_pProprietaire)
        return true;
    return m_pProprietaire->IsInActiveView(view) && IsShownInMld(view);
}

QString CDrawEntiteUML::GetShortLabel(CUnParametre* attribute) { return attribute ? attribute->strNom : QString(); }

QString CDrawEntiteUML::GetAttributeSqlType(CUnParametre* attribute)
{
    if (!attribute || attribute->strNom.isEmpty() || !m_pDoc)
        return QString();
    const ViewContext* active = m_pDoc->GetActiveView();
    // With a non-zero NatureType, types appear only while the active view is an MLD view; a
    // document without an active view then gives an empty text.
    if (m_pDoc->m_settings.NatureType != 0 && !(active && active->m_bMLD))
        return QString();
    return CDrawEntite::GetAttributeSqlType(attribute);
}

QString CDrawEntiteUML::GetAttributeDisplayName(CUnParametre*) { return QString(); }
QString CDrawEntiteUML::GetAttributeDisplayName(CUnParametre*, const QString&, const QString&, bool) { return QString(); }
QString CDrawEntiteUML::FormatAttribute(CUnParametre*) { return QString(); }
QString CDrawEntiteUML::FormatAttribute(CUnParametre*, bool) { return QString(); }
QString CDrawEntiteUML::GetLogicalTitle(int) { return QString(); }
