#pragma once
// An arrow: a line whose end point carries an arrow head of a size and a shape.
#include "shapes/draw_trait.h"

class CDrawFleche : public CDrawTrait {
public:
    CDrawFleche();
    // A new vertex of the arrow tool, with the document's arrow defaults.
    explicit CDrawFleche(CZizarirDoc* doc);

    int GetType() const override;
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
};
