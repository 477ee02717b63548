/*
 * Shows two of the caller's strings in line edits and writes them back through the same pointers
 * on accept. The dialog renames nothing itself; its result is the pair of strings plus the dialog
 * code. Closing it by Annuler leaves both strings untouched.
 */
#include "dialogs/dlg_renommer.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "dialogs/dialog_buttons.h"

CDlgRenommer::CDlgRenommer(QString* searched, QString* replacement, QWidget* parent)
    : QDialog(parent)
    , m_pARemplacer(searched)
    , m_pRemplacerPar(replacement)
{
    setWindowTitle(QStringLiteral("Remplacement de caractères dans les noms de rubriques"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_editARemplacer = new QLineEdit(this);
    m_editARemplacer->setObjectName(QStringLiteral("caracteresARemplacer"));
    m_editARemplacer->setAccessibleName(QStringLiteral("Caractères à remplacer"));
    m_editRemplacerPar = new QLineEdit(this);
    m_editRemplacerPar->setObjectName(QStringLiteral("remplacerPar"));
    m_editRemplacerPar->setAccessibleName(QStringLiteral("par"));
    m_editARemplacer->setMinimumWidth(240);
    // Each pointer may be null on its own: its edit then starts empty, and accept skips that one
    // while still storing the other.
    if (m_pARemplacer)
        m_editARemplacer->setText(*m_pARemplacer);
    if (m_pRemplacerPar)
        m_editRemplacerPar->setText(*m_pRemplacerPar);
    form->addRow(QStringLiteral("Caractères à remplacer :"), m_editARemplacer);
    form->addRow(QStringLiteral("par :"), m_editRemplacerPar);
    layout->addLayout(form);
    layout->addWidget(MakeOkCancelButtons(this));
}

// Neither text is checked, so the caller must expect an empty one.
void CDlgRenommer::accept()
{
    if (m_pARemplacer)
        *m_pARemplacer = m_editARemplacer->text();
    if (m_pRemplacerPar)
        *m_pRemplacerPar = m_editRemplacerPar->text();
    QDialog::accept();
}
