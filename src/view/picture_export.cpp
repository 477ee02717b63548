/*
 * Turns a QImage into a picture file on disk, and maps file names and chooser filters to formats.
 * WritePictureFile stamps the resolution on its own copy of the image, opens a QSaveFile and sends
 * the pixels through QImageWriter or, for GIF, through giflib with GifOutput as the byte sink.
 * Both routes fill the same QSaveFile, so the target file changes only at the final commit. A
 * failure on the way cancels the write and comes back as a message text.
 */
#include "view/picture_export.h"

#include <QImageWriter>
#include <QSaveFile>

#include <gif_lib.h>

#include <vector>

namespace {

QString WriteFailure(const QString& path, const QString& reason)
{
    return QStringLiteral("Impossible d'écrire le fichier %1 :\n%2").arg(path, reason);
}

int GifOutput(GifFileType* gif, const GifByteType* bytes, int length)
{
    // UserData is the pointer that WriteGif gave to EGifOpen. A count other than `length`, such as
    // -1 on a write error, tells giflib that the output failed.
    auto* file = static_cast<QSaveFile*>(gif->UserData);
    return int(file->write(reinterpret_cast<const char*>(bytes), length));
}

// A 256-colour picture: exact when the drawing has few colours, dithered otherwise.
bool WriteGif(const QImage& image, QSaveFile& file, QString& reason)
{
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    const QList<QRgb> table = indexed.colorTable();
    if (indexed.isNull() || table.isEmpty()) {
        reason = QStringLiteral("mémoire insuffisante");
        return false;
    }
    // giflib wants a power of two entries.
    std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
    // Entries beyond the picture's own table stay black: a table of 3 colours still yields a map
    // of 256.
    for (qsizetype i = 0; i < table.size() && i < 256; ++i)
        colours[size_t(i)] = GifColorType{GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
                                          GifByteType(qBlue(table[i]))};
    int error = 0;
    GifFileType* gif = EGifOpen(&file, GifOutput, &error);
    if (!gif) {
        reason = QString::fromUtf8(GifErrorString(error));
        return false;
    }
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    // The image descriptor brings no colour map of its own (nullptr), so the pixels index the
    // global map of the screen descriptor.
    bool ok = map && EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < indexed.height(); ++y) {
        // giflib does not write through the line it is given, but takes it non-const.
        auto* line = const_cast<GifPixelType*>(indexed.constScanLine(y));
        ok = EGifPutLine(gif, line, indexed.width()) == GIF_OK;
    }
    if (!ok)
        reason = gif->Error ? QString::fromUtf8(GifErrorString(gif->Error)) : file.errorString();
    if (map)
        GifFreeMapObject(map);
    // Closing also frees `gif`, so it runs after a failure too. Its error counts only when all
    // went well before, which keeps the first reason.
    if (EGifCloseFile(gif, &error) != GIF_OK && ok) {
        reason = file.errorString().isEmpty() ? QString::fromUtf8(GifErrorString(error)) : file.errorString();
        ok = false;
    }
    return ok;
}

} // namespace

PictureFormat PictureFormatOfName(const QString& path)
{
    const QString name = path.toLower();
    if (name.endsWith(QLatin1String("bmp")))
        return PictureFormat::Bmp;
    if (name.endsWith(QLatin1String("jpg")) || name.endsWith(QLatin1String("jpeg")))
        return PictureFormat::Jpeg;
    if (name.endsWith(QLatin1String("png")))
        return PictureFormat::Png;
    if (name.endsWith(QLatin1String("gif")))
        return PictureFormat::Gif;
    return PictureFormat::None;
}

QString PictureExtensionOfFilter(int filterIndex)
{
    switch (filterIndex) {
    case 2: return QStringLiteral(".bmp");
    case 3: return QStringLiteral(".png");
    case 4: return QStringLiteral(".gif");
    default: return QStringLiteral(".jpg");
    }
}

QString WritePictureFile(const QImage& source, const QString& path, PictureFormat format, int dpi)
{
    if (format == PictureFormat::None)
        return WriteFailure(path, QStringLiteral("format d'image inconnu"));
    QImage image = source;
    // An inch is 0.0254 m: 300 dpi gives 11811 dots per metre.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return WriteFailure(path, file.errorString());
    QString reason;
    bool ok = false;
    if (format == PictureFormat::Gif) {
        ok = WriteGif(image, file, reason);
    } else {
        const char* name = format == PictureFormat::Bmp ? "bmp" : format == PictureFormat::Png ? "png" : "jpeg";
        QImageWriter writer(&file, name);
        ok = writer.write(image);
        // An error of the file itself, such as a full disk, is reported before the writer's own
        // text.
        if (!ok)
            reason = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
    }
    if (!ok) {
        file.cancelWriting();
        return WriteFailure(path, reason);
    }
    if (!file.commit())
        return WriteFailure(path, file.errorString());
    return {};
}
