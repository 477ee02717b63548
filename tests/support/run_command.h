#pragma once
// Runs a command of a diagram window as its ribbon button or its shortcut does: the handler
// that the command's row of the action table names, on that window.
#include <variant>

#include "app/action_table.h"
#include "view/zizarir_view.h"

// False when no window handler carries the command out.
inline bool RunViewCommand(CZizarirView* view, int commandId)
{
    const ActionRow* row = FindActionRow(commandId);
    const auto* slot = row ? std::get_if<ViewSlot>(&row->handler) : nullptr;
    if (!slot || !view)
        return false;
    (*slot)(*view);
    return true;
}

template <class Owner>
bool RunViewCommand(const Owner& view, int commandId)
{
    return RunViewCommand(view.get(), commandId);
}
