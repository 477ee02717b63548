#pragma once
// A button that opens a popup of its own (the colour palette, the menu of urbanisation
// views) as a screen reader meets it: the popup is a window of its own, which the
// application's list of windows leaves out, so while it is open it is found under the
// button that opened it. The button's "press" (and "showMenu") is a click.
class QAbstractButton;
class QWidget;

// Gives `button` that presentation. Call it before anything asks for its accessibility
// (setting an accessible name already does).
void ShowPopupsUnderButton(QAbstractButton* button);

// The popup window that `owner` has open among its direct children, if any.
QWidget* OpenPopupOf(const QWidget* owner);
