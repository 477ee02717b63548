#pragma once
// Case-insensitive search and replace of the placeholders users type in name patterns
// ("[Classe]", "[FK]"), folding letters as the program does everywhere (ToLowerCase:
// accented capitals fold to the same accented small letter, accents are kept).
#include <QString>

// `text` with every occurrence of `searched` replaced by `replacement`, in one pass from
// left to right: the inserted text is never searched again, so a replacement containing the
// searched text cannot loop. An empty searched text changes nothing.
QString ReplaceNoCase(const QString& text, const QString& searched, const QString& replacement);

// Whether `text` contains `searched`, ignoring case (an empty searched text is contained).
bool ContainsNoCase(const QString& text, const QString& searched);
