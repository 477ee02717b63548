#include "view/tools.h"

#include <QPainter>
#include <QPen>

#include <climits>
#include <cstdlib>

#include "app/action_table.h"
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
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"
#include "view/illustration_tools.h"
#include "view/link_tools.h"
#include "view/zizarir_view.h"

ToolGesture Gesture;
int PreviousToolKind = TOOL_SELECT;

namespace {

CPoint ToLogical(CZizarirView* view, const CPoint& client) { return view->DPtoLP(client); }

bool NoPoint(const CPoint& p) { return p.x == -9999 && p.y == -9999; }

// A coordinate to the nearest multiple of the grid step, a remainder above half going up.
int SnapCoordinate(int v, int step)
{
    if (step <= 0)
        return v;
    int base = v - ((v % step) + step) % step;
    return v - base > step / 2 ? base + step : base;
}

// Where the elements may draw, so that a move or a resize leaves no trace behind.
void InvalidateMarks(CZizarirView* view) { view->InvalidateList(view->m_lstMarques); }

} // namespace

// ---- Base ---------------------------------------------------------------------------------

void CToolBase::OnLButtonDown(CZizarirView* view, Qt::KeyboardModifiers, const CPoint& point)
{
    view->SetCapture();
    Gesture.downPoint = Gesture.lastPoint = point;
    Gesture.buttonDown = 1;
}

void CToolBase::OnRButtonDown(CZizarirView* view, Qt::KeyboardModifiers, const CPoint&) { view->SetCapture(); }

void CToolBase::OnMouseMove(CZizarirView* view, Qt::KeyboardModifiers, const CPoint& point)
{
    Gesture.lastPoint = point;
    view->SetCursorSystem(QStringLiteral("IDC_ARROW"), false);
}

void CToolBase::OnLButtonUp(CZizarirView* view, Qt::KeyboardModifiers, const CPoint&)
{
    view->ReleaseCapture();
    Gesture.buttonDown = 0;
    ReturnToSelect(view);
}

void CToolBase::OnRButtonUp(CZizarirView* view, Qt::KeyboardModifiers, const CPoint& point)
{
    if (view->HasCapture()) {
        view->ReleaseCapture();
        if (CZizarirDoc* doc = view->GetDocument())
            doc->UpdateAllViews();
    }
    if (!Gesture.buttonDown
        && (NoPoint(ptRightDown) || (std::abs(point.x - ptRightDown.x) < 2 && std::abs(point.y - ptRightDown.y) < 2)))
        ToggleSelectTool(view);
    Gesture.buttonDown = 0;
}

void CToolBase::OnLButtonDblClk(CZizarirView*, Qt::KeyboardModifiers, const CPoint&) {}

void CToolBase::DrawFeedback(CZizarirView*, DrawContext&) {}

// ---- Switching ----------------------------------------------------------------------------

void ReturnToSelect(CZizarirView* view)
{
    CZizarirDoc* doc = view->GetDocument();
    if (!doc)
        return;
    const int setting = doc->m_settings.RetourOutilSelection;
    const bool back = setting == 0 || (setting == 1 && CurrentToolKind != DrawType::Arc);
    if (!back || CurrentToolKind == TOOL_SELECT)
        return;
    PreviousToolKind = CurrentToolKind;
    CurrentToolKind = TOOL_SELECT;
    if (ViewContext* active = doc->GetActiveView())
        active->SetCursorSystem(QStringLiteral("IDC_ARROW"), true);
}

void ToggleSelectTool(CZizarirView* view)
{
    CZizarirDoc* doc = view->GetDocument();
    if (!doc)
        return;
    if (CurrentToolKind == TOOL_SELECT) {
        doc->SetToolKind(PreviousToolKind, true);
        return;
    }
    PreviousToolKind = CurrentToolKind;
    CurrentToolKind = TOOL_SELECT;
    if (ViewContext* active = doc->GetActiveView())
        active->SetCursorSystem(QStringLiteral("IDC_ARROW"), true);
}

// ---- Select tool --------------------------------------------------------------------------

CToolSelect::CToolSelect() : CToolBase(TOOL_SELECT) {}

void CToolSelect::OnLButtonDown(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    if (view->HasCapture())
        return;
    const bool ctrl = keys.testFlag(Qt::ControlModifier);
    ptDown = point;
    sizeSnapRest = CSize(0, 0);
    const CPoint lp = ToLogical(view, point);
    Gesture.element = nullptr;
    Gesture.selectMode = SELECT_NONE;
    Gesture.selectHandle = 0;

    // Handles of the selection come before whatever lies on top of them.
    for (CDrawObj* e : view->m_lstSelection) {
        const int handle = e->HitTest(lp, view, true);
        if (handle > 0) {
            Gesture.element = e;
            Gesture.selectMode = SELECT_SIZE;
            Gesture.selectHandle = handle;
            break;
        }
    }
    if (Gesture.selectMode == SELECT_NONE) {
        if (CDrawObj* e = view->ObjectAt(lp)) {
            Gesture.selectMode = SELECT_MOVE;
            if (!view->IsSelected(e))
                view->Select(e, ctrl, false, true);
            view->PickAttribute(e, lp);
        }
    }
    // A press on the scroll thumb of a clipped attribute list drags the list instead.
    Gesture.scrollText = nullptr;
    if (Gesture.selectMode == SELECT_MOVE) {
        for (CDrawObj* e : view->GetDocument()->m_objets) {
            if (CDrawTexte* text = e->HitTestScrollBar(lp, view)) {
                Gesture.scrollText = text;
                Gesture.element = e;
                Gesture.selectMode = SELECT_TEXTE;
                break;
            }
        }
    }
    if (Gesture.selectMode == SELECT_NONE) {
        if (!ctrl)
            view->Select(nullptr, false);
        Gesture.selectMode = SELECT_RECT;
        view->SetToolFeedback([this](CZizarirView* v, DrawContext& dc) { DrawFeedback(v, dc); });
    }
    Gesture.prevPoint = lp;
    view->SetCapture();
    Gesture.downPoint = Gesture.lastPoint = point;
    Gesture.buttonDown = 1;
}

void CToolSelect::Move(CZizarirView* view, const CPoint& client, const CPoint& lp)
{
    CZizarirDoc* doc = view->GetDocument();
    const bool grid = doc->m_bMagnetisme && !view->m_pRubrique;
    const int step = doc->GetGridStep();
    const CSize scrolled = view->AutoScroll(QPoint(client.x, client.y));
    Gesture.downPoint = CPoint(Gesture.downPoint.x - scrolled.cx, Gesture.downPoint.y - scrolled.cy);
    Gesture.lastPoint = CPoint(Gesture.lastPoint.x - scrolled.cx, Gesture.lastPoint.y - scrolled.cy);

    CSize raw(lp.x - Gesture.prevPoint.x, lp.y - Gesture.prevPoint.y);
    CSize delta = raw;
    bool applies = true;
    if (grid) {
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
        Gesture.prevPoint = lp;
        return;
    }

    // Nothing crosses the sheet's left and top edges.
    int left = INT_MAX, top = INT_MAX;
    for (CDrawObj* e : view->m_lstMarques) {
        view->InvalidateElement(e);
        if (dynamic_cast<CDrawTexte*>(e) && e->m_pProprietaire && !e->m_pProprietaire->TextHasHandles())
            continue;
        if (!e->IsShownInView(view))
            continue;
        const CRect r = e->GetRect(view);
        if (r.left == -9999 && r.top == -9999 && r.right == -9999 && r.bottom == -9999)
            continue;
        left = std::min(left, int(r.left));
        top = std::min(top, int(r.top));
    }
    bool clampX = false, clampY = false;
    if (left != INT_MAX) {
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
    }
    const QList<CDrawObj*> selection = view->m_lstSelection;
    for (CDrawObj* e : selection) {
        if (applies)
            e->MoveBy(delta, view);
        e->Offset(raw);
    }
    for (CDrawObj* e : view->m_lstMarques)
        e->ResetLayoutCache(false);
    doc->SetModifiedFlag();
    InvalidateMarks(view);
    if (grid && applies)
        sizeSnapRest = CSize(sizeSnapRest.cx % step, sizeSnapRest.cy % step);
    if (!clampX)
        Gesture.prevPoint.x = lp.x;
    if (!clampY)
        Gesture.prevPoint.y = lp.y;
}

void CToolSelect::OnMouseMove(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    if (!NoPoint(ptRightDown)) {
        if (point != ptRightDown)
            StartPanCursor(view);
        view->ScrollToPosition(CPoint(ptScrollRightDown.x - (point.x - ptRightDown.x),
                                      ptScrollRightDown.y - (point.y - ptRightDown.y)));
    }
    const CPoint lp = ToLogical(view, point);
    CZizarirDoc* doc = view->GetDocument();
    if (!view->HasCapture() || !doc) {
        if (doc && CurrentToolKind == TOOL_SELECT && Hover(view, point, lp))
            return;
        CToolBase::OnMouseMove(view, keys, point);
        return;
    }
    switch (Gesture.selectMode) {
    case SELECT_RECT: {
        const CSize d = view->AutoScroll(QPoint(point.x, point.y));
        Gesture.downPoint = CPoint(Gesture.downPoint.x - d.cx, Gesture.downPoint.y - d.cy);
        view->viewport()->update();
        CToolBase::OnMouseMove(view, keys, point);
        return;
    }
    case SELECT_MOVE: Move(view, point, lp); break;
    case SELECT_SIZE: {
        const CSize d = view->AutoScroll(QPoint(point.x, point.y));
        Gesture.downPoint = CPoint(Gesture.downPoint.x - d.cx, Gesture.downPoint.y - d.cy);
        if (CDrawObj* e = Gesture.element) {
            InvalidateMarks(view);
            CPoint p = lp;
            if (doc->m_bMagnetisme) {
                const int step = doc->GetGridStep();
                p = CPoint(SnapCoordinate(p.x, step), SnapCoordinate(p.y, step));
            }
            e->MoveHandleTo(Gesture.selectHandle, p, view);
            e->MoveControlPoint(Gesture.selectHandle, lp, view);
            e->OnDisplayChanged(view, Gesture.selectHandle);
            for (CDrawObj* m : view->m_lstMarques)
                m->ResetLayoutCache(false);
            doc->SetModifiedFlag();
            InvalidateMarks(view);
        }
        Gesture.prevPoint = lp;
        break;
    }
    case SELECT_TEXTE: {
        const CSize d = view->AutoScroll(QPoint(point.x, point.y));
        Gesture.downPoint = CPoint(Gesture.downPoint.x - d.cx, Gesture.downPoint.y - d.cy);
        Gesture.lastPoint = CPoint(Gesture.lastPoint.x - d.cx, Gesture.lastPoint.y - d.cy);
        int dy = lp.y - Gesture.prevPoint.y;
        bool limited = false;
        if (Gesture.element && Gesture.scrollText) {
            InvalidateMarks(view);
            int position = 0, lowest = 0, highest = 0;
            Gesture.scrollText->GetScrollInfo(view, position, lowest, highest);
            if (position + dy < lowest) {
                dy = lowest - position;
                limited = true;
            } else if (position + dy > highest) {
                dy = highest - position;
                limited = true;
            }
            Gesture.scrollText->ScrollBy(CSize(lp.x - Gesture.prevPoint.x, dy), view);
            for (CDrawObj* m : view->m_lstMarques)
                m->ResetLayoutCache(false);
            doc->SetModifiedFlag();
            InvalidateMarks(view);
        }
        Gesture.prevPoint.x = lp.x;
        if (!limited)
            Gesture.prevPoint.y = lp.y;
        break;
    }
    default: Gesture.prevPoint = lp; break;
    }
    Gesture.lastPoint = point;
    if (CurrentToolKind == TOOL_SELECT)
        view->SetCursorSystem(QStringLiteral("IDC_ARROW"), false);
}

bool CToolSelect::Hover(CZizarirView* view, const CPoint& client, const CPoint& lp)
{
    // Over a handle of the selection: its resize cursor, and nothing more.
    for (CDrawObj* e : view->m_lstSelection) {
        const int handle = e->HitTest(lp, view, true);
        if (handle >= 1) {
            const QString cursor = e->GetHandleCursor(handle);
            if (!cursor.isEmpty())
                view->SetCursorSystem(cursor, false);
            return true;
        }
    }
    // The comment of the attribute, else of the element, under the pointer.
    CDrawObj* under = nullptr;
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
        const bool attributeGesture = Gesture.selectMode == SELECT_MOVE && view->m_pRubrique && view->m_pTexteRubrique;
        InvalidateMarks(view);
        if (Gesture.selectMode == SELECT_RECT) {
            view->SetToolFeedback({});
            CRect band(Gesture.downPoint.x, Gesture.downPoint.y, Gesture.lastPoint.x, Gesture.lastPoint.y);
            band.NormalizeRect();
            view->SelectInRect(band);
            view->viewport()->update();
        } else if (CZizarirDoc* doc = view->GetDocument()) {
            if (view->m_bGlisserArme && view->m_bGlisserEnCours) {
                const CPoint back(-view->m_ptDecalage.x, -view->m_ptDecalage.y);
                view->DragAttribute(back, view->DPtoLP(point), true);
                for (CDrawObj* e : view->m_lstMarques)
                    e->ResetLayoutCache(false);
                doc->SetModifiedFlag();
                view->m_bGlisserArme = 0;
                view->m_bGlisserEnCours = 0;
                view->m_pTexteCible = nullptr;
                view->m_pRubriqueCible = nullptr;
            }
            doc->ArrangeObjects();
            doc->UpdateAllViews();
        }
        // An attribute drag moved no element: a drop has recorded its own undo step, and
        // anything else changed nothing.
        if (point != ptDown && (Gesture.selectMode == SELECT_MOVE || Gesture.selectMode == SELECT_SIZE) && bNotify
            && !attributeGesture)
            view->PostModelChanged(2);
    }
    view->ReleaseCapture();
    Gesture.buttonDown = 0;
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
    Gesture.selectMode = SELECT_NONE;
    view->m_pObjetMenu = nullptr;
    // A selected element with a menu of its own shows it instead of panning.
    if (CDrawObj* e = view->ObjectAt(ToLogical(view, point)); e && view->IsSelected(e) && view->ShowElementMenu(e, point)) {
        ptRightDown = ptScrollRightDown = CPoint(-9999, -9999);
        return;
    }
    ptScrollRightDown = view->ScrollPosition();
    ptRightDown = point;
    view->SetCapture();
    if (CurrentToolKind == TOOL_SELECT)
        StartPanCursor(view);
}

void CToolSelect::StartPanCursor(CZizarirView* view)
{
    CZizarirDoc* doc = view->GetDocument();
    if (bPanCursor || !doc)
        return;
    bPanCursor = 1;
    cursorBeforePan = doc->m_curseur;
    view->SetCursorSystem(QStringLiteral("IDC_SIZEALL"), false);
    doc->m_curseur.bVerrou = 1;
}

void CToolSelect::OnRButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    if (bPanCursor) {
        bPanCursor = 0;
        if (CZizarirDoc* doc = view->GetDocument()) {
            doc->m_curseur = cursorBeforePan;
            view->ShowDocumentCursor();
        }
    }
    CToolBase::OnRButtonUp(view, keys, point);
    ptRightDown = ptScrollRightDown = CPoint(-9999, -9999);
    Gesture.buttonDown = 0;
}

void CToolSelect::DrawFeedback(CZizarirView* view, DrawContext& dc)
{
    if (Gesture.selectMode != SELECT_RECT || !Gesture.buttonDown)
        return;
    CRect band = view->DPtoLP(CRect(Gesture.downPoint.x, Gesture.downPoint.y, Gesture.lastPoint.x, Gesture.lastPoint.y));
    band.NormalizeRect();
    QPainter* painter = dc.painter();
    painter->save();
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
    Gesture.selectMode = SELECT_SIZE;
    Gesture.element = e;
    Gesture.selectHandle = 1;
    Gesture.prevPoint = lp;
    OnMouseMove(view, keys, point);
}

void CToolCreate::OnMouseMove(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    view->SetCursorResource(nCursor, false);
    SelectTool().OnMouseMove(view, keys, point);
}

void CToolCreate::OnLButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    SelectTool().ptDown = point;
    SelectTool().OnLButtonUp(view, keys, point);
    if (bNotify)
        view->PostModelChanged(1);
}

void CToolCreate::OnRButtonDown(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    SelectTool().OnRButtonDown(view, keys, point);
}

void CToolCreate::OnRButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point)
{
    SelectTool().OnRButtonUp(view, keys, point);
}

CToolEntite::CToolEntite() : CToolCreate(DrawType::Entite, 13002) {}
CDrawObj* CToolEntite::Create(CZizarirView* view, CZizarirDoc& doc, const CPoint& lp)
{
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

CToolSelect& SelectTool()
{
    static CToolSelect tool;
    return tool;
}

CToolBase* ToolForKind(int kind)
{
    if (CToolBase* illustration = IllustrationToolForKind(kind))
        return illustration;
    static CToolEntite entite;
    static CToolRelation relation;
    static CToolHeritage heritage;
    static CToolCif cif;
    static CToolContrainte contrainte;
    static CToolRegle regle;
    switch (kind) {
    case TOOL_SELECT: return &SelectTool();
    case DrawType::Entite: return &entite;
    case DrawType::Relation: return &relation;
    case DrawType::Heritage: return &heritage;
    case DrawType::Cif: return &cif;
    case DrawType::Contrainte: return &contrainte;
    case DrawType::Regle: return &regle;
    case DrawType::Arc:
    case TOOL_CASSER_ARC: return &LinkTool();
    case DrawType::Trait: return &LineTool();
    case DrawType::Fleche: return &ArrowTool();
    default: return nullptr;
    }
}

CToolBase* CurrentTool() { return ToolForKind(CurrentToolKind); }

// ---- Tool commands ------------------------------------------------------------------------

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
    default: return 0;
    }
}

bool ToolCommandAllowed(int commandId, const ViewContext& view, const CZizarirDoc& doc)
{
    using namespace cmd;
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
        for (const CDrawObj* e : doc.m_objets)
            if (e->m_nKind & breakable)
                return true;
        return false;
    }
    default: return ToolKindOfCommand(commandId) != 0;
    }
}

void ChooseToolCommand(int commandId)
{
    if (const int kind = ToolKindOfCommand(commandId); kind != 0 && ToolForKind(kind))
        CurrentToolKind = kind;
}
