#pragma once
// Every accessibility interface of the program, Qt's own included, stands behind one guard:
// while a modal dialog keeps mouse and keys from a window, everything in that window answers
// a screen reader as a disabled control does (its state says disabled, it offers no action,
// and an action, a value, a text or a selection asked of it all the same is refused).
// Controls inside the dialog, and the menus and questions opened from it, keep working.
// A control that has no name of its own, and whose label does not name it as its buddy, is
// read by the label beside it (widgets/field_label.h).
// The guard also answers every action at once and runs it from the event loop, checking the
// dialogs again then: an action that opens a dialog or a menu keeps no screen reader waiting,
// and one queued behind an action that opened a modal dialog does not run behind it.
#include <QAccessible>

class QWidget;

// Puts the guard in place; call it once the application exists, before anything asks for
// accessibility. Calling it again does nothing.
void InstallAccessibleGuard();

// Adds a factory of the program's own interfaces, asked before Qt's (the last added first),
// its interfaces behind the guard like every other. Installs the guard.
void AddAccessibleFactory(QAccessible::InterfaceFactory factory);

// Whether a modal dialog keeps mouse and keys from `widget`'s window: an application-modal
// one from every window but itself and those opened from it (its menus, its own questions),
// a window-modal one from the windows it was opened from.
bool BlockedByModalDialog(const QWidget* widget);
