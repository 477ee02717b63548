// The ordering rules of the element list (which is the drawing order), and the separation
// of links drawn on top of each other.
#include "model/zizarir_doc.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "model/list_order.h"
#include "model/prefetched_elements.h"
#include "model/services/view_context.h"
#include "model/told_places.h"

namespace {

// Where each element stands in a list; an element listed twice is known by its last place,
// so that both its entries are treated alike. Each element of the list is told its place.
class Places {
public:
    explicit Places(const ObjectList& list) : m_list(list), m_repeats(TellPlaces(list)) {}
    // -1 for an element not in the list.
    qsizetype Of(const CDrawObj* e) const { return ToldPlace(m_list, e); }
    // The place the list's entry at `i` is known by: `i` itself unless the list holds its
    // element twice.
    qsizetype OfEntry(const ObjectList& list, qsizetype i) const { return m_repeats ? Of(list[i]) : i; }
    bool Repeats() const { return m_repeats; }

private:
    const ObjectList m_list; // shares the list's entries as they were indexed
    bool m_repeats = false;
};

// Runs of elements to put next to anchor elements of the list, the members of all the runs
// kept one after the other in one array: a large model has a run for each of its texts.
class Groups {
public:
    // Starts a run next to `anchor`: before it, else after it.
    void Begin(CDrawObj* anchor, bool before) { m_runs.push_back(Run{anchor, m_members.size(), 0, before}); }
    // Adds a member to the run begun last.
    void Add(CDrawObj* member)
    {
        m_members.push_back(member);
        ++m_runs.back().count;
    }
    bool IsEmpty() const { return m_runs.empty(); }

private:
    struct Run {
        CDrawObj* anchor = nullptr;
        std::size_t first = 0;
        std::size_t count = 0;
        bool before = false;
    };
    std::vector<Run> m_runs;
    std::vector<CDrawObj*> m_members;

    friend void Regroup(ObjectList& list, const Groups& groups, const Places& position);
};

// Rebuilds `list` so that each run's members stand next to its anchor, in member order;
// runs with one anchor keep their order. Equivalent to moving the members one run after
// the other, as long as no anchor moves, which is why runs whose anchor is a member of
// another run (damaged chains only) are left where they are. A member claimed by an
// earlier run or absent from the list stays out of the run.
void Regroup(ObjectList& list, const Groups& groups, const Places& position)
{
    using Run = Groups::Run;
    const std::vector<Run>& runs = groups.m_runs;
    if (runs.empty())
        return;
    const auto placeOf = [&position](const CDrawObj* e) { return position.Of(e); };

    std::vector<char> active(runs.size(), 1);
    std::vector<char> claimed(std::size_t(list.size()), 0);
    // The members each run keeps: keptFirst[r] to keptFirst[r] + keptCount[r] in kept.
    std::vector<CDrawObj*> kept;
    kept.reserve(groups.m_members.size());
    std::vector<std::size_t> keptFirst(runs.size(), 0), keptCount(runs.size(), 0);
    for (bool changed = true; changed;) {
        std::fill(claimed.begin(), claimed.end(), 0);
        kept.clear();
        for (std::size_t r = 0; r < runs.size(); ++r) {
            keptFirst[r] = kept.size();
            keptCount[r] = 0;
            if (!active[r])
                continue;
            for (std::size_t m = runs[r].first; m < runs[r].first + runs[r].count; ++m) {
                CDrawObj* member = groups.m_members[m];
                const qsizetype at = member != runs[r].anchor ? placeOf(member) : -1;
                if (at >= 0 && !claimed[std::size_t(at)]) {
                    claimed[std::size_t(at)] = 1;
                    kept.push_back(member);
                    ++keptCount[r];
                }
            }
        }
        changed = false;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const qsizetype at = placeOf(runs[r].anchor);
            if (active[r] && (at < 0 || claimed[std::size_t(at)])) {
                active[r] = 0;
                changed = true;
            }
        }
    }

    // The runs of each anchor, in run order: firstRun by the anchor's place, then nextRun.
    std::vector<qsizetype> firstRun(std::size_t(list.size()), -1);
    std::vector<qsizetype> nextRun(runs.size(), -1);
    bool any = false;
    for (std::size_t r = runs.size(); r-- > 0;) {
        if (!active[r] || keptCount[r] == 0)
            continue;
        const auto at = std::size_t(placeOf(runs[r].anchor));
        nextRun[r] = firstRun[at];
        firstRun[at] = qsizetype(r);
        any = true;
    }
    if (!any)
        return;

    ObjectList result;
    result.reserve(list.size());
    const auto appendRuns = [&](std::size_t at, bool before) {
        for (qsizetype r = firstRun[at]; r >= 0; r = nextRun[std::size_t(r)])
            if (runs[std::size_t(r)].before == before)
                for (std::size_t k = keptFirst[std::size_t(r)]; k < keptFirst[std::size_t(r)] + keptCount[std::size_t(r)]; ++k)
                    result.append(kept[k]);
    };
    for (qsizetype i = 0; i < list.size(); ++i) {
        const auto at = std::size_t(position.OfEntry(list, i));
        if (claimed[at])
            continue;
        appendRuns(at, true);
        result.append(std::as_const(list)[i]); // read only: the places share the list
        appendRuns(at, false);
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

// The last node of the chain that starts at `head`, and its number of nodes (at most `limit`).
struct ChainEnd {
    CDrawObj* last;
    qsizetype size;
};

ChainEnd ChainEndFrom(CDrawObj* head, qsizetype limit)
{
    ChainEnd end{head, 1};
    for (CDrawObj* n = head->m_pSuivant; n && end.size < limit; n = n->m_pSuivant, ++end.size)
        end.last = n;
    return end;
}


// Parallel links pulled apart, sweep after sweep until one moves nothing. Each separating
// sweep sets at least one link apart from those it overlapped, so as many sweeps as links
// suffice; the bound keeps a pathological layout from looping. Whether a link moved, or
// with `onlyTell`, moving none, whether one would.
bool SeparateParallelLinks(CZizarirDoc& doc, const LinkChains& linkChains, bool onlyTell = false)
{
    const qsizetype limit = doc.m_objets.size() + 1;
    ViewContext* view = doc.GetActiveView();
    LinkChains candidates;
    candidates.reserve(linkChains.size());
    for (const LinkChain& chain : linkChains)
        if (chain.type != DrawType::ArcHeritageUML)
            candidates.push_back(chain);
    bool movedAny = false;
    const auto maxSweeps = qsizetype(2 * candidates.size() + 2);
    for (qsizetype sweep = 0; sweep < maxSweeps; ++sweep) {
        // Each chain's key is known from its ends; only the chains that share a key with
        // another are listed node by node (most links have no parallel).
        struct Chain {
            CDrawObj* head;
            CDrawObj* last;
            qsizetype size;
            qsizetype firstSameKey;     // the first chain of the same key, maybe this one
            qsizetype nextSameKey = -1; // the next chain of the same key, in order
        };
        std::vector<Chain> chains;
        chains.reserve(candidates.size());
        // The first and last chain of each key.
        QHash<ParallelKey, std::pair<qsizetype, qsizetype>> buckets;
        buckets.reserve(qsizetype(candidates.size()));
        for (const LinkChain& c : candidates) {
            if (c.size < 2 || !c.from || !c.to)
                continue;
            const auto index = qsizetype(chains.size());
            const ParallelKey key(c.type, c.size, c.from, c.to);
            if (const auto found = buckets.find(key); found == buckets.end()) {
                buckets.insert(key, {index, index});
                chains.push_back(Chain{c.head, c.last, c.size, index});
            } else {
                chains[std::size_t(found->second)].nextSameKey = index;
                chains.push_back(Chain{c.head, c.last, c.size, found->first});
                found->second = index;
            }
        }
        std::vector<ObjectList> nodesOf(chains.size()); // listed when first needed
        const auto nodes = [&](qsizetype i) -> const ObjectList& {
            ObjectList& listed = nodesOf[std::size_t(i)];
            if (listed.isEmpty())
                listed = ChainFrom(chains[std::size_t(i)].head, limit);
            return listed;
        };
        bool moved = false;
        for (qsizetype ri = 0; ri < qsizetype(chains.size()) && !moved; ++ri) {
            const Chain& r = chains[std::size_t(ri)];
            const qsizetype first = r.firstSameKey;
            if (first == ri && r.nextSameKey < 0)
                continue; // alone under its key
            CDrawObj* e = r.head->m_pProprietaire;
            CDrawObj* g = r.last->m_pProprietaire;
            const qsizetype n = r.size;
            const ObjectList& rNodes = nodes(ri);
            ObjectList overlapping;
            for (qsizetype pi = first; pi >= 0; pi = chains[std::size_t(pi)].nextSameKey) {
                if (pi == ri)
                    continue;
                const Chain& p = chains[std::size_t(pi)];
                const ObjectList& pNodes = nodes(pi);
                const bool sameDirection = p.head->m_pProprietaire == e && p.last->m_pProprietaire == g;
                bool overlap = true;
                for (qsizetype i = 1; i < n - 1 && overlap; ++i) {
                    CDrawObj* other = sameDirection ? pNodes[i] : pNodes[n - 1 - i];
                    overlap = rNodes[i]->GetLinkPoint(view) == other->GetLinkPoint(view);
                }
                if (overlap)
                    overlapping.append(p.head);
            }
            if (overlapping.isEmpty())
                continue;
            if (onlyTell)
                return true;
            for (CDrawObj* p : overlapping)
                p->SeparateFromParallel(view, false);
            r.head->SeparateFromParallel(view, true);
            for (CDrawObj* element : PrefetchedElements(doc.m_objets))
                element->ResetLayoutCache(false);
            doc.SetModifiedFlag();
            moved = true;
        }
        if (!moved)
            break;
        movedAny = true;
        // The next sweep reads the chains as the separation left them.
        ObjectList heads;
        for (const LinkChain& c : candidates)
            heads.append(c.head);
        candidates = ChainsOf(heads, limit);
    }
    return movedAny;
}

// The element each owned text stands just after: the first of its owner's chain in the list.
CDrawObj* TextAnchor(const CDrawObj* text, const Places& index, qsizetype limit)
{
    CDrawObj* first = nullptr;
    qsizetype firstIndex = -1;
    qsizetype walked = 0;
    for (CDrawObj* member = HeadThroughPrevious(text->m_pProprietaire, limit); member && walked < limit;
         member = member->m_pSuivant, ++walked) {
        const qsizetype i = index.Of(member);
        if (i >= 0 && (firstIndex < 0 || i < firstIndex)) {
            first = member;
            firstIndex = i;
        }
    }
    return first;
}

// The element a link chain stands just before: the first of its ends in the list (a UML
// generalisation has a third end, at its second node).
CDrawObj* LinkAnchor(CDrawObj* head, CDrawObj* last, const Places& index)
{
    const bool third = head->GetType() == DrawType::ArcHeritageUML && head->m_pSuivant;
    const std::array<CDrawObj*, 3> ends{head->m_pProprietaire, last->m_pProprietaire,
                                        third ? head->m_pSuivant->m_pProprietaire : nullptr};
    CDrawObj* first = nullptr;
    qsizetype firstIndex = -1;
    for (CDrawObj* end : ends) {
        const qsizetype i = end ? index.Of(end) : -1;
        if (i >= 0 && (firstIndex < 0 || i < firstIndex)) {
            first = end;
            firstIndex = i;
        }
    }
    return first;
}

// Whether a link chain goes before `anchor`, the first of its ends in
// the list: not when that end is a node of a link chain that goes before an end of its own,
// for the pass leaves a chain in place when its anchor is one that moves.
bool MovesBeforeItsAnchor(CDrawObj* anchor, const Places& index, qsizetype limit)
{
    if (!(anchor->GetType() & DrawType::MaskLinks))
        return true;
    CDrawObj* anchorHead = HeadThroughPrevious(anchor, limit);
    return !LinkAnchor(anchorHead, ChainEndFrom(anchorHead, limit).last, index);
}

bool IsOwnedText(const CDrawObj* e) { return (e->GetType() & DrawType::Texte) && e->m_pProprietaire; }

// Lines longer than this are left to the whole passes, which walk each chain once.
constexpr qsizetype kLongestLineChecked = 64;

} // namespace

LinkChains ChainsOf(const ObjectList& heads, qsizetype limit)
{
    LinkChains chains;
    chains.reserve(std::size_t(heads.size()));
    for (CDrawObj* head : PrefetchedElements(heads)) {
        const auto [last, size] = ChainEndFrom(head, limit);
        chains.push_back(LinkChain{head, last, size, head->GetType(), head->m_pProprietaire, last->m_pProprietaire});
    }
    return chains;
}

ObjectList OrderLinesAndLinks(ObjectList& list)
{
    const qsizetype limit = list.size() + 1;

    // Lines and arrows in one piece, where their first vertex stands. The links are listed
    // on the way, for the second rule when the first leaves the list as it is.
    ObjectList links;
    {
        ObjectList heads;
        QSet<const CDrawObj*> seen;
        for (CDrawObj* e : PrefetchedElements(list)) {
            const int type = e->GetType();
            if (type & DrawType::MaskLinks)
                links.append(e);
            if (!(type & (DrawType::Trait | DrawType::Fleche)))
                continue;
            CDrawObj* head = e->GetChainHead();
            if (head && !seen.contains(head)) {
                seen.insert(head);
                heads.append(head);
            }
        }
        Groups groups;
        for (CDrawObj* head : heads) {
            groups.Begin(head, false);
            for (CDrawObj* n : ChainFrom(head, limit).sliced(1))
                groups.Add(n);
        }
        if (!groups.IsEmpty()) {
            Regroup(list, groups, Places(list));
            links.clear();
            for (CDrawObj* e : PrefetchedElements(list))
                if (e->GetType() & DrawType::MaskLinks)
                    links.append(e);
        }
    }

    // Links drawn under the elements they join: each chain just before the first of its
    // ends in the list.
    ObjectList linkHeads;
    // Each chain once, by its head, in the order its first node stands; a head is marked
    // by its place (a damaged chain's head may stand outside the list).
    const Places index(list);
    std::vector<char> seenAt(std::size_t(list.size()), 0);
    QSet<const CDrawObj*> seenOutside;
    for (CDrawObj* e : PrefetchedElements(links)) {
        CDrawObj* head = HeadThroughPrevious(e, limit);
        const qsizetype at = index.Of(head);
        const bool first = at >= 0 ? !std::exchange(seenAt[std::size_t(at)], 1) : !seenOutside.contains(head);
        if (!first)
            continue;
        if (at < 0)
            seenOutside.insert(head);
        linkHeads.append(head);
    }
    Groups groups;
    for (CDrawObj* head : PrefetchedElements(linkHeads)) {
        const auto [last, size] = ChainEndFrom(head, limit);
        if (CDrawObj* anchor = LinkAnchor(head, last, index)) {
            groups.Begin(anchor, true);
            CDrawObj* n = head;
            for (qsizetype k = 0; k < size; ++k, n = n->m_pSuivant)
                groups.Add(n);
        }
    }
    Regroup(list, groups, index);
    return linkHeads;
}

void OrderTexts(ObjectList& list)
{
    const qsizetype limit = list.size() + 1;
    const Places index(list);
    Groups groups;
    for (CDrawObj* e : PrefetchedElements(list)) {
        if (!IsOwnedText(e))
            continue;
        if (CDrawObj* anchor = TextAnchor(e, index, limit)) {
            groups.Begin(anchor, false);
            groups.Add(e);
        }
    }
    Regroup(list, groups, index);
}

std::optional<LinkChains> LinkChainsWhenOrdered(const ObjectList& list)
{
    // The passes leave a list as it is when each of their runs stands where it would go:
    // chains in one piece in their order (but for the texts after their first node, which
    // the first pass moves out and the last moves back); before each end a link chain goes
    // before, only chains that go before it; after each element texts go after, only such
    // texts. With every chain whole in the list and no anchor of a run moved by another
    // run, that is what each element's neighbours in the list tell.
    const Places index(list);
    if (index.Repeats())
        return std::nullopt;
    const qsizetype limit = list.size() + 1;
    LinkChains linkChains;
    CDrawObj* chainHead = nullptr;               // the first node of the chain being passed
    qsizetype chainNodes = 0;                    // and how many of its nodes were passed
    const CDrawObj* awaited = nullptr;           // the end the link chain being passed must go before
    const CDrawObj* previousTextAnchor = nullptr; // the anchor of the element just passed, an owned text
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Little is done per element: the elements are fetched further ahead than a pass
        // usually does, and the place of each one's owner (an end of a link, which stands
        // after it) on the way.
        if (i + 2 * kPrefetchAhead < list.size())
            PrefetchElement(list.at(i + 2 * kPrefetchAhead));
        if (i + kPrefetchAhead < list.size())
            if (const CDrawObj* owner = list.at(i + kPrefetchAhead)->m_pProprietaire)
                __builtin_prefetch(&owner->m_nListPlace);
        CDrawObj* e = list.at(i);
        const int type = e->GetType();
        const bool link = type & DrawType::MaskLinks;

        // Every chain in one piece, in its order, all links or none; only the texts the
        // chain's first node stands before come between it and the second.
        if (CDrawObj* previous = e->m_pPrecedent) {
            const bool follows = i > 0 && (list.at(i - 1) == previous || previousTextAnchor == previous);
            if (!follows || previous->m_pSuivant != e || bool(previous->GetType() & DrawType::MaskLinks) != link)
                return std::nullopt;
            ++chainNodes;
        } else if (e->m_pSuivant || !IsOwnedText(e)) {
            chainHead = e;
            chainNodes = 1;
        }
        if (CDrawObj* next = e->m_pSuivant; next && !(i + 1 < list.size() && list.at(i + 1) == next) && index.Of(next) <= i)
            return std::nullopt;

        // A line's vertices follow its first vertex.
        if ((type & (DrawType::Trait | DrawType::Fleche))
            && (chainNodes > kLongestLineChecked || e->GetChainHead() != chainHead))
            return std::nullopt;

        // A link chain stands just before its first end, or before another chain that does.
        if (link && !e->m_pSuivant) {
            linkChains.push_back(
                LinkChain{chainHead, e, chainNodes, chainHead->GetType(), chainHead->m_pProprietaire, e->m_pProprietaire});
            CDrawObj* anchor = LinkAnchor(chainHead, e, index);
            if (awaited && anchor != awaited)
                return std::nullopt;
            awaited = nullptr;
            // A chain joined to itself is left to the passes.
            if (anchor && (anchor->GetType() & DrawType::MaskLinks) && HeadThroughPrevious(anchor, limit) == chainHead)
                return std::nullopt;
            if (anchor && MovesBeforeItsAnchor(anchor, index, limit)) {
                const CDrawObj* after = i + 1 < list.size() ? list.at(i + 1) : nullptr;
                if (after != anchor) {
                    if (!after || !(after->GetType() & DrawType::MaskLinks) || after->m_pPrecedent)
                        return std::nullopt;
                    awaited = anchor;
                }
            }
        }

        // A text stands just after its anchor, or after another text that does.
        const CDrawObj* textAnchor = nullptr;
        if (IsOwnedText(e)) {
            if (index.Of(e->m_pProprietaire) < 0)
                return std::nullopt;
            textAnchor = TextAnchor(e, index, limit);
            if (!textAnchor || IsOwnedText(textAnchor))
                return std::nullopt;
            if (i == 0 || (list.at(i - 1) != textAnchor && previousTextAnchor != textAnchor))
                return std::nullopt;
        }
        previousTextAnchor = textAnchor;
    }
    if (awaited)
        return std::nullopt;
    return linkChains;
}

bool CZizarirDoc::ArrangeObjects()
{
    std::optional<LinkChains> linkChains = LinkChainsWhenOrdered(m_objets);
#ifndef NDEBUG
    if (linkChains) {
        ObjectList ordered = m_objets;
        const ObjectList heads = OrderLinesAndLinks(ordered);
        OrderTexts(ordered);
        const LinkChains walked = ChainsOf(heads, m_objets.size() + 1);
        const auto same = [](const LinkChain& a, const LinkChain& b) {
            return a.head == b.head && a.last == b.last && a.size == b.size && a.type == b.type && a.from == b.from && a.to == b.to;
        };
        if (ordered != m_objets || !std::equal(walked.cbegin(), walked.cend(), linkChains->cbegin(), linkChains->cend(), same))
            qFatal("The element list was found in order where the ordering passes move something");
    }
#endif
    const bool inOrder = linkChains.has_value();
    const ObjectList before = m_objets;
    if (!inOrder)
        linkChains = ChainsOf(OrderLinesAndLinks(m_objets), m_objets.size() + 1);
    // Links pulled apart may have their chains changed (a new bend, added at the end of
    // the list): the chains are put in one piece again, then their texts.
    const bool separated = SeparateParallelLinks(*this, *linkChains);
    if (separated)
        OrderLinesAndLinks(m_objets);
    if (separated || !inOrder)
        OrderTexts(m_objets);
    const bool moved = separated || (!inOrder && m_objets != before);
    if (moved)
        ForgetLinkOrder();
#ifndef NDEBUG
    // The order reached is one the ordering leaves as it is: opening a model the program
    // wrote, or an undo, must not move it again.
    if (moved) {
        ObjectList again = m_objets;
        OrderLinesAndLinks(again);
        OrderTexts(again);
        if (again != m_objets)
            qFatal("The element list, once ordered, is ordered otherwise by the ordering again");
    }
#endif
    return moved;
}

bool CZizarirDoc::ArrangementLeavesModel()
{
    const std::optional<LinkChains> linkChains = LinkChainsWhenOrdered(m_objets);
    return linkChains && !SeparateParallelLinks(*this, *linkChains, true);
}
