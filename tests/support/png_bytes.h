#pragma once
// The bytes of a small PNG picture filled with one colour, for tests that need a real picture
// file rather than a model or a script.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

inline QByteArray PngBytes(int width = 8, int height = 6)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
