#pragma once
// One small item of model data hanging off an element: an attribute ("rubrique") of an
// entity, association or UML class, the cardinality or role of a link leg, the options of
// a typed link, the constraint type of a constraint or inheritance node, and at run time
// the logical-model rows the generator shows inside an element. One record type told
// apart by `nGenre`, so that every list of such items is a CPtrListParametre.
#include <QList>
#include <QString>

#include <array>
#include <memory>

class Archive;

// Kind of record (`nGenre`).
enum ParamGenre {
    PARAM_RUBRIQUE = 0,    // attribute; also the single property record of a constraint or
                           // inheritance node (only `nTypeContrainte` matters there)
    PARAM_CARDINALITE = 1, // cardinality item of a leg
    PARAM_ROLE = 2,        // role item of a leg
    PARAM_HERITAGE = 3,    // inheritance link item
    PARAM_CIF = 4,         // CIF link or constraint link item
    PARAM_REGLE = 5,       // rule link item
    PARAM_OBJET_LIBRE = 6, // link between illustrations item
};

// Type family (`nFamille`).
enum TypeFamille {
    TYPE_TEXTE = 0,         // "Texte"
    TYPE_NUMERIQUE = 1,     // "Numérique"
    TYPE_DATE = 2,          // "Date / Heure"
    TYPE_BOOLEEN = 3,       // "Booléen"
    TYPE_LIBRE = 4,         // "Libre": `strTypeLibre`
    TYPE_XML = 5,           // "Xml"
    TYPE_GEOGRAPHIQUE = 6,  // "Géographique"
    TYPE_GEOMETRIQUE = 7,   // "Géométrique"
};

// Text kind (`nGenreTexte`).
enum GenreTexte { TEXTE_FIXE = 0, TEXTE_VARIABLE = 1, TEXTE_VOLUMINEUX = 2 };
// Character set of a text (`nJeuCaracteres`).
enum JeuCaracteres { JEU_ASCII = 0, JEU_UNICODE = 1, JEU_BINAIRE = 2 };
// Number kind (`nGenreNumerique`).
enum GenreNumerique {
    NUMERIQUE_ENTIER = 0,
    NUMERIQUE_DECIMAL = 1,
    NUMERIQUE_REEL = 2,
    NUMERIQUE_MONETAIRE = 3,
    NUMERIQUE_COMPTEUR = 4,
};
// Integer size (`nTailleEntier`).
enum TailleEntier { ENTIER_8_BITS = 0, ENTIER_16_BITS = 1, ENTIER_32_BITS = 2, ENTIER_64_BITS = 3 };
// Real precision (`nPrecisionReel`).
enum PrecisionReel { REEL_SIMPLE = 0, REEL_DOUBLE = 1 };
// Date kind (`nGenreDate`).
enum GenreDate { DATE_DATE = 0, DATE_HEURE = 1, DATE_DATE_HEURE = 2 };

// Entries of `nLongueur`: fixed texts use the first three, variable ones the last three,
// large texts none.
enum LongueurIndex {
    LONGUEUR_FIXE_ASCII = 0,
    LONGUEUR_FIXE_UNICODE = 1,
    LONGUEUR_FIXE_BINAIRE = 2,
    LONGUEUR_VARIABLE_ASCII = 3,
    LONGUEUR_VARIABLE_UNICODE = 4,
    LONGUEUR_VARIABLE_BINAIRE = 5,
};
// Entries of `strCollation` (ASCII and Unicode texts only).
enum CollationIndex { COLLATION_VARIABLE = 0, COLLATION_FIXE = 1, COLLATION_VOLUMINEUX = 2 };

// Cardinality of a leg (`nCardinalite`).
enum CardinaliteCode {
    CARD_0_1 = 0,
    CARD_1_1 = 1,
    CARD_0_N = 2,
    CARD_1_N = 3,
    CARD_LIBRE = 4, // free minimum and maximum in `strCardMin` / `strCardMax`
};

// `nTypeContrainte` of an inter-association constraint...
enum TypeContrainte {
    CONTRAINTE_X = 0,  // "X"
    CONTRAINTE_T = 1,  // "T"
    CONTRAINTE_XT = 2, // "XT"
    CONTRAINTE_S = 3,  // "S"
    CONTRAINTE_I = 4,  // "I"
};
// ...and of an inheritance node.
enum TypeHeritage { HERITAGE_AUCUNE = 0, HERITAGE_X = 1, HERITAGE_T = 2, HERITAGE_XT = 3 };

// A date and time as the model file stores it: a status (0 valid, 1 invalid, 2 null)
// and a day count from 30 December 1899 whose fraction is the time of day.
struct StoredDateTime {
    qint32 nStatus = 0;
    double dJours = 0;

    // The current local time.
    static StoredDateTime CurrentLocal();
};

class CUnParametre
{
public:
    // Every field at its default, both times at the current local time.
    CUnParametre();
    // A record about to be read from a stream, which holds its times: the clock is not read.
    static std::unique_ptr<CUnParametre> ToBeRead() { return std::unique_ptr<CUnParametre>(new CUnParametre(KeepTimes{})); }

    // Gives every field its default; the two times read the clock once each.
    void Reset();

    // Writes the record (always in the current file version's layout) or reads it in
    // the layout of the archive's file version; a version not set yet (0) means the
    // current one. A stream that ends early throws ArchiveError, leaving the record as
    // far as it was read.
    void Serialize(Archive& ar);

    // The name to use for the logical model: the logical name as it stands when it holds
    // more than spaces (`usedConceptualName` set to 0), else the conceptual name (set to 1).
    QString GetNomEffectif(int* usedConceptualName = nullptr) const;

    // ---- Stored fields ------------------------------------------------------------------
    // What the logical model reads of every attribute and leg item comes first, so that a
    // large model's derivation reads few cache lines of each record.
    int bIdentifiant = 0;            // part of the element's identifier
    QString strNom;                  // conceptual name; a logical-model row's text
    QString strNomLogique;           // "Nom logique :"
    int nGenre = PARAM_RUBRIQUE;
    int nCardinalite = CARD_0_N;
    int bIdentifiantRelatif = 0;     // cardinality item, (1,1) only
    int bNotNull = 0;
    int bUnique = 0;
    int bRecupCle = 0;
    int nPlaceCle = 1;               // place in the (associated) primary key
    int bSuffixerCles = 1;
    int bRenommerCle = 0;
    int bEntiteCibleeCif = 0;
    QString strRole;                 // role item's label
    QString strAutreIndex;           // attribute: other index; legs: the foreign key's index
    QString strComplement;           // SQL complement
    int nFamille = TYPE_TEXTE;
    int nGenreTexte = TEXTE_VARIABLE;
    int nJeuCaracteres = JEU_ASCII;
    int nGenreNumerique = NUMERIQUE_ENTIER;
    int nTailleEntier = ENTIER_32_BITS;
    int nPrecisionReel = REEL_DOUBLE;
    int nGenreDate = DATE_DATE;
    int bFuseauHoraire = 0;          // date-time with time zone
    QString strTypeLibre;            // may hold "#": column type before it, foreign-key type after
    std::array<int, 6> nLongueur = {50, 50, 50, 50, 50, 50}; // by LongueurIndex
    int nChiffres = 15;              // decimal: total digits
    int nDecimales = 2;              // decimal: digits after the point
    std::array<QString, 3> strCollation; // by CollationIndex
    QString strCommentaire;
    QString strCardMin;              // CARD_LIBRE only
    QString strCardMax;              // CARD_LIBRE only
    // Cached from the association's other legs by its rebuild.
    QString strCardOpposee;
    int nCardOpposee1 = 0;
    int nCardOpposee2 = 0;
    int nTypeContrainte = CONTRAINTE_S; // TypeContrainte or TypeHeritage
    int bCible = 0;                  // super-type link; CIF or constraint link to the target
    QString strLibelle;              // specialisation criterion, or a link item's label
    int bLissageCassure = 0;         // smooth the bends of a broken link
    int bAfficherRole = 1;
    int bCleDansIndex = 0;
    // Carried for compatibility, never interpreted.
    int nReserve1 = 0;
    QString strReserve;
    double dReserve = 0;
    int nReserve2 = 0;
    StoredDateTime dtCreation;
    StoredDateTime dtModification;
    int nReserve3 = 0;

    // ---- Run time only: copied with the record, never stored -----------------------------
    QString strTexteLigne;           // a logical-model row's type column
    int nStyleLigne = 0;             // its output style number
    int nNiveauLigne = 0;            // its nesting depth
    int bRaccordLigne = 0;           // drawn with nesting connectors
    std::array<int, 4> nExtremites = {0, 0, 0, 0}; // crow's-foot end symbols of a leg
    std::array<int, 6> bRaccordNiveau = {0, 0, 0, 0, 0, 0}; // connector per depth

private:
    struct KeepTimes {};
    // Every field at its default except the two times, which stay zero.
    explicit CUnParametre(KeepTimes) {}
};

// A list of records that never deletes them: whoever holds the list owns its records
// and frees them with DeleteParametreList before destroying or refilling it.
class CPtrListParametre : public QList<CUnParametre*>
{
public:
    using QList<CUnParametre*>::QList;
};

// Deletes every record of `list` (null entries and repeats are harmless), then empties it.
void DeleteParametreList(CPtrListParametre& list);

// Makes `destination` a deep copy of `source`: its own records are deleted, then a copy
// of each non-null record of `source` is appended in order. Copying a list into itself
// leaves it as it is.
void CopyParametreList(CPtrListParametre& destination, const CPtrListParametre& source);
