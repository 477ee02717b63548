#pragma once
// New illustrations as their creation tools make them: created at the press point, added
// to the document and named ("Texte N" for text blocks, rectangles and ellipses, " N" for
// pictures, thumbnails and presenter figures; pencil strokes have no name), then sized by
// the drag of their first handle (a pencil stroke gathers the dragged points) until the
// release ends the gesture.
#include <QString>

#include "platform/geometry.h"

class CDrawObj;
class CZizarirDoc;
class ViewContext;

// The name the text-block, rectangle and ellipse tools give.
inline const QString BASE_NAME_TITRE = QStringLiteral("Texte");

// A new element of the tool kind `kind` (DrawType::Titre, Rectangle, Ellipse, Image,
// Prof, Crayon, or TOOL_VIGNETTE for a sub-model thumbnail) at `point`, added to `doc`
// and dragged to that same point; null for another kind.
CDrawObj* AddNewIllustration(CZizarirDoc& doc, ViewContext* view, int kind, CPoint point);
// The pointer dragged to `point` while the new element is being made.
void DragNewIllustration(CDrawObj* element, ViewContext* view, CPoint point);
// The button is released: false when the element was dropped (a pencil stroke of two
// points or fewer), true when it stays.
bool EndNewIllustration(CDrawObj* element, ViewContext* view);
