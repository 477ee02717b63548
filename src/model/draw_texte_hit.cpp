// The rows of a body under the mouse and the keys, the scroll thumb of a clipped body and
// its drag, the moving and the handles of a text, and the search of a text.
#include <algorithm>

#include "common/geometry_helpers.h"
#include "common/text_helpers.h"
#include "model/draw_texte.h"
#include "model/model_settings.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"

namespace {

// Highest of the presentation indices 0 to 2. The loop in CalcScrollRects runs up to it and fills
// two rectangle slots per index.
constexpr int kMld = 2;

} // namespace

// ---- Rows ---------------------------------------------------------------------------------

void CDrawTexte::BuildItemRows(ViewContext* view, ItemRowList& rows)
{
    // Stacks one rectangle per node of ShownNodes, in that order, each RowHeight tall.
    // ItemFromPoint and GetAdjacentItem both build on this list, so the mouse and the keys agree
    // on where a row lies. With a top of 100, rows of 15 and a scroll of 20, the first row spans
    // 80 to 95 and the second 95 to 110.
    rows.clear();
    CRect r = GetRect(view);
    if (IsClippedBody())
        r.OffsetRect(0, -nDefilement);
    const int presentation = PresentationOf(view, false, false);
    const int height = m_metriques.RowHeight(presentation);
    int n = 1;
    for (const ShownNode& node : ShownNodes(presentation)) {
        rows.push_back(ItemRow{node.pParametre, CRect(r.left, r.top + (n - 1) * height, r.right, r.top + n * height),
                               node.bPropre ? 1 : 0});
        ++n;
    }
}

// Returns the item whose row holds the point, or null. own is cleared first, so it is 0 on a miss
// and 1 only for a row that comes from lstParametres.
CUnParametre* CDrawTexte::ItemFromPoint(ViewContext* view, const CPoint& point, int& own)
{
    own = 0;
    // Rows scrolled out of a clipped body keep rectangles beyond its box, so the point has to pass
    // the visible rectangle before the rows are tried.
    const CRect visible = GetVisibleRect(view);
    if (IsSentinel(visible) || !visible.PtInRect(point))
        return nullptr;
    ItemRowList rows;
    BuildItemRows(view, rows);
    for (const ItemRow& row : rows) {
        if (row.rcLigne.PtInRect(point)) {
            own = row.bPropre;
            return row.pParametre;
        }
    }
    return nullptr;
}

// Steps from the item held in view->m_pRubrique: 1 goes down, 2 goes up. At either end, or with
// another direction, the current item itself comes back. Null means there is no view or the
// current item has no row here.
CUnParametre* CDrawTexte::GetAdjacentItem(ViewContext* view, int direction)
{
    if (!view)
        return nullptr;
    ItemRowList rows;
    BuildItemRows(view, rows);
    const auto current = std::find_if(rows.begin(), rows.end(),
                                      [view](const ItemRow& row) { return row.pParametre == view->m_pRubrique; });
    if (current == rows.end())
        return nullptr;
    auto chosen = current;
    if (direction == 1 && std::next(current) != rows.end())
        ++chosen;
    else if (direction == 2 && current != rows.begin())
        --chosen;

    // Only a clipped body scrolls the chosen row into view.
    if (IsClippedBody()) {
        // The row rectangles already include the scroll, so the overshoot is the exact correction.
        // With a visible bottom of 160 and a row ending at 175, the scroll grows by 15.
        const CRect visible = GetVisibleRect(view);
        if (chosen->rcLigne.top < visible.top)
            SetScroll(nDefilement - (visible.top - chosen->rcLigne.top));
        else if (chosen->rcLigne.bottom > visible.bottom)
            SetScroll(nDefilement + (chosen->rcLigne.bottom - visible.bottom));
    }
    return chosen->pParametre;
}

// ---- Scrolling ----------------------------------------------------------------------------

void CDrawTexte::SetScroll(int offset)
{
    // Stores the offset as given, without limits; keeping it in range is the work of ClampScroll.
    if (offset == nDefilement)
        return;
    nDefilement = offset;
    // The thumb moves with the content.
    m_bScrollRectsValid = false;
}

// Maps the scroll onto a track. text is the full, unscrolled rectangle and visibleRect the box.
// With a box from 99 to 200, a text of 400 starting at 100 and a scroll of 150: visible is 100,
// length 25 (if the minimum is smaller), the track runs from 112 to 188, extent is 300 and offset
// 38, so the thumb spans 138 to 162.
CDrawTexte::Thumb CDrawTexte::ComputeThumb(const CRect& visibleRect, const CRect& text) const
{
    Thumb thumb;
    // A body that fits its box has no thumb.
    if (!m_bAscenseur || !IsClippedBody() || IsSentinel(visibleRect) || IsSentinel(text))
        return thumb;
    CRect a = visibleRect;
    a.top += 1;
    const int contentTop = text.top - nDefilement;
    const int contentHeight = text.bottom - text.top;
    const int visible = a.bottom - a.top;
    if (contentHeight <= 0 || visible >= contentHeight)
        return thumb;

    const DrawingMetrics metrics = Metrics();
    const int length = std::max(TruncToInt32(double(visible) / contentHeight * visible),
                                metrics.Entry(DrawingMetrics::ThumbMinLength));
    // The track is the range of the thumb's centre, so half a thumb is kept free at both ends. The
    // rectangle is rebuilt as 2 * half, which makes an odd length of 25 come out as 24.
    const int half = length / 2;
    const int trackStart = a.top + half;
    const int trackEnd = a.bottom - half;
    const int trackLength = trackEnd - trackStart;
    // Halved and doubled like the visible / 2 used for offset, so that an odd height rounds the
    // same way in both.
    const int extent = contentHeight - 2 * (visible / 2);
    if (extent <= 0)
        return thumb;
    const int middle = (a.top + a.bottom) / 2;
    const int offset = RoundHalfDown(double(middle - visible / 2 - contentTop) / extent * trackLength);

    const int width = metrics.Entry(DrawingMetrics::ScrollBarWidth);
    const int margin = metrics.Entry(DrawingMetrics::ScrollBarMargin);
    thumb.exists = true;
    thumb.rect = CRect(a.right - margin - width, a.top + offset, a.right - margin, a.top + offset + 2 * half);
    thumb.position = trackStart + offset;
    thumb.trackStart = trackStart;
    thumb.trackEnd = trackEnd;
    thumb.offset = offset;
    thumb.trackLength = trackLength;
    thumb.extent = extent;
    thumb.visibleHeight = visible;
    thumb.contentTop = contentTop;
    thumb.middle = middle;
    return thumb;
}

// Fills the six slots in the order of SetIndex, with types before without. A slot whose
// presentation has no thumb keeps the sentinel.
void CDrawTexte::CalcScrollRects(ViewContext*, RectSet& rects)
{
    rects.fill(EmptySentinelRect());
    for (int p = 0; p <= kMld; ++p) {
        for (const bool types : {true, false}) {
            const bool uml = p == 1;
            const bool mld = p == kMld;
            const Thumb thumb = ComputeThumb(GetVisibleRect(nullptr, uml, mld, types), GetRect(nullptr, uml, mld, types));
            if (thumb.exists)
                rects[std::size_t(p * 2 + (types ? 0 : 1))] = thumb.rect;
        }
    }
}

// Turns a drag of the thumb into a scroll by inverting ComputeThumb; only the vertical part
// counts.
void CDrawTexte::ScrollBy(const CSize& offset, ViewContext* view)
{
    if (offset.cy == 0)
        return;
    // A thumb as long as its box leaves a track of length zero, which must not reach the division
    // below.
    const Thumb thumb = ComputeThumb(GetVisibleRect(view), GetRect(view));
    if (!thumb.exists || thumb.trackLength <= 0)
        return;
    const int moved = RoundHalfDown(double(thumb.offset + offset.cy) * thumb.extent / thumb.trackLength);
    // contentTop already has nDefilement subtracted, so the old scroll cancels out and the result
    // is absolute. In the example of ComputeThumb, a drag of 19 gives moved = 57 * 300 / 76 = 225
    // and 150 + 225 + 50 - 50 - 150 = 225.
    SetScroll(nDefilement + moved + thumb.visibleHeight / 2 + thumb.contentTop - thumb.middle);
    ClampScroll();
}

void CDrawTexte::GetScrollInfo(ViewContext* view, int& position, int& lower, int& upper)
{
    // The position is the centre of the thumb, comparable with the two ends of its track. Without
    // a thumb the three values are those of a default Thumb.
    const Thumb thumb = ComputeThumb(GetVisibleRect(view), GetRect(view));
    position = thumb.position;
    lower = thumb.trackStart;
    upper = thumb.trackEnd;
}

void CDrawTexte::ClampScroll()
{
    if (!IsClippedBody())
        return;
    // A height of -1 means the owner gives no limit, and the scroll is left as it is.
    const int bodyHeight = m_pProprietaire->GetBodyHeight();
    if (bodyHeight == -1)
        return;
    // The same offset serves every presentation; the MCD text without types bounds it.
    const CRect r = GetRect(nullptr, false, false, false);
    // The end of the text may not rise above the bottom of the body: a text of 400 in a body of
    // 100 turns 350 into 300. A text shorter than the body gives a negative offset, which the max
    // below raises to 0.
    int offset = nDefilement;
    if (!IsSentinel(r) && r.bottom - offset < r.top + bodyHeight)
        offset = r.bottom - r.top - bodyHeight;
    SetScroll(std::max(offset, 0));
}

// ---- Search -------------------------------------------------------------------------------

bool CDrawTexte::ContainsText(ViewContext* view, const QString& searched)
{
    if (!view || !m_pProprietaire)
        return false;
    // Both sides are folded to lower case. A blank candidate is refused in the lambda because
    // contains() accepts an empty search string everywhere.
    const QString folded = ToLowerCase(searched, true);
    auto matches = [&folded](const QString& candidate) {
        const QString text = ToLowerCase(candidate, true);
        return !text.isEmpty() && text.contains(folded);
    };

    const int type = m_pProprietaire->GetType();
    if (nNature == TEXT_TITLE) {
        // The type values are bit flags, so one mask names the owners whose titles take part.
        constexpr int searchedTitles = DrawType::Relation | DrawType::Entite | DrawType::Titre | DrawType::EntiteUML
            | DrawType::Regle;
        if (!(type & searchedTitles))
            return false;
        const QStringList lines = TitleLines();
        return std::any_of(lines.begin(), lines.end(), matches);
    }
    if (nNature == TEXT_BODY) {
        constexpr int searchedBodies = DrawType::Relation | DrawType::Entite | DrawType::Arc | DrawType::Titre
            | DrawType::EntiteUML | DrawType::Heritage | DrawType::ArcHeritage | DrawType::ArcHeritageUML
            | DrawType::Contrainte | DrawType::ArcContrainte | DrawType::Cif | DrawType::ArcCif | DrawType::Regle
            | DrawType::ArcRegle | DrawType::ArcObjetLibre;
        if (!(type & searchedBodies))
            return false;
        // Only the items in lstParametres are searched, not the inherited or generated rows that
        // ShownNodes adds around them. A data type counts only while the view shows types.
        for (CUnParametre* p : lstParametres) {
            if (matches(m_pProprietaire->GetShortLabel(p)))
                return true;
            if (view->m_bAfficherType && matches(m_pProprietaire->GetAttributeSqlType(p)))
                return true;
        }
    }
    return false;
}

// ---- Moving and handles -------------------------------------------------------------------

bool CDrawTexte::HasHandles() const
{
    return nNature == TEXT_BODY && m_pProprietaire && m_pProprietaire->TextHasHandles();
}

int CDrawTexte::GetHandleCount()
{
    return HasHandles() ? 4 : 0;
}

// Corners are numbered 1 to 4 clockwise from the bottom right. The caller passes no view, so the
// active one decides the rectangle.
CPoint CDrawTexte::GetHandle(int index)
{
    if (!HasHandles())
        return CPoint(UNSET_COORD, UNSET_COORD);
    const CRect r = GetRect(m_pDoc ? m_pDoc->GetActiveView() : nullptr);
    switch (index) {
    case 1: return CPoint(r.right, r.bottom);
    case 2: return CPoint(r.left, r.bottom);
    case 3: return CPoint(r.left, r.top);
    case 4: return CPoint(r.right, r.top);
    default: return CPoint(UNSET_COORD, UNSET_COORD);
    }
}

bool CDrawTexte::IsSelectable(ViewContext* view)
{
    return HasHandles() && IsInActiveView(view) && IsShownInMld(view);
}

bool CDrawTexte::IntersectsRect(const CRect& rect, ViewContext* view, int*)
{
    // The caller's rectangle may have been drawn in any direction, and IntersectRect needs ordered
    // edges.
    CRect given = rect;
    given.NormalizeRect();
    CRect own = GetRect(view);
    if (IsSentinel(own))
        return false;
    own.NormalizeRect();
    CRect common;
    return common.IntersectRect(given, own);
}

// Shifts the text relative to its owner's anchor; CalcRects adds nDecalageX and nDecalageY to the
// anchor when it places the rectangles.
void CDrawTexte::MoveBy(const CSize& offset, ViewContext* view)
{
    if (offset.cx == 0 && offset.cy == 0)
        return;
    bool moves = true;
    if (m_pProprietaire && view) {
        // A selected owner moves itself and carries its texts through their anchors.
        moves = !view->IsSelected(m_pProprietaire);
        // Such a link may be a chain of segments. Its two ends are found by walking the chain, and
        // if the owner at either end is selected the text does not add the offset itself. The
        // guard bounds the walk should the chain loop.
        if (moves && m_pProprietaire->GetType() == DrawType::ArcObjetLibre) {
            const CDrawObj* head = m_pProprietaire;
            for (int guard = 0; head->m_pPrecedent && guard < 1000000; ++guard)
                head = head->m_pPrecedent;
            const CDrawObj* tail = m_pProprietaire;
            for (int guard = 0; tail->m_pSuivant && guard < 1000000; ++guard)
                tail = tail->m_pSuivant;
            for (const CDrawObj* end : {head->m_pProprietaire, tail->m_pProprietaire})
                moves = moves && !(end && view->IsSelected(end));
        }
    }
    if (moves) {
        nDecalageX += offset.cx;
        nDecalageY += offset.cy;
        // Passing false drops the placement but keeps the measured sizes, which a move does not
        // change.
        ResetLayoutCache(false);
    }
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}
