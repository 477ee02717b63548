#pragma once
// Menu items that read alike on screen ("Standard" in three notation menus) get a name of
// their own for screen readers: an action with the dynamic property "accessibleName" is
// presented with that name in the menus that hold it; everything else about the item is
// what Qt's own menu items report.
class QAction;
class QString;

// Gives `action` the name a screen reader reads in its menus. Installs the accessibility
// factory the first time.
void SetMenuItemAccessibleName(QAction* action, const QString& name);
