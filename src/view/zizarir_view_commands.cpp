// The view's commands: presentations and their notations, zoom presets, printing and the
// urbanisation views shown.
#include "model/setting_choices.h"
#include "model/zizarir_doc.h"
#include "view/zizarir_view.h"
#include "view/tools.h"
#include "view/link_tools.h"

void CZizarirView::SetPresentation(bool uml, bool mld)
{
    m_bUML = uml ? 1 : 0;
    m_bMLD = mld && !uml ? 1 : 0;
    if (m_pDoc)
        m_pDoc->UpdatePresentationFlags(false, false, nullptr);
    Select(nullptr, false, false, true);
    RecalcObjects();
    if (m_pDoc)
        m_pDoc->UpdateAllViews();
    UpdateScrollSizes();
    Q_EMIT notationChanged();
}

// A notation setter runs only when the value really changes: it refreshes every window. What
// the notation and the presentation measure again is no edit: the model stays its newest
// undo state.

void CZizarirView::OnMcdNotation(int notation)
{
    if (!m_pDoc)
        return;
    m_pDoc->KeepNewestStateAcross([&] {
        if (m_pDoc->m_settings.AfficherFlecheSiDF != notation)
            m_pDoc->SetAfficherFlecheSiDF(SettingChoiceText(SettingChoice::AfficherFlecheSiDF, notation));
        SetPresentation(false, false);
    });
}

void CZizarirView::OnUmlNotation(int notation)
{
    if (!m_pDoc)
        return;
    m_pDoc->KeepNewestStateAcross([&] {
        if (m_pDoc->m_settings.AffichageUMLSimplifie != notation)
            m_pDoc->SetAffichageUMLSimplifie(notation);
        SetPresentation(true, false);
    });
}

void CZizarirView::OnMldNotation(int notation)
{
    if (!m_pDoc)
        return;
    m_pDoc->KeepNewestStateAcross([&] {
        if ((m_pDoc->m_settings.ArcFormatLienMLD != 0) != (notation != 0))
            m_pDoc->SetArcFormatLienMLD(SettingChoiceText(SettingChoice::ArcFormatLienMLD, notation));
        SetPresentation(false, true);
    });
}

void CZizarirView::OnMcd()
{
    if (!m_pDoc)
        return;
    // Shown already: standard, then the arrow, then the simplified association.
    const int notation = m_pDoc->m_settings.AfficherFlecheSiDF;
    OnMcdNotation(Presentation() != PRESENTATION_MCD ? notation : notation == 0 ? 1 : notation == 1 ? 2 : 0);
}

void CZizarirView::OnUml()
{
    if (!m_pDoc)
        return;
    const int notation = m_pDoc->m_settings.AffichageUMLSimplifie;
    OnUmlNotation(!m_bUML ? notation : notation ? 0 : 1);
}

void CZizarirView::OnMld()
{
    if (!m_pDoc)
        return;
    const int notation = m_pDoc->m_settings.ArcFormatLienMLD;
    OnMldNotation(!m_bMLD ? notation : notation ? 0 : 1);
}

void CZizarirView::OnChooseTool(int commandId)
{
    if (!m_pDoc)
        return;
    CancelLinkGesture(this);
    ChooseToolCommand(*m_pDoc, commandId);
    Q_EMIT toolStateChanged();
}

void CZizarirView::OnVueActive()
{
    if (!m_pDoc || m_pDoc->m_vuesUrbanisme.isEmpty())
        return;
    // A mask of 0 still shows every element: the button only flips the global bit.
    m_nMasqueVues ^= 1;
    InvalidateAllElements();
    Q_EMIT viewMaskChanged();
}

// ---- Alignment, drawing order, undo -------------------------------------------------------

void CZizarirView::OnAlign(int mode)
{
    // A shortcut or a stale button may fire a command the selection does not allow.
    if (m_pDoc && m_lstSelection.size() >= 2)
        AlignSelection(mode);
    Q_EMIT toolStateChanged();
}

void CZizarirView::OnZOrder(int mode, bool illustrations)
{
    if (m_pDoc && (illustrations || !m_lstSelection.isEmpty()))
        ChangeZOrder(mode, illustrations);
    Q_EMIT toolStateChanged();
}

void CZizarirView::OnUndo()
{
    OnUndoRedo(true);
    Q_EMIT toolStateChanged();
}

void CZizarirView::OnRedo()
{
    OnUndoRedo(false);
    Q_EMIT toolStateChanged();
}
