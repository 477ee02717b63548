// Drawing shapes: the stroke and fill of the selected pen and brush, rectangles, ellipses,
// polygons and lines, and the filled and inverted rectangles.
#include "platform/draw_context.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gdi_qt.h"

namespace {

// Dashes as the styled pens draw them: in pixels for one-pixel pens, in pen widths for
// wider ones.
QList<qreal> standardDashes(std::uint32_t style, bool onePixel)
{
    // The default covers PS_SOLID and PS_INSIDEFRAME: the empty list makes currentStroke leave the
    // pen undashed.
    switch (style) {
    case PS_DASH:
        return onePixel ? QList<qreal>{18, 6} : QList<qreal>{3, 1};
    case PS_DOT:
        return onePixel ? QList<qreal>{3, 3} : QList<qreal>{1, 1};
    case PS_DASHDOT:
        return onePixel ? QList<qreal>{9, 6, 3, 6} : QList<qreal>{3, 1, 1, 1};
    case PS_DASHDOTDOT:
        return onePixel ? QList<qreal>{9, 3, 3, 3, 3, 3} : QList<qreal>{3, 1, 1, 1, 1, 1};
    default:
        return {};
    }
}

} // namespace

// ---- Shapes ---------------------------------------------------------------------------------

std::optional<DrawContext::Stroke> DrawContext::currentStroke() const
{
    const GdiPen& pen = m_state.pen;
    const std::uint32_t style = pen.baseStyle();
    // Without a stroke the callers skip the outline pass, and drawShape also makes an aliased fill
    // one pixel smaller.
    if (style == PS_NULL)
        return std::nullopt;

    Stroke s;
    if (m_antialiased) {
        // The width stays fractional here: a pen of width 1 at a scale of 1.5 is drawn 1.5 pixels
        // wide. Width 0 or less means one pixel at every zoom.
        s.width = pen.width <= 0 ? 1.0 : pen.width * std::abs(transform().m11());
        s.cosmetic = false;
    } else {
        // Rounded to whole pixels but never below one, so a pen of width 3 at a scale of 0.1 still
        // shows.
        const int w = pen.width <= 0 ? 1 : std::max(1, std::abs(LPtoDP(CSize(pen.width, 0)).cx));
        s.width = w;
        // This flag chooses the geometry in drawShape and drawPolyline: one-pixel lines take
        // integer coordinates as pixels, wider ones need their centre line worked out.
        s.cosmetic = w <= 1;
    }
    s.insideFrame = style == PS_INSIDEFRAME;

    QPen qp(colorFromColorref(pen.color));
    qp.setWidthF(s.width);
    if (s.cosmetic) {
        // One-pixel lines leave out their last point, as the diagram code expects.
        qp.setCapStyle(Qt::FlatCap);
        qp.setJoinStyle(Qt::MiterJoin);
    } else {
        switch (pen.style & PS_ENDCAP_MASK) {
        case PS_ENDCAP_SQUARE:
            qp.setCapStyle(Qt::SquareCap);
            break;
        case PS_ENDCAP_FLAT:
            qp.setCapStyle(Qt::FlatCap);
            break;
        default:
            qp.setCapStyle(Qt::RoundCap);
            break;
        }
        switch (pen.style & PS_JOIN_MASK) {
        case PS_JOIN_BEVEL:
            qp.setJoinStyle(Qt::BevelJoin);
            break;
        case PS_JOIN_MITER:
            qp.setJoinStyle(Qt::MiterJoin);
            break;
        default:
            qp.setJoinStyle(Qt::RoundJoin);
            break;
        }
    }

    QList<qreal> dashes;
    if (style == PS_USERSTYLE) {
        // Geometric pens give their dashes in logical units, cosmetic ones in pixels.
        const bool logical = (pen.style & PS_TYPE_MASK) == PS_GEOMETRIC;
        // Qt counts dashes in pen widths, so each length is turned into pixels and divided by the
        // width. A geometric pen of width 2 at a scale of 2 is 4 pixels wide, and its dash of 6
        // units becomes 6 * 2 / 4 = 3 widths.
        const double unit = logical ? std::abs(transform().m11()) : 1.0;
        double total = 0;
        for (std::int32_t len : pen.userStyle) {
            // A zero-length dash or gap is kept tiny rather than zero: Qt's dasher needs
            // every entry positive.
            const double widths = std::max(0.0, double(len)) * unit / s.width;
            dashes << std::max(widths, 1e-3);
            total += std::max(0.0, double(len));
        }
        // The total is taken from the lengths as given, not from the entries raised to 1e-3, so a
        // pattern that is empty or all zeros is recognised and gives a solid line.
        if (total <= 0)
            dashes.clear();
        else if (dashes.size() % 2 != 0)
            dashes += QList<qreal>(dashes); // an odd pattern repeats with dashes and gaps swapped
    } else {
        // Anti-aliased pens can be thinner than a pixel. Their patterns are in pixels too, so they
        // are divided by the width: at 0.5, a dot pattern of 3, 3 becomes 6, 6, which is again 3
        // pixels each.
        const bool onePixel = s.width <= 1.0;
        dashes = standardDashes(style, onePixel);
        if (onePixel && s.width > 0)
            for (qreal& d : dashes)
                d /= s.width;
    }
    // This has to follow the choice of caps above. Round or square caps lengthen a dash by half a
    // pen width at both ends, which would close the one-width gaps of the wide patterns.
    if (!dashes.isEmpty()) {
        qp.setDashPattern(dashes);
        qp.setCapStyle(Qt::FlatCap);
    }
    s.pen = qp;
    return s;
}

QBrush DrawContext::qtBrush(const GdiBrush& brush) const
{
    // Callers test for NoBrush to skip the fill. Styles other than BS_NULL and BS_HATCHED fill
    // solidly.
    if (brush.style == BS_NULL)
        return QBrush(Qt::NoBrush);
    Qt::BrushStyle style = Qt::SolidPattern;
    if (brush.style == BS_HATCHED) {
        switch (brush.hatch) {
        case HS_HORIZONTAL:
            style = Qt::HorPattern;
            break;
        case HS_VERTICAL:
            style = Qt::VerPattern;
            break;
        case HS_FDIAGONAL:
            style = Qt::FDiagPattern;
            break;
        case HS_BDIAGONAL:
            style = Qt::BDiagPattern;
            break;
        case HS_CROSS:
            style = Qt::CrossPattern;
            break;
        case HS_DIAGCROSS:
            style = Qt::DiagCrossPattern;
            break;
        default:
            break; // an unknown hatch fills plainly
        }
    }
    return QBrush(colorFromColorref(brush.color), style);
}

void DrawContext::prepareShapeDrawing()
{
    // Everything a shape needs from the painter except pen and brush is set anew before each
    // drawing, so changes to the context's attributes take effect without being pushed to the
    // painter at once.
    m_painter->setRenderHint(QPainter::Antialiasing, m_antialiased);
    // The gaps of styled lines and of hatches show the background colour when opaque.
    m_painter->setBackgroundMode(m_state.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter->setBackground(QBrush(colorFromColorref(m_state.bkColor)));
    m_painter->setBrushOrigin(m_state.brushOrg.toQPoint());
    // While m_rasterOps is off, R2_NOT and R2_XORPEN draw just as R2_COPYPEN does.
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    if (m_rasterOps && m_state.rop2 == R2_NOT)
        mode = QPainter::RasterOp_NotDestination;
    else if (m_rasterOps && m_state.rop2 == R2_XORPEN)
        mode = QPainter::RasterOp_SourceXorDestination;
    m_painter->setCompositionMode(mode);
}

void DrawContext::finishShapeDrawing()
{
    // Keeps an inverting or xor mode from leaking into whatever is drawn next. The other settings
    // stay until the next prepareShapeDrawing.
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

bool DrawContext::drawShape(Shape shape, const CRect& r, CPoint corner)
{
    if (!usable())
        return false;
    const std::optional<Stroke> stroke = currentStroke();
    QRectF outline;
    double rx = 0;
    double ry = 0;

    if (m_antialiased) {
        // Swapped corners are put in order first, so the inside-frame adjustment below shrinks the
        // outline instead of growing it.
        CRect n = r;
        n.NormalizeRect();
        // Integer coordinates are pixel centres, as the smooth drawing was designed.
        outline = transform()
                      .mapRect(QRectF(n.left, n.top, double(n.right) - n.left, double(n.bottom) - n.top))
                      .translated(0.5, 0.5);
        if (stroke && stroke->insideFrame) {
            // Moving the centre line in by half the pen puts the stroke's outer edge on the
            // outline. The limit keeps a small shape from turning inside out: a pen of 4 on a
            // height of 2 moves in by 1, leaving height 0.
            const double half = std::min({stroke->width / 2, outline.width() / 2, outline.height() / 2});
            outline.adjust(half, half, -half, -half);
        }
        // The corner is given as diameters, hence the halving; a mirrored axis has a negative
        // scale, hence the magnitude.
        rx = std::abs(corner.x * transform().m11()) / 2;
        ry = std::abs(corner.y * transform().m22()) / 2;
    } else {
        const QRect d = deviceRect(r);
        if (d.width() <= 0 || d.height() <= 0)
            return false;
        // Edges are kept in 64 bits so that adding a size or half a pen near the coordinate limits
        // cannot overflow.
        const std::int64_t l = d.x();
        const std::int64_t t = d.y();
        const std::int64_t rr = l + d.width();
        const std::int64_t b = t + d.height();
        if (!stroke || stroke->cosmetic) {
            // The one-pixel outline runs through pixels l and r - 1; without a pen the
            // fill covers l .. r - 2.
            outline = QRectF(double(l), double(t), double(rr - l - 1), double(b - t - 1));
        } else {
            const std::int64_t w = std::int64_t(stroke->width);
            // From here ol .. orr is the full painted extent, its end exclusive. For l = 10, r =
            // 20 and a pen of 3 it becomes 9 .. 21, so the centre line runs from 10.5 to 19.5 and
            // the stroke covers pixels 9 to 11 and 18 to 20. An inside-frame pen of 4 keeps 10 ..
            // 20, with its centre line from 12 to 18.
            std::int64_t ol = l, ot = t, orr = rr, ob = b;
            if (!stroke->insideFrame) {
                // A wide pen straddles the outline through pixels l and r - 1 (an even
                // width puts its extra pixel before the line, as for lines).
                ol -= w / 2;
                ot -= w / 2;
                orr += (w - 1) / 2;
                ob += (w - 1) / 2;
            }
            const double half = double(w) / 2;
            // An extent narrower than the pen collapses to its middle with zero size. Only
            // inside-frame pens get there: a straddling pen's extent is the rectangle's width plus
            // w - 1, so at least w.
            const double x0 = orr - ol >= w ? ol + half : (ol + orr) / 2.0;
            const double y0 = ob - ot >= w ? ot + half : (ot + ob) / 2.0;
            outline = QRectF(x0, y0, std::max<double>(0, double(orr - ol - w)),
                std::max<double>(0, double(ob - ot - w)));
        }
        const CSize c = LPtoDP(CSize(corner.x, corner.y));
        rx = std::abs(double(c.cx)) / 2;
        ry = std::abs(double(c.cy)) / 2;
    }

    const auto draw = [&](const QRectF& rect) {
        switch (shape) {
        case Shape::Rectangle:
            m_painter->drawRect(rect);
            break;
        case Shape::Ellipse:
            m_painter->drawEllipse(rect);
            break;
        case Shape::RoundRect:
            // Radii stop at half the sides, so an oversized corner gives fully rounded ends.
            m_painter->drawRoundedRect(rect, std::min(rx, rect.width() / 2), std::min(ry, rect.height() / 2));
            break;
        }
    };

    prepareShapeDrawing();
    const QBrush brush = qtBrush(m_state.brush);
    // The fill goes first and without a pen, so that the outline lies over its edge. Both use the
    // same rectangle.
    if (brush.style() != Qt::NoBrush) {
        m_painter->setPen(Qt::NoPen);
        m_painter->setBrush(brush);
        draw(outline);
    }
    if (stroke) {
        m_painter->setPen(stroke->pen);
        m_painter->setBrush(Qt::NoBrush);
        draw(outline);
    }
    finishShapeDrawing();
    return true;
}

bool DrawContext::Rectangle(const CRect& r)
{
    return drawShape(Shape::Rectangle, r, CPoint());
}

bool DrawContext::Ellipse(const CRect& r)
{
    return drawShape(Shape::Ellipse, r, CPoint());
}

bool DrawContext::RoundRect(const CRect& r, CPoint corner)
{
    return drawShape(Shape::RoundRect, r, corner);
}

bool DrawContext::drawPolyline(std::span<const CPoint> points, bool closed)
{
    if (!usable() || points.size() < 2)
        return false;
    const std::optional<Stroke> stroke = currentStroke();
    QPolygonF shape;
    shape.reserve(qsizetype(points.size()));
    const QTransform t = transform();
    // Aliased points are rounded one by one, so a point shared by two lines lands on the same
    // pixel in both.
    for (const CPoint& p : points) {
        if (m_antialiased)
            shape << t.map(QPointF(p.x, p.y)) + QPointF(0.5, 0.5);
        else
            shape << LPtoDP(p).toQPointF();
    }

    prepareShapeDrawing();
    if (closed) {
        const QBrush brush = qtBrush(m_state.brush);
        if (brush.style() != Qt::NoBrush) {
            m_painter->setPen(Qt::NoPen);
            m_painter->setBrush(brush);
            // The two rules differ where the outline crosses itself: the middle of a five-pointed
            // star stays empty with ALTERNATE and is filled with WINDING.
            m_painter->drawPolygon(shape, m_state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        }
    }
    if (stroke) {
        // A wide aliased line of odd width is centred on the pixels of its points; one of
        // even width covers w / 2 pixels before them and w / 2 - 1 after.
        const bool oddWide = !m_antialiased && !stroke->cosmetic && (std::int64_t(stroke->width) % 2) != 0;
        // A line of width 3 at pixel 10 is centred on 10.5 and covers 9 to 11; one of width 4
        // stays at 10 and covers 8 to 11. Anti-aliased points already carry the half pixel.
        const QPolygonF line = oddWide ? shape.translated(0.5, 0.5) : shape;
        m_painter->setPen(stroke->pen);
        m_painter->setBrush(Qt::NoBrush);
        if (closed)
            m_painter->drawPolygon(line);
        else
            m_painter->drawPolyline(line);
    }
    finishShapeDrawing();
    return true;
}

bool DrawContext::Polygon(std::span<const CPoint> points)
{
    return drawPolyline(points, true);
}

bool DrawContext::Polyline(std::span<const CPoint> points)
{
    return drawPolyline(points, false);
}

CPoint DrawContext::MoveTo(CPoint p)
{
    // The position is kept in logical units, so a change of mapping before the next LineTo moves
    // the line's start on the device.
    return std::exchange(m_state.currentPos, p);
}

bool DrawContext::LineTo(CPoint p)
{
    const CPoint line[2] = {m_state.currentPos, p};
    // The position moves even when nothing can be drawn, so a chain of LineTo calls stays in step.
    // Each segment starts on the point the one before it ended at.
    m_state.currentPos = p;
    return drawPolyline(line, false);
}

void DrawContext::FillSolidRect(const CRect& r, COLORREF color)
{
    if (!usable())
        return;
    // A plain colour needs neither background nor brush origin, so setting the mode is enough to
    // be independent of the mix mode.
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->fillRect(deviceRect(r), colorFromColorref(color));
}

void DrawContext::FillRect(const CRect& r, const GdiBrush& brush)
{
    if (!usable() || brush.isNull())
        return;
    prepareShapeDrawing();
    // prepareShapeDrawing is needed for the background and origin of a hatch, but it may also
    // select a raster operation; the mode must therefore be reset after it, not before.
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->fillRect(deviceRect(r), qtBrush(brush));
}

bool DrawContext::InvertRect(const CRect& r)
{
    if (!usable() || !m_rasterOps)
        return false;
    m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    // The colour plays no part: this mode computes the result from the destination pixels alone.
    m_painter->fillRect(deviceRect(r), Qt::black);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}

bool DrawContext::PatBlt(int x, int y, int width, int height, std::uint32_t rop)
{
    // The far edges are summed in 64 bits, where they cannot overflow, before being brought back
    // to the coordinate type.
    const CRect r(x, y, geometry_detail::wrap(std::int64_t(x) + width),
        geometry_detail::wrap(std::int64_t(y) + height));
    if (rop == DSTINVERT)
        return InvertRect(r);
    if (rop == PATCOPY) {
        if (!usable())
            return false;
        // With a null brush selected this paints nothing, and PatBlt still returns true.
        FillRect(r, m_state.brush);
        return true;
    }
    return false;
}

