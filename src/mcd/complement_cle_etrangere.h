#pragma once
// The SQL complement of a foreign key made from a leg or an inheritance link: the
// cascades and a free clause ("Autre").
#include <QString>

class Archive;

class CComplementCleEtrangere {
public:
    int bOnDeleteCascade = 0; // "ON DELETE CASCADE"
    int bOnUpdateCascade = 0; // "ON UPDATE CASCADE"
    int bAutre = 0;           // "Autre"
    QString strAutre;         // the text of the "Autre" clause

    // Presets of a new leg from the document's cascade setting (0..4): 2 or 4 ticks
    // ON DELETE CASCADE, 3 or 4 ON UPDATE CASCADE; 0 and 1 tick nothing.
    void ApplyCascadePreset(int afficherCascade);

    // Three ints then the text. Reading files older than the complement is the caller's
    // choice: it simply does not call this.
    void Serialize(Archive& ar);

    bool operator==(const CComplementCleEtrangere&) const = default;
};
