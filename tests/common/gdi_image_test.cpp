// The picture holder: loading, the part drawn, the turn about its anchors, the printed page.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "common/gdi_image.h"
#include "platform/draw_context.h"

namespace {

// A 20 by 20 picture: red top-left quarter, the rest blue.
QImage Quarters()
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, 10, 10, Qt::red);
    return image;
}

// The holder drawn into a white 100 by 100 sheet.
QImage DrawnSheet(const CGdiImage& holder, const CRect& destination, CRect& source, float angle, int anchor,
                  bool printing = false)
{
    QImage sheet(100, 100, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    DrawContext dc(&painter);
    dc.SetPrinting(printing);
    holder.Draw(dc, destination, source, angle, anchor);
    return sheet;
}

QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

TEST(GdiImageTest, LoadsPicturesAndStaysEmptyWhenItCannot)
{
    CGdiImage holder;
    EXPECT_EQ(holder.LoadFromResource(QStringLiteral("PNG"), 99999), QSize(0, 0));
    EXPECT_FALSE(holder.m_bLoaded);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quarters.png"));
    ASSERT_TRUE(Quarters().save(path));
    EXPECT_EQ(holder.LoadFromFile(path), QSize(20, 20));
    EXPECT_TRUE(holder.m_bLoaded);
    EXPECT_EQ(holder.m_nWidth, 20);

    // A second load that fails lets the first picture go: nothing is drawn any more.
    EXPECT_EQ(holder.LoadFromFile(dir.filePath(QStringLiteral("absent.png"))), QSize(0, 0));
    EXPECT_EQ(holder.m_nHeight, 0);
    CRect source;
    const QImage sheet = DrawnSheet(holder, CRect(0, 0, 100, 100), source, 0, 0);
    EXPECT_EQ(At(sheet, 5, 5), QColor(Qt::white));
    EXPECT_EQ(source, CRect());
}

TEST(GdiImageTest, AnEmptySourceDrawsTheWholePictureStretched)
{
    CGdiImage holder;
    holder.LoadFromImage(Quarters());
    CRect source;
    const QImage sheet = DrawnSheet(holder, CRect(10, 10, 50, 50), source, 0, 3);
    EXPECT_EQ(source, CRect(0, 0, 20, 20));
    EXPECT_EQ(At(sheet, 12, 12), QColor(Qt::red));
    EXPECT_EQ(At(sheet, 28, 28), QColor(Qt::red)); // the red quarter stretched to 20 by 20
    EXPECT_EQ(At(sheet, 32, 12), QColor(Qt::blue));
    EXPECT_EQ(At(sheet, 48, 48), QColor(Qt::blue));
    EXPECT_EQ(At(sheet, 52, 52), QColor(Qt::white));

    // A given part: only the red quarter, over the whole rectangle.
    CRect part(0, 0, 10, 10);
    const QImage redOnly = DrawnSheet(holder, CRect(10, 10, 50, 50), part, 0, 0);
    EXPECT_EQ(At(redOnly, 45, 45), QColor(Qt::red));
}

TEST(GdiImageTest, TurnsAboutItsAnchor)
{
    CGdiImage holder;
    holder.LoadFromImage(Quarters());
    const CRect place(40, 40, 60, 60);
    struct Case {
        int anchor;
        float angle;
        QPoint red;   // a pixel inside the red quarter once turned
        QPoint blank; // a pixel left white
    };
    const Case cases[] = {
        {0, 0.0f, {45, 45}, {35, 45}},
        {5, 0.0f, {45, 45}, {65, 45}}, // no turn: the anchor does not matter
        {0, 90.0f, {55, 45}, {35, 45}}, // about the centre: the red quarter goes top right
        {1, 90.0f, {35, 45}, {55, 45}}, // about the top left corner
        {5, 180.0f, {75, 75}, {45, 45}}, // about the bottom right corner
        {3, -90.0f, {25, 55}, {45, 45}}, // anticlockwise about the bottom left corner
    };
    for (const Case& c : cases) {
        CRect source;
        const QImage sheet = DrawnSheet(holder, place, source, c.angle, c.anchor);
        EXPECT_EQ(At(sheet, c.red.x(), c.red.y()), QColor(Qt::red)) << "anchor " << c.anchor << " angle " << c.angle;
        EXPECT_EQ(At(sheet, c.blank.x(), c.blank.y()), QColor(Qt::white)) << "anchor " << c.anchor << " angle " << c.angle;
    }
    // Another anchor turns about the origin of the context: a quarter turn takes it off
    // the sheet, to the left.
    for (const int anchor : {9, -1}) {
        CRect source;
        const QImage sheet = DrawnSheet(holder, place, source, 90.0f, anchor);
        EXPECT_EQ(sheet.convertToFormat(QImage::Format_RGB32), [] {
            QImage white(100, 100, QImage::Format_RGB32);
            white.fill(Qt::white);
            return white;
        }()) << anchor;
    }
    EXPECT_EQ(CGdiImage::AnchorPoint(CRect(0, 0, 5, 7), 0), CPoint(2, 3));
    EXPECT_EQ(CGdiImage::AnchorPoint(CRect(1, 2, 5, 7), 6), CPoint(5, 4));
}

TEST(GdiImageTest, APrintedPageDrawsThePictureWhereTheScreenHasIt)
{
    CGdiImage holder;
    holder.LoadFromImage(Quarters());
    CRect source;
    const QImage sheet = DrawnSheet(holder, CRect(0, 0, 96, 96), source, 0, 0, true);
    // 96 by 96 on the page as on the screen: the red quarter reaches 47.
    EXPECT_EQ(At(sheet, 2, 2), QColor(Qt::red));
    EXPECT_EQ(At(sheet, 40, 40), QColor(Qt::red));
    EXPECT_EQ(At(sheet, 60, 60), QColor(Qt::blue));
    EXPECT_EQ(At(sheet, 90, 90), QColor(Qt::blue));
    EXPECT_EQ(At(sheet, 98, 98), QColor(Qt::white));
}

} // namespace
