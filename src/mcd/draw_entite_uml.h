#pragma once
// The box of a UML association class: the class that carries an association's attributes
// in the UML presentation. It is an entity that exists only in that presentation, belongs
// to its association (its owner), shows copies of the association's texts and draws the
// dashed line that ties it to the association (and the diamond of an n-ary one). Its
// record is the entity's, under its own class name.
#include "mcd/draw_entite.h"

class CDrawRelation;

class CDrawEntiteUML : public CDrawEntite {
public:
    // The only constructor: the class factory's, also used by the association's rebuild.
    CDrawEntiteUML();
    ~CDrawEntiteUML() override;

    // The association that owns the class, or null.
    CDrawRelation* GetRelation() const;

    TextMargins GetTextMargins(ViewContext* view, int presentation, bool types) override;
    int GetViewHandleCount(ViewContext* view) override;
    CPoint GetViewHandle(ViewContext* view, int index) override;
    QString GetViewHandleCursor(ViewContext* view, int index) override;

    bool IsInSelection(ViewContext* view) override;
    void DrawObject(ViewContext* view, DrawContext& dc, bool shadow) override;
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    // Moves with its association when both are selected; moved alone, it keeps its place
    // relative to the association in the association's class offset.
    void MoveBy(const CSize& offset, ViewContext* view) override;
    // Not resized by handles.
    void MoveHandleTo(int handle, const CPoint& point, ViewContext* view) override;
    bool IsSelectable(ViewContext* view) override;
    void CalcRects(ViewContext* view, RectSet& rects) override;
    bool AcceptsLinkedSelection(ViewContext* view, CDrawObj* origin, CDrawObj* from) override;
    CPoint GetLinkPoint(ViewContext* view) override;
    int InitLinkAnchor(const CPoint& point, CRattach& anchor) override;
    void OnDisplayChanged(ViewContext* view, int handle = 0) override;
    bool MustBeRemovedWith(ViewContext* view, CDrawObj* origin, CDrawObj* other) override;
    int GetType() const override;
    bool IsShownInView(ViewContext* view) override;
    bool IsVisible(ViewContext* view) override;
    bool IsInLogicalModel() override;
    bool IsInActiveView(ViewContext* view) override;

    QString GetShortLabel(CUnParametre* attribute) override;
    QString GetAttributeSqlType(CUnParametre* attribute) override;
    // A class has no table of its own: no column names, types or table name.
    QString GetAttributeDisplayName(CUnParametre* attribute) override;
    QString GetAttributeDisplayName(CUnParametre* attribute, const QString& mask, const QString& role,
                                    bool rename) override;
    QString FormatAttribute(CUnParametre* attribute) override;
    QString FormatAttribute(CUnParametre* attribute, bool receivedKey) override;
    QString GetLogicalTitle(int sql) override;

protected:
    std::unique_ptr<CDrawEntite> CreateEmpty() const override;
};
