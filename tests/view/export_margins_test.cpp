// The picture of a model is cropped to the drawing with the same margin on every side.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>

#include "mcd/link_creation.h"
#include "view_fixture.h"

namespace {

// The box of the pixels that differ clearly from the background.
QRect InkBox(const QImage& image, QRgb background)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background))
                    + std::abs(qBlue(c) - qBlue(background)) > 60)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

TEST_F(ViewTest, AnExportedPictureHasTheSameMarginOnEverySide)
{
    doc.m_crFondDocument = RGB(255, 255, 255);
    CreateLink(doc, view, client, passes->GetCentre(view), passes, client->GetCentre(view), {});
    CreateLink(doc, view, order, passes->GetCentre(view), passes, order->GetCentre(view), {});
    view->RecalcObjects();
    for (const int dpi : {96, 192}) {
        const QImage picture = view->RenderPicture(dpi);
        ASSERT_FALSE(picture.isNull());
        QDir().mkpath(testsupport::outputDir());
        picture.save(QDir(testsupport::outputDir()).filePath(QStringLiteral("export_margins_%1.png").arg(dpi)));
        const QRect ink = InkBox(picture, Rgb(doc.m_crFondDocument));
        ASSERT_FALSE(ink.isEmpty());
        const int left = ink.left(), top = ink.top();
        const int right = picture.width() - 1 - ink.right(), bottom = picture.height() - 1 - ink.bottom();
        // Five pixels of background round the drawing, give or take the edge's own pixel.
        for (const int margin : {left, top, right, bottom})
            EXPECT_NEAR(margin, 5, 1) << dpi << ": " << left << " " << top << " " << right << " " << bottom;
    }
}
