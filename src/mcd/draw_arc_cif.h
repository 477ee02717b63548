#pragma once
// The link between a CIF and an association or entity it concerns. Its single item
// (kind PARAM_CIF) carries its label and whether it leads to the entity the CIF targets.
#include "mcd/draw_arc_cible.h"

class CDrawArcCif : public CDrawArcCible {
public:
    CDrawArcCif();
    explicit CDrawArcCif(CZizarirDoc* doc);

    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    // A link to the target entity ends with an arrow at the entity.
    int GetArrowEndKind() override;
    // Shown, selectable and hit only in the MCD, in the window's urbanisation view.
    // An arrow at the targeted entity; dotted when it reaches an association.
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    bool IsVisible(ViewContext* view) override;
    bool IsSelectable(ViewContext* view) override;
    bool IntersectsRect(const CRect& rect, ViewContext* view, int* segmentHit = nullptr) override;

    // The CIF (stored kind 0x10) at an end of the chain, or null.
    CDrawObj* GetCif() { return GetSource(); }
    // Checks (or in automatic mode chooses) the role this link's label names among the
    // roles the entity plays in the CIF's associations. The role is trimmed in place.
    bool CheckRole(bool automatic, QString& role, bool& alreadyUsed, bool& notARole);
};
