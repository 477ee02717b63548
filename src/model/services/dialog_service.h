#pragma once
// The element dialogs the model opens itself (an element's double click). The application
// shows the real dialogs; tests answer with a fake. Each dialog edits a copy and applies it
// only on OK.
class CDrawObj;
class ViewContext;

class DialogService {
public:
    virtual ~DialogService() = default;

    // The quick colours and urbanisation dialog ("Couleurs", template 205) for `element`
    // and the other selected elements of `categoryMask` (a DrawType mask). True when the
    // user confirmed it and the colours or view memberships were applied.
    virtual bool EditColoursAndViews(ViewContext* view, CDrawObj* element, int categoryMask, int dialogTemplate) = 0;
};
