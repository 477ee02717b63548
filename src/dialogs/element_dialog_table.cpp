// Which dialog edits which kind of element: each family adds its runners here.
#include "dialogs/illustration_dialogs.h"
#include "view/element_dialogs.h"

void RegisterElementDialogs()
{
    RegisterIllustrationDialogs();
}
