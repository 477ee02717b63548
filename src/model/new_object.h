#pragma once
// Completing a new element as the creation tools make it: its number from the document's
// name counter of its kind, its three texts, and its size.
#include <QString>

class CDrawObj;
class ViewContext;

// The document's name counter (CZizarirDoc::Compteur) that a stored kind advances, or -1
// for a kind without one (an element text).
int NameCounterOf(int kind);

// Completes an element already added to its document: advances the name counter of its
// kind and appends a blank and the counter to `name` ("Entité" becomes "Entité 1"),
// creates its title (`name`), body and comment (`text`) as elements of the document,
// lets the selection of `view` spread again, runs the model checks, makes the name unique
// among entities and associations and sizes the element to its texts. `name` comes back
// as the element's final name.
void InitNewObject(ViewContext* view, CDrawObj* element, QString& name, const QString& text);
