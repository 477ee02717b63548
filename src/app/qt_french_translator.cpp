/*
 * Asks the loaded catalogue for each text first and turns to a small fixed table, matched on exact
 * context and source, only when the catalogue has nothing.
 */
#include "app/qt_french_translator.h"

#include <cstring>

namespace {

struct Missing {
    const char* context;
    const char* source;
    const char* french;
};

constexpr Missing kMissing[] = {
    {"QPrintSettingsOutput", "Double Sided Printing", "Impression recto verso"},
    {"QPrintSettingsOutput", "Off", "Désactivée"},
    {"QPrintSettingsOutput", "Long side binding", "Reliure bord long"},
    {"QPrintSettingsOutput", "Short side binding", "Reliure bord court"},
    {"QAbstractFileIconProvider", "Folder", "Dossier"},
};

} // namespace

QString QtFrenchTranslator::translate(const char* context, const char* sourceText, const char* disambiguation,
                                      int n) const
{
    const QString found = QTranslator::translate(context, sourceText, disambiguation, n);
    // strcmp needs real strings, so a null context or source ends here with the catalogue's
    // answer.
    if (!found.isEmpty() || !context || !sourceText)
        return found;
    for (const Missing& text : kMissing)
        if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.source) == 0)
            return QString::fromUtf8(text.french);
    // A null string tells Qt to try its next translator or show the source text.
    return {};
}
