/*
 * Gives the model settings their starting values, scales them and turns them into raw bytes and
 * back. Reset fills the fixed defaults first, then the preferences read from a profile, which pass
 * through the integer and boolean readers and a range check before they are stored. Scaling sends
 * sizes and font heights through one rounding function, shared with points, rectangles and the
 * drawing metrics. Saving, loading and comparing work on the same block of kSize bytes, so the
 * memory layout of the settings is also their stored form.
 */
#include "model/model_settings.h"

#include <QByteArray>

#include <climits>
#include <cmath>
#include <cstring>

#include "common/constants.h"
#include "common/number_helpers.h"
#include "common/services/profile_service.h"
#include "common/text_helpers.h"

namespace {

// Stands in for a profile that holds nothing.
class EmptyProfile : public ProfileService {
public:
    // An empty answer is what the profile readers take for a missing key, so each preference falls
    // back to its default.
    QString ReadString(const QString&, const QString&) const override { return {}; }
    void WriteString(const QString&, const QString&, const QString&) override {}
};

// The thirteen fonts that share the default template and that scaling resizes (the text-
// block font TitrePolice is a remembered dialog value, not one of them).
constexpr LOGFONTW ModelSettings::*kFonts[] = {
    &ModelSettings::PoliceTexte,           &ModelSettings::PoliceTitreEntite,
    &ModelSettings::PoliceTitreRelation,   &ModelSettings::PoliceNomLien,
    &ModelSettings::PoliceLienIllustration, &ModelSettings::PoliceRubriqueRelation,
    &ModelSettings::PoliceRubriqueEntite,  &ModelSettings::PoliceCardinalite,
    &ModelSettings::PoliceAutresTextes,    &ModelSettings::PoliceTypeRelation,
    &ModelSettings::PoliceTypeEntite,      &ModelSettings::PoliceScriptLDD,
    &ModelSettings::PoliceRetro,
};

constexpr COLORREF kTextColour = 9; // "automatic" text colour

// The size is given in points and stored as a negative LOGFONT height, which asks for a character
// height and not a cell height: 14 points become -19.
LOGFONTW DefaultFont(int points, std::int32_t weight, bool italic)
{
    LOGFONTW font;
    ModelSettings::WriteFixedText(font.lfFaceName, QStringLiteral("Calibri"));
    font.lfHeight = FontHeightForPoints(points);
    font.lfWeight = weight;
    font.lfItalic = italic ? 1 : 0;
    font.lfOutPrecision = 4;
    font.lfQuality = 2;
    font.lfPitchAndFamily = 0x22;
    return font;
}

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// A choice code outside its list falls back to the first choice, as a loaded file does.
int Choice(int value, int last) { return value >= 0 && value <= last ? value : 0; }

} // namespace

// A key that is absent and one with an empty value look the same here, and both give the default.
// Other text goes to TextToInt, even when the default would be a different number.
int ReadProfileInt(const ProfileService& profile, const QString& section, const QString& key,
                   int defaultValue)
{
    const QString text = profile.ReadString(section, key);
    return text.isEmpty() ? defaultValue : TextToInt(text);
}

bool ReadProfileBool(const ProfileService& profile, const QString& section, const QString& key,
                     bool defaultValue)
{
    const QString text = profile.ReadString(section, key);
    if (text.isEmpty())
        return defaultValue;
    // Once there is some text, the default no longer counts: "Oui" and "TRUE" give true, while "1"
    // or "non" give false even where the default is true.
    const QString lower = ToLowerCase(text);
    return lower == QLatin1String("oui") || lower == QLatin1String("true")
        || lower == QLatin1String("vrai");
}

// Multiplies in double and limits the result before converting it, because converting a double
// outside the range of int is undefined behaviour. NaN needs its own test, since it fails both
// comparisons that follow.
int ScaleSize(int value, double factor)
{
    const double scaled = double(value) * factor;
    if (std::isnan(scaled))
        return 0;
    if (scaled >= double(INT_MAX))
        return INT_MAX;
    if (scaled <= double(INT_MIN))
        return INT_MIN;
    // A positive fraction above one half goes up, and exactly one half goes down: 7.75 gives 8 and
    // 7.5 gives 7. For a negative value the difference is never positive, so it is cut towards
    // zero: -19 scaled by 1.3 is -24.7 and gives -24.
    const double whole = std::trunc(scaled);
    int result = int(whole);
    if (scaled - whole > 0.5 && result < INT_MAX)
        ++result;
    return result;
}

CPoint ScaleSize(const CPoint& point, double factor)
{
    return CPoint(ScaleSize(point.x, factor), ScaleSize(point.y, factor));
}

// Each edge is scaled by itself, so the width can differ from the scaled width. With factor 1.5,
// edges 1 and 4 become 1 and 6, a width of 5, while the width 3 alone would become 4.
CRect ScaleSize(const CRect& rect, double factor)
{
    return CRect(ScaleSize(rect.left, factor), ScaleSize(rect.top, factor), ScaleSize(rect.right, factor),
                 ScaleSize(rect.bottom, factor));
}

int FontHeightForPoints(int points)
{
    // -points * 96 / 72, halves rounded away from zero.
    const long long numerator = -static_cast<long long>(points) * 96;
    // Integer division drops the fraction, so half the divisor is added first, with the sign of
    // the numerator. For 8 points: -768 - 36 = -804, and -804 / 72 gives -11. The long long keeps
    // the product from overflowing for large sizes.
    const long long quotient = (numerator + (numerator < 0 ? -36 : 36)) / 72;
    return int(quotient);
}

void ModelSettings::Reset()
{
    Reset(EmptyProfile());
}

// Starts from a freshly constructed object, so nothing of the earlier settings survives. The order
// matters further down: some values are taken from others set before them, and the linked limits
// need both of their values already read.
void ModelSettings::Reset(const ProfileService& profile)
{
    *this = ModelSettings();

    PoliceTexte = DefaultFont(14, FW_BOLD, true);
    PoliceTitreEntite = DefaultFont(14, FW_BOLD, false);
    PoliceTitreRelation = DefaultFont(13, FW_BOLD, false);
    PoliceNomLien = DefaultFont(12, 0, true);
    PoliceLienIllustration = DefaultFont(12, 0, true);
    PoliceRubriqueRelation = DefaultFont(12, 0, false);
    PoliceRubriqueEntite = DefaultFont(12, 0, false);
    PoliceCardinalite = DefaultFont(12, 0, false);
    PoliceAutresTextes = DefaultFont(10, 0, false);
    PoliceTypeRelation = DefaultFont(8, 0, true);
    PoliceTypeEntite = DefaultFont(8, 0, true);
    PoliceScriptLDD = DefaultFont(10, 0, false);
    PoliceRetro = DefaultFont(10, 0, false);

    nVersion = MODEL_FILE_VERSION;
    EpaisseurContourTexte = 1;
    EpaisseurContourEntite = 1;
    EpaisseurContourRelation = 1;
    EpaisseurLien = 1;
    // COLORREF values are written blue, green, red from the highest byte down: 0x80FFFF is full
    // red and green with half blue, a light yellow, and 0x0000FF is red.
    CouleurFondTexte = 0xF0F0F0;
    CouleurFondCorpsEntite = 0x80FFFF;
    CouleurFondCorpsRelation1 = 0xFFFF00;
    CouleurPoliceTexte = kTextColour;
    CouleurPoliceTitreEntite = kTextColour;
    CouleurPoliceTitreRelation = kTextColour;
    CouleurPoliceNomLien = kTextColour;
    Reserve1 = 10;
    EpaisseurOmbreTexte = 5;
    CouleurOmbreTexte = 0xC0C0C0;
    EpaisseurOmbreEntite = 5;
    CouleurOmbreEntite = 0xC0C0C0;
    EpaisseurOmbreRelation = 5;
    CouleurOmbreRelation = 0xC0C0C0;
    CouleurPoliceRubriqueEntite = kTextColour;
    CouleurPoliceRubriqueRelation = kTextColour;
    CouleurPoliceCardinalite = kTextColour;
    CouleurPoliceTypeEntite = 0x808080;
    CouleurPoliceTypeRelation = 0x808080;
    CouleurClasseUML = 0xF0FFFF;
    CouleurHeritage = 0x00C0C0;
    CouleurContrainte = 0x00C0C0;
    CouleurCif = 0x0000FF;
    CouleurRegle = 0x00E0E0;
    CouleurFondCorpsRelationN = 0xFFF700;
    CouleurModeleExterne = 0xFFFFFF;

    CrayonEpaisseur = 1;
    TraitEpaisseur = 1;
    FlecheEpaisseur = 1;
    RectangleEpaisseur = 1;
    RectangleEpaisseurOmbre = 5;
    RectangleCouleurOmbre = 0xC0C0C0;
    RectangleAfficherContour = 1;
    RectangleCouleurFond = 0xFFFFFF;
    EllipseEpaisseur = 1;
    EllipseEpaisseurOmbre = 5;
    EllipseCouleurOmbre = 0xC0C0C0;
    EllipseAfficherContour = 1;
    EllipseCouleurFond = 0xFFFFFF;
    ImageEpaisseur = 1;
    ImageCouleurOmbre = 0xC0C0C0;
    ImageCouleurFond = 0xFFFFFF;

    CouleurTableMLD = 0xC0C0C0;

    TitrePoliceParDefaut = 1;
    // A copy of the font set above, so it has to follow that assignment; later changes to either
    // font leave the other alone.
    TitrePolice = PoliceTitreRelation;
    TitreAlignementH = 6;
    TitreAlignementV = 6;
    TitreContourParDefaut = 1;
    TitreAfficherContour = 1;
    TitreEpaisseurParDefaut = 1;
    TitreEpaisseur = 1;
    TitreCouleurContourParDefaut = 1;
    TitreArrondiParDefaut = 1;
    TitreOmbreParDefaut = 1;
    TitreEpaisseurOmbre = 5;
    TitreCouleurOmbreParDefaut = 1;
    TitreCouleurOmbre = 0xC0C0C0;
    TitreFondParDefaut = 1;
    TitreAfficherFond = 1;
    TitreCouleurFondParDefaut = 1;
    TitreCouleurFond = 0xF0F0F0;

    CouleurTexteAutresLiens = kTextColour;
    CouleurPoliceAutresTextes = kTextColour;
    TailleFleche = 1;
    FormeFleche = 30;
    CouleurFondTitreEntite = 0x80DFFF;
    CouleurFondTitreRelation1 = 0xFFFF00;
    CouleurFondTitreRelationN = 0xFFD700;
    CassureArrondie = 30;
    CouleurCleEtrangere = 0xFF0000;
    CouleurAscenseur = 0xD2D2D2;
    ZoomMLD = 100;
    ZoomLDD = 100;
    // Each width takes one byte, so none can exceed 255.
    const std::uint8_t widths[12] = {40, 122, 122, 134, 73, 60, 125, 125, 152, 73, 60, 0};
    std::memcpy(LargeursColonnes, widths, sizeof widths);
    GroupesProprietesOuverts = 255;

    // Preferences. A profile is edited by hand, so every value read is brought into the
    // range its setting keeps: numbers are clamped, unknown choice codes give the first
    // choice.
    const auto readInt = [&](const char* section, const char* key, int defaultValue) {
        return ReadProfileInt(profile, QLatin1String(section), QLatin1String(key), defaultValue);
    };
    const auto readBool = [&](const char* section, const char* key, bool defaultValue) {
        return ReadProfileBool(profile, QLatin1String(section), QLatin1String(key), defaultValue)
            ? 1 : 0;
    };
    // A number outside its range moves to the nearest limit: a HauteurTitre of 500 is kept as 100
    // and one of 3 as 10, while a missing key gives 30.
    HauteurTitreEntite = Clamp(readInt("Entite", "HauteurTitre", 30), 10, 100);
    HauteurTitreRelation = Clamp(readInt("Relation", "HauteurTitre", 30), 10, 100);
    LargeurMiniEntite = Clamp(readInt("Entite", "LargeurMini", 60), 0, 200);
    HauteurMiniEntite = Clamp(readInt("Entite", "HauteurMini", 60), 0, 200);
    HauteurTouteRubriqueEntite = readBool("Entite", "HauteurTouteRubriqueEntite", true);
    HauteurAutoMaximumEntite = Clamp(readInt("Entite", "HauteurAutoMaximumEntite", 100), 10, 1000);
    HauteurEllipse = Clamp(readInt("Relation", "HauteurEllipse", 60), 0, 100);
    LargeurEllipse = Clamp(readInt("Relation", "LargeurEllipse", 60), 0, 100);
    // Codes are not clamped, since the nearest code would be an unrelated choice: with a last
    // choice of 1, a value of 7 gives 0.
    TexteArcQuelCote = Choice(readInt("Arc", "TexteArcQuelCote", 0), 1);
    ArcFormatIdRelatif = Choice(readInt("Arc", "ArcFormatIdRelatif", 0), 2);
    ArcFormatLienMLD = Choice(readInt("Arc", "ArcFormatLienMLD", 0), 1);
    UtilisationGras = Choice(readInt("Param", "UtilisationGras", 0), 1);
    NomContrainteCle = 0;
    PositionContrainteCle = 0;
    AfficherRubrique = readBool("Texte", "AfficherRubrique", true);
    AfficherType = readBool("Texte", "AfficherType", false);
    AfficherTitre = readBool("Texte", "AfficherTitre", true);
    AfficherFond = readBool("Titre", "AfficherFond", true);
    AfficherTrait = readBool("Titre", "AfficherTrait", true);
    HauteurLargeurArrondi = Clamp(readInt("Titre", "HauteurLargeurArrondi", 10), 0, 100);
    AfficherFlecheSiDF = Choice(readInt("Titre", "AfficherFlecheSiDF", 0), 2);
    AfficherTypeDansMLD = readBool("Param", "AfficherTypeDansMLD", true);
    AfficherFluxEntreRegle = readBool("Titre", "AfficherFluxEntreRegle", true);
    AfficherCascade = Choice(readInt("Param", "AfficherCascade", 0), 4);
    TypologieNomLogique = Choice(readInt("Param", "TypologieNomLogique", 0), 5);
    CifMultiCible = readBool("Param", "CifMultiCible", false);
    RetourOutilSelection = Choice(readInt("Param", "RetourOutilSelection", 0), 2);
    ProposerIndexCompose = readBool("Param", "ProposerIndexCompose", false);
    SuppressionAccents = readBool("Param", "SuppressionAccents", false);
    DiezeDansMLDGraphique = readBool("Param", "DiezeDansMLDGraphique", false);
    EpaississementSelection = readBool("Param", "EpaississementSelection", true);
    AffichageUMLSimplifie = readBool("Param", "AffichageUMLSimplifie", false);
    CommentaireDansScript = 0;
    IdentifiantAutomatique = 0;
    NatureType = 0;
    FormatSGBD = readInt("SGBD", "FormatSGBD", 0);
    // The accepted codes are not one continuous range, so Choice with its single upper limit
    // cannot check them.
    if (!((FormatSGBD >= 0 && FormatSGBD <= 8) || FormatSGBD == 20))
        FormatSGBD = 0;
    // The linked limits, as the setters keep them.
    HauteurTitreRelation = std::max(HauteurTitreRelation, HauteurEllipse / 2);
    // Both corrections only raise a value and stay inside the ranges above. A HauteurEllipse of
    // 100 lifts a title height of 30 to 50, and a HauteurMini of 200 lifts an automatic maximum of
    // 100 to 200. They must follow the reading of all four values.
    HauteurAutoMaximumEntite = std::max(HauteurAutoMaximumEntite, HauteurMiniEntite);

    WriteFixedText(MasqueCleEtrangere, QStringLiteral("[FK]"));
    ResolutionExport = 96;
    NbCopiesSauvegarde = 1;
}

void ModelSettings::ScaleSettings(double factor)
{
    // Only the sizes listed here and the heights of the fonts in kFonts are scaled; a new size
    // setting stays fixed unless it is added.
    std::int32_t* sizes[] = {
        &EpaisseurOmbreTexte, &EpaisseurOmbreEntite, &EpaisseurOmbreRelation,
        &HauteurTitreEntite, &HauteurTitreRelation, &LargeurMiniEntite, &HauteurMiniEntite,
        &HauteurEllipse, &LargeurEllipse, &HauteurLargeurArrondi,
        &EpaisseurContourTexte, &EpaisseurContourEntite, &EpaisseurContourRelation,
        &EpaisseurLien, &CassureArrondie,
    };
    for (std::int32_t* size : sizes)
        *size = ScaleSize(*size, factor);
    for (LOGFONTW ModelSettings::*font : kFonts)
        (this->*font).lfHeight = ScaleSize((this->*font).lfHeight, factor);
}

// An index outside the table gives 0 here and is ignored by the setter. Using sizeof as the number
// of columns holds only while an entry is one byte.
int ModelSettings::GetLargeurColonne(int index) const
{
    return index >= 0 && index < int(sizeof LargeursColonnes) ? LargeursColonnes[index] : 0;
}

void ModelSettings::SetLargeurColonne(int index, int width)
{
    // Without the clamp the conversion to a byte would wrap: 300 would be stored as 44 and not as
    // 255.
    if (index >= 0 && index < int(sizeof LargeursColonnes))
        LargeursColonnes[index] = std::uint8_t(Clamp(width, 0, 255));
}

// The result is a deep copy, so later changes to the settings do not reach it.
QByteArray ModelSettings::ToBytes() const
{
    return QByteArray(data(), qsizetype(kSize));
}

// Too short a block is refused before anything is written, so the settings stay as they were.
// Bytes beyond kSize are ignored.
bool ModelSettings::FromBytes(QByteArrayView bytes)
{
    if (bytes.size() < qsizetype(kSize))
        return false;
    // Writes straight over the object, which requires ModelSettings to stay trivially copyable and
    // its fields to keep their order and sizes; otherwise blocks saved earlier would load into the
    // wrong fields.
    std::memcpy(static_cast<void*>(this), bytes.data(), kSize);
    return true;
}

bool ModelSettings::operator==(const ModelSettings& other) const
{
    // Every byte of the block counts, including those after the terminator of a fixed text, so two
    // settings that read the same can still compare as different.
    return std::memcmp(data(), other.data(), kSize) == 0;
}

void DrawingMetrics::ScaleSettings(double factor)
{
    for (std::int32_t& entry : entries)
        entry = ScaleSize(entry, factor);
    // Stays fractional, unlike the integer entries, which go through the rounding of ScaleSize.
    floatMetric = float(double(floatMetric) * factor);
    lastInt = ScaleSize(lastInt, factor);
}
