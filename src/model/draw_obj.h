#pragma once
// Base of every diagram element: model objects, their links, the element texts, the text
// blocks and the illustration shapes. The view draws, hit-tests and selects through its
// virtual operations, the tools move and resize through them, the document clones,
// removes and links through them, and the generator asks them for names and comments.
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "model/draw_kinds.h"
#include "platform/gdi_objects.h"
#include "platform/gdi_types.h"
#include "platform/geometry.h"
#include "platform/object.h"

class Archive;
class CDrawTexte;
class CDrawObj;
class CUnParametre;
class MldTableContent;
class CZizarirDoc;
class DrawContext;
class ViewContext;
class CRattach;

using ObjectList = QList<CDrawObj*>;
// Elements a generation job owns (clones).
using CloneList = std::vector<std::unique_ptr<CDrawObj>>;
// The six rectangles of one layout set: with and without data types, in MCD, UML, MLD.
using RectSet = std::array<CRect, 6>;
// Anchor points of a text: MCD, UML, MLD with data types, then MCD, UML, MLD without
// (not the RectSet order: owners fill them in this order).
using TextAnchors = std::array<CPoint, 6>;
constexpr int TextAnchorIndex(int presentation, bool types) { return (types ? 0 : 3) + presentation; }
// Alignment codes of a text: horizontal and vertical for MCD, then UML, then MLD.
using TextAlignments = std::array<int, 6>;

// An unset point or rectangle has every coordinate -9999; operations skip it.
constexpr int UNSET_COORD = -9999;
inline CRect EmptySentinelRect() { return CRect(UNSET_COORD, UNSET_COORD, UNSET_COORD, UNSET_COORD); }
inline bool IsSentinel(const CRect& r)
{
    return r.left == UNSET_COORD && r.top == UNSET_COORD && r.right == UNSET_COORD && r.bottom == UNSET_COORD;
}
inline bool IsSentinel(const CPoint& p) { return p.x == UNSET_COORD && p.y == UNSET_COORD; }

// A note of the script (rule, constraint, inheritance) the generator asks an element for.
struct ExportNote {
    QString strNom;
    int nOrdre = 0;
    QStringList lstLignes;
    QString strCommentaire;
};

class CDrawObj : public CObject {
public:
    // A new element of `doc` with stored kind `kind`.
    CDrawObj(CZizarirDoc* doc, int kind);
    // The empty element the class factory creates before reading a record.
    CDrawObj();
    ~CDrawObj() override;

    // ---- Fields -------------------------------------------------------------------------
    int m_nOmbre = 0;           // shadow size while the shadow pass draws
    int m_bOmbre = 0;           // the element has a shadow
    int m_nId = 0;              // identifier, unique in the document, 1 or more
    int m_nIdAlternatif = 0;    // identifier in the stream being read (snapshot, paste)
    // What the logical model and the link walks read of every element, kept together at
    // the start of the record: a large model's derivation then reads one or two cache
    // lines of each element instead of three.
    int m_nKind = 0;            // stored kind (DrawKind)
    int m_bDerive = 0;          // belongs to an external model
    CZizarirDoc* m_pDoc = nullptr;
    ObjectList m_liens;         // linked elements; never owns, no duplicates, never itself
    CDrawTexte* m_pTitre = nullptr;
    CDrawTexte* m_pCorps = nullptr;
    CDrawTexte* m_pCommentaire = nullptr;
    CDrawObj* m_pPrecedent = nullptr;
    CDrawObj* m_pSuivant = nullptr;
    CDrawObj* m_pProprietaire = nullptr;
    LOGPEN m_logpen;            // working pen
    LOGPEN m_logpenMCD, m_logpenUML, m_logpenMLD;
    LOGBRUSH m_logbrush, m_logbrush2; // working fills
    LOGBRUSH m_logbrushMCD, m_logbrush2MCD, m_logbrushUML, m_logbrush2UML, m_logbrushMLD, m_logbrush2MLD;
    // Document-colour flags: pen MCD, pen UML, pen MLD, fill MCD, fill 2 MCD, fill UML,
    // fill 2 UML, fill MLD, fill 2 MLD.
    enum CouleurDocIndex {
        PenMCD, PenUML, PenMLD, FillMCD, Fill2MCD, FillUML, Fill2UML, FillMLD, Fill2MLD
    };
    std::array<int, 9> m_bCouleurDoc{1, 1, 1, 1, 1, 1, 1, 1, 1};
    QString m_strDivers;
    int m_bFondDoc = 1;
    int m_bTraitDoc = 1;
    int m_bFond = 1;
    int m_bTrait = 1;
    int m_nMarge = 6;
    int m_nStyleLien = 0;
    int m_bEmphase = 0;
    int m_nMasqueVues = 0;      // urbanisation views the element belongs to
    int m_bChaine = 0;          // chain mark
    int m_bAscenseur = 0;       // a text: its clipped body shows a scroll bar
    // Where the element stood in the list last indexed (by the ordering, or a scratch list
    // that told its elements their places): believed only where that list holds the element.
    int m_nListPlace = -1;
    std::array<GdiPoint, 3> m_epaisseursSauvees{};

    // ---- Records ------------------------------------------------------------------------
    void Serialize(Archive& ar) override;
    virtual void SerializeLinks(Archive& ar);
    // What reading the element's record tells the document besides the element (the
    // counters new names are numbered from): done by every read, and by an undo for an
    // element it keeps as it is rather than reading its record again.
    virtual void NoteRecordRead() {}
    // The element as a text, or null: what a cast through the type information answers,
    // for the passes over every element.
    virtual CDrawTexte* AsText() { return nullptr; }

    // ---- Copy ---------------------------------------------------------------------------
    virtual bool IsInSelection(ViewContext* view);
    virtual void CollectForCopy(ViewContext* view);
    virtual CDrawObj* CopyTo(CDrawObj* target, CloneList& list);

    // ---- Drawing ------------------------------------------------------------------------
    // The brushes and pen to select into the context; false when there is none to make.
    virtual bool CreateFillBrush(ViewContext* view, DrawContext& dc, GdiBrush& brush, bool shadow);
    virtual bool CreateFill2Brush(ViewContext* view, DrawContext& dc, GdiBrush& brush, bool shadow);
    virtual bool CreateOutlinePen(ViewContext* view, DrawContext& dc, GdiPen& pen, bool shadow);
    virtual void DrawObject(ViewContext* view, DrawContext& dc, bool shadow);
    virtual void Draw(ViewContext* view, DrawContext& dc, bool shadow);
    virtual int GetHandleSize() const;
    virtual void DrawHandles(ViewContext* view, DrawContext& dc);
    virtual bool IsFillShown() const;
    virtual bool IsOutlineShown() const;
    virtual bool IsShownInPresentation(ViewContext* view);
    virtual CDrawObj* GetChainHead();
    virtual void BeginEmphasis(ViewContext* view, DrawContext& dc, bool shadow);
    virtual void EndEmphasis(DrawContext& dc);

    // ---- Moving -------------------------------------------------------------------------
    virtual void MoveBy(const CSize& offset, ViewContext* view);
    virtual void Offset(const CSize& offset);
    virtual void MoveHandleTo(int handle, const CPoint& point, ViewContext* view);
    virtual void MoveControlPoint(int index, const CPoint& point, ViewContext* view);

    // ---- Geometry and hit tests ---------------------------------------------------------
    virtual bool IsSelectable(ViewContext* view);
    // Whether the element meets a model rectangle. A link node sets `segmentHit` (when
    // given) to 1 when its incoming segment rather than its own point was met, so that
    // the node before it is selected too.
    virtual bool IntersectsRect(const CRect& rect, ViewContext* view, int* segmentHit = nullptr);
    // Where the segment from `inner` to `outer` leaves the element's outline (widened by
    // its shadow when `shadow` is set and the class draws one): true with `out` that point.
    virtual bool GetBorderPoint(ViewContext* view, const CPoint& inner, const CPoint& outer, CPoint& out, bool shadow);
    virtual int GetHandleCount();
    virtual CPoint GetHandle(int index);
    virtual CRect GetHandleRect(int index, ViewContext* view);
    virtual QString GetHandleCursor(int index);
    // Handles as a given window shows them (an element's handles may depend on its
    // presentation); the base answers the window-less operations above.
    virtual int GetViewHandleCount(ViewContext* view);
    virtual CPoint GetViewHandle(ViewContext* view, int index);
    virtual QString GetViewHandleCursor(ViewContext* view, int index);
    virtual void Invalidate(ViewContext* sender);
    virtual void InvalidateAll();
    virtual void InvalidateInView(ViewContext* view);
    virtual void ResetLayoutCache(bool all);
    virtual void AddShadowToRect(CRect& rect);
    virtual void CalcRects(ViewContext* view, RectSet& rects);
    virtual void CalcVisibleRects(ViewContext* view, RectSet& rects);
    virtual CRect GetRect(ViewContext* view, bool uml = false, bool mld = false, bool types = false);
    virtual void GetRects(ViewContext* view, RectSet& rects);
    virtual CRect GetBoundsRect(ViewContext* view);
    virtual CRect GetVisibleRect(ViewContext* view, bool uml = false, bool mld = false, bool types = false);
    virtual void CalcScrollRects(ViewContext* view, RectSet& rects);
    virtual CRect GetScrollRect(ViewContext* view, bool uml = false, bool mld = false, bool types = false);
    virtual int HitTest(const CPoint& point, ViewContext* view, bool handles);
    virtual CDrawTexte* HitTestScrollBar(const CPoint& point, ViewContext* view);
    // A drag of a body's scroll thumb by `offset`.
    virtual void ScrollBy(const CSize& offset, ViewContext* view);
    virtual void GetScrollInfo(ViewContext* view, int& position, int& lower, int& upper);

    // ---- Selection ----------------------------------------------------------------------
    virtual bool AcceptsLinkedSelection(ViewContext* view, CDrawObj* origin, CDrawObj* from);
    virtual void AddToSelection(ViewContext* view);
    virtual void SelectWithLinked(ViewContext* view, CDrawObj* origin);
    virtual void SelectChainNeighbour(ViewContext* view, int direction);
    virtual CDrawObj* GetChainNeighbour(int direction);
    virtual int DistanceTo(const CPoint& point, ViewContext* view);
    virtual CPoint GetCentre(ViewContext* view);
    virtual CPoint GetLinkPoint(ViewContext* view);
    // Where the texts of kind `textKind` sit: per presentation (MCD, UML, MLD) a pair of
    // alignment codes (horizontal 0 left, 2 right, 6 centre; vertical 0 top, 6 centre,
    // other bottom), and an anchor per presentation and data-type setting
    // (TextAnchorIndex). An anchor of (-9999, -9999) leaves the text no place there.
    // `excluded` is a link segment to leave out of the computation.
    virtual int CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors,
                         CDrawObj* excluded = nullptr);

    // ---- Links and chains ---------------------------------------------------------------
    // Adds `element` to the linked elements, once (never null nor the element itself), or
    // takes it out. In line: registering links calls it for every neighbour of every element.
    void SetLinked(CDrawObj* element, bool add)
    {
        if (!add) {
            if (m_liens.removeOne(element))
                NoteLinksChanged();
        } else if (element && element != this && !m_liens.contains(element)) {
            NoteLinksChanged();
            m_liens.append(element);
        }
    }
    // Tells the document that the list of linked elements changed (see LinkOrder).
    void NoteLinksChanged();
    // Lets the element place the anchor of a link node that reaches it at `point` (it may
    // make the anchor a free point, number 0). The base leaves the anchor as it is.
    virtual int InitLinkAnchor(const CPoint& point, CRattach& anchor);
    virtual void OnDisplayChanged(ViewContext* view, int handle = 0);
    virtual bool IsSingleSegment();
    virtual void Delete();
    virtual bool MustBeRemovedWith(ViewContext* view, CDrawObj* origin, CDrawObj* other);
    // The window is about to delete the element among its selection. The base does nothing;
    // a link node lets the texts it places find their places again without it.
    virtual void OnBeforeDelete(ViewContext* view);
    virtual void RemoveFromModel(ViewContext* view, CDrawObj* origin, CDrawObj* cause, ObjectList& removed);
    virtual void DetachChain();
    // Moves a link drawn on top of a parallel one aside by three grid steps, down or right
    // (`direction` true) or up or left. Only links move; the base stays where it is.
    virtual void SeparateFromParallel(ViewContext* view, bool direction);

    // ---- Colours ------------------------------------------------------------------------
    virtual void SetPenColour(ViewContext* view, COLORREF colour);
    virtual void SetFillColour(ViewContext* view, COLORREF colour);
    virtual void SetFill2Colour(ViewContext* view, COLORREF colour);
    virtual COLORREF GetPenColour(ViewContext* view, bool forceDoc);
    virtual COLORREF GetFillColour(ViewContext* view, bool forceDoc);
    virtual COLORREF GetFill2Colour(ViewContext* view, bool forceDoc);

    // ---- Identity and texts -------------------------------------------------------------
    virtual int GetType() const;
    virtual CDrawTexte* GetTitleText() const;
    virtual CDrawTexte* GetBodyText() const;
    virtual CDrawTexte* GetCommentText() const;
    virtual QString GetName();
    virtual void TransformName();
    // Row texts of one body item in the MCD, UML and MLD presentations; the flag asks for a
    // red row.
    virtual QString GetShortLabel(CUnParametre* item);
    virtual QString GetAttributeSqlType(CUnParametre* attribute);
    virtual QString GetAttributeDisplayName(CUnParametre* attribute);
    virtual QString GetAttributeTypeText(CUnParametre* attribute);
    virtual QString FormatAttribute(CUnParametre* attribute);
    virtual QString GetLogicalName(int mode);
    virtual QString GetLogicalTitle(int mode);
    virtual QString GetSqlCommentBlock();
    virtual QString GetSqlCommentLine(CUnParametre* attribute);
    virtual QString GetLabel(CUnParametre* item, int& flag);
    virtual QString GetAltLabel(CUnParametre* item, int& flag);
    virtual bool TextHasHandles();
    virtual void ApplyDocumentFonts();
    virtual int GetBodyHeight();
    virtual int GetBodyWidth();
    virtual bool IsLinkable();
    // Whether a window shows the element as far as its illustrations switch goes: model
    // elements always; illustrations only while the switch is on.
    virtual bool IsShownWithIllustrations(ViewContext* view);
    // Adds the element's neighbours to its own linked elements and itself to its owner's
    // (or takes them out).
    virtual void RegisterLinks(bool add);
    // The part of RegisterLinks that changes the element's own list: its chain, owner and
    // texts, in this order.
    void RegisterOwnLinks(bool add);
    virtual void ResetTextLayout(ViewContext* view);
    virtual int CountLinked(int mask) const;
    virtual void SetPreviousById(int number);
    virtual void SetPrevious(CDrawObj* element);
    virtual void SetNextById(int number);
    virtual void SetNext(CDrawObj* element);
    virtual void SetOwnerById(int number);
    virtual void SetOwner(CDrawObj* element);
    virtual int CountBefore() const;
    virtual int CountAfter() const;
    virtual int CountChain() const;
    virtual bool IsChainUnselected(ViewContext* view);
    virtual bool Validate(CDrawObj* other);
    virtual void OnContextCommand(ViewContext* view, int command);
    virtual bool OnDoubleClick(ViewContext* view, const CPoint& point);
    virtual void OnMenuCommand(ViewContext* view, int command);
    virtual int GetShadowSize(bool forDrawing);
    virtual void BuildParameters();
    virtual void UpdateDerived(ViewContext* view);
    virtual void UpdateAssociationClass(ViewContext* view, bool uml, bool mld);
    virtual QString GetCommentString();
    virtual void UpdateTitleHeight(ViewContext* view);
    virtual void MarkChain(int value);
    virtual void GetTextLayout(ViewContext* view);
    virtual void SavePenWidths();
    virtual void RestorePenWidths();
    virtual void ScalePenWidths(double factor);
    virtual bool IsShownInView(ViewContext* view);
    virtual bool IsInLogicalModel();
    virtual bool IsDF();
    virtual void UpdateFromModel(ObjectList& toRemove);
    virtual bool IsShownInMld(ViewContext* view);
    virtual bool IsInActiveView(ViewContext* view);
    virtual void UpdateViewMembership();
    // What the model's checks set on the element (UpdateFromModel, UpdateViewMembership),
    // appended to `state`: checking an element again changed nothing when it appends the
    // same values as before.
    virtual void AppendCheckedState(QList<int>& state) const;
    virtual void InvalidateCaches();
    virtual bool IsDerived();
    virtual bool HasBodyLines();
    virtual bool HasCommentLines();
    virtual bool BuildExportComment(ExportNote& note, int mode);
    // Where the script prints the element's note: 0 before the tables, 1 after them, any
    // other value nowhere. Only a rule chooses.
    virtual int GetExportNotePlacement();
    // The model check of a CIF, a constraint or an inheritance node: records its messages
    // into `content`. Answers false when there is nothing to keep.
    virtual bool CheckMldTable(MldTableContent& content);
    virtual CDrawObj* GetDisplayedSegment(ViewContext* view = nullptr);
    virtual bool IsVisible(ViewContext* view);

protected:
    // The document a record is written for or read into: the archive's, else the element's.
    CZizarirDoc* RecordDocument(const Archive& ar) const;
    // Whether the record is an undo state's or a paste's, which carry the positions the
    // elements are matched by.
    bool RecordsAlternateIds(const Archive& ar) const;
    // Copies the base part of a clone; used by every class's CopyTo. The copies of its
    // texts are not linked yet: the copies' links are registered once all are made.
    void CopyBaseTo(CDrawObj* target, CloneList& list);
    // A new clone of class T of this element, owned by `list`, with its base part copied;
    // the caller copies its own members.
    template <class T>
    T* MakeClone(CloneList& list)
    {
        auto made = std::make_unique<T>();
        T* copy = made.get();
        copy->m_pDoc = m_pDoc;
        list.push_back(std::move(made));
        CopyBaseTo(copy, list);
        return copy;
    }
    // The lines that BuildExportComment turns into the note's comment: the third text's
    // lines; none for a rule unless it overrides this (its description records).
    virtual QStringList GetExportCommentLines();
    // The shadow size of the element's group in the settings; false outside the groups.
    bool GetGroupShadowSize(int& size) const;
    // The presentation index of a view: 0 MCD, 1 UML, 2 MLD.
    static int PresentationOf(const ViewContext* view, bool uml, bool mld);
    // Index in a RectSet: presentation x 2 + (with types ? 0 : 1).
    static int RectIndex(const ViewContext* view, bool uml, bool mld, bool types);

    // Layout caches.
    RectSet m_rects{};
    RectSet m_visibleRects{};
    RectSet m_scrollRects{};
    bool m_bRectsValid = false;
    bool m_bVisibleRectsValid = false;
    bool m_bScrollRectsValid = false;
    bool m_bLaidOut = false;
    // The pen BeginEmphasis replaced, put back by EndEmphasis; empty outside an emphasis.
    std::optional<GdiPen> m_penAvantEmphase;

private:
    CDrawObj* FindByNumber(int number) const;
    // GetFillColour (first fill) and GetFill2Colour (second fill).
    COLORREF ResolveFillColour(ViewContext* view, bool forceDoc, bool second);
};

// Gives an entity or association a title no other entity or association bears, without
// regard to case ("Client" next to "client" becomes "Client_1").
void MakeUniqueName(CDrawObj* element);
// The same for several elements of one document, in order, in one pass over its titles.
void MakeUniqueNames(const ObjectList& elements);
