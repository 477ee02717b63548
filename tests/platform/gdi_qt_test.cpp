/*
 * Checks the conversions between GDI values and their Qt counterparts: colour words to QColor, and
 * LOGFONTW records to QFont, in both directions. Most font tests build a record with a small
 * helper, pass it through fontFromLogFont with a device scale, and inspect the QFont or what Qt
 * resolves it to. The face name tests work on the fixed 32-unit field directly, since its length
 * and terminator limit what can be stored. The family expectations name concrete fonts, so they
 * hold only where those fonts are installed.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "platform/gdi_qt.h"

namespace {

// Sets only height, weight and face. Tests that expect no italic or underline rely on LOGFONTW
// starting its other fields at zero.
LOGFONTW makeFont(const QString& face, std::int32_t height, std::int32_t weight = FW_NORMAL)
{
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    setFaceName(lf, face);
    return lf;
}

} // namespace

TEST(GdiQt, ColorrefAndQColor)
{
    EXPECT_EQ(colorFromColorref(RGB(0x12, 0x34, 0x56)), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(colorFromColorref(0x02563412u), QColor(0x12, 0x34, 0x56)); // palette flag ignored
    EXPECT_EQ(colorFromColorref(0x000009u), QColor(9, 0, 0)); // the default text colour is a colour
    // A COLORREF has no room for alpha, so the 128 is dropped and the colour is not blended.
    EXPECT_EQ(colorrefFromColor(QColor(1, 2, 3, 128)), RGB(1, 2, 3));
    EXPECT_EQ(colorrefFromColor(QColor::fromHsv(0, 255, 255)), RGB(255, 0, 0));
}

TEST(GdiQt, FaceNameIsReadWithinItsField)
{
    LOGFONTW lf;
    // All 32 units are filled, so a reader that looked for a terminator would run past the field.
    for (char16_t& c : lf.lfFaceName)
        c = u'x'; // no terminator at all
    EXPECT_EQ(faceNameOf(lf), QString(32, u'x'));

    setFaceName(lf, u"Calibri");
    EXPECT_EQ(faceNameOf(lf), QStringLiteral("Calibri"));
    EXPECT_EQ(lf.lfFaceName[7], u'\0');
    EXPECT_EQ(lf.lfFaceName[31], u'\0'); // the old bytes are cleared

    // 40 letters are cut to 31, which keeps the last unit free for the terminator.
    setFaceName(lf, QString(40, u'a'));
    EXPECT_EQ(faceNameOf(lf), QString(31, u'a'));

    // 30 letters then a character outside the BMP: its pair cannot fit, so it is left out.
    setFaceName(lf, QString(30, u'b') + QString::fromUcs4(U"\U0001D11E"));
    // The pair would need units 30 and 31, leaving none for the terminator; cutting at 31 would
    // keep half a pair.
    EXPECT_EQ(faceNameOf(lf), QString(30, u'b'));
}

TEST(GdiQt, NegativeHeightIsTheCharacterHeightScaledToTheDevice)
{
    struct Case {
        std::int32_t height;
        double scale;
        int pixels;
    };
    // The size is the height's magnitude times the scale, rounded: 11 x 1.5 = 16.5 gives 17. The
    // smallest 32-bit integer has no positive counterpart in 32 bits, so its magnitude needs a
    // wider type.
    const Case cases[] = {
        {-12, 1.0, 12}, // 96 dpi, 100 %
        {-12, 2.0, 24}, // 200 %
        {-11, 1.5, 17}, // 16.5 rounds up
        {-16, 0.5, 8},
        {-1, 0.1, 1}, // never below one pixel
        {std::numeric_limits<std::int32_t>::min(), 8.0, 8192}, // absurd sizes are capped
    };
    for (const Case& c : cases)
        EXPECT_EQ(fontFromLogFont(makeFont(u"Calibri"_qs, c.height), c.scale).pixelSize(), c.pixels)
            << c.height << " x " << c.scale;
}

TEST(GdiQt, PositiveHeightIsTheCellHeight)
{
    const QFont font = fontFromLogFont(makeFont(u"Arial"_qs, 30), 1.0);
    const QFontMetrics fm(font);
    // Pixel sizes are whole numbers, so the cell height may miss 30 by one.
    EXPECT_NEAR(fm.ascent() + fm.descent(), 30, 1);
    EXPECT_LT(font.pixelSize(), 30); // the em is smaller than the cell
}

TEST(GdiQt, StyleFlags)
{
    LOGFONTW lf = makeFont(u"Calibri"_qs, -12, FW_BOLD);
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    lf.lfStrikeOut = 1;
    const QFont bold = fontFromLogFont(lf);
    EXPECT_EQ(bold.weight(), QFont::Bold);
    EXPECT_TRUE(bold.italic());
    EXPECT_TRUE(bold.underline());
    EXPECT_TRUE(bold.strikeOut());

    // FW_DONTCARE is 0, which must become normal weight and not the thinnest one.
    const QFont plain = fontFromLogFont(makeFont(u"Calibri"_qs, -12, FW_DONTCARE));
    EXPECT_EQ(plain.weight(), QFont::Normal);
    EXPECT_FALSE(plain.italic());
    EXPECT_FALSE(plain.underline());
}

TEST(GdiQt, WindowsFaceNamesResolveToInstalledFamilies)
{
    struct Case {
        const char16_t* face;
        const char* family;
    };
    const Case cases[] = {
        {u"Calibri", "Carlito"},
        {u"Arial", "Liberation Sans"},
        {u"Times New Roman", "Liberation Serif"},
        {u"Courier New", "Liberation Mono"},
        {u"Tahoma", "DejaVu Sans"},
        {u"Segoe UI", "DejaVu Sans"},
        {u"Verdana", "DejaVu Sans"},
        {u"MS Sans Serif", "DejaVu Sans"},
        {u"Terminal", "DejaVu Sans Mono"},
        {u"Consolas", "DejaVu Sans Mono"},
    };
    for (const Case& c : cases) {
        const QString face = QString::fromUtf16(c.face);
        EXPECT_EQ(installedFamilyFor(face), QLatin1String(c.family)) << face.toStdString();
        const QFont font = fontFromLogFont(makeFont(face, -12));
        EXPECT_EQ(font.family(), face); // the stored name is kept for saving
        // QFontInfo reports the font Qt really matched, whereas family() returns only the
        // requested name.
        EXPECT_EQ(QFontInfo(font).family(), QLatin1String(c.family)) << face.toStdString();
    }
    EXPECT_EQ(installedFamilyFor(u"calibri"_qs), u"Carlito"_qs);
    EXPECT_EQ(installedFamilyFor(u"Some Other Face"_qs), u"Some Other Face"_qs);

    // Qt's substitution table is shared by the whole process, so a repeated call meets the entries
    // already there.
    installFaceSubstitutions(); // again: nothing is added twice
    const QStringList substitutes = QFont::substitutes(u"Calibri"_qs);
    ASSERT_EQ(substitutes.size(), 1);
    EXPECT_EQ(substitutes.first().compare(u"Carlito"_qs, Qt::CaseInsensitive), 0);
}

TEST(GdiQt, FontWithoutFaceFollowsItsFamilyBits)
{
    LOGFONTW lf;
    lf.lfHeight = -12;
    lf.lfPitchAndFamily = FF_ROMAN;
    EXPECT_EQ(QFontInfo(fontFromLogFont(lf)).family(), u"DejaVu Serif"_qs);
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    // Only the pitch is checked here, so any fixed-width family passes.
    EXPECT_TRUE(QFontInfo(fontFromLogFont(lf)).fixedPitch());
    lf.lfPitchAndFamily = 0;
    lf.lfHeight = 0; // left to the mapper: a usable default size
    EXPECT_EQ(fontFromLogFont(lf).pixelSize(), 12);
}

TEST(GdiQt, LogFontFromFontRoundTrip)
{
    LOGFONTW lf = makeFont(u"Calibri"_qs, -16, FW_BOLD);
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    // The same scale goes both ways: 16 x 2 = 32 pixels, then 32 / 2 = 16, stored negative as a
    // character height.
    const LOGFONTW back = logFontFromFont(fontFromLogFont(lf, 2.0), 2.0);
    EXPECT_EQ(back.lfHeight, -16);
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_EQ(back.lfUnderline, 1);
    EXPECT_EQ(back.lfStrikeOut, 0);
    EXPECT_EQ(faceNameOf(back), u"Calibri"_qs);

    // A font chosen in points counts them at 96 dpi; a long family name is cut to 31 units.
    QFont chosen(QString(40, u'z'));
    // 12 points x 96 / 72 = 16 pixels, hence the height of -16 below.
    chosen.setPointSize(12);
    const LOGFONTW fromPoints = logFontFromFont(chosen);
    EXPECT_EQ(fromPoints.lfHeight, -16);
    EXPECT_EQ(faceNameOf(fromPoints), QString(31, u'z'));
    EXPECT_EQ(fromPoints.lfFaceName[31], u'\0');
}
