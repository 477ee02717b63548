/*
 * Keeps and draws a picture pinned to a bottom corner of a frame, with a dotted curve that leaves
 * the picture, bends at the frame's opposite top corner and ends in an arrow head at a tip. The
 * state is the frame, the tip and the facing; PictureRect, PointerCorner and PointerEnd derive the
 * rest from them, and both drawing and hit testing go through these three. The tip is held apart
 * from the frame, so either can move alone. The picture's size follows the document's zoom, so
 * OnDisplayChanged has to run for the frame to regain its room after a zoom change.
 */
#include "shapes/draw_prof.h"

#include <QBrush>
#include <QPainter>
#include <QPen>

#include <algorithm>

#include "common/constants.h"
#include "common/geometry_helpers.h"
#include "common/pen_helpers.h"
#include "common/polyligne.h"
#include "model/element_geometry.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/draw_context.h"
#include "platform/mul_div.h"
#include "shapes/illustration.h"
#include "shapes/illustration_art.h"

namespace {

constexpr int kFirstVersionWithPresentation = 27;
// The arrow head at the tip: the large arrow size, widened by 45 %, notched by 45.
constexpr int kHeadLength = 17;
// 1.45 * 12 is 17.4, which the cast cuts to 17, so the head is as wide as it is long.
constexpr int kHeadWidth = int(1.45 * 12);
constexpr int kHeadIndent = 45;
constexpr int kBezierDepth = 7;

} // namespace

// No document is attached yet, so PictureSize gives the picture's own pixel size. The frame gets
// 44 more than the picture in width and 85 more in height, the same room OnDisplayChanged keeps: a
// 120 x 160 picture gives a frame from (100, 0) to (264, 245).
CDrawProf::CDrawProf()
{
    m_nKind = DrawKind::Prof;
    m_bOmbre = 0;
    InitIllustrationPens(*this);
    const CSize picture = PictureSize();
    rect = CRect(100, 0, picture.cx + 144, picture.cy + 85);
}

CDrawProf::CDrawProf(CZizarirDoc* doc, const CRect& r, ViewContext* view)
    : CDrawProf()
{
    // The document must be set before PictureSize is called, or the new frame would ignore the
    // zoom.
    m_pDoc = doc;
    const CSize picture = PictureSize();
    ptPointe = r.TopLeft();
    // The frame starts 100 to the right of the tip, which leaves a stretch for the pointer to
    // cross.
    rect = CRect(r.left + 100, r.top, r.right + picture.cx + 44, r.bottom + picture.cy + 85);
    nPresentation = PresentationOfView(view);
    TakeActiveViewMask(*this, doc);
}

CSize CDrawProf::PictureSize() const
{
    // The picture for bDroite 0 gives the size for both facings, so Mirror does not change the
    // room needed.
    const QImage& picture = PresenterPicture(false);
    CSize size(picture.width(), picture.height());
    if (m_pDoc && m_pDoc->m_dZoom != 1.0)
        size = CSize(ScaleSize(size.cx, m_pDoc->m_dZoom), ScaleSize(size.cy, m_pDoc->m_dZoom));
    return size;
}

// The picture stands on the frame's bottom edge, against the right side when bDroite is 0 and the
// left side otherwise. With the frame (100, 0)-(264, 245) and a 120 x 160 picture, bDroite 0 gives
// (144, 85)-(264, 245).
CRect CDrawProf::PictureRect() const
{
    const CSize s = PictureSize();
    CRect q;
    q.bottom = rect.bottom;
    q.top = rect.bottom - s.cy;
    if (bDroite) {
        q.left = rect.left;
        q.right = rect.left + s.cx;
    } else {
        q.right = rect.right;
        q.left = rect.right - s.cx;
    }
    return q;
}

CPoint CDrawProf::PointerCorner() const { return bDroite ? CPoint(rect.right, rect.top) : CPoint(rect.left, rect.top); }

// The curve leaves from the picture's top edge, 5 inside the side nearer the bend. For a picture
// at (144, 85)-(264, 245) facing left this is (149, 85).
CPoint CDrawProf::PointerEnd() const
{
    const CRect q = PictureRect();
    return bDroite ? CPoint(q.right - 5, q.top) : CPoint(q.left + 5, q.top);
}

void CDrawProf::Serialize(Archive& ar)
{
    CDrawObj::Serialize(ar);
    const bool alternate = RecordsAlternateIds(ar);
    if (ar.IsStoring()) {
        // The reserved word holds no data, but the reader skips one as well; both must stay for
        // the fields after it to line up.
        ar.WriteWord(0);
        ar << qint32(rect.left) << qint32(rect.top) << qint32(rect.right) << qint32(rect.bottom);
        ar << qint32(ptPointe.x) << qint32(ptPointe.y) << qint32(bDroite) << qint32(nPresentation);
        if (alternate)
            ar << qint32(rect.top) << qint32(rect.bottom) << qint32(ptPointe.x) << qint32(ptPointe.y);
        return;
    }
    // A stream without a file version is read as the current format.
    const int version = ar.GetFileVersion() > 0 ? ar.GetFileVersion() : MODEL_FILE_VERSION;
    ar.ReadWord();
    ReadBox(ar, rect);
    ptPointe.x = ar.ReadCoordinate();
    ptPointe.y = ar.ReadCoordinate();
    bDroite = ar.ReadInt();
    // Older records end before this field, so reading it would consume the next record's data;
    // their figures go to MCD.
    nPresentation = version >= kFirstVersionWithPresentation ? ar.ReadInt() : 0;
    if (alternate) {
        // The repeated values overwrite those read above, in the same order as they were written.
        rect.top = ar.ReadCoordinate();
        rect.bottom = ar.ReadCoordinate();
        ptPointe.x = ar.ReadCoordinate();
        ptPointe.y = ar.ReadCoordinate();
    } else if (CZizarirDoc* doc = RecordDocument(ar)) {
        // Counted for records of a model file, not for snapshot or clipboard streams.
        ++doc->m_compteurs[CZizarirDoc::CompteurProf];
    }
}

bool CDrawProf::IsInSelection(ViewContext* view) { return view && view->IsSelected(this); }

CDrawObj* CDrawProf::CopyTo(CDrawObj* target, CloneList& list)
{
    // The figure can be cloned but not copied onto an existing element; a given target yields
    // null.
    if (target)
        return nullptr;
    return MakeClone<CDrawProf>(list);
}

void CDrawProf::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    // The figure casts no shadow, so the shadow pass ends here.
    if (shadow || !IsVisible(view) || !IsRectVisible(dc, GetRect(view)) || !view)
        return;
    CDrawObj::Draw(view, dc, shadow);

    // The part of the picture inside the clip.
    const CRect q = PictureRect();
    CRect clip = dc.GetClipBox();
    clip.InflateRect(3, 3);
    CRect target;
    const QImage& picture = PresenterPicture(bDroite != 0);
    if (dc.painter() && q.Width() > 0 && q.Height() > 0 && target.IntersectRect(clip, q)) {
        const int w = picture.width();
        const int h = picture.height();
        // Maps the visible part back to picture pixels in proportion. The 1 is taken off because a
        // QRect built from two points includes its last pixel: a picture 120 wide shown 240 wide,
        // visible from 60 to 180, uses pixels 30 to 89, which is 60 of them.
        const QRect source(QPoint(MulDiv(target.left - q.left, w, q.Width()), MulDiv(target.top - q.top, h, q.Height())),
                           QPoint(MulDiv(target.right - q.left, w, q.Width()) - 1,
                                  MulDiv(target.bottom - q.top, h, q.Height()) - 1));
        QPainter* painter = dc.painter();
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawImage(dc.LPtoDP(target).toQRect(), picture, source);
        painter->restore();
    }

    // The pointer: a dotted curve bent at the frame's corner, an arrow head at the tip.
    GdiPen gdiLine, gdiMarks;
    QPen line, marks;
    // Without both pens the pointer is left out; the picture is already drawn by then.
    if (!CreateStylePen(gdiLine, PS_DOT, 2, 0, kPasTiret, &line, float(kPasTiret))
        || !CreateStylePen(gdiMarks, PS_SOLID, 2, 0, kPasTiret, &marks, float(kPasTiret)))
        return;
    CPolyligne pointer;
    pointer.nCassureArrondie = m_pDoc ? m_pDoc->m_settings.CassureArrondie : 0;
    const CPoint corner = PointerCorner();
    // The corner is passed for both middle points, so the curve is pulled towards it from both
    // ends. The tip comes first, which is why the arrow head is set on the first mark below.
    pointer.AddBezier(ptPointe.toQPointF(), corner.toQPointF(), corner.toQPointF(), PointerEnd().toQPointF(),
        kBezierDepth);
    MarqueExtremite& head = pointer.marques[0];
    head.nType = 1;
    head.ptExtremite = ptPointe;
    head.nRayon = kHeadLength;
    head.nLongueurFleche = kHeadLength;
    head.nLargeurFleche = kHeadWidth;
    head.nAngleFleche = kHeadIndent;
    pointer.bModifie = 1;
    pointer.Draw(dc, line, marks, QBrush(marks.color()));
}

void CDrawProf::MoveBy(const CSize& offset, ViewContext* view)
{
    if (offset == CSize())
        return;
    // Only the frame is shifted; the picture and the bend are derived from it and follow, while
    // the pointer stretches to the unmoved tip.
    rect.OffsetRect(offset);
    ResetLayoutCache(false);
    CDrawObj::MoveBy(offset, view);
}

void CDrawProf::MoveControlPoint(int index, const CPoint& point, ViewContext* view)
{
    // Handles are numbered from 1, and the tip is the single one.
    if (index == 1) {
        ptPointe = point;
        ResetLayoutCache(false);
    }
    CDrawObj::MoveControlPoint(index, point, view);
}

bool CDrawProf::IsShownInView(ViewContext* view) { return nPresentation == PresentationOfView(view); }

bool CDrawProf::IsVisible(ViewContext* view)
{
    // The presentation must match the view's, the figure must belong to the active view, and the
    // MLD display rule must allow it.
    return IsShownInView(view) && IsInActiveView(view) && IsShownInMld(view);
}

bool CDrawProf::IsSelectable(ViewContext* view) { return IsVisible(view); }
bool CDrawProf::IsShownWithIllustrations(ViewContext*) { return true; }

// The pointer is tested as two straight legs, tip to bend and bend to picture, at less than 5 from
// the query's top-left point. The picture is tested against the whole query rectangle.
bool CDrawProf::IntersectsRect(const CRect& query, ViewContext*, int*)
{
    CRect r = query;
    r.NormalizeRect();
    const CPoint corner = PointerCorner();
    const CPoint end = PointerEnd();
    if (DistancePointSegment(r.left, r.top, ptPointe.x, ptPointe.y, corner.x, corner.y).distance < 5
        || DistancePointSegment(r.left, r.top, corner.x, corner.y, end.x, end.y).distance < 5)
        return true;
    return BoxIntersects(PictureRect(), r);
}

int CDrawProf::GetHandleCount() { return 1; }
CPoint CDrawProf::GetHandle(int) { return ptPointe; }
QString CDrawProf::GetHandleCursor(int index) { return index == 1 ? QStringLiteral("IDC_CROSS") : QString(); }

// The tip may lie far outside the frame, so the frame is widened to take it in with a margin for
// the line and the arrow head. Each entry gets this same rectangle, then entries 1 and 4 grow by 1
// on each side.
void CDrawProf::CalcRects(ViewContext*, RectSet& rects)
{
    const int m = kMargeTrait + 5;
    CRect u = Normalised(rect);
    u.left = std::min(u.left, ptPointe.x - m);
    u.top = std::min(u.top, ptPointe.y - m);
    u.right = std::max(u.right, ptPointe.x + m);
    u.bottom = std::max(u.bottom, ptPointe.y + m);
    rects.fill(u);
    for (const std::size_t i : {std::size_t(1), std::size_t(4)})
        rects[i].InflateRect(1, 1);
}

// The bounds cover the picture alone, without the pointer or the empty part of the frame.
CRect CDrawProf::GetBoundsRect(ViewContext*) { return PictureRect(); }

bool CDrawProf::MustBeRemovedWith(ViewContext*, CDrawObj*, CDrawObj* other) { return other == nullptr; }

bool CDrawProf::AcceptsLinkedSelection(ViewContext* view, CDrawObj*, CDrawObj* from)
{
    return !view || !from || from->m_nKind == m_nKind;
}

int CDrawProf::DistanceTo(const CPoint& point, ViewContext*) { return BoxDistance(rect, point); }
CPoint CDrawProf::GetCentre(ViewContext*) { return SnapPointToGrid(m_pDoc, rect.CenterPoint()); }

int CDrawProf::CalcSize(ViewContext*, int, TextAlignments&, TextAnchors& anchors, CDrawObj*)
{
    anchors.fill(CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    return 0;
}

void CDrawProf::OnDisplayChanged(ViewContext* view, int)
{
    ResetTextLayout(view);
    // The zoom may have changed the picture's size. The top-left corner stays and the frame grows
    // but does not shrink: with left at 100 and the picture going from 120 to 180 wide, the right
    // edge moves from 264 to 324.
    const CSize picture = PictureSize();
    rect.right = std::max(rect.right, rect.left + picture.cx + 44);
    rect.bottom = std::max(rect.bottom, rect.top + picture.cy + 85);
    ResetLayoutCache(false);
}

int CDrawProf::GetType() const { return DrawType::Prof; }
bool CDrawProf::IsLinkable() { return false; }

// Keeps exact copies of the frame and the tip, so that RestorePenWidths can undo a scaling without
// rounding drift. It must run before ScalePenWidths.
void CDrawProf::SavePenWidths()
{
    CDrawObj::SavePenWidths();
    rectSauve = rect;
    ptPointeSauve = ptPointe;
}

void CDrawProf::RestorePenWidths()
{
    CDrawObj::RestorePenWidths();
    rect = rectSauve;
    ptPointe = ptPointeSauve;
    ResetLayoutCache(false);
}

void CDrawProf::ScalePenWidths(double factor)
{
    CDrawObj::ScalePenWidths(factor);
    // The frame and the tip are scaled by the same factor, which keeps their relative position.
    rect = ScaleSize(rect, factor);
    ptPointe = ScaleSize(ptPointe, factor);
    ResetLayoutCache(false);
}

// The frame and the tip stay; the picture goes to the other bottom corner and the bend to the
// other top corner.
void CDrawProf::Mirror()
{
    bDroite = bDroite ? 0 : 1;
    ResetLayoutCache(false);
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}
