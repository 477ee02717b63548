#pragma once
// The property dialogs of the named conceptual elements other than entities and
// associations: the CIF, the inter-association constraint, the inheritance node and the
// rule. Each edits the name (which must not be another named element's), and its own
// settings: constraint type, migration of the attributes, SQL script and its position,
// the rule's description and display options.
#include "dialogs/dlg_texte_forme.h"

class QButtonGroup;
class QCheckBox;

class CDlgElementNomme : public CDlgTexteForme {
    Q_OBJECT
public:
    CDlgElementNomme(ViewContext* view, CDrawObj* element, int category, const QString& caption,
                     QWidget* parent = nullptr);

    // The name may not be that of another entity, association, inheritance, constraint,
    // CIF or rule, compared as SQL names without case or trailing spaces.
    bool Validate() override;
    bool DoDataExchange(bool save) override;

protected:
    void AddComment();
    // A radio group under `title`; the index of the checked one is the value.
    QButtonGroup* AddRadios(const QString& title, const QStringList& texts, const char* name);
    // The script edit under `title` and its "Position :" (0 to 500).
    void AddScript(const QString& title);
    void FinishLayout();
    void ReadScript();
    void WriteScript();

    QLineEdit* m_nom = nullptr;
    QPlainTextEdit* m_commentaire = nullptr;
    QPlainTextEdit* m_script = nullptr;
    QSpinBox* m_position = nullptr;

public:
protected:
    QString m_strScript;
    int m_nPosition = 0;
};

class CCifDlg : public CDlgElementNomme {
    Q_OBJECT
public:
    CCifDlg(ViewContext* view, CDrawObj* element, QWidget* parent = nullptr);
};

class CContrainteDlg : public CDlgElementNomme {
    Q_OBJECT
public:
    CContrainteDlg(ViewContext* view, CDrawObj* element, QWidget* parent = nullptr);
    void InitControls() override;
    void ApplyToSelection() override;
    bool DoDataExchange(bool save) override;

protected:
    int m_nTypeContrainte = 0;

private:
    QButtonGroup* m_type = nullptr;
};

class CHeritageDlg : public CDlgElementNomme {
    Q_OBJECT
public:
    CHeritageDlg(ViewContext* view, CDrawObj* element, QWidget* parent = nullptr);
    void InitControls() override;
    void ApplyToSelection() override;
    void UpdatePreview() override;
    bool DoDataExchange(bool save) override;

protected:
    int m_nTypeContrainte = 3;
    bool m_bMigrationPossible = false;
    bool m_bMigration = false;

private:
    QButtonGroup* m_type = nullptr;
    QCheckBox* m_migration = nullptr;
};

class CRegleDlg : public CDlgElementNomme {
    Q_OBJECT
public:
    CRegleDlg(ViewContext* view, CDrawObj* element, QWidget* parent = nullptr);
    void InitControls() override;
    void ApplyToSelection() override;
    void UpdatePreview() override {}
    bool DoDataExchange(bool save) override;

protected:
    QString m_strDescription;
    bool m_bAfficherDescription = false;
    bool m_bAfficherScript = false;
    bool m_bDescriptionEnCommentaire = false;
    int m_nMomentScript = 1;

private:
    QPlainTextEdit* m_description = nullptr;
    QCheckBox* m_afficherDescription = nullptr;
    QCheckBox* m_enCommentaire = nullptr;
    QCheckBox* m_afficherScript = nullptr;
    QButtonGroup* m_moment = nullptr;
};
