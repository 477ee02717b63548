#pragma once
// The property dialogs of the drawn illustrations: rectangle, ellipse, line, arrow and
// pencil stroke. They share a line width and style, and (closed shapes) outline and fill
// switches with a shadow; each remembers what it applied as the document's defaults for
// the next shape of its kind.
#include <vector>

#include "dialogs/dlg_texte_forme.h"

class CComboBoxFleche;
class CComboBoxStyleTrait;
class CSpinButtonCtrlZizarir;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;

class CIllustrationShapeDlg : public CDlgTexteForme {
    Q_OBJECT
public:
    enum class Forme { Rectangle, Ellipse, Trait, Fleche, Crayon, Image };

    CIllustrationShapeDlg(ViewContext* view, CDrawObj* element, Forme forme, QWidget* parent = nullptr);

    void LoadFromSelection() override;
    void InitControls() override;
    void ApplyToSelection() override;
    void UpdatePreview() override;
    bool DoDataExchange(bool save) override;

protected:
    int m_nEpaisseurTrait = 1;   // 1..5
    int m_nStyleTrait = 0;       // 0..4
    int m_nArrondi = 0;          // 0..100
    int m_nEpaisseurOmbre = 0;   // 0..20
    COLORREF m_couleurOmbre = 0xC0C0C0;
    int m_nTailleFleche = 0;     // 0..2
    int m_nFormeFleche = 0;      // 0..50
    bool m_bLissage = false;
    bool m_bLissageVisible = true;

protected:
    // Rows a derived dialog adds above the common ones (the thumbnail's paths).
    QGridLayout* Grid() const { return m_grid; }
    // A number edit changed or a switch was clicked: read, clamp, show the clamped values.
    void OnRefresh();
    // The picture's own values, read and written by its dialog.
    virtual void LoadImageValues() {}
    virtual void ApplyImageValues() {}
    // The segments of the edited element's chain, from the first.
    std::vector<CDrawObj*> ChainFromFirst() const;

    Forme m_forme;

private:
    bool HasSwitches() const;
    CSpinButtonCtrlZizarir* AddNumber(const QString& label, const QString& name, QLabel** labelOut);
    bool ExchangeValue(bool save, CSpinButtonCtrlZizarir* spin, int& value);
    void ClampValues();
    void WriteDefaults();

    QGridLayout* m_grid = nullptr;
    bool m_bLectureSilencieuse = false;
    QCheckBox* m_checkContour = nullptr;
    QLabel* m_labelEpaisseur = nullptr;
    CSpinButtonCtrlZizarir* m_editEpaisseur = nullptr;
    QLabel* m_labelStyle = nullptr;
    CComboBoxStyleTrait* m_comboStyle = nullptr;
    QLabel* m_labelArrondi = nullptr;
    CSpinButtonCtrlZizarir* m_editArrondi = nullptr;
    QLabel* m_labelCouleurTrait = nullptr;
    QPushButton* m_boutonTrait = nullptr;
    QCheckBox* m_checkFond = nullptr;
    QLabel* m_labelCouleurFond = nullptr;
    QPushButton* m_boutonFond = nullptr;
    QLabel* m_labelOmbre = nullptr;
    CSpinButtonCtrlZizarir* m_editOmbre = nullptr;
    QLabel* m_labelCouleurOmbre = nullptr;
    QPushButton* m_boutonOmbre = nullptr;
    QLabel* m_labelTaille = nullptr;
    CComboBoxFleche* m_comboFleche = nullptr;
    QLabel* m_labelForme = nullptr;
    CSpinButtonCtrlZizarir* m_editForme = nullptr;
    QCheckBox* m_checkLissage = nullptr;
};

class CRectangleDlg : public CIllustrationShapeDlg {
    Q_OBJECT
public:
    CRectangleDlg(ViewContext* view, CDrawObj* element, QWidget* parent = nullptr)
        : CIllustrationShapeDlg(view, element, Forme::Rectangle, parent) {}
};

class CEllipseDlg : public CIllustrationShapeDlg {
    Q_OBJECT
public:
    CEllipseDlg(ViewContext* view, CDrawObj* element, QWidget* parent = nullptr)
        : CIllustrationShapeDlg(view, element, Forme::Ellipse, parent) {}
};

class CTraitDlg : public CIllustrationShapeDlg {
    Q_OBJECT
public:
    CTraitDlg(ViewContext* view, CDrawObj* element, QWidget* parent = nullptr)
        : CIllustrationShapeDlg(view, element, Forme::Trait, parent) {}
};

class CFlecheDlg : public CIllustrationShapeDlg {
    Q_OBJECT
public:
    CFlecheDlg(ViewContext* view, CDrawObj* element, QWidget* parent = nullptr)
        : CIllustrationShapeDlg(view, element, Forme::Fleche, parent) {}
};

class CCrayonDlg : public CIllustrationShapeDlg {
    Q_OBJECT
public:
    CCrayonDlg(ViewContext* view, CDrawObj* element, QWidget* parent = nullptr)
        : CIllustrationShapeDlg(view, element, Forme::Crayon, parent) {}
};
