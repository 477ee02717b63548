// A document's life: new (maybe with the settings of another model), open, save with
// backups, save as, close; and the zoom shown on the ribbon.
#include "model/zizarir_doc.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/constants.h"
#include "common/files.h"
#include "model/services/output_sink.h"
#include "model/services/progress_report.h"
#include "model/services/recent_files.h"
#include "model/services/settings_editor.h"
#include "model/services/user_prompt.h"
#include "model/services/view_context.h"
#include "model/services/window_placement_store.h"
#include "platform/archive.h"
#include "platform/archive_error.h"

namespace {

const QString kDefaultModelName = QStringLiteral("zizarir.duz");
const QString kModelFilter = QStringLiteral("Fichiers Zizarir (*.duz)|*.duz||");
const QString kModelExtension = QStringLiteral(".duz");

const QString kImportQuestion = QStringLiteral(
    "Création d'un nouveau modèle. \nVoulez vous récupérer les propriétés d’un modèle existant ? \n\n"
    "NB : si un modèle zizarir.duz est présent dans le dossier de démarrage de Zizarir, ses propriétés seront reprises automatiquement. ");
const QString kImportTitle = QStringLiteral("Fichier Zizarir");
const QString kNoSuchName = QStringLiteral("Nom de fichier inexistant.");
const QString kNoSuchFile = QStringLiteral("Fichier inexistant...");
const QString kSaveTitle = QStringLiteral("Enregistrer sous");
const QString kSaveCopyTitle = QStringLiteral("Enregistrer une copie sous");

QString UnreadableMessage(const QString& path)
{
    return QStringLiteral("Impossible de lire le fichier « %1 ».").arg(path);
}

// Reads a whole regular file; false when it cannot be opened or is something else. A FIFO
// or a device is refused before anything is read from it: opening a FIFO for reading
// would wait for a writer, and reading a device may never end.
bool ReadWholeFile(const QString& path, QByteArray& data)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    data = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// The name proposed for a document that has none: its title up to the first ":", "/" or
// "\", at most 256 characters, with the model extension.
QString ProposedName(const QString& title)
{
    QString name = title;
    const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[:/\\\\]")));
    if (cut >= 0)
        name.truncate(cut);
    name.truncate(256);
    name = name.trimmed();
    return name.isEmpty() ? QString() : name + kModelExtension;
}

// What a settings reset gives a document beside its settings: the selection tool and the
// arrow cursor.
void ResetToolAndCursor(CZizarirDoc& doc)
{
    doc.StoreToolKind(TOOL_SELECT);
    if (doc.m_curseur.bVerrou)
        return;
    doc.m_curseur.bSysteme = 1;
    doc.m_curseur.strSysteme = QStringLiteral("IDC_ARROW");
    if (ViewContext* view = doc.GetActiveView())
        view->SetCursorSystem(doc.m_curseur.strSysteme, false);
}

} // namespace

bool CZizarirDoc::OnNewDocument()
{
    const QString defaultModel = GetStartDirectory() + kDefaultModelName;
    const bool hasDefaultModel = FileExists(defaultModel);
    // With the default model present nothing is asked; without a prompt it is a plain No.
    UserPrompt::Answer answer = UserPrompt::Answer::Yes;
    if (!hasDefaultModel)
        answer = m_services.prompt ? m_services.prompt->AskYesNoCancel(kImportQuestion) : UserPrompt::Answer::No;
    if (answer == UserPrompt::Answer::Cancel)
        return false;
    ResetSettings();

    if (answer == UserPrompt::Answer::Yes) {
        QString chosen = defaultModel;
        bool haveFile = true;
        if (!hasDefaultModel) {
            chosen = GetOpenDirectory(m_services.profile) + QStringLiteral("*.duz");
            haveFile = PromptFileName(m_services.files, FilePromptMode::Open, chosen, kImportTitle, kModelFilter,
                                      QStringLiteral("duz"), QString());
            if (haveFile && !FileExists(chosen)) {
                if (m_services.prompt)
                    m_services.prompt->ShowMessage(kNoSuchName, UserPrompt::Icon::Warning);
                haveFile = false;
            }
        }
        if (haveFile) {
            QByteArray data;
            if (!ReadWholeFile(chosen, data)) {
                if (m_services.prompt)
                    m_services.prompt->ShowMessage(UnreadableMessage(chosen), UserPrompt::Icon::Error);
                return false;
            }
            if (!data.isEmpty()) {
                // Only the settings, views and string records: the elements stay behind.
                // A damaged model is reported and leaves the default settings.
                struct FullLoadAgain {
                    int& flag;
                    ~FullLoadAgain() { flag = 1; }
                } fullLoadAgain{m_bFullLoad};
                m_bFullLoad = 0;
                LoadModel(data, chosen);
            }
        }
    }

    SetPathName(QString());
    SetModifiedFlag(false);
    return true;
}

bool CZizarirDoc::OnOpenDocument(const QString& path, ProgressReport* progress)
{
    // The settings are not reset first: a file that reads well replaces all of them, and
    // one that does not must leave the open model as it was.
    // A symbolic link whose target is gone leads to no file either.
    const QFileInfo info(path);
    if (!FileExists(path) || (info.isSymLink() && !info.exists())) {
        if (m_services.prompt)
            m_services.prompt->ShowMessage(kNoSuchFile, UserPrompt::Icon::Warning);
        return false;
    }
    QByteArray data;
    if (!ReadWholeFile(path, data)) {
        if (m_services.prompt)
            m_services.prompt->ShowMessage(UnreadableMessage(path), UserPrompt::Icon::Error);
        return false;
    }
    if (progress)
        progress->SetTotal(1, data.size());
    m_pLoadProgress = progress;
    m_nLoadSize = data.size();
    const bool loaded = LoadModel(data, path);
    m_pLoadProgress = nullptr;
    if (!loaded)
        return false;
    if (progress)
        progress->SetValue(1, data.size());
    ResetToolAndCursor(*this);

    // Only a model that was read joins the recent files.
    SetPathName(path);
    SetTitle(QFileInfo(path).fileName());
    if (m_services.recentFiles)
        m_services.recentFiles->AddRecentFile(path);
    SetModifiedFlag(false);
    if (m_services.properties)
        m_services.properties->ShowDocument(this);
    return true;
}

void CZizarirDoc::CheckpointOpened()
{
    const bool modified = IsModified();
    // The lists of linked elements follow the list as ordered, as an undo would leave them:
    // the first undo then makes again only those around what it changes.
    if (ArrangeObjects())
        RegisterAllLinks();
    SetModifiedMark(modified);
    Checkpoint(true, true);
}

bool CZizarirDoc::OnSaveDocument(const QString& path)
{
    // The whole file is built in memory first: a file is never left half written.
    QByteArray bytes;
    try {
        Archive ar;
        Serialize(ar);
        bytes = ar.TakeData();
    } catch (const ArchiveError& error) {
        if (m_services.prompt)
            m_services.prompt->ShowMessage(ArchiveError(ArchiveError::Kind::WriteFailed, error.GetReason()).FileMessage(path),
                                           UserPrompt::Icon::Error);
        return false;
    }

    const auto write = [&bytes](QIODevice& device, QString& reason) { return WriteAll(device, bytes, reason); };
    UserPrompt* prompt = m_services.prompt;
    const RetryQuestion ask = [prompt](const QString& question) { return prompt && prompt->AskRetry(question); };
    QString reason;
    if (!SaveFileAtomically(path, write, m_settings.NbCopiesSauvegarde, ask, &reason)) {
        if (m_services.prompt)
            m_services.prompt->ShowMessage(ArchiveError(ArchiveError::Kind::WriteFailed, reason).FileMessage(path),
                                           UserPrompt::Icon::Error);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CZizarirDoc::DoSave(const QString& path, bool replace)
{
    const QString oldTitle = GetTitle();
    QString name = path;
    if (name.isEmpty()) {
        name = GetOpenDirectory(m_services.profile) + ProposedName(oldTitle);
        if (!PromptFileName(m_services.files, FilePromptMode::Save, name, replace ? kSaveTitle : kSaveCopyTitle,
                            kModelFilter, QStringLiteral("duz"), QString()))
            return false;
        // A name typed without extension gets the model's; only the extension changes case.
        QString folder, base, extension;
        SplitPath(name, nullptr, &folder, &base, &extension);
        if (extension.isEmpty())
            name += kModelExtension;
        else if (extension == MODEL_EXTENSION)
            name = folder + base + kModelExtension;
        SetOpenDirectory(QFileInfo(name).absolutePath(), m_services.profile);
    }

    if (!OnSaveDocument(name))
        return false;
    SetOpenDirectory(QFileInfo(name).absolutePath(), m_services.profile);
    if (replace) {
        SetPathName(name);
        SetTitle(QFileInfo(name).fileName());
        if (m_services.recentFiles)
            m_services.recentFiles->AddRecentFile(name);
    }
    if (GetTitle() != oldTitle) {
        if (m_services.output)
            m_services.output->RelabelTabs(this, GetTitle());
        // The tables take the new title; the elements are as they were: no undo step.
        Regenerate();
    }
    return true;
}

void CZizarirDoc::OnCloseDocument()
{
    // The windows are counted from the active one backwards, as the window menu cycles.
    const QList<ViewContext*> views = m_views;
    if (!views.isEmpty() && !m_strPathName.isEmpty() && m_services.placements) {
        const qsizetype start = std::max<qsizetype>(0, views.indexOf(GetActiveView()));
        for (qsizetype i = 0; i < views.size(); ++i) {
            const ViewContext* view = views.at((start - i + views.size()) % views.size());
            m_services.placements->SavePlacement(m_strPathName, int(i) + 1, view->PlacementRecord());
        }
        m_services.placements->SaveViewCount(m_strPathName, int(views.size()));
    }
    for (qsizetype i = views.size() - 1; i >= 0; --i)
        PreCloseFrame(views.at(i));
    if (m_services.properties)
        m_services.properties->ForgetDocument(this);
}

void CZizarirDoc::UpdateZoomDisplay(ViewContext* view)
{
    if (!view)
        view = GetActiveView();
    const int percent = view ? view->m_zoomNum.cx : m_zoomNum.cx;
    Q_EMIT zoomDisplayChanged(percent, QStringLiteral("Zoom : %1%").arg(percent));
}
