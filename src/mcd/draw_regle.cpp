/*
 * Gives a rule its box, its drawing as a folded note, its record in the file and its answers to
 * the generator. The one rectangle rcRegle carries the geometry: construction, loading, handle
 * moves, text growth and export scaling write to it, while hit tests, text anchors and drawing
 * read from it. Changes to the box are followed by ResetBoxLayout, except on loading. Link heads
 * and the two text tests are cached, so a change to the links, display options or body lists needs
 * InvalidateCaches before the next query.
 */
#include "mcd/draw_regle.h"

#include <QtEndian>

#include <algorithm>

#include "common/constants.h"
#include "common/text_helpers.h"
#include "model/element_geometry.h"
#include "mcd/element_names.h"
#include "mcd/note_shape.h"
#include "sql_rules/sql_names.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/draw_context.h"
#include "mcd/draw_arc_regle.h"

namespace {

constexpr int kMinWidth = 60;
constexpr int kMinHeight = 30;
// Record items that appeared in later file versions.
constexpr int kFirstVersionWithScriptOption = 14;
constexpr int kFirstVersionWithCommentOption = 38;


} // namespace

// ---- Construction -----------------------------------------------------------------------

CDrawRegle::CDrawRegle()
{
    // The constructor with a document hands the kind to the base class; here it has to be set by
    // hand.
    m_nKind = DrawKind::Regle;
    m_bOmbre = 1;
    m_nMarge = 0;
}

CDrawRegle::CDrawRegle(CZizarirDoc* doc, const CPoint& point)
    : CDrawObj(doc, DrawKind::Regle)
    , rcRegle(point.x, point.y, point.x, point.y)
{
    m_bOmbre = 1;
    m_nMarge = 0;
    if (doc) {
        ViewContext* view = doc->GetActiveView();
        if (view)
            m_nMasqueVues = view->m_nMasqueVues & ~1;
        // Snapping comes before sizing: the box is still a single point here, so the growth starts
        // from the grid position. Without an active window the view is null, the view mask is left
        // alone and the sizing still runs.
        doc->SnapToGrid(rcRegle);
        AdjustSize(view, 0);
    }
}

CDrawRegle::~CDrawRegle() = default;

ViewContext* CDrawRegle::ActiveView() const { return m_pDoc ? m_pDoc->GetActiveView() : nullptr; }

// ---- Records ----------------------------------------------------------------------------

void CDrawRegle::Serialize(Archive& ar)
{
    CDrawObj::Serialize(ar);
    const bool alternate = RecordsAlternateIds(ar);
    if (ar.IsStoring()) {
        // The word in the file has the opposite sense of the member: 1 (after the tables) is
        // written as 0, and on reading 0 gives 1 while other values give 0.
        ar.WriteWord(bApresCreationTables ? 0 : 1);
        ar << qint32(rcRegle.left) << qint32(rcRegle.top) << qint32(rcRegle.right) << qint32(rcRegle.bottom);
        ar << qint32(bAfficherDescription) << qint32(bAfficherScript) << qint32(bDescriptionEnCommentaire);
        // The reader takes these two values under the same condition. Writing them on one side
        // alone would shift whatever follows in the stream.
        if (alternate)
            ar << qint32(rcRegle.top) << qint32(rcRegle.bottom);
        return;
    }

    // A stream without a version number is read as the current format. The order of reads mirrors
    // the writes above; an option newer than the file is not read and becomes 0, so a version 20
    // file supplies the script option but not the comment option.
    const int version = ar.GetFileVersion() > 0 ? ar.GetFileVersion() : MODEL_FILE_VERSION;
    bApresCreationTables = ar.ReadWord() == 0 ? 1 : 0;
    rcRegle.left = ar.ReadCoordinate();
    rcRegle.top = ar.ReadCoordinate();
    rcRegle.right = ar.ReadCoordinate();
    rcRegle.bottom = ar.ReadCoordinate();
    bAfficherDescription = ar.ReadInt();
    bAfficherScript = version >= kFirstVersionWithScriptOption ? ar.ReadInt() : 0;
    bDescriptionEnCommentaire = version >= kFirstVersionWithCommentOption ? ar.ReadInt() : 0;
    if (alternate) {
        rcRegle.top = ar.ReadCoordinate();
        rcRegle.bottom = ar.ReadCoordinate();
    } else if (CZizarirDoc* doc = RecordDocument(ar)) {
        // A new rule made after loading is numbered after the loaded ones.
        ++doc->m_compteurs[CZizarirDoc::CompteurRegle];
    }
}

// ---- Own operations ---------------------------------------------------------------------

void CDrawRegle::GetLiensRegle(ObjectList& list)
{
    // The segments of one chain share a head, so each head is kept once. The list is rebuilt only
    // after cacheLiensRegle has been reset.
    list = cacheLiensRegle.Get([this](ObjectList& found) {
        for (CDrawObj* e : m_liens) {
            auto* arc = dynamic_cast<CDrawArcRegle*>(e);
            if (!arc)
                continue;
            CDrawObj* head = arc->GetHead();
            if (!found.contains(head))
                found.append(head);
        }
    });
}

void CDrawRegle::AdjustSize(ViewContext* view, int handle)
{
    // The text layout is dropped before measuring, so that the sizes below come from the current
    // texts.
    ResetTextLayout(view);
    const MovableEdges edges = MovableEdgesOf(handle);
    CRect& r = rcRegle;
    EnsureWidth(r, kMinWidth, edges);
    EnsureHeight(r, kMinHeight, edges);
    if (m_pTitre) {
        const CSize title = MeasuredTextSize(m_pTitre, view, PRESENTATION_MCD, false);
        EnsureWidth(r, title.cx + 15, edges);
        EnsureHeight(r, title.cy, edges);
    }
    // The body counts only when one of its two parts is shown. A body measuring 100 x 40 under a
    // title height of 20 asks for a box of 120 x 65.
    if ((bAfficherDescription || bAfficherScript) && m_pCorps && m_pDoc) {
        const CSize body = MeasuredTextSize(m_pCorps, view, PRESENTATION_MCD, false);
        EnsureWidth(r, body.cx + 20, edges);
        EnsureHeight(r, body.cy + 5 + m_pDoc->m_settings.HauteurTitreEntite, edges);
    }
    // An inverted box is collapsed to zero width or height, not swapped: left and top keep their
    // values.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    ResetBoxLayout(*this);
}

void CDrawRegle::OnDisplayChanged(ViewContext* view, int handle) { AdjustSize(view, handle); }

// ---- Copy -------------------------------------------------------------------------------

bool CDrawRegle::IsInSelection(ViewContext* view) { return view && view->IsSelected(this); }

CDrawObj* CDrawRegle::CopyTo(CDrawObj* target, CloneList& list)
{
    // A rule is copied only as a new element; with an existing target nothing is copied and the
    // result is null. The options below are carried over one by one, so a new option needs a line
    // here as well as in Serialize.
    if (target)
        return nullptr;
    CDrawRegle* copy = MakeClone<CDrawRegle>(list);
    copy->bAfficherDescription = bAfficherDescription;
    copy->bAfficherScript = bAfficherScript;
    copy->bDescriptionEnCommentaire = bDescriptionEnCommentaire;
    copy->bApresCreationTables = bApresCreationTables;
    return copy;
}

// ---- Drawing ----------------------------------------------------------------------------

void CDrawRegle::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    DrawThinPenElement(*this, view, dc, shadow);
}

void CDrawRegle::DrawObject(ViewContext* view, DrawContext& dc, bool shadow)
{
    CDrawObj::DrawObject(view, dc, shadow);
    // In the shadow pass a depth of 0 or less draws no note. Otherwise the note is shifted by one
    // more than the depth: a depth of 3 moves it by 4 both ways.
    const int s = shadow ? m_nOmbre : 0;
    if (shadow && s <= 0)
        return;
    if (!m_pDoc)
        return;
    CRect box = rcRegle;
    if (shadow)
        box.OffsetRect(s + 1, s + 1);
    DrawFoldedNote(*this, view, dc, box, MetricEntry(m_pDoc, DrawingMetrics::NoteFold), shadow);
}

bool CDrawRegle::IsVisible(ViewContext* view)
{
    // Stricter than IsSelectable, which does not look at m_bMLD. A null view passes this last
    // test.
    return IsInActiveView(view) && IsShownInMld(view) && !(view && view->m_bMLD);
}

// ---- Moving -----------------------------------------------------------------------------

void CDrawRegle::MoveBy(const CSize& offset, ViewContext* view)
{
    if (offset == CSize())
        return;
    rcRegle.OffsetRect(offset);
    ResetBoxLayout(*this);
    CDrawObj::MoveBy(offset, view);
}

void CDrawRegle::MoveHandleTo(int handle, const CPoint& point, ViewContext* view)
{
    // In an MLD window the box stays as it is, but the base class still receives the move.
    if (!(view && view->m_bMLD)) {
        // Only the eight handles resize a rule.
        if (handle >= 1 && handle <= 8)
            MoveBoxHandle(rcRegle, handle, point);
        ResetBoxLayout(*this);
    }
    CDrawObj::MoveHandleTo(handle, point, view);
}

// ---- Geometry and hit tests -------------------------------------------------------------

bool CDrawRegle::IsSelectable(ViewContext* view) { return IsInActiveView(view) && IsShownInMld(view); }

bool CDrawRegle::IsLinkable()
{
    ViewContext* view = ActiveView();
    return IsInActiveView(view) && IsShownInMld(view);
}

bool CDrawRegle::IntersectsRect(const CRect& rect, ViewContext* view, int*)
{
    // The segment output is left untouched, so callers must not read it after a hit on a rule.
    return !(view && view->m_bMLD) && BoxIntersects(rcRegle, rect);
}

int CDrawRegle::GetHandleCount() { return 8; }

CPoint CDrawRegle::GetHandle(int index)
{
    return BoxHandle(rcRegle, index);
}

QString CDrawRegle::GetViewHandleCursor(ViewContext* view, int index) { return McdBoxHandleCursor(view, index); }

QString CDrawRegle::GetHandleCursor(int index) { return GetViewHandleCursor(ActiveView(), index); }

void CDrawRegle::CalcRects(ViewContext*, RectSet& rects)
{
    const CRect box = Normalised(rcRegle);
    // Every entry starts from the normalised copy; only the first two are then widened by the
    // shadow.
    rects.fill(box);
    // The shadow is drawn in the MCD only.
    AddShadowToRect(rects[0]);
    AddShadowToRect(rects[1]);
}

bool CDrawRegle::AcceptsLinkedSelection(ViewContext*, CDrawObj* origin, CDrawObj* from) { return !origin || !from; }

int CDrawRegle::DistanceTo(const CPoint& point, ViewContext*) { return BoxDistance(rcRegle, point); }

CPoint CDrawRegle::GetCentre(ViewContext*) { return SnapPointToGrid(m_pDoc, rcRegle.CenterPoint()); }

int CDrawRegle::CalcSize(ViewContext*, int textKind, TextAlignments& alignments, TextAnchors& anchors, CDrawObj*)
{
    const int titleHeight = m_pDoc ? m_pDoc->m_settings.HauteurTitreEntite : 0;
    // Default anchor: the horizontal middle, at the lower edge of the title band, capped at the
    // bottom of a box shorter than the band. With top 100, title height 20 and bottom 160 it lies
    // at 120; the title then moves up to 110, while the body keeps 120 and shifts to the left
    // inset.
    CPoint p((rcRegle.left + rcRegle.right) / 2, std::min(rcRegle.top + titleHeight, rcRegle.bottom));
    if (textKind == TEXT_TITLE) {
        // The middle of the title band, centred.
        p.y = std::min((p.y + rcRegle.top) / 2, rcRegle.bottom);
        // Only these three entries are set; the others keep what the caller passed in.
        alignments[0] = alignments[2] = alignments[4] = 6;
    } else if (textKind == TEXT_BODY) {
        p.x = rcRegle.left + MetricEntry(m_pDoc, DrawingMetrics::BodyInset);
        alignments.fill(0);
    }
    anchors.fill(p);
    return 0;
}

bool CDrawRegle::MustBeRemovedWith(ViewContext*, CDrawObj*, CDrawObj* other) { return other == nullptr; }

int CDrawRegle::GetType() const { return DrawType::Regle; }

// ---- Texts ------------------------------------------------------------------------------

QString CDrawRegle::GetShortLabel(CUnParametre* item) { return item ? item->strNom : QString(); }

QString CDrawRegle::GetLogicalTitle(int) { return FirstTitleLineSqlName(this); }

QString CDrawRegle::GetCommentString()
{
    // Empty while the diagram already shows the description, and also without a body text.
    if (bAfficherDescription || !m_pCorps)
        return QString();
    QStringList names;
    for (const CUnParametre* record : m_pCorps->lstParametres)
        if (record)
            names.append(record->strNom);
    return names.join(QStringLiteral("\r\n"));
}

QStringList CDrawRegle::GetExportCommentLines()
{
    QStringList lines;
    // Depends on the comment option alone, whether or not the diagram shows the description.
    if (!bDescriptionEnCommentaire || !m_pCorps)
        return lines;
    for (const CUnParametre* record : m_pCorps->lstParametres)
        if (record)
            lines.append(record->strNom);
    return lines;
}

int CDrawRegle::GetExportNotePlacement() { return bApresCreationTables; }

// ---- Export scaling ---------------------------------------------------------------------

void CDrawRegle::SavePenWidths()
{
    CDrawObj::SavePenWidths();
    // There is a single saved box: a second save before the restore would overwrite the original
    // with the scaled one.
    rcRegleSauve = rcRegle;
}

void CDrawRegle::RestorePenWidths()
{
    CDrawObj::RestorePenWidths();
    // The saved box is put back as it was instead of being scaled down again, so no rounding error
    // remains.
    rcRegle = rcRegleSauve;
    ResetBoxLayout(*this);
}

void CDrawRegle::ScalePenWidths(double factor)
{
    CDrawObj::ScalePenWidths(factor);
    // Scales the current box, so successive calls multiply: 2 and then 2 gives 4 times the saved
    // size.
    rcRegle = ScaleSize(rcRegle, factor);
    ResetBoxLayout(*this);
}

// ---- Views, caches, generation ----------------------------------------------------------

bool CDrawRegle::IsInLogicalModel() { return m_pCorps && !m_pCorps->lstScript.isEmpty(); }

void CDrawRegle::UpdateViewMembership()
{
    ObjectList links;
    GetLiensRegle(links);
    // A rule without links is not external. With links it starts as external, and one end that is
    // not derived is enough to clear the mark. The result reflects the marks of the linked
    // elements at the time of the call, so those have to be up to date first.
    bool external = !links.isEmpty();
    for (CDrawObj* l : links) {
        auto* link = dynamic_cast<CDrawArcRegle*>(l);
        if (!link)
            continue;
        CDrawObj* ends[] = {link->GetEntite(), link->GetRelation(), link->GetContrainte(), link->GetCif(),
                            link->GetHeritage()};
        for (CDrawObj* end : ends)
            if (end && !end->IsDerived())
                external = false;
    }
    m_bDerive = external ? 1 : 0;
}

void CDrawRegle::InvalidateCaches()
{
    cacheLiensRegle.Reset();
    bodyLinesCache.Reset();
    commentLinesCache.Reset();
}

bool CDrawRegle::HasBodyLines()
{
    // The answer is cached as 1 or 0. Changing bAfficherDescription or the records has no effect
    // on it until the cache is reset.
    return bodyLinesCache.Get([this] {
        return bAfficherDescription && m_pCorps && !m_pCorps->lstParametres.isEmpty() ? 1 : 0;
    }) != 0;
}

bool CDrawRegle::HasCommentLines()
{
    return commentLinesCache.Get([this] {
        return bAfficherScript && m_pCorps && !m_pCorps->lstScript.isEmpty() ? 1 : 0;
    }) != 0;
}
