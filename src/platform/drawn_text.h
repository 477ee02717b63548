#pragma once
// The lines of text drawn on pictures, kept shaped from one paint to the next. A diagram
// draws the same names, types and cardinalities at every paint, and shaping a line (finding
// its glyphs and their places) costs more than drawing it. Each thread keeps its own: a
// shaped line is drawn by the thread that shaped it.
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QStaticText>
#include <QString>

#include "platform/gdi_types.h"

class QPaintDevice;
class QPainter;
class QPoint;

class DrawnFont {
public:
    DrawnFont(const LOGFONTW& key, double scale, int dpiX, int dpiY, const QPaintDevice* device);

    bool Matches(const LOGFONTW& key, double scale, int dpiX, int dpiY) const;
    const QFont& Font() const { return m_font; }
    const QFontMetrics& Metrics() const { return m_metrics; }
    // The advance width of one line, in device pixels.
    int Advance(const QString& text);
    // One line with its baseline's left end at `baselineLeft`, in the painter's font (this
    // one, set on the painter) and pen. Where a shaped line could draw otherwise than the
    // painter would (underlined or struck-out fonts, control characters, a transformed or
    // non-raster painter), the painter draws the line itself.
    void Draw(QPainter& painter, const QPoint& baselineLeft, const QString& text);
    void ForgetWidths();
    // A new turn: the lines drawn in the last one are kept as the turn before's.
    void Turn();

private:
    LOGFONTW m_key;
    double m_scale;
    int m_dpiX;
    int m_dpiY;
    QFont m_font;
    QFontMetrics m_metrics;
    bool m_decorated;
    QHash<QString, int> m_widths;
    QHash<QString, QStaticText> m_shaped;       // drawn this turn
    QHash<QString, QStaticText> m_shapedBefore; // drawn in the turn before, not yet in this one
};

// The font of `key` at `scale` on a device of that resolution, from this thread's cache.
DrawnFont& DrawnFontOf(const LOGFONTW& key, double scale, const QPaintDevice* device);
