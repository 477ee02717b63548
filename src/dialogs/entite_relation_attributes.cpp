// The attribute list of the entity and association dialog: its rows, and the buttons that
// add, duplicate, edit, rename, delete, reorder and mark the attributes of the working copy.
#include "dialogs/entite_relation_dlg.h"

#include <QPushButton>
#include <QTimer>

#include "common/name_compare.h"
#include "common/text_helpers.h"
#include "widgets/list_ctrl_zizarir.h"
#include "dialogs/dlg_renommer.h"
#include "dialogs/dlg_rubrique.h"
#include "model/attribute_rename.h"
#include "model/draw_kinds.h"
#include "model/zizarir_doc.h"
#include "sql_rules/sql_types.h"
#include "sql_rules/type_patterns.h"

// Rebuilds all rows from the working list. Each row carries the pointer of its attribute, which is
// how Selected() finds it again; clearing the rows loses the selection, so callers select again
// afterwards.
void CEntiteRelationDlg::Refill()
{
    m_listeRubriques->clear();
    CZizarirDoc* doc = Document();
    // Starts true for a non-empty list and falls at the first attribute that is not an identifier.
    // Only an entity clears it, and only the entity branch of UpdatePreview reads it.
    m_bTousIdentifiants = !Rubriques().isEmpty();
    for (CUnParametre* p : Rubriques()) {
        QString logique = p->strNomLogique;
        if (TrimSpaces(logique).isEmpty())
            logique = SqlName(p->strNom, 1);
        const QString type = doc ? GetSqlType(*p, 0, doc->m_settings.FormatSGBD, doc->m_sgbdPerso, QString(), QString())
                                 : QString();
        QStringList texts = {p->strNom, logique, type, QString(), QString()};
        if (m_bEntite)
            texts.prepend(QString());
        QTreeWidgetItem* row = m_listeRubriques->AddRow(texts, p);
        // The entity's leading "Id" cell shifts the others by one: NOT NULL is cell 4 for an
        // entity and 3 for an association.
        const int offset = m_bEntite ? 1 : 0;
        const bool identifiant = m_bEntite && p->bIdentifiant;
        if (m_bEntite) {
            CListCtrlZizarir::SetCellPicture(row, 0, identifiant ? kImageCle : 0);
            if (!p->bIdentifiant)
                m_bTousIdentifiants = false;
        }
        // An identifier shows both ticks even when its own two flags are off; the flags themselves
        // are not changed.
        CListCtrlZizarir::SetCellPicture(row, offset + 3, p->bNotNull || identifiant ? kImageCoche : 0);
        CListCtrlZizarir::SetCellPicture(row, offset + 4, p->bUnique || identifiant ? kImageCoche : 0);
    }
}

void CEntiteRelationDlg::Select(const CUnParametre* attribute)
{
    if (!attribute) {
        m_listeRubriques->clearSelection();
        m_listeRubriques->setCurrentItem(nullptr);
        return;
    }
    m_listeRubriques->SelectByData(attribute);
}

CUnParametre* CEntiteRelationDlg::Selected() const
{
    return static_cast<CUnParametre*>(m_listeRubriques->GetSelectedData());
}

// Gives -1 when nothing is selected, which the callers test before indexing the list.
int CEntiteRelationDlg::SelectedIndex() const
{
    CUnParametre* selected = Selected();
    return selected ? int(m_texteForme[TexteCorps].listeParametres.indexOf(selected)) : -1;
}

// The list takes ownership of the attribute. The index must be read before Refill, which drops the
// selection; with none, the attribute goes to the end.
void CEntiteRelationDlg::InsertAfterSelection(CUnParametre* attribute)
{
    const int index = SelectedIndex();
    if (index >= 0)
        Rubriques().insert(index + 1, attribute);
    else
        Rubriques().append(attribute);
    Refill();
    Select(attribute);
    OnValuesChanged();
}

// The dialog's result is copied into the attribute only on OK, so a cancelled edit leaves it as it
// was.
bool CEntiteRelationDlg::RunRubrique(CUnParametre& attribute)
{
    CDlgRubrique dialog(attribute, m_nCategorie == DrawType::Entite ? 2 : 1, Document(), m_bFictive, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    attribute = dialog.Rubrique();
    return true;
}

void CEntiteRelationDlg::OnAjouter()
{
    DoDataExchange(true);
    auto* nouveau = new CUnParametre;
    CZizarirDoc* doc = Document();
    if (doc && doc->m_settings.FormatSGBD == 20) {
        // The custom profile's default sizes: lengths of the variable and fixed texts,
        // digits and decimals of the decimal.
        const SgbdPerso& profil = doc->m_sgbdPerso;
        int second = 0;
        // Slots 1 to 3 give the three variable lengths and slots 4 to 6 the three fixed ones; the
        // second number extracted is discarded.
        for (int i = 0; i < 3; ++i) {
            ExtractTypeNumbers(profil.Slot(1 + i), nouveau->nLongueur[std::size_t(LONGUEUR_VARIABLE_ASCII + i)], second);
            ExtractTypeNumbers(profil.Slot(4 + i), nouveau->nLongueur[std::size_t(LONGUEUR_FIXE_ASCII + i)], second);
        }
        ExtractTypeNumbers(profil.Slot(14), nouveau->nChiffres, nouveau->nDecimales);
    }
    // Not yet in the list, the new attribute still belongs to this method and must be freed here
    // on Cancel.
    if (!RunRubrique(*nouveau)) {
        delete nouveau;
        return;
    }
    InsertAfterSelection(nouveau);
    m_boutonAjouter->setFocus();
}

void CEntiteRelationDlg::OnModifier()
{
    // Set when the dialog was opened on a given attribute. Clearing the pointer makes this a
    // one-time shortcut: confirming that first edit also confirms the whole dialog, while later
    // edits return to the list.
    const bool ouvrir = m_pRubriqueAOuvrir != nullptr;
    m_pRubriqueAOuvrir = nullptr;
    DoDataExchange(true);
    CUnParametre* selected = Selected();
    if (!selected)
        return;
    // The edit runs on a copy that is then assigned to the same object, so the attribute keeps its
    // place in the list and its address, by which it is selected again.
    CUnParametre copie = *selected;
    if (!RunRubrique(copie))
        return;
    *selected = copie;
    Refill();
    Select(selected);
    OnValuesChanged();
    m_boutonAjouter->setFocus();
    // Deferred to the event loop so that this handler has finished before the dialog is validated
    // and closed.
    if (ouvrir)
        QTimer::singleShot(0, this, [this] { accept(); });
}

void CEntiteRelationDlg::OnDupliquer()
{
    const bool ouvrir = m_pRubriqueAOuvrir != nullptr;
    m_pRubriqueAOuvrir = nullptr;
    DoDataExchange(true);
    CUnParametre* selected = Selected();
    if (!selected)
        return;
    auto* copie = new CUnParametre(*selected);
    // The duplicate needs another name, since Validate refuses two attributes with the same
    // logical name.
    copie->strNom = IncrementNameNumber(copie->strNom, Rubriques(), nullptr);
    InsertAfterSelection(copie);
    m_boutonAjouter->setFocus();
    if (ouvrir)
        QTimer::singleShot(0, this, [this] { accept(); });
}

void CEntiteRelationDlg::OnSupprimer()
{
    const int index = SelectedIndex();
    if (index < 0)
        return;
    CPtrListParametre& list = Rubriques();
    // Chosen before the deletion: the following attribute, else the previous one, else null, which
    // clears the selection. Deleting index 4 of 5 selects the former index 3.
    CUnParametre* next = index + 1 < list.size() ? list[index + 1] : (index > 0 ? list[index - 1] : nullptr);
    delete list.takeAt(index);
    Refill();
    Select(next);
    OnValuesChanged();
}

void CEntiteRelationDlg::OnHaut() { MoveSelected(-1); }

void CEntiteRelationDlg::OnBas() { MoveSelected(+1); }

void CEntiteRelationDlg::MoveSelected(int step)
{
    const int index = SelectedIndex();
    if (index < 0)
        return;
    CUnParametre* p = Rubriques()[index];
    // A move past either end is dropped: at index 0, a step of -1 gives -1 and only the selection
    // is restored.
    const bool move = index + step >= 0 && index + step < Rubriques().size();
    if (move) {
        Rubriques().move(index, index + step);
        Refill();
    }
    Select(p);
    if (move)
        OnValuesChanged();
}

void CEntiteRelationDlg::OnCle()
{
    DoDataExchange(true);
    CUnParametre* p = Selected();
    if (!p)
        return;
    p->bIdentifiant = p->bIdentifiant ? 0 : 1;
    Refill();
    Select(p);
    OnValuesChanged();
}

void CEntiteRelationDlg::OnCleAuto()
{
    // Reads the fields first, so that the key is built from the name as it stands in the edit.
    DoDataExchange(true);
    CZizarirDoc* doc = Document();
    const QString entite = m_texteForme[TexteTitre].strTexte;
    auto* p = new CUnParametre;
    p->bIdentifiant = 1;
    // For an entity named Client, 1 gives Client_Id, 2 IdClient, 3 ClientId and the default
    // Id_Client. Case 10 replaces [classe] in the user's pattern; it can use doc unchecked because
    // a null document selects 0.
    switch (doc ? doc->m_settings.IdentifiantAutomatique : 0) {
    case 1: p->strNom = entite + QStringLiteral("_Id"); break;
    case 2: p->strNom = QStringLiteral("Id") + entite; break;
    case 3: p->strNom = entite + QStringLiteral("Id"); break;
    case 10:
        p->strNom = IncrementNameNumber(
            ReplaceNoCase(doc->m_settings.GetIdentifiantPersonnalise(), QStringLiteral("[classe]"), entite), Rubriques(),
            nullptr);
        break;
    default: p->strNom = QStringLiteral("Id_") + entite; break;
    }
    p->nFamille = TYPE_NUMERIQUE;
    p->nGenreNumerique = NUMERIQUE_COMPTEUR;
    InsertAfterSelection(p);
    m_boutonAjouter->setFocus();
}

void CEntiteRelationDlg::OnRenommer()
{
    CZizarirDoc* doc = Document();
    if (!doc)
        return;
    CDlgRenommer dialog(&doc->m_strDialogue1, &doc->m_strDialogue2, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Both texts live in the document, which the rename dialog edits through pointers; when both
    // are empty there is nothing to rename.
    if (doc->m_strDialogue1.isEmpty() && doc->m_strDialogue2.isEmpty())
        return;
    RenameAttributes(Rubriques(), doc->m_strDialogue1, doc->m_strDialogue2);
    Refill();
    Select(nullptr);
    OnValuesChanged();
}

void CEntiteRelationDlg::OnDialogShown()
{
    if (!m_pRubriqueAOuvrir)
        return;
    for (CUnParametre* p : Rubriques()) {
        // Matched by name, not by address: the attribute asked for belongs to the element, while
        // this list holds copies. The edit is then deferred until the event loop runs again.
        if (p->strNom == m_pRubriqueAOuvrir->strNom) {
            Select(p);
            QTimer::singleShot(0, this, [this] { OnModifier(); });
            return;
        }
    }
}
