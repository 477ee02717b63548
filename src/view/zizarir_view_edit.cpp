// The element under the pointer; the double click on an element: what the user means to
// edit, its property dialog, and the refresh after a confirmed edit.
#include <QFileInfo>
#include <QScopeGuard>

#include "common/files.h"
#include "common/text_helpers.h"
#include "mcd/draw_relation.h"
#include "model/draw_kinds.h"
#include "model/draw_obj.h"
#include "model/draw_texte.h"
#include "model/layout_scope.h"
#include "model/services/document_services.h"
#include "model/services/user_prompt.h"
#include "model/zizarir_doc.h"
#include "mcd/draw_arc.h"
#include "shapes/draw_image.h"
#include "shapes/draw_prof.h"
#include "dialogs/element_dialogs.h"
#include "view/zizarir_view.h"

namespace {

int TypeOf(const CDrawObj* e) { return DrawTypeFromKind(e->m_nKind); }

CDrawObj* FirstSegment(CDrawObj* e)
{
    while (e && e->m_pPrecedent)
        e = e->m_pPrecedent;
    return e;
}

} // namespace

CDrawObj* CZizarirView::ObjectAt(CPoint logical, bool* segmentHit)
{
    if (segmentHit)
        *segmentHit = false;
    if (!m_pDoc)
        return nullptr;
    // What is drawn at the point, not the rectangle around an element: a leg's rectangle
    // takes in the bend at its start and whatever lies beside its line.
    const CRect hit(logical.x - 1, logical.y - 1, logical.x + 1, logical.y + 1);
    for (auto it = m_pDoc->m_objets.crbegin(); it != m_pDoc->m_objets.crend(); ++it) {
        CDrawObj* e = *it;
        int segment = 0;
        if (e->IsSelectable(this) && e->IntersectsRect(hit, this, &segment)) {
            if (segmentHit)
                *segmentHit = segment != 0;
            return e;
        }
    }
    return nullptr;
}

CDrawObj* CZizarirView::EditableObjectAt(CPoint point)
{
    if (!m_pDoc)
        return nullptr;
    const CRect hit(point.x - 1, point.y - 1, point.x + 1, point.y + 1);
    for (auto it = m_pDoc->m_objets.crbegin(); it != m_pDoc->m_objets.crend(); ++it) {
        CDrawObj* e = *it;
        if ((e->m_nKind & 0x7FFFFF) == e->m_nKind && e->IsSelectable(this) && e->IntersectsRect(hit, this))
            return e;
    }
    return nullptr;
}

void CZizarirView::EditObject(CPoint point, CDrawObj* element, bool edit)
{
    CZizarirDoc* doc = m_pDoc;
    if (!doc || m_lstSelection.isEmpty())
        return;
    if (!element)
        element = EditableObjectAt(point);
    if (!element)
        return;
    if (TypeOf(element) == DrawType::Texte)
        element = element->m_pProprietaire;
    element = FirstSegment(element);
    if (!element)
        return;
    CDrawObj* clicked = element;

    if (m_bUML) {
        if (TypeOf(element) == DrawType::Arc) {
            // A cardinality shows at the far end in UML: the other leg holds it.
            if (auto* relation = dynamic_cast<CDrawRelation*>(static_cast<CDrawArc*>(element)->GetRelation())) {
                ObjectList legs;
                relation->GetLiens(legs);
                if (legs.size() == 2) {
                    CDrawObj* first = FirstSegment(legs.at(0));
                    element = FirstSegment(first == element ? legs.at(1) : first);
                } else if (legs.size() > 2) {
                    if (UserPrompt* prompt = doc->Services().prompt)
                        prompt->ShowMessage(QStringLiteral("La modification des cardinalités d’une association possédant "
                                                           "plus de 2 pattes doit s’effectuer depuis le schéma "
                                                           "entité-association."),
                                            UserPrompt::Icon::Warning);
                    return;
                }
            }
        } else if (TypeOf(element) == DrawType::EntiteUML) {
            element = element->m_pProprietaire;
            if (!element || TypeOf(element) != DrawType::Relation)
                return;
        }
    }
    const int type = TypeOf(element);

    int row = -1;
    if ((type == DrawType::Relation || type == DrawType::Entite) && element->m_pCorps) {
        int own = 0;
        if (CUnParametre* item = element->m_pCorps->ItemFromPoint(this, point, own))
            row = int(element->m_pCorps->lstParametres.indexOf(item));
    }

    // The dialog of a line applies to all of it.
    if (type == DrawType::Trait || type == DrawType::Fleche) {
        for (CDrawObj* segment = element; segment; segment = segment->m_pSuivant) {
            if (!IsSelected(segment) && segment->AcceptsLinkedSelection(this, nullptr, nullptr)) {
                Select(segment, true, false, false);
                InvalidateList(m_lstMarques);
            }
        }
    }

    for (CDrawObj* e : doc->m_objets)
        e->UpdateTitleHeight(this);

    if (type == DrawType::Prof) {
        if (auto* prof = dynamic_cast<CDrawProf*>(element)) {
            prof->Mirror();
            RefreshAfterEdit(2);
        }
        return;
    }
    if (type == DrawType::Image) {
        if (auto* image = dynamic_cast<CDrawImage*>(element))
            EditPicture(image, clicked, edit);
        return;
    }

    const ElementDialogRunner runner = FindElementDialog(type);
    if (!runner)
        return;
    ElementDialogRequest request;
    request.view = this;
    request.element = element;
    request.clicked = clicked;
    request.attributeRow = row;
    bool transform = false;
    request.transform = &transform;
    // A confirmed dialog has recorded its edit as one undo step and asked for the panes
    // itself: the refresh takes no snapshot of its own, and when that commit derived the
    // model (the dialog's last change to it), the refresh does not check it again.
    const quint64 derivations = doc->Derivations();
    // An entity sized by its content follows the rows the edit gives it.
    m_bEditionEnCours = 1;
    const auto editApplied = qScopeGuard([this] { m_bEditionEnCours = 0; });
    if (runner(request)) {
        RefreshAfterEdit(0, element, doc->Derivations() != derivations);
        if (transform)
            TransformAssociations();
    }
}

void CZizarirView::EditPicture(CDrawImage* image, CDrawObj* clicked, bool edit)
{
    CZizarirDoc* doc = m_pDoc;
    if (!TrimSpaces(image->strFichier).isEmpty() || image->bVignette) {
        if (image->bVignette && !edit) {
            if (const QString model = image->ModelToOpen(); !model.isEmpty()) {
                Q_EMIT openModelRequested(model);
                return;
            }
        }
        const ElementDialogRunner runner = FindElementDialog(DrawType::Image);
        ElementDialogRequest request;
        request.view = this;
        request.element = image;
        request.clicked = clicked;
        if (!runner || !runner(request))
            return;
        image->LoadImage(doc, true);
        viewport()->update();
        doc->UpdateAllViews(this);
        RefreshAfterEdit(0);
        return;
    }

    // A picture without a file asks for one, starting in the model's folder.
    const QString modelPath = doc->GetPathName();
    const QString folder = modelPath.isEmpty() ? QString() : QFileInfo(modelPath).absolutePath();
    QString path = QStringLiteral("*.jpg; *.jpeg; *.bmp; *.png; *.gif");
    if (!PromptFileName(doc->Services().files, FilePromptMode::Open, path, QStringLiteral("Sélectionner une image"),
                        QStringLiteral("Image (*.jpg, *.jpeg, *.bmp, *.png, *.gif)|*.jpg; *.jpeg; *.bmp; *.png; *.gif||"),
                        QString(), folder))
        return;
    doc->SetModifiedFlag();
    image->strFichier = path;
    image->LoadImage(doc, true);
    for (CDrawObj* e : doc->m_objets)
        e->ResetLayoutCache(false);
    m_bPaintBoundsValid = false;
    viewport()->update();
    doc->UpdateAllViews(this);
    doc->CheckAfterEdit();
    m_pDoc->RequestCommit(CZizarirDoc::Commit::Snapshot);
}

void CZizarirView::RefreshAfterEdit(int code, CDrawObj* edited, bool derived)
{
    CZizarirDoc* doc = m_pDoc;
    ClearAttributeState();
    if (!derived)
        doc->CheckAfterEdit();
    if (edited) {
        // Only what the edit can have moved is measured and sized again.
        const ObjectList reached = LayoutNeighbourhood(*doc, {edited});
        doc->MeasureAgain(reached, this);
        doc->UpdateViewsOf(reached);
    } else {
        RecalcObjects();
        doc->UpdateAllViews();
    }
    if (code != 0)
        doc->CommitEdit(code == 1 ? CZizarirDoc::Commit::Regenerate : CZizarirDoc::Commit::Snapshot);

    // The selection is made again: the edit may have changed what it spreads to.
    QList<CDrawObj*> kept;
    for (CDrawObj* e : m_lstSelection)
        if (TypeOf(e) != DrawType::Texte && !kept.contains(e))
            kept.append(e);
    m_lstSelection.clear();
    m_lstMarques.clear();
    for (CDrawObj* e : kept) {
        Select(e, true, false, false);
        InvalidateList(m_lstMarques);
    }
}
