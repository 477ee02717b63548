/*
 * Paints two fixed pictures in memory with QPainter and hands them out by reference. Each is built
 * on the first request and kept in a function-local static until the program ends, so later calls
 * cost no drawing. Shapes are painted back to front, which makes the order of the drawing calls
 * part of the picture.
 */
#include "shapes/illustration_art.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// A figure standing behind a lectern on the right, its arm and pointer raised towards the
// top-left corner.
QImage DrawPresenter()
{
    QImage image(100, 100, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared first; transparency lets the diagram
    // show around the figure.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor ink(40, 40, 40);
    const QColor skin(240, 200, 160);
    const QColor jacket(50, 90, 160);
    const QColor wood(150, 100, 50);

    // Head and body.
    p.setPen(QPen(ink, 1.5));
    p.setBrush(skin);
    p.drawEllipse(QPointF(62, 22), 9, 10);
    p.setBrush(jacket);
    QPainterPath body;
    body.moveTo(50, 36);
    body.lineTo(74, 36);
    body.lineTo(78, 72);
    body.lineTo(46, 72);
    body.closeSubpath();
    p.drawPath(body);
    // Legs.
    p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(56, 72), QPointF(54, 96));
    p.drawLine(QPointF(68, 72), QPointF(70, 96));
    // Raised arm holding the pointer.
    p.setPen(QPen(jacket, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(52, 40), QPointF(36, 24));
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(36, 24), QPointF(4, 4));
    // Lectern in front.
    p.setPen(QPen(ink, 1.5));
    p.setBrush(wood);
    // Painted last so that it covers the lower right of the body and the right leg.
    QPainterPath lectern;
    lectern.moveTo(70, 58);
    lectern.lineTo(98, 54);
    lectern.lineTo(94, 98);
    lectern.lineTo(76, 98);
    lectern.closeSubpath();
    p.drawPath(lectern);
    return image;
}

// A white page with a folded corner holding a small diagram: two boxes and a link.
QImage DrawPlaceholder()
{
    QImage image(196, 223, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor ink(70, 70, 70);
    QPainterPath page;
    page.moveTo(8, 6);
    page.lineTo(150, 6);
    page.lineTo(188, 44);
    page.lineTo(188, 216);
    page.lineTo(8, 216);
    page.closeSubpath();
    p.setPen(QPen(ink, 2));
    p.setBrush(QColor(250, 250, 245));
    p.drawPath(page);
    p.setBrush(QColor(210, 210, 210));
    QPainterPath fold;
    // The triangle fills the corner cut from the page between (150, 6) and (188, 44); its points
    // must follow any change to the page outline.
    fold.moveTo(150, 6);
    fold.lineTo(150, 44);
    fold.lineTo(188, 44);
    fold.closeSubpath();
    p.drawPath(fold);
    // The diagram.
    p.setBrush(QColor(255, 240, 180));
    p.drawRect(QRectF(24, 70, 60, 46));
    p.drawRect(QRectF(112, 150, 60, 46));
    p.setPen(QPen(QColor(200, 150, 40), 2));
    p.drawLine(QPointF(24, 84), QPointF(84, 84));
    p.drawLine(QPointF(112, 164), QPointF(172, 164));
    p.setPen(QPen(ink, 2));
    p.drawLine(QPointF(84, 100), QPointF(112, 170));
    p.setBrush(QColor(200, 230, 255));
    // Centred on the middle of the link, (84 + 112) / 2 = 98 and (100 + 170) / 2 = 135, and
    // painted after it to hide the line beneath.
    p.drawEllipse(QPointF(98, 135), 12, 12);
    return image;
}

} // namespace

const QImage& PresenterPicture(bool pointingRight)
{
    static const QImage left = DrawPresenter();
    // Flipped horizontally only, so the pointer still aims upwards. It is derived from the left
    // picture, which must be initialised first.
    static const QImage right = left.mirrored(true, false);
    return pointingRight ? right : left;
}

const QImage& ThumbnailPlaceholderPicture()
{
    static const QImage placeholder = DrawPlaceholder();
    return placeholder;
}
