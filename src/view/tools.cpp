/*
 * Runs the mouse gestures of the select tool and of the tools that create elements, and ties tool
 * commands to tool kinds. A press fills the view's shared gesture state, each move works from the
 * difference with the point before, and the release drops the capture, requests an undo step where
 * one is due and may return to the select tool. The creation tools make their element on the
 * press, then lend the rest of the gesture to the select tool as a resize. Mouse points arrive in
 * client pixels and are converted to logical ones before they meet an element.
 */
#include "view/tools.h"

#include <QPainter>
#include <QPen>

#include <climits>
#include <cstdlib>

#include "view/command_ids.h"
#include "mcd/draw_cif.h"
#include "mcd/draw_contrainte.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_heritage.h"
#include "mcd/draw_regle.h"
#include "mcd/draw_relation.h"
#include "mcd/new_elements.h"
#include "model/draw_kinds.h"
#include "model/draw_obj.h"
#include "model/draw_texte.h"
#include "model/layout_scope.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/draw_context.h"
#include "view/illustration_tools.h"
#include "view/link_tools.h"
#include "view/view_tools.h"
#include "view/zizarir_view.h"

namespace {

CPoint ToLogical(CZizarirView* view, const CPoint& client) { return view->DPtoLP(client); }

// The pair (-9999, -9999) stands for "no right press recorded"; the select tool's right-button
// methods set it.
bool NoPoint(const CPoint& p) { return p.x == -9999 && p.y == -9999; }

// A coordinate to the nearest multiple of the grid step, a remainder above half going up.
int SnapCoordinate(int v, int step)
{
    if (step <= 0)
        return v;
    // The double modulo keeps the remainder positive for negative values too. With step 10, -3 has
    // remainder 7 and base -10, and 7 is above 5, so it snaps to 0; 15 has remainder 5 and stays
    // at 10.
    int base = v - ((v % step) + step) % step;
    return v - base > step / 2 ? base + step : base;
}

// Where the elements may draw, so that a move or a resize leaves no trace behind.
void InvalidateMarks(CZizarirView* view) { view->InvalidateList(view->m_lstMarques); }

} // namespace

// ---- Base ---------------------------------------------------------------------------------

void CToolBase::OnLButtonDown(CZizarirView* view, Qt::KeyboardModifiers, const CPoint& point)
{
    // The capture keeps the moves and the release coming when the pointer leaves the view. It also
    // serves as the sign that a gesture is under way.
    view->SetCapture();
    view->Tools().gesture.downPoint = view->Tools().gesture.lastPoint = point;
    view->Tools().gesture.buttonDown = 1;
}

void CToolBase::OnRButtonDown(CZizarirView* view, Qt::KeyboardModifiers, const CPoint&) { view->SetCapture(); }

void CToolBase::OnMouseMove(CZizarirView* view, Qt::KeyboardModifiers, const CPoint& point)
{
    view->Tools().gesture.lastPoint = point;
    view->SetCursorSystem(QStringLiteral("IDC_ARROW"), false);
}

void CToolBase::OnLButtonUp(CZizarirView* view, Qt::KeyboardModifiers, const CPoint&)
{
    view->ReleaseCapture();
    view->Tools().gesture.buttonDown = 0;
    ReturnToSelect(view);
}

void CToolBase::OnRButtonUp(CZizarirView* view, Qt::KeyboardModifiers, const CPoint& point)
{
    if (view->HasCapture()) {
        view->ReleaseCapture();
        if (CZizarirDoc* doc = view->GetDocument())
            doc->UpdateAllViews();
    }
    // A right click, as opposed to a pan, switches tools: the release must be less than 2 pixels
    // from the press on both axes. From (100,100), a release at (101,99) toggles and one at
    // (102,100) does not. With the left button held nothing toggles.
    if (!view->Tools().gesture.buttonDown
        && (NoPoint(ptRightDown) || (std::abs(point.x - ptRightDown.x) < 2 && std::abs(point.y - ptRightDown.y) < 2)))
        ToggleSelectTool(view);
    view->Tools().gesture.buttonDown = 0;
}

void CToolBase::OnLButtonDblClk(CZizarirView*, Qt::KeyboardModifiers, const CPoint&) {}

void CToolBase::DrawFeedback(CZizarirView*, DrawContext&) {}

// ---- Switching ----------------------------------------------------------------------------

void ReturnToSelect(CZizarirView* view)
{
    CZizarirDoc* doc = view->GetDocument();
    if (!doc)
        return;
    // Setting 0 returns to the select tool after each gesture, 1 does so except after the link
    // tool, and other values keep the tool.
    const int setting = doc->m_settings.RetourOutilSelection;
    const int kind = doc->ToolKind();
    const bool back = setting == 0 || (setting == 1 && kind != DrawType::Arc);
    if (!back || kind == TOOL_SELECT)
        return;
    // Remembered so that a right click can bring the tool back through ToggleSelectTool.
    doc->Tool().previousKind = kind;
    doc->StoreToolKind(TOOL_SELECT);
    if (ViewContext* active = doc->GetActiveView())
        active->SetCursorSystem(QStringLiteral("IDC_ARROW"), true);
}

void ToggleSelectTool(CZizarirView* view)
{
    CZizarirDoc* doc = view->GetDocument();
    if (!doc)
        return;
    // From the select tool the toggle goes to the remembered tool; from another tool it remembers
    // that one first. Two right clicks in a row thus end on the tool they started from.
    if (doc->ToolKind() == TOOL_SELECT) {
        doc->SetToolKind(doc->Tool().previousKind, true);
        return;
    }
    doc->Tool().previousKind = doc->ToolKind();
    doc->StoreToolKind(TOOL_SELECT);
    if (ViewContext* active = doc->GetActiveView())
        active->SetCursorSystem(QStringLiteral("IDC_ARROW"), true);
}

// ---- Select tool --------------------------------------------------------------------------

CToolSelect::CToolSelect() : CToolBase(TOOL_SELECT) {}

// Decides what the drag will do, in this order: a handle of the selection resizes, an element
// moves, a scroll thumb turns that move into a scroll of the list, and empty space starts a
// selection band. The later moves and the release only follow the mode chosen here.
void CToolSelect::OnLButtonDown(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    // Another gesture, such as a pan with the right button, already holds the capture; its state
    // must not be overwritten.
    if (view->HasCapture())
        return;
    const bool ctrl = keys.testFlag(Qt::ControlModifier);
    ptDown = point;
    sizeSnapRest = CSize(0, 0);
    const CPoint lp = ToLogical(view, point);
    // Read before anything can change the document: a release on the spot uses it to restore the
    // unmodified state.
    view->Tools().gesture.modifiedBefore = view->GetDocument() && view->GetDocument()->IsModified();
    view->Tools().gesture.element = nullptr;
    view->Tools().gesture.selectMode = SELECT_NONE;
    view->Tools().gesture.selectHandle = 0;

    // Handles of the selection come before whatever lies on top of them.
    for (CDrawObj* e : view->m_lstSelection) {
        const int handle = e->HitTest(lp, view, true);
        if (handle > 0) {
            view->Tools().gesture.element = e;
            view->Tools().gesture.selectMode = SELECT_SIZE;
            view->Tools().gesture.selectHandle = handle;
            break;
        }
    }
    if (view->Tools().gesture.selectMode == SELECT_NONE) {
        bool segment = false;
        if (CDrawObj* e = view->ObjectAt(lp, &segment)) {
            view->Tools().gesture.selectMode = SELECT_MOVE;
            // On a link's line, the node at its other end goes with it.
            CDrawObj* neighbour = segment ? e->GetChainNeighbour(0) : nullptr;
            // An element already selected is not selected again, so that a drag starting on one of
            // several selected elements carries them all.
            if (!view->IsSelected(e) || (neighbour && !view->IsSelected(neighbour)))
                view->Select(e, ctrl, segment, true);
            view->PickAttribute(e, lp);
        }
    }
    // A press on the scroll thumb of a clipped attribute list drags the list instead.
    view->Tools().gesture.scrollText = nullptr;
    if (view->Tools().gesture.selectMode == SELECT_MOVE) {
        // The search covers the whole document, so the element with the thumb may differ from the
        // one found under the pointer; it then becomes the gesture's element.
        for (CDrawObj* e : view->GetDocument()->m_objets) {
            if (CDrawTexte* text = e->HitTestScrollBar(lp, view)) {
                view->Tools().gesture.scrollText = text;
                view->Tools().gesture.element = e;
                view->Tools().gesture.selectMode = SELECT_TEXTE;
                break;
            }
        }
    }
    if (view->Tools().gesture.selectMode == SELECT_NONE) {
        // With Ctrl the present selection stays while the band is drawn.
        if (!ctrl)
            view->Select(nullptr, false);
        view->Tools().gesture.selectMode = SELECT_RECT;
        // The callback holds `this`, so the tool must live as long as the feedback is set;
        // OnLButtonUp removes it.
        view->SetToolFeedback([this](CZizarirView* v, DrawContext& dc) { DrawFeedback(v, dc); });
    }
    // `prevPoint` is logical, whereas `downPoint` and `lastPoint` are client pixels. Mixing them
    // goes wrong as soon as the view is scrolled or zoomed.
    view->Tools().gesture.prevPoint = lp;
    view->SetCapture();
    view->Tools().gesture.downPoint = view->Tools().gesture.lastPoint = point;
    view->Tools().gesture.buttonDown = 1;
}

// Carries out one step of a move drag. Two offsets run side by side: `raw`, the pointer's real
// travel, goes to Offset, and `delta`, rounded to whole grid steps when the grid is on, goes to
// MoveBy. Both are held inside the sheet before use.
void CToolSelect::Move(CZizarirView* view, const CPoint& client, const CPoint& lp)
{
    CZizarirDoc* doc = view->GetDocument();
    // While an attribute row is picked the drag ignores the grid.
    const bool grid = doc->m_bMagnetisme && !view->m_pRubrique;
    const int step = doc->GetGridStep();
    const CSize scrolled = view->AutoScroll(QPoint(client.x, client.y));
    // After a scroll the same place of the drawing lies at other client pixels, so the stored
    // client points shift by the same amount.
    view->Tools().gesture.downPoint = CPoint(view->Tools().gesture.downPoint.x - scrolled.cx, view->Tools().gesture.downPoint.y - scrolled.cy);
    view->Tools().gesture.lastPoint = CPoint(view->Tools().gesture.lastPoint.x - scrolled.cx, view->Tools().gesture.lastPoint.y - scrolled.cy);

    CSize raw(lp.x - view->Tools().gesture.prevPoint.x, lp.y - view->Tools().gesture.prevPoint.y);
    CSize delta = raw;
    bool applies = true;
    if (grid) {
        // Travel too short for a grid step is saved up. With step 10 and a rest of 7, a raw move
        // of 6 makes 13: the elements move by 10 and 3 remain. A raw move of 2 makes only 9, and
        // MoveBy is not called. Negative travel mirrors this, since the division truncates towards
        // zero.
        sizeSnapRest = CSize(sizeSnapRest.cx + raw.cx, sizeSnapRest.cy + raw.cy);
        delta = CSize(sizeSnapRest.cx / step * step, sizeSnapRest.cy / step * step);
        applies = std::abs(sizeSnapRest.cx) >= step || std::abs(sizeSnapRest.cy) >= step;
    }

    // On an attribute row the drag carries the attribute, not the elements.
    if (view->m_pRubrique && view->m_pTexteRubrique) {
        view->DragAttribute(CPoint(delta.cx, delta.cy), lp, false);
        for (CDrawObj* e : view->m_lstMarques)
            e->ResetLayoutCache(false);
        doc->SetModifiedFlag();
        InvalidateMarks(view);
        view->Tools().gesture.prevPoint = lp;
        return;
    }

    // Nothing crosses the sheet's left and top edges, nor goes where a model file cannot
    // hold it (as a paste keeps it): a selection dragged right again and again.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (CDrawObj* e : view->m_lstMarques) {
        // Comes before the tests below, so that even elements left out of the bounds are repainted
        // at the place they leave.
        view->InvalidatePlaceLeft(e);
        if (dynamic_cast<CDrawTexte*>(e) && e->m_pProprietaire && !e->m_pProprietaire->TextHasHandles())
            continue;
        if (!e->IsShownInView(view))
            continue;
        const CRect r = e->GetRect(view);
        // A rectangle of four -9999 means the element has no place yet. Counted in, it would put
        // `left` at -9999 and the clamp below would throw the selection far to the right.
        if (r.left == -9999 && r.top == -9999 && r.right == -9999 && r.bottom == -9999)
            continue;
        left = std::min(left, int(r.left));
        top = std::min(top, int(r.top));
        right = std::max(right, int(r.right));
        bottom = std::max(bottom, int(r.bottom));
    }
    bool clampX = false, clampY = false;
    // `left` still at INT_MAX means no element gave a rectangle, so there is nothing to hold back.
    if (left != INT_MAX) {
        // With the leftmost edge at 20, a move of -50 is cut to -20 and ends at 0. `delta` and
        // `raw` are cut separately because the grid can make them differ.
        if (delta.cx + left < 0) {
            delta.cx = -left;
            clampX = true;
        }
        if (raw.cx + left < 0) {
            raw.cx = -left;
            clampX = true;
        }
        if (delta.cy + top < 0) {
            delta.cy = -top;
            clampY = true;
        }
        if (raw.cy + top < 0) {
            raw.cy = -top;
            clampY = true;
        }
        const int limit = Archive::kCoordinateLimit;
        for (CSize* d : {&delta, &raw}) {
            if (d->cx > 0 && d->cx + right > limit) {
                // With 5 units left before the limit, a move of 8 becomes 5. A selection already
                // past the limit gets 0, so it is stopped but not pulled back.
                d->cx = std::max(0, limit - right);
                clampX = true;
            }
            if (d->cy > 0 && d->cy + bottom > limit) {
                d->cy = std::max(0, limit - bottom);
                clampY = true;
            }
        }
    }
    // The loop runs over a copy, so it stays valid even if a call changes the view's selection.
    const QList<CDrawObj*> selection = view->m_lstSelection;
    for (CDrawObj* e : selection) {
        if (applies)
            e->MoveBy(delta, view);
        // Runs at each step, even when the grid holds MoveBy back, and so receives the whole
        // travel of the pointer.
        e->Offset(raw);
    }
    for (CDrawObj* e : view->m_lstMarques)
        e->ResetLayoutCache(false);
    doc->SetModifiedFlag();
    InvalidateMarks(view);
    if (grid && applies)
        sizeSnapRest = CSize(sizeSnapRest.cx % step, sizeSnapRest.cy % step);
    // A clamped axis keeps its old reference, so the next step is measured from there again and
    // not from where the pointer overshot the edge.
    if (!clampX)
        view->Tools().gesture.prevPoint.x = lp.x;
    if (!clampY)
        view->Tools().gesture.prevPoint.y = lp.y;
}

void CToolSelect::OnMouseMove(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    // A pan with the right button. The scroll position is computed from the press and not from the
    // last move, so errors cannot add up. Pressed at (200,150) with the view at (40,60), a pointer
    // at (190,170) scrolls to (50,40).
    if (!NoPoint(ptRightDown)) {
        if (point != ptRightDown)
            StartPanCursor(view);
        view->ScrollToPosition(CPoint(ptScrollRightDown.x - (point.x - ptRightDown.x),
                                      ptScrollRightDown.y - (point.y - ptRightDown.y)));
    }
    const CPoint lp = ToLogical(view, point);
    CZizarirDoc* doc = view->GetDocument();
    // No capture means no gesture, only a pointer passing by. When Hover has set a handle's
    // cursor, the base method must not run, as it would put the arrow back.
    if (!view->HasCapture() || !doc) {
        if (doc && doc->ToolKind() == TOOL_SELECT && Hover(view, point, lp))
            return;
        CToolBase::OnMouseMove(view, keys, point);
        return;
    }
    switch (view->Tools().gesture.selectMode) {
    case SELECT_RECT: {
        const CSize d = view->AutoScroll(QPoint(point.x, point.y));
        // Keeps the band's first corner fixed to the drawing while the view scrolls under it.
        view->Tools().gesture.downPoint = CPoint(view->Tools().gesture.downPoint.x - d.cx, view->Tools().gesture.downPoint.y - d.cy);
        view->viewport()->update();
        CToolBase::OnMouseMove(view, keys, point);
        return;
    }
    case SELECT_MOVE: Move(view, point, lp); break;
    case SELECT_SIZE: {
        const CSize d = view->AutoScroll(QPoint(point.x, point.y));
        view->Tools().gesture.downPoint = CPoint(view->Tools().gesture.downPoint.x - d.cx, view->Tools().gesture.downPoint.y - d.cy);
        if (CDrawObj* e = view->Tools().gesture.element) {
            // The marks are invalidated before and after the change, to repaint both the old place
            // and the new one.
            InvalidateMarks(view);
            CPoint p = lp;
            if (doc->m_bMagnetisme) {
                const int step = doc->GetGridStep();
                p = CPoint(SnapCoordinate(p.x, step), SnapCoordinate(p.y, step));
            }
            // The handle goes to the grid point, while MoveControlPoint gets the pointer's exact
            // position.
            e->MoveHandleTo(view->Tools().gesture.selectHandle, p, view);
            e->MoveControlPoint(view->Tools().gesture.selectHandle, lp, view);
            e->OnDisplayChanged(view, view->Tools().gesture.selectHandle);
            for (CDrawObj* m : view->m_lstMarques)
                m->ResetLayoutCache(false);
            doc->SetModifiedFlag();
            InvalidateMarks(view);
        }
        view->Tools().gesture.prevPoint = lp;
        break;
    }
    case SELECT_TEXTE: {
        const CSize d = view->AutoScroll(QPoint(point.x, point.y));
        view->Tools().gesture.downPoint = CPoint(view->Tools().gesture.downPoint.x - d.cx, view->Tools().gesture.downPoint.y - d.cy);
        view->Tools().gesture.lastPoint = CPoint(view->Tools().gesture.lastPoint.x - d.cx, view->Tools().gesture.lastPoint.y - d.cy);
        int dy = lp.y - view->Tools().gesture.prevPoint.y;
        bool limited = false;
        if (view->Tools().gesture.element && view->Tools().gesture.scrollText) {
            InvalidateMarks(view);
            int position = 0, lowest = 0, highest = 0;
            view->Tools().gesture.scrollText->GetScrollInfo(view, position, lowest, highest);
            // Keeps the list within its scroll range: at position 30 with the highest at 40, a
            // drag of 25 scrolls by 10.
            if (position + dy < lowest) {
                dy = lowest - position;
                limited = true;
            } else if (position + dy > highest) {
                dy = highest - position;
                limited = true;
            }
            view->Tools().gesture.scrollText->ScrollBy(CSize(lp.x - view->Tools().gesture.prevPoint.x, dy), view);
            for (CDrawObj* m : view->m_lstMarques)
                m->ResetLayoutCache(false);
            doc->SetModifiedFlag();
            InvalidateMarks(view);
        }
        view->Tools().gesture.prevPoint.x = lp.x;
        // At a limit the vertical reference stays put, as in Move for a clamped axis.
        if (!limited)
            view->Tools().gesture.prevPoint.y = lp.y;
        break;
    }
    // A pan arrives here, because OnRButtonDown has set the mode to SELECT_NONE.
    default: view->Tools().gesture.prevPoint = lp; break;
    }
    view->Tools().gesture.lastPoint = point;
    // The creation tools pass their moves through this method, and the arrow must not replace the
    // cursor they have just set.
    if (doc->ToolKind() == TOOL_SELECT)
        view->SetCursorSystem(QStringLiteral("IDC_ARROW"), false);
}

bool CToolSelect::Hover(CZizarirView* view, const CPoint& client, const CPoint& lp)
{
    // Over a handle of the selection: its resize cursor, and nothing more.
    for (CDrawObj* e : view->m_lstSelection) {
        const int handle = e->HitTest(lp, view, true);
        if (handle >= 1) {
            // A handle without a cursor name leaves the cursor alone, yet still counts as a hit
            // and shows no comment.
            const QString cursor = e->GetHandleCursor(handle);
            if (!cursor.isEmpty())
                view->SetCursorSystem(cursor, false);
            return true;
        }
    }
    // The comment of the attribute, else of the element, under the pointer.
    CDrawObj* under = nullptr;
    // Walks from the end of the list, so that the later of two overlapping elements wins. Texts
    // are passed over, which lets the pointer reach the element beneath them.
    for (auto it = view->GetDocument()->m_objets.crbegin(); it != view->GetDocument()->m_objets.crend(); ++it) {
        CDrawObj* e = *it;
        if (DrawTypeFromKind(e->m_nKind) != DrawType::Texte && e->IsSelectable(view) && e->HitTest(lp, view, false) != 0) {
            under = e;
            break;
        }
    }
    QString tip;
    if (under && !view->IsSelected(under)) {
        const int type = DrawTypeFromKind(under->m_nKind);
        const bool attributes = view->m_bAfficherRubrique
            && (type == DrawType::Entite || type == DrawType::EntiteUML || (type == DrawType::Relation && !view->m_bUML));
        // An attribute without a comment falls back to the comment of the whole element.
        if (attributes && under->m_pCorps) {
            int own = 0;
            if (CUnParametre* item = under->m_pCorps->ItemFromPoint(view, lp, own))
                tip = item->strCommentaire;
        }
        if (tip.isEmpty())
            tip = under->GetCommentString();
    }
    view->ShowToolTip(tip, client);
    return false;
}

void CToolSelect::OnLButtonUp(CZizarirView* view, Qt::KeyboardModifiers, const CPoint& point)
{
    if (view->HasCapture()) {
        // Read before FinishAttributeDrag, so that the tests below judge the gesture as it was
        // made.
        const bool attributeGesture = view->Tools().gesture.selectMode == SELECT_MOVE && view->m_pRubrique && view->m_pTexteRubrique;
        InvalidateMarks(view);
        if (view->Tools().gesture.selectMode == SELECT_RECT) {
            view->SetToolFeedback({});
            CRect band(view->Tools().gesture.downPoint.x, view->Tools().gesture.downPoint.y, view->Tools().gesture.lastPoint.x, view->Tools().gesture.lastPoint.y);
            // A band drawn up and to the left has its corners reversed: from (80,60) to (30,20) it
            // becomes left 30, top 20, right 80, bottom 60.
            band.NormalizeRect();
            view->SelectInRect(band);
            view->viewport()->update();
        } else if (CZizarirDoc* doc = view->GetDocument()) {
            view->FinishAttributeDrag(view->DPtoLP(point));
            doc->ArrangeObjects();
            doc->UpdateAllViews();
        }
        // An attribute drag moved no element: a drop has recorded its own undo step, and
        // anything else changed nothing.
        const bool moved = view->Tools().gesture.selectMode == SELECT_MOVE || view->Tools().gesture.selectMode == SELECT_SIZE;
        // Only a move or resize that ended away from its start asks for an undo step, limited to
        // the selection's neighbourhood. A creation tool sets `ptDown` to the release point
        // beforehand, so this test fails for it and it requests its own commit.
        if (point != ptDown && moved && bNotify && !attributeGesture)
            view->GetDocument()->RequestCommit(CZizarirDoc::Commit::Snapshot,
                                               LayoutNeighbourhood(*view->GetDocument(), view->m_lstSelection));
        // A move released where it began has put everything back: the model is as unsaved
        // as it was before.
        if (point == ptDown && view->Tools().gesture.selectMode == SELECT_MOVE && !attributeGesture
            && !view->Tools().gesture.modifiedBefore && view->GetDocument())
            view->GetDocument()->SetModifiedFlag(false);
    }
    // The reset happens even when the capture was already gone, so that no half-finished gesture
    // survives the release.
    view->ReleaseCapture();
    view->Tools().gesture.buttonDown = 0;
    ReturnToSelect(view);
}

void CToolSelect::OnLButtonDblClk(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    const CPoint lp = ToLogical(view, point);
    if (!keys.testFlag(Qt::ControlModifier))
        view->EditObject(lp, nullptr, false);
    else if (CDrawObj* e = view->ObjectAt(lp))
        view->Unselect(e);
}

void CToolSelect::OnRButtonDown(CZizarirView* view, Qt::KeyboardModifiers, const CPoint& point)
{
    view->Tools().gesture.selectMode = SELECT_NONE;
    // A selected element with a menu of its own shows it instead of panning.
    if (CDrawObj* e = view->ObjectAt(ToLogical(view, point)); e && view->IsSelected(e) && view->ShowElementMenu(e, point)) {
        // With no press recorded, OnMouseMove does not pan while the menu is in use.
        ptRightDown = ptScrollRightDown = CPoint(-9999, -9999);
        return;
    }
    ptScrollRightDown = view->ScrollPosition();
    ptRightDown = point;
    view->SetCapture();
    // Under another tool the cursor changes only once the pointer really moves, since a right
    // click there may just be a switch of tools.
    if (CZizarirDoc* doc = view->GetDocument(); doc && doc->ToolKind() == TOOL_SELECT)
        StartPanCursor(view);
}

void CToolSelect::StartPanCursor(CZizarirView* view)
{
    CZizarirDoc* doc = view->GetDocument();
    // A second call during the same pan would save the pan cursor as the one to restore.
    if (bPanCursor || !doc)
        return;
    bPanCursor = 1;
    cursorBeforePan = doc->m_curseur;
    view->SetCursorSystem(QStringLiteral("IDC_SIZEALL"), false);
    // Set after the copy was taken, so restoring `cursorBeforePan` also brings back the former
    // `bVerrou`.
    doc->m_curseur.bVerrou = 1;
}

void CToolSelect::OnRButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    if (bPanCursor) {
        // The old cursor comes back before the base method runs, as that may switch tools and set
        // a new one. The recorded press is cleared only afterwards, because the base method
        // compares the release with it.
        bPanCursor = 0;
        if (CZizarirDoc* doc = view->GetDocument()) {
            doc->m_curseur = cursorBeforePan;
            view->ShowDocumentCursor();
        }
    }
    CToolBase::OnRButtonUp(view, keys, point);
    ptRightDown = ptScrollRightDown = CPoint(-9999, -9999);
    view->Tools().gesture.buttonDown = 0;
}

void CToolSelect::DrawFeedback(CZizarirView* view, DrawContext& dc)
{
    if (view->Tools().gesture.selectMode != SELECT_RECT || !view->Tools().gesture.buttonDown)
        return;
    // Converted at each drawing from client pixels, so the band follows the current scroll and
    // zoom.
    CRect band = view->DPtoLP(CRect(view->Tools().gesture.downPoint.x, view->Tools().gesture.downPoint.y, view->Tools().gesture.lastPoint.x, view->Tools().gesture.lastPoint.y));
    band.NormalizeRect();
    QPainter* painter = dc.painter();
    painter->save();
    // Width 0 makes a cosmetic pen, one pixel wide at any zoom.
    painter->setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRect(band.left, band.top, band.Width(), band.Height()));
    painter->restore();
}

// ---- Creation tools -----------------------------------------------------------------------

void CToolCreate::OnLButtonDown(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    CZizarirDoc* doc = view->GetDocument();
    if (!doc)
        return;
    CToolBase::OnLButtonDown(view, keys, point);
    const CPoint lp = ToLogical(view, point);
    CDrawObj* e = Create(view, *doc, lp);
    if (!e)
        return;
    view->Select(e, false);
    // Sets up by hand what a press on handle 1 of the new element would have left, so the select
    // tool's moves resize it from here on. The call to OnMouseMove applies the first resize at
    // once.
    view->Tools().gesture.selectMode = SELECT_SIZE;
    view->Tools().gesture.element = e;
    view->Tools().gesture.selectHandle = 1;
    view->Tools().gesture.prevPoint = lp;
    OnMouseMove(view, keys, point);
}

void CToolCreate::OnMouseMove(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    view->SetCursorResource(nCursor, false);
    SelectTool(view).OnMouseMove(view, keys, point);
}

void CToolCreate::OnLButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    // An undo or a redo during the gesture ended it, and took the element made with it:
    // the release has nothing to record.
    const bool underWay = view->HasCapture();
    // Makes the select tool see a gesture without travel, which keeps it from requesting a
    // Snapshot on top of the Regenerate below. `underWay` has to be read first, since that release
    // drops the capture.
    SelectTool(view).ptDown = point;
    SelectTool(view).OnLButtonUp(view, keys, point);
    if (bNotify && underWay)
        view->GetDocument()->RequestCommit(CZizarirDoc::Commit::Regenerate);
}

void CToolCreate::OnRButtonDown(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    // Panning and the right click work the same under a creation tool, as the select tool holds
    // their state.
    SelectTool(view).OnRButtonDown(view, keys, point);
}

void CToolCreate::OnRButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    SelectTool(view).OnRButtonUp(view, keys, point);
}

CToolEntite::CToolEntite() : CToolCreate(DrawType::Entite, 13002) {}
CDrawObj* CToolEntite::Create(CZizarirView* view, CZizarirDoc& doc, const CPoint& lp)
{
    // The rectangle starts empty at the pointer; the resize that follows gives it its size.
    return AddNewEntite(doc, view, CRect(lp.x, lp.y, lp.x, lp.y));
}

CToolRelation::CToolRelation() : CToolCreate(DrawType::Relation, 13053) {}
CDrawObj* CToolRelation::Create(CZizarirView* view, CZizarirDoc& doc, const CPoint& lp)
{
    return AddNewRelation(doc, view, lp);
}

CToolHeritage::CToolHeritage() : CToolCreate(DrawType::Heritage, 13055) {}
CDrawObj* CToolHeritage::Create(CZizarirView* view, CZizarirDoc& doc, const CPoint& lp)
{
    return AddNewHeritage(doc, view, lp);
}

CToolCif::CToolCif() : CToolCreate(DrawType::Cif, 13057) {}
CDrawObj* CToolCif::Create(CZizarirView* view, CZizarirDoc& doc, const CPoint& lp)
{
    return AddNewCif(doc, view, lp);
}

CToolContrainte::CToolContrainte() : CToolCreate(DrawType::Contrainte, 13056) {}
CDrawObj* CToolContrainte::Create(CZizarirView* view, CZizarirDoc& doc, const CPoint& lp)
{
    return AddNewContrainte(doc, view, lp);
}

CToolRegle::CToolRegle() : CToolCreate(DrawType::Regle, 13058) {}
CDrawObj* CToolRegle::Create(CZizarirView* view, CZizarirDoc& doc, const CPoint& lp)
{
    return AddNewRegle(doc, view, lp);
}

// ---- Registry -----------------------------------------------------------------------------

CToolSelect& SelectTool(CZizarirView* view) { return view->Tools().Select(); }

CToolBase* ToolForKind(CZizarirView* view, int kind) { return view->Tools().ForKind(kind); }

CToolBase* CurrentTool(CZizarirView* view)
{
    CZizarirDoc* doc = view->GetDocument();
    return doc ? view->Tools().ForKind(doc->ToolKind()) : nullptr;
}

// ---- Tool commands ------------------------------------------------------------------------

const QList<int>& ToolCommands()
{
    using namespace cmd;
    // DropDisallowedTool walks this list, so a tool whose command is absent here would stay
    // current even where it is not allowed.
    static const QList<int> ids = {ID_DRAW_SELECT, ID_DRAW_PROF, ID_DRAW_ENTITE, ID_DRAW_RELATION, ID_DRAW_HERITAGE,
                                   ID_DRAW_CONTRAINTE, ID_DRAW_CIF, ID_DRAW_REGLE, ID_DRAW_ARC, ID_DRAW_CASSER_ARC,
                                   ID_DRAW_VIGNETTE, ID_DRAW_TITRE, ID_DRAW_TRAIT, ID_DRAW_FLECHE, ID_DRAW_RECTANGLE,
                                   ID_DRAW_ELLIPSE, ID_DRAW_CRAYON, ID_DRAW_IMAGE};
    return ids;
}

int ToolKindOfCommand(int commandId)
{
    using namespace cmd;
    switch (commandId) {
    case ID_DRAW_SELECT: return TOOL_SELECT;
    case ID_DRAW_ENTITE: return DrawType::Entite;
    case ID_DRAW_RELATION: return DrawType::Relation;
    case ID_DRAW_ARC: return DrawType::Arc;
    case ID_DRAW_PROF: return DrawType::Prof;
    case ID_DRAW_VIGNETTE: return TOOL_VIGNETTE;
    case ID_DRAW_HERITAGE: return DrawType::Heritage;
    case ID_DRAW_REGLE: return DrawType::Regle;
    case ID_DRAW_CONTRAINTE: return DrawType::Contrainte;
    case ID_DRAW_CIF: return DrawType::Cif;
    case ID_DRAW_TITRE: return DrawType::Titre;
    case ID_DRAW_RECTANGLE: return DrawType::Rectangle;
    case ID_DRAW_ELLIPSE: return DrawType::Ellipse;
    case ID_DRAW_CRAYON: return DrawType::Crayon;
    case ID_DRAW_IMAGE: return DrawType::Image;
    case ID_DRAW_TRAIT: return DrawType::Trait;
    case ID_DRAW_FLECHE: return DrawType::Fleche;
    case ID_DRAW_CASSER_ARC: return TOOL_CASSER_ARC;
    // 0 means "not a tool command"; ChooseToolCommand and ToolCommandAllowed both rely on it.
    default: return 0;
    }
}

bool ToolCommandAllowed(int commandId, const ViewContext& view, const CZizarirDoc& doc)
{
    using namespace cmd;
    // `m_bMLD` counts here only outside UML. With both flags set, inheritance, rules and
    // constraints stay allowed, while the Cif tool needs both flags off.
    const bool mld = view.m_bMLD && !view.m_bUML;
    switch (commandId) {
    case ID_DRAW_HERITAGE:
    case ID_DRAW_REGLE:
    case ID_DRAW_CONTRAINTE: return !mld;
    case ID_DRAW_CIF: return !view.m_bUML && !view.m_bMLD;
    case ID_DRAW_TITRE:
    case ID_DRAW_RECTANGLE:
    case ID_DRAW_ELLIPSE:
    case ID_DRAW_CRAYON:
    case ID_DRAW_IMAGE:
    case ID_DRAW_TRAIT:
    case ID_DRAW_FLECHE: return view.m_bAfficherTitre != 0;
    case ID_DRAW_CASSER_ARC: {
        constexpr int breakable = DrawKind::Arc | DrawKind::ArcHeritage | DrawKind::ArcContrainte | DrawKind::ArcCif
            | DrawKind::ArcRegle | DrawKind::Trait | DrawKind::Fleche | DrawKind::ArcObjetLibre;
        // Kinds are bit flags, so one mask tests them all. The break tool is offered as soon as
        // the document holds one element it can break.
        for (const CDrawObj* e : doc.m_objets)
            if (e->m_nKind & breakable)
                return true;
        return false;
    }
    default: return ToolKindOfCommand(commandId) != 0;
    }
}

void ChooseToolCommand(CZizarirDoc& doc, int commandId)
{
    // A command without a tool, or with a kind that ViewTools does not answer, leaves the current
    // tool in place.
    if (const int kind = ToolKindOfCommand(commandId); kind != 0 && ViewTools::Answers(kind))
        doc.StoreToolKind(kind);
}

// Falls back to the select tool when the current one is not allowed in `view`, and returns true
// only if it did so. `previousKind` is left as it was, unlike in ReturnToSelect.
bool DropDisallowedTool(CZizarirDoc& doc, const ViewContext& view)
{
    for (int id : ToolCommands()) {
        const int kind = ToolKindOfCommand(id);
        if (doc.ToolKind() != kind || !ViewTools::Answers(kind) || ToolCommandAllowed(id, view, doc))
            continue;
        doc.StoreToolKind(TOOL_SELECT);
        if (ViewContext* active = doc.GetActiveView())
            active->SetCursorSystem(QStringLiteral("IDC_ARROW"), false);
        return true;
    }
    return false;
}
