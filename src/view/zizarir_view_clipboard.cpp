// The edit commands of the diagram: delete (a link goes only as a whole chain), copy, cut
// and paste through the clipboard in the program's own format.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "common/constants.h"
#include "model/draw_kinds.h"
#include "model/chain_walk.h"
#include "model/draw_obj.h"
#include "model/draw_texte.h"
#include "model/layout_scope.h"
#include "model/link_order.h"
#include "model/told_places.h"
#include "model/prefetched_elements.h"
#include "model/removal_neighbours.h"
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

// The elements of the model in `some` or in `others`, each once, in the model's order,
// found by their places rather than by a pass over the model.
ObjectList InModelOrder(const CZizarirDoc& doc, const QSet<const CDrawObj*>& some, const QSet<const CDrawObj*>& others)
{
    const ObjectList& list = doc.m_objets;
    std::vector<CDrawObj*> found;
    found.reserve(std::size_t(some.size() + others.size()));
    for (const QSet<const CDrawObj*>* set : {&some, &others})
        for (const CDrawObj* e : *set)
            if (e && doc.Contains(e))
                found.push_back(const_cast<CDrawObj*>(e)); // the model's own
    bool repeats = false;
    if (!std::all_of(found.cbegin(), found.cend(), [&list](const CDrawObj* e) { return ToldPlace(list, e) >= 0; }))
        repeats = TellPlaces(list);
    std::sort(found.begin(), found.end(), [](const CDrawObj* a, const CDrawObj* b) { return a->m_nListPlace < b->m_nListPlace; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    ObjectList result(found.cbegin(), found.cend());
#ifndef NDEBUG
    ObjectList scanned;
    for (CDrawObj* e : list)
        if (some.contains(e) || others.contains(e))
            scanned.append(e);
    if (!repeats && scanned != result)
        qFatal("The elements found by their places differ from those a pass over the model finds");
#else
    Q_UNUSED(repeats);
#endif
    return result;
}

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

    // The bounds of the elements that stay are carried over when they follow the list, with
    // those marked stale since the last paint.
    const bool boundsFollow = m_bPaintBoundsValid && BoundsFollow(doc->m_objets);
    const qsizetype countBefore = doc->m_objets.size();
    bool allGraphic = true;
    std::optional<RemovalNeighbours> watch(std::in_place);
    while (!m_lstSelection.isEmpty()) {
        CDrawObj* e = m_lstSelection.first();
        if (!IsKindIn(e->m_nKind, kGraphicKinds))
            allGraphic = false;
        e->OnBeforeDelete(this);
        // The removal takes out of every window's lists whatever goes.
        doc->RemoveObject(this, e, false);
        m_lstSelection.removeAll(e);
    }
    // Nothing went (a bend or a link selected in part, say): nothing changes, no undo step
    // that would undo nothing, and the list stays as it is.
    if (doc->m_objets.size() == countBefore) {
        m_lstMarques.clear();
        m_lstVisites.clear();
        ClearAttributeState();
        m_bPaintBoundsValid = false;
        viewport()->update();
        Q_EMIT toolStateChanged();
        return;
    }

    // Only the caches of the elements whose checks reach what the elements gone were
    // joined to can name them or have read them; the others stay. The ordering reads
    // where links stand, from the caches.
    const ObjectList left = watch->Left(*doc);
    watch.reset();
    InvalidateCachesAround(*doc, left);
    const bool arrangedOtherwise = doc->ArrangeObjects();
    m_lstSelection.clear();
    m_lstMarques.clear();
    m_lstVisites.clear();
    ClearAttributeState();
    // Lists of linked elements made again all, after an ordering that moved elements, may
    // change what any element read; else only those noted as changed are made again.
    const bool relinkedAll = !doc->m_linkOrder.inListOrder;
    ObjectList relinked = left;
    if (!relinkedAll)
        for (const CDrawObj* e : std::as_const(doc->m_linkOrder.changed))
            relinked.append(const_cast<CDrawObj*>(e)); // the model's own
    RegisterLinksAfterRemoval(*doc);
    if (relinkedAll) {
        for (CDrawObj* e : PrefetchedElements(doc->m_objets))
            e->InvalidateCaches();
    } else {
        InvalidateCachesAround(*doc, relinked);
    }

    // Those that stay, in the model's order.
    const ObjectList joined = InModelOrder(*doc, touched, ends);
    ObjectList neighbours;
    for (CDrawObj* e : joined)
        if (touched.contains(e))
            neighbours.append(e);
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
