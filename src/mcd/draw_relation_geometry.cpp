// Where an association stands: its sizes and margins, its handles, moving and resizing it,
// its border point and its hit tests.
#include "mcd/draw_relation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <QLineF>
#include <QRectF>

#include "common/geometry_helpers.h"
#include "mcd/draw_entite_uml.h"
#include "model/chain_walk.h"
#include "model/draw_texte.h"
#include "model/zizarir_doc.h"

// ---- Geometry ---------------------------------------------------------------------------

int CDrawRelation::TitleBandHeight() const
{
    if (!m_pDoc)
        return 0;
    // A setting of 3 with a half height of 30 and a corner height of 20 gives max(30, 10) = 30; a
    // setting of 12 with a corner height of 40 gives max(12, 20) = 20. AdjustSize repeats this
    // rule for its own band, so both must change together.
    const ModelSettings& s = m_pDoc->m_settings;
    int t = s.HauteurTitreRelation < 5 ? nDemiHauteur : s.HauteurTitreRelation;
    return std::max(t, s.HauteurEllipse / 2);
}

// Unlike TitleBandHeight, this has no floor from the corner height, so the two can differ even for
// equal settings; GetTextMargins makes up the difference in the MLD.
int CDrawRelation::EntityTitleHeight() const
{
    if (!m_pDoc)
        return 0;
    const int e = m_pDoc->m_settings.HauteurTitreEntite;
    return e < 5 ? nDemiHauteur : e;
}

// Works out how much a presentation needs beyond the stored sizes. AdjustSize fits those to the
// MCD texts without types, so the margins are the measured texts of the asked presentation less
// that basis. The stored half sizes are left alone, and one association can thus have a different
// box in each window.
TextMargins CDrawRelation::GetTextMargins(ViewContext* view, int presentation, bool types)
{
    TextMargins m;
    // Without both texts or a document there is nothing to measure, and the default margins are
    // returned.
    if (!m_pTitre || !m_pCorps || !m_pDoc)
        return m;
    // Answers one of the two sizes whole: the height comes with the wider text, and `a` wins a
    // tie.
    auto wider = [](CSize a, CSize b) { return b.cx > a.cx ? b : a; };
    bool grows = true;
    CSize needed;
    if (presentation == PRESENTATION_MCD && types) {
        needed = MeasuredTextSize(m_pCorps, view, PRESENTATION_MCD, true);
        needed.cx += ExportScaled(m_pDoc, 5);
    } else if (presentation == PRESENTATION_UML || (presentation == PRESENTATION_MLD && !IsDF())) {
        needed = wider(MeasuredTextSize(m_pTitre, view, presentation, types),
                       MeasuredTextSize(m_pCorps, view, presentation, types));
    } else {
        // The MCD without types is the basis itself, and a functional dependency in the MLD has no
        // table to widen, so neither grows for its texts.
        grows = false;
    }
    const int t = TitleBandHeight();
    if (grows) {
        // The basis is measured afresh with the same arguments as in AdjustSize; measuring it
        // otherwise would count some of the room twice or not at all.
        const CSize title = MeasuredTextSize(m_pTitre, view, PRESENTATION_MCD, false);
        const CSize body = MeasuredTextSize(m_pCorps, view, PRESENTATION_MCD, false);
        const int width = std::max(title.cx, body.cx);
        int height = body.cy;
        // A table keeps room below its title band.
        if (presentation == PRESENTATION_MLD)
            height = std::max(height, t - ExportScaled(m_pDoc, 5));
        // With 80 available and 101 needed, each side gets (101 - 80) / 2 = 10, the odd unit being
        // dropped. A text that already fits adds nothing, so these margins never shrink the box.
        if (needed.cx > width)
            m.left = m.right = (needed.cx - width) / 2;
        if (needed.cy > height)
            m.top = m.bottom = (needed.cy - height) / 2;
    }
    // The table's band has the entity's height, so the bottom edge moves by the difference to keep
    // the body its room. The margin can become negative: an entity band of 18 against 24 takes 6
    // off the bottom.
    if (presentation == PRESENTATION_MLD) {
        const int e = EntityTitleHeight();
        if (e != t)
            m.bottom += e - t;
    }
    return m;
}

TextMargins CDrawRelation::GetViewTextMargins(ViewContext* view)
{
    return GetTextMargins(view, PresentationOfView(view), TypesShownIn(view));
}

// The circle ignores the two half sizes and the box ignores the radius, so each form keeps its own
// size when the display switches between them.
CSize CDrawRelation::HalfSizes(ViewContext* view)
{
    if (IsDrawnAsCircle(view))
        return CSize(nRayon, nRayon);
    return CSize(nDemiLargeur, nDemiHauteur);
}

CRect CDrawRelation::GetBox(ViewContext* view)
{
    const CSize half = HalfSizes(view);
    const CRect box(ptCentre.x - half.cx, ptCentre.y - half.cy, ptCentre.x + half.cx, ptCentre.y + half.cy);
    return GrowRect(box, GetViewTextMargins(view));
}

// The size comes from the drawing metrics, not from the half sizes, so resizing the association in
// another presentation leaves the diamond as it is.
CRect CDrawRelation::GetDiamondBox() const
{
    const int w = MetricEntry(m_pDoc, DrawingMetrics::DiamondHalfWidth);
    const int h = MetricEntry(m_pDoc, DrawingMetrics::DiamondHalfHeight);
    return CRect(ptCentre.x - w, ptCentre.y - h, ptCentre.x + w, ptCentre.y + h);
}

// Raises sizes that are too small, whichever handle was dragged, since that argument is not used.
// Negative sizes go to zero first, then the grid, the title band, the title and the body each
// impose their minimum in turn. The caches are dropped at the end even when no size moved, as a
// caller may have changed a size or the centre just before.
void CDrawRelation::AdjustSize(ViewContext* view, int, bool* changed)
{
    if (!m_pDoc)
        return;
    const ModelSettings& s = m_pDoc->m_settings;
    // An equal value is not reported, so `changed` tells real moves only. It is set to true and
    // never to false: the caller must initialise it.
    auto set = [changed](int& field, int value) {
        if (field == value)
            return;
        field = value;
        if (changed)
            *changed = true;
    };
    for (int* field : {&nDemiLargeur, &nRayon, &nDemiHauteur})
        if (*field < 0)
            set(*field, 0);
    // With the grid on, each size is at least one grid step, the radius included, even when the
    // circle is not the form shown.
    if (m_pDoc->m_bMagnetisme) {
        const int step = m_pDoc->GetGridStep();
        for (int* field : {&nDemiLargeur, &nRayon, &nDemiHauteur})
            if (*field < step)
                set(*field, step);
    }
    // Taken once, before the half height grows. With a title setting below 5 the band is the half
    // height itself, and reading it again after growth would make the body ask for still more
    // room.
    const int titleBand = std::max(s.HauteurTitreRelation < 5 ? nDemiHauteur : int(s.HauteurTitreRelation),
                                   s.HauteurEllipse / 2);
    if (nDemiHauteur < titleBand)
        set(nDemiHauteur, titleBand);
    // Comes before the measuring below, which must see the texts as they are now.
    ResetTextLayout(view);
    if (m_pTitre) {
        // Measured for the MCD without types whatever the window shows, because GetTextMargins
        // adds the needs of the other presentations on top of this basis.
        const CSize title = MeasuredTextSize(m_pTitre, view, PRESENTATION_MCD, false);
        if (IsDrawnAsCircle(view)) {
            // Kept as it is: the rule may shrink a circle whose title is barely narrower.
            if (2 * nRayon < title.cx + 25)
                set(nRayon, title.cx / 2 + 8);
        } else if (2 * nDemiLargeur < title.cx + 25) {
            set(nDemiLargeur, title.cx / 2 + 12);
        }
        // The title width rule above settles after one pass. For a title 100 wide, a radius of 60
        // fails 120 < 125 and becomes 58, and stays 58 on the next call; a half width of 61
        // becomes 62 and stays there.
        if (2 * nDemiHauteur < title.cy)
            set(nDemiHauteur, title.cy / 2 + 1);
    }
    if (m_pCorps) {
        const CSize body = MeasuredTextSize(m_pCorps, view, PRESENTATION_MCD, false);
        // The body sits under the title band, so both heights count. A body 60 high under a band
        // of 20 needs 85; a half height of 30 gives only 60 and is raised to 85 / 2 + 1 = 43.
        const int needed = body.cy + 5 + titleBand;
        if (2 * nDemiLargeur < body.cx + 5)
            set(nDemiLargeur, (body.cx + 5) / 2 + 10);
        if (2 * nDemiHauteur < needed)
            set(nDemiHauteur, needed / 2 + 1);
    }
    GeometryChanged();
}

// The title, body and comment keep layout caches of their own, and their places depend on the
// centre and sizes through CalcSize. Resetting the association alone would leave its texts at the
// old place.
void CDrawRelation::GeometryChanged()
{
    ResetLayoutCache(false);
    for (CDrawTexte* text : {m_pTitre, m_pCorps, m_pCommentaire})
        if (text)
            text->ResetLayoutCache(false);
}

// The indices run from 1 to this count. It has to agree with the forms told apart in
// GetViewHandle, which answers a default place for an index it does not know.
int CDrawRelation::GetViewHandleCount(ViewContext* view)
{
    const int presentation = PresentationOfView(view);
    if (presentation == PRESENTATION_UML || (presentation == PRESENTATION_MLD && IsDF()) || IsDrawnAsCircle(view))
        return 4;
    return 8;
}

CPoint CDrawRelation::GetViewHandle(ViewContext* view, int index)
{
    const int presentation = PresentationOfView(view);
    const int cx = ptCentre.x, cy = ptCentre.y;
    // A functional dependency in the MLD is painted as one pixel, but its handles stand on the
    // diamond box, which gives them room around the centre.
    if (presentation == PRESENTATION_UML || (presentation == PRESENTATION_MLD && IsDF())) {
        const CRect d = GetDiamondBox();
        switch (index) {
        case 2: return CPoint(d.right, cy);
        case 3: return CPoint(cx, d.top);
        case 4: return CPoint(cx, d.bottom);
        default: return CPoint(d.left, cy);
        }
    }
    const CRect box = GetBox(view);
    // The circle numbers its handles bottom, left, top, right from 1, unlike the diamond above.
    // MoveHandleTo reads the same numbers to choose the axis and the margin.
    if (IsDrawnAsCircle(view)) {
        switch (index) {
        case 2: return CPoint(box.left, cy);
        case 3: return CPoint(cx, box.top);
        case 4: return CPoint(box.right, cy);
        default: return CPoint(cx, box.bottom);
        }
    }
    // The eight handles go clockwise from the bottom-right corner, so 3, 4 and 5 lie on the left
    // and 5, 6 and 7 on the top. The groups in MoveHandleTo and ResizeAsTable rely on this order.
    const CPoint c = box.CenterPoint();
    switch (index) {
    case 2: return CPoint(c.x, box.bottom);
    case 3: return CPoint(box.left, box.bottom);
    case 4: return CPoint(box.left, c.y);
    case 5: return CPoint(box.left, box.top);
    case 6: return CPoint(c.x, box.top);
    case 7: return CPoint(box.right, box.top);
    case 8: return CPoint(box.right, c.y);
    default: return CPoint(box.right, box.bottom);
    }
}

QString CDrawRelation::GetViewHandleCursor(ViewContext* view, int index)
{
    const int presentation = PresentationOfView(view);
    // These forms cannot be resized by their handles, so no sizing cursor is offered.
    if (presentation == PRESENTATION_UML || (presentation == PRESENTATION_MLD && IsDF()))
        return QString();
    if (IsDrawnAsCircle(view))
        return (index == 2 || index == 4) ? QStringLiteral("IDC_SIZEWE") : QStringLiteral("IDC_SIZENS");
    return BoxHandleCursor(index);
}

int CDrawRelation::GetHandleCount() { return GetViewHandleCount(ActiveView()); }
CPoint CDrawRelation::GetHandle(int index) { return GetViewHandle(ActiveView(), index); }
QString CDrawRelation::GetHandleCursor(int index) { return GetViewHandleCursor(ActiveView(), index); }

// Fills the rectangles of the three presentations, each with and without types, in one go. That is
// why it asks IsAssoSimplifiee and not IsDrawnAsCircle, whose answer would change with the
// presentation of the window passed in.
void CDrawRelation::CalcRects(ViewContext* view, RectSet& rects)
{
    const int half = IsAssoSimplifiee() ? nRayon : nDemiLargeur;
    const int halfHeight = IsAssoSimplifiee() ? nRayon : nDemiHauteur;
    CRect mcd(ptCentre.x - half, ptCentre.y - halfHeight, ptCentre.x + half, ptCentre.y + halfHeight);
    mcd.NormalizeRect();
    AddShadowToRect(mcd);
    const CRect diamond = GetDiamondBox();
    const CRect mld = IsDF() ? diamond : mcd;
    for (bool types : {true, false}) {
        // Each presentation owns two neighbouring places, with types first: presentation * 2 for
        // types shown, presentation * 2 + 1 for types hidden.
        const int variant = types ? 0 : 1;
        rects[std::size_t(PRESENTATION_MCD * 2 + variant)] = GrowRect(mcd, GetTextMargins(view, PRESENTATION_MCD, types));
        rects[std::size_t(PRESENTATION_UML * 2 + variant)] = GrowRect(diamond, GetTextMargins(view, PRESENTATION_UML, types));
        rects[std::size_t(PRESENTATION_MLD * 2 + variant)] = GrowRect(mld, GetTextMargins(view, PRESENTATION_MLD, types));
    }
}

void CDrawRelation::MoveBy(const CSize& offset, ViewContext* view)
{
    if (offset == CSize())
        return;
    const CPoint before = ptCentre;
    // Snapping can make the real move differ from the offset asked for, even reduce it to nothing.
    // The class below follows the difference measured here, so its distance to the centre stays
    // the same.
    ptCentre = SnapPointToGrid(m_pDoc, ptCentre + offset);
    const CSize moved = ptCentre - before;
    // The association class goes along by as much as the centre actually moved.
    if (CDrawEntiteUML* uml = GetClasseAssociation(); uml && moved != CSize()) {
        // The class has its own rectangle and caches, and so do its texts; moving the rectangle
        // without the resets would leave them drawn or hit at the old place.
        uml->m_rcEntite.OffsetRect(moved);
        uml->ResetLayoutCache(false);
        for (CDrawTexte* text : {uml->m_pTitre, uml->m_pCorps, uml->m_pCommentaire})
            if (text)
                text->ResetLayoutCache(false);
    }
    GeometryChanged();
    CDrawObj::MoveBy(offset, view);
}

void CDrawRelation::MoveHandleTo(int handle, const CPoint& point, ViewContext* view)
{
    const int presentation = PresentationOfView(view);
    // The UML forms have a fixed size, so a drag changes nothing there, and the base class is not
    // told of it.
    if (presentation == PRESENTATION_UML)
        return;
    if (presentation == PRESENTATION_MLD) {
        // A functional dependency keeps its sizes in the MLD, but the drag still goes on to the
        // base class.
        if (!IsDF())
            ResizeAsTable(handle, point, view);
        GeometryChanged();
        CDrawObj::MoveHandleTo(handle, point, view);
        return;
    }

    // The handles stand on the box grown by the margins, while the stored sizes exclude them, so
    // each margin is taken off again. With the centre at 100, the point at 160 and a right margin
    // of 10, the half width becomes 50.
    const TextMargins m = GetViewTextMargins(view);
    const int dx = point.x - ptCentre.x;
    const int dy = point.y - ptCentre.y;
    if (IsDrawnAsCircle(view)) {
        // One axis alone sets the radius, the one the handle moves along. The absolute value lets
        // the point pass to the other side of the centre.
        switch (handle) {
        case 2: nRayon = std::abs(dx) - m.left; break;
        case 3: nRayon = std::abs(dy) - m.top; break;
        case 4: nRayon = std::abs(dx) - m.right; break;
        default: nRayon = std::abs(dy) - m.bottom; break;
        }
    } else {
        nDemiLargeur = std::max(nDemiLargeur, 0);
        nDemiHauteur = std::max(nDemiHauteur, 0);
        AdjustSize(view, handle);
        // The dragged side sets its half size: the box stays centred.
        const bool left = handle == 3 || handle == 4 || handle == 5;
        // An index outside 1 to 8 acts as the bottom-right corner, just as GetViewHandle places
        // it.
        const bool right = handle == 1 || handle == 7 || handle == 8 || handle < 1 || handle > 8;
        const bool top = handle == 5 || handle == 6 || handle == 7;
        const bool bottom = handle == 1 || handle == 2 || handle == 3 || handle < 1 || handle > 8;
        if (left)
            nDemiLargeur = -dx - m.left;
        else if (right)
            nDemiLargeur = dx - m.right;
        if (top)
            nDemiHauteur = -dy - m.top;
        else if (bottom)
            nDemiHauteur = dy - m.bottom;
        // A point dragged past the centre gives a negative half size. It is cut to zero here, and
        // the second AdjustSize lifts it to the minimum, so the box cannot turn inside out.
        nDemiLargeur = std::max(nDemiLargeur, 0);
        nDemiHauteur = std::max(nDemiHauteur, 0);
        AdjustSize(view, handle);
    }
    GeometryChanged();
    CDrawObj::MoveHandleTo(handle, point, view);
}

// Used for tables only: unlike the MCD box, which grows evenly about its centre, the table keeps
// the opposite edge still and the centre moves instead. The old edges must therefore be read
// before the sizes are reset.
void CDrawRelation::ResizeAsTable(int handle, const CPoint& point, ViewContext* view)
{
    // The dragged edges follow the point, never inside the minimum box; the others stay.
    const int oldLeft = ptCentre.x - nDemiLargeur;
    const int oldRight = ptCentre.x + nDemiLargeur;
    const int oldTop = ptCentre.y - nDemiHauteur;
    const int oldBottom = ptCentre.y + nDemiHauteur;
    // From zero, AdjustSize leaves exactly the smallest sizes allowed, which serve as the limits
    // below.
    nDemiLargeur = nDemiHauteur = 0;
    AdjustSize(view, handle);
    const int minWidth = 2 * nDemiLargeur;
    const int minHeight = 2 * nDemiHauteur;
    const TextMargins m = GetViewTextMargins(view);

    const bool moveLeft = handle == 3 || handle == 4 || handle == 5;
    const bool moveTop = handle == 5 || handle == 6 || handle == 7;
    const bool moveRight = handle == 1 || handle == 7 || handle == 8 || handle < 1 || handle > 8;
    const bool moveBottom = handle == 1 || handle == 2 || handle == 3 || handle < 1 || handle > 8;
    // Each dragged edge stops at the minimum distance from the opposite one. With edges at 100 and
    // 200, a minimum width of 40 and no margin, dragging the left edge to 180 gives min(180, 160)
    // = 160. An edge that is not dragged keeps its old value.
    int left = oldLeft, right = oldRight, top = oldTop, bottom = oldBottom;
    if (moveLeft)
        left = std::min(point.x + m.left, right - minWidth);
    if (moveRight)
        right = std::max(point.x - m.right, left + minWidth);
    if (moveTop)
        top = std::min(point.y + m.top, bottom - minHeight);
    if (moveBottom)
        bottom = std::max(point.y - m.bottom, top + minHeight);

    // Edges at 101 and 200 give a half width of 99 / 2 = 49. If the left was dragged, the centre
    // becomes 200 - 49 = 151 and the box runs from 102 to 200. In a direction not dragged the size
    // is still twice the old half size, so the centre does not move.
    nDemiLargeur = (right - left) / 2;
    nDemiHauteur = (bottom - top) / 2;
    // An odd size loses its odd unit on the dragged side: the fixed edge stays.
    ptCentre.x = moveLeft ? right - nDemiLargeur : left + nDemiLargeur;
    ptCentre.y = moveTop ? bottom - nDemiHauteur : top + nDemiHauteur;
}

bool CDrawRelation::IntersectsRect(const CRect& rect, ViewContext* view, int*)
{
    // A selection rectangle pulled up or to the left arrives with its edges swapped and would meet
    // nothing without this.
    CRect r = rect;
    r.NormalizeRect();
    const int presentation = PresentationOfView(view);
    CRect box;
    // The whole diamond box counts as a hit even where only a pixel is painted; a single point
    // would be hard to select.
    if (presentation == PRESENTATION_UML || (presentation == PRESENTATION_MLD && IsDF()))
        box = GrowRect(GetDiamondBox(), GetViewTextMargins(view));
    else
        box = GetBox(view);
    CRect overlap;
    // Boxes that merely share an edge have an empty intersection and do not count as touching.
    return overlap.IntersectRect(box, r);
}

// Finds where a link running from `inner` to `outer` leaves the drawn form, so the line can stop
// at the outline. The forms painted as a pixel answer their centre, where the legs must meet
// without a gap.
bool CDrawRelation::GetBorderPoint(ViewContext* view, const CPoint& inner, const CPoint& outer, CPoint& out, bool shadow)
{
    const int presentation = PresentationOfView(view);
    if (presentation == PRESENTATION_UML) {
        if (!IsNaire()) {
            out = ptCentre;
            return m_pTitre != nullptr;
        }
        const CRect d = GetDiamondBox();
        const std::array<CPoint, 4> corners = {CPoint(ptCentre.x, d.top), CPoint(d.right, ptCentre.y),
                                               CPoint(ptCentre.x, d.bottom), CPoint(d.left, ptCentre.y)};
        // The corners go round the diamond and the modulo joins the last to the first, so the four
        // sides are tested. The first side met gives the point; a link that stays inside or
        // outside meets none, and the answer is false.
        for (std::size_t i = 0; i < corners.size(); ++i)
            if (IntersectSegments(inner, outer, corners[i], corners[(i + 1) % corners.size()], out))
                return true;
        return false;
    }
    if (presentation == PRESENTATION_MLD && IsDF()) {
        out = ptCentre;
        return true;
    }
    CRect box = GetBox(view);
    // GDI leaves the right and bottom edges out of the ellipse and rounded box it draws, so the
    // outline tested is one unit smaller on those sides.
    box.right -= 1;
    box.bottom -= 1;
    // A table keeps these zeros and is treated as a plain rectangle with square corners and no
    // shadow.
    int cornerWidth = 0, cornerHeight = 0, offset = 0;
    if (m_pDoc && presentation == PRESENTATION_MCD) {
        const ModelSettings& s = m_pDoc->m_settings;
        if (IsDrawnAsCircle(view)) {
            cornerWidth = cornerHeight = nRayon;
        } else {
            cornerWidth = s.LargeurEllipse;
            cornerHeight = s.HauteurEllipse;
        }
        if (shadow)
            offset = s.EpaisseurOmbreRelation;
    }
    return IntersectLineRoundRect(inner, outer, box, cornerWidth, cornerHeight, offset, out);
}

// Answers the squared distance to the centre, so it compares only with other squared distances.
// The work is done in 64 bits: a dx of 50000 alone gives 2500000000, beyond an int, and is cut to
// the largest int.
int CDrawRelation::DistanceTo(const CPoint& point, ViewContext*)
{
    const std::int64_t dx = std::int64_t(point.x) - ptCentre.x;
    const std::int64_t dy = std::int64_t(point.y) - ptCentre.y;
    return int(std::min<std::int64_t>(dx * dx + dy * dy, std::numeric_limits<int>::max()));
}

CPoint CDrawRelation::GetCentre(ViewContext*) { return ptCentre; }

// Sets the anchor points and alignments of one text of the association. Anchors are kept per
// presentation, with and without types, whatever the window shows, so the one passed in serves for
// measuring and not for choosing the form.
int CDrawRelation::CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors, CDrawObj*)
{
    const int cx = ptCentre.x, cy = ptCentre.y;
    const int top = cy - nDemiHauteur;
    const int bottom = cy + nDemiHauteur;
    const int t = TitleBandHeight();
    const int e = EntityTitleHeight();
    // The line under the title band, held at the bottom of the box so that a band higher than the
    // box does not push the texts out of it.
    const CPoint band(cx, std::min(top + t, bottom));
    const CPoint table(cx, std::min(top + e, bottom));
    auto firstThree = [&anchors](int presentation) -> CPoint& {
        return anchors[std::size_t(TextAnchorIndex(presentation, true))];
    };
    auto copyToWithoutTypes = [&anchors] {
        for (int presentation : {PRESENTATION_MCD, PRESENTATION_UML, PRESENTATION_MLD})
            anchors[std::size_t(TextAnchorIndex(presentation, false))] =
                anchors[std::size_t(TextAnchorIndex(presentation, true))];
    };

    switch (textKind) {
    case 0: { // title: in the middle of the title band; below the centre in UML
        CPoint mcd(cx, std::min((top + band.y) / 2, bottom));
        CPoint mld(cx, std::min((top + table.y) / 2, bottom));
        // An n-ary association's name must clear its diamond: an offset of 8 and a half height of
        // 12 put it 20 below the centre.
        int below = MetricEntry(m_pDoc, DrawingMetrics::UmlTitleOffset);
        if (IsNaire())
            below += MetricEntry(m_pDoc, DrawingMetrics::DiamondHalfHeight);
        CPoint uml(cx, cy + below);
        // In the circle the text is centred on the centre point in both directions, 6 being the
        // centring code in PlaceUmlName as well.
        if (IsAssoSimplifiee()) {
            mcd = ptCentre;
            alignments[0] = 6;
            alignments[1] = 6;
        }
        alignments[3] = 0;
        // The box grows upwards by its top margin, and the title band goes with it, so the anchor
        // moves up by as much.
        firstThree(PRESENTATION_MCD) = CPoint(mcd.x, mcd.y - GetTextMargins(view, PRESENTATION_MCD, true).top);
        // In UML the name hangs by the centre, where the line runs: the room the box
        // takes for it must not lift it onto that line.
        if (!IsNaire())
            PlaceUmlName(view, uml, alignments[2], alignments[3]);
        firstThree(PRESENTATION_UML) = uml;
        firstThree(PRESENTATION_MLD) = CPoint(mld.x, mld.y - GetTextMargins(view, PRESENTATION_MLD, true).top);
        // Must come after the three anchors above are final, as it copies them to the places
        // without types.
        copyToWithoutTypes();
        break;
    }
    case 1: { // body: anchored at its top-left corner
        // Starts from the stored left edge, inset twice, and then goes out with the margin of each
        // variant. Unlike the title's, these anchors are worked out separately with and without
        // types, since the width of the body's box depends on them.
        const int x = cx - nDemiLargeur + 2 * MetricEntry(m_pDoc, DrawingMetrics::BodyInset);
        for (int presentation : {PRESENTATION_MCD, PRESENTATION_UML, PRESENTATION_MLD}) {
            const int y = presentation == PRESENTATION_MLD ? table.y : band.y;
            for (bool types : {true, false}) {
                const TextMargins m = GetTextMargins(view, presentation, types);
                anchors[std::size_t(TextAnchorIndex(presentation, types))] = CPoint(x - m.left, y - m.top);
            }
        }
        alignments.fill(0);
        break;
    }
    default:
        // Other texts keep the anchors they came with; those with types are also used without.
        copyToWithoutTypes();
        break;
    }
    return 0;
}

// Tries eight places around the centre and takes the first where the name's box meets no leg. The
// anchor comes in already set below the centre, and its distance from the centre gives the spacing
// of the other places.
void CDrawRelation::PlaceUmlName(ViewContext* view, CPoint& anchor, int& horizontal, int& vertical)
{
    if (!m_pTitre || !m_pDoc)
        return;
    // The legs leave the centre towards their next nodes.
    QList<QLineF> legs;
    ObjectList heads;
    GetLiens(heads);
    for (CDrawObj* head : heads) {
        CDrawObj* tail = ChainTail(head);
        // A chain may be attached to this association at either end, so the neighbouring node is
        // the second from the head or the one before the tail. A chain owned at neither end adds
        // no leg.
        CDrawObj* next = head->m_pProprietaire == this ? head->m_pSuivant
                         : tail->m_pProprietaire == this ? tail->m_pPrecedent
                                                         : nullptr;
        if (next) {
            const CPoint to = next->GetCentre(view);
            legs.append(QLineF(ptCentre.x, ptCentre.y, to.x, to.y));
        }
    }
    // The text's box at each place, as the text lays itself out from its anchor, kept
    // half a line's width away from the legs.
    const CSize size = m_pTitre->GetTextSize(view, PRESENTATION_UML, true);
    const int pen = std::max(1, int(m_pDoc->m_settings.EpaisseurLien));
    // Half the line's width, rounded up: a width of 3 gives 2. The legs are tested as lines
    // without thickness, so this stands for the part that is painted beside them.
    const int clearance = (pen + 1) / 2;
    const auto box = [&](CPoint at, int h, int v) {
        // The alignment codes as used here: horizontally 2 ends the text at the anchor, 6 centres
        // it and others start it there; vertically 0 hangs it below, 6 centres it and others set
        // it above.
        const int left = h == 2 ? at.x - size.cx : h == 6 ? at.x - size.cx / 2 : at.x;
        const int top = v == 0 ? at.y + 1 : v == 6 ? at.y - size.cy / 2 : at.y - size.cy - 1;
        return QRectF(left - clearance, top - clearance, size.cx + 4 + 2 * clearance, size.cy + 2 * clearance);
    };
    const auto crossed = [&legs](const QRectF& r) {
        const QLineF edges[] = {QLineF(r.topLeft(), r.topRight()), QLineF(r.topRight(), r.bottomRight()),
                                QLineF(r.bottomRight(), r.bottomLeft()), QLineF(r.bottomLeft(), r.topLeft())};
        for (const QLineF& leg : legs) {
            // A leg lying wholly inside the box crosses no edge, so its ends are tested as well.
            if (r.contains(leg.p1()) || r.contains(leg.p2()))
                return true;
            // Only a bounded intersection counts, one that lies on both segments; the lines
            // prolonged would meet nearly always.
            for (const QLineF& edge : edges)
                if (leg.intersects(edge, nullptr) == QLineF::BoundedIntersection)
                    return true;
        }
        return false;
    };
    const int below = anchor.y - ptCentre.y;
    // The places beside the centre stand a line's width and one unit further out: a distance of 8
    // with a width of 2 gives 11.
    const int aside = below + pen + 1;
    const int cx = ptCentre.x, cy = ptCentre.y;
    struct Place {
        CPoint at;
        int horizontal, vertical;
    };
    // The order is the preference: below, right, above, left, then the four diagonals, right
    // before left.
    const Place places[] = {
        {CPoint(cx, cy + below), 6, 0},         {CPoint(cx + aside, cy), 0, 6},
        {CPoint(cx, cy - below), 6, 8},         {CPoint(cx - aside, cy), 2, 6},
        {CPoint(cx + aside, cy + aside), 0, 0}, {CPoint(cx + aside, cy - aside), 0, 8},
        {CPoint(cx - aside, cy + aside), 2, 0}, {CPoint(cx - aside, cy - aside), 2, 8},
    };
    for (const Place& place : places) {
        if (!crossed(box(place.at, place.horizontal, place.vertical))) {
            anchor = place.at;
            horizontal = place.horizontal;
            vertical = place.vertical;
            return;
        }
    }
    // No side is free of every leg: below the centre, as ever.
    horizontal = 6;
    // The anchor is not touched on this path, because it still holds the place below the centre it
    // came with.
    vertical = 0;
}

// The `changed` result is not asked for, so a caller does not learn here whether the sizes moved.
void CDrawRelation::OnDisplayChanged(ViewContext* view, int handle) { AdjustSize(view, handle); }
