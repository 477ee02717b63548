// The picture control: its picture at its natural size from its top left corner, or
// nothing at all.
#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>

#include "widgets/static_png.h"

namespace {

TEST(StaticPngTest, PaintsItsPictureAtItsNaturalSizeOrNothing)
{
    QWidget dialog;
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, Qt::white);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
    dialog.resize(60, 60);
    auto* picture = new CStaticPng(&dialog);
    picture->setGeometry(5, 5, 40, 40);
    dialog.show();

    EXPECT_EQ(picture->LoadPng(329), QSize(0, 0));
    QImage shot = dialog.grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(Qt::white));

    QImage red(10, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    EXPECT_EQ(picture->SetPicture(red), QSize(10, 6));
    shot = dialog.grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(14, 10), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(15, 10), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(10, 11), QColor(Qt::white));

    // A failed load leaves the control blank again.
    EXPECT_EQ(picture->LoadPng(1), QSize(0, 0));
    shot = dialog.grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::white));
}

} // namespace
