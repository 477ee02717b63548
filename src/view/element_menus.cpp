#include "view/element_menus.h"

#include <QMenu>

#include "dialogs/lien_dlg.h"
#include "mcd/leg_rules.h"
#include "model/draw_kinds.h"
#include "model/draw_obj.h"
#include "model/services/dialog_service.h"
#include "model/zizarir_doc.h"
#include "platform/gdi_qt.h"
#include "mcd/draw_arc.h"
#include "shapes/draw_image.h"
#include "mcd/leg_items.h"
#include "dialogs/element_dialogs.h"
#include "view/zizarir_view.h"

QList<ElementMenuEntry> ElementMenuEntries(CZizarirView* view, CDrawObj* element, CPoint logical)
{
    QList<ElementMenuEntry> entries;
    if (auto* arc = dynamic_cast<CDrawArc*>(element)) {
        const bool onHandle = arc->HitTest(logical, view, true) >= 1;
        // A leg offers only the cardinalities its association allows (the leg dialog's
        // rules); only a free bend can go: an attached node is an end of the link.
        const bool freeBend = arc->rattach.nAncre == 0;
        const QList<LinkMenuItem> items = arc->m_nKind == DrawKind::Arc ? LegMenuItems(arc, onHandle)
                                                                          : arc->GetContextMenuItems(onHandle, true, true);
        for (const LinkMenuItem& item : items)
            entries.append({item.id, item.text, item.underline, item.id != ID_ARC_SUPPR_CASSURE || freeBend});
    } else if (auto* image = dynamic_cast<CDrawImage*>(element); image && image->bVignette) {
        entries.append({ID_VIGNETTE_MODIFIER, QStringLiteral("Modifier")});
        if (!image->ModelToOpen().isEmpty())
            entries.append({ID_VIGNETTE_OUVRIR, QStringLiteral("Ouvrir modèle")});
    }
    return entries;
}

bool CZizarirView::ShowElementMenu(CDrawObj* element, CPoint client)
{
    if (!m_pDoc || !element)
        return false;
    if (element->GetType() & DrawType::Prof)
        return EditPresenterViews(element);
    const QList<ElementMenuEntry> entries = ElementMenuEntries(this, element, DPtoLP(client));
    if (entries.isEmpty())
        return false;
    const bool link = dynamic_cast<CDrawArc*>(element) != nullptr;
    if (link)
        SetCursorSystem(QStringLiteral("IDC_ARROW"), false);

    QMenu menu(this);
    menu.setObjectName(QStringLiteral("elementMenu"));
    for (const ElementMenuEntry& entry : entries) {
        QAction* action = menu.addAction(entry.text);
        action->setData(entry.id);
        action->setEnabled(entry.enabled);
        if (link) {
            // Cardinalities read in the model's own cardinality font, at the window's zoom.
            action->setFont(fontFromLogFont(LinkMenuFont(m_pDoc, entry.id), Zoom() / 100.0));
        }
    }
    m_pObjetMenu = element;
    const QAction* chosen = menu.exec(viewport()->mapToGlobal(QPoint(client.x, client.y)));
    if (chosen)
        OnLinkMenuCommand(chosen->data().toInt());
    // A menu closed without a choice leaves nothing behind for a later command.
    m_pObjetMenu = nullptr;
    return true;
}

bool CZizarirView::EditPresenterViews(CDrawObj* figure)
{
    // Only over a selection of presenter figures, and only with views to join.
    DialogService* dialogs = m_pDoc->Services().dialogs;
    if (!dialogs || m_pDoc->m_vuesUrbanisme.isEmpty())
        return false;
    for (const CDrawObj* e : m_lstSelection)
        if (!(e->GetType() & DrawType::Prof))
            return false;
    m_pObjetMenu = figure;
    const bool accepted = dialogs->EditColoursAndViews(this, figure, DrawType::Prof, kUrbanisationDialogTemplate);
    m_pObjetMenu = nullptr;
    if (accepted) {
        for (CDrawObj* e : m_pDoc->m_objets)
            e->ResetLayoutCache(false);
        m_pDoc->SetModifiedFlag(true);
        viewport()->update();
        for (CDrawObj* e : m_pDoc->m_objets)
            e->InvalidateCaches();
        RecalcObjects();
        m_pDoc->UpdateAllViews();
        m_pDoc->RequestCommit(CZizarirDoc::Commit::Regenerate);
    }
    // The press is taken either way: no pan starts from it.
    return true;
}

void CZizarirView::OnLinkMenuCommand(int commandId)
{
    CDrawObj* element = m_pObjetMenu;
    m_pObjetMenu = nullptr;
    if (!m_pDoc || !element || !m_pDoc->Contains(element))
        return;
    switch (commandId) {
    case ID_ARC_SUPPR_CASSURE: {
        auto* arc = dynamic_cast<CDrawArc*>(element);
        // Only a free bend goes; a node attached to an element is an end of the link.
        if (!arc || arc->rattach.nAncre != 0)
            return;
        // The bend alone is selected and deleted, as the Delete key deletes it: the link's
        // labels find their places without it.
        InvalidateAllElements();
        ClearSelectionLists();
        ClearAttributeState();
        if (arc->AcceptsLinkedSelection(this, nullptr, nullptr))
            Select(arc, false);
        DeleteSelection();
        return;
    }
    case ID_ARC_CARD_01:
    case ID_ARC_CARD_11:
    case ID_ARC_CARD_11R:
    case ID_ARC_CARD_11P:
    case ID_ARC_CARD_11U:
    case ID_ARC_CARD_0N:
    case ID_ARC_CARD_1N:
        // Through the leg dialog, unseen: the same checks and one undo step.
        if (auto* arc = dynamic_cast<CDrawArc*>(element))
            ApplyLegMenuCommand(this, arc, commandId);
        return;
    case ID_VIGNETTE_MODIFIER:
        if (const ElementDialogRunner runner = FindElementDialog(element->GetType()))
            runner(ElementDialogRequest{this, element, element, -1});
        return;
    case ID_VIGNETTE_OUVRIR:
        if (auto* image = dynamic_cast<CDrawImage*>(element)) {
            const QString path = image->ModelToOpen();
            if (!path.isEmpty())
                Q_EMIT openModelRequested(path);
        }
        return;
    default: return;
    }
}
