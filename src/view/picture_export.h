#pragma once
// Picture files of the diagram: the format a name asks for, and the writers (JPEG, BMP and
// PNG through Qt, GIF through giflib), each writing the whole file or nothing.
#include <QImage>
#include <QString>

enum class PictureFormat { None, Jpeg, Bmp, Png, Gif };

// The format of a file name by its ending, in any case: "bmp", "jpg" or "jpeg", "png",
// "gif"; None for any other.
PictureFormat PictureFormatOfName(const QString& path);

// The extension (".jpg", ".bmp", ".png", ".gif") of the filter numbered from 1 of the
// chooser; ".jpg" for any other number.
QString PictureExtensionOfFilter(int filterIndex);

// Writes `image` to `path` with `dpi` dots per inch recorded where the format keeps it.
// An empty text when the file is written; otherwise the French message to show, and the
// file as it was before.
QString WritePictureFile(const QImage& image, const QString& path, PictureFormat format, int dpi);
