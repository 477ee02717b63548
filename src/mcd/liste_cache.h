#pragma once
// A list an element builds on first use and keeps until the next model change: the
// document drops every element's caches after each change (InvalidateCaches), so a list
// never outlives an edit. The list only borrows its elements.
#include "model/draw_obj.h"

struct CListeCache {
    int bValide = 0;
    ObjectList liste;

    void Reset()
    {
        bValide = 0;
        liste.clear();
    }

    // The cached list, built first when it is not valid.
    template <typename Build>
    const ObjectList& Get(Build&& build)
    {
        if (!bValide) {
            liste.clear();
            build(liste);
            bValide = 1;
        }
        return liste;
    }
};
