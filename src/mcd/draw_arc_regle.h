#pragma once
// The link between a rule and the element it concerns (a CIF, a constraint, an
// inheritance node or another element). Its single item (kind PARAM_REGLE) carries its
// label. Rules and their links take no part in the logical model.
#include "mcd/draw_arc.h"

class CDrawArcRegle : public CDrawArc {
public:
    CDrawArcRegle();
    explicit CDrawArcRegle(CZizarirDoc* doc);

    CacheLien<int> lissageLienCache;
    CacheLien<int> umlCache;           // shown in the UML presentation

    int GetType() const override;
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    void BuildParameters() override;
    void InvalidateCaches() override;
    bool IsInLogicalModel() override;
    bool IsCassureLissee() override;

    // The constraint, CIF or inheritance node at an end of the chain (not cached: the
    // rule's own checks ask them).
    CDrawObj* GetContrainte() const;
    CDrawObj* GetCif() const;
    CDrawObj* GetHeritage() const;
    // Always shown outside UML; in UML hidden when it touches a CIF or an inheritance node
    // without constraint.
    bool IsShownInUml(ViewContext* view);
    // Shown outside the MLD in the window's urbanisation view (drawn only where
    // IsShownInUml allows); selectable where it is drawn.
    // Dotted, without marker, where IsShownInUml allows.
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    bool IsVisible(ViewContext* view) override;
    bool IsSelectable(ViewContext* view) override;
    // Two label points of the MCD rule, with and without data types, for the MCD and UML.
    int CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors,
                 CDrawObj* excluded = nullptr) override;

    // The item's label, in every presentation.
    QString GetShortLabel(CUnParametre* item) override;
    QString GetLabel(CUnParametre* item, int& flag) override;
    QString GetAltLabel(CUnParametre* item, int& flag) override;
};
