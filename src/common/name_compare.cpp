/*
 * Case is ignored by searching folded copies, while the result is cut from the original text, so
 * everything outside the matches keeps its own capitals.
 */
#include "common/name_compare.h"

#include "common/text_helpers.h"

QString ReplaceNoCase(const QString& text, const QString& searched, const QString& replacement)
{
    if (searched.isEmpty())
        return text;
    // Folding keeps the length, so positions in the folded copy are positions in `text`.
    const QString folded = ToLowerCase(text);
    const QString key = ToLowerCase(searched);
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    // Replacing "x" by "yy" in "aXbx" finds 1, then 3, and gives "ayybyy".
    for (qsizetype at = folded.indexOf(key); at >= 0; at = folded.indexOf(key, from)) {
        result += QStringView(text).mid(from, at - from);
        result += replacement;
        from = at + key.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

bool ContainsNoCase(const QString& text, const QString& searched)
{
    return ToLowerCase(text).contains(ToLowerCase(searched));
}
