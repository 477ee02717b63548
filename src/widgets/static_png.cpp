/*
 * Holds one image and paints it. Both loaders replace the image, then call updateGeometry() so
 * that a layout asks sizeHint() for the new size, and update() so that the old picture is painted
 * over; they return the size the image reports.
 */
#include "widgets/static_png.h"

#include <QPainter>

#include "platform/draw_context.h"

CStaticPng::CStaticPng(QWidget* parent)
    : QWidget(parent)
{
}

QSize CStaticPng::LoadPng(unsigned id)
{
    const QSize size = m_image.LoadFromResource(QStringLiteral("PNG"), id);
    updateGeometry();
    update();
    return size;
}

QSize CStaticPng::SetPicture(const QImage& image)
{
    const QSize size = m_image.LoadFromImage(image);
    updateGeometry();
    update();
    return size;
}

QSize CStaticPng::sizeHint() const
{
    return QSize(m_image.m_nWidth, m_image.m_nHeight);
}

void CStaticPng::paintEvent(QPaintEvent*)
{
    if (!m_image.m_bLoaded)
        return;
    QPainter painter(this);
    DrawContext dc(&painter);
    CRect source;
    m_image.Draw(dc, CRect(0, 0, m_image.m_nWidth, m_image.m_nHeight), source);
}
