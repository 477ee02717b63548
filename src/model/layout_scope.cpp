#include "model/layout_scope.h"

#include <QSet>

#include <algorithm>

#include "model/chain_walk.h"
#include "model/draw_obj.h"
#include "model/prefetched_elements.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"

namespace {

// Adds `element` and the whole link chain it belongs to.
void AddWithChain(CDrawObj* element, QSet<CDrawObj*>& found)
{
    if (!element)
        return;
    for (CDrawObj* node : ChainFromLast(element))
        found.insert(node);
    found.insert(element);
}

} // namespace

QList<CDrawObj*> LayoutNeighbourhood(const CZizarirDoc& doc, const QList<CDrawObj*>& edited)
{
    const QList<ViewContext*>& views = doc.Views();
    if (std::any_of(views.cbegin(), views.cend(), [](const ViewContext* v) { return v->Presentation() != PRESENTATION_MCD; }))
        return doc.m_objets;
    QSet<CDrawObj*> reached;
    for (CDrawObj* e : edited) {
        // A text stands for its owner.
        CDrawObj* owner = e && e->m_pProprietaire && e->m_nKind == DrawKind::Texte ? e->m_pProprietaire : e;
        AddWithChain(owner, reached);
    }
    const QList<CDrawObj*> first(reached.cbegin(), reached.cend());
    for (CDrawObj* e : first)
        for (CDrawObj* linked : e->m_liens)
            AddWithChain(linked, reached);
    // Their texts, found in one pass over the model in its order.
    QList<CDrawObj*> result;
    for (CDrawObj* e : PrefetchedElements(doc.m_objets))
        if (reached.contains(e) || (e->m_pProprietaire && reached.contains(e->m_pProprietaire)))
            result.append(e);
    return result;
}
