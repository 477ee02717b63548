#pragma once
// The rename of an attribute list ("Renommer" of the entity and association dialogs): a
// text replaced in every attribute's names, then the names made unique again.
#include <QString>

class CPtrListParametre;
class CUnParametre;

// `name` with every occurrence of `searched` (case kept) replaced by `replacement`, left to
// right; the search goes on after the inserted text, so that a replacement holding the
// searched text is inserted once. An empty `searched` puts the replacement in front.
QString RenameInName(const QString& name, const QString& searched, const QString& replacement);

// `name` when no attribute of `list` but `skip` has the same conceptual name (compared
// lower-cased, accents kept); otherwise the name with its ending number increased (a name
// without one gets "_" and 1) until no other attribute bears it.
QString IncrementNameNumber(const QString& name, const CPtrListParametre& list, const CUnParametre* skip);

// Renames every attribute of `list`: the conceptual name, and the logical name when it is
// not empty; then each conceptual name, in list order, is made unique among the others.
// Nothing changes when both texts are empty. True when some name changed.
bool RenameAttributes(CPtrListParametre& list, const QString& searched, const QString& replacement);
