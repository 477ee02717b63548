#include "common/text_measurer.h"

#include <QFontMetrics>
#include <QImage>

#include "platform/gdi_qt.h"

namespace {

// A paint device of 96 dpi, whatever screen the program runs on (3780 dots per metre).
const QImage& device96()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return device;
}

QFontMetrics metricsOf(const LOGFONTW& font)
{
    return QFontMetrics(fontFromLogFont(font), &device96());
}

} // namespace

CSize QtTextMeasurer::TextExtent(const LOGFONTW& font, const QString& text) const
{
    const QFontMetrics fm = metricsOf(font);
    return CSize(fm.horizontalAdvance(text), fm.ascent() + fm.descent());
}

TextFontMetrics QtTextMeasurer::FontMetrics(const LOGFONTW& font) const
{
    const QFontMetrics fm = metricsOf(font);
    return TextFontMetrics{fm.ascent(), fm.descent()};
}
