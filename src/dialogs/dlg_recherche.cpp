/*
 * Shows the caller's string in a line edit, selected so that typing replaces it, and stores the
 * edited text through the same pointer on accept.
 */
#include "dialogs/dlg_recherche.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "dialogs/dialog_buttons.h"

CDlgRecherche::CDlgRecherche(QString* text, QWidget* parent)
    : QDialog(parent)
    , m_pTexte(text)
{
    setWindowTitle(QStringLiteral("Recherche"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Texte à rechercher :"), this);
    m_editTexte = new QLineEdit(this);
    m_editTexte->setObjectName(QStringLiteral("texteRecherche"));
    m_editTexte->setAccessibleName(QStringLiteral("Texte à rechercher"));
    m_editTexte->setMinimumWidth(280);
    label->setBuddy(m_editTexte);
    if (m_pTexte)
        m_editTexte->setText(*m_pTexte);
    m_editTexte->selectAll();
    layout->addWidget(label);
    layout->addWidget(m_editTexte);
    layout->addWidget(MakeOkCancelButtons(this));
}

void CDlgRecherche::accept()
{
    // With a null pointer the dialog starts empty and OK stores nothing. An empty text is stored
    // like any other.
    if (m_pTexte)
        *m_pTexte = m_editTexte->text();
    QDialog::accept();
}
