#pragma once
// The link between an inter-association constraint and an association (or its pivot
// entity). Its single item (kind PARAM_CIF) carries its label and whether it leads to the
// association the constraint targets.
#include "shapes/draw_arc.h"

class CDrawArcContrainte : public CDrawArc {
public:
    CDrawArcContrainte();
    explicit CDrawArcContrainte(CZizarirDoc* doc);

    CacheLien<int> cibleCache;
    CacheLien<int> lissageLienCache;
    CacheLien<CDrawObj*> contrainteCache;

    int GetType() const override;
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    void BuildParameters() override;
    void InvalidateCaches() override;
    bool IsInLogicalModel() override;
    bool IsCassureLissee() override;

    // The constraint (stored kind 0x800) at an end of the chain, or null.
    CDrawObj* GetContrainte();
    void RefreshCibleFlags();
    int GetCible();
    void SetCible(int flag);
    QString GetLibelle() const;

    // The item's label in the MCD; nothing in UML and MLD.
    QString GetShortLabel(CUnParametre* item) override;
    QString GetLabel(CUnParametre* item, int& flag) override;
    QString GetAltLabel(CUnParametre* item, int& flag) override;
};
