// Where elements stand in a list, told to the elements themselves (CDrawObj::m_nListPlace).
// A place is believed only where the list holds the element there: finding one costs two
// reads rather than a lookup in a table of every element, and a list changed since it was
// told is never answered wrongly, only not answered.
#pragma once

#include <utility>
#include <vector>

#include "model/chain_walk.h"
#include "model/draw_obj.h"
#include "model/prefetched_elements.h"

// Tells each element of `list` its place in it; whether the list holds an element twice
// (that element keeps its last place).
inline bool TellPlaces(const ObjectList& list)
{
    bool repeats = false;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // The pass reads and writes the place alone, which lies beyond the lines a pass
        // usually fetches ahead; with so little to do per element, it fetches further ahead.
        if (i + 2 * kPrefetchAhead < list.size())
            __builtin_prefetch(&list.at(i + 2 * kPrefetchAhead)->m_nListPlace, 1);
        CDrawObj* e = list.at(i);
        // Told a place earlier in this pass that holds it: the element is listed twice.
        if (const qsizetype before = e->m_nListPlace; before >= 0 && before < i && list.at(before) == e)
            repeats = true;
        e->m_nListPlace = int(i);
    }
    return repeats;
}

// The place `e` was told in `list`, or -1 when the list does not hold it there.
inline qsizetype ToldPlace(const ObjectList& list, const CDrawObj* e)
{
    const qsizetype at = e->m_nListPlace;
    return at >= 0 && at < list.size() && list.at(at) == e ? at : -1;
}

// Sets to -1 the entries of `places` (one for each element of `list`) of the elements of
// each of `ranges` and of the other nodes of their chains, which a window bounds together.
// The places in `list` are told again once when one is not known.
template <typename... Ranges>
void ClearPlacesOfChains(const ObjectList& list, std::vector<qint32>& places, const Ranges&... ranges)
{
    bool told = false;
    const auto placeOf = [&](const CDrawObj* e) {
        qsizetype at = ToldPlace(list, e);
        if (at < 0 && !std::exchange(told, true)) {
            TellPlaces(list);
            at = ToldPlace(list, e);
        }
        return at;
    };
    const auto clear = [&](const auto& elements) {
        for (const CDrawObj* element : elements) {
            CDrawObj* e = const_cast<CDrawObj*>(element); // the model's own, only walked
            CDrawObj* node = e->m_pPrecedent || e->m_pSuivant ? ChainHead(e) : e;
            for (int guard = 0; node && guard < kMaxChainLength; node = node->m_pSuivant, ++guard)
                if (const qsizetype at = placeOf(node); at >= 0 && std::size_t(at) < places.size())
                    places[std::size_t(at)] = -1;
        }
    };
    (clear(ranges), ...);
}
