#pragma once
// The choice settings the properties pane shows as drop-down lists: for each, its texts in
// code order (the text at index n is the text of code n; the first is the default choice).
#include <QString>
#include <QStringList>

enum class SettingChoice {
    TexteArcQuelCote,
    ArcFormatIdRelatif,
    ArcFormatLienMLD,
    RetourOutilSelection,
    UtilisationGras,
    NomContrainteCle,
    PositionContrainteCle,
    AfficherFlecheSiDF,
    AfficherCascade,
    TypologieNomLogique,
    CommentaireDansScript,
    IdentifiantAutomatique, // codes 0 to 3; code 10 is the user's own text
    NatureType,
};

QStringList SettingChoiceTexts(SettingChoice choice);

// The text of `code`, or the default choice's for a code without a text of its own.
QString SettingChoiceText(SettingChoice choice, int code);
// The code of the first choice whose text equals `text` exactly; 0 when none does.
int SettingChoiceCode(SettingChoice choice, const QString& text);

// The database names in the order the pane offers them; "Personnalisé" stands for the
// custom profile.
QStringList DatabaseChoiceTexts();
// The name of a database code 0 to 8 ("Access" for any other code).
QString DatabaseName(int code);
