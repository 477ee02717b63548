// A pass over a whole element list that fetches the elements a few places ahead.
#pragma once

#include <cstddef>

#include "model/draw_obj.h"

// Starts loading the lines of `e` from its start to its owner (its kind and its links to its
// neighbours), for a pass that visits it a few elements later. An element starts anywhere
// in a line: those fields may end in a third one.
inline void PrefetchElement(const CDrawObj* e)
{
    const char* at = reinterpret_cast<const char*>(e);
    const char* last = reinterpret_cast<const char*>(&e->m_pProprietaire + 1) - 1;
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
    if (last >= at + 128 - (reinterpret_cast<quintptr>(at) & 63))
        __builtin_prefetch(last);
}

// Starts loading the list of elements linked to `e`, once `e` itself is fetched: a pass
// that goes through those lists fetches the elements twice as far ahead.
inline void PrefetchLinked(const CDrawObj* e)
{
    __builtin_prefetch(e->m_liens.constData());
}

// How many elements ahead a pass fetches: far enough for the loads to overlap, near enough
// for what is fetched to be still there.
inline constexpr std::ptrdiff_t kPrefetchAhead = 16;

// The elements of a large model lie far apart in memory, and a pass over the list starts
// each visit with a load from its element: without help the pass waits on each element in
// turn. Iterating through this range fetches the elements a few places ahead meanwhile.
// Use it in a range-for over a list the loop does not change, as one would the list itself:
//     for (CDrawObj* e : PrefetchedElements(m_objets))
class PrefetchedElements {
public:
    explicit PrefetchedElements(const ObjectList& list)
        : m_begin(list.constData())
        , m_end(list.constData() + list.size())
    {
    }

    class Iterator {
    public:
        Iterator(CDrawObj* const* at, CDrawObj* const* end)
            : m_at(at)
            , m_end(end)
        {
        }
        CDrawObj* operator*() const
        {
            if (m_end - m_at > kPrefetchAhead)
                PrefetchElement(m_at[kPrefetchAhead]);
            return *m_at;
        }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }

    private:
        CDrawObj* const* m_at;
        CDrawObj* const* m_end;
    };

    Iterator begin() const { return {m_begin, m_end}; }
    Iterator end() const { return {m_end, m_end}; }

private:
    CDrawObj* const* m_begin;
    CDrawObj* const* m_end;
};
