#pragma once
// Mouse tools: the view hands every button and move to the current tool, which creates,
// selects, moves or resizes elements. Points are client pixels of the view; each tool maps
// them to model units itself. Each window has its own tools and gesture (ViewTools).
#include <QList>
#include <Qt>

#include "model/zizarir_doc.h"
#include "platform/geometry.h"

class CDrawObj;
class CDrawTexte;
class CZizarirDoc;
class CZizarirView;
class DrawContext;
class ViewContext;

enum SelectModeKind { SELECT_NONE = 0, SELECT_RECT = 1, SELECT_MOVE = 2, SELECT_SIZE = 3, SELECT_TEXTE = 4 };

class CToolBase {
public:
    explicit CToolBase(int kind, int notify = 1) : bNotify(notify), nKind(kind) {}
    virtual ~CToolBase() = default;

    virtual void OnLButtonDown(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point);
    virtual void OnRButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point);
    virtual void OnRButtonDown(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point);
    virtual void OnLButtonDblClk(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point);
    virtual void OnLButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point);
    virtual void OnMouseMove(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point);
    virtual void DrawFeedback(CZizarirView* view, DrawContext& dc);

    int bNotify;
    CPoint ptRightDown{-9999, -9999};
    CPoint ptScrollRightDown{-9999, -9999};
    int bPanCursor = 0;
    int nKind;
};

class CToolSelect : public CToolBase {
public:
    CToolSelect();
    void OnLButtonDown(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;
    void OnRButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;
    void OnRButtonDown(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;
    void OnLButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;
    void OnLButtonDblClk(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;
    void OnMouseMove(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;
    void DrawFeedback(CZizarirView* view, DrawContext& dc) override;
    // A right-button pan shows the move cursor and keeps it, whatever the tools ask for,
    // until the button is released.
    void StartPanCursor(CZizarirView* view);

    CPoint ptDown;
    // The document's cursor before the pan, shown again at the release.
    CursorRecord cursorBeforePan;
    // What a grid move has not yet spent, in model units.
    CSize sizeSnapRest{0, 0};

private:
    void Move(CZizarirView* view, const CPoint& client, const CPoint& lp);
    // The pointer over the sheet without a button: the resize cursor over a handle of the
    // selection (true), else the tip of what lies under it.
    bool Hover(CZizarirView* view, const CPoint& client, const CPoint& lp);
};

// Creation tools of the conceptual elements: the press creates the element, the drag
// sizes it through the select tool's handle 1, the release regenerates the panes.
class CToolCreate : public CToolBase {
public:
    CToolCreate(int kind, int cursor) : CToolBase(kind), nCursor(cursor) {}
    void OnLButtonDown(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;
    void OnRButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;
    void OnRButtonDown(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;
    void OnLButtonUp(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;
    void OnMouseMove(CZizarirView* view, Qt::KeyboardModifiers keys, const CPoint& point) override;

protected:
    // The new element at the model point `lp`, added to the document and named; null when
    // none could be made.
    virtual CDrawObj* Create(CZizarirView* view, CZizarirDoc& doc, const CPoint& lp) = 0;

private:
    int nCursor;
};

class CToolEntite : public CToolCreate {
public:
    CToolEntite();
protected:
    CDrawObj* Create(CZizarirView* view, CZizarirDoc& doc, const CPoint& lp) override;
};

class CToolRelation : public CToolCreate {
public:
    CToolRelation();
protected:
    CDrawObj* Create(CZizarirView* view, CZizarirDoc& doc, const CPoint& lp) override;
};

class CToolHeritage : public CToolCreate {
public:
    CToolHeritage();
protected:
    CDrawObj* Create(CZizarirView* view, CZizarirDoc& doc, const CPoint& lp) override;
};

class CToolCif : public CToolCreate {
public:
    CToolCif();
protected:
    CDrawObj* Create(CZizarirView* view, CZizarirDoc& doc, const CPoint& lp) override;
};

class CToolContrainte : public CToolCreate {
public:
    CToolContrainte();
protected:
    CDrawObj* Create(CZizarirView* view, CZizarirDoc& doc, const CPoint& lp) override;
};

class CToolRegle : public CToolCreate {
public:
    CToolRegle();
protected:
    CDrawObj* Create(CZizarirView* view, CZizarirDoc& doc, const CPoint& lp) override;
};

// The gesture under way in one window (see ViewTools).
struct ToolGesture {
    CPoint downPoint;       // client point of the left press, shifted by auto-scrolling
    CPoint lastPoint;       // last client point of the gesture, shifted likewise
    int buttonDown = 0;     // a left-button gesture is under way
    int selectMode = SELECT_NONE;
    int selectHandle = 0;
    CDrawObj* element = nullptr; // element resized by the gesture, or whose text is scrolled
    CDrawTexte* scrollText = nullptr; // text whose scroll thumb is dragged
    CPoint prevPoint;       // last model point the gesture handled
    bool modifiedBefore = false; // the model's modified flag when the gesture began
};

// The select tool of a window.
CToolSelect& SelectTool(CZizarirView* view);
// The tool of a window that creates `kind` (or its select tool for TOOL_SELECT); null when
// no tool answers it.
CToolBase* ToolForKind(CZizarirView* view, int kind);
// The tool of a window receiving the mouse now: the one of its document's current tool kind.
CToolBase* CurrentTool(CZizarirView* view);

// After a completed left gesture: back to the select tool as the document's setting says.
void ReturnToSelect(CZizarirView* view);
// A right click without a drag: between the select tool and the one used before it.
void ToggleSelectTool(CZizarirView* view);

// The ribbon's tool commands, in the ribbon's order.
const QList<int>& ToolCommands();
// The tool kind a tool command picks, or 0 for any other command.
int ToolKindOfCommand(int commandId);
// Whether a tool command can be used in the presentation of `view` on `doc`: some
// conceptual tools have no meaning in the logical or UML presentation, the illustration
// tools need the illustrations shown, link breaking needs a link or a line to break.
bool ToolCommandAllowed(int commandId, const ViewContext& view, const CZizarirDoc& doc);
// Picks the tool of a command for `doc`: the kind and the tool change together, the cursor
// and the tool used before stay.
void ChooseToolCommand(CZizarirDoc& doc, int commandId);
// A current tool that `view` does not allow (after a change of its presentation, of its
// illustrations shown or of the model) gives way to the select tool, with its cursor in the
// document's active window. True when the tool changed.
bool DropDisallowedTool(CZizarirDoc& doc, const ViewContext& view);
