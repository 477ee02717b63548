/*
 * Checks how the fonts and colours of the settings turn into numbered text styles, and how font
 * heights turn into twips. The tests build settings, compute the four heights from them and ask
 * GetTextStyle for a style by number. Comparing default settings with marked ones shows which
 * parts of a style follow a font or colour setting and which are fixed. Further tests cover the
 * exact bold weight, numbers outside the table and a face name without a terminator.
 */
#include <gtest/gtest.h>

#include <climits>

#include "model/model_settings.h"
#include "model/output_styles.h"

namespace {

ModelSettings NewSettings()
{
    ModelSettings settings;
    settings.Reset();
    return settings;
}

// Settings whose four style fonts are bold, italic and underlined, each in its own colour,
// so that a style's "own" switches and colour source show.
ModelSettings MarkedSettings()
{
    ModelSettings settings = NewSettings();
    for (LOGFONTW* font : {&settings.PoliceTitreEntite, &settings.PoliceRubriqueEntite,
                           &settings.PoliceTypeEntite, &settings.PoliceScriptLDD}) {
        font->lfWeight = FW_BOLD;
        font->lfItalic = 1;
        font->lfUnderline = 1;
    }
    // Only the script font gets another face, so "Courier New" in a result shows that the style
    // draws on that font.
    ModelSettings::WriteFixedText(settings.PoliceScriptLDD.lfFaceName, QStringLiteral("Courier New"));
    settings.CouleurPoliceTitreEntite = 0x000011;
    settings.CouleurPoliceRubriqueEntite = 0x000022;
    settings.CouleurPoliceTypeEntite = 0x000033;
    settings.CouleurPoliceScriptLDD = 0x000044;
    // This colour belongs to no font: style 4 takes it while its size and face come from a font.
    settings.CouleurCleEtrangere = 0x000055;
    return settings;
}

TextStyle StyleOf(const ModelSettings& settings, int number)
{
    TextStyle style;
    // A failed lookup is reported with its number but doesn't stop the test; the caller then
    // compares a style that was never filled in.
    EXPECT_TRUE(GetTextStyle(settings, ComputeTwipsHeights(settings), number, style)) << number;
    return style;
}

} // namespace

TEST(OutputStyles, TwipsHeightsAtNinetySixDpi)
{
    // At 96 dpi a pixel is 1440 / 96 = 15 twips, and the result is rounded to whole points of 20
    // twips. Height -19 gives 285, or 14.25 points, hence 280; -13 gives 195, or 9.75 points,
    // hence 200; -2 gives 30, exactly 1.5 points, which goes up to 40.
    const struct { std::int32_t lfHeight; int twips; } cases[] = {
        {-16, 240}, {-19, 280}, {-11, 160}, {-13, 200}, {-2, 40}, {0, 0},
        // A positive height is taken by its size; a huge one saturates.
        {16, 240}, {INT_MIN, INT_MAX},
    };
    for (const auto& c : cases) {
        LOGFONTW font;
        font.lfHeight = c.lfHeight;
        EXPECT_EQ(FontHeightTwips(font), c.twips) << c.lfHeight;
    }
    const TwipsHeights expected = {280, 240, 160, 200}; // title, attribute, type, script
    EXPECT_EQ(ComputeTwipsHeights(NewSettings()), expected);
}

TEST(OutputStyles, StylesResolveAgainstTheSettingsFonts)
{
    const ModelSettings plain = NewSettings();
    const ModelSettings marked = MarkedSettings();
    const QString calibri = QStringLiteral("Calibri");
    const QString courier = QStringLiteral("Courier New");
    // A style's two rows, where both exist, show what follows the settings. Style 4 goes from
    // 0xFF0000 to 0x55 but keeps its switches, so only its colour follows. Style 22 turns italic
    // with the marked font yet never bold, so its bold switch is fixed.
    const struct {
        int number;
        bool marked;
        TextStyle expected;
    } cases[] = {
        // Own switches follow the font: the default title font is bold, not italic.
        {1, false, {true, false, false, calibri, 280, 9, false}},
        {1, true, {true, true, false, calibri, 280, 0x11, false}},
        {7, false, {false, false, false, calibri, 240, 9, false}},
        {7, true, {true, true, false, calibri, 240, 0x22, false}},
        // Fixed switches ignore the font.
        {2, true, {true, false, true, calibri, 240, 0x22, false}},
        {4, false, {false, true, false, calibri, 240, 0xFF0000, false}},
        {4, true, {false, true, false, calibri, 240, 0x55, false}},
        {9, false, {true, false, false, calibri, 240, 9, false}},
        {10, false, {false, true, false, calibri, 160, 0x808080, false}},
        {10, true, {true, true, true, calibri, 160, 0x33, false}},
        {12, true, {true, false, true, calibri, 240, 0x0000FF, false}},
        {13, false, {true, false, false, calibri, 240, 0x0080FF, false}},
        {14, true, {true, false, false, calibri, 240, 0x000000, false}},
        {16, false, {true, false, false, calibri, 160, 0xFF0000, true}},
        {19, true, {false, true, false, calibri, 240, 0x0000FF, false}},
        {22, false, {false, false, false, calibri, 200, 0, false}},
        {22, true, {false, true, true, courier, 200, 0x44, false}},
        {23, false, {true, false, false, calibri, 200, 0, false}},
        {24, true, {true, true, true, courier, 200, 0x0000FF, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyleOf(c.marked ? marked : plain, c.number), c.expected)
            << "style " << c.number << (c.marked ? " (marked fonts)" : "");
}

TEST(OutputStyles, OnlyWeightSevenHundredIsTheTitleFontsOwnBold)
{
    ModelSettings settings = NewSettings();
    const struct { std::int32_t weight; bool bold; } cases[] = {
        {700, true}, {600, false}, {800, false}, {0, false}};
    for (const auto& c : cases) {
        // Only the weight changes between cases. The test is for equality with 700, not a
        // threshold: 800 is heavier and still doesn't count as bold.
        settings.PoliceTitreEntite.lfWeight = c.weight;
        EXPECT_EQ(StyleOf(settings, 1).bold, c.bold) << c.weight;
    }
}

TEST(OutputStyles, NumbersOutsideTheTableLeaveTheRecordAlone)
{
    const ModelSettings settings = NewSettings();
    const TwipsHeights heights = ComputeTwipsHeights(settings);
    // Styles run from 1 to 24, so 0 and 25 are the nearest numbers outside on each side.
    for (int number : {0, 25, -1, INT_MAX}) {
        // Each field gets a recognisable value first, so that a lookup which clears or partly
        // fills the record before refusing the number is noticed.
        TextStyle style{true, true, true, QStringLiteral("prepared"), 77, 0x123456, true};
        const TextStyle before = style;
        EXPECT_FALSE(GetTextStyle(settings, heights, number, style)) << number;
        EXPECT_EQ(style, before) << number;
    }
}

TEST(OutputStyles, FaceNameWithoutTerminatorIsReadWithinTheFont)
{
    ModelSettings settings = NewSettings();
    // All 32 units are filled, leaving no zero to end the name. The result must have 31 letters:
    // reading stops at the last unit, which is reserved for the terminator, instead of running on
    // into the next fields.
    for (char16_t& unit : settings.PoliceRubriqueEntite.lfFaceName)
        unit = u'Z';
    EXPECT_EQ(StyleOf(settings, 2).faceName, QString(31, QLatin1Char('Z')));
}
