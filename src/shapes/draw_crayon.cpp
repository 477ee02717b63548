/*
 * Keeps, draws and edits a free-hand stroke held as one polyline with a width and a line style.
 * The pencil tool sets the origin through the constructor, then feeds points through
 * MoveControlPoint with index 1, while indexes 2 and 3 shift the finished stroke. Changes to the
 * points or the origin are followed by StrokeChanged, so that the polyline and the cached layout
 * are worked out again. Records hold the same fields in the same order for writing and reading.
 */
#include "shapes/draw_crayon.h"

#include <QBrush>
#include <QPen>

#include <array>

#include "model/element_geometry.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/draw_context.h"
#include "common/pen_helpers.h"
#include "shapes/illustration.h"

namespace {

constexpr int kPointFlag = 32;
// A COLORREF keeps red in its low byte, so this is pure red.
constexpr COLORREF kEmphasisColour = 0x0000FF;

} // namespace

CDrawCrayon::CDrawCrayon()
{
    m_nKind = DrawKind::Crayon;
    m_bOmbre = 0;
    m_bCouleurDoc.fill(0);
    InitIllustrationPens(*this);
}

CDrawCrayon::CDrawCrayon(CZizarirDoc* doc, const CPoint& point)
    : CDrawCrayon()
{
    m_pDoc = doc;
    polyligne.ptOrigine = point;
    // Without a document the stroke keeps the width and style given in the class and the pens set
    // by the default constructor.
    if (!doc)
        return;
    const ModelSettings& s = doc->m_settings;
    nEpaisseur = s.CrayonEpaisseur;
    nStyle = s.CrayonStyle;
    for (LOGPEN* pen : {&m_logpen, &m_logpenMCD, &m_logpenUML, &m_logpenMLD}) {
        pen->lopnStyle = PS_INSIDEFRAME;
        pen->lopnWidth = {0, 0};
        pen->lopnColor = s.CrayonCouleur;
    }
    TakeActiveViewMask(*this, doc);
}

void CDrawCrayon::StrokeChanged()
{
    // Both steps are needed after a change of points or origin: the flag tells the polyline that
    // it changed, the reset drops the rectangles cached for the old shape.
    polyligne.bModifie = 1;
    ResetLayoutCache(false);
}

void CDrawCrayon::Serialize(Archive& ar)
{
    CDrawObj::Serialize(ar);
    const bool alternate = RecordsAlternateIds(ar);
    if (ar.IsStoring()) {
        ar << qint32(nReserve) << qint32(nEpaisseur) << qint32(nStyle);
        polyligne.Serialize(ar);
        if (alternate)
            polyligne.Serialize(ar);
        return;
    }
    nReserve = ar.ReadInt();
    nEpaisseur = ar.ReadInt();
    nStyle = ar.ReadInt();
    polyligne.Serialize(ar);
    // The second polyline has to be read even though it repeats the first, or the next record
    // would start in the middle of this one. The document's stroke counter advances just for the
    // other streams, so an undo snapshot or a paste does not count the stroke again.
    if (alternate)
        polyligne.Serialize(ar);
    else if (CZizarirDoc* doc = RecordDocument(ar))
        ++doc->m_compteurs[CZizarirDoc::CompteurCrayon];
    // These two values are forced after reading, whatever the record held; StrokeChanged comes
    // last so that the layout is rebuilt from the final state.
    m_bCouleurDoc.fill(0);
    polyligne.nCassureArrondie = 0;
    StrokeChanged();
}

void CDrawCrayon::SerializeLinks(Archive& ar)
{
    if (ar.IsStoring()) {
        CDrawObj::SerializeLinks(ar);
        return;
    }
    // The six numbers are consumed before any lookup, so the stream stays in step even without a
    // document. A number below 1 means no link, and a number that leads to an element of the wrong
    // class leaves the text pointer null.
    std::array<int, 6> ids{};
    for (int& id : ids)
        id = ar.ReadInt();
    auto find = [this](int number) { return number >= 1 && m_pDoc ? m_pDoc->FindByNumber(number) : nullptr; };
    m_pTitre = dynamic_cast<CDrawTexte*>(find(ids[0]));
    m_pCorps = dynamic_cast<CDrawTexte*>(find(ids[1]));
    m_pCommentaire = dynamic_cast<CDrawTexte*>(find(ids[2]));
    m_pPrecedent = find(ids[3]);
    m_pSuivant = find(ids[4]);
    m_pProprietaire = find(ids[5]);
}

bool CDrawCrayon::IsInSelection(ViewContext* view) { return view && view->IsSelected(this); }

CDrawObj* CDrawCrayon::CopyTo(CDrawObj* target, CloneList& list)
{
    if (target)
        return nullptr;
    CDrawCrayon* copy = MakeClone<CDrawCrayon>(list);
    copy->nEpaisseur = nEpaisseur;
    copy->nStyle = nStyle;
    copy->m_bCouleurDoc = m_bCouleurDoc;
    return copy;
}

void CDrawCrayon::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    // A stroke casts no shadow, so the shadow pass stops here, as does a stroke that has no point
    // yet.
    if (shadow || !IsVisible(view) || polyligne.GetPointCount() == 0 || !IsRectVisible(dc, GetRect(view)))
        return;
    CDrawObj::Draw(view, dc, shadow);
    m_logpen.lopnWidth = {nEpaisseur, nEpaisseur};
    const bool emphasis = m_bEmphase != 0;
    GdiPen gdiPen;
    QPen pen;
    // Emphasis replaces both width and colour: a stroke of width 1 is drawn 3 wide in the emphasis
    // colour, and its own settings stay untouched.
    if (!CreateStylePen(gdiPen, PenStyleOfLineStyle(nStyle), emphasis ? 3 : nEpaisseur,
            emphasis ? kEmphasisColour : m_logpen.lopnColor, kPasTiret, &pen, float(kPasTiret)))
        return;
    const QBrush brush(pen.color());
    polyligne.Draw(dc, pen, pen, brush);
}

void CDrawCrayon::Offset(const CSize& offset)
{
    if (offset == CSize())
        return;
    polyligne.ptOrigine += CPoint(offset.cx, offset.cy);
    StrokeChanged();
    CDrawObj::Offset(offset);
}

void CDrawCrayon::MoveControlPoint(int index, const CPoint& point, ViewContext* view)
{
    CPolyligne& p = polyligne;
    const int count = p.GetPointCount();
    if (index == 1) {
        const CPoint lastOffset = count > 0 ? p.GetPoint(count - 1) : CPoint();
        const CPoint last = p.ptOrigine + lastOffset;
        // Drops pointer moves that hardly leave the last point. With the last point at (100,50), a
        // move to (99,49) adds nothing, while (104,50) is appended.
        const bool beside = count > 0 && CRect(last.x - 1, last.y - 1, last.x + 1, last.y + 1).PtInRect(point);
        const CPoint offset(point.x - p.ptOrigine.x, point.y - p.ptOrigine.y);
        if (!beside && !(count > 0 && offset == lastOffset)) {
            // Room is made before the append, once the count has reached the capacity.
            if (count >= p.GetCapacity())
                p.Reserve();
            p.AppendPoint(offset, kPointFlag);
            StrokeChanged();
        }
    } else if (index == 2) {
        p.ptOrigine = point;
        StrokeChanged();
    } else if (index == 3 && count > 0) {
        // The origin is worked back from the wanted end. With a last offset of (40,10) and a drop
        // at (100,100), the origin becomes (60,90), and the last point falls on (100,100).
        const CPoint lastOffset = p.GetPoint(count - 1);
        p.ptOrigine = CPoint(point.x - lastOffset.x, point.y - lastOffset.y);
        StrokeChanged();
    }
    CDrawObj::MoveControlPoint(index, point, view);
}

bool CDrawCrayon::IsSelectable(ViewContext* view) { return IllustrationShown(*this, view); }
bool CDrawCrayon::IsVisible(ViewContext* view) { return IllustrationShown(*this, view); }
bool CDrawCrayon::IsShownInView(ViewContext* view) { return !view || view->m_bAfficherTitre; }
bool CDrawCrayon::IsShownWithIllustrations(ViewContext* view) { return IsShownInView(view); }

bool CDrawCrayon::IntersectsRect(const CRect& rect, ViewContext*, int*)
{
    const CPoint o = polyligne.ptOrigine;
    CRect overlap;
    CRect query = rect;
    query.NormalizeRect();
    // The square of 6 units around the origin lets the start of the stroke be caught even when the
    // polyline is very short or still empty.
    if (overlap.IntersectRect(CRect(o.x - 6, o.y - 6, o.x + 6, o.y + 6), query))
        return true;
    return polyligne.HitTest(rect);
}

int CDrawCrayon::GetHandleCount() { return 3; }

CPoint CDrawCrayon::GetHandle(int index)
{
    const CPoint sentinel(UNSET_COORD, UNSET_COORD);
    // Handle 1 takes part in the count and in MoveControlPoint but has no position of its own, so
    // it gets the unset coordinates too.
    if (bEnTrace || (index != 2 && index != 3))
        return sentinel;
    const int count = polyligne.GetPointCount();
    if (index == 3 && count > 0)
        return polyligne.ptOrigine + polyligne.GetPoint(count - 1);
    // Handle 2, and handle 3 of a stroke without points, lie on the origin.
    return polyligne.ptOrigine;
}

QString CDrawCrayon::GetHandleCursor(int index)
{
    return index == 2 || index == 3 ? QStringLiteral("IDC_SIZEALL") : QString();
}

void CDrawCrayon::CalcRects(ViewContext*, RectSet& rects) { rects.fill(polyligne.GetBoundingRect()); }

bool CDrawCrayon::MustBeRemovedWith(ViewContext*, CDrawObj*, CDrawObj* other) { return other == nullptr; }

bool CDrawCrayon::AcceptsLinkedSelection(ViewContext* view, CDrawObj*, CDrawObj* from)
{
    return !view || !from || from->m_nKind == m_nKind;
}

int CDrawCrayon::DistanceTo(const CPoint&, ViewContext*) { return 0; }

int CDrawCrayon::CalcSize(ViewContext*, int, TextAlignments& alignments, TextAnchors& anchors, CDrawObj*)
{
    alignments.fill(0);
    anchors.fill(CPoint(0, 0));
    return 0;
}

void CDrawCrayon::SetPenColour(ViewContext*, COLORREF colour) { SetPenColourEverywhere(*this, colour); }
void CDrawCrayon::SetFillColour(ViewContext*, COLORREF colour) { SetFillColourEverywhere(*this, colour, false); }
void CDrawCrayon::SetFill2Colour(ViewContext*, COLORREF colour) { SetFillColourEverywhere(*this, colour, true); }

int CDrawCrayon::GetType() const { return DrawType::Crayon; }
bool CDrawCrayon::IsLinkable() { return false; }

void CDrawCrayon::SavePenWidths()
{
    CDrawObj::SavePenWidths();
    // Saving and restoring both leave the polyline unscaled; ScalePenWidths is what turns the
    // scale on, so it has to come between the two.
    polyligne.bEchelle = 0;
    polyligne.fEchelle = 1.0f;
}

void CDrawCrayon::RestorePenWidths()
{
    CDrawObj::RestorePenWidths();
    polyligne.bEchelle = 0;
    polyligne.fEchelle = 1.0f;
}

void CDrawCrayon::ScalePenWidths(double factor)
{
    CDrawObj::ScalePenWidths(factor);
    polyligne.bEchelle = 1;
    polyligne.fEchelle = float(factor);
}
