/*
 * Stores, draws and words an association, whose shape depends on the presentation of the window:
 * rounded box or circle in the MCD, pixel or diamond in UML, table or pixel in the MLD. Draw
 * decides whether something is painted and settles the pixel and diamond forms itself, then leaves
 * the box, circle and table to DrawObject. Both work from ptCentre and the half sizes, which the
 * record, the picture export and the resizing code also change, so each such change must be
 * followed by a reset of the cached rectangles. The text methods mostly pass the attribute on to
 * shared helpers and answer an empty string for a null one.
 */
#include "mcd/draw_relation.h"

#include "common/constants.h"
#include "common/geometry_helpers.h"
#include "mcd/draw_entite_uml.h"
#include "mcd/element_names.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/draw_context.h"

namespace {

// Record items that appeared in later file versions.
constexpr int kFirstVersionWithClassOffset = 3;
// A version 27 record, for example, holds the table flag (27 >= 25) but no radius (27 < 30), so
// nRayon keeps the value it had before the read.
constexpr int kFirstVersionWithTableFlag = 25;
constexpr int kFirstVersionWithRadius = 30;

// Grey of the outline of an n-ary association's UML diamond.
constexpr COLORREF kDiamondOutline = 0xA0A0A0;

void SetPixel(DrawContext& dc, CPoint p, COLORREF colour) { dc.FillSolidRect(CRect(p.x, p.y, p.x + 1, p.y + 1), colour); }

} // namespace

// ---- Construction -----------------------------------------------------------------------

CDrawRelation::CDrawRelation()
{
    // The base is built by its default constructor here, so the kind has to be set by hand; the
    // other constructor passes it to the base.
    m_nKind = DrawKind::Relation;
    m_bOmbre = 1;
}

// The class offset starts at 50 below the centre here, not at the 150 of the member's default,
// which an association read from a record older than version 3 keeps. The half sizes start at zero
// and the final AdjustSize raises them to their minimums; it comes after the snap so that sizes
// and cached rectangles are settled around the final centre.
CDrawRelation::CDrawRelation(CZizarirDoc* doc, CPoint point)
    : CDrawObj(doc, DrawKind::Relation)
    , ptCentre(point)
    , ptDecalageClasse(-50, 50)
{
    m_bOmbre = 1;
    UpdateAssociationClass(nullptr, true, true);
    ptCentre = SnapPointToGrid(doc, ptCentre);
    AdjustSize(ActiveView(), 0);
}

CDrawRelation::~CDrawRelation() = default;

ViewContext* CDrawRelation::ActiveView() const { return m_pDoc ? m_pDoc->GetActiveView() : nullptr; }

// ---- Records ----------------------------------------------------------------------------

void CDrawRelation::Serialize(Archive& ar)
{
    // The base record comes first in both directions; the fields below follow in one fixed order
    // that the reading half repeats.
    CDrawObj::Serialize(ar);
    if (ar.IsStoring()) {
        ar << qint32(ptCentre.x) << qint32(ptCentre.y) << qint32(nDemiLargeur) << qint32(nDemiHauteur);
        ar << qint32(ptDecalageClasse.x) << qint32(ptDecalageClasse.y) << qint32(bTableCorrespondance);
        // The two zeros and the empty text fill the reserved places that the reading half
        // consumes. Dropping one would shift whatever follows in the archive.
        ar << qint32(nRayon) << qint32(0) << qint32(0);
        ar.WriteString(QString());
        return;
    }

    CZizarirDoc* doc = RecordDocument(ar);
    // An archive that gives no positive version is read as the current one, so the version tests
    // below are made against MODEL_FILE_VERSION.
    const int version = ar.GetFileVersion() > 0 ? ar.GetFileVersion() : MODEL_FILE_VERSION;
    ptCentre.x = ar.ReadCoordinate();
    ptCentre.y = ar.ReadCoordinate();
    nDemiLargeur = ar.ReadCoordinate();
    nDemiHauteur = ar.ReadCoordinate();
    if (version >= kFirstVersionWithClassOffset) {
        ptDecalageClasse.x = ar.ReadCoordinate();
        ptDecalageClasse.y = ar.ReadCoordinate();
    }
    if (version >= kFirstVersionWithTableFlag)
        bTableCorrespondance = ar.ReadInt();
    if (version >= kFirstVersionWithRadius) {
        nRayon = ar.ReadCoordinate();
        ar.ReadInt(); // reserved
        ar.ReadInt(); // reserved
        ar.ReadString(); // reserved
    }
    // A new association made after loading is numbered after the loaded ones.
    if (doc && !doc->m_bIdAlternatif)
        ++doc->m_compteurs[CZizarirDoc::CompteurRelation];
}

// ---- Forms ------------------------------------------------------------------------------

bool CDrawRelation::IsAssoSimplifiee()
{
    // The answer is kept until InvalidateCaches, yet it depends on a document setting as well as
    // on the legs: a change of either must drop the cache, or the form and the title stay as they
    // were.
    return assoSimplifieeCache.Get([this] {
        return int(m_pDoc && m_pDoc->m_settings.AfficherFlecheSiDF == 2 && IsDF());
    }) != 0;
}

bool CDrawRelation::IsDrawnAsCircle(ViewContext* view)
{
    // Without a window the answer is no, so sizes worked out with a null view are those of the
    // box, not of the circle.
    if (!view || view->m_bUML || view->m_bMLD)
        return false;
    return IsAssoSimplifiee();
}

CDrawEntiteUML* CDrawRelation::GetClasseAssociation() const
{
    // Looked up each time: a class removed since the last change must never be answered.
    for (CDrawObj* e : m_liens)
        if (e->m_nKind == DrawKind::EntiteUML)
            return dynamic_cast<CDrawEntiteUML*>(e);
    return nullptr;
}

// ---- Selection, identity ----------------------------------------------------------------

bool CDrawRelation::IsInSelection(ViewContext* view) { return view && view->IsSelected(this); }

// A missing window counts as one that shows the association; a UML window alone answers no.
bool CDrawRelation::IsShownInPresentation(ViewContext* view) { return !(view && view->m_bUML); }

// IsLinkable and IsVisible both rest on this test, and Draw on IsVisible: a condition added here
// also hides the association from the drawing.
bool CDrawRelation::IsSelectable(ViewContext* view) { return IsInActiveView(view) && IsShownInMld(view); }
bool CDrawRelation::IsLinkable() { return IsSelectable(ActiveView()); }
bool CDrawRelation::IsVisible(ViewContext* view) { return IsSelectable(view); }

// Refused when both an origin and a previous element are given; one of them missing is enough to
// accept.
bool CDrawRelation::AcceptsLinkedSelection(ViewContext*, CDrawObj* origin, CDrawObj* from)
{
    return !origin || !from;
}

bool CDrawRelation::MustBeRemovedWith(ViewContext*, CDrawObj*, CDrawObj* other) { return other == nullptr; }

int CDrawRelation::GetType() const { return DrawType::Relation; }
QString CDrawRelation::GetName() { return FirstTitleLine(this); }

CDrawObj* CDrawRelation::CopyTo(CDrawObj* target, CloneList& list)
{
    // Copying onto an existing element is not supported, and the null tells the caller so; only a
    // fresh clone is made.
    if (target)
        return nullptr;
    CDrawRelation* copy = MakeClone<CDrawRelation>(list);
    copy->bTableCorrespondance = bTableCorrespondance;
    return copy;
}

// Keeps one set of values, so a second save before the restore overwrites the first. A geometry
// field added to ScalePenWidths must be added here and in RestorePenWidths too, or it stays scaled
// after the export.
void CDrawRelation::SavePenWidths()
{
    CDrawObj::SavePenWidths();
    ptCentreSauve = ptCentre;
    nDemiLargeurSauve = nDemiLargeur;
    nRayonSauve = nRayon;
    nDemiHauteurSauve = nDemiHauteur;
    ptDecalageClasseSauve = ptDecalageClasse;
}

void CDrawRelation::RestorePenWidths()
{
    CDrawObj::RestorePenWidths();
    // The saved values are put back instead of scaling by the inverse factor, which would lose
    // units: 25 halved to a whole number is 12 or 13, and doubling that gives 24 or 26.
    ptCentre = ptCentreSauve;
    nDemiLargeur = nDemiLargeurSauve;
    nRayon = nRayonSauve;
    nDemiHauteur = nDemiHauteurSauve;
    ptDecalageClasse = ptDecalageClasseSauve;
    GeometryChanged();
}

void CDrawRelation::ScalePenWidths(double factor)
{
    CDrawObj::ScalePenWidths(factor);
    ptCentre = ScaleSize(ptCentre, factor);
    nDemiLargeur = ScaleSize(nDemiLargeur, factor);
    nRayon = ScaleSize(nRayon, factor);
    nDemiHauteur = ScaleSize(nDemiHauteur, factor);
    ptDecalageClasse = ScaleSize(ptDecalageClasse, factor);
    GeometryChanged();
}

bool CDrawRelation::IsInLogicalModel() { return true; }

// Drops the lists of links and the answers derived from them together, since a count or a form
// kept beside a fresh list would contradict it. A new cache that depends on the legs belongs here
// as well.
void CDrawRelation::InvalidateCaches()
{
    for (CListeCache* cache : {&cacheLiens, &cacheLiensCif, &cacheCifs, &cacheCifsValides, &cacheEntites,
                               &cacheLiensContrainte})
        cache->Reset();
    naireCache.Reset();
    dfCache.Reset();
    assoSimplifieeCache.Reset();
    naireMultipleCache.Reset();
}

// ---- Drawing ----------------------------------------------------------------------------

void CDrawRelation::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    if (!IsVisible(view) || !m_pDoc)
        return;
    const int presentation = PresentationOfView(view);
    // The shadow pass paints nothing in UML and in the MLD; only the MCD form casts one.
    if (shadow && presentation != PRESENTATION_MCD)
        return;
    if (!IsRectVisible(dc, GetRect(view)))
        return;
    const ModelSettings& s = m_pDoc->m_settings;
    if (presentation == PRESENTATION_UML) {
        // The association class shows the association while it has one.
        if (GetClasseAssociation())
            return;
        // With two legs or fewer the legs simply meet at the centre, and one pixel in the link
        // colour closes the joint.
        if (!IsNaire()) {
            SetPixel(dc, ptCentre, s.CouleurLien);
            return;
        }
        const CRect d = GetDiamondBox();
        // The corners go round the diamond, top, left, bottom, right; another order would make the
        // sides cross.
        FillQuad(dc, CPoint(ptCentre.x, d.top), CPoint(d.left, ptCentre.y), CPoint(ptCentre.x, d.bottom),
                 CPoint(d.right, ptCentre.y), kDiamondOutline, s.EpaisseurLien);
        return;
    }
    CDrawObj::Draw(view, dc, shadow);
    if (presentation == PRESENTATION_MLD && IsDF()) {
        // Its legs meet at the centre, drawn as one link between the tables.
        SetPixel(dc, ptCentre, s.CouleurLien);
        return;
    }
    DrawObject(view, dc, shadow);
}

void CDrawRelation::DrawObject(ViewContext* view, DrawContext& dc, bool shadow)
{
    CDrawObj::DrawObject(view, dc, shadow);
    // A shadow with no offset would lie exactly under the box.
    if (shadow && m_nOmbre < 1)
        return;
    if (!m_pDoc)
        return;
    const ModelSettings& s = m_pDoc->m_settings;
    const int presentation = PresentationOfView(view);
    GdiBrush fill;
    // This exit and the two like it below come before a brush or pen is selected, so they leave
    // nothing to restore in the context.
    if (!CreateFillBrush(view, dc, fill, shadow))
        return;
    GdiBrush fill2;
    bool twoFills = false;
    if (presentation == PRESENTATION_MCD && m_logbrush.lbColor != m_logbrush2.lbColor) {
        if (!CreateFill2Brush(view, dc, fill2, shadow))
            return;
        twoFills = true;
    }
    // The table form takes the contour width of entities, so it looks like the other tables of the
    // MLD.
    const int width = presentation == PRESENTATION_MLD ? s.EpaisseurContourEntite : s.EpaisseurContourRelation;
    m_logpen.lopnWidth = {width, width};
    int t = TitleBandHeight();

    const int o = shadow ? m_nOmbre : 0;
    const bool circle = IsDrawnAsCircle(view);
    const CSize half = HalfSizes(view);
    // The same box as GetBox, moved by the shadow offset. With the centre at (100, 80), half sizes
    // 40 and 20 and an offset of 3, it runs from (63, 63) to (143, 103) before the margins are
    // added.
    CRect box(ptCentre.x + o - half.cx, ptCentre.y + o - half.cy, ptCentre.x + o + half.cx, ptCentre.y + o + half.cy);
    box = GrowRect(box, GetViewTextMargins(view));

    GdiPen pen;
    if (!CreateOutlinePen(view, dc, pen, shadow))
        return;
    // With two fills the box is painted in the body's, then its title band in the title's.
    const GdiBrush previousBrush = dc.SelectBrush(twoFills && !shadow ? fill2 : fill);
    const GdiPen previousPen = dc.SelectPen(GdiPen::null());
    // Fills the table without an outline; its sides are drawn one by one below. The extra unit
    // carries the fill under the right and bottom lines, as GDI leaves those edges out of a
    // rectangle.
    if (presentation == PRESENTATION_MLD)
        dc.Rectangle(box.left, box.top, box.right + 1, box.bottom + 1);
    dc.SelectPen(shadow ? GdiPen::null() : pen);
    BeginEmphasis(view, dc, shadow);
    if (presentation == PRESENTATION_MLD) {
        // LineTo stops short of its end point in GDI. The top line thus leaves the top-right
        // corner to the right side, and the bottom line goes one unit further to cover the corner
        // where the right side stops.
        dc.MoveTo(box.left, box.top);
        dc.LineTo(box.right, box.top);
        dc.MoveTo(box.left, box.bottom);
        dc.LineTo(box.right + 1, box.bottom);
        dc.MoveTo(box.right, box.top);
        dc.LineTo(box.right, box.bottom);
        dc.MoveTo(box.left, box.top);
        dc.LineTo(box.left, box.bottom);
        t = s.HauteurTitreEntite;
    } else if (circle) {
        dc.Ellipse(box);
    } else {
        const CPoint corner(s.LargeurEllipse, s.HauteurEllipse);
        dc.RoundRect(box, corner);
        if (twoFills && !shadow) {
            // Drawing the whole rounded shape again under a clip keeps the upper corners of the
            // title band round, which a plain rectangle would not. RestoreDC then lifts the clip,
            // so the separator line can be drawn freely.
            const int saved = dc.SaveDC();
            dc.IntersectClipRect(CRect(box.left, box.top, box.right, box.top + t));
            dc.SelectBrush(fill);
            dc.RoundRect(box, corner);
            dc.RestoreDC(saved);
        }
    }
    EndEmphasis(dc);
    if (!shadow && !circle) {
        dc.MoveTo(box.left + 1, box.top + t);
        dc.LineTo(box.right - 1, box.top + t);
    }
    // The previous objects go back before the local pen and brushes are destroyed at the end of
    // the method.
    dc.SelectBrush(previousBrush);
    dc.SelectPen(previousPen);
}

// ---- Texts ------------------------------------------------------------------------------

QString CDrawRelation::TransformTitleLine(const QString& line)
{
    // Replaces whatever line it receives. The test takes no window, so the answer is the same in
    // every presentation.
    if (IsAssoSimplifiee())
        return QStringLiteral("DF");
    return RemoveMaskingCharacters(line, MaskingCharacters(m_pDoc));
}

void CDrawRelation::TransformName(QString& line) { line = TransformTitleLine(line); }

void CDrawRelation::GetTextLayout(ViewContext* view, bool, bool uml, bool mld, bool types, CSize& margin1,
                                  CSize& margin2)
{
    // With a window, its own presentation and type display decide and the flags are ignored.
    // Without one, `uml` wins over `mld`, and neither means the MCD.
    const TextMargins m = view ? GetViewTextMargins(view)
                               : GetTextMargins(nullptr, uml ? PRESENTATION_UML : (mld ? PRESENTATION_MLD : PRESENTATION_MCD),
                                                types);
    margin1 = CSize(m.left, m.top);
    margin2 = CSize(m.right, m.bottom);
}

QString CDrawRelation::GetShortLabel(CUnParametre* attribute)
{
    return attribute ? RemoveMaskingCharacters(attribute->strNom, MaskingCharacters(m_pDoc)) : QString();
}

QString CDrawRelation::GetAttributeSqlType(CUnParametre* attribute)
{
    if (!attribute || attribute->strNom.isEmpty() || !m_pDoc)
        return QString();
    const ModelSettings& s = m_pDoc->m_settings;
    const ViewContext* active = m_pDoc->GetActiveView();
    // An active MLD window shows the SQL type whatever NatureType says. Otherwise 0 gives the
    // type, 1 gives strAutreIndex for unique attributes only, and other values give nothing.
    if ((active && active->m_bMLD) || s.NatureType == 0)
        return AttributeSqlType(m_pDoc, *attribute, false);
    if (s.NatureType == 1)
        return attribute->bUnique ? attribute->strAutreIndex : QString();
    return QString();
}

QString CDrawRelation::GetAttributeDisplayName(CUnParametre* attribute)
{
    return GetAttributeDisplayName(attribute, QString(), QString(), false);
}

QString CDrawRelation::GetAttributeDisplayName(CUnParametre* attribute, const QString& mask, const QString& role,
                                               bool rename)
{
    return attribute ? AttributeColumnName(this, *attribute, mask, role, rename) : QString();
}

QString CDrawRelation::GetAttributeTypeText(CUnParametre* attribute)
{
    return attribute ? AttributeSqlType(m_pDoc, *attribute, false) : QString();
}

QString CDrawRelation::FormatAttribute(CUnParametre* attribute) { return FormatAttribute(attribute, false); }

QString CDrawRelation::FormatAttribute(CUnParametre* attribute, bool receivedKey)
{
    return attribute ? AttributeSqlType(m_pDoc, *attribute, receivedKey) : QString();
}

// The memo is passed by address, so the name made here stays with this association between calls.
QString CDrawRelation::GetLogicalTitle(int sql) { return LogicalTitleOf(this, sql != 0, false, &m_sqlTitle); }

QString CDrawRelation::GetSqlCommentBlock()
{
    // Without a document, style 0 is used, as in GetSqlCommentLine.
    return GetSqlCommentBlock(m_pDoc ? m_pDoc->m_settings.CommentaireDansScript : 0);
}

QString CDrawRelation::GetSqlCommentBlock(int style) { return SqlCommentBlock(m_pCommentaire, style); }

QString CDrawRelation::GetSqlCommentLine(CUnParametre* attribute)
{
    return GetSqlCommentLine(attribute, m_pDoc ? m_pDoc->m_settings.CommentaireDansScript : 0);
}

QString CDrawRelation::GetSqlCommentLine(CUnParametre* attribute, int style) { return SqlCommentLine(attribute, style); }

QString CDrawRelation::GetAltLabel(CUnParametre* attribute, int& flag)
{
    // The caller's flag is cleared even for a null attribute, whose label is empty.
    flag = 0;
    return GetAttributeDisplayName(attribute, QString(), QString(), false);
}
