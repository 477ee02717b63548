#pragma once
// The property dialogs of the typed links: the inheritance link ("Lien héritage"), the CIF
// link, the constraint link, the rule link and the link between illustrations. Each edits
// the link's single property item (label, "Lissage cassure" and the marks of its kind).
#include "dialogs/dlg_texte_forme.h"
#include "mcd/complement_cle_etrangere.h"

class CDrawArc;
class QCheckBox;
class QGroupBox;
class QLabel;

// What every typed link dialog has: the label, "Lissage cassure", and its item of `genre`.
class CLienTypeDlg : public CDlgTexteForme {
    Q_OBJECT
public:
    CLienTypeDlg(ViewContext* view, CDrawObj* element, int category, int genre, const QString& caption,
                 QWidget* parent = nullptr);

    void InitControls() override;
    void ApplyToSelection() override;
    void UpdatePreview() override;
    bool DoDataExchange(bool save) override;

protected:
    QString m_strLibelle;
    bool m_bLissage = false;
    bool m_bLissageVisible = true;

protected:
    CDrawArc* Head() const;
    // Reads the item's own fields; writes them into a new item.
    virtual void ReadItem(const CUnParametre& item);
    virtual void WriteItem(CUnParametre& item) const;
    // The label edit in its group, then "Lissage cassure" and the buttons, added by Finish.
    QWidget* LabelField(const QString& group);
    void Finish();

    int m_nGenre;
    QLineEdit* m_libelle = nullptr;
    QCheckBox* m_lissage = nullptr;
};

class CLienHeritageDlg : public CLienTypeDlg {
    Q_OBJECT
public:
    CLienHeritageDlg(ViewContext* view, CDrawObj* element, QWidget* parent = nullptr);

    void LoadFromSelection() override;
    void InitControls() override;
    bool Validate() override;
    void ApplyToSelection() override;
    void UpdatePreview() override;
    bool DoDataExchange(bool save) override;

protected:
    bool m_bSurtypeActif = true;
    bool m_bSurtype = false;
    bool m_bAfficher = true, m_bSuffixer = true, m_bRenommer = false;
    QString m_strIndex;
    bool m_bCleDansIndex = false;
    int m_nPlaceCle = 1;
    int m_nSurtypesAutres = 0;
    bool m_bEntiteAvecIdentifiant = false;
    CComplementCleEtrangere m_complement;

protected:
    void ReadItem(const CUnParametre& item) override;
    void WriteItem(CUnParametre& item) const override;

private:
    bool m_bIndex = false;
    bool m_bCascade = false;
    QCheckBox* m_surtype = nullptr;
    QGroupBox* m_critere = nullptr;
    QCheckBox* m_afficher = nullptr;
    QCheckBox* m_suffixer = nullptr;
    QCheckBox* m_renommer = nullptr;
    QLabel* m_placeLabel = nullptr;
    QSpinBox* m_place = nullptr;
    QGroupBox* m_indexGroup = nullptr;
    QCheckBox* m_cleDansIndex = nullptr;
    QLineEdit* m_index = nullptr;
    QGroupBox* m_cascadeGroup = nullptr;
    QCheckBox* m_onDelete = nullptr;
    QCheckBox* m_onUpdate = nullptr;
    QCheckBox* m_autre = nullptr;
    QLineEdit* m_autreTexte = nullptr;
};

// The CIF link and the constraint link: the target mark and the label.
class CLienCibleDlg : public CLienTypeDlg {
    Q_OBJECT
public:
    CLienCibleDlg(ViewContext* view, CDrawObj* element, int category, const QString& caption,
                  const QString& targetText, QWidget* parent = nullptr);

    void InitControls() override;
    void UpdatePreview() override;
    bool DoDataExchange(bool save) override;

protected:
    bool m_bCible = false;
    bool m_bCibleActif = true;
    bool m_bCibleVisible = true;

protected:
    void ReadItem(const CUnParametre& item) override;
    void WriteItem(CUnParametre& item) const override;
    QCheckBox* m_cible = nullptr;
};

class CLienCifDlg : public CLienCibleDlg {
    Q_OBJECT
public:
    CLienCifDlg(ViewContext* view, CDrawObj* element, QWidget* parent = nullptr);

    void LoadFromSelection() override;
    bool Validate() override;
    void ApplyToSelection() override;

protected:
    int m_nLiensEntites = 0;
    int m_nPattes = 0;
    bool m_bCifMultiCible = false;
};

class CLienContrainteDlg : public CLienCibleDlg {
    Q_OBJECT
public:
    CLienContrainteDlg(ViewContext* view, CDrawObj* element, QWidget* parent = nullptr);

    void LoadFromSelection() override;
    void ApplyToSelection() override;
};

// The rule link (DrawType ArcRegle) and the link between illustrations (ArcObjetLibre).
class CLienObjetLibreDlg : public CLienTypeDlg {
    Q_OBJECT
public:
    CLienObjetLibreDlg(ViewContext* view, CDrawObj* element, int category, QWidget* parent = nullptr);
};
