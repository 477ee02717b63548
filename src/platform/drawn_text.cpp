#include "platform/drawn_text.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <deque>

#include "platform/gdi_qt.h"

namespace {

// A long session at many zooms keeps the memory bounded: past these, what is kept is
// dropped and shaped again as it is drawn.
constexpr std::size_t kMaxFonts = 48;
constexpr qsizetype kMaxLines = 60000;

bool PlainLine(const QString& text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || u == 0x7F || u == 0x2028 || u == 0x2029;
    });
}

struct DrawnFonts {
    std::deque<DrawnFont> fonts; // stays where it is as fonts are added
    qsizetype lines = 0;
};

DrawnFonts& ThisThreadsFonts()
{
    thread_local DrawnFonts fonts;
    return fonts;
}

} // namespace

DrawnFont::DrawnFont(const LOGFONTW& key, double scale, int dpiX, int dpiY, const QPaintDevice* device)
    : m_key(key)
    , m_scale(scale)
    , m_dpiX(dpiX)
    , m_dpiY(dpiY)
    , m_font(fontFromLogFont(key, scale))
    , m_metrics(m_font, device)
    , m_decorated(m_font.underline() || m_font.strikeOut() || m_font.overline())
{
}

bool DrawnFont::Matches(const LOGFONTW& key, double scale, int dpiX, int dpiY) const
{
    return m_scale == scale && m_dpiX == dpiX && m_dpiY == dpiY && std::memcmp(&m_key, &key, sizeof key) == 0;
}

int DrawnFont::Advance(const QString& text)
{
    if (const auto known = m_widths.constFind(text); known != m_widths.cend())
        return *known;
    const int width = m_metrics.horizontalAdvance(text);
    m_widths.insert(text, width);
    ++ThisThreadsFonts().lines;
    return width;
}

void DrawnFont::Draw(QPainter& painter, const QPoint& baselineLeft, const QString& text)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (m_decorated || !engine || engine->type() != QPaintEngine::Raster
        || painter.transform().type() > QTransform::TxTranslate || !PlainLine(text)) {
        painter.drawText(baselineLeft, text);
        return;
    }
    auto shaped = m_shaped.find(text);
    if (shaped == m_shaped.end()) {
        QStaticText line(text);
        line.setTextFormat(Qt::PlainText);
        // Shaped in the painter's own copy of the font, which carries the device's
        // resolution: a line shaped otherwise would be shaped again at every paint.
        line.prepare(painter.transform(), painter.font());
        shaped = m_shaped.insert(text, line);
        ++ThisThreadsFonts().lines;
    }
    painter.drawStaticText(QPoint(baselineLeft.x(), baselineLeft.y() - m_metrics.ascent()), *shaped);
}

void DrawnFont::Forget()
{
    m_widths.clear();
    m_shaped.clear();
}

DrawnFont& DrawnFontOf(const LOGFONTW& key, double scale, const QPaintDevice* device)
{
    const int dpiX = device ? device->logicalDpiX() : 96;
    const int dpiY = device ? device->logicalDpiY() : 96;
    DrawnFonts& cache = ThisThreadsFonts();
    if (cache.lines > kMaxLines) {
        for (DrawnFont& font : cache.fonts)
            font.Forget();
        cache.lines = 0;
    }
    for (DrawnFont& font : cache.fonts)
        if (font.Matches(key, scale, dpiX, dpiY))
            return font;
    if (cache.fonts.size() >= kMaxFonts) {
        cache.fonts.clear();
        cache.lines = 0;
    }
    return cache.fonts.emplace_back(key, scale, dpiX, dpiY, device);
}
