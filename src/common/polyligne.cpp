/*
 * Vertices are collected in local coordinates, and each change marks the paths as stale and drops
 * the cached box. The next Draw rebuilds three paths: each marked end is first cut back at its
 * circle, which overwrites vertices, then its mark is added, and the line is traced last through
 * what remains, with flagged bends rounded. The origin and the scale enter only through the
 * painter's transform, the hit test and the bounding box. The record holds just the origin and the
 * vertices, so flags and marks have to be set again after reading.
 */
#include "common/polyligne.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/geometry_helpers.h"
#include "common/trig_tables.h"
#include "platform/archive.h"
#include "platform/draw_context.h"

namespace {

constexpr int kUnset = -9999;
constexpr int kGrowth = 1000;
// Beyond this a Bézier split only multiplies identical points.
constexpr int kMaxBezierDepth = 16;
// A fillet this large is a straight line for any drawing.
constexpr double kMaxFilletRadius = 1e6;

bool isUnset(const CRect& r)
{
    return r.left == kUnset && r.top == kUnset && r.right == kUnset && r.bottom == kUnset;
}

// Angles of the marks, brought back into one turn: a negative one gains 360, one above
// 359 loses 360.
double normalised(double a)
{
    if (!std::isfinite(a))
        return 0;
    a = std::fmod(a, 360.0);
    if (a < 0)
        a += 360.0;
    // Turns 359.5 into -0.5, so results lie above -1 and up to 359.
    if (a > 359)
        a -= 360.0;
    return a;
}

double cosd(double degrees) { return CosTable()[std::size_t(TrigIndexOfDegrees(normalised(degrees)))]; }
double sind(double degrees) { return SinTable()[std::size_t(TrigIndexOfDegrees(normalised(degrees)))]; }

// The angle is normalised on the way to the tables, so callers can pass sums such as phi - 210 or
// phi + 210 as they are.
QPointF toward(QPointF from, double length, double degrees)
{
    return from + QPointF(cosd(degrees) * length, sind(degrees) * length);
}

// The tip of a mark and the axis it points along: points at a distance from the tip,
// and the axis angle.
struct MarkAxis {
    QPointF tip;
    QPointF unit; // towards the line
    double phi = 0;

    QPointF at(double s) const { return tip + unit * s; }
};

MarkAxis axisOf(CPoint tip, CPoint along)
{
    MarkAxis axis;
    axis.tip = tip.toQPointF();
    axis.phi = normalised(LineAngle(tip, along));
    const QPointF d = along.toQPointF() - axis.tip;
    const double length = std::hypot(d.x(), d.y());
    // With both points equal there is no vector to divide by its length; the direction then comes
    // from the angle.
    axis.unit = length > 0 ? d / length : QPointF(cosd(axis.phi), sind(axis.phi));
    return axis;
}

// Angle of a vector for QPainterPath::arcTo: counter-clockwise with y pointing down.
double arcAngle(QPointF v)
{
    return std::atan2(-v.y(), v.x()) * 180.0 / std::numbers::pi;
}

} // namespace

CPolyligne::CPolyligne() = default;

// ---- Vertices ---------------------------------------------------------------------------

void CPolyligne::PointsChanged()
{
    bModifie = 1;
    m_rcLimites = CRect(kUnset, kUnset, kUnset, kUnset);
}

void CPolyligne::Reserve()
{
    if (GetPointCount() < m_nCapacite)
        return;
    // m_nCapacite is a count of its own, not the vectors' capacity. The first append raises it
    // from 0 to 1000, the next growth comes at 1000 vertices, and RemoveAll leaves it as it is, so
    // refilling does not grow it again.
    m_nCapacite += kGrowth;
    m_points.reserve(std::size_t(m_nCapacite));
    m_drapeaux.reserve(std::size_t(m_nCapacite));
}

void CPolyligne::AppendPoint(CPoint point, int flag)
{
    Reserve();
    m_points.push_back(point);
    m_drapeaux.push_back(flag);
    PointsChanged();
}

void CPolyligne::SetPoint(int index, CPoint point)
{
    if (index < 0 || index >= GetPointCount())
        return;
    m_points[std::size_t(index)] = point;
    PointsChanged();
}

void CPolyligne::RemoveAll()
{
    m_points.clear();
    m_drapeaux.clear();
    PointsChanged();
}

void CPolyligne::AddSegment(int x1, int y1, int x2, int y2, int flag1, int flag2)
{
    // Segments laid end to end share their joint: (0,0)-(10,0) followed by (10,0)-(10,5) stores
    // three vertices. The flag given for the start of the second segment then marks the bend,
    // while a zero flag leaves the earlier one standing.
    const auto add = [this](CPoint p, int flag) {
        if (!m_points.empty() && m_points.back() == p) {
            if (flag != 0) {
                m_drapeaux.back() = flag;
                PointsChanged();
            }
            return;
        }
        AppendPoint(p, flag);
    };
    add(CPoint(x1, y1), flag1);
    add(CPoint(x2, y2), flag2);
}

void CPolyligne::AddBezier(QPointF p0, QPointF p1, QPointF p2, QPointF p3, int depth)
{
    if (depth > 0) {
        depth = std::min(depth, kMaxBezierDepth);
        // The curve's midpoint, which ends the first half and starts the second. Depth 2 gives
        // four pieces and at most five vertices, because the start of each piece repeats the end
        // of the one before and is dropped below.
        const QPointF m = (p0 + 3 * p1 + 3 * p2 + p3) / 8;
        AddBezier(p0, (p0 + p1) / 2, (p0 + 2 * p1 + p2) / 4, m, depth - 1);
        AddBezier(m, (p1 + 2 * p2 + p3) / 4, (p2 + p3) / 2, p3, depth - 1);
        return;
    }
    for (const QPointF& p : {p0, p3}) {
        const CPoint q(TruncToInt32(p.x() + 0.5), TruncToInt32(p.y() + 0.5));
        if (m_points.empty() || m_points.back() != q)
            AppendPoint(q, 0);
    }
}

// ---- End marks ----------------------------------------------------------------------------

bool CPolyligne::TrimEnd(int end, CPoint& tip, CPoint& cut)
{
    if (end < 0 || end > 1)
        return false;
    const MarqueExtremite& mark = marques[std::size_t(end)];
    const int n = GetPointCount();
    if (mark.nType == 0 || n == 0)
        return false;

    const int step = end == 0 ? 1 : -1;
    int e = -1;
    // The search starts from the marked end, so if the line passes twice through the mark's
    // vertex, the occurrence nearest that end is taken.
    for (int i = end == 0 ? 0 : n - 1; i >= 0 && i < n; i += step) {
        if (m_points[std::size_t(i)] == mark.ptExtremite) {
            e = i;
            break;
        }
    }
    if (e < 0)
        return false;

    const CPoint E = m_points[std::size_t(e)];
    // Walks inwards to the first vertex at least nRayon from E, with p one step behind: the
    // segment from P to N is the one that leaves the circle. With a radius of 10, (0,0), (3,0),
    // (20,0) stops at N = (20,0), P = (3,0).
    for (int p = e, next = e + step; next >= 0 && next < n; p = next, next += step) {
        const CPoint N = m_points[std::size_t(next)];
        if (TruncToInt32(std::hypot(double(N.x) - E.x, double(N.y) - E.y)) < mark.nRayon)
            continue;
        const CPoint P = m_points[std::size_t(p)];
        double xA = 0, xB = 0, yA = 0, yB = 0;
        // A radius of 0 finds no crossing: the line then keeps its end.
        CPoint c = E;
        // A line crosses the circle twice; the crossing kept depends on whether the segment runs
        // rightwards or leftwards. A vertical one is treated as running rightwards.
        if (IntersectLineEllipse(mark.nRayon, mark.nRayon, E.x, E.y, P.x, P.y, N.x, N.y, xA, xB, yA, yB))
            c = N.x >= P.x ? CPoint(TruncToInt32(xA), TruncToInt32(yA)) : CPoint(TruncToInt32(xB), TruncToInt32(yB));
        // Vertices inside the circle are moved onto the cut rather than erased, so the count and
        // the indexes stay valid for the other end. BuildLinePath skips or redraws these repeats
        // without effect. Their flags are cleared so that the cut is not rounded as a bend.
        for (int i = p; i >= 0 && i < n; i -= step) {
            m_points[std::size_t(i)] = c;
            m_drapeaux[std::size_t(i)] = 0;
        }
        PointsChanged();
        tip = E;
        cut = c;
        return true;
    }
    return false;
}

CPoint CPolyligne::DirectionPoint(CPoint tip, CPoint cut, int end) const
{
    // If every vertex equals the tip, the cut itself is returned and axisOf falls back on the
    // angle.
    if (cut != tip)
        return cut;
    // A mark cut at its own tip takes its direction from the rest of the line.
    const int n = GetPointCount();
    const int step = end == 0 ? 1 : -1;
    for (int i = end == 0 ? 0 : n - 1; i >= 0 && i < n; i += step) {
        if (m_points[std::size_t(i)] != tip)
            return m_points[std::size_t(i)];
    }
    return cut;
}

void CPolyligne::AddArrowHead(CPoint tip, CPoint cut, int end)
{
    if (end < 0 || end > 1)
        return;
    const MarqueExtremite& mark = marques[std::size_t(end)];
    const MarkAxis axis = axisOf(tip, DirectionPoint(tip, cut, end));
    const QPointF base = axis.at(mark.nLongueurFleche);
    const int half = mark.nLargeurFleche / 2;
    // For a tip at (0,0), an axis along x, length 10 and width 6, an angle of 0 puts the corners
    // at (10,-3) and (10,3). An angle of 30 pushes them away from the tip to about (11.5,-2.6) and
    // (11.5,2.6), and the base point between them then forms a notch.
    const QPointF s1 = toward(base, half, axis.phi - 90 + mark.nAngleFleche);
    const QPointF s2 = toward(base, half, axis.phi + 90 - mark.nAngleFleche);
    QPolygonF head;
    if (mark.nAngleFleche != 0)
        head << axis.tip << s1 << base << s2;
    else
        head << axis.tip << s1 << s2;
    pathFormes.addPolygon(head);
    // addPolygon leaves the outline open; closing it makes the stroke include the last side.
    pathFormes.closeSubpath();
}

void CPolyligne::AddDiamond(CPoint tip, CPoint cut, int end)
{
    if (end < 0 || end > 1)
        return;
    const MarqueExtremite& mark = marques[std::size_t(end)];
    const MarkAxis axis = axisOf(tip, DirectionPoint(tip, cut, end));
    const QPointF middle = axis.at(mark.nLongueurLosange);
    // A half length of 8 puts the widest part 8 from the tip and the far point 16 from it.
    const QPointF farPoint = axis.at(2.0 * mark.nLongueurLosange);
    const int half = mark.nLargeurLosange / 2;
    QPolygonF diamond;
    diamond << axis.tip << toward(middle, half, axis.phi - 90) << farPoint << toward(middle, half, axis.phi + 90);
    pathFormes.addPolygon(diamond);
    pathFormes.closeSubpath();
}

void CPolyligne::AddCrowsFoot(CPoint tip, CPoint cut, int end)
{
    if (end < 0 || end > 1)
        return;
    const MarqueExtremite& mark = marques[std::size_t(end)];
    const MarkAxis axis = axisOf(tip, DirectionPoint(tip, cut, end));
    const int size = mark.nTaillePatte;
    const int half = size / 2;
    const QPointF p = axis.at(size);
    const int form = mark.nPatte;

    pathMarques.moveTo(axis.tip);
    pathMarques.lineTo(p);
    if (form == 2 || form == 4 || form == 5) {
        pathMarques.moveTo(toward(p, half, axis.phi - 90));
        pathMarques.lineTo(toward(p, half, axis.phi + 90));
    }
    if (form == 3 || form == 4 || form == 5) {
        // The branches start on the stem's inner end and spread back past the tip: with size 10, a
        // tip at (0,0) and an axis along x, they run from (10,0) to about (-7.3,10) and
        // (-7.3,-10).
        pathMarques.moveTo(p);
        pathMarques.lineTo(toward(p, 2.0 * size, axis.phi - 210));
        pathMarques.moveTo(p);
        pathMarques.lineTo(toward(p, 2.0 * size, axis.phi + 210));
    }
    // The circle touches the stem's inner end: size 10 puts its centre at 15 with radius 5,
    // covering 10 to 20 along the axis. It goes into the closed shapes so that it is filled.
    if (form == 1 || form == 3 || form == 5)
        pathFormes.addEllipse(axis.at(double(half) + size), half, half);
}

// ---- Paths and drawing ----------------------------------------------------------------------

int CPolyligne::RoundedBendDistance() const
{
    return nCassureArrondie;
}

CPoint CPolyligne::OriginOffset() const
{
    return ptOrigine == CPoint(kUnset, kUnset) ? CPoint(0, 0) : ptOrigine;
}

// Both ends are trimmed before the line is traced, since the line must start and stop at the cuts.
// TrimEnd sets bModifie again through PointsChanged, so the flag can be cleared only at the very
// end. It also drops the cached box, so bounds asked for afterwards are those of the trimmed line.
void CPolyligne::BuildPaths()
{
    pathTrait = QPainterPath();
    pathMarques = QPainterPath();
    pathFormes = QPainterPath();
    if (!m_points.empty()) {
        for (int end = 0; end < 2; ++end) {
            CPoint tip, cut;
            if (!TrimEnd(end, tip, cut))
                continue;
            switch (marques[std::size_t(end)].nType) {
            case 1:
            case 2:
                AddArrowHead(tip, cut, end);
                break;
            case 3:
                AddDiamond(tip, cut, end);
                break;
            case 4:
                AddCrowsFoot(tip, cut, end);
                break;
            default:
                break;
            }
        }
        BuildLinePath();
    }
    // Trimming moved vertices; what is built now matches them.
    bModifie = 0;
}

void CPolyligne::BuildLinePath()
{
    // Needs at least one vertex, which BuildPaths checks before calling.
    const int n = GetPointCount();
    const int radius = RoundedBendDistance();
    pathTrait.moveTo(m_points.front().toQPointF());
    if (radius <= 0 || n <= 2) {
        for (int i = 1; i < n; ++i)
            pathTrait.lineTo(m_points[std::size_t(i)].toQPointF());
        return;
    }

    for (int i = 1; i < n - 1; ++i) {
        const CPoint a = m_points[std::size_t(i - 1)];
        const CPoint b = m_points[std::size_t(i)];
        const CPoint d = m_points[std::size_t(i + 1)];
        // A repeated vertex adds nothing to the path, and its zero-length side would later be a
        // divisor.
        if (a == b)
            continue;
        if (b != d && m_drapeaux[std::size_t(i)] != 0) {
            const float alpha = LineAngle(b, a);
            const float beta = LineAngle(b, d);
            const float gap = std::fabs(alpha - beta);
            // The two sides are nearly in line, within 5 degrees, so there is no visible bend to
            // round.
            bool straight = gap > 175 && gap < 185;
            float psi = 0;
            float delta = 0;
            if (!straight) {
                const float g = std::max(alpha, beta);
                const float k = std::min(alpha, beta);
                // psi is the bisector of the angle between the sides, where the centre of the
                // fillet lies. For sides at 350 and 20 degrees the mean is 185, on the wrong side;
                // adding 180 and taking off 360 gives 5. delta is then 345, whose tangent has the
                // same size as that of 15, half the real angle.
                psi = (g + k) / 2;
                if (g - k >= 180)
                    psi += 180;
                if (psi > 359)
                    psi -= 360;
                delta = g - psi;
                straight = delta == 90 || delta == 270;
            }
            if (!straight) {
                const double toA = std::hypot(double(a.x) - b.x, double(a.y) - b.y);
                const double toD = std::hypot(double(d.x) - b.x, double(d.y) - b.y);
                // At most half of each side is used, so the fillets at both ends of a side cannot
                // overlap: radius 20 with sides of 30 and 50 gives 15.
                const int m = std::min({radius, TruncToInt32(toA) / 2, TruncToInt32(toD) / 2});
                // m is the distance from the bend to the tangent points, not the arc's radius. At
                // a right angle, m = 15 gives rho = 15 and a centre about 21.2 from the bend.
                // Sides folded back on each other, or shorter than 2, give 0 and take the straight
                // branch below.
                const double rho = std::fabs(std::tan(delta * std::numbers::pi / 180.0)) * m;
                const QPointF bp = b.toQPointF();
                const QPointF t1 = bp + (a.toQPointF() - bp) * (m / toA);
                const QPointF t2 = bp + (d.toQPointF() - bp) * (m / toD);
                pathTrait.lineTo(t1);
                if (rho > 0 && rho < kMaxFilletRadius) {
                    const double reach = std::sqrt(rho * rho + double(m) * m);
                    const double psiRad = psi * std::numbers::pi / 180.0;
                    const QPointF centre = bp + QPointF(std::cos(psiRad), std::sin(psiRad)) * reach;
                    const double start = arcAngle(t1 - centre);
                    double sweep = arcAngle(t2 - centre) - start;
                    // Brings the sweep within half a turn so that the arc takes the short way
                    // round: from 170 to -100 the difference is -270, which becomes 90.
                    while (sweep > 180)
                        sweep -= 360;
                    while (sweep <= -180)
                        sweep += 360;
                    pathTrait.arcTo(QRectF(centre.x() - rho, centre.y() - rho, 2 * rho, 2 * rho), start, sweep);
                } else {
                    pathTrait.lineTo(t2);
                }
                continue;
            }
        }
        pathTrait.lineTo(b.toQPointF());
    }
    // The loop stops before the last vertex, which has no following side and so is never rounded.
    pathTrait.lineTo(m_points.back().toQPointF());
}

void CPolyligne::Draw(DrawContext& dc, const QPen& linePen, const QPen& marksPen, const QBrush& fill)
{
    if (bModifie)
        BuildPaths();
    QPainter* painter = dc.painter();
    if (!painter)
        return;

    // The context maps the page as it maps the screen: only a stroke scaled for a picture
    // export has a factor of its own.
    const double factor = bEchelle ? double(fEchelle) : 1.0;
    const CPoint origin = OriginOffset();
    // Maps a local point p to (p + origin) * factor: vertex 5 with origin 10 and factor 2 lands on
    // 30. The paths themselves stay local, so a change of origin or scale needs no rebuild.
    const QTransform world(factor, 0, 0, factor, origin.x * factor, origin.y * factor);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Integer coordinates are pixel centres, as the context's smooth drawing has them.
    painter->setTransform(world * dc.transform() * QTransform::fromTranslate(0.5, 0.5), true);
    painter->strokePath(pathTrait, linePen);
    painter->strokePath(pathMarques, marksPen);
    // The closed marks come after the line and the open marks, so they are painted over them.
    painter->fillPath(pathFormes, fill);
    painter->strokePath(pathFormes, marksPen);
    painter->restore();
}

// ---- Hit test, bounds, record ---------------------------------------------------------------

bool CPolyligne::HitTest(const CRect& rect) const
{
    const int n = GetPointCount();
    if (n == 0)
        return false;
    CRect r = rect;
    // Works on a copy put in order, so the caller may pass a rectangle dragged in any direction.
    r.NormalizeRect();
    const CPoint origin = OriginOffset();
    const CPoint corners[] = {r.TopLeft(), CPoint(r.right, r.top), r.BottomRight(), CPoint(r.left, r.bottom)};
    double nearest = 9999999999.0;
    // Each pass tests a segment and its end vertex, so a line of one vertex is never hit.
    for (int k = 1; k < n; ++k) {
        const CPoint v = m_points[std::size_t(k)] + origin;
        CRect common;
        if (common.IntersectRect(CRect(v.x - 6, v.y - 6, v.x + 6, v.y + 6), r))
            return true;
        const CPoint u = m_points[std::size_t(k - 1)] + origin;
        for (const CPoint& c : corners) {
            nearest = std::min(nearest, DistancePointSegment(c.x, c.y, u.x, u.y, v.x, v.y).distance);
            if (nearest < 5)
                return true;
        }
    }
    return false;
}

CRect CPolyligne::GetBoundingRect()
{
    if (m_points.empty())
        return CRect(kUnset, kUnset, kUnset, kUnset);
    // Only the box of the vertices is cached. The origin and the bend distance are public fields
    // that can change without PointsChanged, so they are applied to a copy at each call.
    if (isUnset(m_rcLimites)) {
        CRect box(m_points.front(), m_points.front());
        for (const CPoint& p : m_points) {
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x);
            box.bottom = std::max(box.bottom, p.y);
        }
        m_rcLimites = box;
    }
    CRect box = m_rcLimites;
    // Local vertices are offsets from a set origin, which the box always holds.
    if (ptOrigine != CPoint(kUnset, kUnset)) {
        box.left = std::min(box.left, 0);
        box.top = std::min(box.top, 0);
        box.right = std::max(box.right, 0);
        box.bottom = std::max(box.bottom, 0);
    }
    const int radius = RoundedBendDistance();
    // Vertices from (10,10) to (50,40) with origin (100,100) and distance 5 give (0,0)-(50,40)
    // once the origin is included, (-5,-5)-(55,45) once grown, and (95,95)-(155,145) in the
    // diagram.
    if (radius > 0)
        box.InflateRect(radius, radius);
    box.OffsetRect(OriginOffset());
    return box;
}

void CPolyligne::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        ar << qint32(ptOrigine.x) << qint32(ptOrigine.y) << qint32(GetPointCount());
        for (const CPoint& p : m_points)
            ar << qint32(p.x) << qint32(p.y);
        return;
    }

    // Everything is read into locals first, so a refused record leaves the present origin and
    // vertices untouched.
    CPoint origin;
    origin.x = ar.ReadCoordinate();
    origin.y = ar.ReadCoordinate();
    const qint32 count = ar.ReadInt();
    // Each vertex takes 8 bytes: a count the stream cannot hold is refused before
    // anything is allocated for it.
    if (count < 0 || qint64(count) * 8 > ar.BytesLeft())
        throw ArchiveError(ArchiveError::Kind::BadFormat);
    std::vector<CPoint> points;
    points.reserve(std::size_t(count));
    for (qint32 i = 0; i < count; ++i) {
        CPoint p;
        p.x = ar.ReadCoordinate();
        p.y = ar.ReadCoordinate();
        points.push_back(p);
    }

    ptOrigine = origin;
    RemoveAll();
    for (const CPoint& p : points)
        AppendPoint(p, 0);
    PointsChanged();
}
