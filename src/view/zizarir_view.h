#pragma once
// The diagram window of a document: it maps model units to pixels at its own zoom, scrolls,
// keeps its own presentation and selection, paints the elements as they draw themselves,
// and prints the drawing on one page. Several windows may show one document.
#include <QAbstractScrollArea>
#include <QPointer>
#include <QSet>
#include <QTransform>

#include <functional>
#include <memory>
#include <vector>

#include "common/text_measurer.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"

class CDrawImage;
class CDrawObj;
class CToolBase;
class ViewTools;
class CZizarirDoc;
class DrawContext;
class QContextMenuEvent;
class QImage;
class QMenu;
class QPrinter;

class CZizarirView : public QAbstractScrollArea, public ViewContext, public TextMeasuringView {
    Q_OBJECT
public:
    // Direction codes of the stepping operations.
    enum Direction { Up = 1, Down = 2, Left = 4, Right = 8 };
    // Hints of OnUpdate.
    enum Hint { HintRedraw = 0, HintSelect = 1, HintInvalidateList = 2, HintReselect = 3 };
    static constexpr int ZOOM_MIN = 10;
    static constexpr int ZOOM_MAX = 800;
    static constexpr int WHEEL_ZOOM_MAX = 200;

    explicit CZizarirView(CZizarirDoc* doc, QWidget* parent = nullptr);
    ~CZizarirView() override;

    CZizarirDoc* GetDocument() const { return m_pDoc; }

    // First display: display switches from the document, layout, scroll range, zoom shown.
    void OnInitialUpdate();

    // ---- Mapping --------------------------------------------------------------------------
    // Model units to viewport pixels at the current zoom and scroll position, with the
    // rounding the elements were laid out for (halves away from zero).
    CPoint LPtoDP(CPoint logical) const;
    CPoint DPtoLP(CPoint device) const;
    CRect LPtoDP(const CRect& logical) const;
    CRect DPtoLP(const CRect& device) const;
    CRect DocToClient(const CRect& logical) const override;
    // The same mapping as a transform, for painting.
    QTransform Mapping() const;
    // Gives a drawing context the window's mapping.
    void PrepareDC(DrawContext& dc) const;
    // Scroll position, whole scrolled size, page and line steps, in pixels.
    CPoint ScrollPosition() const;
    void ScrollToPosition(CPoint device);
    // Scrolls to the origin, or, when the top left of `logical` (model coordinates) lies
    // out of sight from there, to that corner.
    void ShowFromOrigin(const CRect& logical);
    CSize TotalSize() const { return m_totalDev; }
    CSize PageSize() const { return m_pageDev; }
    CSize LineSize() const { return m_lineDev; }

    // ---- Zoom and scrolling -----------------------------------------------------------------
    int Zoom() const { return m_zoomNum.cx; }
    // The zoom engine: `modeX`/`modeY` bits 1 near edge, 2 centre, 4 keep `anchor` (client
    // point) still; the constraint bits 4 centre when growing, 2 keep the far edge, 1 the
    // near edge, "below" applying when the old zoom was below the fitting zoom.
    void SetZoom(int zoom, int modeX, int modeY, QPoint anchor, int cxBelow, int cxAbove, int cyBelow, int cyAbove,
                 bool selection);
    // The slider and the preset commands: the window centre stays still.
    void ZoomAroundCentre(int zoom);
    void ZoomToFit(bool search);
    // Bounds in model units of what the window shows (or, with `selection` and two or more
    // selected elements or chains, of the selection); the number of selected ones met.
    int GetDrawingBounds(CRect& bounds, bool selection);
    void UpdateScrollSizes() override;
    bool WheelScroll(int delta, bool vertical);
    // `amount` 1 a line, 2 a page, 3 the whole size.
    void ScrollStep(int direction, int amount);
    // Scrolls when a dragged point (client) nears an edge; the distance scrolled.
    CSize AutoScroll(QPoint client);

    // ---- Selection ------------------------------------------------------------------------
    void Select(CDrawObj* element, bool add, bool withChainNeighbour = false, bool invalidate = true);
    // `rect` in client pixels.
    void SelectInRect(const CRect& rect);
    void Unselect(CDrawObj* element);
    void ClearAttributeState();
    void PickAttribute(CDrawObj* element, CPoint logical);
    // Redraws the elements' areas; with `bounds`, their union in model units.
    void InvalidateList(const QList<CDrawObj*>& list, CRect* bounds = nullptr);
    // Redraws the area an element is about to leave; `InvalidateList` follows its move.
    void InvalidatePlaceLeft(CDrawObj* element);
    bool MoveSelectionStep(int direction, bool stepAttribute);
    void OnUpdate(int hint, CDrawObj* element = nullptr, const QList<CDrawObj*>* list = nullptr);
    void OnActivateView(bool activate);
    bool IsActive() const { return m_bActive != 0; }
    // The topmost element the window draws at a model point, by the element's own shape (a
    // leg's line, a bend's handle), or null. `segmentHit` tells whether the point lies on
    // the segment that ends at the element rather than on the element itself.
    CDrawObj* ObjectAt(CPoint logical, bool* segmentHit = nullptr);

    // The properties of the element double-clicked at `logical` (or of `element`): the
    // owner of a text, the first segment of a chain, in UML the other leg of a two-legged
    // association; its dialog, then the refresh. With `edit` false a model thumbnail
    // opens its model instead of its dialog. Nothing happens with an empty selection.
    void EditObject(CPoint logical, CDrawObj* element = nullptr, bool edit = false);
    // The topmost element a double click at `logical` edits, texts included, or null.
    CDrawObj* EditableObjectAt(CPoint logical);

    // ---- Edit commands and clipboard ----------------------------------------------------------
    // Deletes the current attribute row, or else the selection; a link goes only when its
    // whole chain is selected, and what the deleted elements leave dangling goes too.
    void DeleteSelection();
    // Puts the selected elements on the clipboard in the program's own format.
    void CopySelection();
    void CutSelection();
    // Adds the clipboard's elements under the mouse with new identifiers, selected; damaged
    // data changes nothing and is reported.
    void PasteClipboard();
    // Whether the clipboard holds elements to paste.
    static bool CanPaste();
    // Opens the "Edition" menu at the point of the viewport (its centre when the point lies
    // outside); the menu deletes itself when it closes.
    QMenu* ShowEditMenu(QPoint viewportPoint);

    // ---- Attribute drag and drop -----------------------------------------------------------
    // One step of the drag of the current attribute: `delta` moves its ghost, `pt` (model
    // units) is the pointer; with `bDrop` the attribute is dropped there. True when dropped.
    bool DragAttribute(CPoint delta, CPoint pt, bool bDrop);
    // Records the element under `pt` that would receive the attribute; with `bDrop` moves
    // (or, Ctrl held, copies) it there under a free name, as one undo step.
    bool DropAttribute(CPoint pt, bool bDrop);
    // The release of a drag under way: the ghost goes back and the attribute is dropped at
    // `pt` (model units). False when no attribute was being dragged.
    bool FinishAttributeDrag(CPoint pt);
    const AttributeDragMark* AttributeDrag() const override { return &m_drag; }

    // ---- Presentations and commands --------------------------------------------------------
    // Switches the window to MCD (false, false), UML or MLD, and clears its selection.
    void SetPresentation(bool uml, bool mld);
    // The presentation buttons: the window shows the presentation, or its next notation
    // when it already does.
    void OnMcd();
    void OnUml();
    void OnMld();
    // The notation menus: the document's notation of a presentation, which the window then
    // shows. MCD: 0 standard, 1 arrow for functional dependencies, 2 simplified association;
    // UML: 0 standard, 1 simplified; MLD: 0 standard, 1 crow's foot.
    void OnMcdNotation(int notation);
    void OnUmlNotation(int notation);
    void OnMldNotation(int notation);
    // A tool command of the ribbon: the document's current tool.
    void OnChooseTool(int commandId);
    // Measures the whole model again for this window and repaints it.
    void RecalcObjects();

    // ---- Keyboard, search, display switches, grid (zizarir_view_keys.cpp) ----------------
    void SelectAll();
    void InvertSelection();
    // "Recherche": selects the owners of the texts holding the document's search text.
    void OnSearch();
    void FinishSearch(bool accepted);
    // The window's three display switches ("Rubriques", "Types données", "Illustrations").
    enum class DisplaySwitch { Attributes, DataTypes, Illustrations };
    void ToggleDisplay(DisplaySwitch which);
    // The grid commands: snapping with the normal or the fine grid, or none; a command that
    // would change nothing does nothing.
    void SetGrid(bool snap, bool fine);
    void ToggleSnap();
    void ToggleGridShown();

    // ---- Alignment, drawing order, undo (zizarir_view_arrange.cpp) -------------------------
    // Mode 1 left, 2 horizontal centre, 3 right, 4 top, 5 vertical centre, 6 bottom.
    void AlignSelection(int mode);
    // Mode 1 to the front, 2 to the back, 3 one step up, 4 one step down; `illustrations`
    // first selects every illustration of the document.
    void ChangeZOrder(int mode, bool illustrations);
    void OnUndoRedo(bool undo);
    // The commands of the selection: alignment with two or more elements selected, drawing
    // order with a selection (or of every illustration); undo and redo.
    void OnAlign(int mode);
    void OnZOrder(int mode, bool illustrations);
    void OnUndo();
    void OnRedo();

    // ---- Notifications --------------------------------------------------------------------
    void PostZoomDisplay() override;
    void InvalidateDeviceRect(const CRect& device) override;
    void InvalidateAllElements() override;
    void InvalidateElements(const QList<CDrawObj*>& elements) override;
    CPoint LogicalCursorPos() const override;
    // The record of this window its document keeps when it closes (its frame writes it),
    // and the display state with the scroll position.
    QByteArray PlacementRecord() const override;
    // Who writes that record: the frame that holds this window.
    void SetPlacementSource(std::function<QByteArray()> source) { m_placementSource = std::move(source); }
    ViewPlacementState PlacementState() const override;
    void ApplyPlacementState(const ViewPlacementState& state) override;

    // ---- Painting and printing --------------------------------------------------------------
    // Paints the part `deviceClip` (viewport pixels) of the drawing.
    void Paint(QPainter& painter, const QRect& deviceClip);
    void DrawGrid(DrawContext& dc, const CRect& clip);
    // Elements asked to draw by the last paint (benchmarks and tests).
    int DrawnCount() const { return m_nDessines; }
    // Draws the printable elements fitted on one page of `printer`; `preview` for the preview.
    void PrintTo(QPrinter* printer, bool preview);
    void OnFilePrint();
    void OnFilePrintPreview();
    // Prints without a dialog on the named printer (the default one when empty); false
    // when there is no such printer.
    bool PrintDirect(const QString& printerName);
    // The docked panes hidden while printing and shown again after.
    void SetPanes(const QList<QWidget*>& panes);
    CRect PrintRect() const { return m_rectImpression; }

    // ---- Exports (zizarir_view_export.cpp) -----------------------------------------------
    // The drawing at the model's export resolution, to a picture file the user chooses or
    // to the clipboard.
    void ExportPicture(bool toClipboard);
    // The drawing at `resolution` dots per inch (96 to 1200), cropped to the elements shown
    // with 5 pixels around, without selection; a null picture when memory does not allow it.
    // The selection is emptied.
    QImage RenderPicture(int resolution);
    // The textual MLD as XML, and the SQL script for Access, written by a generation job.
    void ExportMldXml();
    void ExportSqlVba();

    // ---- Mouse gestures ------------------------------------------------------------------
    // The mouse in model units, handed to the current tool as the mouse events are; tests
    // and programmatic creation drive the tools through these.
    void GesturePress(CPoint logical, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton);
    void GestureMove(CPoint logical, Qt::KeyboardModifiers keys = {});
    void GestureRelease(CPoint logical, Qt::KeyboardModifiers keys = {}, Qt::MouseButton button = Qt::LeftButton);
    // The view keeps the mouse for the tool between a press and its release.
    void SetCapture() { m_bCapture = true; }
    void ReleaseCapture() { m_bCapture = false; }
    bool HasCapture() const { return m_bCapture; }

    // ---- Programmatic creation ------------------------------------------------------------
    // Elements made by program exactly as the creation tools make them: a press of a
    // temporary tool that notifies nothing, then the select tool's resize to the end point.
    // Points are client pixels of this window (callers with model points map them with
    // LPtoDP). Each answers the new element (a link's head), or null when none was made;
    // the caller triggers one regeneration after its whole batch.
    CDrawObj* CreateTitre(CPoint start, CPoint end, const QString& text);
    // With `model`, the entity's title, body and comment are copies of the model's texts.
    CDrawObj* CreateEntite(CPoint start, CPoint end, CDrawObj* model, const QString& name);
    CDrawObj* CreateRelation(CPoint point, const QString& name);
    CDrawObj* CreateCif(CPoint point, const QString& name);
    // A leg from the entity `a` to the association `b`; with `model` (a leg) its texts
    // (cardinality, role, comment) are copies of the model's.
    CDrawObj* CreateLien(CDrawObj* a, CDrawObj* b, CDrawObj* model);
    // Null when `target` is neither an association nor an entity.
    CDrawObj* CreateLienCif(CDrawObj* cif, CDrawObj* target);
    // Turns each selected association that gives a table of its own into an entity joined
    // to each former entity through a new two-legged association, (1,1) on its side; one
    // undo step. An association that cannot be transformed is named in a French message.
    void TransformAssociations();

    // The hover tip of the select tool at `client`; an empty text hides it.
    void ShowToolTip(const QString& text, CPoint client);
    // The tip shown now, empty when none.
    QString ToolTipText() const { return m_bToolTipActif ? m_strToolTip : QString(); }
    // ---- Cursors, nearest element, element menus, urbanisation views --------------------
    // The cursor is the document's: every window of a model shows the current tool's. The
    // setters store it unless the document's cursor is locked, and show it at once when
    // this window holds the mouse or `force` is set; entering a window shows it too.
    void SetCursorResource(int resourceId, bool force) override;
    void SetCursorSystem(const QString& name, bool force) override;
    void ShowDocumentCursor();
    // The element nearest to a model point among those whose stored kind lies within
    // `kindMask` (DrawKind bits) and that a link may reach in this window; the topmost one
    // on a tie; null when none is near at all.
    CDrawObj* FindNearestObject(CPoint logical, int kindMask);
    // A command of an element's context menu (links 1003-1010, thumbnails 1011-1012): to the
    // element whose menu was open, which is forgotten afterwards.
    void OnLinkMenuCommand(int commandId);
    // The element whose menu is open, null when none is.
    CDrawObj* MenuElement() const { return m_pObjetMenu; }
    // Shows the context menu of `element` at a client point; false when it has none.
    bool ShowElementMenu(CDrawObj* element, CPoint client);
    // The right click on a selected presenter figure: the dialog of its urbanisation views.
    bool EditPresenterViews(CDrawObj* figure);
    static constexpr int kUrbanisationDialogTemplate = 209;
    // "Vue": between the global view and the views chosen for this window.
    void OnVueActive();

    // The window's tools and the gesture under way in it.
    ViewTools& Tools() { return *m_tools; }
    // Ends the gesture under way, if any, where it stands: the mouse is let go, the tool's
    // feedback goes, and no element stays in the gesture's hands.
    void EndGesture();
    void ReleaseElements() override;
    void ElementsRestored(const std::vector<qint32>& formerPlaces) override;
    void ElementsDerived(const QSet<const CDrawObj*>* around) override;
    void ForgetElement(const CDrawObj* element) override;

    // Feedback of the current tool, drawn over the finished picture.
    void SetToolFeedback(std::function<void(CZizarirView*, DrawContext&)> feedback) { m_toolFeedback = std::move(feedback); }

    const TextMeasurer& GetTextMeasurer() const override { return m_measurer; }

Q_SIGNALS:
    // The pointer's position in model units.
    void mouseMoved(const CPoint& logical);
    // The presentation or a notation changed: the ribbon follows.
    void notationChanged();
    // A gesture or a command may have changed the current tool or what the tools may do:
    // the ribbon's tool buttons follow.
    void toolStateChanged();
    // The urbanisation views the window shows changed: its title and the ribbon follow.
    void viewMaskChanged();
    // A thumbnail's menu asks to open the model it stands for.
    void openModelRequested(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // The "Edition" menu (Couper, Copier, Coller), asked for from the keyboard; the right
    // button belongs to the tools.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Extents {
        CSize windowExt{1, 1};
        CSize viewportExt{1, 1};
        CPoint windowOrg;
        CPoint viewportOrg;
    };
    Extents ScreenExtents(CPoint scroll) const;
    static CPoint Map(CPoint p, const Extents& e);
    static CPoint Unmap(CPoint p, const Extents& e);
    void ApplyExtents(DrawContext& dc, const Extents& e) const;
    void SetScrollBars(CPoint position);
    bool SelectStep(CDrawObj* element);
    CRect PaintBounds(CDrawObj* element);
    void DrawElements(DrawContext& dc, const CRect& modelClip, bool printing);
    // The sheet under the device rectangle `device` of a prepared `dc`: its background, the
    // grid when shown, then the elements.
    void DrawSheet(DrawContext& dc, const CRect& device, bool printing);
    void BeginPrinting();
    void EndPrinting();
    void EditPicture(CDrawImage* image, CDrawObj* clicked, bool edit);
    // After a confirmed edit: checks (none when `derived`: the edit's commit has just
    // derived the model), layout (of what an edit of `edited` can move, when given; else of
    // everything), the other windows, the snapshot of `code` (0 none) and the selection
    // made again.
    void RefreshAfterEdit(int code, CDrawObj* edited = nullptr, bool derived = false);
    // The press, resize and release of a box creation by program; the new element of
    // DrawType `type`, or null.
    CDrawObj* CreateBox(CToolBase& tool, int type, CPoint start, CPoint end);
    // A creation by program never scrolls the window, wherever its points lie.
    bool m_bCreationProgrammee = false;
    // Asks for the file of an export; empty when the user gave up.
    QString AskExportFile(const QString& title, const QString& filter, const QString& suffix, bool picture);
    void ExportText(bool xml);

    // Closing a model deletes it while a queued notification may still be on its way here.
    QPointer<CZizarirDoc> m_pDoc;
    QtTextMeasurer m_measurer;
    int m_bActive = 0;
    int m_bDefilementAuto = 0;
    CPoint m_ptDefilement;
    CSize m_zoomNumSauve{0, 0};
    CSize m_zoomDenSauve{0, 0};
    CRect m_rectImpression;
    QList<QPointer<QWidget>> m_panes;
    QList<bool> m_panesVisible;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    bool m_bPrintMapping = false;
    Extents m_printExtents;
    int m_nDessines = 0;
    // Where each element of the list may draw, kept between paints that only expose
    // (scrolling, uncovering); any redraw the model or the elements ask for drops it.
    std::vector<CRect> m_paintBounds;
    // The room of the bounds before the last carried over, for the next (see
    // CarryBoundsOver).
    std::vector<CRect> m_spareBounds;
    bool m_bPaintBoundsValid = false;
    // The list the bounds follow, and the document's count of insertions then: an edit
    // that removed, added or reordered elements has them all measured again.
    std::vector<const CDrawObj*> m_paintBoundsList;
    quint64 m_paintBoundsInsertions = 0;
    // Elements whose place changed since the last paint, when the window knows which (a
    // drag or a key move invalidates the elements it moves): only theirs is measured again.
    QSet<const CDrawObj*> m_staleBounds;
    // Where each element stands in the list the bounds follow, built when some go stale.
    QHash<const CDrawObj*, qsizetype> m_paintBoundsPlaces;
    // Places in the list whose bounds are measured again at the next paint (the elements an
    // undo read or laid out afresh).
    std::vector<qsizetype> m_staleBoundPlaces;
    // The bounds were those of the list when the window let go of its elements: an undo
    // that keeps elements as they were carries theirs over.
    bool m_bReleasedBoundsValid = false;
    bool BoundsFollow(const ObjectList& elements) const;
    // The element now at place i of the list has the bounds of the one at `formerPlaces[i]`
    // of the list the bounds followed, or is measured again (-1).
    void CarryBoundsOver(const std::vector<qint32>& formerPlaces);
    // Elements were taken out of the list the bounds follow, `relaid` laid out again and
    // `joined` checked again: the others keep their bounds.
    void KeepBoundsAfterRemoval(const ObjectList& relaid, const ObjectList& joined);
#ifndef NDEBUG
    bool m_bBoundsCarriedOver = false; // checked at the next paint
#endif
    int m_nElementInvalidation = 0;
    // What was asked to be repainted since the last paint, as one rectangle. A drag asks for
    // every element it moves; the region of a hundred rectangles Qt would keep made every
    // clip of the next paint slow, and its bounding rectangle is what the paint draws in.
    QRect m_dirtySincePaint;
    void MarkBoundsStale(CDrawObj* element);
    QPoint m_lastMouse{-1, -1};
    std::function<void(CZizarirView*, DrawContext&)> m_toolFeedback;
    std::function<QByteArray()> m_placementSource;
    std::unique_ptr<ViewTools> m_tools;
    bool m_bCapture = false;
    bool m_bToolTipActif = false;
    QString m_strToolTip;
    // The last key press moved the selection or the current attribute: its release takes
    // the undo snapshot.
    int m_bDeplaceClavier = 0;
    // The drag of the current attribute: the elements draw its mark, the window alone
    // changes it.
    struct AttributeDragState : AttributeDragMark {
        // The press picked one of the element's own rows: moving the mouse drags it.
        bool armed = false;
    };
    AttributeDragState m_drag;
    // The element whose context menu or views dialog is open.
    CDrawObj* m_pObjetMenu = nullptr;

    enum class MouseStep { Press, Release, DoubleClick, Move };
    // Hands a mouse message (client point) to the current tool.
    void RouteMouse(MouseStep step, Qt::MouseButton button, CPoint client, Qt::KeyboardModifiers keys);
};
