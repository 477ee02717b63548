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

// A set of elements, kept as marks by their places in the model's list (which the ordering
// and the whole undo states tell them) rather than in a hash table: a large edit reaches
// tens of thousands. An element the list does not hold at its told place goes to a hash set.
class Reached {
public:
    explicit Reached(const ObjectList& list) : m_list(list), m_marks(std::size_t(list.size()), 0) {}

    // Whether `e` was not in the set yet.
    bool Insert(CDrawObj* e)
    {
        if (const qsizetype at = ToldPlace(m_list, e); at >= 0) {
            if (std::exchange(m_marks[std::size_t(at)], 1))
                return false;
        } else if (!m_outside.contains(e)) {
            m_outside.insert(e);
        } else {
            return false;
        }
        m_members.push_back(e);
        return true;
    }
    bool Contains(const CDrawObj* e) const
    {
        const qsizetype at = ToldPlace(m_list, e);
        return at >= 0 ? m_marks[std::size_t(at)] != 0 : m_outside.contains(e);
    }
    qsizetype Size() const { return qsizetype(m_members.size()); }
    // In the order they were added.
    const std::vector<CDrawObj*>& Members() const { return m_members; }
    // Whether every member stands at its told place in the list.
    bool AllPlaced() const { return m_outside.isEmpty(); }

private:
    const ObjectList& m_list;
    std::vector<char> m_marks;
    QSet<const CDrawObj*> m_outside;
    std::vector<CDrawObj*> m_members;
};

// Adds `element` and the whole link chain it belongs to.
void AddWithChain(CDrawObj* element, Reached& found)
{
    if (!element)
        return;
    found.Insert(element);
    if (element->m_pPrecedent || element->m_pSuivant)
        for (CDrawObj* node : ChainFromLast(element))
            found.Insert(node);
}

// The elements of the model that are in `reached` or owned by one of them, in the model's
// order, found in one pass over the model (which looks them up in a table of their own rather
// than read each element's place).
QList<CDrawObj*> WithTextsByScan(const CZizarirDoc& doc, const Reached& reached)
{
    const QSet<const CDrawObj*> members(reached.Members().cbegin(), reached.Members().cend());
    QList<CDrawObj*> result;
    for (CDrawObj* e : PrefetchedElements(doc.m_objets))
        if (members.contains(e) || (e->m_pProprietaire && members.contains(e->m_pProprietaire)))
            result.append(e);
    return result;
}

// The same answer from the elements themselves: an owned text is linked to its owner, and
// an element's place in the model's list is believed where the list holds it there (the
// places the ordering and the whole undo states tell). None when a place is not believed:
// the element may be missing from the model, or the list may have changed since.
std::optional<QList<CDrawObj*>> WithTextsByPlaces(const CZizarirDoc& doc, const Reached& reached)
{
    if (!reached.AllPlaced())
        return std::nullopt;
    const ObjectList& list = doc.m_objets;
    std::vector<std::pair<qsizetype, CDrawObj*>> found; // an element linked to two of them comes twice
    found.reserve(std::size_t(reached.Size()) * 2);
    for (CDrawObj* e : reached.Members()) {
        found.emplace_back(ToldPlace(list, e), e);
        for (CDrawObj* linked : e->m_liens) {
            if (!linked->m_pProprietaire || !reached.Contains(linked->m_pProprietaire))
                continue;
            const qsizetype at = ToldPlace(list, linked);
            if (at < 0)
                return std::nullopt;
            found.emplace_back(at, linked);
        }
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
QList<CDrawObj*> InModelOrderWithTexts(const CZizarirDoc& doc, const Reached& reached)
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

// Adds the elements `edited` stand for: a text stands for its owner, an element for its
// whole chain.
void AddOwnersWithChains(const QList<CDrawObj*>& edited, Reached& reached)
{
    for (CDrawObj* e : edited) {
        CDrawObj* owner = e && e->m_pProprietaire && e->m_nKind == DrawKind::Texte ? e->m_pProprietaire : e;
        AddWithChain(owner, reached);
    }
}

// Adds the elements within `steps` links of `edited`; false when more than `most` are reached.
bool ReachWithin(Reached& reached, const QList<CDrawObj*>& edited, int steps, qsizetype most)
{
    AddOwnersWithChains(edited, reached);
    // Each step goes from the elements the step before added, which follow one another.
    qsizetype frontier = 0;
    for (int step = 0; step < steps && frontier < reached.Size(); ++step) {
        const qsizetype end = reached.Size();
        const auto reach = [&](CDrawObj* e) {
            if (e && !reached.Contains(e))
                AddWithChain(e, reached);
        };
        for (qsizetype i = frontier; i < end; ++i) {
            CDrawObj* e = reached.Members()[std::size_t(i)];
            // A link's owner is the element at its end; a text's owner is reached with its links.
            reach(e->m_pProprietaire);
            for (CDrawObj* linked : e->m_liens)
                reach(linked);
        }
        if (reached.Size() > most)
            return false;
        frontier = end;
    }
    return true;
}

// What `walk` from `edited` reaches (none when it gives up), with the texts, in the model's
// order. Where it reaches an element whose told place the list does not hold (the list was
// read again or changed since), the list tells its places afresh and the walk goes again: a
// pass that answers this walk and those that follow before the list changes.
template <typename Walk>
std::optional<QList<CDrawObj*>> WalkedInModelOrder(const CZizarirDoc& doc, const QList<CDrawObj*>& edited, const Walk& walk)
{
    // Elements read since (an undo's) are told their places before the walk sets out.
    bool told = std::any_of(edited.cbegin(), edited.cend(),
                            [&doc](const CDrawObj* e) { return e && ToldPlace(doc.m_objets, e) < 0; });
    if (told)
        TellPlaces(doc.m_objets);
    for (;; told = true) {
        Reached reached(doc.m_objets);
        if (!walk(reached))
            return std::nullopt;
        if (reached.AllPlaced() || told)
            return InModelOrderWithTexts(doc, reached);
        TellPlaces(doc.m_objets);
    }
}

} // namespace

QList<CDrawObj*> LayoutNeighbourhood(const CZizarirDoc& doc, const QList<CDrawObj*>& edited)
{
    const QList<ViewContext*>& views = doc.Views();
    if (std::any_of(views.cbegin(), views.cend(), [](const ViewContext* v) { return v->Presentation() != PRESENTATION_MCD; }))
        return doc.m_objets;
    return *WalkedInModelOrder(doc, edited, [&edited](Reached& reached) {
        AddOwnersWithChains(edited, reached);
        const qsizetype first = reached.Size();
        for (qsizetype i = 0; i < first; ++i)
            for (CDrawObj* linked : reached.Members()[std::size_t(i)]->m_liens)
                AddWithChain(linked, reached);
        return true;
    });
}

std::optional<QList<CDrawObj*>> LinkedWithin(const CZizarirDoc& doc, const QList<CDrawObj*>& edited, int steps,
                                             qsizetype most)
{
    return WalkedInModelOrder(doc, edited, [&](Reached& reached) { return ReachWithin(reached, edited, steps, most); });
}

std::optional<QList<CDrawObj*>> LinkedWithinAnyOrder(const CZizarirDoc& doc, const QList<CDrawObj*>& edited, int steps,
                                                     qsizetype most)
{
    Reached reached(doc.m_objets);
    if (!ReachWithin(reached, edited, steps, most))
        return std::nullopt;
    // An owned text is linked to its owner.
    QSet<const CDrawObj*> texts;
    QList<CDrawObj*> result(reached.Members().cbegin(), reached.Members().cend());
    for (CDrawObj* e : reached.Members())
        for (CDrawObj* linked : e->m_liens)
            if (linked->m_pProprietaire && reached.Contains(linked->m_pProprietaire) && !reached.Contains(linked)
                && !texts.contains(linked)) {
                texts.insert(linked);
                result.append(linked);
            }
    return result;
}
