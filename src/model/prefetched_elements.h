// A pass over a whole element list that fetches the elements a few places ahead.
#pragma once

#include <cstddef>

#include "model/draw_obj.h"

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
            if (m_end - m_at > kAhead) {
                // An element's kind and its links to its neighbours lie in its first two lines.
                const char* ahead = reinterpret_cast<const char*>(m_at[kAhead]);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
            return *m_at;
        }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }

    private:
        static constexpr std::ptrdiff_t kAhead = 8;
        CDrawObj* const* m_at;
        CDrawObj* const* m_end;
    };

    Iterator begin() const { return {m_begin, m_end}; }
    Iterator end() const { return {m_end, m_end}; }

private:
    CDrawObj* const* m_begin;
    CDrawObj* const* m_end;
};
