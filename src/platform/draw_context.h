#pragma once
// A device context in the manner the diagram code was designed for, drawn through a
// QPainter: logical coordinates mapped to device pixels by window and viewport origins and
// extents, a current pen, brush and font described by GDI style codes, text colour,
// background colour and mode, text alignment, a clip region, saved states, and the
// primitives with the pixel conventions of that code (a rectangle from l to r covers the
// device pixels l .. r - 1).
//
// The painter's own coordinates are the device pixels: the context maps every point itself
// and never changes the painter's transform, so integer results are exact. The painter's
// state is put back as it was when the context ends.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <QFont>
#include <QPainter>
#include <QRegion>
#include <QString>
#include <QTransform>

#include "platform/gdi_objects.h"
#include "platform/gdi_types.h"
#include "platform/geometry.h"

class DrawContext {
public:
    // `painter` must be active. dpi 0 takes the device's logical resolution; it is what
    // GetDeviceCaps(LOGPIXELSX/Y) reports and what SetZoomMapping scales by.
    explicit DrawContext(QPainter* painter, int dpiX = 0, int dpiY = 0);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    QPainter* painter() const { return m_painter; }

    // What the drawing code asks about the target.
    bool IsPrinting() const { return m_printing; }
    void SetPrinting(bool on) { m_printing = on; }
    bool IsExportingPicture() const { return m_exportingPicture; }
    void SetExportingPicture(bool on) { m_exportingPicture = on; }
    // Anti-aliased drawing for what is drawn smooth on purpose (lines and end marks of
    // links, strokes): real-valued geometry with integer coordinates at pixel centres, so a
    // rectangle's outline runs through l and r and pen widths scale without rounding.
    // Off, the primitives are pixel-exact as described below.
    bool IsAntialiased() const { return m_antialiased; }
    void SetAntialiased(bool on) { m_antialiased = on; }

    // LOGPIXELSX, LOGPIXELSY, HORZRES, VERTRES; 0 for anything else.
    int GetDeviceCaps(int index) const;

    // ---- Mapping ----------------------------------------------------------------------
    // MM_TEXT (one logical unit is one pixel, origins still apply) or MM_ANISOTROPIC
    // (extents apply). Returns the previous mode, 0 for a mode not supported.
    int SetMapMode(int mode);
    int GetMapMode() const { return m_state.mapMode; }
    CPoint SetWindowOrg(CPoint origin);
    CPoint SetViewportOrg(CPoint origin);
    // A zero component is refused (false, nothing changed).
    bool SetWindowExt(CSize extent);
    bool SetViewportExt(CSize extent);
    CPoint GetWindowOrg() const { return m_state.windowOrg; }
    CPoint GetViewportOrg() const { return m_state.viewportOrg; }
    CSize GetWindowExt() const { return m_state.windowExt; }
    CSize GetViewportExt() const { return m_state.viewportExt; }
    // The diagram's mapping: one logical unit is dpi / 96 × zoomNum / zoomDen pixels
    // (horizontal dpi, isotropic), the device origin moved by minus the scroll position.
    // False (nothing changed) when the zoom is not positive or out of range.
    bool SetZoomMapping(int zoomNum, int zoomDen, CPoint scrollPosition = CPoint());

    // Logical to device as a real-valued transform (for paths and anti-aliased drawing).
    QTransform transform() const;
    // Exact integer conversions, rounded to the nearest unit with halves away from zero.
    CPoint LPtoDP(CPoint p) const;
    CRect LPtoDP(const CRect& r) const;
    // Sizes are scaled by the magnitudes of the extents: the signs stay.
    CSize LPtoDP(CSize s) const;
    CPoint DPtoLP(CPoint p) const;
    CRect DPtoLP(const CRect& r) const;
    CSize DPtoLP(CSize s) const;

    // ---- Drawing objects and attributes --------------------------------------------------
    // Each Select returns what was selected before.
    GdiPen SelectPen(const GdiPen& pen);
    GdiPen SelectPen(const LOGPEN& pen) { return SelectPen(GdiPen::fromLogPen(pen)); }
    GdiPen SelectPen(std::uint32_t style, std::int32_t width, COLORREF color)
    {
        return SelectPen(GdiPen(style, width, color));
    }
    GdiBrush SelectBrush(const GdiBrush& brush);
    GdiBrush SelectBrush(const LOGBRUSH& brush) { return SelectBrush(GdiBrush::fromLogBrush(brush)); }
    LOGFONTW SelectFont(const LOGFONTW& font);
    // WHITE_BRUSH ... NULL_BRUSH, WHITE_PEN, BLACK_PEN, NULL_PEN; false for other values.
    bool SelectStockObject(int object);
    const GdiPen& GetCurrentPen() const { return m_state.pen; }
    const GdiBrush& GetCurrentBrush() const { return m_state.brush; }
    const LOGFONTW& GetCurrentFont() const { return m_state.font; }
    // The current font as realised for the device (its pixel size follows the mapping).
    QFont GetDeviceFont() const;

    COLORREF SetTextColor(COLORREF c);
    COLORREF GetTextColor() const { return m_state.textColor; }
    COLORREF SetBkColor(COLORREF c);
    COLORREF GetBkColor() const { return m_state.bkColor; }
    // OPAQUE or TRANSPARENT; returns the previous mode, 0 for another value.
    int SetBkMode(int mode);
    int GetBkMode() const { return m_state.bkMode; }
    // TA_LEFT / TA_CENTER / TA_RIGHT or-ed with TA_TOP / TA_BOTTOM / TA_BASELINE.
    std::uint32_t SetTextAlign(std::uint32_t align);
    std::uint32_t GetTextAlign() const { return m_state.textAlign; }
    // R2_COPYPEN, R2_NOT or R2_XORPEN for lines and filled shapes; 0 for another value.
    int SetROP2(int mode);
    int GetROP2() const { return m_state.rop2; }
    // ALTERNATE or WINDING for Polygon; 0 for another value.
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return m_state.polyFillMode; }
    // Alignment of hatch patterns, in device pixels.
    CPoint SetBrushOrg(CPoint origin);

    // ---- Clipping ---------------------------------------------------------------------
    // The region is in device pixels; null removes the clip. Every clip operation returns
    // NULLREGION, SIMPLEREGION or COMPLEXREGION for the clip that results.
    int SelectClipRgn(const QRegion* deviceRegion);
    int IntersectClipRect(const CRect& logical);
    int ExcludeClipRect(const CRect& logical);
    // The logical rectangle bounding what may be drawn (the whole device without a clip).
    CRect GetClipBox() const;

    // ---- Saved states -----------------------------------------------------------------
    // Everything above (objects, attributes, mapping, clip, current position).
    // SaveDC returns the new depth; RestoreDC(n) goes back to the state that SaveDC n
    // saved, RestoreDC(-k) to the k-th most recent one; false when there is no such state.
    int SaveDC();
    bool RestoreDC(int saved);

    // ---- Primitives (logical coordinates) ---------------------------------------------
    // Filled with the brush and outlined with the pen; the outline of a rectangle from l
    // to r runs through pixels l and r - 1 (a PS_INSIDEFRAME pen stays inside them, other
    // wide pens straddle that line); without a pen the fill stops one pixel short.
    bool Rectangle(const CRect& r);
    bool Rectangle(int l, int t, int r, int b) { return Rectangle(CRect(l, t, r, b)); }
    bool Ellipse(const CRect& r);
    bool Ellipse(int l, int t, int r, int b) { return Ellipse(CRect(l, t, r, b)); }
    // Corner ellipse given by its width and height (diameters).
    bool RoundRect(const CRect& r, CPoint corner);
    bool RoundRect(int l, int t, int r, int b, int cornerWidth, int cornerHeight)
    {
        return RoundRect(CRect(l, t, r, b), CPoint(cornerWidth, cornerHeight));
    }
    bool Polygon(std::span<const CPoint> points);
    // A line through the points; the last point itself is not drawn.
    bool Polyline(std::span<const CPoint> points);
    CPoint MoveTo(CPoint p);
    CPoint MoveTo(int x, int y) { return MoveTo(CPoint(x, y)); }
    // From the current position up to (not including) p, which becomes the position.
    bool LineTo(CPoint p);
    bool LineTo(int x, int y) { return LineTo(CPoint(x, y)); }
    CPoint GetCurrentPosition() const { return m_state.currentPos; }

    // Fills l .. r - 1 by t .. b - 1, whatever the pen and mix mode.
    void FillSolidRect(const CRect& r, COLORREF color);
    void FillRect(const CRect& r, const GdiBrush& brush);
    // Inverts every pixel of the rectangle (a second call restores them).
    bool InvertRect(const CRect& r);
    // DSTINVERT inverts, PATCOPY fills with the current brush; false for other operations.
    bool PatBlt(int x, int y, int width, int height, std::uint32_t rop);

    // ---- Text ---------------------------------------------------------------------------
    // Text at (x, y) placed by the text alignment: TA_TOP puts the top of the character
    // cell at y, TA_BASELINE the baseline, TA_BOTTOM the bottom of the cell (the baseline
    // is y - descent). An opaque background fills the cell with the background colour.
    bool TextOut(int x, int y, const QString& text);
    // Text in a rectangle: DT_LEFT / DT_CENTER / DT_RIGHT, DT_TOP / DT_VCENTER / DT_BOTTOM
    // (vertical placement with DT_SINGLELINE only), DT_NOCLIP, DT_NOPREFIX ("&" otherwise
    // underlines the next character and "&&" shows one "&"), DT_CALCRECT (draws nothing,
    // sets right and bottom to fit the text). Returns the height of the text in logical
    // units (with DT_VCENTER or DT_BOTTOM: from the rectangle's top to the text's bottom).
    int DrawText(const QString& text, CRect& rect, std::uint32_t format);
    // Advance width and cell height of a line of text in logical units.
    CSize GetTextExtent(const QString& text) const;

private:
    struct State {
        GdiPen pen;
        GdiBrush brush;
        LOGFONTW font;
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        std::uint32_t textAlign = TA_LEFT | TA_TOP;
        int rop2 = R2_COPYPEN;
        int polyFillMode = ALTERNATE;
        CPoint brushOrg;
        CPoint currentPos;
        int mapMode = MM_TEXT;
        CPoint windowOrg;
        CPoint viewportOrg;
        CSize windowExt{1, 1};
        CSize viewportExt{1, 1};
        std::optional<QRegion> clip; // device pixels; none = no clip of our own
    };

    struct Stroke {
        QPen pen;
        double width = 1; // device pixels
        bool cosmetic = true; // one pixel, aliased: integer coordinates are pixels
        bool insideFrame = false;
    };

    enum class Shape { Rectangle, Ellipse, RoundRect };

    bool usable() const { return m_painter != nullptr; }
    CSize effectiveWindowExt() const;
    CSize effectiveViewportExt() const;
    double fontScale() const;
    QRect deviceRect(const CRect& logical) const;
    QRect deviceBounds() const;
    std::optional<Stroke> currentStroke() const;
    QBrush qtBrush(const GdiBrush& brush) const;
    void prepareShapeDrawing();
    void finishShapeDrawing();
    bool drawShape(Shape shape, const CRect& r, CPoint corner);
    bool drawPolyline(std::span<const CPoint> points, bool closed);
    void applyClip();
    void fillTextBackground(const QRect& cell);
    const QFont& deviceFont() const;

    QPainter* m_painter = nullptr;
    int m_dpiX = 96;
    int m_dpiY = 96;
    bool m_printing = false;
    bool m_exportingPicture = false;
    bool m_antialiased = false;
    bool m_rasterOps = false;
    std::optional<QRegion> m_baseClip; // the painter's clip when the context began
    State m_state;
    std::vector<State> m_saved;
    mutable std::optional<QFont> m_deviceFont;
};
