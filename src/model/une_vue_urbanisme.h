#pragma once
// A named urbanisation view: a subset of the elements a window can be restricted to. Its
// number n is bit (1 << n) of the elements' and windows' view masks; bit 0 is the global
// view, which is not stored.
#include <QString>

#include "platform/object.h"

class CUneVueUrbanisme : public CObject {
public:
    // Stored numbers must fit an int mask beside the global bit.
    static constexpr int MinNumero = 1;
    static constexpr int MaxNumero = 30;

    int nNumero = 0;
    int nCommande = 0;  // command id of its ribbon button; not stored
    QString strNom;

    // A number outside 1..30 read from a file is refused as a damaged file.
    void Serialize(Archive& ar) override;
};
