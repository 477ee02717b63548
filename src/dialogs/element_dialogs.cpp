/*
 * Keeps one runner per DrawType in a map; registering a type again replaces its runner, and
 * looking up an unknown type gives an empty function that must be tested before it is called.
 */
#include "dialogs/element_dialogs.h"

#include <QWidget>

#include <map>

#include "model/services/view_context.h"

namespace {
// Being a local static, the map is built on first use, so registration does not depend on the
// order in which globals are initialised.
std::map<int, ElementDialogRunner>& Runners()
{
    static std::map<int, ElementDialogRunner> runners;
    return runners;
}
} // namespace

void RegisterElementDialog(int drawType, ElementDialogRunner runner) { Runners()[drawType] = std::move(runner); }

QWidget* DialogParent(const ElementDialogRequest& request)
{
    return dynamic_cast<QWidget*>(request.view);
}

ElementDialogRunner FindElementDialog(int drawType)
{
    auto it = Runners().find(drawType);
    return it == Runners().end() ? ElementDialogRunner{} : it->second;
}
