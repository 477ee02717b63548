#pragma once
// Walks along a chain of elements joined by their previous and next pointers: the nodes of a
// link, the vertices of a line.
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
