#include "dialogs/dlg_retro.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include "common/services/file_chooser.h"
#include "common/text_helpers.h"
#include "model/services/user_prompt.h"
#include "model/zizarir_doc.h"
#include "platform/gdi_qt.h"
#include "retro/analyseur_ldd.h"
#include "retro/generation_mcd.h"
#include "widgets/bargraph.h"

namespace {

// A file's text: UTF-8 when the bytes are valid UTF-8, else Latin-1.
QString DecodeScript(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

} // namespace

CDlgRetro::CDlgRetro(const QString& script, RetroWindow window, QWidget* parent)
    : QDialog(parent)
    , m_window(std::move(window))
{
    setWindowTitle(QStringLiteral("Rétroconception"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Script SQL de création de tables"), this);
    layout->addWidget(label);

    m_editScript = new QPlainTextEdit(this);
    m_editScript->setObjectName(QStringLiteral("script"));
    m_editScript->setAccessibleName(label->text());
    m_editScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editScript->setMinimumSize(700, 520);
    if (CZizarirDoc* doc = m_window.doc) {
        const LOGFONTW& lf = doc->m_settings.PoliceRetro;
        m_editScript->setFont(fontFromLogFont(lf));
        QPalette palette = m_editScript->palette();
        palette.setColor(QPalette::Text, colorFromColorref(doc->m_settings.CouleurPoliceRetro));
        m_editScript->setPalette(palette);
    }
    m_editScript->setPlainText(ToLfLineEnds(script));
    label->setBuddy(m_editScript);
    layout->addWidget(m_editScript, 1);

    auto* row = new QHBoxLayout;
    m_btnImporter = new QPushButton(QStringLiteral("Importer"), this);
    m_btnImporter->setObjectName(QStringLiteral("importer"));
    m_btnImporter->setAutoDefault(false);
    m_btnGenerer = new QPushButton(QStringLiteral("Générer"), this);
    m_btnGenerer->setObjectName(QStringLiteral("generer"));
    m_btnGenerer->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgRetro::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgRetro::reject);
    connect(m_btnImporter, &QPushButton::clicked, this, &CDlgRetro::OnImporter);
    connect(m_btnGenerer, &QPushButton::clicked, this, &CDlgRetro::OnGenerer);
    row->addWidget(m_btnImporter);
    row->addWidget(m_btnGenerer);
    row->addStretch(1);
    row->addWidget(buttons);
    layout->addLayout(row);

    // The caret at the start, once the dialog shows.
    QTimer::singleShot(0, this, [this] {
        m_editScript->setFocus();
        m_editScript->moveCursor(QTextCursor::Start);
        m_editScript->ensureCursorVisible();
    });
}

QString CDlgRetro::Script() const { return ToCrLfLineEnds(m_editScript->toPlainText()); }

void CDlgRetro::OnImporter()
{
    CZizarirDoc* doc = m_window.doc;
    FileChooser* files = doc ? doc->Services().files : nullptr;
    const QString path = files ? files->ChooseFileToOpen(QStringLiteral("Sélectionner un fichier script SQL"), QString(),
                                                         QStringLiteral("Script SQL (*.sql *.txt *.doc);;Tous les fichiers (*)"))
                               : QString();
    m_editScript->setFocus();
    if (path.isEmpty()) {
        m_editScript->ensureCursorVisible();
        return;
    }
    // A file that cannot be read, or holds nothing, is said so; the script stays as it is.
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    const QString name = QFileInfo(path).fileName();
    const QString refusal = !opened || file.error() != QFileDevice::NoError
                                ? QStringLiteral("Impossible de lire le fichier « %1 ».").arg(name)
                            : bytes.isEmpty() ? QStringLiteral("Le fichier « %1 » est vide.").arg(name)
                                              : QString();
    if (!refusal.isEmpty()) {
        if (UserPrompt* prompt = doc->Services().prompt)
            prompt->ShowMessage(refusal, UserPrompt::Icon::Warning);
        m_editScript->ensureCursorVisible();
        return;
    }
    QString text = ToLfLineEnds(DecodeScript(bytes));
    // Every line read ends with a line end, the last one too.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    QTextCursor cursor = m_editScript->textCursor();
    if (!text.isEmpty())
        cursor.insertText(text); // replaces the selection
    m_editScript->setTextCursor(cursor);
    m_editScript->ensureCursorVisible();
}

void CDlgRetro::OnGenerer()
{
    CZizarirDoc* doc = m_window.doc;
    if (!doc)
        return;
    const QString script = Script();
    CAnalyseurLDD analyser(script, doc->m_settings, doc->m_sgbdPerso);
    std::unique_ptr<CBargraph> progress;
    if (script.size() > kLongScript) {
        progress = std::make_unique<CBargraph>(this);
        analyser.SetProgress(progress.get());
    }
    if (!analyser.Run()) {
        progress.reset();
        if (UserPrompt* prompt = doc->Services().prompt)
            prompt->ShowMessage(analyser.ErrorText(), UserPrompt::Icon::Error);
        m_editScript->setFocus();
        m_editScript->ensureCursorVisible();
        return;
    }
    hide();
    doc->m_strScriptRetro = script;
    doc->SetModifiedFlag();
    // The snapshot of the undo step comes once the whole model is built.
    doc->RequestCommit(CZizarirDoc::Commit::Snapshot);
    McdBuilder builder(*doc, m_window.view);
    GenerateMcd(analyser, builder, progress.get());
    progress.reset();
    if (m_window.showOrigin)
        m_window.showOrigin();
    QDialog::accept();
}

void CDlgRetro::accept()
{
    if (CZizarirDoc* doc = m_window.doc) {
        doc->m_strScriptRetro = Script();
        doc->SetModifiedFlag();
    }
    QDialog::accept();
}

void CDlgRetro::reject()
{
    CZizarirDoc* doc = m_window.doc;
    if (doc && Script() != ToCrLfLineEnds(doc->m_strScriptRetro)) {
        UserPrompt* prompt = doc->Services().prompt;
        if (prompt
            && !prompt->AskYesNoDefaultNo(
                QStringLiteral("Le script SQL n'a pas été enregistré, confirmez-vous quitter cette fenêtre ?"))) {
            m_editScript->setFocus();
            m_editScript->ensureCursorVisible();
            return;
        }
    }
    QDialog::reject();
}

bool RunRetroDialog(const RetroWindow& window, QWidget* parent)
{
    if (!window.doc)
        return false;
    CDlgRetro dialog(window.doc->m_strScriptRetro, window, parent);
    return dialog.exec() == QDialog::Accepted;
}
