#include "common/text_measurer.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>

#include <cstring>
#include <deque>
#include <mutex>

#include "common/hashed_text.h"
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

// Measuring a line costs a font resolved and the line shaped. A model uses a few fonts, and
// every layout measures the same lines again (an undo lays out a model read afresh): both
// are remembered. The answers depend on the font and the text alone.
class MeasureCache {
public:
    CSize Extent(const LOGFONTW& font, const QString& text)
    {
        const HashedText line(text);
        const std::lock_guard guard(m_lock);
        Font& f = FontOf(font);
        auto known = f.widths.constFind(line);
        int width = 0;
        if (known != f.widths.cend()) {
            width = *known;
        } else {
            width = f.metrics.horizontalAdvance(text);
            // A long session measures many lines once: the memory stays bounded.
            if (++m_lines > kMaxLines) {
                for (Font& each : m_fonts)
                    each.widths.clear();
                m_lines = 1;
            }
            f.widths.insert(line, width);
        }
        return CSize(width, f.vertical.Height());
    }

    TextFontMetrics Metrics(const LOGFONTW& font)
    {
        const std::lock_guard guard(m_lock);
        return FontOf(font).vertical;
    }

private:
    // A layout of a whole model (a paste, an undo that reads the model afresh) measures all
    // its lines, about eight for an entity of three attributes (its name, and each attribute
    // as the three presentations write it): the table holds those of models of up to about
    // 200,000 such entities, at about 100 bytes a line, rather than measuring every line of a
    // large one again at each layout.
    static constexpr qsizetype kMaxLines = 2000000;

    struct Font {
        LOGFONTW key;
        QFontMetrics metrics;
        // Asked of the metrics once: each time costs a look-up of the font's engine.
        TextFontMetrics vertical;
        QHash<HashedText, int> widths;
    };

    Font& FontOf(const LOGFONTW& font)
    {
        for (Font& f : m_fonts)
            if (std::memcmp(&f.key, &font, sizeof font) == 0)
                return f;
        const QFontMetrics metrics(fontFromLogFont(font), &device96());
        m_fonts.push_back(Font{font, metrics, TextFontMetrics{metrics.ascent(), metrics.descent()}, {}});
        return m_fonts.back();
    }

    std::mutex m_lock;
    std::deque<Font> m_fonts; // stays where it is as fonts are added
    qsizetype m_lines = 0;
};

MeasureCache& measureCache()
{
    static MeasureCache cache;
    return cache;
}

} // namespace

CSize QtTextMeasurer::TextExtent(const LOGFONTW& font, const QString& text) const
{
    return measureCache().Extent(font, text);
}

TextFontMetrics QtTextMeasurer::FontMetrics(const LOGFONTW& font) const
{
    return measureCache().Metrics(font);
}
