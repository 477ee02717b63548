/*
 * Edits four SQL texts of the document through a private copy of its record. The constructor takes
 * the copy and fills one edit per text; accept moves the edited texts into the copy, then writes
 * the copy back if it differs from the record. The two comparisons keep a plain OK from marking
 * the document modified or starting a generation.
 */
#include "dialogs/dlg_complement_script_sql.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "common/text_helpers.h"
#include "dialogs/dialog_buttons.h"
#include "model/zizarir_doc.h"

namespace {

struct EditRow {
    const char16_t* title;
    const char* objectName;
};

// The position of a row is the index of its text: row 2 labels the edit that reads Text(2) and
// writes SetText(2), so moving a row would put a text under another title.
constexpr std::array<EditRow, CDlgComplementScriptSQL::kEditCount> kRows = {{
    {u"Code SQL de début de script", "debutScript"},
    {u"Code SQL de fin de script", "finScript"},
    {u"Code SQL de début de création de table, mot clé accepté : [Nom_Table]", "debutTable"},
    {u"Code SQL de fin de création de table, mot clé accepté : [Nom_Table]", "finTable"},
}};

} // namespace

CDlgComplementScriptSQL::CDlgComplementScriptSQL(CZizarirDoc* doc, QWidget* parent)
    : QDialog(parent)
    , m_pDoc(doc)
{
    setWindowTitle(QStringLiteral("Compléments script LDD"));
    if (m_pDoc)
        m_copie = m_pDoc->m_complementsScript;

    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < kEditCount; ++i) {
        const QString title = QString::fromUtf16(kRows[std::size_t(i)].title);
        auto* group = new QGroupBox(title, this);
        auto* groupLayout = new QVBoxLayout(group);
        auto* edit = new QPlainTextEdit(group);
        edit->setObjectName(QLatin1String(kRows[std::size_t(i)].objectName));
        edit->setAccessibleName(title);
        edit->setTabChangesFocus(true);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setMinimumSize(460, 70);
        edit->setPlainText(ToLfLineEnds(m_copie.Text(i)));
        groupLayout->addWidget(edit);
        layout->addWidget(group);
        m_edits[std::size_t(i)] = edit;
    }
    layout->addWidget(MakeOkCancelButtons(this));
}

QPlainTextEdit* CDlgComplementScriptSQL::TextEdit(int index) const
{
    return index >= 0 && index < kEditCount ? m_edits[std::size_t(index)] : nullptr;
}

void CDlgComplementScriptSQL::accept()
{
    for (int i = 0; i < kEditCount; ++i) {
        // toPlainText returns LF line ends, so the stored text is compared in its LF form;
        // compared as stored, a CR LF text of several lines would count as edited.
        const QString shown = m_edits[std::size_t(i)]->toPlainText();
        // A text left as it was keeps its own line ends; an edited one is stored with the
        // CR LF line ends of the model files.
        if (shown != ToLfLineEnds(m_copie.Text(i)))
            m_copie.SetText(i, ToCrLfLineEnds(shown));
    }
    // The copy carries the whole record, so a text without an edit goes back unchanged.
    if (m_pDoc && !(m_copie == m_pDoc->m_complementsScript)) {
        m_pDoc->m_complementsScript = m_copie;
        m_pDoc->SetModifiedMark(true);
        // The texts are no element: a new script, but no undo step.
        m_pDoc->Regenerate();
        m_pDoc->UpdateAllViews();
        m_pDoc->RefreshViews();
    }
    QDialog::accept();
}
