#pragma once
// The inheritance node of the conceptual model: a triangle in the MCD joined by
// inheritance links to one super-type entity (the link whose "Surtype de l'héritage" is
// set) and to its sub-types. Its body record carries the constraint on the specialisation
// (none, X, T, XT), shown inside the triangle and, in UML, in a note. It can make the
// super-type's attributes migrate into the sub-types, builds the UML generalisation links
// and reports a node without super-type or sub-type as an error of the logical model.
#include <QString>

#include "mcd/liste_cache.h"
#include "model/draw_obj.h"
#include "mcd/cache_lien.h"

class CDrawArcHeritage;
class CDrawEntite;
class MldTableContent;

class CDrawHeritage : public CDrawObj {
public:
    // The empty node the class factory creates before reading a record.
    CDrawHeritage();
    // A new node of the inheritance tool at `point` (snapped to the grid), grown to its
    // minimum size to the right and downwards.
    CDrawHeritage(CZizarirDoc* doc, const CPoint& point);
    ~CDrawHeritage() override;

    // ---- Members ------------------------------------------------------------------------
    CListeCache cacheLiensEntites;   // first segments of the inheritance links that reach an entity
    CacheLien<int> typeCache;        // the constraint code
    // "Migration de toutes les rubriques du surtype vers les sous-types"
    int bMigration = 0;
    CRect rcTriangle;                // the MCD triangle's box
    CRect rcNote;                    // the UML note, centred on the triangle
    CRect rcTriangleSauve;           // kept while a picture export scales the drawing
    CRect rcNoteSauve;

    // ---- Records ------------------------------------------------------------------------
    // The common record, a reserved word, both boxes, the migration flag (read from
    // version 51 on); in a snapshot or clipboard stream the tops and bottoms once more.
    void Serialize(Archive& ar) override;

    // ---- Own operations -----------------------------------------------------------------
    void GetLiensEntites(ObjectList& list);
    // The constraint code of the first body record (HERITAGE_XT without one).
    int GetTypeContrainte();
    // The super-type link: the first entity link, in list order, whose "Surtype de
    // l'héritage" is set and that reaches an entity; null without one.
    CDrawArcHeritage* GetLienSurtype();
    // The entity of that link, or null.
    CDrawEntite* GetSurtype();
    // The model check: "Il faut au moins un surtype", "Il faut au moins un sous-type" as
    // errors of `content`; false when the node has both and there is nothing to keep.
    bool CheckHeritage(MldTableContent& content);
    bool CheckMldTable(MldTableContent& content) override;

    // ---- Element interface --------------------------------------------------------------
    bool IsInSelection(ViewContext* view) override;
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    void DrawObject(ViewContext* view, DrawContext& dc, bool shadow) override;
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    bool IsShownInPresentation(ViewContext* view) override;
    void MoveBy(const CSize& offset, ViewContext* view) override;
    void MoveHandleTo(int handle, const CPoint& point, ViewContext* view) override;
    bool IsSelectable(ViewContext* view) override;
    bool IntersectsRect(const CRect& rect, ViewContext* view, int* segmentHit = nullptr) override;
    // Handles on the note in a UML window, else on the triangle; without a window, the
    // document's active window.
    int GetHandleCount() override;
    CPoint GetHandle(int index) override;
    QString GetHandleCursor(int index) override;
    int GetViewHandleCount(ViewContext* view) override;
    CPoint GetViewHandle(ViewContext* view, int index) override;
    QString GetViewHandleCursor(ViewContext* view, int index) override;
    void CalcRects(ViewContext* view, RectSet& rects) override;
    bool AcceptsLinkedSelection(ViewContext* view, CDrawObj* origin, CDrawObj* from) override;
    int DistanceTo(const CPoint& point, ViewContext* view) override;
    CPoint GetCentre(ViewContext* view) override;
    int CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors,
                 CDrawObj* excluded = nullptr) override;
    // Keeps the triangle at least 60 x 30 and wide and high enough for its label, moving
    // only the sides `handle` moves, and centres the note on it.
    void OnDisplayChanged(ViewContext* view, int handle = 0) override;
    bool MustBeRemovedWith(ViewContext* view, CDrawObj* origin, CDrawObj* other) override;
    int GetType() const override;
    // "X", "T", "XT" in the MCD, "Exclusivité", "Totalité", "Partition" in UML, nothing in
    // the MLD.
    QString GetShortLabel(CUnParametre* item) override;
    QString GetLabel(CUnParametre* item, int& flag) override;
    QString GetAltLabel(CUnParametre* item, int& flag) override;
    QString GetAttributeSqlType(CUnParametre* attribute) override;
    QString GetAttributeTypeText(CUnParametre* attribute) override;
    QString GetAttributeDisplayName(CUnParametre* attribute) override;
    // The column name of an attribute with a column mask and a role.
    QString GetAttributeDisplayName(CUnParametre* attribute, const QString& mask, const QString& role, bool rename);
    QString FormatAttribute(CUnParametre* attribute) override;
    QString GetLogicalTitle(int mode) override;
    bool IsLinkable() override;
    // A node accepts a rule, and each entity once.
    bool Validate(CDrawObj* other) override;
    void BuildParameters() override;
    // Attribute migration: with the option set and a super-type that takes part in no
    // association, CIF or constraint, the super-type's attributes are copied into every
    // sub-type's texts (before its own attributes, or after them when it has an
    // identifier, the identifier then becoming UNIQUE) and the super-type, the node and
    // the links get the chain mark that keeps them out of the logical model.
    void UpdateDerived(ViewContext* view) override;
    // One UML generalisation from each sub-type to the super-type and, with a
    // constraint, one link from each sub-type to the node's note.
    void UpdateAssociationClass(ViewContext* view, bool uml, bool mld) override;
    void SavePenWidths() override;
    void RestorePenWidths() override;
    void ScalePenWidths(double factor) override;
    bool IsInLogicalModel() override;
    void UpdateViewMembership() override;
    void InvalidateCaches() override;
    bool IsVisible(ViewContext* view) override;

private:
    ViewContext* ActiveView() const;
};
