#pragma once
// The links an inheritance node derives for the UML and MLD presentations: a
// generalisation from a sub-type to the super-type (both ends on entities), and, for a
// node with a constraint, a link from the sub-type to the node's note. They are rebuilt
// whenever a window shows UML or the MLD, are never selected on their own and never take
// part in the logical model.
#include "mcd/draw_arc.h"

class CDrawEntite;

class CDrawArcHeritageUML : public CDrawArc {
public:
    CDrawArcHeritageUML();
    explicit CDrawArcHeritageUML(CZizarirDoc* doc);

    CacheLien<int> identifiantCache;              // the sub-type has an identifier attribute
    CacheLien<CDrawObj*> surtypeEntiteCache;      // the super-type, for a constraint link
    // On a generalisation's tail: the head of the constraint link built with it.
    CDrawArcHeritageUML* pCompagnon = nullptr;

    int GetType() const override;
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    void BuildParameters() override;
    void InvalidateCaches() override;
    bool IsInLogicalModel() override;
    bool IsCassureLissee() override;
    // A generalisation: a white triangle at the super-type (MLD: an arrow or crow's feet);
    // a constraint link: a dotted straight line in UML.
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    bool IsVisible(ViewContext* view) override;
    bool IsShownInView(ViewContext* view) override;
    bool IsSelectable(ViewContext* view) override;
    // The leg's propagation, then the companion constraint link of a generalisation.
    void SelectWithLinked(ViewContext* view, CDrawObj* origin) override;
    // No generalisation keeps pointing at a constraint link that goes.
    void RemoveFromModel(ViewContext* view, CDrawObj* origin, CDrawObj* cause, ObjectList& removed) override;
    // On the tail: a view stays when both ends (and for a constraint link the super-type)
    // belong to it.
    void UpdateViewMembership() override;
    // The head of a constraint link meets the generalisation line across from the node
    // when the node lies within a grid step of that line's middle row or column; else it
    // ends at the super-type's side. Every other node is where its element puts it.
    CPoint GetCentre(ViewContext* view) override;
    CPoint GetLinkPoint(ViewContext* view) override;
    QString GetShortLabel(CUnParametre* item) override;
    QString GetLabel(CUnParametre* item, int& flag) override;
    QString GetAltLabel(CUnParametre* item, int& flag) override;

    // For a node on a sub-type whose next node is on an inheritance node: the super-type
    // of that node; else null.
    CDrawEntite* GetSurtypeEntite();
    // Whether the sub-type entity (this node's) has an identifier attribute.
    bool HasIdentifiant();
};
