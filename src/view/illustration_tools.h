#pragma once
// Creation tools of the illustrations: text block, rectangle, ellipse, picture, sub-model
// thumbnail, presenter figure and pencil stroke. The press creates and names the element,
// the drag sizes it through the select tool's handle 1 (the pencil gathers the dragged
// points instead), the release ends the gesture and takes one graphic-only undo step.
#include "view/tools.h"

class CToolIllustration : public CToolCreate {
public:
    // `kind` is the tool kind (a DrawType, or TOOL_VIGNETTE); `cursor` the resource the
    // pointer shows while the tool is current.
    CToolIllustration(int kind, int cursor);
    void OnLButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;

protected:
    CDrawObj* Create(CZizarirView* view, CZizarirDoc& doc, const CPoint& lp) override;
};

