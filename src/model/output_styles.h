#pragma once
// Character styles of the textual logical model, the SQL script and the logical-model rows
// of element texts. A style number 1..24 names a row of a fixed table; the row takes its
// face, height and colours from four fonts of the document's settings. The table is the
// only source: the output panes map the resolved style to their own character formats.
#include <QString>

#include <array>
#include <cstdint>

#include "platform/gdi_types.h"

struct ModelSettings;

// Which settings font a style uses; also the index into TwipsHeights.
enum class StyleFont : std::uint8_t {
    Title = 0,     // PoliceTitreEntite
    Attribute = 1, // PoliceRubriqueEntite
    Type = 2,      // PoliceTypeEntite
    Script = 3,    // PoliceScriptLDD
};

// A bold, italic or underline switch of a style: off, on, or as the font has it.
enum class StyleSwitch : std::uint8_t { No, Yes, Own };

// Where a style's colour comes from.
enum class StyleColour : std::uint8_t {
    FontColour, // the colour setting of the style's font
    ForeignKey, // CouleurCleEtrangere
    Fixed,      // the row's own colour
};

struct OutputStyleRow {
    StyleSwitch bold;
    StyleSwitch italic;
    StyleSwitch underline;
    StyleFont font;
    StyleColour colourSource;
    COLORREF fixedColour;
    bool raised; // drawn with a small upward offset
};

constexpr int kOutputStyleCount = 24;
constexpr COLORREF kStyleRed = 0x0000FF;
constexpr COLORREF kStyleOrange = 0x0080FF;
constexpr COLORREF kStyleBlack = 0x000000;
constexpr COLORREF kStyleBlue = 0xFF0000;

// Row i describes style number i + 1.
inline constexpr std::array<OutputStyleRow, kOutputStyleCount> kOutputStyles = {{
    /*  1 */ {StyleSwitch::Own, StyleSwitch::Own, StyleSwitch::No, StyleFont::Title, StyleColour::FontColour, 0, false},
    /*  2 */ {StyleSwitch::Yes, StyleSwitch::No, StyleSwitch::Yes, StyleFont::Attribute, StyleColour::FontColour, 0, false},
    /*  3 */ {StyleSwitch::Yes, StyleSwitch::Yes, StyleSwitch::Yes, StyleFont::Attribute, StyleColour::ForeignKey, 0, false},
    /*  4 */ {StyleSwitch::No, StyleSwitch::Yes, StyleSwitch::No, StyleFont::Attribute, StyleColour::ForeignKey, 0, false},
    /*  5 */ {StyleSwitch::Yes, StyleSwitch::Yes, StyleSwitch::No, StyleFont::Attribute, StyleColour::ForeignKey, 0, false},
    /*  6 */ {StyleSwitch::Yes, StyleSwitch::Yes, StyleSwitch::No, StyleFont::Attribute, StyleColour::ForeignKey, 0, false},
    /*  7 */ {StyleSwitch::Own, StyleSwitch::Own, StyleSwitch::No, StyleFont::Attribute, StyleColour::FontColour, 0, false},
    /*  8 */ {StyleSwitch::Yes, StyleSwitch::Own, StyleSwitch::No, StyleFont::Attribute, StyleColour::FontColour, 0, false},
    /*  9 */ {StyleSwitch::Yes, StyleSwitch::Own, StyleSwitch::No, StyleFont::Attribute, StyleColour::FontColour, 0, false},
    /* 10 */ {StyleSwitch::Own, StyleSwitch::Own, StyleSwitch::Own, StyleFont::Type, StyleColour::FontColour, 0, false},
    /* 11 */ {StyleSwitch::Yes, StyleSwitch::Own, StyleSwitch::Own, StyleFont::Type, StyleColour::FontColour, 0, false},
    /* 12 */ {StyleSwitch::Yes, StyleSwitch::No, StyleSwitch::Yes, StyleFont::Attribute, StyleColour::Fixed, kStyleRed, false},
    /* 13 */ {StyleSwitch::Yes, StyleSwitch::No, StyleSwitch::No, StyleFont::Attribute, StyleColour::Fixed, kStyleOrange, false},
    /* 14 */ {StyleSwitch::Yes, StyleSwitch::No, StyleSwitch::No, StyleFont::Attribute, StyleColour::Fixed, kStyleBlack, false},
    /* 15 */ {StyleSwitch::Yes, StyleSwitch::Yes, StyleSwitch::No, StyleFont::Attribute, StyleColour::Fixed, kStyleRed, false},
    /* 16 */ {StyleSwitch::Yes, StyleSwitch::No, StyleSwitch::No, StyleFont::Type, StyleColour::Fixed, kStyleBlue, true},
    /* 17 */ {StyleSwitch::Yes, StyleSwitch::No, StyleSwitch::Yes, StyleFont::Attribute, StyleColour::Fixed, kStyleRed, false},
    /* 18 */ {StyleSwitch::Yes, StyleSwitch::Yes, StyleSwitch::Yes, StyleFont::Attribute, StyleColour::Fixed, kStyleRed, false},
    /* 19 */ {StyleSwitch::No, StyleSwitch::Yes, StyleSwitch::No, StyleFont::Attribute, StyleColour::Fixed, kStyleRed, false},
    /* 20 */ {StyleSwitch::Yes, StyleSwitch::Yes, StyleSwitch::No, StyleFont::Attribute, StyleColour::Fixed, kStyleRed, false},
    /* 21 */ {StyleSwitch::Yes, StyleSwitch::Yes, StyleSwitch::No, StyleFont::Attribute, StyleColour::Fixed, kStyleRed, false},
    /* 22 */ {StyleSwitch::No, StyleSwitch::Own, StyleSwitch::Own, StyleFont::Script, StyleColour::FontColour, 0, false},
    /* 23 */ {StyleSwitch::Yes, StyleSwitch::Own, StyleSwitch::Own, StyleFont::Script, StyleColour::FontColour, 0, false},
    /* 24 */ {StyleSwitch::Yes, StyleSwitch::Yes, StyleSwitch::Own, StyleFont::Script, StyleColour::Fixed, kStyleRed, false},
}};

// Heights in twips of the four style fonts, indexed by StyleFont.
using TwipsHeights = std::array<int, 4>;

// A character style resolved against the settings.
struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString faceName;
    int heightTwips = 0;
    COLORREF colour = 0;
    bool raised = false;

    bool operator==(const TextStyle&) const = default;
};

// The height of a font in twips, converted at 96 pixels per inch: the points rounded as
// a whole (halves away from zero), times 20.
int FontHeightTwips(const LOGFONTW& font);

// The twips heights of the four style fonts of the settings.
TwipsHeights ComputeTwipsHeights(const ModelSettings& settings);

// Fills `style` for style numbers 1 to 24 and answers true; any other number leaves it
// as the caller prepared it and answers false.
bool GetTextStyle(const ModelSettings& settings, const TwipsHeights& heights, int styleNumber,
                  TextStyle& style);
