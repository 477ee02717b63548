// The diagram window's keyboard, the search of names on the sheet, select all and invert,
// the grid commands and the three display switches of a window.
#include <QCursor>
#include <QKeyEvent>

#include "dialogs/dlg_recherche.h"
#include "model/draw_kinds.h"
#include "model/draw_texte.h"
#include "model/layout_scope.h"
#include "model/services/settings_editor.h"
#include "model/services/user_prompt.h"
#include "model/zizarir_doc.h"
#include "view/zizarir_view.h"

namespace {

// The X11 key code of the "3" key of the main block: AltGr+3 gives "#" on French
// keyboards, and the event then names the character, not the key.
constexpr quint32 kScanCodeKey3 = 12;

bool IsAltGrThree(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers alt = Qt::AltModifier | Qt::GroupSwitchModifier;
    if (event->key() == Qt::Key_3)
        return (event->modifiers() & alt) != 0;
    if (event->key() == Qt::Key_NumberSign)
        return (event->modifiers() & alt) != 0 || event->nativeScanCode() == kScanCodeKey3;
    return false;
}

} // namespace

// ---- Keys -----------------------------------------------------------------------------------

void CZizarirView::keyPressEvent(QKeyEvent* event)
{
    m_bDeplaceClavier = 0;
    if (!m_pDoc) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Shift+F10 opens the "Edition" menu where the pointer is (the menu key does so through
    // the window system's context-menu event).
    if (event->key() == Qt::Key_F10 && (mods & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
        ShowEditMenu(viewport()->mapFromGlobal(QCursor::pos()));
        return;
    }
    const bool ctrl = (mods & Qt::ControlModifier) != 0;
    const bool keypad = (mods & Qt::KeypadModifier) != 0;
    const int key = event->key();

    const auto arrow = [this, ctrl](int direction) {
        if (!m_lstSelection.isEmpty())
            m_bDeplaceClavier = MoveSelectionStep(direction, true) ? 1 : 0;
        else
            ScrollStep(direction, ctrl ? 2 : 1);
    };

    if (IsAltGrThree(event)) {
        m_pDoc->SetDiezeDansMLDGraphique(m_pDoc->m_settings.DiezeDansMLDGraphique ? 0 : 1);
        if (SettingsEditor* pane = m_pDoc->Services().properties)
            pane->ShowDocument(m_pDoc);
        m_pDoc->RequestCommit(CZizarirDoc::Commit::Regenerate);
        event->accept();
        return;
    }

    switch (key) {
    case Qt::Key_PageUp: ScrollStep(Up, 2); break;
    case Qt::Key_PageDown: ScrollStep(Down, 2); break;
    case Qt::Key_Home: ScrollStep(ctrl ? Up : Left, 3); break;
    case Qt::Key_End: ScrollStep(ctrl ? Down : Right, 3); break;
    case Qt::Key_Left: arrow(Left); break;
    case Qt::Key_Up: arrow(Up); break;
    case Qt::Key_Right: arrow(Right); break;
    case Qt::Key_Down: arrow(Down); break;
    case Qt::Key_0:
        if (!keypad)
            return QAbstractScrollArea::keyPressEvent(event);
        ZoomToFit(false);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Minus: {
        if (!keypad)
            return QAbstractScrollArea::keyPressEvent(event);
        // The ribbon's slider (0..200, page 10) shows this window's zoom.
        constexpr int sliderMax = 200, sliderPage = 10;
        const int position = std::clamp(Zoom(), 0, sliderMax);
        const int zoom = std::clamp(position + (key == Qt::Key_Plus ? sliderPage : -sliderPage), 0, sliderMax);
        if (zoom != 0)
            ZoomAroundCentre(zoom);
        break;
    }
    case Qt::Key_A:
    case Qt::Key_F:
    case Qt::Key_I:
    case Qt::Key_T:
        if (!ctrl)
            return QAbstractScrollArea::keyPressEvent(event);
        if (key == Qt::Key_A)
            SelectAll();
        else if (key == Qt::Key_I)
            InvertSelection();
        else if (key == Qt::Key_F)
            OnSearch();
        else {
            m_pDoc->SetNatureType(m_pDoc->m_settings.NatureType == 0 ? QStringLiteral("Noms index")
                                                                     : QStringLiteral("Type données"));
            if (SettingsEditor* pane = m_pDoc->Services().properties)
                pane->ShowDocument(m_pDoc);
        }
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    Q_EMIT toolStateChanged();
}

void CZizarirView::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats its press and release; only the last release counts.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (m_bDeplaceClavier && m_pDoc) {
        m_pDoc->UpdateAllViews(this);
        // The keys moved the selection, or scrolled an attribute list (whose text the
        // selection need not hold).
        if (m_pRubrique)
            m_pDoc->RequestCommit(CZizarirDoc::Commit::Snapshot);
        else
            m_pDoc->RequestCommit(CZizarirDoc::Commit::Snapshot, LayoutNeighbourhood(*m_pDoc, m_lstSelection));
    }
    m_bDeplaceClavier = 0;
    QAbstractScrollArea::keyReleaseEvent(event);
}

// ---- Selection ------------------------------------------------------------------------------

void CZizarirView::SelectAll()
{
    if (!m_pDoc)
        return;
    Select(nullptr, false, false, true);
    const ObjectList elements = m_pDoc->m_objets;
    for (CDrawObj* e : elements)
        if (e->IsSelectable(this))
            SelectStep(e);
    InvalidateList(m_lstMarques);
    Q_EMIT toolStateChanged();
}

void CZizarirView::InvertSelection()
{
    if (!m_pDoc)
        return;
    const QList<CDrawObj*> before = m_lstSelection;
    Select(nullptr, false, false, true);
    const ObjectList elements = m_pDoc->m_objets;
    for (CDrawObj* e : elements)
        if (!before.contains(e) && e->IsSelectable(this))
            SelectStep(e);
    InvalidateList(m_lstMarques);
    Q_EMIT toolStateChanged();
}

// ---- Search ---------------------------------------------------------------------------------

void CZizarirView::OnSearch()
{
    if (!m_pDoc)
        return;
    auto* dialog = new CDlgRecherche(&m_pDoc->m_strRecherche, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this](int result) { FinishSearch(result == QDialog::Accepted); });
    dialog->open();
}

void CZizarirView::FinishSearch(bool accepted)
{
    CZizarirDoc* doc = m_pDoc;
    if (!accepted || !doc)
        return;
    const QString searched = doc->m_strRecherche;
    OnUpdate(HintInvalidateList);
    m_lstSelection.clear();
    m_lstMarques.clear();
    int hits = 0;
    const ObjectList elements = doc->m_objets;
    for (CDrawObj* e : elements) {
        if (!(e->GetType() & DrawType::Texte))
            continue;
        if (!static_cast<CDrawTexte*>(e)->ContainsText(this, searched))
            continue;
        ++hits;
        if (e->m_pProprietaire)
            SelectStep(e->m_pProprietaire);
        InvalidateList(m_lstMarques);
    }
    if (hits == 0) {
        if (UserPrompt* prompt = doc->Services().prompt)
            prompt->ShowMessage(QStringLiteral("Impossible de trouver ") + searched, UserPrompt::Icon::Information);
        Q_EMIT toolStateChanged();
        return;
    }
    ZoomToFit(true);
    doc->UpdateAllViews();
    doc->RefreshViews();
    for (CDrawObj* e : doc->m_objets)
        e->ResetLayoutCache(true);
    doc->SetModifiedFlag();
    doc->UpdateAllViews();
    Q_EMIT toolStateChanged();
}

// ---- Display switches and grid --------------------------------------------------------------

void CZizarirView::ToggleDisplay(DisplaySwitch which)
{
    CZizarirDoc* doc = m_pDoc;
    if (!doc)
        return;
    const bool types = which == DisplaySwitch::DataTypes;
    const bool illustrations = which == DisplaySwitch::Illustrations;
    int& flag = which == DisplaySwitch::Attributes ? m_bAfficherRubrique : types ? m_bAfficherType : m_bAfficherTitre;
    // The elements measured again stay the newest undo state: a switch is no edit.
    doc->KeepNewestStateAcross([&] {
        flag = flag ? 0 : 1;
        doc->UpdateAllViews();
        if (types)
            doc->UpdatePresentationFlags(true, false, nullptr);
        if (illustrations && !flag)
            Select(nullptr, false, false, true); // no hidden illustration stays selected
        doc->RefreshViews();
        for (CDrawObj* e : doc->m_objets)
            e->ResetLayoutCache(true);
        doc->SetModifiedFlag();
        doc->UpdateAllViews();
        if (types || illustrations)
            doc->MeasureAgain(doc->m_objets, this);
    });
    m_bPaintBoundsValid = false;
    viewport()->update();
    Q_EMIT toolStateChanged();
}

void CZizarirView::SetGrid(bool snap, bool fine)
{
    CZizarirDoc* doc = m_pDoc;
    if (!doc)
        return;
    fine = snap && fine;
    if ((doc->m_bMagnetisme != 0) == snap && (!snap || (doc->m_bDemiGrille != 0) == fine))
        return; // a stale button: the grid is that already
    doc->m_bMagnetisme = snap ? 1 : 0;
    doc->m_bDemiGrille = fine ? 1 : 0;
    doc->SetModifiedMark(true); // a setting of the file: no element changes
    Q_EMIT toolStateChanged();
}

void CZizarirView::ToggleSnap()
{
    if (!m_pDoc)
        return;
    m_pDoc->m_bMagnetisme = m_pDoc->m_bMagnetisme ? 0 : 1;
    m_pDoc->SetModifiedMark(true);
    Q_EMIT toolStateChanged();
}

void CZizarirView::ToggleGridShown()
{
    if (!m_pDoc)
        return;
    m_pDoc->m_bAfficherGrille = m_pDoc->m_bAfficherGrille ? 0 : 1;
    m_pDoc->SetModifiedMark(true);
    // "Affichage grille" in the properties pane shows the same switch.
    if (SettingsEditor* pane = m_pDoc->Services().properties)
        pane->ShowDocument(m_pDoc);
    // The grid is the model's: every window of it shows the change.
    for (ViewContext* view : m_pDoc->Views()) {
        view->UpdateScrollSizes();
        view->InvalidateAllElements();
    }
    Q_EMIT toolStateChanged();
}
