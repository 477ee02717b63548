#pragma once
// "Remplacement de caractères dans les noms de rubriques": the text to replace in the
// attribute names and its replacement. It edits copies of the caller's two texts and
// writes them back only on OK; the caller then renames (RenameAttributes).
#include <QDialog>

class QLineEdit;

class CDlgRenommer : public QDialog {
    Q_OBJECT
public:
    // The caller's storage (the document's remembered texts); it must outlive the dialog.
    CDlgRenommer(QString* searched, QString* replacement, QWidget* parent = nullptr);

    void accept() override;

private:
    QString* m_pARemplacer;
    QString* m_pRemplacerPar;
    QLineEdit* m_editARemplacer;
    QLineEdit* m_editRemplacerPar;
};
