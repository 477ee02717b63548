/*
 * Keeps one dialog runner per element type. Registering a type again replaces its runner; an
 * unregistered type yields an empty runner, which callers must test before calling.
 */
#include "view/element_dialogs.h"

#include <map>

namespace {
std::map<int, ElementDialogRunner>& Runners()
{
    static std::map<int, ElementDialogRunner> runners;
    return runners;
}
} // namespace

void RegisterElementDialog(int drawType, ElementDialogRunner runner) { Runners()[drawType] = std::move(runner); }

ElementDialogRunner FindElementDialog(int drawType)
{
    auto it = Runners().find(drawType);
    return it == Runners().end() ? ElementDialogRunner{} : it->second;
}
