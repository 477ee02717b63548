#pragma once
// "Recherche": the text to search for, in the diagram or in an output pane. It edits a
// copy of the caller's text and writes it back only on OK.
#include <QDialog>

class QLineEdit;

class CDlgRecherche : public QDialog {
    Q_OBJECT
public:
    // `text` is the caller's storage (the document's remembered search text); it must
    // outlive the dialog.
    CDlgRecherche(QString* text, QWidget* parent = nullptr);

    void accept() override;

private:
    QString* m_pTexte;
    QLineEdit* m_editTexte;
};
