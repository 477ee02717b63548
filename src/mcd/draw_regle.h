#pragma once
// The rule of the conceptual model: a folded note carrying a name, a description (the
// records of its body text) and an SQL script (the body text's script list) that goes into
// the generated script before or after the tables. Rule links join it to the elements it
// concerns.
#include <QString>
#include <QStringList>

#include "mcd/liste_cache.h"
#include "model/draw_obj.h"
#include "mcd/cache_lien.h"

class CDrawRegle : public CDrawObj {
public:
    // The empty rule the class factory creates before reading a record.
    CDrawRegle();
    // A new rule of the rule tool at `point` (snapped to the grid), member of the active
    // window's urbanisation views, at its minimum size.
    CDrawRegle(CZizarirDoc* doc, const CPoint& point);
    ~CDrawRegle() override;

    // ---- Members ------------------------------------------------------------------------
    CRect rcRegle;
    int bAfficherDescription = 1;      // the body shows the description
    int bAfficherScript = 0;           // the body shows the script
    int bDescriptionEnCommentaire = 0; // "Ajouter en commentaire au début du script SQL ci-dessous"
    int bApresCreationTables = 1;      // the script goes after the tables (0: before them)
    CListeCache cacheLiensRegle;       // chain heads of the rule links
    CacheLien<int> bodyLinesCache;
    CacheLien<int> commentLinesCache;
    CRect rcRegleSauve;                // kept while a picture export scales the drawing

    // ---- Records ------------------------------------------------------------------------
    // The common record, the placement word (1 before the tables), the box, the display
    // options (script from version 14, comment option from version 38); in a snapshot or
    // clipboard stream the top and the bottom once more.
    void Serialize(Archive& ar) override;

    // ---- Own operations -----------------------------------------------------------------
    void GetLiensRegle(ObjectList& list);
    // Grows the box to its minimum size and to its texts, moving only the edges that
    // `handle` moves.
    void AdjustSize(ViewContext* view, int handle);

    // ---- Element interface --------------------------------------------------------------
    bool IsInSelection(ViewContext* view) override;
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    void DrawObject(ViewContext* view, DrawContext& dc, bool shadow) override;
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    void MoveBy(const CSize& offset, ViewContext* view) override;
    void MoveHandleTo(int handle, const CPoint& point, ViewContext* view) override;
    bool IsSelectable(ViewContext* view) override;
    bool IsLinkable() override;
    bool IntersectsRect(const CRect& rect, ViewContext* view, int* segmentHit = nullptr) override;
    int GetHandleCount() override;
    CPoint GetHandle(int index) override;
    QString GetHandleCursor(int index) override;
    QString GetViewHandleCursor(ViewContext* view, int index) override;
    void CalcRects(ViewContext* view, RectSet& rects) override;
    bool AcceptsLinkedSelection(ViewContext* view, CDrawObj* origin, CDrawObj* from) override;
    int DistanceTo(const CPoint& point, ViewContext* view) override;
    CPoint GetCentre(ViewContext* view) override;
    int CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors,
                 CDrawObj* excluded = nullptr) override;
    void OnDisplayChanged(ViewContext* view, int handle = 0) override;
    bool MustBeRemovedWith(ViewContext* view, CDrawObj* origin, CDrawObj* other) override;
    int GetType() const override;
    QString GetShortLabel(CUnParametre* item) override;
    QString GetLogicalTitle(int mode) override;
    // The tooltip: the description when the diagram does not show it.
    QString GetCommentString() override;
    void SavePenWidths() override;
    void RestorePenWidths() override;
    void ScalePenWidths(double factor) override;
    // A rule takes part in generation exactly when it carries a script.
    bool IsInLogicalModel() override;
    // External when every element its rule links reach is.
    void UpdateViewMembership() override;
    void InvalidateCaches() override;
    bool HasBodyLines() override;
    bool HasCommentLines() override;
    bool IsVisible(ViewContext* view) override;
    // The script goes before the tables (0) or after them (1).
    int GetExportNotePlacement() override;

protected:
    // The description, when it is to head the script as a comment.
    QStringList GetExportCommentLines() override;

private:
    ViewContext* ActiveView() const;
};
