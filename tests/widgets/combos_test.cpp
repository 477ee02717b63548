// The line-style and arrow lists draw their items as lines.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "widgets/combo_box_fleche.h"
#include "widgets/combo_box_style_trait.h"

namespace {

// An item of `width` drawn into a picture.
QImage DrawItem(const COwnerDrawCombo& combo, int itemData, int width, int height = 19)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    combo.PaintItem(painter, QRect(0, 0, width, height), itemData, false);
    return image;
}

bool IsDark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// Which pixels of the line row from x = 5 to 79 are drawn, as a string of '#' and '.'.
QString LineRow(const QImage& image, int y)
{
    QString row;
    for (int x = 5; x < 80; ++x)
        row += IsDark(image, x, y) ? QLatin1Char('#') : QLatin1Char('.');
    return row;
}

TEST(CombosTest, StyleItemsDrawTheirLineStyle)
{
    CComboBoxStyleTrait combo;
    combo.SetDashUnit(4);
    ASSERT_EQ(combo.count(), 5);
    const QString solid(75, QLatin1Char('#'));
    struct Case {
        int itemData;
        bool solidLine;
    };
    const Case cases[] = {{0, true}, {1, false}, {2, false}, {3, false}, {4, false}, {7, true}};
    QStringList patterns;
    for (const Case& c : cases) {
        const QString row = LineRow(DrawItem(combo, c.itemData, 120), 9);
        EXPECT_EQ(row == solid, c.solidLine) << c.itemData << " " << row.toStdString();
        EXPECT_TRUE(row.startsWith(QLatin1Char('#'))) << c.itemData;
        if (!c.solidLine)
            patterns.append(row);
        // Nothing above or below the one-pixel line.
        EXPECT_EQ(LineRow(DrawItem(combo, c.itemData, 120), 7), QString(75, QLatin1Char('.')));
    }
    // Dot, dash-dot-dot, dash-dot and dash each look different.
    patterns.removeDuplicates();
    EXPECT_EQ(patterns.size(), 4);
}

TEST(CombosTest, NarrowStyleItemStopsTenShortOfItsRightEdge)
{
    CComboBoxStyleTrait combo;
    const QImage image = DrawItem(combo, 0, 60);
    EXPECT_FALSE(IsDark(image, 4, 9));
    EXPECT_TRUE(IsDark(image, 5, 9));
    EXPECT_TRUE(IsDark(image, 49, 9));
    EXPECT_FALSE(IsDark(image, 50, 9));
    EXPECT_EQ(combo.MeasureItem(), 19);
}

TEST(CombosTest, ArrowItemsEndInTheirHead)
{
    CComboBoxFleche combo;
    combo.SetHead(0, 10, 8);
    combo.SetHead(1, 14, 10);
    combo.SetHead(2, 18, 14);
    EXPECT_EQ(combo.MeasureItem(), 19);
    // Pixels off the shaft near its left end: the head.
    auto headPixels = [&](int itemData) {
        const QImage image = DrawItem(combo, itemData, 120, 19);
        int dark = 0;
        for (int x = 5; x < 30; ++x)
            for (int y = 0; y < 19; ++y)
                if (y != 9 && IsDark(image, x, y))
                    ++dark;
        return dark;
    };
    EXPECT_EQ(headPixels(3), 0);
    EXPECT_GT(headPixels(0), 0);
    EXPECT_GT(headPixels(2), headPixels(0));
    // The shaft is drawn whatever the head.
    EXPECT_EQ(LineRow(DrawItem(combo, 3, 120), 9), QString(75, QLatin1Char('#')));
}

} // namespace
