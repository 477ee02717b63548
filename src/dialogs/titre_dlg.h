#pragma once
// The property dialog of a text block: its text and font, its alignment, and an outline,
// rounding, shadow and fill whose every setting may follow the document ("Par défaut").
// What it applies becomes the document's default for the next text block.
#include "dialogs/dlg_texte_forme.h"

class CSpinButtonCtrlZizarir;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;

class CTitreDlg : public CDlgTexteForme {
    Q_OBJECT
public:
    CTitreDlg(ViewContext* view, CDrawObj* element, QWidget* parent = nullptr);

    void LoadFromSelection() override;
    void ApplyToSelection() override;
    void UpdatePreview() override;
    bool DoDataExchange(bool save) override;

    // The face name, then " (size in points)" when the height is set and the screen's
    // resolution known: "Arial (10)" for Arial of height -13 at 96 pixels per inch.
    static QString FontDescription(const LOGFONTW& font, int pixelsPerInch);

protected:
    int m_nAlignementVertical = 1; // 0 top, 1 centred, 2 bottom
    int m_nArrondi = 0;
    bool m_bArrondiDefaut = false;
    int m_nEpaisseurTrait = 1;
    int m_nEpaisseurOmbre = 5;
    COLORREF m_couleurOmbre = 0xC0C0C0;
    bool m_bEpaisseurDefaut = true;
    bool m_bOmbreDefaut = true;
    bool m_bCouleurOmbreDefaut = true;

private:
    QCheckBox* AddCheck(const QString& text, const QString& name);
    CSpinButtonCtrlZizarir* AddNumber(const QString& name);

    QPlainTextEdit* m_editTexte = nullptr;
    QCheckBox* m_checkPoliceDefaut = nullptr;
    QPushButton* m_boutonPolice = nullptr;
    QLabel* m_labelPolice = nullptr;
    QButtonGroup* m_groupeHorizontal = nullptr;
    QButtonGroup* m_groupeVertical = nullptr;
    QCheckBox* m_checkTraitAfficherDefaut = nullptr;
    QCheckBox* m_checkTraitAfficher = nullptr;
    QCheckBox* m_checkEpaisseurDefaut = nullptr;
    CSpinButtonCtrlZizarir* m_editEpaisseur = nullptr;
    QCheckBox* m_checkTraitDefaut = nullptr;
    QPushButton* m_boutonTrait = nullptr;
    QCheckBox* m_checkArrondiDefaut = nullptr;
    CSpinButtonCtrlZizarir* m_editArrondi = nullptr;
    QCheckBox* m_checkOmbreDefaut = nullptr;
    CSpinButtonCtrlZizarir* m_editOmbre = nullptr;
    QCheckBox* m_checkCouleurOmbreDefaut = nullptr;
    QPushButton* m_boutonOmbre = nullptr;
    QCheckBox* m_checkFondAfficherDefaut = nullptr;
    QCheckBox* m_checkFondAfficher = nullptr;
    QCheckBox* m_checkFondDefaut = nullptr;
    QPushButton* m_boutonFond = nullptr;
};
