/*
 * Holds one raster picture and paints a part of it, stretched, into a rectangle of a drawing
 * context. The loaders all hand their picture to Adopt, which replaces the held one and sets the
 * loaded flag and the size together. Draw relies on that state and combines an optional turn with
 * the context's mapping.
 */
#include "common/gdi_image.h"

#include <QPainter>
#include <QTransform>

#include "platform/draw_context.h"

QSize CGdiImage::LoadFromResource(const QString& type, unsigned id)
{
    return Adopt(QImage(QStringLiteral(":/%1/%2.png").arg(type.toLower()).arg(id)));
}

QSize CGdiImage::LoadFromFile(const QString& path)
{
    return Adopt(QImage(path));
}

QSize CGdiImage::LoadFromImage(const QImage& image)
{
    return Adopt(image);
}

QSize CGdiImage::Adopt(QImage image)
{
    // The previous picture goes whatever the outcome.
    m_image = std::move(image);
    // QImage is null when a file cannot be read or decoded, so this one test covers the failures
    // of all three loaders.
    m_bLoaded = !m_image.isNull();
    if (!m_bLoaded)
        m_image = QImage();
    m_nWidth = m_bLoaded ? m_image.width() : 0;
    m_nHeight = m_bLoaded ? m_image.height() : 0;
    return QSize(m_nWidth, m_nHeight);
}

CPoint CGdiImage::AnchorPoint(const CRect& d, int anchor)
{
    const int midX = (d.left + d.right) / 2;
    const int midY = (d.top + d.bottom) / 2;
    switch (anchor) {
    case 0: return CPoint(midX, midY);
    case 1: return CPoint(d.left, d.top);
    case 2: return CPoint(d.left, midY);
    case 3: return CPoint(d.left, d.bottom);
    case 4: return CPoint(midX, d.bottom);
    case 5: return CPoint(d.right, d.bottom);
    case 6: return CPoint(d.right, midY);
    case 7: return CPoint(d.right, d.top);
    case 8: return CPoint(midX, d.top);
    default: return CPoint(0, 0);
    }
}

void CGdiImage::Draw(DrawContext& dc, const CRect& destination, CRect& source, float angle, int anchor) const
{
    if (!m_bLoaded)
        return;
    // The caller's rectangle keeps the size written here, so passing it again after loading
    // another picture selects a part of the old size.
    if (source.left == 0 && source.top == 0 && source.right == 0 && source.bottom == 0)
        source = CRect(0, 0, m_nWidth, m_nHeight);

    // Logical points: turned about the anchor, then mapped to the device as everything
    // else the context draws (a printed page included).
    QTransform world;
    // The left factor applies first: the anchor moves to the origin, the turn happens there, and
    // the anchor moves back, so it stays in place.
    if (angle != 0.0f) {
        const CPoint c = AnchorPoint(destination, anchor);
        world *= QTransform::fromTranslate(-c.x, -c.y);
        QTransform turn;
        turn.rotate(angle);
        world *= turn;
        world *= QTransform::fromTranslate(c.x, c.y);
    }
    QPainter* painter = dc.painter();
    painter->save();
    // setWorldTransform replaces the painter's transform, so the one already set is multiplied in,
    // last.
    painter->setWorldTransform(world * dc.transform() * painter->worldTransform());
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF target(destination.left, destination.top, destination.right - destination.left,
                        destination.bottom - destination.top);
    const QRectF part(source.left, source.top, source.right - source.left, source.bottom - source.top);
    painter->drawImage(target, m_image, part);
    painter->restore();
}
