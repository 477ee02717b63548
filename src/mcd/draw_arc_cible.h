#pragma once
// What the CIF link and the constraint link share: one item of kind PARAM_CIF carrying the
// link's label and whether the link leads to the element its CIF or constraint targets, and
// the CIF or constraint found at one end of the chain.
#include "mcd/draw_arc.h"

class CDrawArcCible : public CDrawArc {
public:
    CacheLien<int> cibleCache;         // the item's target flag
    CacheLien<int> lissageLienCache;   // the item's "Lissage cassure"
    CacheLien<CDrawObj*> sourceCache;  // the CIF or constraint at an end

    int GetType() const override;
    void BuildParameters() override;
    void InvalidateCaches() override;
    bool IsInLogicalModel() override;
    bool IsCassureLissee() override;

    // Reads the target flag and "Lissage cassure" of the head's first item into the
    // caches (0 without item).
    void RefreshCibleFlags();
    // The target flag, through the cache.
    int GetCible();
    // Sets the target flag of every item, creating the item when the head has none.
    void SetCible(int flag);
    // The first item's label, "" without item.
    QString GetLibelle() const;
    // The stored kind of the end element at which the link ends with an arrow, or 0 when
    // it has none.
    virtual int GetArrowEndKind() = 0;

    // One label point, the MCD rule's on the end that is not an association, for the MCD
    // with and without data types; the other anchors stay as the caller set them.
    int CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors,
                 CDrawObj* excluded = nullptr) override;

    // The item's label in the MCD; nothing in UML and MLD.
    QString GetShortLabel(CUnParametre* item) override;
    QString GetLabel(CUnParametre* item, int& flag) override;
    QString GetAltLabel(CUnParametre* item, int& flag) override;

protected:
    // `kind` is the link's stored kind, `sourceKind` the stored kind of the CIF or
    // constraint it starts from.
    CDrawArcCible(int kind, int sourceKind);
    CDrawArcCible(CZizarirDoc* doc, int kind, int sourceKind);

    // The CIF or constraint (of `sourceKind`) at an end of the chain, or null.
    CDrawObj* GetSource();

private:
    int m_nType;        // the class's own type, whatever kind a record stores
    int m_nSourceKind;
};
