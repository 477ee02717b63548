#pragma once
// A link between illustrations, or between an illustration and another element. Its
// single item (kind PARAM_OBJET_LIBRE) carries its label. Drawn with the illustrations,
// never part of the logical model.
#include <QString>

#include "mcd/draw_arc.h"

class CDrawArcObjetLibre : public CDrawArc {
public:
    CDrawArcObjetLibre();
    explicit CDrawArcObjetLibre(CZizarirDoc* doc);

    CacheLien<QString> libelleCache;
    CacheLien<int> lissageLienCache;

    int GetType() const override;
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    void BuildParameters() override;
    void InvalidateCaches() override;
    bool IsInLogicalModel() override;
    bool IsCassureLissee() override;
    // Shown only while the window shows illustrations.
    bool IsShownWithIllustrations(ViewContext* view) override;
    // Shown in every presentation while the window shows illustrations, in its
    // urbanisation view; selectable in that view whatever the switch.
    // An arrow at the last node when the flows between illustrations are arrows and the
    // link touches neither the model nor a rule.
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    bool IsVisible(ViewContext* view) override;
    bool IsSelectable(ViewContext* view) override;
    // Its label is a free text on the link's first segment.
    bool TextHasHandles() override;
    // One label point of the MCD rule for every presentation, with and without types.
    int CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors,
                 CDrawObj* excluded = nullptr) override;

    // Reads the head's items up to the first of the link's kind: the label of the last
    // one read, and "Lissage cassure" when any of them has it.
    void RefreshLabel();
    QString GetLibelle();
    // The rule (stored kind 0x4000) at an end of the chain, or null.
    CDrawObj* GetRegle();

    // The item's label, in every presentation.
    QString GetShortLabel(CUnParametre* item) override;
    QString GetLabel(CUnParametre* item, int& flag) override;
    QString GetAltLabel(CUnParametre* item, int& flag) override;
};
