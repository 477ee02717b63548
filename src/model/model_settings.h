#pragma once
// The document's settings: one block of fixed layout that the model file stores as 2188
// raw bytes, and the drawing metrics that the same reset gives the document.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/gdi_types.h"
#include "platform/geometry.h"

class ProfileService;

// Preference readers of the profile sections that seed new documents.
// An integer: the default when the text is empty or absent, otherwise the text read as a
// decimal number after its leading zeros (a text that is not a number reads 0).
int ReadProfileInt(const ProfileService& profile, const QString& section, const QString& key,
                   int defaultValue);
// A yes/no value: the default when the text is empty or absent, otherwise true only for
// "oui", "true" or "vrai" in any case.
bool ReadProfileBool(const ProfileService& profile, const QString& section, const QString& key,
                     bool defaultValue);

// A size multiplied by a factor: the integer part kept, plus 1 only when the dropped
// fraction is above one half (2.5 gives 2; negative values are truncated toward zero).
// Results beyond the int range saturate.
int ScaleSize(int value, double factor);
// The same for each coordinate of a point or a rectangle.
CPoint ScaleSize(const CPoint& point, double factor);
CRect ScaleSize(const CRect& rect, double factor);

// lfHeight of a font of `points` points. Always computed at 96 pixels per inch, so that a
// new model is the same on every machine.
int FontHeightForPoints(int points);

// Every field sits at the offset the model file gives it; bytes that no field covers are
// explicit reserved members, so that the whole block is defined and zero by default.
// Integers are 32-bit, colours COLORREF (0x00BBGGRR), flags integers holding 0 or 1, texts
// zero-terminated UTF-16 arrays (a block read from a file may lack the terminator: read
// them only through ReadFixedText).
struct ModelSettings {
    static constexpr std::size_t kSize = 2188;

    std::int32_t nVersion = 0;
    std::int32_t EpaisseurContourTexte = 0;
    std::int32_t EpaisseurContourEntite = 0;
    std::int32_t EpaisseurContourRelation = 0;
    std::int32_t EpaisseurLien = 0;
    COLORREF CouleurContourTexte = 0;
    COLORREF CouleurContourEntite = 0;
    COLORREF CouleurContourRelation = 0;
    COLORREF CouleurLien = 0;
    COLORREF CouleurFondTexte = 0;
    COLORREF CouleurFondCorpsEntite = 0;
    COLORREF CouleurFondCorpsRelation1 = 0; // association with two legs
    COLORREF CouleurFondLien = 0;
    COLORREF CouleurPoliceTexte = 0;
    COLORREF CouleurPoliceTitreEntite = 0;
    COLORREF CouleurPoliceTitreRelation = 0;
    COLORREF CouleurPoliceNomLien = 0;
    LOGFONTW PoliceTexte;
    LOGFONTW PoliceTitreEntite;
    LOGFONTW PoliceTitreRelation;
    LOGFONTW PoliceNomLien;
    std::int32_t LargeurMiniEntite = 0;
    std::int32_t HauteurMiniEntite = 0;
    std::int32_t Reserve1 = 0; // carried, not interpreted
    std::int32_t FormatSGBD = 0; // SgbdCode: 0..8 or 20
    std::int32_t HauteurTitreEntite = 0;
    std::int32_t LargeurEllipse = 0;
    std::int32_t HauteurEllipse = 0;
    std::int32_t TexteArcQuelCote = 0;
    std::int32_t AfficherRubrique = 0;
    std::int32_t AfficherType = 0;
    std::int32_t EpaisseurOmbreTexte = 0;
    COLORREF CouleurOmbreTexte = 0;
    std::int32_t EpaisseurOmbreEntite = 0;
    COLORREF CouleurOmbreEntite = 0;
    std::int32_t EpaisseurOmbreRelation = 0;
    COLORREF CouleurOmbreRelation = 0;
    COLORREF CouleurPoliceRubriqueEntite = 0;
    COLORREF CouleurPoliceRubriqueRelation = 0;
    COLORREF CouleurPoliceCardinalite = 0;
    COLORREF CouleurPoliceTypeEntite = 0;
    COLORREF CouleurPoliceTypeRelation = 0;
    LOGFONTW PoliceRubriqueRelation;
    LOGFONTW PoliceRubriqueEntite;
    LOGFONTW PoliceCardinalite;
    LOGFONTW PoliceTypeRelation;
    LOGFONTW PoliceTypeEntite;
    std::int32_t AfficherFond = 0;
    std::int32_t AfficherTrait = 0;
    std::int32_t AfficherTitre = 0;
    LOGFONTW PoliceScriptLDD;
    COLORREF CouleurPoliceScriptLDD = 0;
    COLORREF CouleurClasseUML = 0;
    COLORREF CouleurHeritage = 0;
    COLORREF CouleurContrainte = 0;
    COLORREF CouleurCif = 0;
    COLORREF CouleurRegle = 0;
    std::int32_t AfficherFlecheSiDF = 0;
    std::int32_t AfficherFluxEntreRegle = 0;
    std::int32_t HauteurLargeurArrondi = 0;
    char16_t MasqueCleEtrangere[11] = {}; // first 10 characters of the foreign-key mask
    char16_t Reserved1142 = 0;
    std::int32_t ResolutionExport = 0;
    std::int32_t NbCopiesSauvegarde = 0;
    std::int32_t UtilisationGras = 0;
    std::int32_t AfficherTypeDansMLD = 0;
    std::int32_t NomContrainteCle = 0;
    std::int32_t CommentaireDansScript = 0;
    std::int32_t IdentifiantAutomatique = 0;
    COLORREF CouleurFondCorpsRelationN = 0; // association with more legs
    COLORREF CouleurModeleExterne = 0;

    // Values the shape dialogs remember for the next shape of their kind.
    std::int32_t CrayonEpaisseur = 0;
    std::int32_t CrayonStyle = 0;
    COLORREF CrayonCouleur = 0;
    std::int32_t TraitEpaisseur = 0;
    std::int32_t TraitStyle = 0;
    std::int32_t TraitReserve = 0;
    std::int32_t TraitLissageCassure = 0;
    COLORREF TraitCouleur = 0;
    std::int32_t FlecheEpaisseur = 0;
    std::int32_t FlecheStyle = 0;
    std::int32_t FlecheTaille = 0;
    std::int32_t FlecheForme = 0;
    std::int32_t FlecheLissageCassure = 0;
    COLORREF FlecheCouleur = 0;
    std::int32_t RectangleEpaisseur = 0;
    std::int32_t RectangleStyle = 0;
    std::int32_t RectangleEpaisseurOmbre = 0;
    COLORREF RectangleCouleurOmbre = 0;
    std::int32_t RectangleArrondi = 0;
    COLORREF RectangleCouleurContour = 0;
    std::int32_t RectangleAfficherContour = 0;
    std::int32_t RectangleAfficherFond = 0;
    COLORREF RectangleCouleurFond = 0;
    std::int32_t EllipseEpaisseur = 0;
    std::int32_t EllipseStyle = 0;
    std::int32_t EllipseEpaisseurOmbre = 0;
    COLORREF EllipseCouleurOmbre = 0;
    COLORREF EllipseCouleurContour = 0;
    std::int32_t EllipseAfficherContour = 0;
    std::int32_t EllipseAfficherFond = 0;
    COLORREF EllipseCouleurFond = 0;

    COLORREF CouleurTableMLD = 0;
    std::int32_t AfficherCascade = 0;

    // Text-block defaults; a "ParDefaut" flag says the block follows the document setting.
    std::int32_t TitrePoliceParDefaut = 0;
    LOGFONTW TitrePolice;
    COLORREF TitreCouleurPolice = 0;
    std::int32_t TitreAlignementH = 0; // 0 left, 6 centred, 2 right
    std::int32_t TitreAlignementV = 0; // 0 top, 6 centred, 8 bottom
    std::int32_t TitreContourParDefaut = 0;
    std::int32_t TitreAfficherContour = 0;
    std::int32_t TitreEpaisseurParDefaut = 0;
    std::int32_t TitreEpaisseur = 0;
    std::int32_t TitreCouleurContourParDefaut = 0;
    COLORREF TitreCouleurContour = 0;
    std::int32_t TitreArrondiParDefaut = 0;
    std::int32_t TitreArrondi = 0;
    std::int32_t TitreOmbreParDefaut = 0;
    std::int32_t TitreEpaisseurOmbre = 0;
    std::int32_t TitreCouleurOmbreParDefaut = 0;
    COLORREF TitreCouleurOmbre = 0;
    std::int32_t TitreFondParDefaut = 0;
    std::int32_t TitreAfficherFond = 0;
    std::int32_t TitreCouleurFondParDefaut = 0;
    COLORREF TitreCouleurFond = 0;

    LOGFONTW PoliceLienIllustration;
    LOGFONTW PoliceAutresTextes;
    COLORREF CouleurTexteAutresLiens = 0;
    COLORREF CouleurPoliceAutresTextes = 0;
    std::int32_t TailleFleche = 0;
    std::int32_t FormeFleche = 0;
    std::int32_t ArcFormatIdRelatif = 0;
    COLORREF CouleurFondTitreEntite = 0;
    COLORREF CouleurFondTitreRelation1 = 0;
    COLORREF CouleurFondTitreRelationN = 0;
    std::int32_t CifMultiCible = 0;
    std::int32_t HauteurTitreRelation = 0;
    std::int32_t RetourOutilSelection = 0;
    std::int32_t ProposerIndexCompose = 0;
    std::int32_t ArcFormatLienMLD = 0;
    std::int32_t CassureArrondie = 0;
    char16_t IdentifiantPersonnalise[21] = {}; // at most 20 characters
    char16_t MasqueCleEtrangereSuite[11] = {}; // characters 11 to 20 of the foreign-key mask
    COLORREF CouleurCleEtrangere = 0;
    char16_t CaracteresProtection[3] = {}; // at most 2 characters
    char16_t Reserved1798[3] = {};
    std::int32_t TypologieNomLogique = 0;
    std::int32_t EpaississementSelection = 0;
    std::int32_t AffichageUMLSimplifie = 0;
    std::int32_t HauteurTouteRubriqueEntite = 0;
    std::int32_t HauteurAutoMaximumEntite = 0;
    COLORREF CouleurAscenseur = 0;

    std::int32_t ImageEpaisseur = 0;
    std::int32_t ImageStyle = 0;
    std::int32_t ImageEpaisseurOmbre = 0;
    COLORREF ImageCouleurOmbre = 0;
    COLORREF ImageCouleurContour = 0;
    std::int32_t ImageAfficherContour = 0;
    std::int32_t ImageAfficherFond = 0;
    COLORREF ImageCouleurFond = 0;

    std::int32_t ZoomMLD = 0; // percent, textual-MLD pane
    std::int32_t ZoomLDD = 0; // percent, SQL-script pane
    std::int32_t SuppressionAccents = 0;
    char16_t CaracteresMasquage[3] = {}; // at most 2 characters
    char16_t Reserved1878[3] = {};
    std::int32_t NatureType = 0;
    std::int32_t DiezeDansMLDGraphique = 0;
    // Column widths of the attribute list of the entity and association dialogs: bytes 0-5
    // with the identifier column, 6-10 without it, 11 unused.
    std::uint8_t LargeursColonnes[12] = {};
    // The properties pane's expanded groups: 0x01 always, then one bit per group from 0x02.
    std::int32_t GroupesProprietesOuverts = 0;
    LOGFONTW PoliceRetro;
    COLORREF CouleurPoliceRetro = 0;
    std::int32_t PositionContrainteCle = 0;
    std::uint8_t Reserved2008[180] = {};

    // A default-constructed block is all zeros; Reset gives it the defaults.

    // The built-in defaults, then the preferences of the profile (sections "Entite",
    // "Relation", "Arc", "Param", "Texte", "Titre", "SGBD") brought into their ranges.
    void Reset(const ProfileService& profile);
    // The built-in defaults alone, as with an empty profile.
    void Reset();

    // Every size multiplied by `factor` (ScaleSize): shadow and border widths, title and
    // minimum heights, ellipse sizes, rounding, the height of the thirteen fonts and
    // CassureArrondie. Used to draw a picture at a higher resolution.
    void ScaleSettings(double factor);

    // A text field read up to its terminator, never past its last character, whatever
    // a file put in it. A field of N units holds at most N - 1 characters.
    template <std::size_t N>
    static QString ReadFixedText(const char16_t (&field)[N])
    {
        std::size_t length = 0;
        while (length < N - 1 && field[length] != 0)
            ++length;
        return QString::fromUtf16(field, qsizetype(length));
    }
    // The text cut to the room of the field, the rest of the field cleared.
    template <std::size_t N>
    static void WriteFixedText(char16_t (&field)[N], const QString& text)
    {
        const std::size_t length = std::min<std::size_t>(std::size_t(text.size()), N - 1);
        for (std::size_t i = 0; i < N; ++i)
            field[i] = i < length ? text.at(qsizetype(i)).unicode() : u'\0';
    }

    QString GetMasqueCleEtrangere() const { return ReadFixedText(MasqueCleEtrangere); }
    QString GetMasqueCleEtrangereSuite() const { return ReadFixedText(MasqueCleEtrangereSuite); }
    QString GetIdentifiantPersonnalise() const { return ReadFixedText(IdentifiantPersonnalise); }
    QString GetCaracteresProtection() const { return ReadFixedText(CaracteresProtection); }
    QString GetCaracteresMasquage() const { return ReadFixedText(CaracteresMasquage); }

    // Column widths: 0 for an index outside 0..11; a width is kept within 0..255 (one byte
    // each), never truncated to its low 8 bits.
    int GetLargeurColonne(int index) const;
    void SetLargeurColonne(int index, int width);

    // The block as the model file stores it.
    const char* data() const { return reinterpret_cast<const char*>(this); }
    QByteArray ToBytes() const;
    // Takes the first kSize bytes as the new block; false, and the block unchanged, when
    // fewer are given. Values are taken as stored: the file reader brings them into range.
    bool FromBytes(QByteArrayView bytes);

    bool operator==(const ModelSettings& other) const;
};

// The block is stored as it lies in memory, on a little-endian machine.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(ModelSettings) == ModelSettings::kSize);
static_assert(std::is_standard_layout_v<ModelSettings>);
static_assert(std::is_trivially_copyable_v<ModelSettings>);

#define ZIZARIR_SETTINGS_AT(field, offset) \
    static_assert(offsetof(ModelSettings, field) == (offset), #field " moved")
ZIZARIR_SETTINGS_AT(nVersion, 0);
ZIZARIR_SETTINGS_AT(EpaisseurContourTexte, 4);
ZIZARIR_SETTINGS_AT(EpaisseurContourEntite, 8);
ZIZARIR_SETTINGS_AT(EpaisseurContourRelation, 12);
ZIZARIR_SETTINGS_AT(EpaisseurLien, 16);
ZIZARIR_SETTINGS_AT(CouleurContourTexte, 20);
ZIZARIR_SETTINGS_AT(CouleurContourEntite, 24);
ZIZARIR_SETTINGS_AT(CouleurContourRelation, 28);
ZIZARIR_SETTINGS_AT(CouleurLien, 32);
ZIZARIR_SETTINGS_AT(CouleurFondTexte, 36);
ZIZARIR_SETTINGS_AT(CouleurFondCorpsEntite, 40);
ZIZARIR_SETTINGS_AT(CouleurFondCorpsRelation1, 44);
ZIZARIR_SETTINGS_AT(CouleurFondLien, 48);
ZIZARIR_SETTINGS_AT(CouleurPoliceTexte, 52);
ZIZARIR_SETTINGS_AT(CouleurPoliceTitreEntite, 56);
ZIZARIR_SETTINGS_AT(CouleurPoliceTitreRelation, 60);
ZIZARIR_SETTINGS_AT(CouleurPoliceNomLien, 64);
ZIZARIR_SETTINGS_AT(PoliceTexte, 68);
ZIZARIR_SETTINGS_AT(PoliceTitreEntite, 160);
ZIZARIR_SETTINGS_AT(PoliceTitreRelation, 252);
ZIZARIR_SETTINGS_AT(PoliceNomLien, 344);
ZIZARIR_SETTINGS_AT(LargeurMiniEntite, 436);
ZIZARIR_SETTINGS_AT(HauteurMiniEntite, 440);
ZIZARIR_SETTINGS_AT(Reserve1, 444);
ZIZARIR_SETTINGS_AT(FormatSGBD, 448);
ZIZARIR_SETTINGS_AT(HauteurTitreEntite, 452);
ZIZARIR_SETTINGS_AT(LargeurEllipse, 456);
ZIZARIR_SETTINGS_AT(HauteurEllipse, 460);
ZIZARIR_SETTINGS_AT(TexteArcQuelCote, 464);
ZIZARIR_SETTINGS_AT(AfficherRubrique, 468);
ZIZARIR_SETTINGS_AT(AfficherType, 472);
ZIZARIR_SETTINGS_AT(EpaisseurOmbreTexte, 476);
ZIZARIR_SETTINGS_AT(CouleurOmbreTexte, 480);
ZIZARIR_SETTINGS_AT(EpaisseurOmbreEntite, 484);
ZIZARIR_SETTINGS_AT(CouleurOmbreEntite, 488);
ZIZARIR_SETTINGS_AT(EpaisseurOmbreRelation, 492);
ZIZARIR_SETTINGS_AT(CouleurOmbreRelation, 496);
ZIZARIR_SETTINGS_AT(CouleurPoliceRubriqueEntite, 500);
ZIZARIR_SETTINGS_AT(CouleurPoliceRubriqueRelation, 504);
ZIZARIR_SETTINGS_AT(CouleurPoliceCardinalite, 508);
ZIZARIR_SETTINGS_AT(CouleurPoliceTypeEntite, 512);
ZIZARIR_SETTINGS_AT(CouleurPoliceTypeRelation, 516);
ZIZARIR_SETTINGS_AT(PoliceRubriqueRelation, 520);
ZIZARIR_SETTINGS_AT(PoliceRubriqueEntite, 612);
ZIZARIR_SETTINGS_AT(PoliceCardinalite, 704);
ZIZARIR_SETTINGS_AT(PoliceTypeRelation, 796);
ZIZARIR_SETTINGS_AT(PoliceTypeEntite, 888);
ZIZARIR_SETTINGS_AT(AfficherFond, 980);
ZIZARIR_SETTINGS_AT(AfficherTrait, 984);
ZIZARIR_SETTINGS_AT(AfficherTitre, 988);
ZIZARIR_SETTINGS_AT(PoliceScriptLDD, 992);
ZIZARIR_SETTINGS_AT(CouleurPoliceScriptLDD, 1084);
ZIZARIR_SETTINGS_AT(CouleurClasseUML, 1088);
ZIZARIR_SETTINGS_AT(CouleurHeritage, 1092);
ZIZARIR_SETTINGS_AT(CouleurContrainte, 1096);
ZIZARIR_SETTINGS_AT(CouleurCif, 1100);
ZIZARIR_SETTINGS_AT(CouleurRegle, 1104);
ZIZARIR_SETTINGS_AT(AfficherFlecheSiDF, 1108);
ZIZARIR_SETTINGS_AT(AfficherFluxEntreRegle, 1112);
ZIZARIR_SETTINGS_AT(HauteurLargeurArrondi, 1116);
ZIZARIR_SETTINGS_AT(MasqueCleEtrangere, 1120);
ZIZARIR_SETTINGS_AT(Reserved1142, 1142);
ZIZARIR_SETTINGS_AT(ResolutionExport, 1144);
ZIZARIR_SETTINGS_AT(NbCopiesSauvegarde, 1148);
ZIZARIR_SETTINGS_AT(UtilisationGras, 1152);
ZIZARIR_SETTINGS_AT(AfficherTypeDansMLD, 1156);
ZIZARIR_SETTINGS_AT(NomContrainteCle, 1160);
ZIZARIR_SETTINGS_AT(CommentaireDansScript, 1164);
ZIZARIR_SETTINGS_AT(IdentifiantAutomatique, 1168);
ZIZARIR_SETTINGS_AT(CouleurFondCorpsRelationN, 1172);
ZIZARIR_SETTINGS_AT(CouleurModeleExterne, 1176);
ZIZARIR_SETTINGS_AT(CrayonEpaisseur, 1180);
ZIZARIR_SETTINGS_AT(CrayonStyle, 1184);
ZIZARIR_SETTINGS_AT(CrayonCouleur, 1188);
ZIZARIR_SETTINGS_AT(TraitEpaisseur, 1192);
ZIZARIR_SETTINGS_AT(TraitStyle, 1196);
ZIZARIR_SETTINGS_AT(TraitReserve, 1200);
ZIZARIR_SETTINGS_AT(TraitLissageCassure, 1204);
ZIZARIR_SETTINGS_AT(TraitCouleur, 1208);
ZIZARIR_SETTINGS_AT(FlecheEpaisseur, 1212);
ZIZARIR_SETTINGS_AT(FlecheStyle, 1216);
ZIZARIR_SETTINGS_AT(FlecheTaille, 1220);
ZIZARIR_SETTINGS_AT(FlecheForme, 1224);
ZIZARIR_SETTINGS_AT(FlecheLissageCassure, 1228);
ZIZARIR_SETTINGS_AT(FlecheCouleur, 1232);
ZIZARIR_SETTINGS_AT(RectangleEpaisseur, 1236);
ZIZARIR_SETTINGS_AT(RectangleStyle, 1240);
ZIZARIR_SETTINGS_AT(RectangleEpaisseurOmbre, 1244);
ZIZARIR_SETTINGS_AT(RectangleCouleurOmbre, 1248);
ZIZARIR_SETTINGS_AT(RectangleArrondi, 1252);
ZIZARIR_SETTINGS_AT(RectangleCouleurContour, 1256);
ZIZARIR_SETTINGS_AT(RectangleAfficherContour, 1260);
ZIZARIR_SETTINGS_AT(RectangleAfficherFond, 1264);
ZIZARIR_SETTINGS_AT(RectangleCouleurFond, 1268);
ZIZARIR_SETTINGS_AT(EllipseEpaisseur, 1272);
ZIZARIR_SETTINGS_AT(EllipseStyle, 1276);
ZIZARIR_SETTINGS_AT(EllipseEpaisseurOmbre, 1280);
ZIZARIR_SETTINGS_AT(EllipseCouleurOmbre, 1284);
ZIZARIR_SETTINGS_AT(EllipseCouleurContour, 1288);
ZIZARIR_SETTINGS_AT(EllipseAfficherContour, 1292);
ZIZARIR_SETTINGS_AT(EllipseAfficherFond, 1296);
ZIZARIR_SETTINGS_AT(EllipseCouleurFond, 1300);
ZIZARIR_SETTINGS_AT(CouleurTableMLD, 1304);
ZIZARIR_SETTINGS_AT(AfficherCascade, 1308);
ZIZARIR_SETTINGS_AT(TitrePoliceParDefaut, 1312);
ZIZARIR_SETTINGS_AT(TitrePolice, 1316);
ZIZARIR_SETTINGS_AT(TitreCouleurPolice, 1408);
ZIZARIR_SETTINGS_AT(TitreAlignementH, 1412);
ZIZARIR_SETTINGS_AT(TitreAlignementV, 1416);
ZIZARIR_SETTINGS_AT(TitreContourParDefaut, 1420);
ZIZARIR_SETTINGS_AT(TitreAfficherContour, 1424);
ZIZARIR_SETTINGS_AT(TitreEpaisseurParDefaut, 1428);
ZIZARIR_SETTINGS_AT(TitreEpaisseur, 1432);
ZIZARIR_SETTINGS_AT(TitreCouleurContourParDefaut, 1436);
ZIZARIR_SETTINGS_AT(TitreCouleurContour, 1440);
ZIZARIR_SETTINGS_AT(TitreArrondiParDefaut, 1444);
ZIZARIR_SETTINGS_AT(TitreArrondi, 1448);
ZIZARIR_SETTINGS_AT(TitreOmbreParDefaut, 1452);
ZIZARIR_SETTINGS_AT(TitreEpaisseurOmbre, 1456);
ZIZARIR_SETTINGS_AT(TitreCouleurOmbreParDefaut, 1460);
ZIZARIR_SETTINGS_AT(TitreCouleurOmbre, 1464);
ZIZARIR_SETTINGS_AT(TitreFondParDefaut, 1468);
ZIZARIR_SETTINGS_AT(TitreAfficherFond, 1472);
ZIZARIR_SETTINGS_AT(TitreCouleurFondParDefaut, 1476);
ZIZARIR_SETTINGS_AT(TitreCouleurFond, 1480);
ZIZARIR_SETTINGS_AT(PoliceLienIllustration, 1484);
ZIZARIR_SETTINGS_AT(PoliceAutresTextes, 1576);
ZIZARIR_SETTINGS_AT(CouleurTexteAutresLiens, 1668);
ZIZARIR_SETTINGS_AT(CouleurPoliceAutresTextes, 1672);
ZIZARIR_SETTINGS_AT(TailleFleche, 1676);
ZIZARIR_SETTINGS_AT(FormeFleche, 1680);
ZIZARIR_SETTINGS_AT(ArcFormatIdRelatif, 1684);
ZIZARIR_SETTINGS_AT(CouleurFondTitreEntite, 1688);
ZIZARIR_SETTINGS_AT(CouleurFondTitreRelation1, 1692);
ZIZARIR_SETTINGS_AT(CouleurFondTitreRelationN, 1696);
ZIZARIR_SETTINGS_AT(CifMultiCible, 1700);
ZIZARIR_SETTINGS_AT(HauteurTitreRelation, 1704);
ZIZARIR_SETTINGS_AT(RetourOutilSelection, 1708);
ZIZARIR_SETTINGS_AT(ProposerIndexCompose, 1712);
ZIZARIR_SETTINGS_AT(ArcFormatLienMLD, 1716);
ZIZARIR_SETTINGS_AT(CassureArrondie, 1720);
ZIZARIR_SETTINGS_AT(IdentifiantPersonnalise, 1724);
ZIZARIR_SETTINGS_AT(MasqueCleEtrangereSuite, 1766);
ZIZARIR_SETTINGS_AT(CouleurCleEtrangere, 1788);
ZIZARIR_SETTINGS_AT(CaracteresProtection, 1792);
ZIZARIR_SETTINGS_AT(Reserved1798, 1798);
ZIZARIR_SETTINGS_AT(TypologieNomLogique, 1804);
ZIZARIR_SETTINGS_AT(EpaississementSelection, 1808);
ZIZARIR_SETTINGS_AT(AffichageUMLSimplifie, 1812);
ZIZARIR_SETTINGS_AT(HauteurTouteRubriqueEntite, 1816);
ZIZARIR_SETTINGS_AT(HauteurAutoMaximumEntite, 1820);
ZIZARIR_SETTINGS_AT(CouleurAscenseur, 1824);
ZIZARIR_SETTINGS_AT(ImageEpaisseur, 1828);
ZIZARIR_SETTINGS_AT(ImageStyle, 1832);
ZIZARIR_SETTINGS_AT(ImageEpaisseurOmbre, 1836);
ZIZARIR_SETTINGS_AT(ImageCouleurOmbre, 1840);
ZIZARIR_SETTINGS_AT(ImageCouleurContour, 1844);
ZIZARIR_SETTINGS_AT(ImageAfficherContour, 1848);
ZIZARIR_SETTINGS_AT(ImageAfficherFond, 1852);
ZIZARIR_SETTINGS_AT(ImageCouleurFond, 1856);
ZIZARIR_SETTINGS_AT(ZoomMLD, 1860);
ZIZARIR_SETTINGS_AT(ZoomLDD, 1864);
ZIZARIR_SETTINGS_AT(SuppressionAccents, 1868);
ZIZARIR_SETTINGS_AT(CaracteresMasquage, 1872);
ZIZARIR_SETTINGS_AT(Reserved1878, 1878);
ZIZARIR_SETTINGS_AT(NatureType, 1884);
ZIZARIR_SETTINGS_AT(DiezeDansMLDGraphique, 1888);
ZIZARIR_SETTINGS_AT(LargeursColonnes, 1892);
ZIZARIR_SETTINGS_AT(GroupesProprietesOuverts, 1904);
ZIZARIR_SETTINGS_AT(PoliceRetro, 1908);
ZIZARIR_SETTINGS_AT(CouleurPoliceRetro, 2000);
ZIZARIR_SETTINGS_AT(PositionContrainteCle, 2004);
ZIZARIR_SETTINGS_AT(Reserved2008, 2008);
#undef ZIZARIR_SETTINGS_AT

// Sizes in pixels at 100 % that the drawing of the elements and texts reads; not stored in
// the model file. Entries are numbered 1 to 38, then one float and one last integer.
struct DrawingMetrics {
    static constexpr int kEntryCount = 38;

    // Entries whose use the model core fixes; the others belong to the drawing of links,
    // illustration shapes and the shape dialogs.
    enum EntryNumber {
        IndentStep = 1,        // indent of the logical-model rows
        ThumbMinLength = 2,    // scroll-bar thumb
        ScrollBarWidth = 3,
        ScrollBarMargin = 4,   // right margin of the scroll bar
        DiamondHalfWidth = 14, // UML association diamond
        DiamondHalfHeight = 15,
        NoteFold = 28,         // fold of a UML note
        BodyInset = 29,        // inset of a body text
        TypeColumnGap = 32,    // gap before the type column
        UmlTitleOffset = 33,   // offset of a UML association title
        DashUnit = 38,         // dash of a dashed UML line
    };

    std::array<std::int32_t, kEntryCount> entries = {
        10, 12, 6, 2, 10, 5, 9, 11, 12, 17, 12, 15, 8, 10, 10, 10, 10, 8, 8, 14,
        10, 20, 14, 17, 13, 17, 13, 10, 5, 5, 5, 10, 1, 1, 40, 10, 10, 5};
    float floatMetric = 5.0f;
    std::int32_t lastInt = 4; // gap before the script lines

    // Entry n (1 to 38); 0 for any other n.
    int Entry(int n) const { return n >= 1 && n <= kEntryCount ? entries[std::size_t(n - 1)] : 0; }

    // Every integer scaled with ScaleSize, the float multiplied as it is.
    void ScaleSettings(double factor);

    bool operator==(const DrawingMetrics&) const = default;
};
