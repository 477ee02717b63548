#pragma once
// The entity (a class of entities) of the conceptual model: a box with a title band that
// shows its name and a body that lists its attributes. It is drawn as an entity in the
// MCD, as a class in the UML presentation and as a table in the MLD. Its three texts hold
// the name (title), the attributes (body records) and the comment.
#include <QString>

#include <memory>
#include <vector>

#include "mcd/liste_cache.h"
#include "model/draw_obj.h"
#include "model/draw_texte.h"
#include "model/element_geometry.h"
#include "sql_rules/sql_names.h"

struct MldContext;
class MldTableContent;
class CComplementCleEtrangere;

class CDrawEntite : public CDrawObj, public TextOwner {
public:
    // The empty entity the class factory creates before reading a record.
    CDrawEntite();
    // A new entity of the entity tool at `r` (snapped to the grid), member of the urbanisation
    // views of the document's active window.
    CDrawEntite(CZizarirDoc* doc, const CRect& r);
    ~CDrawEntite() override;

    // ---- Members ------------------------------------------------------------------------
    CListeCache m_cacheLiens;             // every link that ends here (chain heads)
    CListeCache m_cacheLiensAssociation;  // association legs
    CListeCache m_cacheLiensHeritage;     // inheritance links
    CListeCache m_cacheLiensCif;          // links to valid CIFs
    CListeCache m_cacheLiensCifTous;      // every CIF link with a CIF end
    CRect m_rcEntite;   // the box, title band along its top edge, in logical units
    CRect m_rcSauve;    // the box kept while a picture export scales the drawing
    // "Classe d’entités fictive (ne pas générer de table pour cette classe dans le MLD)"
    int m_bFictive = 0;
    // "Classe d’entités appartenant à un modèle externe"
    int m_bModeleExterne = 0;
    // Title band + body + 5 as measured before an edit; read by the automatic height.
    int m_nHauteurContenu = 0;

    // ---- Records ------------------------------------------------------------------------
    // The common record, a flags word (bit 0 fictive, bit 1 external) and the box; in a
    // snapshot or clipboard stream the top and the bottom once more. An entity read from a
    // model file advances the document's entity name counter.
    void Serialize(Archive& ar) override;

    // ---- Links --------------------------------------------------------------------------
    // Each list is built on first use and copied into `list` (which only borrows).
    void GetLiens(ObjectList& list);
    void GetLiensAssociation(ObjectList& list);
    void GetLiensHeritage(ObjectList& list);
    void GetLiensCif(ObjectList& list);
    // Every CIF link (chain head) with a CIF at its other end, valid or not.
    void GetLiensCifTous(ObjectList& list);
    // Whether a CIF linked to this entity as its target concerns `association`.
    bool IsCibleCif(CDrawObj* association);

    // ---- Logical model ------------------------------------------------------------------
    // Fills `content` with the entity's key columns, its other columns (outermost call
    // only) and the keys it receives through its links, each received key in a group
    // built by the same call on the entity that owns it. `done`: when given, a key may
    // only be received from an entity in it (the answer is false otherwise, and the
    // generator tries again later). `visiting`: null at the outermost call. `reflexive`:
    // the call follows a reflexive association or inheritance. `folded`: the key is
    // received through a fictive entity into the caller's own content; `relative`: over a
    // relative identifier. `path`: the index text of every identifier column of an inner
    // call, empty at the outermost one.
    bool BuildClePrimaire(MldContext* context, MldTableContent* content, const std::vector<CDrawObj*>* done,
                          std::vector<CDrawObj*>* visiting, bool reflexive, std::vector<CDrawObj*>* reflexiveList,
                          bool folded, bool relative, QString path, int commentStyle);
    // Whether the entity's key is its identifier alone: no relative identifier and no
    // super-type gives it part of its key.
    bool HasKeyOfItsOwn();
    // Whether the model lets the entity have no table.
    bool CanBeFictive();
    // Clears the fictive flag when the model no longer allows it (a fictive class with
    // legs keeps only identifier attributes).
    void UpdateFromModel(ObjectList& toRemove) override;

    // ---- Geometry -----------------------------------------------------------------------
    // The margins by which the box grows to fit its texts in a presentation, with or
    // without data types (the window, when given, is the one the texts measure in), and
    // the same for the presentation and data types the window shows.
    virtual TextMargins GetTextMargins(ViewContext* view, int presentation, bool types);
    TextMargins GetViewTextMargins(ViewContext* view);
    // The box as drawn in the window's presentation.
    CRect GetDrawnBox(ViewContext* view);
    // Height of the title band.
    int TitleHeight() const;
    // Handles on the drawn box: 1 bottom-right, 2 bottom-centre, 3 bottom-left,
    // 4 left-centre, 5 top-left, 6 top-centre, 7 top-right, 8 right-centre.
    int GetViewHandleCount(ViewContext* view) override;
    CPoint GetViewHandle(ViewContext* view, int index) override;
    QString GetViewHandleCursor(ViewContext* view, int index) override;

    // ---- Element interface --------------------------------------------------------------
    bool IsInSelection(ViewContext* view) override;
    // A clone for a generation job: the base part and both flags, not the box.
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    void DrawObject(ViewContext* view, DrawContext& dc, bool shadow) override;
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    void MoveBy(const CSize& offset, ViewContext* view) override;
    void MoveHandleTo(int handle, const CPoint& point, ViewContext* view) override;
    bool IsSelectable(ViewContext* view) override;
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
    // The box grows to the minimum sizes and to its texts after a resize by `handle`, an
    // edit or a display change; only the edges that handle moves may move.
    void OnDisplayChanged(ViewContext* view, int handle = 0) override;
    bool MustBeRemovedWith(ViewContext* view, CDrawObj* origin, CDrawObj* other) override;
    int GetType() const override;
    QString GetName() override;
    int GetBodyHeight() override;
    int GetBodyWidth() override;
    bool OnDoubleClick(ViewContext* view, const CPoint& point) override;
    void UpdateTitleHeight(ViewContext* view) override;
    void SavePenWidths() override;
    void RestorePenWidths() override;
    void ScalePenWidths(double factor) override;
    bool IsInLogicalModel() override;
    void UpdateViewMembership() override;
    void AppendCheckedState(QList<int>& state) const override;
    void InvalidateCaches() override;
    bool IsVisible(ViewContext* view) override;

    // ---- Texts for the presentations and the logical model ------------------------------
    // A title line as the MCD shows it: without masking characters, between parentheses
    // for a fictive entity.
    virtual QString TransformTitleLine(const QString& line);
    // What the texts ask their owner: title lines, margins (with the flags when no window
    // is given), whether the entity is fictive.
    void TransformName(QString& line) override;
    void GetTextLayout(ViewContext* view, bool mcd, bool uml, bool mld, bool types, CSize& margin1,
                       CSize& margin2) override;
    bool IsFictive() override;
    using CDrawObj::GetTextLayout;
    using CDrawObj::TransformName;
    QString GetShortLabel(CUnParametre* attribute) override;
    QString GetAttributeSqlType(CUnParametre* attribute) override;
    QString GetAttributeDisplayName(CUnParametre* attribute) override;
    // The column name of an attribute in a table with the given column mask and role.
    virtual QString GetAttributeDisplayName(CUnParametre* attribute, const QString& mask, const QString& role,
                                            bool rename);
    QString FormatAttribute(CUnParametre* attribute) override;
    virtual QString FormatAttribute(CUnParametre* attribute, bool receivedKey);
    QString GetSqlTypeRubrique(CUnParametre* attribute, bool receivedKey);
    // The UML title line.
    QString GetLogicalName(int mode) override;
    // The table name; normalised for the script when `sql` is set.
    QString GetLogicalTitle(int sql) override;
    // Comments in the document's comment style, or in the style given.
    QString GetSqlCommentBlock() override;
    virtual QString GetSqlCommentBlock(int style);
    QString GetSqlCommentLine(CUnParametre* attribute) override;
    virtual QString GetSqlCommentLine(CUnParametre* attribute, int style);
    QString GetLabel(CUnParametre* attribute, int& flag) override;
    QString GetAltLabel(CUnParametre* attribute, int& flag) override;

protected:
    ViewContext* ActiveView() const;
    // An empty element of the same class, for CopyTo.
    virtual std::unique_ptr<CDrawEntite> CreateEmpty() const;
    // The size adjustment after a resize by `handle`, an edit or a display change.
    void EnsureMinimumSize(ViewContext* view, int handle);
    // Grows the box to at least `width` by `height` by moving the edges that `handle`
    // moves (the box keeps its size in a direction where the handle moves no edge); a
    // negative size sets no rule in its direction.
    void GrowBoxTo(int handle, int width, int height);

    // ---- Key building (draw_entite_tables.cpp) -------------------------------------------
    // A role text joined in front of the role a content already has ("b" then "a" gives
    // "b_a"), so roles compose from the innermost link outwards.
    static QString ComposeRole(const QString& linkRole, const QString& contentRole);
    // The foreign-key complement of a link copied into a content.
    static void CopyComplement(MldTableContent* content, const CComplementCleEtrangere& complement);
    // The document's foreign-key column mask (both halves of the setting).
    QString ForeignKeyMask() const;
    // An error marker key column: `base` made unique in the content, framed by "***".
    static void AddMarkerKey(MldTableContent* content, const QString& base);

private:
    // The table name last made for the logical model.
    SqlNameMemo m_sqlTitle;
    // Own attributes: identifiers as key columns (or, folded, as the caller's columns),
    // the others as plain columns at the outermost call. Answers whether the entity has an
    // identifier attribute.
    bool AddAttributeColumns(MldTableContent* content, bool outermost, bool folded, bool relative,
                             const QString& path, int commentStyle);
    // Keys received over (1,1) legs and claimed (0,1) legs, then the incomplete-key
    // marker. Counts the relative legs into `relativeLegs`; false when a key comes from an
    // entity not yet done.
    bool ReceiveAssociationKeys(MldContext* context, MldTableContent* content, const std::vector<CDrawObj*>* done,
                                std::vector<CDrawObj*>* visiting, std::vector<CDrawObj*>* reflexiveList,
                                const QString& path, int commentStyle, bool hasIdentifier, int& relativeLegs);
    // Keys received from super-types over the entity's inheritance links, filled in by the
    // inheritance node's builder (draw_entite_inheritance_keys.cpp). `hasIdentifier` and
    // `relativeLegs` say whether the super-type's key becomes a foreign key (the entity has
    // a key of its own) or the primary key. Answers false when a super-type is not yet done.
    bool ReceiveInheritedKeys(MldContext* context, MldTableContent* content, const std::vector<CDrawObj*>* done,
                              std::vector<CDrawObj*>* visiting, std::vector<CDrawObj*>* reflexiveList,
                              const QString& path, int commentStyle, bool hasIdentifier, int relativeLegs);
};
