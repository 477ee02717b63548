#pragma once
// The program's picture holder: a raster picture loaded from the program's resources or a
// file, drawn (any part of it, stretched into a rectangle) into a drawing context,
// optionally turned about one of nine anchors of the rectangle, in the context's mapping
// (a printed page's as the screen's). A failed load leaves it empty; drawing an empty
// holder draws nothing.
#include <QImage>
#include <QSize>
#include <QString>

#include "platform/geometry.h"

class DrawContext;

class CGdiImage {
public:
    CGdiImage() = default;
    virtual ~CGdiImage() = default;

    // The picture stored under the resource path ":/<type in lower case>/<id>.png"
    // ("PNG", 325 is ":/png/325.png"). Returns its size; 0 by 0 when it cannot be read.
    QSize LoadFromResource(const QString& type, unsigned id);
    QSize LoadFromFile(const QString& path);
    // Takes a picture made in memory.
    QSize LoadFromImage(const QImage& image);

    // Draws the `source` part of the picture (in pixels; an all-zero rectangle means the
    // whole picture, and is written back so) stretched into `destination` (logical units
    // of the context). A non-zero angle (degrees, clockwise on the screen) turns it about
    // anchor `anchor` of the destination: 0 centre, 1 top left, 2 middle of the left edge,
    // 3 bottom left, 4 middle of the bottom, 5 bottom right, 6 middle of the right edge,
    // 7 top right, 8 middle of the top; any other number the origin of the context.
    void Draw(DrawContext& dc, const CRect& destination, CRect& source, float angle = 0.0f, int anchor = 0) const;

    // The point about which Draw turns a picture placed in `destination`.
    static CPoint AnchorPoint(const CRect& destination, int anchor);

    bool m_bLoaded = false;
    int m_nWidth = 0;
    int m_nHeight = 0;

    const QImage& Image() const { return m_image; }

private:
    QSize Adopt(QImage image);

    QImage m_image;
};
