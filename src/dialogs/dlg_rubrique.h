#pragma once
// "Rubrique": edits one attribute of an entity or an association (names, data type with
// its sizes, identifier, NOT NULL, UNIQUE, complement, index name, comment) on a copy. The
// caller copies `Rubrique()` back when the dialog ends with OK; Cancel leaves its
// attribute as it was. Every change re-reads the fields and shows only those the chosen
// type uses.
#include <QDialog>
#include <QStringList>

#include <array>

#include "model/un_parametre.h"

class CNomLogiqueEdit;
class CSpinButtonCtrlZizarir;
class CZizarirDoc;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class CDlgRubrique : public QDialog {
    Q_OBJECT
public:
    // Category: 2 from the entity dialog, 1 from the association dialog. `fictive` is the
    // entity dialog's fictive-class choice (an index name is then never offered).
    CDlgRubrique(const CUnParametre& attribute, int category, CZizarirDoc* doc, bool fictive,
                 QWidget* parent = nullptr);
    ~CDlgRubrique() override;

    // Reads the fields, fits the values to the chosen type, writes them back and shows
    // the fields that type uses.
    void UpdateControls();
    // The reserved-word checks of OK; a refusal shows its message and returns false.
    bool Validate();
    void accept() override;

    // The type radio buttons, in the order of `m_nTypeChoisi`.
    static constexpr int kTypeCount = 16;

    // The attribute as the fields give it.
    const CUnParametre& Rubrique() const { return m_parametre; }

private:
    CUnParametre m_parametre;
    int m_nTypeChoisi = 0;
    int m_nCategorie;
    bool m_bEntiteFictive;
    QStringList m_listeTypesLibres;
    QString m_strNomLogiqueCalcule;

    void DoDataExchange(bool save);
    void ShowMessage(const QString& message);
    bool CheckReserved(const QString& name);

    CZizarirDoc* m_pDoc;
    bool m_bMiseAJour = false;

    QLineEdit* m_editNom;
    QLabel* m_labelNomLogique;
    CNomLogiqueEdit* m_editNomLogique;
    QButtonGroup* m_groupeType;
    std::array<QRadioButton*, kTypeCount> m_types{};
    QLabel* m_labelLongueurFixe;
    CSpinButtonCtrlZizarir* m_spinLongueurFixe;
    QLabel* m_labelCollationFixe;
    QLineEdit* m_editCollationFixe;
    QLabel* m_labelLongueurVariable;
    CSpinButtonCtrlZizarir* m_spinLongueurVariable;
    QLabel* m_labelCollationVariable;
    QLineEdit* m_editCollationVariable;
    QLabel* m_labelCollationVolumineux;
    QLineEdit* m_editCollationVolumineux;
    QButtonGroup* m_groupeJeu;
    std::array<QRadioButton*, 3> m_jeux{};
    QLabel* m_labelTaille;
    QButtonGroup* m_groupeTaille;
    std::array<QRadioButton*, 4> m_tailles{};
    QButtonGroup* m_groupePrecision;
    std::array<QRadioButton*, 2> m_precisions{};
    QLabel* m_labelChiffres;
    CSpinButtonCtrlZizarir* m_spinChiffres;
    QLabel* m_labelDecimales;
    CSpinButtonCtrlZizarir* m_spinDecimales;
    QLabel* m_labelApresVirgule;
    QComboBox* m_comboTypesLibres;
    QLineEdit* m_editComplement;
    QLabel* m_labelIndex;
    QLabel* m_labelAutreIndex;
    QLineEdit* m_editIndex;
    QCheckBox* m_checkFuseau;
    QCheckBox* m_checkIdentifiant;
    QCheckBox* m_checkNotNull;
    QCheckBox* m_checkUnique;
    QPlainTextEdit* m_editCommentaire;
    QLabel* m_labelPlaceCle;
    CSpinButtonCtrlZizarir* m_spinPlaceCle;
    QPushButton* m_boutonOk;
};
