#pragma once
// Test double of the element dialogs: records each request and answers as preset.
#include <QList>

#include "model/services/dialog_service.h"

class FakeDialogService : public DialogService {
public:
    struct Request {
        ViewContext* view = nullptr;
        CDrawObj* element = nullptr;
        int categoryMask = 0;
        int dialogTemplate = 0;
    };

    bool EditColoursAndViews(ViewContext* view, CDrawObj* element, int categoryMask, int dialogTemplate) override
    {
        requests.append(Request{view, element, categoryMask, dialogTemplate});
        return confirm;
    }

    QList<Request> requests;
    bool confirm = true;
};
