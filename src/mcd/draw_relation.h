#pragma once
// The association of the conceptual model: a named element with its own attributes and a
// comment, joined to entities by legs (link chains whose cardinality items carry the
// leg's cardinality). It takes four forms: a rounded box in the MCD (a circle labelled
// "DF" for a simplified functional dependency), a centre pixel or a grey diamond in the
// UML presentation (nothing while its UML association class shows it), and a table box
// (or a centre pixel for a functional dependency) in the MLD.
#include <QString>

#include "mcd/liste_cache.h"
#include "model/draw_obj.h"
#include "model/draw_texte.h"
#include "model/element_geometry.h"
#include "sql_rules/sql_names.h"
#include "mcd/cache_lien.h"

class CDrawEntiteUML;

class CDrawRelation : public CDrawObj, public TextOwner {
public:
    // The empty association of the class factory, of file loading and of clones.
    CDrawRelation();
    // A new association of the association tool centred on `point` (snapped to the grid)
    // and brought to its minimum size.
    CDrawRelation(CZizarirDoc* doc, CPoint point);
    ~CDrawRelation() override;

    // ---- Members ------------------------------------------------------------------------
    CPoint ptCentre;
    int nDemiLargeur = 0;
    int nRayon = 0;          // radius of the circle form
    int nDemiHauteur = 0;
    // From the centre to the top-left corner of the UML association class.
    CPoint ptDecalageClasse{-50, 150};
    // "Générer une table de correspondance dans le MLD"
    int bTableCorrespondance = 0;
    CListeCache cacheLiens;            // legs (chain heads) in leg order
    CListeCache cacheLiensCif;         // CIF links (chain heads)
    CListeCache cacheCifs;             // their CIFs
    CListeCache cacheCifsValides;      // the CIFs that pass their own check
    CListeCache cacheEntites;          // the entity of each leg
    CListeCache cacheLiensContrainte;  // constraint links (chain heads)
    // Derived answers, dropped with the caches.
    CacheLien<int> naireCache;
    CacheLien<int> dfCache;
    CacheLien<int> assoSimplifieeCache;
    CacheLien<int> naireMultipleCache;
    // Geometry kept while a picture export scales the drawing.
    CPoint ptCentreSauve;
    int nDemiLargeurSauve = 0;
    int nRayonSauve = 0;
    int nDemiHauteurSauve = 0;
    CPoint ptDecalageClasseSauve;

    // ---- Records ------------------------------------------------------------------------
    // The common record, then centre, half width, half height, class offset, table flag,
    // radius, two reserved ints and a reserved text (older files stop earlier). An
    // association read from a model file advances the document's association counter.
    void Serialize(Archive& ar) override;

    // ---- Legs and the questions they answer (draw_relation_legs.cpp) ---------------------
    void GetLiens(ObjectList& list);
    void GetLiensCif(ObjectList& list);
    void GetCifs(ObjectList& list);
    void GetCifsValides(ObjectList& list);
    // Constraint links (chain heads) with a constraint at their other end.
    void GetLiensContrainte(ObjectList& list);
    // More than two legs.
    bool IsNaire();
    // More than two legs, each with a "many" maximum.
    bool IsNaireMultiple();
    bool IsDF() override;
    // Whether `leg` (or, with none, any leg) may carry "Entité ciblée par CIF".
    bool CanCibleCif(CDrawObj* leg);
    void UpdateFromModel(ObjectList& toRemove) override;
    void UpdateViewMembership() override;
    void AppendCheckedState(QList<int>& state) const override;
    void UpdateAssociationClass(ViewContext* view, bool uml, bool mld) override;

    // The functional dependency is drawn simplified ("Asso simplifiée").
    bool IsAssoSimplifiee();
    // Drawn as the "DF" circle in this window.
    bool IsDrawnAsCircle(ViewContext* view);
    // The UML association class among the linked elements, or null.
    CDrawEntiteUML* GetClasseAssociation() const;

    // ---- Geometry -----------------------------------------------------------------------
    // Margins as for an entity: the window, when given, is the one the texts measure in.
    TextMargins GetTextMargins(ViewContext* view, int presentation, bool types);
    TextMargins GetViewTextMargins(ViewContext* view);
    // Height of the title band (HauteurTitreRelation, or the half height when that setting
    // is below 5, at least half the corner height) and of an entity's title band.
    int TitleBandHeight() const;
    int EntityTitleHeight() const;
    // The box of the window's presentation: the half sizes (the radius for the circle) grown
    // by the margins; the UML diamond's box.
    CRect GetBox(ViewContext* view);
    CRect GetDiamondBox() const;
    // Brings the sizes to their minimums and to the texts; sets `changed` when they moved.
    void AdjustSize(ViewContext* view, int handle, bool* changed = nullptr);
    int GetViewHandleCount(ViewContext* view) override;
    CPoint GetViewHandle(ViewContext* view, int index) override;
    QString GetViewHandleCursor(ViewContext* view, int index) override;

    // ---- Element interface --------------------------------------------------------------
    bool IsInSelection(ViewContext* view) override;
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    void DrawObject(ViewContext* view, DrawContext& dc, bool shadow) override;
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    bool IsShownInPresentation(ViewContext* view) override;
    void MoveBy(const CSize& offset, ViewContext* view) override;
    void MoveHandleTo(int handle, const CPoint& point, ViewContext* view) override;
    bool IsSelectable(ViewContext* view) override;
    bool IsLinkable() override;
    bool IsVisible(ViewContext* view) override;
    bool IntersectsRect(const CRect& rect, ViewContext* view, int* segmentHit = nullptr) override;
    bool GetBorderPoint(ViewContext* view, const CPoint& inner, const CPoint& outer, CPoint& out, bool shadow) override;
    // Without a window these answer for the document's active window.
    int GetHandleCount() override;
    CPoint GetHandle(int index) override;
    QString GetHandleCursor(int index) override;
    void CalcRects(ViewContext* view, RectSet& rects) override;
    bool AcceptsLinkedSelection(ViewContext* view, CDrawObj* origin, CDrawObj* from) override;
    int DistanceTo(const CPoint& point, ViewContext* view) override;
    CPoint GetCentre(ViewContext* view) override;
    int CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors,
                 CDrawObj* excluded = nullptr) override;
    void OnDisplayChanged(ViewContext* view, int handle = 0) override;
    bool MustBeRemovedWith(ViewContext* view, CDrawObj* origin, CDrawObj* other) override;
    int GetType() const override;
    QString GetName() override;
    void SavePenWidths() override;
    void RestorePenWidths() override;
    void ScalePenWidths(double factor) override;
    bool IsInLogicalModel() override;
    void InvalidateCaches() override;

    // ---- Texts --------------------------------------------------------------------------
    // "DF" for a simplified functional dependency, else the line without masking characters.
    QString TransformTitleLine(const QString& line);
    // What the texts ask their owner: title lines and margins.
    void TransformName(QString& line) override;
    void GetTextLayout(ViewContext* view, bool mcd, bool uml, bool mld, bool types, CSize& margin1,
                       CSize& margin2) override;
    using CDrawObj::GetTextLayout;
    using CDrawObj::TransformName;
    QString GetShortLabel(CUnParametre* attribute) override;
    QString GetAttributeSqlType(CUnParametre* attribute) override;
    QString GetAttributeDisplayName(CUnParametre* attribute) override;
    QString GetAttributeDisplayName(CUnParametre* attribute, const QString& mask, const QString& role, bool rename);
    QString GetAttributeTypeText(CUnParametre* attribute) override;
    QString FormatAttribute(CUnParametre* attribute) override;
    QString FormatAttribute(CUnParametre* attribute, bool receivedKey);
    QString GetLogicalTitle(int sql) override;
    QString GetSqlCommentBlock() override;
    QString GetSqlCommentBlock(int style);
    QString GetSqlCommentLine(CUnParametre* attribute) override;
    QString GetSqlCommentLine(CUnParametre* attribute, int style);
    QString GetAltLabel(CUnParametre* attribute, int& flag) override;

private:
    // The table name last made for the logical model.
    SqlNameMemo m_sqlTitle;
    ViewContext* ActiveView() const;
    // The geometry changed: the cached rectangles of the association and its texts go.
    void GeometryChanged();
    // The half sizes of the form drawn in the window (the radius twice for the circle).
    CSize HalfSizes(ViewContext* view);
    void ResizeAsTable(int handle, const CPoint& point, ViewContext* view);
    // Where the UML name of a binary association goes: below its centre when the line
    // leaves that place free, else beside or above it, clear of the legs that meet there.
    void PlaceUmlName(ViewContext* view, CPoint& anchor, int& horizontal, int& vertical);
};
