#pragma once
// What a window of a document holds for the elements: its presentation, display switches,
// zoom, urbanisation mask, selection lists, current attribute, and the hooks the elements
// call. The diagram view implements it; tests use a plain instance.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <vector>

#include "model/services/selection_list.h"
#include "platform/geometry.h"
#include "platform/mul_div.h"

class CDrawObj;
class CDrawTexte;
class CUnParametre;
class CZizarirDoc;

// The display state of a window that its document remembers when it closes and gives back
// when the window opens again.
struct ViewPlacementState {
    int bAfficherTitre = 0;
    int bAfficherRubrique = 0;
    int bAfficherType = 0;
    CSize zoomNum{100, 100};
    CSize zoomDen{100, 100};
    int bUML = 0;
    int bMLD = 0;
    CPoint scroll;
    int nMasqueVues = 0;
};

// What a window shows of the drag of its current attribute row: the row follows the mouse by
// `offset`, the row it would go before is marked, and its colours say whether the element
// under the mouse takes it. The window owns it; the elements only read it to draw.
struct AttributeDragMark {
    bool inProgress = false;
    CPoint offset;
    CDrawTexte* targetText = nullptr;
    CUnParametre* targetRow = nullptr;
    bool accepted = false;
    bool refused = false;
};

// The presentations of a window, in the order of the elements' per-presentation records.
enum PresentationIndex { PRESENTATION_MCD = 0, PRESENTATION_UML = 1, PRESENTATION_MLD = 2 };

class ViewContext {
public:
    virtual ~ViewContext() = default;

    // Presentation: UML, MLD, or neither (MCD).
    int m_bUML = 0;
    int m_bMLD = 0;

    // The presentation the window shows: UML when its UML flag is set (also with the MLD
    // flag), else MLD when its MLD flag is set, else MCD. The dialogs edit the colours of
    // this presentation and the ribbon ticks it.
    int Presentation() const
    {
        if (m_bUML)
            return PRESENTATION_UML;
        return m_bMLD ? PRESENTATION_MLD : PRESENTATION_MCD;
    }
    // Display switches: illustrations, attributes, attribute data types (off until the
    // window's first display takes the document's).
    int m_bAfficherTitre = 0;
    int m_bAfficherRubrique = 0;
    int m_bAfficherType = 0;
    // Urbanisation mask of the window: bit 0 the global view, bit n view number n; 0 = all.
    int m_nMasqueVues = 0;
    // Scale: numerator over denominator, x and y; 100/100 at 100 %.
    CSize m_zoomNum{100, 100};
    CSize m_zoomDen{100, 100};
    // Device pixels per inch of the window (96 on a standard screen).
    int m_nDpi = 96;

    // The selection, the elements drawn as linked to it, and the scratch list of one
    // selection propagation.
    SelectionList m_lstSelection;
    SelectionList m_lstMarques;
    SelectionList m_lstVisites;

    // Current attribute row.
    CDrawTexte* m_pTexteRubrique = nullptr;
    CUnParametre* m_pRubrique = nullptr;
    // Set while the view applies an element edit (enables an entity's automatic height).
    int m_bEditionEnCours = 0;

    bool IsSelected(const CDrawObj* element) const { return m_lstSelection.contains(element); }

    // The drag of the current attribute the window shows, or null when it shows none.
    virtual const AttributeDragMark* AttributeDrag() const { return nullptr; }

    // Empties the three selection lists.
    void ClearSelectionLists()
    {
        m_lstSelection.clear();
        m_lstMarques.clear();
        m_lstVisites.clear();
    }

    // Lets go of every element the window holds: the selection lists and the current
    // attribute. The document calls it before it replaces or
    // deletes its elements (undo, redo, reload, close); a window with a gesture under way
    // ends it there too, and lets go of what its own state holds.
    virtual void ReleaseElements()
    {
        ClearSelectionLists();
        m_pTexteRubrique = nullptr;
        m_pRubrique = nullptr;
    }

    // An undo or a redo replaced the model's elements: the element now at place i of the
    // list looks as the one at `formerPlaces[i]` of the list before did (the same element,
    // kept), or is new or changed (-1). A window may keep what it knew of those that look
    // as they did; it was told to let go of its elements before.
    virtual void ElementsRestored(const std::vector<qint32>& /*formerPlaces*/) {}
    // The model was derived again after an edit: only around the elements `around` (with
    // the other nodes of their chains), or, null, anywhere. A window that keeps what it knew
    // of the elements measures those again.
    virtual void ElementsDerived(const QSet<const CDrawObj*>* /*around*/) {}

    // Forgets an element that leaves the model (every occurrence).
    virtual void ForgetElement(const CDrawObj* element)
    {
        m_lstSelection.removeAll(element);
        m_lstMarques.removeAll(element);
        m_lstVisites.removeAll(element);
        if (static_cast<const void*>(m_pTexteRubrique) == element) {
            m_pTexteRubrique = nullptr;
            m_pRubrique = nullptr;
        }
    }

    // A logical rectangle in device coordinates of the window, normalised.
    virtual CRect DocToClient(const CRect& logical) const
    {
        CRect r(MulDiv(logical.left, ScaleX(), 100), MulDiv(logical.top, ScaleY(), 100),
                MulDiv(logical.right, ScaleX(), 100), MulDiv(logical.bottom, ScaleY(), 100));
        r.NormalizeRect();
        return r;
    }

    // Hooks the elements call; the window answers them, a test view records or ignores them.
    virtual void InvalidateDeviceRect(const CRect& /*device*/) {}
    virtual void InvalidateAllElements() {}
    // The sizes or places of `elements` may have changed: they are measured again, and the
    // window is painted whole.
    virtual void InvalidateElements(const QList<CDrawObj*>& /*elements*/) { InvalidateAllElements(); }
    virtual void SetCursorResource(int /*resourceId*/, bool /*force*/) {}
    virtual void SetCursorSystem(const QString& /*name*/, bool /*force*/) {}
    // Shows the window's zoom on the ribbon once control is back in the event loop.
    virtual void PostZoomDisplay() {}
    virtual void UpdateScrollSizes() {}
    // The mouse position in logical units (paste places elements there).
    virtual CPoint LogicalCursorPos() const { return CPoint(0, 0); }
    // The placement and display state of the window, remembered when its document closes.
    virtual QByteArray PlacementRecord() const { return {}; }
    // The display state alone, read for that record and applied from it. A window that
    // scrolls adds its scroll position and refreshes itself.
    virtual ViewPlacementState PlacementState() const
    {
        ViewPlacementState state;
        state.bAfficherTitre = m_bAfficherTitre;
        state.bAfficherRubrique = m_bAfficherRubrique;
        state.bAfficherType = m_bAfficherType;
        state.zoomNum = m_zoomNum;
        state.zoomDen = m_zoomDen;
        state.bUML = m_bUML;
        state.bMLD = m_bMLD;
        state.nMasqueVues = m_nMasqueVues;
        return state;
    }
    virtual void ApplyPlacementState(const ViewPlacementState& state)
    {
        m_bAfficherTitre = state.bAfficherTitre;
        m_bAfficherRubrique = state.bAfficherRubrique;
        m_bAfficherType = state.bAfficherType;
        m_zoomNum = state.zoomNum;
        m_zoomDen = state.zoomDen;
        m_bUML = state.bUML;
        m_bMLD = state.bMLD;
        m_nMasqueVues = state.nMasqueVues;
    }

protected:
    // Percent scale including the screen resolution.
    int ScaleX() const { return MulDiv(MulDiv(m_zoomNum.cx, 100, m_zoomDen.cx > 0 ? m_zoomDen.cx : 100), m_nDpi, 96); }
    int ScaleY() const { return MulDiv(MulDiv(m_zoomNum.cy, 100, m_zoomDen.cy > 0 ? m_zoomDen.cy : 100), m_nDpi, 96); }
};

// The presentation of a window; MCD without a window.
inline int PresentationOfView(const ViewContext* view)
{
    return view ? view->Presentation() : PRESENTATION_MCD;
}
