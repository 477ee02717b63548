/*
 * Checks the settings block of a model: its defaults, its 2188-byte stored form, the values taken
 * from a user profile, and scaling. The stored form is tested through raw byte offsets, so a field
 * that moves or changes size is noticed even if reading and writing still agree with each other.
 * NewSettings and FromProfile build blocks without and with a profile, and small helpers read or
 * patch the bytes. Limits are tested where a profile is read, where column widths are set and
 * where texts enter fixed fields. The drawing metrics and the two size functions, ScaleSize and
 * FontHeightForPoints, have tables of their own.
 */
#include <gtest/gtest.h>

#include <QtEndian>

#include <climits>
#include <cmath>
#include <cstring>

#include "model/model_settings.h"
#include "support/fake_profile.h"

namespace {

// Reads a stored 32-bit integer as little-endian on any host and at any alignment. There is no
// bounds check, so the caller must make sure that four bytes follow the offset.
std::int32_t IntAt(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<std::int32_t>(bytes.constData() + offset);
}

// Takes a fixed number of UTF-16 units and does not stop at a zero, so callers can compare the
// terminator and the padding after a text as well. The offset is in bytes and the length in units
// of two bytes.
QString TextAt(const QByteArray& bytes, int offset, int units)
{
    QString text;
    for (int i = 0; i < units; ++i)
        text.append(QChar(qFromLittleEndian<char16_t>(bytes.constData() + offset + 2 * i)));
    return text;
}

// Overwrites bytes in place, without adding a terminator and without growing the array. The caller
// must leave room for two bytes per unit; leaving the terminator out is what lets a test build an
// overfull field.
void PutUnits(QByteArray& bytes, int offset, const QString& units)
{
    for (qsizetype i = 0; i < units.size(); ++i)
        qToLittleEndian<char16_t>(units.at(i).unicode(), bytes.data() + offset + 2 * i);
}

// Gives the defaults that no profile has touched, the reference block for most tests here.
ModelSettings NewSettings()
{
    ModelSettings settings;
    settings.Reset();
    return settings;
}

// Resets a block from a profile that holds only the given entries, so settings without an entry
// show their defaults.
ModelSettings FromProfile(const QHash<QString, QString>& values)
{
    FakeProfile profile;
    profile.values = values;
    ModelSettings settings;
    settings.Reset(profile);
    return settings;
}

} // namespace

// Fixes the default values together with their byte positions. The offsets are written as plain
// numbers on purpose: taken from the type itself, they would move along with a misplaced field and
// the test would still pass.
TEST(ModelSettings, NewBlockHoldsTheDefaultsAtTheirOffsets)
{
    const QByteArray bytes = NewSettings().ToBytes();
    // Stops the test if the size is wrong, because the reads below go to fixed offsets without
    // checking them.
    ASSERT_EQ(bytes.size(), 2188);
    // The block starts with the integer 0x33, lowest byte first.
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("33000000"));

    const struct { int offset; std::int32_t value; } ints[] = {
        {4, 1}, {16, 1}, {20, 0}, {36, 0xF0F0F0}, {40, 0x80FFFF}, {44, 0xFFFF00}, {52, 9},
        {436, 60}, {440, 60}, {444, 10}, {448, 0}, {452, 30}, {456, 60}, {460, 60},
        {468, 1}, {472, 0}, {476, 5}, {480, 0xC0C0C0}, {512, 0x808080}, {980, 1}, {988, 1},
        {1088, 0xF0FFFF}, {1092, 0x00C0C0}, {1100, 0x0000FF}, {1104, 0x00E0E0}, {1112, 1},
        {1116, 10}, {1144, 96}, {1148, 1}, {1156, 1}, {1172, 0xFFF700}, {1176, 0xFFFFFF},
        {1180, 1}, {1244, 5}, {1248, 0xC0C0C0}, {1260, 1}, {1268, 0xFFFFFF}, {1280, 5},
        {1304, 0xC0C0C0}, {1312, 1}, {1412, 6}, {1416, 6}, {1456, 5}, {1480, 0xF0F0F0},
        {1668, 9}, {1676, 1}, {1680, 30}, {1688, 0x80DFFF}, {1696, 0xFFD700}, {1704, 30},
        {1720, 30}, {1788, 0xFF0000}, {1808, 1}, {1816, 1}, {1820, 100}, {1824, 0xD2D2D2},
        {1828, 1}, {1836, 0}, {1840, 0xC0C0C0}, {1856, 0xFFFFFF}, {1860, 100}, {1864, 100},
        {1904, 255}, {2000, 0}, {2004, 0},
    };
    for (const auto& c : ints)
        EXPECT_EQ(IntAt(bytes, c.offset), c.value) << "offset " << c.offset;

    // Fonts at 96 dpi: 14 points -19, 13 points -17, 12 points -16, 10 points -13,
    // 8 points -11.
    const struct { int offset; std::int32_t height; std::int32_t weight; int italic; } fonts[] = {
        {68, -19, 700, 1},  {160, -19, 700, 0}, {252, -17, 700, 0}, {344, -16, 0, 1},
        {520, -16, 0, 0},   {612, -16, 0, 0},   {704, -16, 0, 0},   {796, -11, 0, 1},
        {888, -11, 0, 1},   {992, -13, 0, 0},   {1316, -17, 700, 0}, {1484, -16, 0, 1},
        {1576, -13, 0, 0},  {1908, -13, 0, 0},
    };
    // Each font is a LOGFONTW of 92 bytes, which is why the first four stand at 68, 160, 252 and
    // 344. Within it the height is at 0, the weight at 16, the italic flag at 20, the four bytes
    // for precision, quality and pitch at 24, and the face name at 28.
    for (const auto& f : fonts) {
        EXPECT_EQ(IntAt(bytes, f.offset), f.height) << "font at " << f.offset;
        EXPECT_EQ(IntAt(bytes, f.offset + 16), f.weight) << "font at " << f.offset;
        EXPECT_EQ(int(bytes.at(f.offset + 20)), f.italic) << "font at " << f.offset;
        EXPECT_EQ(bytes.mid(f.offset + 24, 4), QByteArray::fromHex("04000222")) << "font at " << f.offset;
        // Eight units cover the seven letters of the name and the terminating zero.
        EXPECT_EQ(TextAt(bytes, f.offset + 28, 8), QStringLiteral("Calibri") + QChar(0))
            << "font at " << f.offset;
    }

    // The mask field has 11 units: four for the text, the other seven zero.
    EXPECT_EQ(TextAt(bytes, 1120, 11), QStringLiteral("[FK]") + QString(7, QChar(0)));
    EXPECT_EQ(bytes.mid(1892, 12), QByteArray::fromHex("287a7a86493c7d7d98493c00"));
    // 42 bytes are the 21 units of the user's own identifier form, empty in a new block.
    EXPECT_EQ(bytes.mid(1724, 42), QByteArray(42, '\0'));
    // The last 180 bytes, from 2008 to the end at 2188, must be zero.
    EXPECT_EQ(bytes.mid(2008), QByteArray(180, '\0'));
}

// The block is filled with a non-zero byte before the reset. Comparing all bytes afterwards shows
// that nothing of the old content stays, not even in parts that no named field covers.
TEST(ModelSettings, ResetClearsWhateverTheBlockHeld)
{
    ModelSettings settings;
    // If the fill were refused, the comparison below would say nothing about clearing, so the test
    // stops here.
    ASSERT_TRUE(settings.FromBytes(QByteArray(2188, '\xAB')));
    settings.Reset();
    EXPECT_EQ(settings.ToBytes(), NewSettings().ToBytes());
}

// Each row sets one profile entry and checks one field. The text is converted first and the
// setting's rule is applied afterwards, so a faulty text can still end on a limit: "abc" reads as
// 0, which LargeurMini accepts but HauteurTitre raises to 10.
TEST(ModelSettings, ProfilePreferencesAreReadAndKeptInRange)
{
    using S = ModelSettings;
    // Pointers to members let one table serve many fields; they only fit fields of type
    // std::int32_t.
    const struct {
        const char* key;
        const char* value;
        std::int32_t S::*field;
        std::int32_t expected;
    } cases[] = {
        // Integers: leading zeros skipped, a text that is not a number reads 0, an empty
        // one the default; then the setting's range.
        {"Entite/LargeurMini", "007", &S::LargeurMiniEntite, 7},
        {"Entite/LargeurMini", "abc", &S::LargeurMiniEntite, 0},
        {"Entite/LargeurMini", "", &S::LargeurMiniEntite, 60},
        {"Entite/LargeurMini", "250", &S::LargeurMiniEntite, 200},
        {"Entite/LargeurMini", "-5", &S::LargeurMiniEntite, 0},
        {"Entite/HauteurTitre", "500", &S::HauteurTitreEntite, 100},
        {"Entite/HauteurTitre", "abc", &S::HauteurTitreEntite, 10},
        {"Relation/HauteurTitre", "40", &S::HauteurTitreRelation, 40},
        {"Relation/LargeurEllipse", "0100", &S::LargeurEllipse, 100},
        {"Entite/HauteurAutoMaximumEntite", "5000", &S::HauteurAutoMaximumEntite, 1000},
        {"Titre/HauteurLargeurArrondi", "101", &S::HauteurLargeurArrondi, 100},
        // Choice codes outside their list give the first choice.
        {"Arc/ArcFormatIdRelatif", "2", &S::ArcFormatIdRelatif, 2},
        {"Arc/ArcFormatIdRelatif", "3", &S::ArcFormatIdRelatif, 0},
        {"Arc/TexteArcQuelCote", "-1", &S::TexteArcQuelCote, 0},
        {"Titre/AfficherFlecheSiDF", "2", &S::AfficherFlecheSiDF, 2},
        {"Param/AfficherCascade", "5", &S::AfficherCascade, 0},
        {"Param/TypologieNomLogique", "5", &S::TypologieNomLogique, 5},
        {"Param/RetourOutilSelection", "7", &S::RetourOutilSelection, 0},
        {"SGBD/FormatSGBD", "08", &S::FormatSGBD, 8},
        {"SGBD/FormatSGBD", "20", &S::FormatSGBD, 20},
        {"SGBD/FormatSGBD", "9", &S::FormatSGBD, 0},
        // Yes/no: "oui", "true", "vrai" in any case; any other text is no.
        {"Texte/AfficherType", "Oui", &S::AfficherType, 1},
        {"Param/CifMultiCible", "VRAI", &S::CifMultiCible, 1},
        {"Param/SuppressionAccents", "tRuE", &S::SuppressionAccents, 1},
        {"Texte/AfficherTitre", "non", &S::AfficherTitre, 0},
        {"Texte/AfficherTitre", "1", &S::AfficherTitre, 0},
        {"Texte/AfficherTitre", "", &S::AfficherTitre, 1},
        {"Titre/AfficherFluxEntreRegle", "no", &S::AfficherFluxEntreRegle, 0},
        {"Entite/HauteurTouteRubriqueEntite", "non", &S::HauteurTouteRubriqueEntite, 0},
        // A new document reads this switch from "Entite", not "Param".
        {"Param/HauteurTouteRubriqueEntite", "non", &S::HauteurTouteRubriqueEntite, 1},
    };
    // Every case gets a block and a profile of its own, so no entry carries over from one row to
    // the next.
    for (const auto& c : cases) {
        const ModelSettings settings = FromProfile({{QString::fromUtf8(c.key), QString::fromUtf8(c.value)}});
        EXPECT_EQ(settings.*c.field, c.expected) << c.key << " = \"" << c.value << '"';
    }
}

// Limits that tie two settings together must also hold when the profile gives only one of them, or
// gives two that contradict each other. The default title height of 30 is below half of 90, so it
// is raised to 45.
TEST(ModelSettings, LinkedLimitsHoldAfterReadingTheProfile)
{
    // An ellipse of 90 needs a title of at least 45.
    EXPECT_EQ(FromProfile({{"Relation/HauteurEllipse", "90"}}).HauteurTitreRelation, 45);
    // The automatic maximum height is never below the minimum height.
    const ModelSettings settings = FromProfile(
        {{"Entite/HauteurMini", "150"}, {"Entite/HauteurAutoMaximumEntite", "5"}});
    // The profile's minimum of 150 is kept, and its maximum of 5 is raised to meet it.
    EXPECT_EQ(settings.HauteurMiniEntite, 150);
    EXPECT_EQ(settings.HauteurAutoMaximumEntite, 150);
}

// These three settings start from fixed defaults even if a profile has entries for them. The 300
// would be a legal export resolution, so the 96 does not come from a range check.
TEST(ModelSettings, ProfileNeverTouchesTheFixedDefaults)
{
    const ModelSettings settings = FromProfile({{"Param/NomContrainteCle", "2"},
                                                {"Param/CommentaireDansScript", "3"},
                                                {"Param/ResolutionExport", "300"}});
    EXPECT_EQ(settings.NomContrainteCle, 0);
    EXPECT_EQ(settings.CommentaireDansScript, 0);
    EXPECT_EQ(settings.ResolutionExport, 96);
}

// The product is cut towards zero, and one is added only if the fraction left is greater than one
// half. Callers rely on an exact half going down and on negative sizes never being corrected.
TEST(ModelSettings, ScaleSizeTruncatesAndAddsOneAboveOneHalf)
{
    // 5 x 1.5 is 7.5, and an exact half gives 7. 11 x 0.25 is 2.75, so 2 becomes 3, while -2.75
    // stays at -2 because its fraction is negative. Products outside the int range stop at INT_MAX
    // or INT_MIN, and a factor that is not a number gives 0.
    const struct { int value; double factor; int expected; } cases[] = {
        {5, 0.5, 2}, {5, 1.5, 7}, {60, 1.5, 90}, {-19, 1.5, -28}, {11, 0.25, 3},
        {-11, 0.25, -2}, {7, 1.0, 7}, {0, 3.0, 0}, {INT_MAX, 2.0, INT_MAX},
        {INT_MIN, 2.0, INT_MIN}, {3, std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleSize(c.value, c.factor), c.expected) << c.value << " x " << c.factor;
}

// Scaling works on a chosen list of sizes. A size added to the settings has to be placed on the
// right side of this line, because the values checked in the second half keep their defaults at
// any factor.
TEST(ModelSettings, ScaleSettingsScalesTheSizesOnly)
{
    ModelSettings settings = NewSettings();
    settings.ScaleSettings(1.5);
    // 5 x 1.5 is 7.5, which ScaleSize turns into 7. The link thickness below goes from 1 to 1.5
    // and so stays 1.
    EXPECT_EQ(settings.EpaisseurOmbreTexte, 7);
    EXPECT_EQ(settings.EpaisseurOmbreRelation, 7);
    EXPECT_EQ(settings.LargeurMiniEntite, 90);
    EXPECT_EQ(settings.HauteurTitreRelation, 45);
    EXPECT_EQ(settings.LargeurEllipse, 90);
    EXPECT_EQ(settings.HauteurLargeurArrondi, 15);
    EXPECT_EQ(settings.EpaisseurLien, 1);
    EXPECT_EQ(settings.CassureArrondie, 45);
    // Font heights are negative and pass through the same function: -19 x 1.5 is -28.5, cut to
    // -28.
    EXPECT_EQ(settings.PoliceTexte.lfHeight, -28);
    EXPECT_EQ(settings.PoliceRetro.lfHeight, -19);   // -19.5
    EXPECT_EQ(settings.PoliceTypeEntite.lfHeight, -16); // -16.5
    // Not sizes of the list: kept.
    EXPECT_EQ(settings.TitrePolice.lfHeight, -17);
    // These two shadows have the same default of 5 as the two scaled above, but are not scaled.
    EXPECT_EQ(settings.TitreEpaisseurOmbre, 5);
    EXPECT_EQ(settings.RectangleEpaisseurOmbre, 5);
    EXPECT_EQ(settings.ResolutionExport, 96);
    EXPECT_EQ(settings.FormeFleche, 30);
    EXPECT_EQ(settings.HauteurAutoMaximumEntite, 100);

    // The metrics scale by the same rule: entry 1 goes from 10 to 15, entry 33 stays at 1 and
    // entry 38 goes from 5 to 7. The float metric is not rounded and becomes 7.5.
    DrawingMetrics metrics;
    metrics.ScaleSettings(1.5);
    EXPECT_EQ(metrics.Entry(1), 15);
    EXPECT_EQ(metrics.Entry(3), 9);
    EXPECT_EQ(metrics.Entry(4), 3);
    EXPECT_EQ(metrics.Entry(33), 1);
    EXPECT_EQ(metrics.Entry(35), 60);
    EXPECT_EQ(metrics.Entry(38), 7);
    EXPECT_FLOAT_EQ(metrics.floatMetric, 7.5f);
    EXPECT_EQ(metrics.lastInt, 6);
}

// The entries are numbered from 1 to 38, hence the n - 1 when the table is read.
TEST(ModelSettings, DrawingMetricsDefaults)
{
    const DrawingMetrics metrics;
    const int expected[38] = {10, 12, 6, 2, 10, 5, 9, 11, 12, 17, 12, 15, 8, 10, 10, 10, 10, 8, 8,
                              14, 10, 20, 14, 17, 13, 17, 13, 10, 5, 5, 5, 10, 1, 1, 40, 10, 10, 5};
    for (int n = 1; n <= 38; ++n)
        EXPECT_EQ(metrics.Entry(n), expected[n - 1]) << "entry " << n;
    // Numbers just outside the range give 0 and do not read past the entries.
    EXPECT_EQ(metrics.Entry(0), 0);
    EXPECT_EQ(metrics.Entry(39), 0);
    EXPECT_EQ(metrics.Entry(DrawingMetrics::TypeColumnGap), 10);
    EXPECT_FLOAT_EQ(metrics.floatMetric, 5.0f);
    EXPECT_EQ(metrics.lastInt, 4);
}

// Text fields read from bytes may lack their terminator. Reading must then stop one unit before
// the end of the field, since the last unit is meant for the zero, and must not run on into the
// field behind it.
TEST(ModelSettings, FixedTextsAreReadWithinTheirField)
{
    // Fields from a file that fill their whole room, terminator included, and are followed
    // by more text: the reading stops at the field's last character.
    QByteArray bytes = NewSettings().ToBytes();
    // Eleven letters fill the mask field to its end, and the B lands in the bytes that follow it.
    PutUnits(bytes, 1120, QString(11, QLatin1Char('A')) + QLatin1Char('B'));
    // The identifier form takes 42 bytes, so the second half of the mask starts at 1766, directly
    // behind it. The C's and D's fill both fields completely, and a reader that looked for a zero
    // would join them.
    PutUnits(bytes, 1724, QString(21, QLatin1Char('C')) + QString(11, QLatin1Char('D')));
    PutUnits(bytes, 1792, QStringLiteral("xyzq"));
    PutUnits(bytes, 1872, QStringLiteral("uvwq"));
    ModelSettings settings;
    ASSERT_TRUE(settings.FromBytes(bytes));
    // Ten of the eleven stored letters come back, because the unit kept for the terminator is not
    // part of the text.
    EXPECT_EQ(settings.GetMasqueCleEtrangere(), QString(10, QLatin1Char('A')));
    EXPECT_EQ(settings.GetIdentifiantPersonnalise(), QString(20, QLatin1Char('C')));
    EXPECT_EQ(settings.GetMasqueCleEtrangereSuite(), QString(10, QLatin1Char('D')));
    EXPECT_EQ(settings.GetCaracteresProtection(), QStringLiteral("xy"));
    EXPECT_EQ(settings.GetCaracteresMasquage(), QStringLiteral("uv"));
}

// The writer has to keep two rules: a text never takes the last unit, and the units behind it are
// set to zero.
TEST(ModelSettings, FixedTextsAreCutToTheirRoomAndCleared)
{
    ModelSettings settings = NewSettings();
    ModelSettings::WriteFixedText(settings.MasqueCleEtrangere, QStringLiteral("ABCDEFGHIJKLMNO"));
    EXPECT_EQ(settings.GetMasqueCleEtrangere(), QStringLiteral("ABCDEFGHIJ"));
    // Eleven units hold at most ten letters; of the fifteen given, the last five are dropped and
    // unit 10 stays zero.
    EXPECT_EQ(settings.MasqueCleEtrangere[10], u'\0');
    // A one-letter text over a ten-letter one: the bytes are checked, not the getter, because old
    // letters behind the terminator would not show in the text but would still be saved.
    ModelSettings::WriteFixedText(settings.MasqueCleEtrangere, QStringLiteral("é"));
    EXPECT_EQ(settings.ToBytes().mid(1120, 22), QByteArray::fromHex("e900") + QByteArray(20, '\0'));
    ModelSettings::WriteFixedText(settings.CaracteresProtection, QStringLiteral("\"\"\""));
    EXPECT_EQ(settings.GetCaracteresProtection(), QStringLiteral("\"\""));
}

// A column width is stored in one byte, so it is limited to 0 to 255 and must not wrap around. The
// valid column numbers are 0 to 11.
TEST(ModelSettings, ColumnWidthsAreClampedToOneByte)
{
    ModelSettings settings = NewSettings();
    settings.SetLargeurColonne(0, 300); // not 300 & 0xFF = 44
    settings.SetLargeurColonne(1, -5);
    settings.SetLargeurColonne(2, 200);
    EXPECT_EQ(settings.GetLargeurColonne(0), 255);
    EXPECT_EQ(settings.GetLargeurColonne(1), 0);
    EXPECT_EQ(settings.GetLargeurColonne(2), 200);

    // The whole block is compared after the two writes, so a write that landed in a neighbouring
    // field would be noticed too.
    const QByteArray before = settings.ToBytes();
    settings.SetLargeurColonne(12, 50);
    settings.SetLargeurColonne(-1, 50);
    EXPECT_EQ(settings.ToBytes(), before);
    EXPECT_EQ(settings.GetLargeurColonne(12), 0);
    EXPECT_EQ(settings.GetLargeurColonne(-1), 0);
}

// Reading needs at least 2188 bytes, uses that many and ignores what follows, so a block can be
// read from the front of longer data.
TEST(ModelSettings, FromBytesTakesExactlyOneBlock)
{
    ModelSettings settings = NewSettings();
    // A value other than the default makes sure that a read that did nothing cannot pass for a
    // good one.
    settings.FormatSGBD = 20;
    const QByteArray stored = settings.ToBytes();

    ModelSettings read;
    ASSERT_TRUE(read.FromBytes(stored + QByteArray("trailing")));
    EXPECT_EQ(read, settings);
    EXPECT_EQ(read.FormatSGBD, 20);

    // A short block is refused and changes nothing.
    const ModelSettings kept = NewSettings();
    // The target is put back to the defaults, where the database code is 0, while the refused
    // bytes hold 20. A read that copied part of the block before failing would therefore show in
    // the comparison.
    read = kept;
    EXPECT_FALSE(read.FromBytes(stored.left(2187)));
    EXPECT_EQ(read, kept);
}

// Converts points to pixels at 96 dpi with a negative sign, the LOGFONT way of giving a character
// height. 14 points are 14 x 96 / 72 = 18.67, so -19; 13 points are 17.33, so -17; 9 points are
// exactly 12. A negative size turns positive: -3 gives 4.
TEST(ModelSettings, FontHeightForPointsRoundsHalvesAwayFromZero)
{
    const struct { int points; int height; } cases[] = {
        {14, -19}, {13, -17}, {12, -16}, {10, -13}, {8, -11}, {9, -12}, {0, 0}, {-3, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FontHeightForPoints(c.points), c.height) << c.points;
}
