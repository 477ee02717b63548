#include "model/layout_scope.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "model/chain_walk.h"
#include "model/draw_obj.h"
#include "model/prefetched_elements.h"
#include "model/services/view_context.h"
#include "model/told_places.h"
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

// The elements of the model that are in `reached` or owned by one of them, in the model's
// order, found in one pass over the model.
QList<CDrawObj*> WithTextsByScan(const CZizarirDoc& doc, const QSet<CDrawObj*>& reached)
{
    QList<CDrawObj*> result;
    for (CDrawObj* e : PrefetchedElements(doc.m_objets))
        if (reached.contains(e) || (e->m_pProprietaire && reached.contains(e->m_pProprietaire)))
            result.append(e);
    return result;
}

// The same answer from the elements themselves: an owned text is linked to its owner, and
// an element's place in the model's list is believed where the list holds it there (the
// places the ordering and the whole undo states tell). None when a place is not believed:
// the element may be missing from the model, or the list may have changed since.
std::optional<QList<CDrawObj*>> WithTextsByPlaces(const CZizarirDoc& doc, const QSet<CDrawObj*>& reached)
{
    const ObjectList& list = doc.m_objets;
    std::vector<std::pair<qsizetype, CDrawObj*>> found; // an element linked to two of them comes twice
    const auto take = [&](CDrawObj* e) {
        const qsizetype at = ToldPlace(list, e);
        if (at < 0)
            return false;
        found.emplace_back(at, e);
        return true;
    };
    for (CDrawObj* e : reached) {
        if (!take(e))
            return std::nullopt;
        for (CDrawObj* linked : e->m_liens)
            if (linked->m_pProprietaire && reached.contains(linked->m_pProprietaire) && !take(linked))
                return std::nullopt;
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    QList<CDrawObj*> result;
    result.reserve(qsizetype(found.size()));
    for (const auto& [at, e] : found)
        result.append(e);
    return result;
}

// `reached` and the texts they own, in the model's order.
QList<CDrawObj*> InModelOrderWithTexts(const CZizarirDoc& doc, const QSet<CDrawObj*>& reached)
{
    std::optional<QList<CDrawObj*>> byPlaces = WithTextsByPlaces(doc, reached);
    if (!byPlaces)
        return WithTextsByScan(doc, reached);
#ifndef NDEBUG
    if (*byPlaces != WithTextsByScan(doc, reached))
        qFatal("The neighbourhood found from the elements' places differs from the one found by a pass over the model");
#endif
    return *std::move(byPlaces);
}

// The elements `edited` stand for: a text stands for its owner, an element for its whole chain.
QSet<CDrawObj*> OwnersWithChains(const QList<CDrawObj*>& edited)
{
    QSet<CDrawObj*> reached;
    for (CDrawObj* e : edited) {
        CDrawObj* owner = e && e->m_pProprietaire && e->m_nKind == DrawKind::Texte ? e->m_pProprietaire : e;
        AddWithChain(owner, reached);
    }
    return reached;
}

} // namespace

QList<CDrawObj*> LayoutNeighbourhood(const CZizarirDoc& doc, const QList<CDrawObj*>& edited)
{
    const QList<ViewContext*>& views = doc.Views();
    if (std::any_of(views.cbegin(), views.cend(), [](const ViewContext* v) { return v->Presentation() != PRESENTATION_MCD; }))
        return doc.m_objets;
    QSet<CDrawObj*> reached = OwnersWithChains(edited);
    const QList<CDrawObj*> first(reached.cbegin(), reached.cend());
    for (CDrawObj* e : first)
        for (CDrawObj* linked : e->m_liens)
            AddWithChain(linked, reached);
    return InModelOrderWithTexts(doc, reached);
}

std::optional<QList<CDrawObj*>> LinkedWithin(const CZizarirDoc& doc, const QList<CDrawObj*>& edited, int steps,
                                             qsizetype most)
{
    QSet<CDrawObj*> reached = OwnersWithChains(edited);
    QList<CDrawObj*> frontier(reached.cbegin(), reached.cend());
    for (int step = 0; step < steps && !frontier.isEmpty(); ++step) {
        QList<CDrawObj*> next;
        const auto reach = [&](CDrawObj* e) {
            if (!e || reached.contains(e))
                return;
            for (CDrawObj* node : ChainFromLast(e))
                if (!reached.contains(node)) {
                    reached.insert(node);
                    next.append(node);
                }
            if (!reached.contains(e)) {
                reached.insert(e);
                next.append(e);
            }
        };
        for (CDrawObj* e : std::as_const(frontier)) {
            // A link's owner is the element at its end; a text's owner is reached with its links.
            reach(e->m_pProprietaire);
            for (CDrawObj* linked : e->m_liens)
                reach(linked);
        }
        if (reached.size() > most)
            return std::nullopt;
        frontier = std::move(next);
    }
    return InModelOrderWithTexts(doc, reached);
}
