// The drawing context: its mapping between logical and device units, the selected objects
// and attributes, clipping, saved states and text.
#include "platform/draw_context.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "platform/drawn_text.h"
#include "platform/gdi_qt.h"

namespace {

using Wide = __int128;

// n / d rounded to the nearest integer, halves away from zero; d is never 0.
Wide roundDiv(Wide n, Wide d)
{
    // Works on magnitudes and puts the sign back at the end, since C++ division truncates toward
    // zero. For -7 / 2, 7 / 2 gives 3 with remainder 1, 2 * 1 >= 2 lifts it to 4, and the result
    // is -4.
    const bool negative = (n < 0) != (d < 0);
    const Wide an = n < 0 ? -n : n;
    const Wide ad = d < 0 ? -d : d;
    Wide q = an / ad;
    if (2 * (an % ad) >= ad)
        ++q;
    return negative ? -q : q;
}

Wide absWide(Wide v)
{
    return v < 0 ? -v : v;
}

std::int32_t saturate(Wide v)
{
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::int32_t mapCoord(std::int32_t v, std::int32_t fromOrg, std::int32_t fromExt, std::int32_t toExt,
    std::int32_t toOrg)
{
    // The product is formed before the division, in 128 bits, so it cannot overflow and only one
    // rounding takes place. With origins 10 and 5 and extents 2 to 3, v = 15 gives 5 * 3 / 2 =
    // 7.5, rounded to 8, plus 5 = 13.
    return saturate(roundDiv((Wide(v) - fromOrg) * toExt, fromExt) + toOrg);
}

// Device coordinates handed to Qt's integer rectangles stay far inside the int range
// (QRect computes right = left + width - 1) and far outside any real device.
constexpr std::int64_t kDeviceLimit = std::int64_t(1) << 24;

int clampDevice(std::int64_t v)
{
    // Two clamped values differ by at most 2^25, so widths taken from them fit an int as well.
    return int(std::clamp(v, -kDeviceLimit, kDeviceLimit));
}

int regionKind(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// "&&" shows one "&", a single "&" marks the next character and is not shown.
QString withoutPrefixes(const QString& text)
{
    // DrawText uses this only to measure; the drawing gets the marked text. "A&&B&C" becomes
    // "A&BC", and a lone "&" at the end is dropped.
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                out += u'&';
                // Skips the second "&" of the pair, which would otherwise be read as a mark for
                // the character after it.
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

QStringList splitLines(const QString& text)
{
    // CR, LF and CR LF each end one line. "a\r\nb\n" gives "a", "b" and an empty last line; empty
    // text gives one empty line, so the list is never empty.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines << text.mid(start, i - start);
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    lines << text.mid(start);
    return lines;
}

} // namespace

DrawContext::DrawContext(QPainter* painter, int dpiX, int dpiY)
    : m_painter(painter && painter->isActive() ? painter : nullptr)
{
    const QPaintDevice* device = m_painter ? m_painter->device() : nullptr;
    // A positive argument wins, then the device's own resolution, then 96.
    m_dpiX = dpiX > 0 ? dpiX : (device && device->logicalDpiX() > 0 ? device->logicalDpiX() : 96);
    m_dpiY = dpiY > 0 ? dpiY : (device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96);
    if (!m_painter)
        return;
    // Paired with the restore() in the destructor, so the painter must outlive this context.
    m_painter->save();
    m_rasterOps = m_painter->paintEngine() && m_painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    // The clip the painter came with is kept apart from m_state.clip, so applyClip() can narrow it
    // and go back to it later.
    if (m_painter->hasClipping())
        m_baseClip = m_painter->clipRegion();
}

DrawContext::~DrawContext()
{
    if (m_painter)
        m_painter->restore();
}

int DrawContext::GetDeviceCaps(int index) const
{
    switch (index) {
    case LOGPIXELSX:
        return m_dpiX;
    case LOGPIXELSY:
        return m_dpiY;
    case HORZRES:
        // Without a painter the bounds are a null rectangle, and the size reported is 0.
        return deviceBounds().width();
    case VERTRES:
        return deviceBounds().height();
    default:
        return 0;
    }
}

// ---- Mapping --------------------------------------------------------------------------

int DrawContext::SetMapMode(int mode)
{
    if (mode != MM_TEXT && mode != MM_ANISOTROPIC)
        return 0;
    const int previous = m_state.mapMode;
    m_state.mapMode = mode;
    if (mode == MM_TEXT) {
        // The origins are kept, but the extents go back to 1:1, so a later switch to
        // MM_ANISOTROPIC starts from there until new extents are set.
        m_state.windowExt = CSize(1, 1);
        m_state.viewportExt = CSize(1, 1);
    }
    // The cached font was built for the old vertical scale; whatever changes the extents has to
    // drop it.
    m_deviceFont.reset();
    return previous;
}

CPoint DrawContext::SetWindowOrg(CPoint origin)
{
    // Moving an origin leaves the scale alone, so the cached font stays valid here and in
    // SetViewportOrg().
    return std::exchange(m_state.windowOrg, origin);
}

CPoint DrawContext::SetViewportOrg(CPoint origin)
{
    return std::exchange(m_state.viewportOrg, origin);
}

bool DrawContext::SetWindowExt(CSize extent)
{
    // LPtoDP() divides by the window extent and DPtoLP() by the viewport extent, so neither may
    // become zero.
    if (extent.cx == 0 || extent.cy == 0)
        return false;
    if (m_state.mapMode == MM_TEXT)
        return true; // extents mean nothing in this mode
    m_state.windowExt = extent;
    m_deviceFont.reset();
    return true;
}

bool DrawContext::SetViewportExt(CSize extent)
{
    if (extent.cx == 0 || extent.cy == 0)
        return false;
    if (m_state.mapMode == MM_TEXT)
        return true;
    m_state.viewportExt = extent;
    m_deviceFont.reset();
    return true;
}

bool DrawContext::SetZoomMapping(int zoomNum, int zoomDen, CPoint scrollPosition)
{
    if (zoomNum <= 0 || zoomDen <= 0)
        return false;
    // One logical unit is dpi * zoomNum / (96 * zoomDen) device units. At 144 dpi and zoom 3:2
    // that is 432 / 192, reduced by 48 to 9 / 4, so 100 logical units take 225 pixels. The
    // horizontal resolution serves both axes, which keeps squares square.
    std::int64_t device = std::int64_t(m_dpiX) * zoomNum;
    std::int64_t logical = std::int64_t(96) * zoomDen;
    const std::int64_t g = std::gcd(device, logical);
    device /= g;
    logical /= g;
    // Checked after the reduction, when the numbers are smallest, and before the state is touched,
    // so a refusal leaves the old mapping whole.
    if (device > std::numeric_limits<std::int32_t>::max() || logical > std::numeric_limits<std::int32_t>::max())
        return false;
    m_state.mapMode = MM_ANISOTROPIC;
    m_state.windowOrg = CPoint();
    m_state.windowExt = CSize(std::int32_t(logical), std::int32_t(logical));
    m_state.viewportExt = CSize(std::int32_t(device), std::int32_t(device));
    // The scroll position is in device units: with the window origin at zero, the logical point at
    // that offset lands on the device's origin.
    m_state.viewportOrg = -scrollPosition;
    m_deviceFont.reset();
    return true;
}

CSize DrawContext::effectiveWindowExt() const
{
    // MM_TEXT is 1:1 whatever extents are stored, here and in effectiveViewportExt().
    return m_state.mapMode == MM_TEXT ? CSize(1, 1) : m_state.windowExt;
}

CSize DrawContext::effectiveViewportExt() const
{
    return m_state.mapMode == MM_TEXT ? CSize(1, 1) : m_state.viewportExt;
}

QTransform DrawContext::transform() const
{
    const CSize we = effectiveWindowExt();
    const CSize ve = effectiveViewportExt();
    const double sx = double(ve.cx) / we.cx;
    const double sy = double(ve.cy) / we.cy;
    // The same mapping as LPtoDP(), (p - windowOrg) * scale + viewportOrg, but without rounding to
    // whole units or saturating.
    return QTransform(sx, 0, 0, sy, m_state.viewportOrg.x - m_state.windowOrg.x * sx,
        m_state.viewportOrg.y - m_state.windowOrg.y * sy);
}

double DrawContext::fontScale() const
{
    const CSize we = effectiveWindowExt();
    const CSize ve = effectiveViewportExt();
    // Only the vertical extents set the font size; the absolute value keeps it positive when the
    // axis is flipped.
    return std::abs(double(ve.cy) / we.cy);
}

CPoint DrawContext::LPtoDP(CPoint p) const
{
    const CSize we = effectiveWindowExt();
    const CSize ve = effectiveViewportExt();
    return CPoint(mapCoord(p.x, m_state.windowOrg.x, we.cx, ve.cx, m_state.viewportOrg.x),
        mapCoord(p.y, m_state.windowOrg.y, we.cy, ve.cy, m_state.viewportOrg.y));
}

CPoint DrawContext::DPtoLP(CPoint p) const
{
    // The inverse of LPtoDP(), with the two sides changing places. Rounding can make a round trip
    // inexact: with a window extent of 2, a viewport extent of 1 and zero origins, logical 3 goes
    // to device 2 and comes back as 4.
    const CSize we = effectiveWindowExt();
    const CSize ve = effectiveViewportExt();
    return CPoint(mapCoord(p.x, m_state.viewportOrg.x, ve.cx, we.cx, m_state.windowOrg.x),
        mapCoord(p.y, m_state.viewportOrg.y, ve.cy, we.cy, m_state.windowOrg.y));
}

CRect DrawContext::LPtoDP(const CRect& r) const
{
    // The corners are mapped one by one, so a flipped axis gives left > right or top > bottom;
    // callers that need an ordered rectangle normalize it.
    return CRect(LPtoDP(r.TopLeft()), LPtoDP(r.BottomRight()));
}

CRect DrawContext::DPtoLP(const CRect& r) const
{
    return CRect(DPtoLP(r.TopLeft()), DPtoLP(r.BottomRight()));
}

CSize DrawContext::LPtoDP(CSize s) const
{
    // Sizes ignore the origins and use the magnitudes of the extents, so a size keeps its sign on
    // a flipped axis. The extents are widened before absWide(), as the lowest 32-bit value has no
    // 32-bit negative.
    const CSize we = effectiveWindowExt();
    const CSize ve = effectiveViewportExt();
    return CSize(saturate(roundDiv(Wide(s.cx) * absWide(Wide(ve.cx)), absWide(Wide(we.cx)))),
        saturate(roundDiv(Wide(s.cy) * absWide(Wide(ve.cy)), absWide(Wide(we.cy)))));
}

CSize DrawContext::DPtoLP(CSize s) const
{
    const CSize we = effectiveWindowExt();
    const CSize ve = effectiveViewportExt();
    return CSize(saturate(roundDiv(Wide(s.cx) * absWide(Wide(we.cx)), absWide(Wide(ve.cx)))),
        saturate(roundDiv(Wide(s.cy) * absWide(Wide(we.cy)), absWide(Wide(ve.cy)))));
}

QRect DrawContext::deviceRect(const CRect& logical) const
{
    CRect d = LPtoDP(logical);
    // Ordered first, so that the width and height below cannot be negative.
    d.NormalizeRect();
    const int l = clampDevice(d.left);
    const int t = clampDevice(d.top);
    // The width is the difference of the mapped edges, not a mapped width, so rectangles that
    // share a logical edge meet without a gap or an overlap.
    return QRect(l, t, clampDevice(d.right) - l, clampDevice(d.bottom) - t);
}

QRect DrawContext::deviceBounds() const
{
    const QPaintDevice* device = m_painter ? m_painter->device() : nullptr;
    return device ? QRect(0, 0, device->width(), device->height()) : QRect();
}

// ---- Objects and attributes -----------------------------------------------------------------

GdiPen DrawContext::SelectPen(const GdiPen& pen)
{
    // Only the state changes here, not the painter. The previous pen is returned so that the
    // caller can select it again.
    return std::exchange(m_state.pen, pen);
}

GdiBrush DrawContext::SelectBrush(const GdiBrush& brush)
{
    return std::exchange(m_state.brush, brush);
}

LOGFONTW DrawContext::SelectFont(const LOGFONTW& font)
{
    m_deviceFont.reset();
    return std::exchange(m_state.font, font);
}

bool DrawContext::SelectStockObject(int object)
{
    // Tells only whether the object is known. A caller who wants the old pen or brush back has to
    // use SelectPen(), SelectBrush() or SaveDC().
    switch (object) {
    case WHITE_BRUSH:
        SelectBrush(GdiBrush::solid(RGB(255, 255, 255)));
        return true;
    case LTGRAY_BRUSH:
        SelectBrush(GdiBrush::solid(RGB(192, 192, 192)));
        return true;
    case GRAY_BRUSH:
        SelectBrush(GdiBrush::solid(RGB(128, 128, 128)));
        return true;
    case DKGRAY_BRUSH:
        SelectBrush(GdiBrush::solid(RGB(64, 64, 64)));
        return true;
    case BLACK_BRUSH:
        SelectBrush(GdiBrush::solid(RGB(0, 0, 0)));
        return true;
    case NULL_BRUSH:
        SelectBrush(GdiBrush::null());
        return true;
    case WHITE_PEN:
        SelectPen(GdiPen(PS_SOLID, 0, RGB(255, 255, 255)));
        return true;
    case BLACK_PEN:
        SelectPen(GdiPen(PS_SOLID, 0, RGB(0, 0, 0)));
        return true;
    case NULL_PEN:
        SelectPen(GdiPen::null());
        return true;
    default:
        return false;
    }
}

QFont DrawContext::GetDeviceFont() const
{
    return deviceFont();
}

const QFont& DrawContext::deviceFont() const
{
    // Built on first use and kept until the font or the scale changes. The reference returned must
    // not be held across a call that resets the cache.
    if (!m_deviceFont)
        m_deviceFont = fontFromLogFont(m_state.font, fontScale());
    return *m_deviceFont;
}

COLORREF DrawContext::SetTextColor(COLORREF c)
{
    return std::exchange(m_state.textColor, c);
}

COLORREF DrawContext::SetBkColor(COLORREF c)
{
    return std::exchange(m_state.bkColor, c);
}

int DrawContext::SetBkMode(int mode)
{
    if (mode != OPAQUE && mode != TRANSPARENT)
        return 0;
    return std::exchange(m_state.bkMode, mode);
}

std::uint32_t DrawContext::SetTextAlign(std::uint32_t align)
{
    // Stored as given; TextOut() picks the horizontal and vertical parts out with masks.
    return std::exchange(m_state.textAlign, align);
}

int DrawContext::SetROP2(int mode)
{
    if (mode != R2_COPYPEN && mode != R2_NOT && mode != R2_XORPEN)
        return 0;
    return std::exchange(m_state.rop2, mode);
}

int DrawContext::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(m_state.polyFillMode, mode);
}

CPoint DrawContext::SetBrushOrg(CPoint origin)
{
    return std::exchange(m_state.brushOrg, origin);
}

// ---- Clipping -------------------------------------------------------------------------------

void DrawContext::applyClip()
{
    if (!usable())
        return;
    // The painter's clip is rebuilt from both parts each time, not narrowed further, so that a
    // wider clip can come back after RestoreDC(). An absent m_state.clip sets no limit, while an
    // empty region in it hides everything.
    if (m_baseClip && m_state.clip)
        m_painter->setClipRegion(*m_baseClip & *m_state.clip);
    else if (m_baseClip)
        m_painter->setClipRegion(*m_baseClip);
    else if (m_state.clip)
        m_painter->setClipRegion(*m_state.clip);
    else
        m_painter->setClipping(false);
}

int DrawContext::SelectClipRgn(const QRegion* deviceRegion)
{
    // The region is already in device units and replaces the current one; null removes the
    // context's own clip and leaves the base clip.
    if (deviceRegion)
        m_state.clip = *deviceRegion;
    else
        m_state.clip.reset();
    applyClip();
    return regionKind(m_state.clip ? *m_state.clip : QRegion(deviceBounds()));
}

int DrawContext::IntersectClipRect(const CRect& logical)
{
    // With no clip set yet, the whole device is the region to cut from.
    const QRegion current = m_state.clip ? *m_state.clip : QRegion(deviceBounds());
    m_state.clip = current & QRegion(deviceRect(logical));
    applyClip();
    return regionKind(*m_state.clip);
}

int DrawContext::ExcludeClipRect(const CRect& logical)
{
    const QRegion current = m_state.clip ? *m_state.clip : QRegion(deviceBounds());
    // A hole inside a single rectangle leaves several around it, so the result is then
    // COMPLEXREGION.
    m_state.clip = current - QRegion(deviceRect(logical));
    applyClip();
    return regionKind(*m_state.clip);
}

CRect DrawContext::GetClipBox() const
{
    // Starts from the device and takes in both clips, then maps the bounding box back to logical
    // units. Nothing visible gives an empty rectangle.
    QRegion visible(deviceBounds());
    if (m_baseClip)
        visible &= *m_baseClip;
    if (m_state.clip)
        visible &= *m_state.clip;
    if (visible.isEmpty())
        return CRect();
    CRect r = DPtoLP(CRect(visible.boundingRect()));
    // A flipped axis swaps the edges on the way back.
    r.NormalizeRect();
    return r;
}

// ---- Saved states ---------------------------------------------------------------------------

int DrawContext::SaveDC()
{
    m_saved.push_back(m_state);
    // The depth doubles as the handle for RestoreDC(): the first save returns 1.
    return int(m_saved.size());
}

bool DrawContext::RestoreDC(int saved)
{
    const int depth = int(m_saved.size());
    // A positive number names a level, a negative one counts back from the latest. With three
    // saved, 2 means index 1 and -1 means index 2; 0, 4 and -4 are refused.
    const int index = saved > 0 ? saved - 1 : depth + saved;
    if (saved == 0 || index < 0 || index >= depth)
        return false;
    m_state = std::move(m_saved[std::size_t(index)]);
    // The level restored and those saved after it are gone, so their numbers can be given out
    // again.
    m_saved.resize(std::size_t(index));
    m_deviceFont.reset();
    // Replacing m_state does not reach the painter, so the clip has to be set on it again.
    applyClip();
    return true;
}

// ---- Text -----------------------------------------------------------------------------------

void DrawContext::fillTextBackground(const QRect& cell)
{
    if (m_state.bkMode == OPAQUE)
        m_painter->fillRect(cell, colorFromColorref(m_state.bkColor));
}

bool DrawContext::TextOut(int x, int y, const QString& text)
{
    if (!usable())
        return false;
    DrawnFont& drawn = DrawnFontOf(m_state.font, fontScale(), m_painter->device());
    const QFontMetrics& fm = drawn.Metrics();
    const CPoint d = LPtoDP(CPoint(x, y));
    const QPoint p(clampDevice(d.x), clampDevice(d.y));
    const std::uint32_t horizontal = m_state.textAlign & TA_HORIZONTAL_MASK;
    // Measuring is skipped when nothing needs the width; the cell is then 0 wide, which does not
    // matter because a transparent background is not filled.
    const bool widthUsed = horizontal == TA_CENTER || horizontal == TA_RIGHT || m_state.bkMode == OPAQUE;
    const int width = widthUsed ? drawn.Advance(text) : 0;

    int left = p.x();
    if (horizontal == TA_CENTER)
        left = p.x() - width / 2;
    else if (horizontal == TA_RIGHT)
        left = p.x() - width;

    // By default y is the top of the cell. With ascent 12, descent 4 and y = 100, the baseline is
    // 112; for TA_BASELINE it is 100, and for TA_BOTTOM 96, so that the cell ends at 100.
    int baseline = p.y() + fm.ascent();
    const std::uint32_t vertical = m_state.textAlign & TA_VERTICAL_MASK;
    if (vertical == TA_BASELINE)
        baseline = p.y();
    else if (vertical == TA_BOTTOM)
        baseline = p.y() - fm.descent();

    // Set before the background is filled, so a mode left on the painter affects neither the cell
    // nor the text; m_state.rop2 plays no part here.
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    fillTextBackground(QRect(left, baseline - fm.ascent(), width, fm.ascent() + fm.descent()));
    // The cell has just been filled where needed, so Qt must not paint a background of its own.
    m_painter->setBackgroundMode(Qt::TransparentMode);
    m_painter->setFont(drawn.Font());
    m_painter->setPen(colorFromColorref(m_state.textColor));
    drawn.Draw(*m_painter, QPoint(left, baseline), text);
    return true;
}

int DrawContext::DrawText(const QString& text, CRect& rect, std::uint32_t format)
{
    if (!usable())
        return 0;
    const QFont& font = deviceFont();
    const QFontMetrics fm(font, m_painter->device());
    const bool prefixes = (format & DT_NOPREFIX) == 0;
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    // With DT_SINGLELINE, line breaks do not split the text.
    const QStringList lines = singleLine ? QStringList{text} : splitLines(text);

    const int lineHeight = fm.ascent() + fm.descent();
    std::vector<int> widths;
    int maxWidth = 0;
    for (const QString& line : lines) {
        // Measured without the "&" marks, because they are not shown and would shift centred and
        // right-aligned lines.
        widths.push_back(fm.horizontalAdvance(prefixes ? withoutPrefixes(line) : line));
        maxWidth = std::max(maxWidth, widths.back());
    }
    const std::int64_t totalHeight = std::int64_t(lineHeight) * lines.size();
    const int logicalHeight = DPtoLP(CSize(0, saturate(totalHeight))).cy;

    // Only measures: the right and bottom edges are set from the top left corner, and nothing is
    // drawn.
    if (format & DT_CALCRECT) {
        const CSize extent = DPtoLP(CSize(maxWidth, saturate(totalHeight)));
        rect.right = geometry_detail::wrap(std::int64_t(rect.left) + extent.cx);
        rect.bottom = geometry_detail::wrap(std::int64_t(rect.top) + extent.cy);
        return logicalHeight;
    }

    const QRect box = deviceRect(rect);
    std::int64_t y = box.top();
    // Vertical placement applies to a single line only. In a box 40 high, a line of 16 starts 12
    // below the top when centred and 24 below at the bottom; a line taller than the box starts
    // above it.
    if (singleLine && (format & DT_VCENTER))
        y = box.top() + (std::int64_t(box.height()) - lineHeight) / 2;
    else if (singleLine && (format & DT_BOTTOM))
        y = std::int64_t(box.top()) + box.height() - lineHeight;
    const std::int64_t firstLine = y;

    // Keeps the clip set for this box, and the font and pen, from outlasting the call.
    m_painter->save();
    // An existing clip is narrowed to the box, never widened by it.
    if ((format & DT_NOCLIP) == 0)
        m_painter->setClipRect(box, m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->setBackgroundMode(Qt::TransparentMode);
    m_painter->setFont(font);
    m_painter->setPen(colorFromColorref(m_state.textColor));
    for (qsizetype i = 0; i < lines.size(); ++i, y += lineHeight) {
        const int width = widths[std::size_t(i)];
        std::int64_t x = box.left();
        if (format & DT_CENTER)
            x = box.left() + (std::int64_t(box.width()) - width) / 2;
        else if (format & DT_RIGHT)
            x = std::int64_t(box.left()) + box.width() - width;
        const QRect cell(clampDevice(x), clampDevice(y), width, lineHeight);
        fillTextBackground(cell);
        // Qt's mnemonic drawing places the text by the top of a rectangle, the plain call by its
        // baseline, hence the ascent added there.
        if (prefixes)
            m_painter->drawText(cell.adjusted(0, 0, 1, 0),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextDontClip,
                lines[i]);
        else
            m_painter->drawText(QPoint(cell.x(), cell.y() + fm.ascent()), lines[i]);
    }
    m_painter->restore();

    // The height returned here runs from the top of the box to the bottom of the text: 12 + 16 =
    // 28 device units for the centred line above, turned into logical units.
    if (singleLine && (format & (DT_VCENTER | DT_BOTTOM)))
        return DPtoLP(CSize(0, saturate(firstLine - box.top() + totalHeight))).cy;
    return logicalHeight;
}

CSize DrawContext::GetTextExtent(const QString& text) const
{
    if (!usable())
        return CSize();
    // Uses the same drawn font as TextOut(), so the extent agrees with the width used for
    // alignment there.
    DrawnFont& drawn = DrawnFontOf(m_state.font, fontScale(), m_painter->device());
    const QFontMetrics& fm = drawn.Metrics();
    return DPtoLP(CSize(drawn.Advance(text), fm.ascent() + fm.descent()));
}
