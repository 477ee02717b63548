#pragma once
// The colour button of the element dialogs: opens the colour palette and writes the pick
// into the dialog's working colours. With two colours a click first asks which colour
// the pick is for: "Tout" (both), "Titre" (the first), "Corps" (the second). The first
// colour is the outline (links) or the fill; the second the second fill.
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include "dialogs/texte_forme_couleurs.h"
#include "widgets/color_popup_menu.h"

class CMFCColorButtonZizarir : public QToolButton {
    Q_OBJECT
public:
    explicit CMFCColorButtonZizarir(QWidget* parent = nullptr);

    // The working colours the picks go to (not owned).
    void SetOwner(TexteFormeCouleurs* owner) { m_pOwner = owner; }
    // The first colour: the outline's (true) or the fill's (false), its automatic colour
    // and its automatic text.
    void SetFirstColour(bool outline, COLORREF colour, COLORREF automatic, const QString& automaticText);
    // A second colour (the second fill): turns the two-colour mode on.
    void SetSecondColour(COLORREF colour, COLORREF automatic, const QString& automaticText);
    void SetOtherText(const QString& text) { m_strAutre = text; }

    bool IsTwoColours() const { return m_bDeuxCouleurs; }
    int Target() const { return m_nCible; }
    // The colour the face shows.
    COLORREF ShownColour() const { return m_couleurAffichee; }

    // The palette for target 0 (both colours), 1 (the first) or 2 (the second).
    void OpenPopup(int target);
    // The palette or the target menu while open, else null.
    CMFCColorPopupMenuZizarir* Popup() const { return m_pPopup; }
    QMenu* TargetMenu() const { return m_pMenuCible; }

    // A pick for the current target: a colour, or -1 for the automatic one.
    void UpdateColor(qint64 colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OnClicked();
    void ShowColour(COLORREF colour);

    TexteFormeCouleurs* m_pOwner = nullptr;
    bool m_bCouleurTrait = false;
    COLORREF m_couleur1 = 0;
    COLORREF m_couleur2 = 0;
    COLORREF m_couleurAuto1 = 0;
    COLORREF m_couleurAuto2 = 0;
    QString m_strAuto1;
    QString m_strAuto2;
    QString m_strAutre;
    int m_nCible = 1;
    bool m_bDeuxCouleurs = false;
    COLORREF m_couleurAffichee = 0;
    QPointer<CMFCColorPopupMenuZizarir> m_pPopup;
    QPointer<QMenu> m_pMenuCible;
};
