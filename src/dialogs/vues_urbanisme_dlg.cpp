/*
 * Keeps a working copy of the document's view list in m_vues and lets the user edit it before
 * anything reaches the document. The constructor copies number and name of the views, the button
 * handlers change m_vues, and FillList() then rebuilds the list widget, so a row index is also an
 * index into m_vues. Deleted views that came from the document are remembered by number in
 * m_numerosSupprimes. accept() validates the names, hands both lists to ReplaceUrbanisationViews()
 * and then refreshes elements, views and undo state, in that order. Cancelling leaves the document
 * as it was.
 */
#include "dialogs/vues_urbanisme_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/text_helpers.h"
#include "dialogs/dialog_buttons.h"
#include "model/draw_obj.h"
#include "model/services/user_prompt.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "widgets/list_ctrl_zizarir.h"

CDlgUneVue::CDlgUneVue(const QString& name, QWidget* parent)
    : QDialog(parent)
    , m_strNom(name)
{
    setWindowTitle(QStringLiteral("Vues"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Nom de la vue :"), this));
    m_edit = new QLineEdit(name, this);
    m_edit->setObjectName(QStringLiteral("nom"));
    row->addWidget(m_edit);
    layout->addLayout(row);
    layout->addWidget(MakeOkCancelButtons(this));
}

void CDlgUneVue::accept()
{
    // Until this line runs, Nom() still returns the name passed to the constructor, so a cancelled
    // box changes nothing.
    m_strNom = m_edit->text();
    QDialog::accept();
}

CVuesUrbanismeDlg::CVuesUrbanismeDlg(CZizarirDoc* doc, ViewContext* view, QWidget* parent)
    : QDialog(parent)
    , m_pDoc(doc)
    , m_pView(view)
{
    setWindowTitle(QStringLiteral("Urbanisation"));
    auto* layout = new QGridLayout(this);
    m_listeVues = new CListCtrlZizarir(this);
    m_listeVues->setObjectName(QStringLiteral("vues"));
    m_listeVues->setAccessibleName(QStringLiteral("Vues d'urbanisation"));
    m_listeVues->SetUp();
    m_listeVues->setHeaderLabels({QStringLiteral("Nom de la vue")});
    m_listeVues->setColumnWidth(0, 415);
    layout->addWidget(m_listeVues, 0, 0, 5, 1);

    // Without setAutoDefault(false), Enter would press the focused button; the handlers often
    // leave the focus on Ajouter, so Enter would open the name box again.
    const auto button = [this](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    m_boutonAjouter = button(QStringLiteral("Ajouter"), QStringLiteral("ajouter"));
    m_boutonModifier = button(QStringLiteral("Modifier"), QStringLiteral("modifier"));
    m_boutonSupprimer = button(QStringLiteral("Supprimer"), QStringLiteral("supprimer"));
    m_boutonMonter = new QToolButton(this);
    m_boutonMonter->setObjectName(QStringLiteral("monter"));
    m_boutonMonter->setArrowType(Qt::UpArrow);
    m_boutonMonter->setAccessibleName(QStringLiteral("Monter"));
    m_boutonDescendre = new QToolButton(this);
    m_boutonDescendre->setObjectName(QStringLiteral("descendre"));
    m_boutonDescendre->setArrowType(Qt::DownArrow);
    m_boutonDescendre->setAccessibleName(QStringLiteral("Descendre"));
    layout->addWidget(m_boutonAjouter, 0, 1);
    layout->addWidget(m_boutonModifier, 1, 1);
    layout->addWidget(m_boutonSupprimer, 2, 1);
    layout->addWidget(m_boutonMonter, 3, 1);
    layout->addWidget(m_boutonDescendre, 4, 1);
    layout->addWidget(MakeOkCancelButtons(this), 5, 0, 1, 2);

    connect(m_boutonAjouter, &QPushButton::clicked, this, &CVuesUrbanismeDlg::OnAjouter);
    connect(m_boutonModifier, &QPushButton::clicked, this, &CVuesUrbanismeDlg::OnModifier);
    connect(m_boutonSupprimer, &QPushButton::clicked, this, &CVuesUrbanismeDlg::OnSupprimer);
    connect(m_boutonMonter, &QToolButton::clicked, this, &CVuesUrbanismeDlg::OnMonter);
    connect(m_boutonDescendre, &QToolButton::clicked, this, &CVuesUrbanismeDlg::OnDescendre);
    connect(m_listeVues, &CListCtrlZizarir::listChanged, this, &CVuesUrbanismeDlg::UpdateButtons);
    connect(m_listeVues, &CListCtrlZizarir::listDoubleClicked, this, &CVuesUrbanismeDlg::OnModifier);

    // Without a document the list starts empty and the dialog still works on its own copies.
    if (m_pDoc) {
        for (const CUneVueUrbanisme* vue : m_pDoc->m_vuesUrbanisme) {
            m_vues.append({vue->nNumero, vue->strNom});
            m_numerosOriginaux.append(vue->nNumero);
        }
    }
    // -1 selects nothing, but the call also sets the first state of the buttons.
    FillList(-1);
}

// Qt can keep a current item that is not selected; that case gives -1 too, so the handlers act on
// a highlighted row or not at all.
int CVuesUrbanismeDlg::SelectedRow() const
{
    QTreeWidgetItem* item = m_listeVues->currentItem();
    if (!item || !item->isSelected())
        return -1;
    return m_listeVues->indexOfTopLevelItem(item);
}

// An index outside the list, such as the -1 left after deleting the last remaining view, leaves no
// row selected.
void CVuesUrbanismeDlg::FillList(int select)
{
    m_listeVues->clear();
    for (const VueUrbanismeCopie& vue : m_vues)
        m_listeVues->AddRow({vue.strNom}, nullptr);
    if (select >= 0 && select < m_listeVues->topLevelItemCount()) {
        QTreeWidgetItem* item = m_listeVues->topLevelItem(select);
        // SelectedRow() needs the item to be both current and selected, hence the two calls.
        m_listeVues->setCurrentItem(item);
        item->setSelected(true);
        m_listeVues->scrollToItem(item);
    }
    UpdateButtons();
}

// With three views, row 0 enables only Descendre among the arrows and row 2 only Monter. Modifier
// and Supprimer stay enabled without a selection, and their handlers then return at once.
void CVuesUrbanismeDlg::UpdateButtons()
{
    const qsizetype n = m_vues.size();
    const int row = SelectedRow();
    m_boutonMonter->setEnabled(n > 1 && row > 0);
    m_boutonDescendre->setEnabled(n > 1 && row >= 0 && row < n - 1);
    m_boutonAjouter->setEnabled(true);
    m_boutonModifier->setEnabled(n > 0);
    m_boutonSupprimer->setEnabled(n > 0);
}

void CVuesUrbanismeDlg::ShowMessage(const QString& text)
{
    if (m_pDoc && m_pDoc->Services().prompt)
        m_pDoc->Services().prompt->ShowMessage(text, UserPrompt::Icon::Warning);
    else
        QMessageBox::warning(this, QStringLiteral("Zizarir"), text);
}

// `name` goes in as the proposed text and is overwritten after OK alone. An empty name is accepted
// here.
bool CVuesUrbanismeDlg::EditerNom(QString& name)
{
    CDlgUneVue dialog(name, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    name = dialog.Nom();
    return true;
}

void CVuesUrbanismeDlg::OnAjouter()
{
    // Numbers come from the working copy, so the number of a view deleted in this dialog is free
    // again although it stays in m_numerosSupprimes.
    QList<int> used;
    for (const VueUrbanismeCopie& vue : m_vues)
        used.append(vue.nNumero);
    // Only numbers 1 to 20 are given: the element dialogs hold no more flags.
    const int numero = m_vues.size() >= kMaxVuesUrbanisme ? 0 : LowestFreeViewNumber(used);
    if (numero == 0) {
        ShowMessage(QStringLiteral("Vous avez atteint le nombre maximal de vues (%1)").arg(kMaxVuesUrbanisme));
        m_boutonAjouter->setFocus();
        return;
    }
    QString name;
    if (!EditerNom(name))
        return;
    // With four views and row 1 selected the new view goes to index 2; with no selection it goes
    // to index 4, the end.
    const int row = SelectedRow();
    const int at = row >= 0 ? row + 1 : int(m_vues.size());
    m_vues.insert(at, {numero, name});
    FillList(at);
    m_boutonAjouter->setFocus();
}

void CVuesUrbanismeDlg::OnModifier()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    QString name = m_vues[row].strNom;
    if (!EditerNom(name))
        return;
    // The number stays the same, so a rename is not treated as a deletion plus an addition.
    m_vues[row].strNom = name;
    FillList(row);
    m_boutonAjouter->setFocus();
}

void CVuesUrbanismeDlg::OnSupprimer()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const int numero = m_vues[row].nNumero;
    // A view added in this dialog is unknown to the document and needs no record. The second test
    // avoids a double entry when a freed number was given to a new view that is deleted in turn.
    if (m_numerosOriginaux.contains(numero) && !m_numerosSupprimes.contains(numero))
        m_numerosSupprimes.append(numero);
    m_vues.removeAt(row);
    // The next row takes the selection, or the previous one when the last went.
    FillList(row < m_vues.size() ? row : int(m_vues.size()) - 1);
}

void CVuesUrbanismeDlg::OnMonter()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // The selection follows the moved view, so repeated clicks carry it further; at row 0 the list
    // is just rebuilt.
    if (row > 0) {
        m_vues.move(row, row - 1);
        FillList(row - 1);
    } else {
        FillList(row);
    }
}

void CVuesUrbanismeDlg::OnDescendre()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    if (row < m_vues.size() - 1) {
        m_vues.move(row, row + 1);
        FillList(row + 1);
    } else {
        FillList(row);
    }
}

// Compares each pair once and stops at the first match, so a single message appears.
bool CVuesUrbanismeDlg::Validate()
{
    // " Vue A " and "vue a" give the same key. Tabs and inner spaces still count, and two blank
    // names are duplicates of each other while a single one passes.
    const auto key = [](const QString& name) {
        QString folded = ToLowerCase(name);
        qsizetype start = 0, end = folded.size();
        while (start < end && folded[start] == QLatin1Char(' '))
            ++start;
        while (end > start && folded[end - 1] == QLatin1Char(' '))
            --end;
        return folded.mid(start, end - start);
    };
    for (qsizetype i = 0; i < m_vues.size(); ++i) {
        for (qsizetype j = i + 1; j < m_vues.size(); ++j) {
            if (key(m_vues[i].strNom) == key(m_vues[j].strNom)) {
                ShowMessage(QStringLiteral("Il existe des doublons dans la liste des vues."));
                return false;
            }
        }
    }
    return true;
}

void CVuesUrbanismeDlg::accept()
{
    // On duplicates the dialog stays open and the document is untouched.
    if (!Validate())
        return;
    if (m_pDoc) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ReplaceUrbanisationViews(*m_pDoc, m_vues, m_numerosSupprimes);
        // The layout caches are reset after the replacement and before the redraw, so that
        // elements are not drawn from a layout made with the old views.
        for (CDrawObj* e : m_pDoc->m_objets)
            e->ResetLayoutCache(true);
        if (m_pView)
            m_pView->InvalidateAllElements();
        m_pDoc->SetModifiedFlag(true);
        m_pDoc->UpdateAllViews();
        // A step when the elements' views changed; renamed views regenerate only.
        if (!m_pDoc->CommitIfChanged(CZizarirDoc::Commit::Regenerate))
            m_pDoc->Regenerate();
        // Qt stacks override cursors, so this must match the setOverrideCursor() above on any path
        // added between them.
        QApplication::restoreOverrideCursor();
    }
    QDialog::accept();
}
