#pragma once
// The pictures of the ribbon, drawn here: one per command, and the notation pictures of
// the "Formalisme" and "Vue" buttons, numbered as the ribbon's large image list.
#include <QIcon>

// A null icon for commands shown by their text alone.
QIcon CommandIcon(int commandId);

// Notation pictures: 19 MCD standard, 20 MCD with arrows for functional dependencies,
// 21 MCD with simplified associations, 22 UML standard, 23 UML simplified, 24 MLD with
// arrows, 25 MLD in crow's foot, 28 every view shown, 29 a chosen set of views.
QIcon NotationPicture(int index);
