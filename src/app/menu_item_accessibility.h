#pragma once
// What a screen reader reads and does on the menus and on the ribbon's controls.
// - Menu items: every item of a menu answers its accessibility actions as a click does:
//   an open menu closes and returns the item to whoever opened it, then the command runs;
//   items that read alike on screen ("Standard" in three notation menus) may get a name of
//   their own.
// - Tool buttons under a root given to AnswerLikeAClick, and every check box and radio
//   button: "press" and "toggle" are a click (the command of a tool button runs, a tool
//   becomes the tool, a dialog hears the click on its box), "showMenu" opens the button's
//   menu.
// - The diagram's window shows the menu it has open on an element among its children.
// Like every interface of the program they stand behind the accessibility guard
// (widgets/accessible_guard.h), which answers each action at once and runs it from the
// event loop, and refuses it behind a modal dialog.
class QAction;
class QString;
class QWidget;

// Gives `action` the name a screen reader reads in its menus.
void SetMenuItemAccessibleName(QAction* action, const QString& name);

// Makes the tool buttons under `root` (menus included) answer their accessibility actions
// as a click does. Call it before anything asks for their
// accessibility.
void AnswerLikeAClick(QWidget* root);
