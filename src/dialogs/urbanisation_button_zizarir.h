#pragma once
// The urbanisation button of the element dialogs: a menu of the document's urbanisation
// views, each checked while the element belongs to it. Choosing a view toggles the
// dialog's working membership and opens the menu again, so that several views can be
// toggled in a row; dismissing the menu ends.
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include "dialogs/texte_forme_couleurs.h"

class CZizarirDoc;

class CMFCUrbanisationButtonZizarir : public QToolButton {
    Q_OBJECT
public:
    explicit CMFCUrbanisationButtonZizarir(QWidget* parent = nullptr);

    // The document whose views the menu lists and the membership it toggles (not owned).
    // The button hides itself when the document has no view.
    void SetUp(CZizarirDoc* doc, TexteFormeCouleurs* owner);

    // Opens the menu below the button.
    void ShowMenu();
    // The menu while it is open, else null.
    QMenu* Menu() const { return m_pMenu && m_pMenu->isVisible() ? m_pMenu.data() : nullptr; }
    // Toggles the view at `position` of the document's list (what choosing the menu's
    // item does); false for a position outside the list.
    bool ToggleView(int position);

Q_SIGNALS:
    // A view was toggled: the dialog refreshes its tip.
    void viewsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CZizarirDoc* m_pDoc = nullptr;
    TexteFormeCouleurs* m_pOwner = nullptr;
    QPointer<QMenu> m_pMenu;
};
