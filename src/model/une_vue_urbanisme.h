#pragma once
// A named urbanisation view: a subset of the elements a window can be restricted to. Its
// number n is bit (1 << n) of the elements' and windows' view masks; bit 0 is the global
// view, which is not stored.
#include <QList>
#include <QString>

#include "platform/object.h"

class CZizarirDoc;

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

// The views dialog gives numbers 1 to 20 only: the element dialogs hold that many flags.
constexpr int kMaxVuesUrbanisme = 20;

// The lowest number of 1..20 that no view of `used` has; 0 when every one is taken.
int LowestFreeViewNumber(const QList<int>& used);

// One view as the views dialog edits it.
struct VueUrbanismeCopie {
    int nNumero = 0;
    QString strNom;
};

// Replaces the document's views by `views`, in that order, and records the largest
// number. The numbers in `deleted` (views removed, even if their number was given again
// to a new view) leave every element's and every window's mask, so that a new view
// starts empty.
void ReplaceUrbanisationViews(CZizarirDoc& doc, const QList<VueUrbanismeCopie>& views, const QList<int>& deleted);
