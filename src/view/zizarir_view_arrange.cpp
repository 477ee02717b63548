// Alignment of the selection, its drawing order (the order of the document's list: head
// drawn first, tail on top), and the undo and redo commands of a window.
#include <algorithm>

#include "model/draw_kinds.h"
#include "model/zizarir_doc.h"
#include "view/zizarir_view.h"

namespace {

using namespace DrawType;

// Each command works on the window's selection and the document's element list, and returns early
// when there is no document or nothing it can do. Alignment measures all retained elements to fix
// one reference coordinate, then moves each by its distance from it. Reordering reduces the
// selection to chain heads, takes them out of the list and puts them back as one block. Both then
// mark the document modified and request a snapshot commit, while undo and redo empty the window's
// lists and leave the restoring to the document.
constexpr int kAlignable = Relation | Entite | Titre | EntiteUML | Image | Heritage | Contrainte | Cif | Regle
    | Rectangle | Ellipse | Prof | Crayon;
constexpr int kIllustration = Titre | Image | Trait | Fleche | Rectangle | Ellipse | ArcObjetLibre | Crayon;
// The alignable kinds plus Trait and Fleche. An ArcObjetLibre is not among them, so a one-step
// move passes over it without counting it as a step.
constexpr int kLandmark = Relation | Entite | Titre | EntiteUML | Image | Heritage | Contrainte | Cif | Regle | Trait
    | Fleche | Rectangle | Ellipse | Prof | Crayon;

// Only the head of a chain counts, so a link drawn in several segments is at most one landmark.
bool IsLandmark(CDrawObj* e) { return (e->GetType() & kLandmark) && e->GetChainHead() == e; }

} // namespace

// ---- Alignment ------------------------------------------------------------------------------

void CZizarirView::AlignSelection(int mode)
{
    CZizarirDoc* doc = m_pDoc;
    if (!doc || mode < 1 || mode > 6)
        return;
    QList<CDrawObj*> list;
    for (CDrawObj* e : m_lstSelection) {
        const int type = e->GetType();
        // Texts are outside the mask and take part only when this window lets them be selected.
        if ((type & kAlignable) || ((type & Texte) && e->IsSelectable(this)))
            list.append(e);
    }
    if (list.isEmpty())
        return;
    Select(nullptr, false, false, true);

    // Whatever the window shows, elements line up on their MCD rectangles, with the data
    // types shown as this window shows them.
    ViewContext mcd;
    mcd.m_bAfficherType = m_bAfficherType;
    mcd.m_nDpi = m_nDpi;
    const auto measure = [this, &mcd](CDrawObj* e) {
        e->GetRect(this); // lays the element out for this window's fonts first
        return e->GetBoundsRect(&mcd);
    };

    // Modes 1 and 4 keep the smallest edge, 3 and 6 the largest. With left edges at 40, 25 and 60,
    // mode 1 gives 25, and the first element later moves by 25 - 40 = -15. Modes 2 and 5 stop at
    // the first element, which therefore stays where it is.
    int reference = 0;
    bool first = true;
    for (CDrawObj* e : list) {
        const CRect r = measure(e);
        int v = 0;
        switch (mode) {
        case 1: v = r.left; break;
        case 2: v = (r.left + r.right) / 2; break;
        case 3: v = r.right; break;
        case 4: v = r.top; break;
        case 5: v = (r.top + r.bottom) / 2; break;
        default: v = r.bottom; break;
        }
        if (first)
            reference = v;
        else if (mode == 1 || mode == 4)
            reference = std::min(reference, v);
        else if (mode == 3 || mode == 6)
            reference = std::max(reference, v);
        first = false;
        if (mode == 2 || mode == 5)
            break; // the first element's centre
    }

    for (CDrawObj* e : list) {
        Select(e, false, true, true);
        // Measured again at its turn, so the offset counts any shift that an earlier move caused.
        const CRect r = measure(e);
        CSize offset(0, 0);
        switch (mode) {
        case 1: offset.cx = reference - r.left; break;
        case 2: offset.cx = reference - (r.left + r.right) / 2; break;
        case 3: offset.cx = reference - r.right; break;
        case 4: offset.cy = reference - r.top; break;
        case 5: offset.cy = reference - (r.top + r.bottom) / 2; break;
        default: offset.cy = reference - r.bottom; break;
        }
        if (offset.cx != 0 || offset.cy != 0)
            e->MoveBy(offset, this);
    }

    Select(nullptr, false, false, true);
    // The selection is built again from the aligned elements alone; those the filter left out do
    // not come back.
    for (CDrawObj* e : list) {
        if (SelectStep(e))
            e->SelectChainNeighbour(this, 0);
        InvalidateList(m_lstMarques);
    }
    InvalidateList(m_lstSelection);
    for (CDrawObj* e : doc->m_objets)
        e->ResetLayoutCache(true);
    doc->SetModifiedFlag();
    m_pDoc->RequestCommit(CZizarirDoc::Commit::Snapshot);
    doc->UpdateAllViews();
}

// ---- Drawing order --------------------------------------------------------------------------

void CZizarirView::ChangeZOrder(int mode, bool illustrations)
{
    CZizarirDoc* doc = m_pDoc;
    if (!doc || mode < 1 || mode > 4)
        return;
    // The selection serves here as a work list: it is replaced by the document's illustrations,
    // then emptied once their heads are gathered.
    if (illustrations) {
        OnUpdate(HintInvalidateList);
        m_lstSelection.clear();
        m_lstMarques.clear();
        const ObjectList elements = doc->m_objets;
        for (CDrawObj* e : elements) {
            if (!(e->GetType() & kIllustration))
                continue;
            if (SelectStep(e))
                e->SelectChainNeighbour(this, 0);
            InvalidateList(m_lstMarques);
        }
    }
    // Each head appears once, even when several segments of its chain are selected. The heads
    // follow the order of the selection, and the block is put back in that order.
    QList<CDrawObj*> moved;
    for (CDrawObj* e : m_lstSelection) {
        if (e->GetType() & Texte)
            continue;
        CDrawObj* head = e->GetChainHead();
        if (head && doc->m_objets.contains(head) && !moved.contains(head))
            moved.append(head);
    }
    if (illustrations) {
        OnUpdate(HintInvalidateList);
        m_lstSelection.clear();
        m_lstMarques.clear();
    }

    ObjectList& objects = doc->m_objets;
    doc->ForgetLinkOrder();
    const auto takeMoved = [&objects, &moved] {
        objects.removeIf([&moved](CDrawObj* e) { return moved.contains(e); });
    };
    switch (mode) {
    case 1:
        takeMoved();
        objects.append(moved);
        break;
    case 2:
        takeMoved();
        objects = moved + objects;
        break;
    // With A B C D E, B moved and C no landmark, the search starts above B and stops at D, giving
    // A C D B E. Members that were apart end up side by side above the landmark.
    case 3: {
        // From the topmost member up to the first landmark above it.
        qsizetype top = -1;
        for (qsizetype i = objects.size() - 1; i >= 0 && top < 0; --i)
            if (moved.contains(objects.at(i)))
                top = i;
        CDrawObj* landmark = nullptr;
        for (qsizetype i = top + 1; top >= 0 && i < objects.size() && !landmark; ++i)
            if (!moved.contains(objects.at(i)) && IsLandmark(objects.at(i)))
                landmark = objects.at(i);
        // With no landmark above, or nothing to move, the list is still untouched and no commit is
        // requested.
        if (!landmark)
            return;
        takeMoved();
        // The index is looked up after the removal, which shifts the landmark down by the number
        // of members that stood before it.
        const qsizetype at = objects.indexOf(landmark) + 1;
        for (qsizetype k = 0; k < moved.size(); ++k)
            objects.insert(at + k, moved.at(k));
        break;
    }
    // With A B C D, D moved and C no landmark, the block goes in at B's own index, giving A D B C.
    case 4: {
        // From the lowest member down to the first landmark below it.
        qsizetype low = -1;
        for (qsizetype i = 0; i < objects.size() && low < 0; ++i)
            if (moved.contains(objects.at(i)))
                low = i;
        CDrawObj* landmark = nullptr;
        for (qsizetype i = low - 1; low >= 0 && i >= 0 && !landmark; --i)
            if (!moved.contains(objects.at(i)) && IsLandmark(objects.at(i)))
                landmark = objects.at(i);
        if (!landmark)
            return;
        takeMoved();
        const qsizetype at = objects.indexOf(landmark);
        for (qsizetype k = 0; k < moved.size(); ++k)
            objects.insert(at + k, moved.at(k));
        break;
    }
    default: break;
    }
    doc->ArrangeObjects();
    doc->SetModifiedFlag();
    m_pDoc->RequestCommit(CZizarirDoc::Commit::Snapshot);
    InvalidateAllElements();
}

// ---- Undo and redo --------------------------------------------------------------------------

void CZizarirView::OnUndoRedo(bool undo)
{
    CZizarirDoc* doc = m_pDoc;
    if (!doc || (undo ? !doc->CanUndo() : !doc->CanRedo()))
        return;
    // These lists hold plain pointers to elements, so they are emptied before the document
    // restores another state.
    m_lstSelection.clear();
    m_lstMarques.clear();
    // The window is painted whole; the document told it which elements look as they did
    // (ElementsRestored), whose bounds it keeps.
    doc->UndoRedo(undo);
    viewport()->update();
}
