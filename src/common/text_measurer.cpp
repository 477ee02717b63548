#include "common/text_measurer.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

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
        int width = 0;
        if (const std::optional<int> known = f.Find(line)) {
            width = *known;
        } else {
            width = f.metrics.horizontalAdvance(text);
            // A long session measures many lines once: the memory stays bounded.
            if (++m_lines > kMaxLines) {
                for (Font& each : m_fonts)
                    each.Clear();
                m_lines = 1;
            }
            f.Add(line, width);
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
    // 200,000 such entities, at about 140 bytes a line (its text, its entries in the table
    // and in the order measured), rather than measuring every line of a large one again at
    // each layout.
    static constexpr qsizetype kMaxLines = 2000000;

    struct Font {
        LOGFONTW key;
        QFontMetrics metrics;
        // Asked of the metrics once: each time costs a look-up of the font's engine.
        TextFontMetrics vertical;
        // The lines in the order they were first measured, and where each one lies.
        std::vector<std::pair<HashedText, int>> lines;
        QHash<HashedText, qsizetype> places;
        // Where the line after the last one asked lies. A layout measures its lines in about
        // the order an earlier one did (the same model laid out again, a pasted copy of it),
        // an element's lines a few times over (one for each way it is drawn): each line is
        // looked for there first, then among the few before it, all next to the last one
        // found in memory, and only then in the table of every line, which costs a few cache
        // misses a look-up once it holds hundreds of thousands of lines.
        qsizetype next = 0;
        static constexpr qsizetype kLinesBack = 8;

        std::optional<int> Find(const HashedText& line)
        {
            const qsizetype count = qsizetype(lines.size());
            qsizetype place = -1;
            for (qsizetype at = std::min(next, count - 1); at >= 0 && at >= next - kLinesBack; --at) {
                if (lines[std::size_t(at)].first == line) {
                    place = at;
                    break;
                }
            }
            if (place < 0) {
                const auto found = places.constFind(line);
                if (found == places.cend())
                    return std::nullopt;
                place = *found;
            }
            next = place + 1;
            return lines[std::size_t(place)].second;
        }

        void Add(const HashedText& line, int width)
        {
            places.insert(line, qsizetype(lines.size()));
            lines.emplace_back(line, width);
            next = qsizetype(lines.size());
        }

        void Clear()
        {
            lines.clear();
            places.clear();
            next = 0;
        }
    };

    Font& FontOf(const LOGFONTW& font)
    {
        for (Font& f : m_fonts)
            if (std::memcmp(&f.key, &font, sizeof font) == 0)
                return f;
        const QFontMetrics metrics(fontFromLogFont(font), &device96());
        m_fonts.push_back(Font{font, metrics, TextFontMetrics{metrics.ascent(), metrics.descent()}, {}, {}, 0});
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
