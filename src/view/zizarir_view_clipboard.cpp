// The edit commands of the diagram: delete (a link goes only as a whole chain), copy, cut
// and paste through the clipboard in the program's own format.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

#include "common/constants.h"
#include "model/draw_kinds.h"
#include "model/chain_walk.h"
#include "model/draw_obj.h"
#include "model/draw_texte.h"
#include "model/layout_scope.h"
#include "model/link_order.h"
#include "model/prefetched_elements.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"
#include "view/zizarir_view.h"

namespace {

// Links whose chains are deleted whole (lines and arrows are not concerned).
constexpr int kChainKinds = DrawKind::Arc | DrawKind::ArcHeritage | DrawKind::ArcContrainte | DrawKind::ArcCif
                            | DrawKind::ArcRegle | DrawKind::ArcObjetLibre;
// Illustrations: deleting only these needs no regeneration.
constexpr int kGraphicKinds = DrawKind::Image | DrawKind::Titre | DrawKind::Trait | DrawKind::Fleche
                              | DrawKind::Rectangle | DrawKind::Ellipse | DrawKind::ArcObjetLibre | DrawKind::Prof
                              | DrawKind::Crayon;

bool IsKindIn(int kind, int mask) { return kind != 0 && (kind & ~mask) == 0; }

} // namespace

bool CZizarirView::CanPaste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(CLIPBOARD_MIME_TYPE);
}

void CZizarirView::DeleteSelection()
{
    CZizarirDoc* doc = m_pDoc;
    if (!doc)
        return;

    // A current attribute row goes alone; a derived row is not the user's to delete.
    if (m_pTexteRubrique && m_pRubrique) {
        CPtrListParametre& rows = m_pTexteRubrique->lstParametres;
        const qsizetype at = rows.indexOf(m_pRubrique);
        if (at < 0)
            return;
        delete rows.takeAt(at);
        ClearAttributeState();
        for (CDrawObj* e : doc->m_objets)
            e->InvalidateCaches();
        m_pDoc->RequestCommit(CZizarirDoc::Commit::Regenerate);
        for (CDrawObj* e : doc->m_objets)
            e->ResetLayoutCache(false);
        doc->SetModifiedFlag();
        doc->UpdateAllViews();
        return;
    }

    // A link goes only when every segment of its chain is selected; a chain selected in part
    // keeps its ends, so that deleting a middle segment only removes that bend.
    for (bool changed = true; changed;) {
        changed = false;
        for (CDrawObj* e : std::as_const(m_lstSelection)) {
            if (!IsKindIn(e->m_nKind, kChainKinds))
                continue;
            CDrawObj* first = e;
            CDrawObj* last = e;
            // Bounded walks: a damaged chain must not hang the command.
            for (qsizetype guard = doc->m_objets.size(); first->m_pPrecedent && guard > 0; --guard)
                first = first->m_pPrecedent;
            for (qsizetype guard = doc->m_objets.size(); last->m_pSuivant && guard > 0; --guard)
                last = last->m_pSuivant;
            if (!IsSelected(first) && !IsSelected(last))
                continue;
            bool whole = true;
            qsizetype guard = doc->m_objets.size();
            for (CDrawObj* s = first; s && guard > 0; s = s == last ? nullptr : s->m_pSuivant, --guard)
                whole = whole && IsSelected(s);
            if (whole)
                continue;
            Unselect(first);
            Unselect(last);
            changed = true;
            break;
        }
    }

    // What the elements going are joined to, and what is joined to that, may be placed
    // otherwise once they are gone; the rest of the model keeps its place.
    QSet<const CDrawObj*> touched;
    // The elements their checks read besides: the ends of the links that go.
    QSet<const CDrawObj*> ends;
    for (CDrawObj* e : std::as_const(m_lstSelection)) {
        for (CDrawObj* node : ChainFromLast(e)) {
            ends.insert(node->m_pProprietaire);
            for (CDrawObj* linked : node->m_liens) {
                touched.insert(linked);
                for (CDrawObj* end : ChainFromLast(linked))
                    ends.insert(end->m_pProprietaire);
                for (CDrawObj* far : linked->m_liens)
                    touched.insert(far);
            }
        }
    }

    // The bounds of the elements that stay are carried over when they follow the list.
    const bool boundsFollow = m_bPaintBoundsValid && m_staleBounds.isEmpty() && m_staleBoundPlaces.empty()
                              && BoundsFollow(doc->m_objets);
    const qsizetype countBefore = doc->m_objets.size();
    bool allGraphic = true;
    while (!m_lstSelection.isEmpty()) {
        CDrawObj* e = m_lstSelection.first();
        if (!IsKindIn(e->m_nKind, kGraphicKinds))
            allGraphic = false;
        e->OnBeforeDelete(this);
        // The removal takes out of every window's lists whatever goes.
        doc->RemoveObject(this, e, false);
        m_lstSelection.removeAll(e);
    }

    // Passes over every element of a large model: the elements ahead are fetched meanwhile.
    for (CDrawObj* e : PrefetchedElements(doc->m_objets))
        e->InvalidateCaches();
    const bool arrangedOtherwise = doc->ArrangeObjects();
    m_lstSelection.clear();
    m_lstMarques.clear();
    m_lstVisites.clear();
    ClearAttributeState();
    RegisterLinksAfterRemoval(*doc);
    for (CDrawObj* e : PrefetchedElements(doc->m_objets))
        e->InvalidateCaches();

    // Nothing went (a link selected in part, say): no undo step that would undo nothing.
    if (doc->m_objets.size() == countBefore) {
        m_bPaintBoundsValid = false;
        viewport()->update();
        Q_EMIT toolStateChanged();
        return;
    }
    ObjectList neighbours;
    ObjectList joined;
    for (CDrawObj* e : doc->m_objets) {
        if (touched.contains(e))
            neighbours.append(e);
        if (touched.contains(e) || ends.contains(e))
            joined.append(e);
    }
    if (allGraphic) {
        doc->CheckAfterEdit();
        m_pDoc->RequestCommit(CZizarirDoc::Commit::Snapshot);
    } else {
        // The model is checked again around what the elements going were joined to.
        m_pDoc->RequestCommit(CZizarirDoc::Commit::Regenerate, joined);
    }
    const ObjectList relaid = LayoutNeighbourhood(*doc, neighbours);
    for (CDrawObj* e : relaid)
        e->ResetLayoutCache(false);
#ifndef NDEBUG
    // Every element kept its place, or was placed again.
    for (CDrawObj* e : doc->m_objets) {
        const CRect kept = e->GetVisibleRect(this);
        e->ResetLayoutCache(false);
        if (e->GetVisibleRect(this) != kept)
            qFatal("An element kept a place that a deletion changed (%s)", e->GetRuntimeClassName());
    }
#endif
    doc->SetModifiedFlag();
    m_bPaintBoundsValid = false;
    doc->UpdateAllViews();
    // Not when the ordering moved or separated elements, nor after the checks of a deletion
    // of illustrations, which go through every element (the checks made with a
    // regeneration tell the window what they went through).
    if (boundsFollow && !arrangedOtherwise && !allGraphic)
        KeepBoundsAfterRemoval(relaid, joined);
    viewport()->update();
    Q_EMIT toolStateChanged();
}

void CZizarirView::CopySelection()
{
    CZizarirDoc* doc = m_pDoc;
    if (!doc || m_lstSelection.isEmpty())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const QByteArray stream = doc->Copy(this);
    QGuiApplication::restoreOverrideCursor();
    auto data = std::make_unique<QMimeData>();
    data->setData(CLIPBOARD_MIME_TYPE, stream);
    // The clipboard owns the data from here on.
    QGuiApplication::clipboard()->setMimeData(data.release());
    Q_EMIT toolStateChanged();
}

void CZizarirView::CutSelection()
{
    if (!m_pDoc || m_lstSelection.isEmpty())
        return;
    CopySelection();
    DeleteSelection();
}

void CZizarirView::PasteClipboard()
{
    CZizarirDoc* doc = m_pDoc;
    if (!doc)
        return;
    OnUpdate(HintInvalidateList);
    m_lstSelection.clear();
    m_lstMarques.clear();
    ClearAttributeState();

    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Damaged data is refused by the document, which says so and keeps the model as it was.
    if (data && data->hasFormat(CLIPBOARD_MIME_TYPE) && doc->Paste(this, data->data(CLIPBOARD_MIME_TYPE)))
        doc->SetModifiedFlag();
    m_bPaintBoundsValid = false;
    doc->UpdateAllViews();
    viewport()->update();
    Q_EMIT toolStateChanged();
}
