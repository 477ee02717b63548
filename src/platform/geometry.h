#pragma once
// Integer points, sizes and rectangles of the diagram, with the rules of the Windows
// geometry the model was designed with: a rectangle's right and bottom edges lie outside
// it, widths may be negative, and every coordinate is a 32-bit int. Qt's QRect differs
// (its right() is left + width - 1), so conversions to and from Qt are explicit.
#include <algorithm>
#include <cstdint>
#include <utility>

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace geometry_detail {
// 32-bit arithmetic that wraps like the Windows LONG instead of overflowing into
// undefined behaviour (C++20 defines the narrowing conversion as modular).
constexpr std::int32_t wrap(std::int64_t v) { return static_cast<std::int32_t>(v); }
} // namespace geometry_detail

// Nearest int32 of a real, halves away from zero; saturates at the int32 range, NaN gives 0.
std::int32_t roundToInt32(double v);

struct CSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;

    constexpr CSize() = default;
    constexpr CSize(std::int32_t x, std::int32_t y) : cx(x), cy(y) {}
    explicit CSize(const QSize& s) : cx(s.width()), cy(s.height()) {}

    QSize toQSize() const { return QSize(cx, cy); }

    friend constexpr bool operator==(const CSize&, const CSize&) = default;
    constexpr CSize& operator+=(CSize s)
    {
        cx = geometry_detail::wrap(std::int64_t(cx) + s.cx);
        cy = geometry_detail::wrap(std::int64_t(cy) + s.cy);
        return *this;
    }
    constexpr CSize& operator-=(CSize s)
    {
        cx = geometry_detail::wrap(std::int64_t(cx) - s.cx);
        cy = geometry_detail::wrap(std::int64_t(cy) - s.cy);
        return *this;
    }
    friend constexpr CSize operator+(CSize a, CSize b) { return a += b; }
    friend constexpr CSize operator-(CSize a, CSize b) { return a -= b; }
    constexpr CSize operator-() const
    {
        return CSize(geometry_detail::wrap(-std::int64_t(cx)), geometry_detail::wrap(-std::int64_t(cy)));
    }
};

struct CPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(std::int32_t px, std::int32_t py) : x(px), y(py) {}
    explicit CPoint(const QPoint& p) : x(p.x()), y(p.y()) {}

    QPoint toQPoint() const { return QPoint(x, y); }
    QPointF toQPointF() const { return QPointF(x, y); }

    constexpr void SetPoint(std::int32_t px, std::int32_t py)
    {
        x = px;
        y = py;
    }
    constexpr void Offset(std::int32_t dx, std::int32_t dy)
    {
        x = geometry_detail::wrap(std::int64_t(x) + dx);
        y = geometry_detail::wrap(std::int64_t(y) + dy);
    }
    constexpr void Offset(CPoint p) { Offset(p.x, p.y); }
    constexpr void Offset(CSize s) { Offset(s.cx, s.cy); }

    friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
    constexpr CPoint& operator+=(CSize s)
    {
        Offset(s.cx, s.cy);
        return *this;
    }
    constexpr CPoint& operator-=(CSize s)
    {
        Offset(-CSize(s));
        return *this;
    }
    constexpr CPoint& operator+=(CPoint p)
    {
        Offset(p.x, p.y);
        return *this;
    }
    constexpr CPoint& operator-=(CPoint p)
    {
        Offset(-CSize(p.x, p.y));
        return *this;
    }
    friend constexpr CPoint operator+(CPoint p, CSize s) { return p += s; }
    friend constexpr CPoint operator-(CPoint p, CSize s) { return p -= s; }
    friend constexpr CPoint operator+(CPoint a, CPoint b) { return a += b; }
    // The difference of two points is the size that leads from one to the other.
    friend constexpr CSize operator-(CPoint a, CPoint b)
    {
        return CSize(geometry_detail::wrap(std::int64_t(a.x) - b.x),
            geometry_detail::wrap(std::int64_t(a.y) - b.y));
    }
    constexpr CPoint operator-() const
    {
        return CPoint(geometry_detail::wrap(-std::int64_t(x)), geometry_detail::wrap(-std::int64_t(y)));
    }
};

struct CRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
        : left(l), top(t), right(r), bottom(b)
    {
    }
    constexpr CRect(CPoint topLeft, CSize size)
        : left(topLeft.x), top(topLeft.y),
          right(geometry_detail::wrap(std::int64_t(topLeft.x) + size.cx)),
          bottom(geometry_detail::wrap(std::int64_t(topLeft.y) + size.cy))
    {
    }
    constexpr CRect(CPoint topLeft, CPoint bottomRight)
        : left(topLeft.x), top(topLeft.y), right(bottomRight.x), bottom(bottomRight.y)
    {
    }
    // QRect(x, y, w, h) covers x .. x + w - 1: its exclusive right edge is x + w.
    explicit CRect(const QRect& r);
    // Each edge rounded to the nearest integer.
    explicit CRect(const QRectF& r);

    QRect toQRect() const { return QRect(left, top, Width(), Height()); }
    QRectF toQRectF() const { return QRectF(left, top, Width(), Height()); }

    constexpr std::int32_t Width() const { return geometry_detail::wrap(std::int64_t(right) - left); }
    constexpr std::int32_t Height() const { return geometry_detail::wrap(std::int64_t(bottom) - top); }
    constexpr CSize Size() const { return CSize(Width(), Height()); }
    constexpr CPoint TopLeft() const { return CPoint(left, top); }
    constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
    // Midpoint with the division truncated toward zero.
    constexpr CPoint CenterPoint() const
    {
        return CPoint(geometry_detail::wrap((std::int64_t(left) + right) / 2),
            geometry_detail::wrap((std::int64_t(top) + bottom) / 2));
    }

    // Empty: no area (right <= left or bottom <= top). Null: all four coordinates are 0.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Left and top edges belong to the rectangle, right and bottom edges do not.
    constexpr bool PtInRect(CPoint p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr bool EqualRect(const CRect& r) const { return *this == r; }
    friend constexpr bool operator==(const CRect&, const CRect&) = default;

    constexpr void SetRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    constexpr void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }

    constexpr void InflateRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
    {
        left = geometry_detail::wrap(std::int64_t(left) - l);
        top = geometry_detail::wrap(std::int64_t(top) - t);
        right = geometry_detail::wrap(std::int64_t(right) + r);
        bottom = geometry_detail::wrap(std::int64_t(bottom) + b);
    }
    constexpr void InflateRect(std::int32_t dx, std::int32_t dy) { InflateRect(dx, dy, dx, dy); }
    constexpr void InflateRect(CSize s) { InflateRect(s.cx, s.cy, s.cx, s.cy); }
    // Moves each edge outward by the matching member of `r`.
    constexpr void InflateRect(const CRect& r) { InflateRect(r.left, r.top, r.right, r.bottom); }

    constexpr void DeflateRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
    {
        left = geometry_detail::wrap(std::int64_t(left) + l);
        top = geometry_detail::wrap(std::int64_t(top) + t);
        right = geometry_detail::wrap(std::int64_t(right) - r);
        bottom = geometry_detail::wrap(std::int64_t(bottom) - b);
    }
    constexpr void DeflateRect(std::int32_t dx, std::int32_t dy) { DeflateRect(dx, dy, dx, dy); }
    constexpr void DeflateRect(CSize s) { DeflateRect(s.cx, s.cy, s.cx, s.cy); }
    constexpr void DeflateRect(const CRect& r) { DeflateRect(r.left, r.top, r.right, r.bottom); }

    constexpr void OffsetRect(std::int32_t dx, std::int32_t dy)
    {
        left = geometry_detail::wrap(std::int64_t(left) + dx);
        right = geometry_detail::wrap(std::int64_t(right) + dx);
        top = geometry_detail::wrap(std::int64_t(top) + dy);
        bottom = geometry_detail::wrap(std::int64_t(bottom) + dy);
    }
    constexpr void OffsetRect(CPoint p) { OffsetRect(p.x, p.y); }
    constexpr void OffsetRect(CSize s) { OffsetRect(s.cx, s.cy); }

    // This rectangle becomes the common part of a and b; when they do not overlap (an empty
    // operand, or rectangles that only touch) it becomes all zero and the result is false.
    constexpr bool IntersectRect(const CRect& a, const CRect& b)
    {
        const CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
        if (a.IsRectEmpty() || b.IsRectEmpty() || r.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        *this = r;
        return true;
    }
    // This rectangle becomes the smallest one holding a and b; an empty operand is ignored.
    // Both empty: all zero and false.
    constexpr bool UnionRect(const CRect& a, const CRect& b)
    {
        if (a.IsRectEmpty() && b.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        if (a.IsRectEmpty())
            *this = b;
        else if (b.IsRectEmpty())
            *this = a;
        else
            *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom));
        return true;
    }
};
