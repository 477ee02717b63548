#pragma once
// The link between an inheritance node and one of its entities. Its single item (kind
// PARAM_HERITAGE) says whether the link reaches the super-type ("Surtype de l'héritage"),
// carries the specialisation criterion and, for the key the sub-type receives, the
// suffix or rename of the foreign key, its place in the primary key and its index.
#include <QString>

#include "mcd/draw_arc.h"

class CDrawHeritage;

class CDrawArcHeritage : public CDrawArc {
public:
    CDrawArcHeritage();
    explicit CDrawArcHeritage(CZizarirDoc* doc);

    CacheLien<int> surtypeCache;       // the item's "Surtype de l'héritage"
    CacheLien<int> lissageLienCache;   // the item's "Lissage cassure"
    CacheLien<CDrawObj*> heritageCache; // the inheritance node at an end

    int GetType() const override;
    // Also copies the foreign-key complement.
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    void BuildParameters() override;
    void InvalidateCaches() override;
    // Taken into generation jobs while the chain mark is clear.
    bool IsInLogicalModel() override;
    bool IsCassureLissee() override;
    // Solid in the MCD, dotted in UML for a node with a single entity link, never in the
    // MLD; an arrow at the super-type.
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    bool IsVisible(ViewContext* view) override;
    // Selectable in the MCD; in UML only when its node has a single entity link (the
    // generalisations stand for the others); never in the MLD.
    bool IsSelectable(ViewContext* view) override;
    // Label points with and without data types: the MCD's on the end that is not an
    // association, and the MLD's by its own rule.
    int CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors,
                 CDrawObj* excluded = nullptr) override;

    // The inheritance node at an end of the chain, or null.
    CDrawHeritage* GetHeritage();
    // Reads "Surtype de l'héritage" and "Lissage cassure" of the head's first inheritance
    // item into the caches (0 without item).
    void RefreshSurtypeFlags();
    // "Surtype de l'héritage", through the cache.
    int IsSurtype();
    // Sets "Surtype de l'héritage" on every inheritance item, creating the item first when
    // the head has none.
    void SetSurtype(int flag);
    // The index of the received key: the item's index text when "clé dans index" is set,
    // else "". The place of the received key in the primary key (0 without item).
    QString GetIndexName() const;
    int GetPlaceCle() const;

    // The specialisation criterion in the MCD when it is to be shown, else
    // "nepasafficher"; nothing in UML and the MLD.
    QString GetShortLabel(CUnParametre* item) override;
    QString GetLabel(CUnParametre* item, int& flag) override;
    QString GetAltLabel(CUnParametre* item, int& flag) override;
};
