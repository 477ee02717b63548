#pragma once
// The editors the property grid takes from the shared controls: the colour chooser with
// its "Par défaut" choice, the font dialog with a colour, and the line-style and arrow
// lists. The grid reaches them only through here.
#include <optional>

#include "widgets/property_grid.h"

class QComboBox;
class QWidget;

namespace PropertyEditorFactory {

// The colour chosen for a value shown as `current`: -1 for "Par défaut"; nothing when the
// user cancelled.
std::optional<int> ChooseColour(QWidget* parent, int current, COLORREF defaultColour);

// The font and colour chosen, starting from `font` and `colour` (-1: automatic); false
// when the user cancelled.
bool ChooseFont(QWidget* parent, LOGFONTW& font, int& colour);

// A list of the five line styles (entry n is style code n).
QComboBox* CreateLineStyleCombo(QWidget* parent);

// A list of the three arrow sizes drawn with `sample` (entry n is size n).
QComboBox* CreateArrowCombo(QWidget* parent, const ArrowSample& sample);

} // namespace PropertyEditorFactory
