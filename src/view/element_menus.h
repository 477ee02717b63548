#pragma once
// The context menus of diagram elements: a right click on a selected leg offers the
// cardinalities its association allows it, on a bend of a link "Supprimer la cassure", and on a
// sub-model thumbnail "Modifier" and "Ouvrir modèle".
#include <QList>
#include <QString>

#include "platform/geometry.h"

class CDrawObj;
class CZizarirView;

// Commands of the thumbnail menu.
enum ElementMenuCommand { ID_VIGNETTE_MODIFIER = 1011, ID_VIGNETTE_OUVRIR = 1012 };

struct ElementMenuEntry {
    int id = 0;
    QString text;
    bool underline = false;
    bool enabled = true;

    friend bool operator==(const ElementMenuEntry&, const ElementMenuEntry&) = default;
};

// The entries of the menu of `element` for a right click at a model point; empty when the
// element has no menu there.
QList<ElementMenuEntry> ElementMenuEntries(CZizarirView* view, CDrawObj* element, CPoint logical);
