#pragma once
// The property grid as a screen reader meets it: a tree of groups and items, each item read
// as its name, its value and its description. An item's "press" is a click on its value:
// the editor opens in place, or the colour palette or the font dialog opens once the press
// has been answered (the editor and the palette are found under the item while open). An
// item with a list of choices, the arrow sizes included, holds them as children, and a
// choice's "press" is that choice made in the list.
// A group's "press" expands or collapses it.
class PropertyGrid;

// Gives `grid` that presentation. Call it before anything asks for its accessibility.
void InstallPropertyGridAccessibility(PropertyGrid* grid);

// Tells a screen reader that the focus is on the grid's current item.
void AnnounceCurrentItem(PropertyGrid* grid);
