#pragma once
// The link between a CIF and an association or entity it concerns. Its single item
// (kind PARAM_CIF) carries its label and whether it leads to the entity the CIF targets.
#include "shapes/draw_arc.h"

class CDrawArcCif : public CDrawArc {
public:
    CDrawArcCif();
    explicit CDrawArcCif(CZizarirDoc* doc);

    CacheLien<int> cibleCache;         // the item's target flag
    CacheLien<int> lissageLienCache;   // the item's "Lissage cassure"
    CacheLien<CDrawObj*> cifCache;     // the CIF at an end

    int GetType() const override;
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    void BuildParameters() override;
    void InvalidateCaches() override;
    bool IsInLogicalModel() override;
    bool IsCassureLissee() override;

    // The CIF (stored kind 0x10) at an end of the chain, or null.
    CDrawObj* GetCif();
    // Reads the target flag and "Lissage cassure" of the head's first CIF item into the
    // caches (0 without item).
    void RefreshCibleFlags();
    // The target flag, through the cache.
    int GetCible();
    // Sets the target flag of every CIF item, creating the item when the head has none.
    void SetCible(int flag);
    // The first CIF item's label, "" without item.
    QString GetLibelle() const;
    // Checks (or in automatic mode chooses) the role this link's label names among the
    // roles the entity plays in the CIF's associations. The role is trimmed in place.
    bool CheckRole(bool automatic, QString& role, bool& alreadyUsed, bool& notARole);

    // The item's label in the MCD; nothing in UML and MLD.
    QString GetShortLabel(CUnParametre* item) override;
    QString GetLabel(CUnParametre* item, int& flag) override;
    QString GetAltLabel(CUnParametre* item, int& flag) override;
};
