// The sheet's "Edition" menu: cut, copy and paste, opened from the keyboard (Shift+F10, the
// menu key). A right click stays the tools' (pan, element menus, tool toggle).
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>

#include "model/zizarir_doc.h"
#include "view/zizarir_view.h"

void CZizarirView::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Mouse || !m_pDoc) {
        event->ignore();
        return;
    }
    const QPoint point = viewport()->mapFromGlobal(event->globalPos());
    ShowEditMenu(point);
    event->accept();
}

QMenu* CZizarirView::ShowEditMenu(QPoint viewportPoint)
{
    if (!m_pDoc)
        return nullptr;
    auto* menu = new QMenu(QStringLiteral("Edition"), this);
    menu->setObjectName(QStringLiteral("menuEdition"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool selected = !m_lstSelection.isEmpty();
    const struct {
        const char* text;
        const char* shortcut;
        void (CZizarirView::*command)();
        bool enabled;
    } items[] = {{"&Couper", "Ctrl+X", &CZizarirView::CutSelection, selected},
                 {"C&opier", "Ctrl+C", &CZizarirView::CopySelection, selected},
                 {"Co&ller", "Ctrl+V", &CZizarirView::PasteClipboard, CanPaste()}};
    for (const auto& item : items) {
        QAction* action = menu->addAction(QString::fromUtf8(item.text));
        // The shortcut is shown beside the name and read as the item's accelerator, never as
        // part of its name. Pressed while the menu is open, it chooses the item.
        action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setShortcutVisibleInContextMenu(true);
        action->setEnabled(item.enabled);
        connect(action, &QAction::triggered, menu, &QWidget::close);
        connect(action, &QAction::triggered, this, item.command);
    }
    const QPoint at = viewport()->rect().contains(viewportPoint) ? viewportPoint : viewport()->rect().center();
    menu->popup(viewport()->mapToGlobal(at));
    return menu;
}
