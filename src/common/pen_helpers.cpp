/*
 * One style code yields two descriptions of the same line: a device pen whose dashes are in
 * logical units, and an optional QPen whose dashes are in pen widths. The code is checked first,
 * then the smooth pen gets its common settings, and only the broken styles go on to build both
 * patterns.
 */
#include "common/pen_helpers.h"

#include <QList>
#include <QPen>

#include <algorithm>

#include "platform/gdi_qt.h"

namespace {

// The smooth pattern, in pen widths, gets only when every dash and gap is positive: a
// zero-length entry is refused and the pen stays solid.
void setSmoothPattern(QPen& pen, const QList<qreal>& pattern)
{
    if (std::all_of(pattern.begin(), pattern.end(), [](qreal v) { return v > 0; }))
        pen.setDashPattern(pattern);
}

} // namespace

bool CreateStylePen(GdiPen& pen, std::uint32_t style, int width, COLORREF colour, int dashUnit,
    QPen* smoothPen, float smoothDashLength)
{
    const std::uint32_t code = style & PS_STYLE_MASK;
    if (code > PS_DASHDOTDOT)
        return false;

    const int w = std::max(1, width);
    if (smoothPen) {
        *smoothPen = QPen(colorFromColorref(colour));
        smoothPen->setWidthF(w);
        smoothPen->setCapStyle(Qt::FlatCap);
        smoothPen->setJoinStyle(Qt::MiterJoin);
    }

    if (code == PS_SOLID) {
        pen = GdiPen(style | (w > 1 ? PS_GEOMETRIC : 0u), w, colour);
        return true;
    }

    const int c = dashUnit;
    // Dividing by the width turns a length into pen widths: length 6 at width 2 gives r = 3, so a
    // dash of 2 * r is 12 units long.
    const double r = double(smoothDashLength) / w;
    GdiPen made(PS_GEOMETRIC | PS_USERSTYLE, w, colour);
    QList<qreal> smooth;
    double smoothWidth = w;
    switch (code) {
    case PS_DASH:
        made.userStyle = {2 * c, c};
        smooth = {2 * r, r};
        break;
    case PS_DOT:
        made.userStyle = {1, c};
        smoothWidth = w == 1 ? 1.8 : w;
        // Divided by the widened pen, not by w, so the gap keeps its length when a dot is drawn
        // 1.8 wide. A length of 0 makes the gap 0, and the pen stays solid.
        smooth = {1, double(smoothDashLength) / smoothWidth};
        break;
    case PS_DASHDOT:
        made.userStyle = {2 * c, c, 1, c};
        smooth = {2 * r, r, 1, r};
        break;
    default: // PS_DASHDOTDOT
        made.userStyle = {2 * c, c, 1, c, 1, c};
        smooth = {2 * r, r, 1, r, 1, r};
        break;
    }
    pen = made;
    if (smoothPen) {
        smoothPen->setWidthF(smoothWidth);
        setSmoothPattern(*smoothPen, smooth);
    }
    return true;
}
