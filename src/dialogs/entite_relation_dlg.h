#pragma once
// "Entité" and "Association": the property dialog of an entity or an association. Beside
// what every element dialog edits, it edits the attribute list (add, duplicate, edit,
// rename, delete, reorder, identifier marks), the logical name, and how the element
// reaches the logical model (fictive class, class of an external model, correspondence
// table). It works on the base's copy of the attributes; OK validates the names and
// writes everything as one undo step, Cancel writes nothing but the column widths.
#include "dialogs/dlg_texte_forme.h"

class CListCtrlZizarir;
class CNomLogiqueEdit;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

class CEntiteRelationDlg : public CDlgTexteForme {
    Q_OBJECT
public:
    // `attributeToOpen`: an attribute of the element to edit at once (a double click on an
    // attribute row of the diagram), or null. `category` is DrawType::Entite or
    // DrawType::Relation.
    CEntiteRelationDlg(ViewContext* view, CDrawObj* element, const CUnParametre* attributeToOpen, int category,
                       bool entity, QWidget* parent = nullptr);
    ~CEntiteRelationDlg() override;

    void LoadFromSelection() override;
    void InitControls() override;
    bool Validate() override;
    void ApplyToSelection() override;
    bool WritesOnlyItsElement() const override { return true; }
    void UpdatePreview() override;
    void OnDialogShown() override;
    bool DoDataExchange(bool save) override;

    void accept() override;
    void reject() override;

    // The list buttons.
    void OnAjouter();
    void OnDupliquer();
    void OnModifier();
    void OnRenommer();
    void OnSupprimer();
    void OnHaut();
    void OnBas();
    // The selected attribute one row up (-1) or down (+1), staying selected.
    void MoveSelected(int step);
    void OnCle();
    void OnCleAuto();
    // Association: confirms the dialog and asks the caller to turn the association into an
    // entity (TransformRequested), when the values pass the checks of OK.
    void OnTransformer();
    // The dialog ended through "Transformer".
    bool TransformRequested() const { return m_bTransformer; }

    // The attributes being edited, in list order (the base's working copy).
    CPtrListParametre& Rubriques() { return m_texteForme[TexteCorps].listeParametres; }
    CListCtrlZizarir* Liste() const { return m_listeRubriques; }

private:
    // Pictures of the list cells, in the order InitControls gives them to the list.
    static constexpr int kImageCle = 1;
    static constexpr int kImageCoche = 2;

    bool m_bEntite;
    const CUnParametre* m_pRubriqueAOuvrir = nullptr;
    bool m_bToutesPattesN = true;
    bool m_bTableCorrespondancePossible = false;
    bool m_bTableCorrespondance = false;
    bool m_bPeutEtreFictive = false;
    bool m_bSansPatte = false;
    bool m_bFictive = false;
    bool m_bModeleExterne = false;
    bool m_bTousIdentifiants = false;
    bool m_bTransformer = false;
    QString m_strNomLogiqueCalcule;

    void Changed();
    void Refill();
    void Select(const CUnParametre* attribute);
    CUnParametre* Selected() const;
    int SelectedIndex() const;
    // Inserts after the selected row, or at the end.
    void InsertAfterSelection(CUnParametre* attribute);
    // Runs "Rubrique" on a copy of `attribute`; true (and `attribute` updated) on OK.
    bool RunRubrique(CUnParametre& attribute);
    bool AttributesAllowed() const;
    void StoreColumnWidths();
    void OnModeleExterne();
    QString SqlName(const QString& name, int suffix) const;

    bool m_bEcriture = false;
    QLineEdit* m_editNom;
    QLabel* m_labelNomLogique;
    CNomLogiqueEdit* m_editNomLogique;
    QCheckBox* m_checkModeleExterne = nullptr;
    CListCtrlZizarir* m_listeRubriques;
    QPushButton* m_boutonAjouter;
    QPushButton* m_boutonDupliquer;
    QPushButton* m_boutonModifier;
    QPushButton* m_boutonRenommer;
    QPushButton* m_boutonSupprimer;
    QToolButton* m_boutonHaut;
    QToolButton* m_boutonBas;
    QToolButton* m_boutonCle = nullptr;
    QToolButton* m_boutonCleAuto = nullptr;
    QToolButton* m_boutonTransformer = nullptr;
    QLabel* m_iconeInformation = nullptr;
    QPlainTextEdit* m_editCommentaire;
    QGroupBox* m_groupeGeneration;
    QCheckBox* m_checkFictive = nullptr;
    QCheckBox* m_checkTableCorrespondance = nullptr;
};

class CEntiteDlg : public CEntiteRelationDlg {
public:
    CEntiteDlg(ViewContext* view, CDrawObj* element, const CUnParametre* attributeToOpen, QWidget* parent = nullptr);
};

class CRelationDlg : public CEntiteRelationDlg {
public:
    CRelationDlg(ViewContext* view, CDrawObj* element, const CUnParametre* attributeToOpen, QWidget* parent = nullptr);
};

// Registers the dialogs of entities, associations and UML classes (which stand for their
// association).
void RegisterEntityDialogs();
