#pragma once
// The leg dialog ("Lien"): cardinality of an entity–association leg, relative identifier,
// "Récup clé" between two (0,1) legs, CIF target mark, place of the foreign key, role and
// its naming options, composite index, foreign-key SQL complement, "Lissage cassure".
// Which cardinalities may be chosen and the checks of OK are the leg rules shared with
// the leg's menu.
#include "dialogs/dlg_texte_forme.h"
#include "mcd/leg_rules.h"

class CDrawArc;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

class CLienDlg : public CDlgTexteForme {
    Q_OBJECT
public:
    // `element` the leg edited; `clicked` the leg double-clicked (in UML the other leg of
    // a binary association, whose role the dialog edits too); null for the same leg.
    CLienDlg(ViewContext* view, CDrawObj* element, CDrawArc* clicked, QWidget* parent = nullptr);

    void LoadFromSelection() override;
    void InitControls() override;
    void SetAutoMode(bool autoMode, int cardinalite, bool idRelatif) override;
    void ApplyAutoPreset() override;
    bool Validate() override;
    void ApplyToSelection() override;
    void UpdatePreview() override;
    bool DoDataExchange(bool save) override;

    bool ForeignKeyApplies() const;

protected:
    // Working members.
    LegContext m_ctx;
    int m_nCardinalite = CARD_0_N;
    QString m_strMin, m_strMax;
    QString m_strRoleMcd, m_strRoleUml;
    bool m_bAfficherMcd = true, m_bAfficherUml = true;
    bool m_bSuffixerMcd = true, m_bSuffixerUml = true;
    bool m_bRenommerMcd = false, m_bRenommerUml = false;
    QString m_strIndex;
    bool m_bCibleCif = false, m_bCleDansIndex = false, m_bRecupCle = false, m_bIdRelatif = false;
    bool m_bLissage = false;
    int m_nPlaceCle = 1;
    bool m_bLissageVisible = true;
    bool m_bUml = false;
    CDrawArc* m_pLienClique = nullptr;
    QString m_strPlusieurs;
    QString m_strMinClique, m_strMaxClique;
    int m_nCardinaliteImposee = -1;
    bool m_bIdRelatifImpose = false;

private:
    LegChoice Choice() const;
    void OnMinMaxEdited();
    void OnMinFinished();
    void OnMaxFinished();
    void OnCardinaliteClicked();
    void OnSuffixerClicked();
    void OnRenommerClicked();
    void EnableFreeFields();

    bool m_bIndex = false;   // "Proposer index composé": the index group exists
    bool m_bCascade = false; // "Proposer cascade": the SQL complement group exists
    bool m_bChargement = false;
    QRadioButton* m_radios[5] = {};
    QLineEdit* m_min = nullptr;
    QLineEdit* m_max = nullptr;
    QCheckBox* m_idRelatif = nullptr;
    QCheckBox* m_recupCle = nullptr;
    QCheckBox* m_cibleCif = nullptr;
    QLabel* m_info = nullptr;
    QLabel* m_placeLabel = nullptr;
    QSpinBox* m_place = nullptr;
    QLineEdit* m_role = nullptr;
    QCheckBox* m_afficher = nullptr;
    QCheckBox* m_suffixer = nullptr;
    QCheckBox* m_renommer = nullptr;
    QGroupBox* m_indexGroup = nullptr;
    QCheckBox* m_cleDansIndex = nullptr;
    QLineEdit* m_index = nullptr;
    QGroupBox* m_cascadeGroup = nullptr;
    QCheckBox* m_onDelete = nullptr;
    QCheckBox* m_onUpdate = nullptr;
    QCheckBox* m_autre = nullptr;
    QLineEdit* m_autreTexte = nullptr;
    QCheckBox* m_lissage = nullptr;
};

// Applies a cardinality picked in a leg's menu (its command id) through the leg dialog's
// rules, without showing it; true when the leg was changed. A refused choice shows its
// message and changes nothing.
bool ApplyLegMenuCommand(ViewContext* view, CDrawArc* leg, int command);
