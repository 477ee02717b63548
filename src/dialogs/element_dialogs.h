#pragma once
// The property dialogs of the diagram elements, chosen by the element's DrawType. Each
// family of dialogs registers its runners once at start-up (RegisterElementDialogs); the
// view's double click looks the runner up by the type of the element to edit.
#include <functional>

class CDrawObj;
class QWidget;
class ViewContext;

struct ElementDialogRequest {
    ViewContext* view = nullptr; // the window the dialog is opened from, which it edits for
    CDrawObj* element = nullptr; // what is edited: the owner of a text, the first segment of a chain
    CDrawObj* clicked = nullptr; // the element under the double click, before the UML adjustments
    int attributeRow = -1;       // the attribute row under the point, or -1
    bool* transform = nullptr;   // set by an association's dialog closed to turn it into an entity
};

// Runs the dialog modally. True when it was confirmed; the dialog has then written the
// element and recorded its edit as one undo step itself.
using ElementDialogRunner = std::function<bool(const ElementDialogRequest&)>;

void RegisterElementDialog(int drawType, ElementDialogRunner runner);
// The runner registered for exactly this DrawType, or an empty function.
ElementDialogRunner FindElementDialog(int drawType);
// Registers every dialog family of the program; safe to call more than once.
void RegisterElementDialogs();
// The window of a request, over which its dialog opens; null for a window state alone.
QWidget* DialogParent(const ElementDialogRequest& request);
