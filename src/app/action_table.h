#pragma once
// Every command of the main window, declared once: its id, its text as the ribbon and the
// menus show it, its shortcut, whether it is a check box, whether this build carries it out
// yet, and the member function that carries it out. The main window makes one QAction per
// row; the ribbon, the "Fichier" menu and the quick-access bar refer to actions by id. Each
// action's trigger runs its row's handler on its receiver: the main window, the document
// manager, the application, or the active diagram window.
#include <QString>

#include <functional>
#include <variant>
#include <vector>

#include "view/command_ids.h"

class CMainFrame;
class CZizarirApp;
class CZizarirDocManager;
class CZizarirView;


// The handler of a command on each kind of receiver.
using FrameSlot = std::function<void(CMainFrame&)>;
using DocumentsSlot = std::function<void(CZizarirDocManager&)>;
using AppSlot = std::function<void(CZizarirApp&)>;
using ViewSlot = std::function<void(CZizarirView&)>;
// None for a row that carries nothing out by itself: a command not built yet, or a control
// that acts through its own widget (the zoom label and slider).
using ActionHandler = std::variant<std::monostate, FrameSlot, DocumentsSlot, AppSlot, ViewSlot>;

struct ActionRow {
    int id;
    QString text;          // with its "&" mnemonic where the menu has one
    QString shortcut;      // portable key sequence text, alternatives split by "|", or empty
    bool checkable;
    bool available;        // false: shown disabled until the command is built
    bool control = false;  // a control of the ribbon that acts through its own widget
    ActionHandler handler;
};

const std::vector<ActionRow>& ActionTable();
const ActionRow* FindActionRow(int id);
// The text without its mnemonic marks, as a person reads it.
QString PlainText(const QString& text);
