// The ordering rules of the element list (which is the drawing order), and the separation
// of links drawn on top of each other.
#include "model/zizarir_doc.h"

#include <QHash>
#include <QSet>

#include <algorithm>

#include "model/services/view_context.h"

namespace {

// A run of elements to put next to an anchor element of the list.
struct Group {
    CDrawObj* anchor = nullptr;
    ObjectList members;
    bool before = false; // before the anchor, else after it
};

// Rebuilds `list` so that each group's members stand next to its anchor, in member order;
// groups with one anchor keep their order. Equivalent to moving the members one group
// after the other, as long as no anchor moves, which is why groups whose anchor is a
// member of another group (damaged chains only) are left where they are. A member claimed
// by an earlier group or absent from the list stays out of the group.
void Regroup(ObjectList& list, const QList<Group>& groups)
{
    if (groups.isEmpty())
        return;
    const QSet<const CDrawObj*> inList(list.cbegin(), list.cend());
    QList<bool> active(groups.size(), true);
    QList<ObjectList> kept(groups.size());
    QSet<const CDrawObj*> claimed;
    for (bool changed = true; changed;) {
        claimed.clear();
        for (qsizetype i = 0; i < groups.size(); ++i) {
            kept[i].clear();
            if (!active[i])
                continue;
            for (CDrawObj* m : groups[i].members)
                if (m != groups[i].anchor && inList.contains(m) && !claimed.contains(m)) {
                    claimed.insert(m);
                    kept[i].append(m);
                }
        }
        changed = false;
        for (qsizetype i = 0; i < groups.size(); ++i)
            if (active[i] && (!inList.contains(groups[i].anchor) || claimed.contains(groups[i].anchor))) {
                active[i] = false;
                changed = true;
            }
    }

    QHash<const CDrawObj*, QList<qsizetype>> byAnchor;
    for (qsizetype i = 0; i < groups.size(); ++i)
        if (active[i] && !kept[i].isEmpty())
            byAnchor[groups[i].anchor].append(i);
    if (byAnchor.isEmpty())
        return;

    ObjectList result;
    result.reserve(list.size());
    for (CDrawObj* e : list) {
        if (claimed.contains(e))
            continue;
        const QList<qsizetype> at = byAnchor.value(e);
        for (qsizetype i : at)
            if (groups[i].before)
                result.append(kept[i]);
        result.append(e);
        for (qsizetype i : at)
            if (!groups[i].before)
                result.append(kept[i]);
    }
    // Only a list holding an element twice could lose one here; it then stays as it was.
    if (result.size() == list.size())
        list = result;
}

// Links are parallel when they have one type, one number of nodes and the same two ends,
// in either direction: they share a key.
struct ParallelKey {
    int type = 0;
    qsizetype nodes = 0;
    quintptr end1 = 0;
    quintptr end2 = 0;
    ParallelKey(int t, qsizetype n, const CDrawObj* e, const CDrawObj* g)
        : type(t), nodes(n), end1(std::min(quintptr(e), quintptr(g))), end2(std::max(quintptr(e), quintptr(g)))
    {
    }
    friend bool operator==(const ParallelKey&, const ParallelKey&) = default;
    friend size_t qHash(const ParallelKey& k, size_t seed = 0) { return qHashMulti(seed, k.type, k.nodes, k.end1, k.end2); }
};

CDrawObj* HeadThroughPrevious(CDrawObj* e, qsizetype limit)
{
    for (qsizetype i = 0; e->m_pPrecedent && i < limit; ++i)
        e = e->m_pPrecedent;
    return e;
}

// The nodes of the chain that starts at `head`, in chain order.
ObjectList ChainFrom(CDrawObj* head, qsizetype limit)
{
    ObjectList nodes;
    for (CDrawObj* n = head; n && nodes.size() < limit; n = n->m_pSuivant)
        nodes.append(n);
    return nodes;
}

} // namespace

void CZizarirDoc::ArrangeObjects()
{
    const qsizetype limit = m_objets.size() + 1;

    // 1. Lines and arrows in one piece, where their first vertex stands.
    {
        ObjectList heads;
        QSet<const CDrawObj*> seen;
        for (CDrawObj* e : m_objets) {
            if (!(e->GetType() & (DrawType::Trait | DrawType::Fleche)))
                continue;
            CDrawObj* head = e->GetChainHead();
            if (head && !seen.contains(head)) {
                seen.insert(head);
                heads.append(head);
            }
        }
        QList<Group> groups;
        for (CDrawObj* head : heads) {
            ObjectList chain = ChainFrom(head, limit);
            chain.removeFirst();
            groups.append(Group{head, chain, false});
        }
        Regroup(m_objets, groups);
    }

    // 2. Links drawn under the elements they join: each chain just before the first of its
    // ends in the list.
    ObjectList linkHeads;
    {
        QSet<const CDrawObj*> seen;
        for (CDrawObj* e : m_objets) {
            if (!(e->GetType() & DrawType::MaskLinks))
                continue;
            CDrawObj* head = HeadThroughPrevious(e, limit);
            if (!seen.contains(head)) {
                seen.insert(head);
                linkHeads.append(head);
            }
        }
        QHash<const CDrawObj*, qsizetype> index;
        index.reserve(m_objets.size());
        for (qsizetype i = 0; i < m_objets.size(); ++i)
            index.insert(m_objets[i], i);
        QList<Group> groups;
        for (CDrawObj* head : linkHeads) {
            const ObjectList chain = ChainFrom(head, limit);
            ObjectList ends{head->m_pProprietaire, chain.last()->m_pProprietaire};
            if (head->GetType() == DrawType::ArcHeritageUML && head->m_pSuivant)
                ends.append(head->m_pSuivant->m_pProprietaire);
            CDrawObj* first = nullptr;
            qsizetype firstIndex = -1;
            for (CDrawObj* end : ends) {
                const qsizetype i = end ? index.value(end, -1) : -1;
                if (i >= 0 && (firstIndex < 0 || i < firstIndex)) {
                    first = end;
                    firstIndex = i;
                }
            }
            if (first)
                groups.append(Group{first, chain, true});
        }
        Regroup(m_objets, groups);
    }

    // 3. Parallel links pulled apart, sweep after sweep until one moves nothing. Each
    // separating sweep sets at least one link apart from those it overlapped, so as many
    // sweeps as links suffice; the bound keeps a pathological layout from looping.
    {
        ViewContext* view = GetActiveView();
        QList<CDrawObj*> candidates;
        for (CDrawObj* head : linkHeads)
            if (head->GetType() != DrawType::ArcHeritageUML)
                candidates.append(head);
        const qsizetype maxSweeps = 2 * candidates.size() + 2;
        for (qsizetype sweep = 0; sweep < maxSweeps; ++sweep) {
            struct Chain {
                CDrawObj* head;
                ObjectList nodes;
            };
            QList<Chain> chains;
            QHash<ParallelKey, QList<qsizetype>> buckets;
            for (CDrawObj* head : candidates) {
                ObjectList nodes = ChainFrom(head, limit);
                CDrawObj* e = head->m_pProprietaire;
                CDrawObj* g = nodes.last()->m_pProprietaire;
                if (nodes.size() < 2 || !e || !g)
                    continue;
                const ParallelKey key(head->GetType(), nodes.size(), e, g);
                buckets[key].append(chains.size());
                chains.append(Chain{head, nodes});
            }
            bool moved = false;
            for (qsizetype ri = 0; ri < chains.size() && !moved; ++ri) {
                const Chain& r = chains[ri];
                CDrawObj* e = r.head->m_pProprietaire;
                CDrawObj* g = r.nodes.last()->m_pProprietaire;
                const ParallelKey key(r.head->GetType(), r.nodes.size(), e, g);
                const qsizetype n = r.nodes.size();
                ObjectList overlapping;
                for (qsizetype pi : buckets.value(key)) {
                    if (pi == ri)
                        continue;
                    const Chain& p = chains[pi];
                    const bool sameDirection = p.head->m_pProprietaire == e && p.nodes.last()->m_pProprietaire == g;
                    bool overlap = true;
                    for (qsizetype i = 1; i < n - 1 && overlap; ++i) {
                        CDrawObj* other = sameDirection ? p.nodes[i] : p.nodes[n - 1 - i];
                        overlap = r.nodes[i]->GetLinkPoint(view) == other->GetLinkPoint(view);
                    }
                    if (overlap)
                        overlapping.append(p.head);
                }
                if (overlapping.isEmpty())
                    continue;
                for (CDrawObj* p : overlapping)
                    p->SeparateFromParallel(view, false);
                r.head->SeparateFromParallel(view, true);
                for (CDrawObj* element : m_objets)
                    element->ResetLayoutCache(false);
                SetModifiedFlag();
                moved = true;
            }
            if (!moved)
                break;
        }
    }

    // 4. Texts just above their owners: after the first element of the owner's chain.
    {
        QHash<const CDrawObj*, qsizetype> index;
        index.reserve(m_objets.size());
        for (qsizetype i = 0; i < m_objets.size(); ++i)
            index.insert(m_objets[i], i);
        QList<Group> groups;
        for (CDrawObj* e : m_objets) {
            if (!(e->GetType() & DrawType::Texte) || !e->m_pProprietaire)
                continue;
            CDrawObj* first = nullptr;
            qsizetype firstIndex = -1;
            for (CDrawObj* member : ChainFrom(HeadThroughPrevious(e->m_pProprietaire, limit), limit)) {
                const qsizetype i = index.value(member, -1);
                if (i >= 0 && (firstIndex < 0 || i < firstIndex)) {
                    first = member;
                    firstIndex = i;
                }
            }
            if (first)
                groups.append(Group{first, ObjectList{e}, false});
        }
        Regroup(m_objets, groups);
    }
}
