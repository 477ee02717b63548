#pragma once
// What the CIF and the inter-association constraint share: a circle of the MCD around a
// centre, sized to the label its body text shows, with a label box centred on it (the
// constraint draws its UML note there), four handles that set the radius, and links that
// tie it to associations and entities. Its membership of the urbanisation views and its
// external flag follow the elements at the far ends of its links.
#include <QString>

#include "mcd/liste_cache.h"
#include "model/draw_obj.h"

class CDrawCercle : public CDrawObj {
public:
    ~CDrawCercle() override;

    // ---- Members ------------------------------------------------------------------------
    CPoint ptCentre;
    int nRayon = 0;
    CRect rcLibelle;                 // label box, centred on the centre
    CListeCache cacheExtremites;     // entities and associations at the far ends of the links
    // Geometry kept while a picture export scales the drawing.
    CPoint ptCentreSauve;
    int nRayonSauve = 0;
    CRect rcLibelleSauve;

    // The sizing rule of the tool and of every display change: the radius holds the body's
    // label (with `margin` added to half its width) and is at least a grid step when
    // snapping; the label box is rebuilt around the centre from the UML measure.
    void FitToText(ViewContext* view);

    // ---- Element interface --------------------------------------------------------------
    bool IsInSelection(ViewContext* view) override;
    bool IsShownInPresentation(ViewContext* view) override;
    void MoveBy(const CSize& offset, ViewContext* view) override;
    void MoveHandleTo(int handle, const CPoint& point, ViewContext* view) override;
    bool IsSelectable(ViewContext* view) override;
    bool IsLinkable() override;
    bool GetBorderPoint(ViewContext* view, const CPoint& inner, const CPoint& outer, CPoint& out, bool shadow) override;
    // Without a window these answer for the document's active window.
    int GetHandleCount() override;
    CPoint GetHandle(int index) override;
    QString GetHandleCursor(int index) override;
    int GetViewHandleCount(ViewContext* view) override;
    CPoint GetViewHandle(ViewContext* view, int index) override;
    QString GetViewHandleCursor(ViewContext* view, int index) override;
    bool AcceptsLinkedSelection(ViewContext* view, CDrawObj* origin, CDrawObj* from) override;
    int DistanceTo(const CPoint& point, ViewContext* view) override;
    CPoint GetCentre(ViewContext* view) override;
    int CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors,
                 CDrawObj* excluded = nullptr) override;
    void OnDisplayChanged(ViewContext* view, int handle = 0) override;
    bool MustBeRemovedWith(ViewContext* view, CDrawObj* origin, CDrawObj* other) override;
    void SavePenWidths() override;
    void RestorePenWidths() override;
    void ScalePenWidths(double factor) override;
    bool IsInLogicalModel() override;
    void UpdateViewMembership() override;

    // ---- Texts for the logical model ----------------------------------------------------
    QString GetAttributeSqlType(CUnParametre* attribute) override;
    QString GetAttributeTypeText(CUnParametre* attribute) override;
    QString FormatAttribute(CUnParametre* attribute) override;
    QString GetAttributeDisplayName(CUnParametre* attribute) override;
    // The column name of an attribute with a column mask and a role; the role alone when
    // `useRole` is set and the role is not empty.
    QString GetAttributeDisplayName(CUnParametre* attribute, const QString& mask, const QString& role, bool useRole);
    // The first title line as an SQL name; the generator names the element's checks with it.
    QString GetLogicalTitle(int mode) override;

    // Records a check message as a warning entry of the element's table.
    static void RecordWarning(MldTableContent& content, const QString& message);

protected:
    // The empty element of the class factory (geometry zero, shadow on).
    CDrawCercle();
    // A new element of a creation tool at `point`: the centre snapped to the grid, the
    // label box collapsed to it.
    CDrawCercle(CZizarirDoc* doc, int kind, CPoint point);

    // Half the label width plus this gives the radius when the label does not fit.
    virtual int RadiusMargin() const = 0;
    // The first segments of the element's own links whose far end is an entity or an
    // association; filled into `list`.
    virtual void CollectEnds(ObjectList& ends) = 0;
    // Whether a column mask made only of blanks counts as no mask.
    virtual bool TrimsMask() const { return false; }

    // Reads or writes the reserved word, the centre, the radius and the label box.
    void SerializeGeometry(Archive& ar);
    // The square the circle is inscribed in: (x - r, y - r) to (x + r, y + r).
    CRect BoundingSquare() const;
    // The circle bounded by the square shifted by the shadow offset, with the selected
    // brush and pen and the element's emphasis.
    void DrawCircle(ViewContext* view, DrawContext& dc, int offset, bool shadow);
    ViewContext* ActiveView() const;
    // The geometry changed: the cached rectangles of the element and its texts go.
    void GeometryChanged();
};
