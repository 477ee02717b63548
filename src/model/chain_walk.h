#pragma once
// Walks along a chain of elements joined by their previous and next pointers: the nodes of a
// link, the vertices of a line.
#include <QSet>

#include <algorithm>
#include <vector>

#include "model/draw_obj.h"

// Chains are acyclic (loading refuses cycles); the bound only keeps a damaged chain built in
// memory from hanging a walk.
inline constexpr int kMaxChainLength = 1000000;

inline CDrawObj* ChainHead(CDrawObj* node)
{
    for (int guard = 0; node->m_pPrecedent && guard < kMaxChainLength; ++guard)
        node = node->m_pPrecedent;
    return node;
}

inline CDrawObj* ChainTail(CDrawObj* node)
{
    for (int guard = 0; node->m_pSuivant && guard < kMaxChainLength; ++guard)
        node = node->m_pSuivant;
    return node;
}

// The copy of a node of a link or a line selected in `view`: the node as any element,
// then the two ends of its chain, for a part of a chain is written as a whole chain.
void CollectChainForCopy(CDrawObj& node, ViewContext* view);

// Whether a link or a line is selected along with a linked element `from` (on the way
// from `origin`): not when the selection comes from one of its labels.
inline bool LinkFollowsLinkedSelection(const CDrawObj* origin, const CDrawObj* from)
{
    return !(origin && from && from->m_nKind == DrawKind::Texte);
}

// The elements of a chain from the last back to the first; a lone element is its own chain.
// A damaged chain that loops is walked once.
inline std::vector<CDrawObj*> ChainFromLastLong(CDrawObj* element)
{
    QSet<CDrawObj*> seen;
    CDrawObj* last = element;
    seen.insert(last);
    while (last->m_pSuivant && !seen.contains(last->m_pSuivant)) {
        last = last->m_pSuivant;
        seen.insert(last);
    }
    std::vector<CDrawObj*> chain;
    seen.clear();
    for (CDrawObj* e = last; e && !seen.contains(e); e = e->m_pPrecedent) {
        seen.insert(e);
        chain.push_back(e);
    }
    return chain;
}

inline std::vector<CDrawObj*> ChainFromLast(CDrawObj* element)
{
    if (!element->m_pSuivant && !element->m_pPrecedent)
        return {element};
    // A link has a few nodes: a loop is looked for among the nodes already passed, and
    // only a long chain is walked with a hash set.
    constexpr std::size_t kShortChain = 32;
    const auto passed = [](const std::vector<CDrawObj*>& nodes, const CDrawObj* e) {
        return std::find(nodes.cbegin(), nodes.cend(), e) != nodes.cend();
    };
    std::vector<CDrawObj*> forward{element};
    CDrawObj* last = element;
    while (last->m_pSuivant && !passed(forward, last->m_pSuivant) && forward.size() < kShortChain) {
        last = last->m_pSuivant;
        forward.push_back(last);
    }
    std::vector<CDrawObj*> chain;
    for (CDrawObj* e = last; e && !passed(chain, e) && chain.size() < kShortChain; e = e->m_pPrecedent)
        chain.push_back(e);
    if (forward.size() >= kShortChain || chain.size() >= kShortChain)
        return ChainFromLastLong(element);
    return chain;
}
