#pragma once
// The inter-association constraint of the conceptual model: a circle of the MCD showing the
// constraint's letter (X, T, XT, S, I) and a note showing its type in the UML presentation.
// Constraint links tie it to the associations it constrains (one of them may be the target
// of an inclusion) and to pivot entities that take part in them. It refuses links that
// break its rules and reports the defects left as warnings of the textual MLD.
#include <QString>

#include "mcd/draw_cercle.h"

class CDrawEntite;

class CDrawContrainte : public CDrawCercle {
public:
    // The empty constraint of the class factory, of file loading and of clones.
    CDrawContrainte();
    // A new constraint of the constraint tool centred on `point` (snapped to the grid when
    // the document snaps).
    CDrawContrainte(CZizarirDoc* doc, CPoint point);
    ~CDrawContrainte() override;

    // ---- Members ------------------------------------------------------------------------
    int bTypeValide = 0;     // the type below is read
    int nTypeContrainte = 0;

    // ---- Records ------------------------------------------------------------------------
    // The common record, a reserved word, the centre, the radius and the label box. A
    // constraint read from a model file advances the document's constraint counter.
    void Serialize(Archive& ar) override;

    // ---- Own operations -----------------------------------------------------------------
    // The type code (TypeContrainte) of the body's first record; X without one.
    int GetTypeContrainte();
    // The letter shown in the MCD and the name shown in UML of a type code; empty for an
    // unknown code.
    static QString ShortLabelOf(int type);
    static QString LongLabelOf(int type);
    // Whether an association that a leg of `entity` reaches is tied to this constraint.
    bool IsPivotConcerne(CDrawObj* entity);
    // The first segments of the constraint's links whose far end is an association, an
    // entity.
    void GetLiensAssociations(ObjectList& list);
    void GetLiensPivots(ObjectList& list);
    // The constraint's warnings for the textual MLD; true when it recorded one.
    bool CheckContrainte(MldTableContent& content);

    // ---- Element interface --------------------------------------------------------------
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    void DrawObject(ViewContext* view, DrawContext& dc, bool shadow) override;
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    bool IntersectsRect(const CRect& rect, ViewContext* view, int* segmentHit = nullptr) override;
    CPoint GetViewHandle(ViewContext* view, int index) override;
    void CalcRects(ViewContext* view, RectSet& rects) override;
    int GetType() const override;
    QString GetShortLabel(CUnParametre* item) override;
    QString GetLabel(CUnParametre* item, int& flag) override;
    QString GetAltLabel(CUnParametre* item, int& flag) override;
    bool Validate(CDrawObj* other) override;
    void BuildParameters() override;
    void InvalidateCaches() override;
    bool IsVisible(ViewContext* view) override;
    bool CheckMldTable(MldTableContent& content) override;

protected:
    int RadiusMargin() const override { return 12; }
    void CollectEnds(ObjectList& ends) override;
    bool TrimsMask() const override { return true; }

private:
    // The constraint's own links (chain heads), every far end.
    ObjectList OwnLinks();
    void DrawNote(ViewContext* view, DrawContext& dc, int offset, bool shadow);
};
