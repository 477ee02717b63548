/*
 * Fills a custom profile's type texts by putting one probe attribute through the type naming of
 * the chosen system. The steps share the probe and each inherits what the earlier ones set, so
 * family, kind and sizes must be in place before a text is stored, and moving a block can change
 * the texts after it.
 */
#include "mld/sgbd_perso_base.h"

#include "sql_rules/sql_types.h"
#include "model/sgbd_perso.h"
#include "model/un_parametre.h"

void FillSgbdPersoFrom(SgbdPerso& profile, int sgbd)
{
    if (sgbd < 0 || sgbd >= SQL_TYPE_SYSTEM_COUNT)
        return;
    // The probe has no size, so that each size is written "?"; the defaults give the marks.
    CUnParametre probe;
    probe.nLongueur.fill(-1);
    probe.nChiffres = -1;
    probe.nDecimales = -1;
    const CUnParametre defaults;
    // A default size of 50 gives the mark " \50".
    const auto mark = [](int size) { return QStringLiteral(" \\") + QString::number(size); };

    // GetSqlType reads this copy while `profile` is being rewritten, so no text depends on slots
    // already refilled.
    const SgbdPerso source = profile;
    const auto store = [&](int slot, int foreignKey, const QString& size, const QString& scale) {
        profile.SetSlot(slot, GetSqlType(probe, foreignKey, sgbd, source, size, scale));
    };
    // `lengthIndex` picks the default length to mark; -1, used for the large texts, gives no mark.
    const auto text = [&](int slot, int kind, int charset, int lengthIndex) {
        probe.nFamille = TYPE_TEXTE;
        probe.nGenreTexte = kind;
        probe.nJeuCaracteres = charset;
        store(slot, 0, lengthIndex < 0 ? QString() : mark(defaults.nLongueur[std::size_t(lengthIndex)]), QString());
    };
    // Slots 1 to 3 are variable texts, 4 to 6 fixed and 7 to 9 large, each trio in the order
    // ASCII, Unicode, binary.
    text(4, TEXTE_FIXE, JEU_ASCII, LONGUEUR_FIXE_ASCII);
    text(1, TEXTE_VARIABLE, JEU_ASCII, LONGUEUR_VARIABLE_ASCII);
    text(7, TEXTE_VOLUMINEUX, JEU_ASCII, -1);
    text(5, TEXTE_FIXE, JEU_UNICODE, LONGUEUR_FIXE_UNICODE);
    text(2, TEXTE_VARIABLE, JEU_UNICODE, LONGUEUR_VARIABLE_UNICODE);
    text(8, TEXTE_VOLUMINEUX, JEU_UNICODE, -1);
    text(6, TEXTE_FIXE, JEU_BINAIRE, LONGUEUR_FIXE_BINAIRE);
    text(3, TEXTE_VARIABLE, JEU_BINAIRE, LONGUEUR_VARIABLE_BINAIRE);
    text(9, TEXTE_VOLUMINEUX, JEU_BINAIRE, -1);

    probe.nFamille = TYPE_NUMERIQUE;
    probe.nGenreNumerique = NUMERIQUE_ENTIER;
    const int sizes[] = {ENTIER_8_BITS, ENTIER_16_BITS, ENTIER_32_BITS, ENTIER_64_BITS};
    for (int i = 0; i < 4; ++i) {
        probe.nTailleEntier = sizes[i];
        store(10 + i, 0, {}, {});
    }
    probe.nGenreNumerique = NUMERIQUE_DECIMAL;
    store(14, 0, mark(defaults.nChiffres), mark(defaults.nDecimales));
    probe.nGenreNumerique = NUMERIQUE_REEL;
    probe.nPrecisionReel = REEL_SIMPLE;
    store(15, 0, {}, {});
    probe.nPrecisionReel = REEL_DOUBLE;
    store(16, 0, {}, {});
    probe.nGenreNumerique = NUMERIQUE_MONETAIRE;
    store(17, 0, {}, {});
    probe.nGenreNumerique = NUMERIQUE_COMPTEUR;
    // Slots 19 and 18 use the same counter probe; only the foreign-key argument differs.
    store(19, 1, {}, {});
    store(18, 0, {}, {});

    probe.nFamille = TYPE_DATE;
    probe.bFuseauHoraire = 0;
    const int dates[] = {DATE_DATE, DATE_HEURE, DATE_DATE_HEURE};
    for (int i = 0; i < 3; ++i) {
        probe.nGenreDate = dates[i];
        store(20 + i, 0, {}, {});
    }
    // Slots 20 to 22 were named without a time zone; slot 23 is the date and time with it.
    probe.nGenreDate = DATE_DATE_HEURE;
    probe.bFuseauHoraire = 1;
    store(23, 0, {}, {});

    const std::pair<int, int> others[] = {
        {24, TYPE_BOOLEEN}, {25, TYPE_XML}, {26, TYPE_GEOMETRIQUE}, {27, TYPE_GEOGRAPHIQUE}};
    for (const auto& [slot, family] : others) {
        probe.nFamille = family;
        store(slot, 0, {}, {});
    }
}
