/*
 * Measures a drawn model for faults a reader would notice and can save a picture of it.
 * CheckLayout first puts the boxes of the shapes into buckets, then rebuilds each leg by following
 * its chain of arcs from the head. One pass over the legs tests their segments and labels against
 * the shapes while filling buckets of segments and labels. A second pass needs those buckets
 * complete, because it compares the labels with one another and with the legs of other links. The
 * faults found go through Note into one LayoutFaults, which counts them and keeps a few as text.
 */
#include "layout_check.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "mcd/draw_arc.h"
#include "model/draw_texte.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/draw_context.h"
#include "support/shared_dir.h"

namespace retrotest {

namespace {

// The CIF bit is tested before the title, so a CIF is named "CIF" even when it has a title. A null
// object, a missing title and an empty one give "?".
QString NameOf(CDrawObj* e)
{
    if (!e)
        return QStringLiteral("?");
    if (e->GetType() & DrawType::Cif)
        return QStringLiteral("CIF");
    return e->m_pTitre && !e->m_pTitre->lstLignes.isEmpty() ? e->m_pTitre->lstLignes.first() : QStringLiteral("?");
}

CRect Normalized(CRect r)
{
    r.NormalizeRect();
    return r;
}

// The comparisons are strict, so boxes that only share an edge do not overlap: 0 to 10 and 10 to
// 20 fail on 10 < 10. Both rectangles must be normalized first.
bool Overlap(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether the segment passes through the inside of the box (touching its outline is not
// passing through): Liang-Barsky clipping to the box shrunk by one unit.
bool Crosses(CPoint a, CPoint b, const CRect& box)
{
    // For a box from 0 to 100 the inside runs from 1 to 99, so a vertical leg along x = 0 stays
    // outside. A box too thin to keep an inside is crossed by nothing.
    const double x0 = box.left + 1, x1 = box.right - 1, y0 = box.top + 1, y1 = box.bottom - 1;
    if (x0 >= x1 || y0 >= y1)
        return false;
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0, t1 = 1;
    // A point at fraction t of the segment is inside while p[i] * t <= q[i] holds for the four
    // sides: left, right, top, bottom.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment is parallel to this side, so t cannot change the answer: it is wholly
        // outside, or the side sets no limit.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        // A negative p means the segment enters through this side, a positive one that it leaves.
        // From (-100,50) to (300,50) across a box of 0 to 100, it enters at 101/400 = 0.2525 and
        // leaves at 199/400 = 0.4975, so it crosses.
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    // A miss gives a negative length and a touched corner gives zero; the small margin absorbs
    // rounding.
    return t1 - t0 > 1e-9;
}

// Rectangles in square buckets, so that a large model is checked quickly.
template <typename T>
class Buckets {
public:
    // The rectangle must be normalized: with its sides reversed by a bucket or more, the loops of
    // ForBuckets would not run and the item would never be found.
    void Add(const T& item, const CRect& r)
    {
        const int index = int(m_items.size());
        m_items.push_back({item, r});
        ForBuckets(r, [&](qint64 key) { m_buckets[key].push_back(index); });
    }
    // The items whose rectangle meets `area`, each once.
    std::vector<std::pair<T, CRect>> Near(const CRect& area) const
    {
        std::vector<int> found;
        ForBuckets(area, [&](qint64 key) {
            for (int i : m_buckets.value(key))
                found.push_back(i);
        });
        // An item that spans several buckets is found once for each of them. Sorting brings the
        // repeats together for unique and returns the items in the order they were added.
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        std::vector<std::pair<T, CRect>> out;
        // An empty rectangle on either side lets the item through without the overlap test. The
        // result is therefore a list of candidates, and callers still apply Overlap or Crosses.
        for (int i : found)
            if (Overlap(m_items[std::size_t(i)].second, area) || area.IsRectEmpty()
                || m_items[std::size_t(i)].second.IsRectEmpty())
                out.push_back(m_items[std::size_t(i)]);
        return out;
    }

private:
    static constexpr int kBucket = 400;
    // Rounding down keeps negative coordinates in buckets of their own: -1 goes to bucket -1,
    // where integer division would put it in 0 with the small positive ones.
    static int BucketOf(int v) { return int(std::floor(double(v) / kBucket)); }
    template <typename F>
    static void ForBuckets(const CRect& r, F f)
    {
        // Both ends are included, so a width from 399 to 401 falls in buckets 0 and 1. The key
        // holds bx in its upper 32 bits, and the unsigned cast keeps a negative by within the
        // lower 32.
        for (int bx = BucketOf(r.left); bx <= BucketOf(r.right); ++bx)
            for (int by = BucketOf(r.top); by <= BucketOf(r.bottom); ++by)
                f((qint64(bx) << 32) ^ qint64(quint32(by)));
    }
    std::vector<std::pair<T, CRect>> m_items;
    QHash<qint64, std::vector<int>> m_buckets;
};

// One leg from the head of its chain to the tail, with the owners found at both ends. The pointers
// belong to the document; points holds the centres in chain order.
struct Link {
    CDrawObj* head = nullptr;
    CDrawObj* from = nullptr;
    CDrawObj* to = nullptr;
    std::vector<CPoint> points;
    QString name;
};

struct Segment {
    // An index into the links of CheckLayout, as in Label, so that a fault can name the leg.
    int link = 0;
    CPoint a, b;
};

struct Label {
    int link = 0;
    CDrawTexte* text = nullptr;
};

// `count` must be a counter of the same `faults`. It rises for each fault, while the texts stop at
// twelve, so Text may list fewer faults than it counts.
void Note(LayoutFaults& faults, int& count, const QString& what)
{
    ++count;
    if (faults.examples.size() < 12)
        faults.examples << what;
}

bool InBounds(const CRect& r)
{
    const int limit = Archive::kCoordinateLimit;
    return std::abs(r.left) <= limit && std::abs(r.right) <= limit && std::abs(r.top) <= limit
        && std::abs(r.bottom) <= limit;
}

} // namespace

QString LayoutFaults::Text() const
{
    return QStringLiteral("%1 legs: %2 crossings, %3 labels under shapes, %4 labels over labels, %5 labels under legs%6\n")
               .arg(legs)
               .arg(crossings)
               .arg(hiddenLabels)
               .arg(labelOverlaps)
               .arg(labelsUnderLegs)
               .arg(outOfBounds ? QStringLiteral(", coordinates out of bounds") : QString())
        + examples.join(QLatin1Char('\n'));
}

LayoutFaults CheckLayout(CZizarirDoc& doc, ViewContext& view)
{
    LayoutFaults faults;
    Buckets<CDrawObj*> shapes;
    for (CDrawObj* e : doc.m_objets) {
        if (!InBounds(Normalized(e->GetRect(&view))))
            faults.outOfBounds = true;
        if (e->GetType() & (DrawType::Entite | DrawType::Relation | DrawType::Cif | DrawType::Titre))
            shapes.Add(e, Normalized(e->GetRect(&view)));
    }
    std::vector<Link> links;
    for (CDrawObj* e : doc.m_objets) {
        auto* head = dynamic_cast<CDrawArc*>(e);
        // Only the head of a chain starts a link. The other arcs are reached from it below, and
        // starting from them too would count the same leg again.
        if (!head || !(e->GetType() & (DrawType::Arc | DrawType::ArcCif)) || head->GetHead() != head)
            continue;
        Link link;
        link.head = head;
        CDrawObj* tail = head;
        for (CDrawObj* n = head; n; n = n->m_pSuivant) {
            link.points.push_back(n->GetCentre(&view));
            tail = n;
        }
        link.from = head->m_pProprietaire;
        link.to = tail->m_pProprietaire;
        link.name = NameOf(link.from) + QStringLiteral("-") + NameOf(link.to);
        links.push_back(link);
    }
    Buckets<Segment> segments;
    Buckets<Label> labels;
    std::vector<std::pair<Label, CRect>> shown;
    for (std::size_t l = 0; l < links.size(); ++l) {
        const Link& link = links[l];
        // The exact comparison leaves the links of a CIF out of the leg count, though their
        // crossings and labels are still checked.
        if (link.head->GetType() == DrawType::Arc)
            ++faults.legs;
        // A leg counts as one crossing at most, however many shapes or segments are involved.
        bool crossed = false;
        for (std::size_t i = 0; i + 1 < link.points.size(); ++i) {
            const CPoint a = link.points[i], b = link.points[i + 1];
            const CRect span = Normalized(CRect(a, b));
            if (!InBounds(span))
                faults.outOfBounds = true;
            // One more unit on the right and the bottom keeps a horizontal or vertical segment
            // from having an empty rectangle: (0,50) to (300,50) is stored as 0,50 to 300,51.
            segments.Add(Segment{int(l), a, b}, CRect(span.left, span.top, span.right + 1, span.bottom + 1));
            for (const auto& [shape, box] : shapes.Near(span)) {
                if (!crossed && shape != link.from && shape != link.to && Crosses(a, b, box)) {
                    Note(faults, faults.crossings, link.name + QStringLiteral(" crosses ") + NameOf(shape));
                    crossed = true;
                }
            }
        }
        for (CDrawTexte* text : {link.head->m_pTitre, link.head->m_pCorps}) {
            if (!text || !text->IsDrawnIn(&view) || !text->IsVisible(&view) || !text->IsShownInView(&view))
                continue;
            const CRect r = Normalized(text->GetRect(&view));
            if (r.IsRectEmpty())
                continue;
            for (const auto& [shape, box] : shapes.Near(r)) {
                if (Overlap(r, box)) {
                    Note(faults, faults.hiddenLabels, link.name + QStringLiteral(" label under ") + NameOf(shape));
                    // A label under several shapes counts once.
                    break;
                }
            }
            labels.Add(Label{int(l), text}, r);
            shown.push_back({Label{int(l), text}, r});
        }
    }
    // Each pair of labels once, each label against the legs it does not belong to.
    for (const auto& [label, r] : shown) {
        const std::size_t l = std::size_t(label.link);
        const Link& link = links[l];
        CDrawTexte* text = label.text;
        // Each pair meets twice, once from either label, and is noted from the lower link only:
        // for links 2 and 5, while handling 2. Two labels of one link are ordered by address
        // instead, and a label never meets itself.
        for (const auto& [other, box] : labels.Near(r))
            if (other.text != text && (other.link > int(l) || (other.link == int(l) && other.text > text))
                && Overlap(r, box))
                Note(faults, faults.labelOverlaps,
                     link.name + QStringLiteral(" label over ") + links[std::size_t(other.link)].name
                         + QStringLiteral("'s (%1,%2 %3x%4; %5,%6 %7x%8)")
                               .arg(r.left).arg(r.top).arg(r.Width()).arg(r.Height())
                               .arg(box.left).arg(box.top).arg(box.Width()).arg(box.Height()));
        // A label may lie on its own leg, and it counts once however many other legs cross it.
        for (const auto& [segment, span] : segments.Near(r))
            if (segment.link != int(l) && Crosses(segment.a, segment.b, r)) {
                Note(faults, faults.labelsUnderLegs,
                     link.name + QStringLiteral(" label under the leg ") + links[std::size_t(segment.link)].name
                         + QStringLiteral(" (%1,%2 %3x%4; %5,%6-%7,%8)")
                               .arg(r.left).arg(r.top).arg(r.Width()).arg(r.Height())
                               .arg(segment.a.x).arg(segment.a.y).arg(segment.b.x).arg(segment.b.y));
                break;
            }
    }
    return faults;
}

// A picture of the model, for a person to look at.
void SaveLayoutPicture(CZizarirDoc& doc, ViewContext& view, const QString& name)
{
    // Starting from an empty rectangle at the origin, the picture takes in the point (0,0)
    // wherever the shapes stand.
    CRect all(0, 0, 0, 0);
    for (CDrawObj* e : doc.m_objets) {
        if (!(e->GetType() & (DrawType::Entite | DrawType::Relation | DrawType::Cif | DrawType::Titre | DrawType::MaskLinks)))
            continue;
        // Of a MaskLinks object only the centre counts, and the margin added below gives it room.
        // Normalizing comes first, as inflating a reversed rectangle would shrink it.
        CRect r = e->GetType() & DrawType::MaskLinks ? CRect(e->GetCentre(&view), e->GetCentre(&view)) : e->GetRect(&view);
        r.NormalizeRect();
        r.InflateRect(80, 80);
        all.left = std::min(all.left, r.left);
        all.top = std::min(all.top, r.top);
        all.right = std::max(all.right, r.right);
        all.bottom = std::max(all.bottom, r.bottom);
    }
    // The longer side is brought down to 6000 pixels and nothing is enlarged: 12000 by 3000 gives
    // a scale of 0.5 and, with the margin, an image of 6020 by 1520.
    const double scale = std::min(1.0, 6000.0 / std::max(all.Width(), all.Height()));
    QImage image(QSize(int(all.Width() * scale) + 20, int(all.Height() * scale) + 20), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.scale(scale, scale);
        painter.translate(10 - all.left, 10 - all.top);
        DrawContext dc(&painter, 96, 96);
        // The whole model is drawn with the shadow flag set, then again without it, so the second
        // pass paints over what the first left.
        for (bool shadow : {true, false})
            for (CDrawObj* e : doc.m_objets)
                e->Draw(&view, dc, shadow);
    }
    image.save(QDir(testsupport::outputDir()).filePath(name + QStringLiteral(".png")));
}

} // namespace retrotest
