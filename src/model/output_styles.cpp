/*
 * Turns a style number into a concrete character style by combining a row of the fixed style table
 * with fonts and colours from the document's settings. ComputeTwipsHeights converts the four font
 * heights once, and GetTextStyle then takes that array for each lookup. The heights must therefore
 * be computed again when the settings' fonts change, or styles pair new faces with old sizes.
 */
#include "model/output_styles.h"

#include <climits>
#include <cstdlib>

#include "model/model_settings.h"

namespace {

// Returns a reference into `settings`, valid only as long as that object lives. Script leaves the
// switch to reach the final return, which also serves any value outside the enumeration.
const LOGFONTW& FontOf(const ModelSettings& settings, StyleFont font)
{
    switch (font) {
    case StyleFont::Title:
        return settings.PoliceTitreEntite;
    case StyleFont::Attribute:
        return settings.PoliceRubriqueEntite;
    case StyleFont::Type:
        return settings.PoliceTypeEntite;
    case StyleFont::Script:
        break;
    }
    return settings.PoliceScriptLDD;
}

COLORREF FontColourOf(const ModelSettings& settings, StyleFont font)
{
    switch (font) {
    case StyleFont::Title:
        return settings.CouleurPoliceTitreEntite;
    case StyleFont::Attribute:
        return settings.CouleurPoliceRubriqueEntite;
    case StyleFont::Type:
        return settings.CouleurPoliceTypeEntite;
    case StyleFont::Script:
        break;
    }
    return settings.CouleurPoliceScriptLDD;
}

// `own` is the font's own attribute and counts only for Own; Yes and No override it.
bool Resolve(StyleSwitch value, bool own)
{
    return value == StyleSwitch::Yes || (value == StyleSwitch::Own && own);
}

} // namespace

int FontHeightTwips(const LOGFONTW& font)
{
    // Font heights are stored negative (character height); a positive height from some
    // other source is taken by its size rather than giving a negative text height.
    const long long pixels = std::llabs(static_cast<long long>(font.lfHeight));
    // Adding 48, half the divisor, rounds to the nearest point: a height of -13 gives (936 + 48) /
    // 96 = 10 points, hence 200 twips.
    const long long points = (72 * pixels + 48) / 96;
    const long long twips = points * 20;
    return twips > INT_MAX ? INT_MAX : int(twips);
}

TwipsHeights ComputeTwipsHeights(const ModelSettings& settings)
{
    TwipsHeights heights{};
    for (StyleFont font : {StyleFont::Title, StyleFont::Attribute, StyleFont::Type, StyleFont::Script})
        heights[std::size_t(font)] = FontHeightTwips(FontOf(settings, font));
    return heights;
}

bool GetTextStyle(const ModelSettings& settings, const TwipsHeights& heights, int styleNumber,
                  TextStyle& style)
{
    if (styleNumber < 1 || styleNumber > kOutputStyleCount)
        return false;
    // Style numbers start at 1 and rows at 0, so style 24 reads row 23.
    const OutputStyleRow& row = kOutputStyles[std::size_t(styleNumber - 1)];
    const LOGFONTW& font = FontOf(settings, row.font);
    // Only a weight of exactly 700 counts as the font's own bold.
    style.bold = Resolve(row.bold, font.lfWeight == FW_BOLD);
    style.italic = Resolve(row.italic, font.lfItalic != 0);
    style.underline = Resolve(row.underline, font.lfUnderline != 0);
    style.faceName = ModelSettings::ReadFixedText(font.lfFaceName);
    style.heightTwips = heights[std::size_t(row.font)];
    switch (row.colourSource) {
    case StyleColour::FontColour:
        style.colour = FontColourOf(settings, row.font);
        break;
    case StyleColour::ForeignKey:
        style.colour = settings.CouleurCleEtrangere;
        break;
    case StyleColour::Fixed:
        style.colour = row.fixedColour;
        break;
    }
    style.raised = row.raised;
    return true;
}
