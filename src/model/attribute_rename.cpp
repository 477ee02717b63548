/*
 * Replaces text in the names of an attribute list, then settles the clashes. RenameAttributes()
 * edits every name in a first pass and runs IncrementNameNumber() on each in a second. Clashes are
 * looked for among conceptual names only, so logical names may end up equal.
 */
#include "model/attribute_rename.h"

#include "common/text_helpers.h"
#include "model/un_parametre.h"

QString RenameInName(const QString& name, const QString& searched, const QString& replacement)
{
    if (searched.isEmpty())
        return replacement + name;
    QString result = name;
    qsizetype from = 0;
    qsizetype at;
    while ((at = result.indexOf(searched, from)) >= 0) {
        result.replace(at, searched.size(), replacement);
        // Replacing "a" by "aa" in "aba" goes on at 2, then at 5, and gives "aabaa".
        from = at + replacement.size();
    }
    return result;
}

namespace {

bool NameTaken(const QString& folded, const CPtrListParametre& list, const CUnParametre* skip)
{
    for (const CUnParametre* p : list)
        if (p != skip && ToLowerCase(p->strNom) == folded)
            return true;
    return false;
}

} // namespace

QString IncrementNameNumber(const QString& name, const CPtrListParametre& list, const CUnParametre* skip)
{
    if (!NameTaken(ToLowerCase(name), list, skip))
        return name;
    // "Client9", when taken, splits into "Client" and 9 and becomes "Client10". Leading zeros are
    // lost: "A007" becomes "A8".
    qsizetype digits = name.size();
    while (digits > 0 && name.at(digits - 1).isDigit() && name.at(digits - 1).unicode() < 0x80)
        --digits;
    QString stem = name.left(digits);
    // The ending number is read as far as it fits; a longer run of digits counts from 0.
    bool ok = false;
    long long number = digits < name.size() ? name.mid(digits).toLongLong(&ok) : 0;
    if (digits == name.size()) {
        stem += QLatin1Char('_');
        number = 0;
    } else if (!ok) {
        number = 0;
    }
    QString candidate;
    do {
        candidate = stem + QString::number(++number);
    } while (NameTaken(ToLowerCase(candidate), list, skip));
    return candidate;
}

bool RenameAttributes(CPtrListParametre& list, const QString& searched, const QString& replacement)
{
    // Without this return the second pass would still renumber duplicates already in the list.
    if (searched.isEmpty() && replacement.isEmpty())
        return false;
    bool changed = false;
    const auto rename = [&](QString& name) {
        const QString renamed = RenameInName(name, searched, replacement);
        if (renamed != name) {
            name = renamed;
            changed = true;
        }
    };
    for (CUnParametre* p : list) {
        rename(p->strNom);
        if (!p->strNomLogique.isEmpty())
            rename(p->strNomLogique);
    }
    // Runs after all the replacements, so that names are compared in their new form. Of two
    // attributes both named "X", the first becomes "X_1" and the second then keeps "X".
    for (CUnParametre* p : list) {
        const QString unique = IncrementNameNumber(p->strNom, list, p);
        if (unique != p->strNom) {
            p->strNom = unique;
            changed = true;
        }
    }
    return changed;
}
