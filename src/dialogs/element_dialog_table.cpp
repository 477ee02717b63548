// Which dialog edits which kind of element: each family adds its runners here.
#include "dialogs/element_dialogs.h"

#include "dialogs/entite_relation_dlg.h"
#include "dialogs/illustration_dialogs.h"
#include "dialogs/link_dialogs.h"

void RegisterElementDialogs()
{
    RegisterEntityDialogs();
    RegisterLinkDialogs();
    RegisterIllustrationDialogs();
}
