#pragma once
// A link between two diagram elements, and the leg between an entity and an association.
// A link is a chain of nodes, each an element of the document in its own right, joined by
// the previous and next pointers: the head is attached to one element, the tail to the
// other (each through its owner and anchor), the nodes between are free bend points. The
// head holds the link's texts and, in its body text, the link's property items; the tail
// draws the whole link. The typed links (CIF, constraint, rule, illustration links)
// derive from it and share its record.
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

#include "model/draw_obj.h"
#include "model/rattach.h"
#include "model/un_parametre.h"
#include "mcd/cache_lien.h"
#include "mcd/complement_cle_etrangere.h"
#include "mcd/fin_lien.h"

class CDrawArc;
class DrawContext;

// One entry of a link's context menu: the command id, its text, and whether the text is
// drawn underlined (the relative (1,1) in its underlined format).
struct LinkMenuItem {
    int id = 0;
    QString text;
    bool underline = false;

    friend bool operator==(const LinkMenuItem&, const LinkMenuItem&) = default;
};

// The font a link menu entry is drawn in: the document's cardinality font, its height
// kept between -11 and -19 so that the menu stays readable, underlined for the
// underlined relative (1,1).
LOGFONTW LinkMenuFont(const CZizarirDoc* doc, int id);

// The entity and the association at the ends of a link given as any element: null when
// the element is no link node (a damaged chain may hold one) or has no such end.
CDrawObj* LinkEntity(CDrawObj* link);
CDrawObj* LinkRelation(CDrawObj* link);

class CDrawArc : public CDrawObj {
public:
    // The empty node the class factory creates before reading a record.
    CDrawArc();
    // A new leg, with the document's cascade presets.
    explicit CDrawArc(CZizarirDoc* doc);
    // A new link node of a stored kind, with the same presets.
    CDrawArc(CZizarirDoc* doc, int kind);
    ~CDrawArc() override;

    // ---- Members ------------------------------------------------------------------------
    CRattach rattach;          // the node's anchor: attached (owner places it) or free at pt
    CRattach rattachSauve;     // the free point kept while a print or export scales the node
    CComplementCleEtrangere complement;
    // Merged drawing of the two legs of a binary association, written by the association's
    // rebuild: merged in UML, in MLD; 1 on the leg that draws the pair.
    int bFusionUML = 0;
    int bFusionMLD = 0;
    int bFusionPrincipal = 0;
    CDrawArc* pFusionAutre = nullptr;    // drawing leg: the other's tail; other leg: the drawer's head
    CDrawArc* pFusionDebutUML = nullptr; // on the drawing leg's head only
    CDrawArc* pFusionSuiteUML = nullptr;
    CDrawArc* pFusionDebutMLD = nullptr;
    CDrawArc* pFusionSuiteMLD = nullptr;
    // Derived values, dropped by InvalidateCaches.
    CacheLien<int> dfCache;          // functional-dependency arrow
    CacheLien<int> cibleCifCache;    // "Entité ciblée par CIF"
    CacheLien<QString> minCache;     // minimum cardinality text
    CacheLien<QString> maxCache;     // maximum cardinality text
    CacheLien<int> lissageCache;     // "Lissage cassure"
    std::array<FinLien, 3> fins{};   // MCD, UML, MLD
    CacheLien<CDrawObj*> relationCache;
    CacheLien<CDrawObj*> entiteCache;
    CacheLien<CDrawObj*> regleCache;

    // ---- Records ------------------------------------------------------------------------
    // The common record, then the foreign-key complement (read from version 39 on).
    void Serialize(Archive& ar) override;
    void NoteRecordRead() override;
    // The common links pass, then the anchor.
    void SerializeLinks(Archive& ar) override;
    // A new node with the base part, the anchor, the complement and the merged-drawing
    // flags; chain, owner and the merged-drawing pointers are left for the caller to set,
    // so that no copy points into the model it was taken from.
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;

    // ---- Chain and ends -----------------------------------------------------------------
    CDrawObj* GetChainHead() override;
    CDrawObj* GetHead() const;
    CDrawObj* GetTail() const;
    // The association (stored kind 1) or the entity (stored kind 4) at an end of the chain.
    CDrawObj* GetRelation();
    CDrawObj* GetEntite();
    // Reverses the attachments along the chain so that the tail's element has the
    // `DrawType` given (1 association, 2 entity); the nodes keep their places and the head
    // keeps the texts. Nothing when an end has no element or the tail already matches.
    void OrientTo(int drawType);
    // The nearest element of the kinds in the mask, as the window finds it.
    using NearestElementFinder = std::function<CDrawObj*(ViewContext* view, const CPoint& point, int kindMask)>;
    // Attaches this node to the element nearest to `point` among the stored kinds of the
    // mask (the current owner's kind when the mask is 0, any linkable kind without owner),
    // anchor number 1; the element then places the anchor from the point. Answers what the
    // element's anchor placement answers, 0 when no element is near (nothing changes).
    int AttachToNearest(ViewContext* view, const CPoint& point, int kindMask, const NearestElementFinder& find);

    // ---- Texts --------------------------------------------------------------------------
    // Every node answers the head's texts.
    CDrawTexte* GetTitleText() const override;
    CDrawTexte* GetBodyText() const override;
    CDrawTexte* GetCommentText() const override;
    QString GetCommentString() override;

    // ---- Geometry of a node -------------------------------------------------------------
    // An attached node is where its owner puts it; a free node at its own point.
    CPoint GetCentre(ViewContext* view) override;
    CPoint GetLinkPoint(ViewContext* view) override;
    void MoveBy(const CSize& offset, ViewContext* view) override;
    void MoveHandleTo(int handle, const CPoint& point, ViewContext* view) override;
    int GetHandleCount() override;
    CPoint GetHandle(int index) override;
    int GetHandleSize() const override;
    QString GetHandleCursor(int index) override;
    // The box of the incoming segment (with the one before when bends are rounded), 5
    // wider; the visible set 25 wider. A head has no segment of its own.
    // Met by a rectangle: within the 12 x 12 square of the node's point, or, past the
    // previous node's square (that node answers for it), along the incoming segment or
    // within 5 of it, which sets `segmentHit`.
    bool IntersectsRect(const CRect& rect, ViewContext* view, int* segmentHit = nullptr) override;
    void CalcRects(ViewContext* view, RectSet& rects) override;
    void CalcVisibleRects(ViewContext* view, RectSet& rects) override;
    void SavePenWidths() override;
    void RestorePenWidths() override;
    void ScalePenWidths(double factor) override;

    // ---- Selection, copy and removal ----------------------------------------------------
    // A link goes with a copy only when a node of it is selected and both its ends go.
    bool IsInSelection(ViewContext* view) override;
    void CollectForCopy(ViewContext* view) override;
    bool AcceptsLinkedSelection(ViewContext* view, CDrawObj* origin, CDrawObj* from) override;
    void SelectWithLinked(ViewContext* view, CDrawObj* origin) override;
    CDrawObj* GetChainNeighbour(int direction) override;
    void SelectChainNeighbour(ViewContext* view, int direction) override;
    bool IsSingleSegment() override;
    void SeparateFromParallel(ViewContext* view, bool direction) override;
    bool MustBeRemovedWith(ViewContext* view, CDrawObj* origin, CDrawObj* other) override;
    void RemoveFromModel(ViewContext* view, CDrawObj* origin, CDrawObj* cause, ObjectList& removed) override;
    // Clears the merged-drawing members of this chain and of its partner leg.
    void ClearFusion();

    // ---- Views, caches, generation ------------------------------------------------------
    // Computed by the tail: the link belongs to a view when both its end elements do.
    void UpdateViewMembership() override;
    void InvalidateCaches() override;
    bool IsInLogicalModel() override;

    // ---- Leg items ----------------------------------------------------------------------
    // The head gets one (0,n) cardinality item when it has none; other nodes keep none.
    void BuildParameters() override;
    int GetRecupCle() const;
    void SetRecupCle(int flag);
    int GetPlaceCle() const;
    void SetPlaceCle(int place);
    QString GetIndexName() const;
    void SetIndexName(const QString& name);
    void SetRole(const QString& text, int show, int suffixKeys, int renameKey);
    void SetCardinaliteOpposee(const QString& text, int opposeRelatif, int indeterminee);
    void SetCrowFootEnds(int entityGlyph, int entitySolid, int associationGlyph, int associationSolid);
    // "Lissage cassure" of the link's own item.
    virtual bool IsCassureLissee();
    // The cardinality texts and the CIF-target flag of the leg; answers the
    // functional-dependency flag. Each output is optional.
    int ComputeLabels(int* cibleCif, QString* minimum, QString* maximum);
    // The link dialog's role check: whether the role suits the CIF links to the entity.
    bool CheckRoleCif(const QString& role);
    QString GetShortLabel(CUnParametre* item) override;
    QString GetLabel(CUnParametre* item, int& flag) override;
    QString GetAltLabel(CUnParametre* item, int& flag) override;

    // ---- Drawing (draw_arc_draw.cpp) ----------------------------------------------------
    // The tail draws the whole chain in the body pass, when the link is visible.
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    // Answered by the tail: hidden in the MLD for a leg IsHiddenInMld hides; otherwise
    // drawn when the presentation's ends say so (only the principal leg of a merged pair)
    // and the link is in the window's urbanisation view and not chained away in the MLD.
    bool IsVisible(ViewContext* view) override;
    bool IsSelectable(ViewContext* view) override;
    // In UML the secondary leg of a merged pair shows its texts while the principal leg
    // is visible.
    CDrawObj* GetDisplayedSegment(ViewContext* view) override;
    // A leg hidden in the MLD: to a fictive entity class, or the single key leg of a
    // functional dependency (its table is the entity's own).
    bool IsHiddenInMld();
    // The ends of the tail's chain in the window's presentation, computed once until the
    // caches are dropped.
    const FinLien& GetFin(ViewContext* view);
    // The end markers of a leg in the window's presentation: marker, the stored kind of the
    // element it sits at and its size code, at end A then end B, and the dashed flag.
    void ComputeEnds(ViewContext* view, int& finA, int& kindA, int& sizeA, int& finB, int& kindB, int& sizeB,
                     int& dashed);
    // Draws the chain ending at this tail (through the partner leg when merged), cut at the
    // outlines of its end elements, with the markers given.
    void DrawPath(ViewContext* view, DrawContext& dc, bool smoothed, int finA, int kindA, int sizeA, int finB,
                  int kindB, int sizeB, bool dotted, bool dashed, bool merged);
    // Keeps the line off the link's body text where the presentation shows it.
    void ExcludeLabelClip(ViewContext* view, DrawContext& dc);

    // ---- Context menu -----------------------------------------------------------------
    // The menu a right click shows: on the node's handle only "Supprimer la cassure";
    // elsewhere the cardinalities the leg may change to (a typed link has none there).
    // `allow01` and `allow11` are what the link dialog allows for this leg.
    virtual QList<LinkMenuItem> GetContextMenuItems(bool onHandle, bool allow01, bool allow11);

    // ---- Labels -------------------------------------------------------------------------
    // The six label anchors: UML, MCD and MLD rules, with and without data types, and the
    // alignments the UML rule chooses.
    int CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors,
                 CDrawObj* excluded = nullptr) override;
    // Before this node goes: when the labels' anchors without it differ from those with
    // it, the head's texts are laid out again.
    void OnBeforeDelete(ViewContext* view) override;
    // The anchor of the link's label in the presentation given (neither flag: MCD), with
    // or without data types: on the first segment, from the end the label belongs to
    // (forced: the end that is not an association), that leaves the end elements for
    // longer than the presentation's label distance, or that carries the label anyway
    // (the last one, or any when the texts have handles). MCD and MLD: the middle of the
    // segment's part outside the elements, alignments unchanged; UML: that distance from
    // the element, with alignments that keep the text beside the line. `excluded` is a
    // node left out of the chain. The sentinel point (-9999, -9999) and false when the
    // chain lacks an end element or a segment.
    bool ComputeLabelPoint(ViewContext* view, CPoint& point, int& horizontal, int& vertical, bool uml, bool mld,
                           bool types, bool force, CDrawObj* excluded);

protected:
    // Whether this node draws now: the tail, in the body pass, visible; its working colours
    // are then refreshed.
    bool BeginLinkDrawing(ViewContext* view, DrawContext& dc, bool shadow);
    // The whole drawing of a typed link: the label clip when asked, then the path.
    void DrawTypedPath(ViewContext* view, DrawContext& dc, bool labelClip, int finA, int kindA, int sizeA,
                       bool dotted);
    // The label point of the MCD rule (forced or not) for one data-type setting, written
    // to the anchors of `presentations` (0 MCD, 1 UML, 2 MLD) for that setting.
    void StoreMcdLabelPoint(ViewContext* view, TextAnchors& anchors, bool types, bool force,
                            std::initializer_list<int> presentations, CDrawObj* excluded);
    // The item list of the head's body text, or null.
    CPtrListParametre* HeadItems() const;
    CUnParametre* FirstHeadItem(int genre) const;
    // The owner of the head, else of the tail, with that stored kind.
    CDrawObj* FindEnd(int kind) const;
    // Items of a typed link: on the head, one item of `genre` when the list is empty; on
    // any other node none.
    void BuildSingleItem(int genre);
    // The target flag of every item of `genre` in the head's list, adding one item of that
    // kind first when the list is empty.
    void SetItemsCible(int genre, int flag);
    // The label of the head's first item of `genre`, or "".
    QString FirstItemLabel(int genre) const;
    // Copies the base part and the anchor into a new node of a typed class.
    CDrawObj* CopyNodeTo(std::unique_ptr<CDrawArc> copy, CloneList& list);

private:
    void InitArc();

    // What a label point reads of the chain, the same in every presentation.
    struct LabelChain;
    bool ReadLabelChain(ViewContext* view, CDrawObj* excluded, LabelChain& chain);
    // The label point of ComputeLabelPoint, on a chain already read.
    bool LabelPointOn(const LabelChain& chain, CPoint& point, int& horizontal, int& vertical, bool uml, bool mld,
                      bool types, bool force);
};
