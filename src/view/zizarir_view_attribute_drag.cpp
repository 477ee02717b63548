// Dragging an attribute row of an entity or an association: onto another row of the same
// element (reordering), onto another element (moving), or, with Ctrl at the drop, copying.
#include <QGuiApplication>

#include "mcd/draw_relation.h"
#include "model/attribute_rename.h"
#include "model/draw_kinds.h"
#include "model/draw_obj.h"
#include "model/draw_texte.h"
#include "model/services/document_services.h"
#include "model/services/keyboard_modifiers.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"
#include "mcd/leg_items.h"
#include "view/zizarir_view.h"

namespace {

// The area the ghost or the target's highlight may cover: room for the drag mark on the
// left and for the row above.
CRect GhostArea(CRect r)
{
    r.left -= 3;
    r.top -= 10;
    r.InflateRect(1, 1);
    return r;
}

// Only an association that gives a table of its own carries attributes: with its
// correspondence-table option, or with no leg of at most one (and every leg readable).
bool AssociationCarriesAttributes(CDrawRelation* relation)
{
    if (relation->bTableCorrespondance)
        return true;
    ObjectList legs;
    relation->GetLiens(legs);
    for (CDrawObj* leg : legs) {
        CDrawTexte* body = leg->GetBodyText();
        const CUnParametre* item = body ? FirstItemOfKind(body->lstParametres, PARAM_CARDINALITE) : nullptr;
        if (!item || item->nCardinalite == CARD_0_1 || item->nCardinalite == CARD_1_1)
            return false;
    }
    return true;
}

} // namespace

bool CZizarirView::DragAttribute(CPoint delta, CPoint pt, bool bDrop)
{
    if (!m_drag.armed)
        return false;
    const CPoint oldOffset = m_drag.offset;
    m_drag.inProgress = true;
    m_drag.offset = CPoint(m_drag.offset.x + delta.x, m_drag.offset.y + delta.y);
    if (!m_pTexteRubrique)
        return false;
    const CRect source = m_pTexteRubrique->GetVisibleRect(this);
    if (IsSentinel(source))
        return false;

    const CRect ghost = GhostArea(source);
    const auto invalidateAt = [this](CRect r, CPoint offset) {
        r.OffsetRect(offset.x, offset.y);
        InvalidateDeviceRect(DocToClient(r));
    };
    invalidateAt(ghost, oldOffset);
    if (m_drag.targetText)
        invalidateAt(GhostArea(m_drag.targetText->GetVisibleRect(this)), CPoint());

    const bool dropped = DropAttribute(pt, bDrop);

    invalidateAt(ghost, m_drag.offset);
    if (m_drag.targetText) {
        CRect target = m_drag.targetText->GetVisibleRect(this);
        target.InflateRect(1, 1);
        invalidateAt(target, CPoint());
    }
    return dropped;
}

bool CZizarirView::FinishAttributeDrag(CPoint pt)
{
    if (!m_drag.armed || !m_drag.inProgress)
        return false;
    DragAttribute(CPoint(-m_drag.offset.x, -m_drag.offset.y), pt, true);
    for (CDrawObj* e : m_lstMarques)
        e->ResetLayoutCache(false);
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
    m_drag.armed = false;
    m_drag.inProgress = false;
    m_drag.targetText = nullptr;
    m_drag.targetRow = nullptr;
    return true;
}

bool CZizarirView::DropAttribute(CPoint pt, bool bDrop)
{
    m_drag.accepted = false;
    m_drag.refused = false;
    m_drag.targetText = nullptr;
    m_drag.targetRow = nullptr;
    CZizarirDoc* doc = m_pDoc;
    if (!doc)
        return false;

    CDrawObj* element = EditableObjectAt(pt);
    if (!element || !m_pTexteRubrique || !m_pRubrique)
        return false;

    switch (element->GetType()) {
    case DrawType::Entite: m_drag.accepted = true; break;
    case DrawType::Relation:
        if (m_pRubrique->bIdentifiant || !AssociationCarriesAttributes(static_cast<CDrawRelation*>(element)))
            m_drag.refused = true;
        else
            m_drag.accepted = true;
        break;
    default: break;
    }
    if (!m_drag.accepted)
        return false;

    CDrawTexte* body = element->GetBodyText();
    if (!body)
        return false;
    int own = 0;
    CUnParametre* row = body->ItemFromPoint(this, pt, own);
    if (row && row == m_pRubrique)
        return false;
    if (row && own) {
        m_drag.targetText = body;
        m_drag.targetRow = row;
    }
    if (!bDrop)
        return false;

    // The source list may be the target's: the record moved is found again after the insertion.
    CPtrListParametre& target = body->lstParametres;
    auto* copy = new CUnParametre;
    *copy = *m_pRubrique;
    const KeyboardModifiers* keyboard = doc->Services().keyboard;
    const bool ctrl = keyboard ? keyboard->IsControlDown()
                               : QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    if (body != m_pTexteRubrique || ctrl)
        copy->strNom = IncrementNameNumber(copy->strNom, target, nullptr);
    const qsizetype before = row && own ? target.indexOf(row) : -1;
    if (before >= 0)
        target.insert(before, copy);
    else
        target.append(copy);
    if (!ctrl) {
        CPtrListParametre& source = m_pTexteRubrique->lstParametres;
        const qsizetype at = source.indexOf(m_pRubrique);
        if (at >= 0)
            delete source.takeAt(at);
    }

    for (CDrawObj* e : doc->m_objets)
        e->InvalidateCaches();
    RecalcObjects();
    // At once: the regeneration and the undo step are done when the drop returns.
    doc->CommitEdit(CZizarirDoc::Commit::Regenerate);
    m_pTexteRubrique = nullptr;
    m_pRubrique = nullptr;
    return true;
}
