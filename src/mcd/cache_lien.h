#pragma once
// A derived value a link keeps until the next model change: a computed flag and the value.
// The document drops every element's caches after each change (InvalidateCaches), so a
// cached answer never outlives an edit.

template <typename T>
struct CacheLien {
    int bCalcule = 0;
    T valeur{};

    void Reset()
    {
        bCalcule = 0;
        valeur = T{};
    }

    // The stored value, computed first when the cache is cleared.
    template <typename Compute>
    const T& Get(Compute&& compute)
    {
        if (!bCalcule) {
            valeur = compute();
            bCalcule = 1;
        }
        return valeur;
    }
};
