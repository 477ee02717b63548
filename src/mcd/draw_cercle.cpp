/*
 * Keeps the geometry of a circular element, a centre and a radius plus a label rectangle sized for
 * UML, and the texts it gives to the logical model. FitToText derives the radius and the rectangle
 * from the measured body text, while moves, handle drags and export scaling change them directly.
 * Each of these ends its geometry change with GeometryChanged, so that layouts computed from the
 * old position are dropped. View membership is not set on the circle itself but worked out from
 * the elements at its ends.
 */
#include "mcd/draw_cercle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/geometry_helpers.h"
#include "common/name_compare.h"
#include "common/text_helpers.h"
#include "model/element_geometry.h"
#include "mcd/element_names.h"
#include "tables/mld_table_content.h"
#include "sql_rules/sql_names.h"
#include "model/draw_texte.h"
#include "model/model_settings.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/draw_context.h"

namespace {

const QString kClasseMark = QStringLiteral("[Classe]");
const QString kForeignKeyMark = QStringLiteral("[FK]");

// The document must not be null. The division is an integer one: a grid of 15 with half steps
// gives 7.
int SnapStep(const CZizarirDoc* doc)
{
    return doc->m_bDemiGrille ? doc->m_nGrille / 2 : doc->m_nGrille;
}

} // namespace

// ---- Construction -----------------------------------------------------------------------

CDrawCercle::CDrawCercle() { m_bOmbre = 1; }

CDrawCercle::CDrawCercle(CZizarirDoc* doc, int kind, CPoint point)
    : CDrawObj(doc, kind)
    , ptCentre(point)
    , rcLibelle(point.x, point.y, point.x, point.y)
{
    m_bOmbre = 1;
    ptCentre = SnapPointToGrid(doc, ptCentre);
}

CDrawCercle::~CDrawCercle() = default;

ViewContext* CDrawCercle::ActiveView() const { return m_pDoc ? m_pDoc->GetActiveView() : nullptr; }

void CDrawCercle::GeometryChanged()
{
    // Call this after changing the centre, the radius or the rectangle. The attached texts keep
    // layouts of their own, and any of the three may be absent.
    ResetLayoutCache(false);
    for (CDrawTexte* text : {m_pTitre, m_pCorps, m_pCommentaire})
        if (text)
            text->ResetLayoutCache(false);
}

// ---- Records ----------------------------------------------------------------------------

void CDrawCercle::SerializeGeometry(Archive& ar)
{
    if (ar.IsStoring()) {
        // The leading word is skipped on reading. The fields that follow must keep the same order
        // in both branches, or the coordinates would be read into the wrong members.
        ar.WriteWord(0);
        ar << qint32(ptCentre.x) << qint32(ptCentre.y) << qint32(nRayon);
        ar << qint32(rcLibelle.left) << qint32(rcLibelle.top) << qint32(rcLibelle.right) << qint32(rcLibelle.bottom);
        return;
    }
    ar.ReadWord(); // reserved
    ptCentre.x = ar.ReadCoordinate();
    ptCentre.y = ar.ReadCoordinate();
    nRayon = ar.ReadCoordinate();
    rcLibelle.left = ar.ReadCoordinate();
    rcLibelle.top = ar.ReadCoordinate();
    rcLibelle.right = ar.ReadCoordinate();
    rcLibelle.bottom = ar.ReadCoordinate();
}

// ---- Sizing -----------------------------------------------------------------------------

void CDrawCercle::FitToText(ViewContext* view)
{
    // Done before measuring, so that the sizes below come from a fresh layout.
    ResetTextLayout(view);
    if (nRayon < 0)
        nRayon = 0;
    // With the magnetic grid on, the radius is at least one snap step: a grid of 20 with half
    // steps gives a minimum of 10.
    if (m_pDoc && m_pDoc->m_bMagnetisme && nRayon < SnapStep(m_pDoc))
        nRayon = SnapStep(m_pDoc);
    if (m_pCorps) {
        // Kept as it is: the rule may shrink a circle whose label is barely narrower.
        const CSize label = MeasuredTextSize(m_pCorps, view, PRESENTATION_MCD, true);
        // For a label 100 wide, a radius of 62 gives 124, below 125, so the radius becomes 50 plus
        // the margin; a radius of 63 is kept.
        if (2 * nRayon < label.cx + 25)
            nRayon = label.cx / 2 + RadiusMargin();
        // Tested after the width, on the radius that step may have changed. For a height of 51 and
        // a radius of 20, the radius becomes 25 + 1 = 26, and the diameter of 52 covers the text.
        if (2 * nRayon < label.cy)
            nRayon = label.cy / 2 + 1;
        const CSize uml = MeasuredTextSize(m_pCorps, view, PRESENTATION_UML, true);
        // The UML box is at least 60 wide. A text of 80 by 25 gives half sizes of 45 and 20, so a
        // box of 90 by 40 around the centre.
        const int a = std::max(60, uml.cx + 10) / 2;
        const int b = (uml.cy + 15) / 2;
        rcLibelle = CRect(ptCentre.x - a, ptCentre.y - b, ptCentre.x + a, ptCentre.y + b);
    }
    GeometryChanged();
}

void CDrawCercle::OnDisplayChanged(ViewContext* view, int) { FitToText(view); }

// ---- Moving -----------------------------------------------------------------------------

void CDrawCercle::MoveBy(const CSize& offset, ViewContext* view)
{
    // Without this exit, a zero move would still snap a centre that lies off the grid.
    if (offset == CSize())
        return;
    ptCentre = SnapPointToGrid(m_pDoc, ptCentre + offset);
    rcLibelle.OffsetRect(offset);
    GeometryChanged();
    CDrawObj::MoveBy(offset, view);
}

void CDrawCercle::MoveHandleTo(int handle, const CPoint& point, ViewContext* view)
{
    if (PresentationOfView(view) == PRESENTATION_MCD) {
        // Handles 2 and 4 lie on the horizontal axis and the others on the vertical one, so only
        // that coordinate counts. The absolute value keeps the radius positive when a handle is
        // dragged across the centre.
        nRayon = (handle == 2 || handle == 4) ? std::abs(point.x - ptCentre.x) : std::abs(point.y - ptCentre.y);
        // Collapsed to the centre; FitToText gives it a size again when there is a body text.
        rcLibelle = CRect(ptCentre.x, ptCentre.y, ptCentre.x, ptCentre.y);
        GeometryChanged();
    }
    CDrawObj::MoveHandleTo(handle, point, view);
}

// ---- Geometry ---------------------------------------------------------------------------

CRect CDrawCercle::BoundingSquare() const
{
    return CRect(ptCentre.x - nRayon, ptCentre.y - nRayon, ptCentre.x + nRayon, ptCentre.y + nRayon);
}

bool CDrawCercle::GetBorderPoint(ViewContext*, const CPoint& inner, const CPoint& outer, CPoint& out, bool shadow)
{
    const CRect square = BoundingSquare();
    const int offset = shadow && m_pDoc ? m_pDoc->m_settings.EpaisseurOmbreEntite : 0;
    // Corners as wide and as high as the square itself turn the rounded rectangle into the circle.
    return IntersectLineRoundRect(inner, outer, square, square.Width(), square.Height(), offset, out);
}

int CDrawCercle::GetHandleCount() { return 4; }
CPoint CDrawCercle::GetHandle(int index) { return GetViewHandle(ActiveView(), index); }
QString CDrawCercle::GetHandleCursor(int index) { return GetViewHandleCursor(ActiveView(), index); }
int CDrawCercle::GetViewHandleCount(ViewContext*) { return 4; }

CPoint CDrawCercle::GetViewHandle(ViewContext*, int index)
{
    const int x = ptCentre.x, y = ptCentre.y, r = nRayon;
    // This numbering must agree with MoveHandleTo and the cursors, which treat 2 and 4 as
    // horizontal. Any other index falls on the handle at y + r.
    switch (index) {
    case 2: return CPoint(x - r, y);
    case 3: return CPoint(x, y - r);
    case 4: return CPoint(x + r, y);
    default: return CPoint(x, y + r);
    }
}

QString CDrawCercle::GetViewHandleCursor(ViewContext* view, int index)
{
    // No resize cursor outside the MCD, where MoveHandleTo leaves the radius alone.
    if (PresentationOfView(view) != PRESENTATION_MCD)
        return QString();
    return (index == 2 || index == 4) ? QStringLiteral("IDC_SIZEWE") : QStringLiteral("IDC_SIZENS");
}

int CDrawCercle::DistanceTo(const CPoint& point, ViewContext*)
{
    const double dy = double(ptCentre.y) - point.y;
    const double dx = double(ptCentre.x) - point.x;
    // This is the squared distance to the centre, not to the outline: offsets of 3 and 4 give 25.
    // The sum is made in double and capped, because offsets of 50000 each give 5,000,000,000, more
    // than an int holds.
    const double sum = std::trunc(dy * dy) + std::trunc(dx * dx);
    return sum >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(sum);
}

CPoint CDrawCercle::GetCentre(ViewContext*) { return ptCentre; }

int CDrawCercle::CalcSize(ViewContext*, int, TextAlignments&, TextAnchors& anchors, CDrawObj*)
{
    anchors.fill(ptCentre);
    return 0;
}

// ---- Selection, removal -----------------------------------------------------------------

bool CDrawCercle::IsInSelection(ViewContext* view) { return view && view->IsSelected(this); }

bool CDrawCercle::IsShownInPresentation(ViewContext* view) { return PresentationOfView(view) == PRESENTATION_MCD; }

bool CDrawCercle::IsSelectable(ViewContext* view) { return IsInActiveView(view) && IsShownInMld(view); }
bool CDrawCercle::IsLinkable() { return IsSelectable(ActiveView()); }

bool CDrawCercle::AcceptsLinkedSelection(ViewContext*, CDrawObj* origin, CDrawObj* from) { return !origin || !from; }

// Removed on its own removal only, never with a linked element.
bool CDrawCercle::MustBeRemovedWith(ViewContext*, CDrawObj*, CDrawObj* other) { return other == nullptr; }

// ---- Picture export ---------------------------------------------------------------------

void CDrawCercle::SavePenWidths()
{
    CDrawObj::SavePenWidths();
    // Call this before ScalePenWidths. Restoring puts back these exact copies instead of scaling
    // backwards, so no rounding error is left behind.
    ptCentreSauve = ptCentre;
    nRayonSauve = nRayon;
    rcLibelleSauve = rcLibelle;
}

void CDrawCercle::RestorePenWidths()
{
    CDrawObj::RestorePenWidths();
    ptCentre = ptCentreSauve;
    nRayon = nRayonSauve;
    rcLibelle = rcLibelleSauve;
    GeometryChanged();
}

void CDrawCercle::ScalePenWidths(double factor)
{
    CDrawObj::ScalePenWidths(factor);
    // Works on the current values, so a second call without a restore scales the circle again.
    ptCentre = ScaleSize(ptCentre, factor);
    nRayon = ScaleSize(nRayon, factor);
    rcLibelle = ScaleSize(rcLibelle, factor);
    GeometryChanged();
}

// ---- Model ------------------------------------------------------------------------------

bool CDrawCercle::IsInLogicalModel() { return true; }

void CDrawCercle::UpdateViewMembership()
{
    const ObjectList& ends = cacheExtremites.Get([this](ObjectList& found) { CollectEnds(found); });
    const int vueMax = m_pDoc ? m_pDoc->m_nVueMax : 0;
    // Starts from every view and removes those that an end lacks. With vueMax 3, one end in views
    // 1 and 2 and another in 2 and 3, only bit 2 survives among bits 1 to 3. A circle without ends
    // keeps all bits.
    m_nMasqueVues = ~0;
    // Derived only if there is at least one end and every end is derived; a single end that is not
    // clears it.
    bool external = !ends.isEmpty();
    for (CDrawObj* end : ends) {
        // Stopping below 31 keeps the shift off the sign bit. Bit 0 and the bits above vueMax are
        // never cleared.
        for (int bit = 1; bit <= vueMax && bit < 31; ++bit)
            if (!(end->m_nMasqueVues & (1 << bit)))
                m_nMasqueVues &= ~(1 << bit);
        if (!end->IsDerived())
            external = false;
    }
    m_bDerive = external ? 1 : 0;
}

// ---- Drawing ----------------------------------------------------------------------------

void CDrawCercle::DrawCircle(ViewContext* view, DrawContext& dc, int offset, bool shadow)
{
    GdiBrush fill;
    GdiPen pen;
    // Leaves before anything is selected into the context, so there is nothing to restore.
    if (!CreateFillBrush(view, dc, fill, shadow) || !CreateOutlinePen(view, dc, pen, shadow))
        return;
    const GdiBrush previousBrush = dc.SelectBrush(IsFillShown() ? fill : GdiBrush::null());
    // The shadow is filled without an outline.
    const GdiPen previousPen = dc.SelectPen(IsOutlineShown() && !shadow ? pen : GdiPen::null());
    BeginEmphasis(view, dc, shadow);
    dc.Ellipse(ptCentre.x + offset - nRayon, ptCentre.y + offset - nRayon, ptCentre.x + offset + nRayon,
               ptCentre.y + offset + nRayon);
    EndEmphasis(dc);
    // The former brush and pen go back before the local ones are destroyed at the end of the
    // method.
    dc.SelectBrush(previousBrush);
    dc.SelectPen(previousPen);
}

// ---- Texts for the logical model --------------------------------------------------------

QString CDrawCercle::GetAttributeSqlType(CUnParametre* attribute)
{
    return attribute ? AttributeSqlType(m_pDoc, *attribute, false) : QString();
}

QString CDrawCercle::GetAttributeTypeText(CUnParametre* attribute) { return GetAttributeSqlType(attribute); }
QString CDrawCercle::FormatAttribute(CUnParametre* attribute) { return GetAttributeSqlType(attribute); }

QString CDrawCercle::GetAttributeDisplayName(CUnParametre* attribute)
{
    return GetAttributeDisplayName(attribute, QString(), QString(), false);
}

QString CDrawCercle::GetAttributeDisplayName(CUnParametre* attribute, const QString& mask, const QString& role,
                                             bool useRole)
{
    if (!attribute)
        return QString();
    QString name;
    // TrimsMask decides whether a mask made only of spaces counts as empty.
    const bool hasMask = TrimsMask() ? !TrimSpaces(mask).isEmpty() : !mask.isEmpty();
    // A requested role replaces the whole name; otherwise the mask applies, then the plain name.
    // Mask "FK_[FK]", attribute "id" and role "chef" with useRole false give "FK_id_chef" before
    // MakeSqlName. Without a mask, a role that is not requested is ignored.
    if (useRole && !role.isEmpty()) {
        name = role;
    } else if (hasMask) {
        // The class mark is removed before the attribute name goes in, so the same text inside a
        // name is left untouched.
        name = ReplaceNoCase(ReplaceNoCase(mask, kClasseMark, QString()), kForeignKeyMark, attribute->strNom);
        if (!role.isEmpty())
            name += QLatin1Char('_') + role;
    } else {
        name = attribute->strNom;
    }
    const CZizarirDoc* doc = m_pDoc;
    return MakeSqlName(name, 0, doc ? doc->m_settings.SuppressionAccents : 0, 1, MaskingCharacters(doc));
}

QString CDrawCercle::GetLogicalTitle(int)
{
    if (!m_pTitre || m_pTitre->lstLignes.isEmpty())
        return QString();
    const CZizarirDoc* doc = m_pDoc;
    // Only the first line of the title becomes the name.
    return MakeSqlName(m_pTitre->lstLignes.first(), 0, doc ? doc->m_settings.SuppressionAccents : 0, 1,
                       MaskingCharacters(doc));
}

void CDrawCercle::RecordWarning(MldTableContent& content, const QString& message)
{
    // The warning travels as a column row whose first text is the message, with no attribute
    // attached.
    content.AddColonne(message, QString(), QString(), QString(), nullptr, 0, 1, QString(), QString(), QString(), 0,
                       0, 0);
}
