#pragma once
// A test element that links attach to at the centre of its box, as entities and
// associations do.
#include "support/test_elements.h"

class PlacedElement : public TestElement {
public:
    using TestElement::TestElement;
    CPoint GetCentre(ViewContext*) override { return rect.CenterPoint(); }
};

// A box of `kind` whose centre is `centre`.
inline PlacedElement* AddPlacedElement(CZizarirDoc& doc, int kind, CPoint centre)
{
    auto* e = new PlacedElement(&doc, kind, CRect(centre.x - 50, centre.y - 25, centre.x + 50, centre.y + 25));
    doc.AddObject(e);
    return e;
}
