#pragma once
// A line of the diagram as the links, straight lines and pencil strokes draw it: its
// vertices (relative to an origin), the line cut back at its two ends, the end marks of
// the modelling notations (arrow heads, diamonds, crow's feet), rounded bends, smooth
// painting, hit test, bounding box and record. Not an element: links build one per
// drawing, a pencil stroke keeps one and stores it in its record.
#include <QPainterPath>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/geometry.h"

class Archive;
class DrawContext;
class QBrush;
class QPen;

// The mark at one end of a polyline.
struct MarqueExtremite {
    int nType = 0;             // 0 none, 1 and 2 arrow head, 3 diamond, 4 crow's foot
    int nPatte = 0;            // crow's foot: 1 circle, 2 bar, 3 circle and branches,
                               // 4 bar and branches, 5 bar, branches and circle; else the stem
    CPoint ptExtremite;        // the vertex the mark sits on
    int nRayon = 0;            // the line stops where it leaves this circle round the vertex
    int nLongueurFleche = 0;
    int nLargeurFleche = 0;
    int nAngleFleche = 0;      // barb angle in degrees; 0 gives a plain triangle
    int nLongueurLosange = 0;  // half length of the diamond
    int nLargeurLosange = 0;
    int nTaillePatte = 0;
};

class CPolyligne {
public:
    CPolyligne();

    // Where the local coordinates start in the diagram; unset (-9999, -9999) means the
    // vertices are diagram coordinates already.
    CPoint ptOrigine{-9999, -9999};
    QPainterPath pathTrait;    // the line
    QPainterPath pathMarques;  // open marks, drawn with the marks pen
    QPainterPath pathFormes;   // closed marks, filled then outlined
    int bEchelle = 0;          // drawing scaled by fEchelle (picture export of a stroke)
    float fEchelle = 1.0f;
    int bModifie = 0;          // the paths are rebuilt before the next drawing
    // The distance at which bends are rounded (the model's "CassureArrondie"); 0, no rounding.
    int nCassureArrondie = 0;
    std::array<MarqueExtremite, 2> marques; // start (0) and end (1)

    // ---- Vertices ---------------------------------------------------------------------
    // Every change of the vertices marks the paths for rebuilding and drops the cached
    // bounding box.
    int GetPointCount() const { return int(m_points.size()); }
    int GetCapacity() const { return m_nCapacite; }
    // (0, 0) and 0 outside the vertices.
    CPoint GetPoint(int index) const
    {
        return index >= 0 && index < GetPointCount() ? m_points[std::size_t(index)] : CPoint();
    }
    int GetFlag(int index) const
    {
        return index >= 0 && index < GetPointCount() ? m_drapeaux[std::size_t(index)] : 0;
    }
    const std::vector<CPoint>& Points() const { return m_points; }
    // Makes room for one more vertex, 1000 entries at a time.
    void Reserve();
    // Appends one vertex with its flag (non-zero: a bend that may be rounded).
    void AppendPoint(CPoint point, int flag);
    void SetPoint(int index, CPoint point);
    void RemoveAll();
    // Appends a segment; an end equal to the last vertex is not repeated, its non-zero
    // flag then replaces that vertex's flag.
    void AddSegment(int x1, int y1, int x2, int y2, int flag1, int flag2);
    // Appends a cubic Bézier curve, split in halves `depth` times; only the ends of the
    // pieces are appended (rounded to the nearest integer), repeats skipped.
    void AddBezier(QPointF p0, QPointF p1, QPointF p2, QPointF p3, int depth);

    // ---- End marks --------------------------------------------------------------------
    // Cuts end `end` (0 start, 1 end) where the line leaves the circle of its mark: true
    // with `tip` the mark's vertex and `cut` where the line now stops. False, the line
    // unchanged, without a mark, when the mark's vertex is not on the line, or when the
    // whole line lies inside the circle.
    bool TrimEnd(int end, CPoint& tip, CPoint& cut);
    void AddArrowHead(CPoint tip, CPoint cut, int end);
    void AddDiamond(CPoint tip, CPoint cut, int end);
    void AddCrowsFoot(CPoint tip, CPoint cut, int end);

    // ---- Drawing, hit test, bounds, record ----------------------------------------------
    // Rebuilds the paths when marked, then draws the line with `linePen`, the open marks
    // with `marksPen` and the closed marks filled with `fill` and outlined with
    // `marksPen`, anti-aliased, in the context's mapping (a printed page's as the
    // screen's).
    void Draw(DrawContext& dc, const QPen& linePen, const QPen& marksPen, const QBrush& fill);
    // Whether the rectangle (diagram coordinates) touches a vertex after the first (a
    // square of 12 round it) or has a corner within 5 of a segment.
    bool HitTest(const CRect& rect) const;
    // The box of the local origin and the vertices, grown by the rounded-bend distance, in
    // diagram coordinates; the unset rectangle (-9999 all round) without vertices.
    CRect GetBoundingRect();
    // Origin, vertex count, vertices. Reading replaces the vertices (flags 0).
    void Serialize(Archive& ar);

private:
    void PointsChanged();
    void BuildPaths();
    void BuildLinePath();
    // The origin's offset (none when unset).
    CPoint OriginOffset() const;
    int RoundedBendDistance() const;
    // A point on the line from the tip through `cut`, and its direction: at `cut` when it
    // differs from the tip, else at the nearest other vertex of that end.
    CPoint DirectionPoint(CPoint tip, CPoint cut, int end) const;

    std::vector<CPoint> m_points;
    std::vector<std::int32_t> m_drapeaux;
    int m_nCapacite = 0;
    // Box of the vertices in local coordinates, cached; unset when not computed.
    CRect m_rcLimites{-9999, -9999, -9999, -9999};
};
