#include "platform/drawn_text.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

#include "platform/gdi_qt.h"

namespace {

// A long session at many zooms keeps the memory bounded. A shaped line takes about a
// kilobyte and a window full of a diagram draws a few thousand: the lines shaped or drawn
// since the last turn are kept, with those of the turn before, and a turn comes every
// kLinesPerTurn lines. A line drawn at every paint so stays, and one no longer drawn goes
// within two turns. A width takes little: past kMaxWidths they are all measured afresh.
constexpr std::size_t kMaxFonts = 48;
constexpr qsizetype kLinesPerTurn = 8000;
constexpr qsizetype kMaxWidths = 100000;

bool PlainLine(const QString& text)
{
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || u == 0x7F || u == 0x2028 || u == 0x2029;
    });
}

struct DrawnFonts {
    std::deque<DrawnFont> fonts; // stays where it is as fonts are added
    qsizetype linesThisTurn = 0;
    qsizetype widths = 0;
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
    ++ThisThreadsFonts().widths;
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
        QStaticText line;
        if (const auto before = m_shapedBefore.find(text); before != m_shapedBefore.end()) {
            line = *before;
            m_shapedBefore.erase(before);
        } else {
            line.setText(text);
            line.setTextFormat(Qt::PlainText);
            // Shaped in the painter's own copy of the font, which carries the device's
            // resolution: a line shaped otherwise would be shaped again at every paint.
            line.prepare(painter.transform(), painter.font());
        }
        shaped = m_shaped.insert(text, line);
        ++ThisThreadsFonts().linesThisTurn;
    }
    painter.drawStaticText(QPoint(baselineLeft.x(), baselineLeft.y() - m_metrics.ascent()), *shaped);
}

void DrawnFont::ForgetWidths()
{
    m_widths.clear();
}

void DrawnFont::Turn()
{
    m_shapedBefore = std::exchange(m_shaped, {});
}

DrawnFont& DrawnFontOf(const LOGFONTW& key, double scale, const QPaintDevice* device)
{
    const int dpiX = device ? device->logicalDpiX() : 96;
    const int dpiY = device ? device->logicalDpiY() : 96;
    DrawnFonts& cache = ThisThreadsFonts();
    if (cache.linesThisTurn >= kLinesPerTurn) {
        for (DrawnFont& font : cache.fonts)
            font.Turn();
        cache.linesThisTurn = 0;
    }
    if (cache.widths >= kMaxWidths) {
        for (DrawnFont& font : cache.fonts)
            font.ForgetWidths();
        cache.widths = 0;
    }
    for (DrawnFont& font : cache.fonts)
        if (font.Matches(key, scale, dpiX, dpiY))
            return font;
    if (cache.fonts.size() >= kMaxFonts)
        cache = {};
    return cache.fonts.emplace_back(key, scale, dpiX, dpiY, device);
}
