/*
 * Shows the document's free type texts in numbered edits and replaces them together on OK. The
 * constructor fills the edits from m_copie, and accept() reads each edit back into it before
 * comparing it with the document's record. Without a document the edits show a default record and
 * OK merely closes.
 */
#include "dialogs/dlg_types_libres.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "dialogs/dialog_buttons.h"
#include "model/zizarir_doc.h"

namespace {

constexpr int kRows = 10; // the edits run down four columns of ten

} // namespace

CDlgTypesLibres::CDlgTypesLibres(CZizarirDoc* doc, QWidget* parent)
    : QDialog(parent)
    , m_pDoc(doc)
{
    setWindowTitle(QStringLiteral("Types libres prédéfinis"));
    if (m_pDoc)
        m_copie = m_pDoc->m_typesLibres;

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < kEditCount; ++i) {
        const int number = TypesLibres::kFirstOffered + i;
        auto* label = new QLabel(QString::number(number), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new QLineEdit(m_copie.Entry(number), this);
        edit->setObjectName(QStringLiteral("typeLibre%1").arg(number));
        edit->setAccessibleName(QStringLiteral("Type libre %1").arg(number));
        edit->setMinimumWidth(150);
        label->setBuddy(edit);
        // The numbers run down each column, and each column of edits takes two grid columns, label
        // then edit. Index 13 lands on row 3, with its label in grid column 2 and its edit in 3.
        const int row = i % kRows;
        const int column = (i / kRows) * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        m_edits[std::size_t(i)] = edit;
    }
    layout->addLayout(grid);
    layout->addWidget(MakeOkCancelButtons(this));
}

QLineEdit* CDlgTypesLibres::TypeEdit(int number) const
{
    // A number outside the offered range gives null, so callers must test the result.
    const int i = number - TypesLibres::kFirstOffered;
    return i >= 0 && i < kEditCount ? m_edits[std::size_t(i)] : nullptr;
}

void CDlgTypesLibres::accept()
{
    for (int i = 0; i < kEditCount; ++i)
        m_copie.SetEntry(TypesLibres::kFirstOffered + i, m_edits[std::size_t(i)]->text());
    // The whole record goes back, the texts without an edit included; an unchanged
    // record leaves the document untouched.
    if (m_pDoc && !(m_copie == m_pDoc->m_typesLibres)) {
        m_pDoc->m_typesLibres = m_copie;
        m_pDoc->SetModifiedMark(true);
        m_pDoc->UpdateAllViews();
        m_pDoc->RefreshViews();
    }
    QDialog::accept();
}
