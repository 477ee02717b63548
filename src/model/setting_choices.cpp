/*
 * Turns setting codes into the texts of the drop-down lists and back. SettingChoiceTexts holds the
 * lists, and both SettingChoiceText and SettingChoiceCode look into them, so moving a text changes
 * its code in both directions. The database names are kept apart in two lists with different
 * orders, one for display and one indexed by code. Lookups that find nothing fall back to a
 * default rather than report an error.
 */
#include "model/setting_choices.h"

QStringList SettingChoiceTexts(SettingChoice choice)
{
    switch (choice) {
    case SettingChoice::TexteArcQuelCote:
        return {QStringLiteral("Entité"), QStringLiteral("Association")};
    case SettingChoice::ArcFormatIdRelatif:
        return {QStringLiteral("1,1(R)"), QStringLiteral("(1,1)"), QStringLiteral("1,1 souligné")};
    case SettingChoice::ArcFormatLienMLD:
        return {QStringLiteral("Flèche DF"), QStringLiteral("Crow's foot")};
    case SettingChoice::RetourOutilSelection:
        return {QStringLiteral("Automatique"), QStringLiteral("Auto sauf pour liens"), QStringLiteral("Clic droit")};
    case SettingChoice::UtilisationGras:
        return {QStringLiteral("UNIQUE"), QStringLiteral("NOT NULL")};
    case SettingChoice::NomContrainteCle:
        return {QStringLiteral("Non défini"), QStringLiteral("Préfixé (PK_ / FK_ / AK_)"),
                QStringLiteral("Suffixé (_PK / _FK / _AK)")};
    case SettingChoice::PositionContrainteCle:
        return {QStringLiteral("Dans CREATE TABLE"), QStringLiteral("Dans ALTER TABLE"),
                QStringLiteral("FK dans ALTER TABLE")};
    case SettingChoice::AfficherFlecheSiDF:
        return {QStringLiteral("Non"), QStringLiteral("Flèche"), QStringLiteral("Asso simplifiée")};
    case SettingChoice::AfficherCascade:
        return {QStringLiteral("Non"), QStringLiteral("Oui - non validé"), QStringLiteral("Delete validé"),
                QStringLiteral("Update validé"), QStringLiteral("Delete/Update validés")};
    case SettingChoice::TypologieNomLogique:
        return {QStringLiteral("Standard"), QStringLiteral("Snake Case"), QStringLiteral("Screaming Snake Case"),
                QStringLiteral("Camel Case"), QStringLiteral("Pascal Case"), QStringLiteral("Idem nom conceptuel")};
    case SettingChoice::CommentaireDansScript:
        return {QStringLiteral("Non"), QStringLiteral("Oui avec /* */"), QStringLiteral("Oui avec --"),
                QStringLiteral("Oui avec COMMENT ON")};
    // Holds codes 0 to 3 only, so SettingChoiceText given code 10 returns "Id_[Classe]"; a caller
    // that shows the user's own text must take it from elsewhere.
    case SettingChoice::IdentifiantAutomatique:
        return {QStringLiteral("Id_[Classe]"), QStringLiteral("[Classe]_Id"), QStringLiteral("Id[Classe]"),
                QStringLiteral("[Classe]Id")};
    case SettingChoice::NatureType:
        return {QStringLiteral("Type données"), QStringLiteral("Noms index")};
    }
    return {};
}

QString SettingChoiceText(SettingChoice choice, int code)
{
    const QStringList texts = SettingChoiceTexts(choice);
    // first() below needs at least one text, and a value without a case above gives an empty list.
    if (texts.isEmpty())
        return {};
    return code >= 0 && code < texts.size() ? texts.at(code) : texts.first();
}

int SettingChoiceCode(SettingChoice choice, const QString& text)
{
    const qsizetype index = SettingChoiceTexts(choice).indexOf(text);
    // An unknown text gives the same 0 as the first text, so a caller cannot tell the two apart.
    return index < 0 ? 0 : int(index);
}

// Display order, not code order: position 1 is "DB2" here, while code 1 is "MySQL" in
// DatabaseName.
QStringList DatabaseChoiceTexts()
{
    return {QStringLiteral("Access"), QStringLiteral("DB2"), QStringLiteral("MariaDB"), QStringLiteral("MySQL"),
            QStringLiteral("Oracle"), QStringLiteral("PostgreSQL"), QStringLiteral("SQL Server"),
            QStringLiteral("SQLite"), QStringLiteral("Sybase"), QStringLiteral("Personnalisé")};
}

QString DatabaseName(int code)
{
    // The position is the code, so a name inserted before the end would shift the codes after it.
    static const QStringList names = {
        QStringLiteral("Access"), QStringLiteral("MySQL"), QStringLiteral("Oracle"),
        QStringLiteral("PostgreSQL"), QStringLiteral("SQL Server"), QStringLiteral("Sybase"),
        QStringLiteral("DB2"), QStringLiteral("MariaDB"), QStringLiteral("SQLite")};
    return code >= 0 && code < names.size() ? names.at(code) : names.first();
}
