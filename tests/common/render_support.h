#pragma once
// An image with a painter and a drawing context on it, for the rendered checks of the
// drawing helpers, and a way to keep the picture for review.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <memory>
#include <string>

#include "platform/draw_context.h"
#include "support/shared_dir.h"

class RenderCanvas {
public:
    explicit RenderCanvas(QSize size = QSize(120, 120), QRgb background = 0xFFFFFFFF)
        : m_background(background)
    {
        image = QImage(size, QImage::Format_ARGB32);
        image.fill(background);
        m_painter = std::make_unique<QPainter>(&image);
        dc = std::make_unique<DrawContext>(m_painter.get(), 96, 96);
    }

    ~RenderCanvas() { finish(); }
    RenderCanvas(const RenderCanvas&) = delete;
    RenderCanvas& operator=(const RenderCanvas&) = delete;

    // Ends the painting so that the pixels can be read; idempotent.
    const QImage& finish()
    {
        dc.reset();
        m_painter.reset();
        return image;
    }

    QRgb at(int x, int y) const { return image.pixel(x, y); }
    bool inked(int x, int y) const { return image.pixel(x, y) != m_background; }

    // Bounding box of the pixels of `area` (default: all) that differ from the background.
    QRect inkBox(QRect area = QRect()) const
    {
        area = area.isNull() ? image.rect() : area.intersected(image.rect());
        QRect box;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) != m_background)
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    // Row y from x0 to x1: '#' ink, '.' background.
    std::string row(int y, int x0, int x1) const
    {
        std::string s;
        for (int x = x0; x <= x1; ++x)
            s += inked(x, y) ? '#' : '.';
        return s;
    }

    // Keeps the picture in the test output folder for a reviewer.
    void save(const QString& name)
    {
        finish();
        image.save(QDir(testsupport::outputDir()).filePath(name + QStringLiteral(".png")));
    }

    QImage image;
    std::unique_ptr<DrawContext> dc;

private:
    QRgb m_background;
    std::unique_ptr<QPainter> m_painter;
};
