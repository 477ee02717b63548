#pragma once
// Whether the window commands of the keyboard, display, grid, alignment, drawing-order and
// undo groups are enabled and ticked for a window of a document; the main window's
// UpdateActions asks for every such command.
#include <QList>

class CZizarirDoc;
class ViewContext;

// The commands whose state is computed here.
const QList<int>& ViewStateCommands();
// Enabled: false without a window or a document.
bool ViewCommandEnabled(int commandId, const ViewContext* view, const CZizarirDoc* doc);
bool ViewCommandChecked(int commandId, const ViewContext* view, const CZizarirDoc* doc = nullptr);
