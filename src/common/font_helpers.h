#pragma once
// The partial copy of a font description into an element's font record.
#include "platform/gdi_types.h"

// Copies the face name, height, weight, italic, underline and strike-out flags and quality
// of `source` into `target`, keeping the target's width, escapement, orientation, character
// set, precisions and pitch and family; the target colour becomes `colour`.
void AssignLogFont(LOGFONTW& target, COLORREF& targetColour, LOGFONTW source, COLORREF colour);
