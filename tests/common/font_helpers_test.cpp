#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "common/font_helpers.h"
#include "common/text_measurer.h"
#include "platform/gdi_qt.h"
#include "support/log_font.h"
#include "render_support.h"
#include "support/fake_text_measurer.h"

TEST(AssignLogFont, CopiesTheLookAndKeepsTheRest)
{
    LOGFONTW source = fontOf(-17, u"Arial");
    source.lfWeight = FW_BOLD;
    source.lfItalic = 1;
    source.lfUnderline = 1;
    source.lfQuality = 5;
    source.lfCharSet = 0;
    source.lfWidth = 9;
    source.lfPitchAndFamily = FF_SWISS;

    LOGFONTW target = fontOf(-11, u"A much longer face name here");
    target.lfCharSet = 2;
    target.lfWidth = 4;
    target.lfEscapement = 900;
    target.lfOutPrecision = 3;
    target.lfPitchAndFamily = FF_ROMAN;
    target.lfStrikeOut = 1;
    COLORREF colour = RGB(1, 1, 1);

    AssignLogFont(target, colour, source, RGB(10, 20, 30));
    EXPECT_EQ(faceNameOf(target), QStringLiteral("Arial"));
    EXPECT_EQ(target.lfHeight, -17);
    EXPECT_EQ(target.lfWeight, FW_BOLD);
    EXPECT_EQ(target.lfItalic, 1);
    EXPECT_EQ(target.lfUnderline, 1);
    EXPECT_EQ(target.lfStrikeOut, 0);
    EXPECT_EQ(target.lfQuality, 5);
    EXPECT_EQ(target.lfCharSet, 2);
    EXPECT_EQ(target.lfWidth, 4);
    EXPECT_EQ(target.lfEscapement, 900);
    EXPECT_EQ(target.lfOutPrecision, 3);
    EXPECT_EQ(target.lfPitchAndFamily, FF_ROMAN);
    EXPECT_EQ(colour, RGB(10, 20, 30));
}

TEST(TextMeasurer, QtMeasuresAsTheContextDraws)
{
    const QtTextMeasurer measurer;
    const LOGFONTW font = fontOf(-16);
    RenderCanvas canvas(QSize(10, 10));
    canvas.dc->SelectFont(font);
    for (const QString& text : {QStringLiteral("Entité"), QStringLiteral("MMMM"), QStringLiteral(" ")}) {
        const CSize size = measurer.TextExtent(font, text);
        EXPECT_EQ(size, canvas.dc->GetTextExtent(text)) << text.toStdString();
        EXPECT_GT(size.cx, 0);
        EXPECT_EQ(size.cy, measurer.FontMetrics(font).Height());
    }
    EXPECT_GT(measurer.TextExtent(font, QStringLiteral("MMMM")).cx, measurer.TextExtent(font, QStringLiteral("iiii")).cx);
    EXPECT_EQ(measurer.TextExtent(font, QString()).cx, 0);
}

// The widths are remembered in the order the lines were first measured and looked for near
// the line asked last: whatever order they are asked in again (the same order, an element's
// lines again, backwards, far apart), each answer is that line's own width.
TEST(TextMeasurer, RemembersEachLineWhateverOrderItIsAskedIn)
{
    const QtTextMeasurer measurer;
    const LOGFONTW font = fontOf(-15, u"Arial");
    RenderCanvas canvas(QSize(10, 10));
    canvas.dc->SelectFont(font);
    // Each line one M wider than the one before: an answer taken from another line shows.
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("ligne mesurée ") + QString(i, u'M');
    std::vector<int> widths;
    for (const QString& line : lines)
        widths.push_back(canvas.dc->GetTextExtent(line).cx);
    ASSERT_EQ(std::adjacent_find(widths.begin(), widths.end(), std::greater_equal<>()), widths.end());
    const auto expectWidth = [&](int i) { EXPECT_EQ(measurer.TextExtent(font, lines[i]).cx, widths[std::size_t(i)]) << i; };
    for (int i = 0; i < lines.size(); ++i)
        expectWidth(i);
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4, 5},          // as first measured
        {10, 11, 12, 10, 11, 12, 10}, // an element's lines, once for each way it is drawn
        {20, 19, 18, 17, 16, 15},     // backwards, within the lines just before
        {39, 0, 30, 5, 38, 1, 25},    // far apart
        {8, 8, 8, 9, 0, 9},           // the same line again
    };
    for (const std::vector<int>& order : orders)
        for (int i : order)
            expectWidth(i);
}

TEST(TextMeasurer, FakeMetricsAreTheDocumentedOnes)
{
    const FakeTextMeasurer fake;
    LOGFONTW font = fontOf(-16);
    EXPECT_EQ(fake.TextExtent(font, QStringLiteral("abc")), CSize(24, 20));
    font.lfWeight = FW_BOLD;
    EXPECT_EQ(fake.TextExtent(font, QStringLiteral("abc")), CSize(27, 20));
    EXPECT_EQ(fake.TextExtent(fontOf(0), QStringLiteral("ab")), CSize(12, 15));
    EXPECT_EQ(fake.calls, 3);
}
