/*
 * Turns an SQL script into model elements, from text typed, imported from a file or kept in the
 * document. Générer analyses the script, then builds the model into the document, while OK only
 * stores the script. Long work goes to a worker thread behind a nested event loop, so the windows
 * keep painting; m_bLecture is set meanwhile and makes accept and reject do nothing. The document
 * itself is changed only on the user-interface thread, after the analysis has succeeded. The edit
 * holds LF line ends and the document CR LF ones, with Script() converting between them.
 */
#include "dialogs/dlg_retro.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QThread>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <memory>

#include "common/script_decoding.h"
#include "common/services/file_chooser.h"
#include "common/text_helpers.h"
#include "mcd/clear_placement.h"
#include "model/services/user_prompt.h"
#include "model/zizarir_doc.h"
#include "platform/gdi_qt.h"
#include "retro/analyseur_ldd.h"
#include "retro/generation_mcd.h"
#include "widgets/bargraph.h"

namespace {

// Progress reported from the analysis thread, shown by the window on the user-interface
// thread: each report is queued to it (and dropped once the window is gone).
class QueuedProgress : public RetroProgress {
public:
    explicit QueuedProgress(CBargraph* window) : m_window(window) {}
    void Open(const QString& caption) override
    {
        // The caption is captured by value, because the call runs later on another thread, when
        // the caller's string may be gone.
        Queue([caption](CBargraph* w) { w->Open(caption); });
    }
    void SetLabel(int bar, const QString& label) override
    {
        Queue([bar, label](CBargraph* w) { w->SetLabel(bar, label); });
    }
    void SetTotal(int bar, qint64 total) override
    {
        Queue([bar, total](CBargraph* w) { w->SetTotal(bar, total); });
    }
    void SetValue(int bar, qint64 value) override
    {
        Queue([bar, value](CBargraph* w) { w->SetValue(bar, value); });
    }

private:
    template <typename F>
    void Queue(F f)
    {
        // The lambda captures this local pointer rather than `this`: the QueuedProgress lives on
        // the stack of ReadBehindProgress and need not exist any more when the call is delivered.
        CBargraph* window = m_window;
        QMetaObject::invokeMethod(window, [window, f] { f(window); }, Qt::QueuedConnection);
    }
    CBargraph* m_window;
};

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
    // Without a document the edit keeps Qt's default font and colour.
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
    // Push buttons in a dialog are auto-default; with that off, OK stays the default button even
    // when the focus is on this one.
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

// The form in which the script is analysed, stored and compared.
QString CDlgRetro::Script() const { return ToCrLfLineEnds(m_editScript->toPlainText()); }

// The imported text replaces the selection, or goes in at the caret when nothing is selected. A
// cancelled choice, like a missing document or file chooser, gives an empty path and changes
// nothing.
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
    // A long file is read and decoded on a worker thread, and inserted in slices.
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    bool empty = true;
    bool isText = true;
    QString text;
    // Capturing the locals by reference works on the worker thread too, because WhileWindowsAnswer
    // returns only once the work has ended.
    const auto read = [&file, &empty, &isText, &text] {
        const QByteArray bytes = file.readAll();
        empty = bytes.isEmpty();
        DecodedScript decoded = DecodeScriptBytes(bytes);
        isText = decoded.isText;
        text = ToLfLineEnds(std::move(decoded.text));
    };
    if (opened && file.size() > kLongScript)
        WhileWindowsAnswer(read);
    else if (opened)
        read();
    const QString name = QFileInfo(path).fileName();
    // The order of the tests matters: a file that failed to open or read also leaves `empty` true,
    // so the read error has to be tested before the empty case.
    const QString refusal = !opened || file.error() != QFileDevice::NoError
                                ? QStringLiteral("Impossible de lire le fichier « %1 ».").arg(name)
                            : empty   ? QStringLiteral("Le fichier « %1 » est vide.").arg(name)
                            : !isText ? QStringLiteral("Le fichier « %1 » n'est pas un fichier texte.").arg(name)
                                      : QString();
    if (!refusal.isEmpty()) {
        if (UserPrompt* prompt = doc->Services().prompt)
            prompt->ShowMessage(refusal, UserPrompt::Icon::Warning);
        m_editScript->ensureCursorVisible();
        return;
    }
    // Every line read ends with a line end, the last one too.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    // Taken after the file has been read, so it holds the caret and selection as they are at the
    // moment of insertion.
    QTextCursor cursor = m_editScript->textCursor();
    if (!text.isEmpty())
        InsertText(cursor, text); // replaces the selection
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
    int read = 0;
    // A short script is analysed directly on this thread, with no progress window.
    if (script.size() > kLongScript) {
        progress = std::make_unique<CBargraph>(this);
        read = ReadBehindProgress(analyser, *progress);
        // The model is built here, into the document, with the window's third bar.
        analyser.SetProgress(progress.get());
    } else {
        read = analyser.Run();
    }
    if (!read) {
        // The progress window goes first, so that it does not stay up behind the message. The
        // dialog remains open with its script, and nothing has been stored in the document yet.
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
    // The elements present before the generation, so that those it adds can be told apart below.
    const QSet<const CDrawObj*> before(doc->m_objets.cbegin(), doc->m_objets.cend());
    McdBuilder builder(*doc, m_window.view);
    GenerateMcd(analyser, builder, progress.get());
    progress.reset();
    if (m_window.showModel) {
        // The new entities and associations, not the block of what was not understood: a
        // dump's rows make it much larger than the model.
        CRect model;
        for (CDrawObj* e : doc->m_objets) {
            if (before.contains(e) || !(e->GetType() & (DrawType::Entite | DrawType::Relation)))
                continue;
            CRect r = ShownBounds(e, m_window.view);
            r.NormalizeRect();
            model.UnionRect(model, r);
        }
        m_window.showModel(model);
    }
    // The base is called directly: the script is already stored, and this class's accept would
    // store it a second time.
    QDialog::accept();
}

// Runs `work` on a worker thread and returns when it has ended, while a nested event loop keeps
// the windows painting. The work must not touch widgets.
void CDlgRetro::WhileWindowsAnswer(const std::function<void()>& work)
{
    m_bLecture = true;
    QList<QWidget*> inputs;
    // Only widgets that were enabled are noted, so one that was already disabled stays so
    // afterwards. Child windows such as the progress window are left alone.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->isEnabled()) {
            w->setEnabled(false);
            inputs.append(w);
        }
    QEventLoop loop;
    std::unique_ptr<QThread> worker(QThread::create(work));
    // The loop belongs to this thread, so the quit is queued: a worker that ends before exec
    // starts still stops the loop.
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec();
    // finished is emitted just before the thread ends; the wait makes sure it has really stopped
    // before the QThread is destroyed.
    worker->wait();
    for (QWidget* w : inputs)
        w->setEnabled(true);
    m_bLecture = false;
}

void CDlgRetro::InsertText(QTextCursor& cursor, const QString& text)
{
    if (text.size() <= kLongScript) {
        cursor.insertText(text);
        return;
    }
    // Slices of a long text, the windows answering between them; one step to undo.
    constexpr qsizetype kSlice = 1 << 20;
    m_bLecture = true;
    // Typing between two slices would otherwise mix with the inserted text.
    m_editScript->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursor.beginEditBlock();
    for (qsizetype at = 0; at < text.size();) {
        // With slices of 1,048,576 characters, a text of 2,500,000 goes in as two full slices and
        // one of 402,848.
        qsizetype end = std::min(text.size(), at + kSlice);
        // A slice must not end between the two halves of a surrogate pair; the high half moves to
        // the next slice.
        if (end < text.size() && text.at(end - 1).isHighSurrogate())
            --end;
        cursor.insertText(text.sliced(at, end - at));
        at = end;
        QCoreApplication::processEvents();
    }
    cursor.endEditBlock();
    QApplication::restoreOverrideCursor();
    m_editScript->setEnabled(true);
    m_editScript->setFocus();
    m_bLecture = false;
}

int CDlgRetro::ReadBehindProgress(CAnalyseurLDD& analyser, CBargraph& progress)
{
    QueuedProgress queued(&progress);
    analyser.SetProgress(&queued);
    std::atomic<int> result{0};
    // The analysis runs on the worker while its reports are queued to the progress window, which
    // this thread serves in the nested loop.
    WhileWindowsAnswer([&analyser, &result] { result = analyser.Run(); });
    // The last reports reach the window before the model is built.
    QCoreApplication::sendPostedEvents(&progress);
    // The queued reporter dies with this function, so the analyser must not keep its address. The
    // caller then gives it the window itself.
    analyser.SetProgress(nullptr);
    return result;
}

void CDlgRetro::accept()
{
    // Nothing closes the dialog while a script is read.
    if (m_bLecture)
        return;
    // OK keeps the script for the next opening without generating anything.
    if (CZizarirDoc* doc = m_window.doc) {
        doc->m_strScriptRetro = Script();
        doc->SetModifiedFlag();
    }
    QDialog::accept();
}

void CDlgRetro::reject()
{
    if (m_bLecture)
        return;
    CZizarirDoc* doc = m_window.doc;
    // Both sides are in CR LF form, so a difference in line ends alone does not raise the
    // question.
    if (doc && Script() != ToCrLfLineEnds(doc->m_strScriptRetro)) {
        UserPrompt* prompt = doc->Services().prompt;
        // Without a prompt service the dialog closes unasked and the edited script is dropped.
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

// Returns true after OK as well as after a successful generation, since both end in Accepted;
// false means cancelled or no document.
bool RunRetroDialog(const RetroWindow& window, QWidget* parent)
{
    if (!window.doc)
        return false;
    CDlgRetro dialog(window.doc->m_strScriptRetro, window, parent);
    return dialog.exec() == QDialog::Accepted;
}
