#pragma once
// The elements a removal leaves that were joined to an element that went (linked to it, in
// its chain, its owner or its texts): what they keep of their neighbours may name what went
// or have been read from it. Noted while a watch is alive on the thread that removes.
#include <QSet>

#include <initializer_list>
#include <utility>

#include "model/draw_obj.h"

class CZizarirDoc;

class RemovalNeighbours {
public:
    RemovalNeighbours() : m_outer(std::exchange(t_watch, this)) {}
    ~RemovalNeighbours() { t_watch = m_outer; }
    RemovalNeighbours(const RemovalNeighbours&) = delete;
    RemovalNeighbours& operator=(const RemovalNeighbours&) = delete;

    // `elements` were joined to an element that goes.
    template <typename Elements>
    static void Note(const Elements& elements)
    {
        if (t_watch)
            for (const CDrawObj* e : elements)
                if (e)
                    t_watch->m_noted.insert(e);
    }
    static void Note(std::initializer_list<const CDrawObj*> elements) { Note<std::initializer_list<const CDrawObj*>>(elements); }
    // `element` leaves the model.
    static void Forget(const CDrawObj* element)
    {
        if (t_watch)
            t_watch->m_noted.remove(element);
    }
    // Those noted that `doc` still holds, in no set order.
    ObjectList Left(const CZizarirDoc& doc) const;

private:
    static inline thread_local RemovalNeighbours* t_watch = nullptr;
    RemovalNeighbours* m_outer;
    QSet<const CDrawObj*> m_noted;
};

// Drops the caches of the elements that the checks of `edited` reach, those an edit joined
// to `edited` alone can have made wrong; every element's when that reach is too large.
void InvalidateCachesAround(CZizarirDoc& doc, const ObjectList& edited);
