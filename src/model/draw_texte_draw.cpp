// Drawing of an element text: title lines, record rows with their bold, underline and
// connector marks, the data-type column, the attribute drag's feedback, a rule's attached
// script, and the scroll thumb of a clipped body.
#include <algorithm>
#include <optional>

#include "model/draw_texte.h"
#include "model/model_settings.h"
#include "model/output_styles.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "model/zoomed_font.h"
#include "platform/draw_context.h"
#include "platform/mul_div.h"

namespace {

// Paints one element text into a drawing context. Draw drops whatever needs no painting, saves the
// context, sets the pen and background, and passes control to DrawTitle or DrawBody; its final
// restore undoes the fonts, colours and alignment they select. DrawBody walks the shown nodes from
// the top, painting rows through one lambda, then the script, and holds back the rows involved in
// a drag until the clip is lifted. Rows are placed by their bottom line, and one alignment code
// governs the text, its boxes and its underline.
constexpr int kMcd = 0;
constexpr int kUml = 1;
constexpr COLORREF kHighlight = 0xEFCA9B;  // behind the current row
// A COLORREF keeps red in its low byte and blue in its high one, the reverse of the usual RGB
// notation.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kDropAccepted = 0x00FF00;
constexpr COLORREF kDropTarget = 0x80C0FF;

std::uint32_t HorizontalAlign(int code)
{
    return code == 2 ? TA_RIGHT : code == 6 ? TA_CENTER : TA_LEFT;
}

// Gives the x that matches HorizontalAlign for the same code: for a rectangle from 100 to 300,
// code 2 gives 300, code 6 gives 200 and other codes give 100. Both must get the same code or the
// text leaves its rectangle.
int AnchorX(const CRect& r, int code)
{
    return code == 2 ? r.right : code == 6 ? (r.left + r.right) / 2 : r.left;
}

// Where a text drawn at x with an alignment code starts.
int TextStart(int x, int width, int code)
{
    // Undoes the alignment to find the left edge: with x 200 and width 60, code 2 gives 140 and
    // code 6 gives 170. Boxes and underlines need it because they are drawn from left to right.
    return code == 2 ? x - width : code == 6 ? x - width / 2 : x;
}

void DrawLine(DrawContext& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

} // namespace

void CDrawTexte::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    if (shadow || !m_pProprietaire || !m_pDoc || (nNature != TEXT_TITLE && nNature != TEXT_BODY))
        return;
    if (!IsDrawnIn(view))
        return;
    const CRect r = GetRect(view);
    if (IsSentinel(r))
        return;
    // The body holding the dragged row is always drawn: the row follows the mouse.
    const AttributeDragMark* drag = view ? view->AttributeDrag() : nullptr;
    const bool dragSource = drag && drag->inProgress && view->m_pTexteRubrique == this;
    if (!dragSource) {
        // The visible rectangle can reach further right than the text's own, so the test against
        // the clip box uses the wider of the two right edges.
        CRect extent = r;
        const CRect visible = GetVisibleRect(view);
        if (!IsSentinel(visible))
            extent.right = std::max(extent.right, visible.right);
        // IntersectRect finds nothing when a rectangle's edges are swapped, so they are put in
        // order first.
        extent.NormalizeRect();
        CRect common;
        if (!common.IntersectRect(extent, dc.GetClipBox()))
            return;
    }

    const int saved = dc.SaveDC();
    dc.SelectPen(IsOutlineShown() ? GdiPen::fromLogPen(m_logpen) : GdiPen::null());
    dc.SetBkMode(TRANSPARENT);
    // This colour shows only where a row is drawn in OPAQUE mode, which drawRow sets on request;
    // the mode chosen just above keeps it hidden elsewhere.
    dc.SetBkColor(kHighlight);
    const int presentation = PresentationOf(view, false, false);
    if (nNature == TEXT_TITLE)
        DrawTitle(view, dc, presentation, r);
    else
        DrawBody(view, dc, presentation, r);
    dc.RestoreDC(saved);
}

// Draws a single logical name when the owner has one for the presentation, otherwise the title
// lines, spaced by the presentation's line height. The conceptual presentation (kMcd) goes
// straight to the title lines, since no logical name is asked for there.
void CDrawTexte::DrawTitle(ViewContext* view, DrawContext& dc, int presentation, const CRect& r)
{
    dc.SelectFont(CreateZoomedFont(view, dc, GetLogFont(presentation, TextRole::Title), true));
    dc.SetTextColor(GetRoleColour(presentation, TextRole::Title));
    // Alignment codes are read at even positions: presentation 0 uses entry 0, presentation 1
    // entry 2, presentation 2 entry 4. DrawBody uses the same entries.
    const int code = m_alignements[std::size_t(2 * presentation)];
    dc.SetTextAlign(HorizontalAlign(code) | TA_TOP);
    const int x = AnchorX(r, code);

    QString logical;
    if (presentation == kUml)
        logical = m_pProprietaire->GetLogicalName(0);
    else if (presentation != kMcd)
        logical = m_pProprietaire->GetLogicalTitle(1);
    if (!logical.isEmpty()) {
        dc.TextOut(x, r.top, logical);
        return;
    }
    const int lineHeight = m_metriques.nHauteurLigne[std::size_t(presentation)];
    const QStringList lines = TitleLines();
    for (qsizetype k = 0; k < lines.size(); ++k)
        dc.TextOut(x, r.top + int(k) * lineHeight, lines.at(k));
}

// Lays out rows from a running number n that starts at 1, because TA_BOTTOM makes top + n *
// rowHeight the bottom line of row n. The order matters: clipped rows and script first, then the
// clip is lifted, then the deferred rows and the thumb are drawn on top.
void CDrawTexte::DrawBody(ViewContext* view, DrawContext& dc, int presentation, const CRect& r)
{
    const std::size_t pi = std::size_t(presentation);
    const ModelSettings& settings = m_pDoc->m_settings;
    const DrawingMetrics metrics = Metrics();
    const int indent = metrics.Entry(DrawingMetrics::IndentStep);
    const int typeGap = metrics.Entry(DrawingMetrics::TypeColumnGap);
    const TwipsHeights twips = ComputeTwipsHeights(settings);
    const bool clipped = IsClippedBody();
    const bool showTypes = view && view->m_bAfficherType;
    // The window's attribute drag, read as it stands; none without a window.
    const AttributeDragMark noDrag;
    const AttributeDragMark* windowDrag = view ? view->AttributeDrag() : nullptr;
    const AttributeDragMark& drag = windowDrag ? *windowDrag : noDrag;
    const bool dragging = drag.inProgress;
    // Scrolling by nDefilement moves the whole content up; the rectangle itself stays put and the
    // clip hides what passes beyond it.
    const int top = clipped ? r.top - nDefilement : r.top;
    const int rowHeight = m_metriques.RowHeight(presentation);
    const int code = m_alignements[std::size_t(2 * presentation)];
    const std::uint32_t align = HorizontalAlign(code) | TA_BOTTOM;
    const int x = AnchorX(r, code);
    const int underlineWidth = IsScaled() ? ScaleSize(1, m_dEchelle) : 1;

    int unclipped = 0;
    if (clipped) {
        // Intersecting can only shrink a clip, so the state is saved here to be able to lift it
        // later. This save nests inside the one made by Draw.
        unclipped = dc.SaveDC();
        dc.IntersectClipRect(GetVisibleRect(view));
    }

    // Each font variant is made once per drawing.
    std::array<std::optional<LOGFONTW>, 10> fonts;
    // Slots are numbered by role, normal then bold: the bold variant of role 2 is slot 5. Ten
    // slots therefore hold five roles, and a new role needs a larger array.
    auto zoomed = [&](TextRole role, bool bold) -> const LOGFONTW& {
        std::optional<LOGFONTW>& slot = fonts[std::size_t(int(role) * 2 + (bold ? 1 : 0))];
        if (!slot)
            slot = CreateZoomedFont(view, dc, GetLogFont(presentation, role, bold), true);
        return *slot;
    };
    // A smaller type font sits on the row's bottom line: raise it to the row's middle.
    const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
    // Compares the two heights in points and takes half the difference. At 96 dpi, heights of -16
    // and -12 are 12 and 9 points, giving a raise of 1 after integer division. A taller type font
    // gives a negative value, which lowers the type instead.
    const int typeRaise = dpi > 0 ? (MulDiv(72, -GetLogFont(presentation, TextRole::Row).lfHeight, dpi)
                                     - MulDiv(72, -GetLogFont(presentation, TextRole::Type).lfHeight, dpi)) / 2
                                  : 0;

    // One row with its bottom line at ry, over boxes of its text's size in `boxes`.
    auto drawRow = [&](const ShownNode& node, const RowContent& row, int rx, int ry, int n, bool opaque,
                       std::initializer_list<COLORREF> boxes = {}) {
        const CUnParametre& p = *node.pParametre;
        dc.SetTextAlign(align);
        dc.SetBkMode(opaque ? OPAQUE : TRANSPARENT);
        int tx = rx;
        bool underline = false;
        COLORREF lineColour = 0;
        if (node.bGenere) {
            TextStyle style;
            // The line's style overrides the weight and slant of the row font; a line with no
            // known style keeps that font and the role's colour, without underline.
            const bool styled = GetTextStyle(settings, twips, p.nStyleLigne, style);
            LOGFONTW font = GetLogFont(presentation, TextRole::Row);
            if (styled) {
                font.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
                font.lfItalic = style.italic ? 1 : 0;
            }
            // This font depends on the line's style as well as the role, so it cannot share the
            // slots of zoomed.
            dc.SelectFont(CreateZoomedFont(view, dc, font, true));
            lineColour = styled ? style.colour : GetRoleColour(presentation, TextRole::Row);
            underline = styled && style.underline;
            const int level = node.Depth();
            tx = rx + indent * level;
            if (p.bRaccordLigne && settings.DiezeDansMLDGraphique == 0 && level > 0) {
                const GdiPen previous = dc.SelectPen(GdiPen(PS_SOLID, 2, lineColour));
                const int step = indent;
                const int y1 = top + 1 + n * rowHeight;
                for (int k = 1; k <= level; ++k) {
                    // One vertical bar per level, in the middle of its indent step: with rx 100
                    // and step 20, level 1 is at 110 and level 2 at 130.
                    const int bx = rx + step / 2 + (k - 1) * step;
                    // The flags are read for levels 1 to 5 only; deeper levels count as not
                    // joined. A joined bar covers the lower 80 percent of the row, any other its
                    // full height, so that it meets the bar of the row above.
                    const bool joined = k <= 5 && p.bRaccordNiveau[std::size_t(k)];
                    const int y0 = joined ? y1 - int(rowHeight * 0.8) : top + 1 + (n - 1) * rowHeight;
                    DrawLine(dc, bx, y0, bx, y1);
                }
                dc.SelectPen(previous);
                // Moves the text a quarter step further from the last bar: with step 20 and level
                // 2, the bar is at rx + 30 and the text starts from rx + 45.
                tx += step / 4;
            }
            dc.SetTextColor(lineColour);
        } else {
            const TextRole role = presentation == kMcd && p.nGenre == PARAM_ROLE ? TextRole::Role : TextRole::Row;
            dc.SelectFont(zoomed(role, RowIsBold(p)));
            lineColour = GetRoleColour(presentation, role);
            dc.SetTextColor(row.bRouge ? kRed : lineColour);
            underline = p.bIdentifiant && presentation != kUml;
        }
        // Measured after the font is selected, since the boxes and the underline take their size
        // from this text in this font.
        const CSize size = dc.GetTextExtent(row.texte);
        const int width = size.cx;
        // All boxes cover the same rectangle and are filled in list order, so the last colour is
        // the one left behind the text.
        for (const COLORREF box : boxes) {
            const int start = TextStart(tx, width, code);
            dc.FillSolidRect(CRect(start, ry - size.cy, start + width, ry), box);
        }
        dc.TextOut(tx, ry, row.texte);
        if (underline) {
            const int start = TextStart(tx, width, code);
            const GdiPen previous = dc.SelectPen(GdiPen(PS_SOLID, underlineWidth, lineColour));
            DrawLine(dc, start, ry - 2, start + width, ry - 2);
            dc.SelectPen(previous);
        }
        if (showTypes && !row.type.isEmpty()) {
            // The highlight stops at the row's text, so the type is drawn without a background.
            dc.SetBkMode(TRANSPARENT);
            dc.SelectFont(zoomed(TextRole::Type, p.bIdentifiant || p.bNotNull || p.bUnique));
            dc.SetTextColor(GetRoleColour(presentation, TextRole::Type));
            // Measured from rx rather than tx, so that types stay in one column whatever the
            // indent of their rows.
            dc.TextOut(rx + typeGap + m_metriques.nLargeurNom[pi], ry - typeRaise, row.type);
        }
        dc.SetBkMode(TRANSPARENT);
    };

    // Rows drawn over the clip after the others: the dragged row and the row under the drop.
    struct Deferred {
        ShownNode node;
        RowContent row;
        int y;
        int n;
    };
    std::vector<Deferred> deferred;

    const bool records = m_pProprietaire->HasBodyLines();
    int n = 1;
    if (records) {
        for (const ShownNode& node : ShownNodes(presentation)) {
            const int y = top + n * rowHeight;
            const RowContent row = RowContentOf(node, presentation);
            if (!row.bCache) {
                const bool current = view && view->m_pTexteRubrique == this && view->m_pRubrique == node.pParametre;
                const bool target = dragging && drag.targetText == this && drag.targetRow == node.pParametre;
                // During a drag both the moved row and the row under it wait, so that later rows
                // cannot paint over them and the clip cannot cut them.
                if (dragging && (current || target))
                    deferred.push_back(Deferred{node, row, y, n});
                else if (current)
                    drawRow(node, row, x + drag.offset.x, y + drag.offset.y, n, true);
                else
                    drawRow(node, row, x, y, n, false);
            }
            // A hidden row still uses up its number, which leaves its space empty and keeps the
            // following rows in place.
            ++n;
        }
    }

    if (m_pProprietaire->HasCommentLines()) {
        dc.SelectFont(zoomed(TextRole::Script, false));
        dc.SetTextColor(GetRoleColour(presentation, TextRole::Script));
        dc.SetTextAlign(align);
        const int lineHeight = m_metriques.nHauteurLigne[pi];
        const int scriptHeight = m_metriques.nHauteurScript;
        if (records && !lstScript.isEmpty()) {
            const int gap = metrics.lastInt;
            // After the loop n is one more than the number of rows. With three rows, line height
            // 20, gap 10 and top 0, the separator is at 65 and the first script line has its
            // bottom at 90.
            const int ys = top + (n - 1) * lineHeight + gap / 2;
            DrawLine(dc, x, ys, x + m_metriques.nLargeurNom[0], ys);
            for (qsizetype k = 0; k < lstScript.size(); ++k)
                dc.TextOut(x, top + n * lineHeight + gap + int(k) * scriptHeight, lstScript.at(k));
        } else {
            for (qsizetype k = 0; k < lstScript.size(); ++k)
                dc.TextOut(x, top + n * lineHeight + int(k + 1) * scriptHeight, lstScript.at(k));
        }
    }

    if (clipped)
        dc.RestoreDC(unclipped);

    for (const Deferred& d : deferred) {
        // view is not tested again: rows are deferred only during a drag, and this relies on the
        // default mark used without a window not being in progress.
        const bool current = view->m_pTexteRubrique == this && view->m_pRubrique == d.node.pParametre;
        if (!current) {
            drawRow(d.node, d.row, x, d.y, d.n, false, {kDropTarget});
            continue;
        }
        // The dragged row follows the mouse, over the drop marks' colours.
        const int rx = x + drag.offset.x;
        const int ry = d.y + drag.offset.y;
        if (drag.accepted && drag.refused)
            drawRow(d.node, d.row, rx, ry, d.n, false, {kDropAccepted, kRed});
        else if (drag.accepted)
            drawRow(d.node, d.row, rx, ry, d.n, false, {kDropAccepted});
        else if (drag.refused)
            drawRow(d.node, d.row, rx, ry, d.n, false, {kRed});
        else
            drawRow(d.node, d.row, rx, ry, d.n, false);
    }

    if (clipped && m_bAscenseur) {
        const CRect t = GetScrollRect(view);
        if (!IsSentinel(t)) {
            const COLORREF colour = settings.CouleurAscenseur;
            dc.SelectPen(GdiPen(PS_SOLID, 1, colour));
            dc.SelectBrush(GdiBrush::solid(colour));
            const int w = t.Width();
            // The thumb is a bar with round ends: two circles as wide as the bar, joined by a
            // rectangle between their centres. For width 8 from 100 to 140, the circles span 100
            // to 108 and 132 to 140, the rectangle 104 to 136.
            dc.Ellipse(t.left, t.top, t.right, t.top + w);
            dc.Ellipse(t.left, t.bottom - w, t.right, t.bottom);
            dc.Rectangle(t.left, t.top + w / 2, t.right, t.bottom - w / 2);
        }
    }
}
