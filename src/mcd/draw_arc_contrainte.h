#pragma once
// The link between an inter-association constraint and an association (or its pivot
// entity). Its single item (kind PARAM_CIF) carries its label and whether it leads to the
// association the constraint targets.
#include "mcd/draw_arc_cible.h"

class CDrawArcContrainte : public CDrawArcCible {
public:
    CDrawArcContrainte();
    explicit CDrawArcContrainte(CZizarirDoc* doc);

    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    // Only an inclusion shows its target: the link to the target association ends with an
    // arrow at the association.
    int GetArrowEndKind() override;
    // Shown in the MCD and UML, selectable in every presentation, in the window's
    // urbanisation view; never hit in the MLD.
    // An arrow at the association an inclusion targets; dotted to an entity and in UML.
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    bool IsVisible(ViewContext* view) override;
    bool IsSelectable(ViewContext* view) override;
    bool IntersectsRect(const CRect& rect, ViewContext* view, int* segmentHit = nullptr) override;

    // The constraint (stored kind 0x800) at an end of the chain, or null.
    CDrawObj* GetContrainte() { return GetSource(); }
};
