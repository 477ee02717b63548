#pragma once
// Registers the property dialogs of the text block, the shapes, lines, arrows, pencil
// strokes and pictures with the view's double click.
void RegisterIllustrationDialogs();
