/*
 * Keeps the open models and their MDI windows, and routes menu commands, window events and save or
 * close questions to the right document. An entry pairs a document with its own generation
 * service, and windows are matched to entries by the document pointer they hold, so a dropped
 * entry is no longer found. Dialogs run the event loop and may let a document close under a
 * running call, so such calls hold a DocumentUse, which delays the freeing until the last one
 * ends. Opening goes from NewEntry through loading to CreateFrame; closing goes from SaveModified
 * through OnCloseDocument to DropEntry.
 */
#include "app/zizarir_doc_manager.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QSlider>

#include "app/action_table.h"
#include "app/child_frame.h"
#include "app/main_frame.h"
#include "app/open_progress.h"
#include "app/placement_store.h"
#include "app/recent_file_list.h"
#include "app/ribbon_bar.h"
#include "common/constants.h"
#include "dialogs/dlg_complement_script_sql.h"
#include "dialogs/dlg_retro.h"
#include "dialogs/dlg_sgbd_perso.h"
#include "dialogs/dlg_types_libres.h"
#include "dialogs/vues_urbanisme_dlg.h"
#include "common/files.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "common/services/file_chooser.h"
#include "model/services/output_sink.h"
#include "model/services/settings_editor.h"
#include "model/services/user_prompt.h"
#include "model/zizarir_doc.h"
#include "view/print_setup.h"
#include "view/tools.h"
#include "view/zizarir_view.h"

namespace {

const QString kFilter = QStringLiteral("Fichiers Zizarir (*.duz);;Tous les fichiers (*)");
const QString kOpenTitle = QStringLiteral("Ouvrir");
const QString kSaveAsTitle = QStringLiteral("Enregistrer sous");
const QString kModelPattern = QStringLiteral("*.duz");

// One file, whatever name it was reached by.
QString FileKey(const QString& path)
{
    // An untitled document has an empty path and so an empty key, not the key of the current
    // folder.
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    // The canonical path resolves links and ".." but is empty for a file that does not exist yet,
    // as when saving under a new name. The absolute path then serves as the key.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

struct CZizarirDocManager::Entry {
    // Declared first, destroyed last: the generation service stops its jobs before the
    // document they would write into goes.
    std::unique_ptr<CZizarirDoc> doc;
    // Its result callback holds a raw pointer to the document above.
    std::unique_ptr<GenerationService> generation;
    // A question or a dialog runs the event loop: a person may close the document or ask
    // for its save meanwhile. The calls under way on the document, and what they do.
    int users = 0;
    // Set by CloseDocument and OnFrameClosing while their question is open. A second close is
    // refused, and CloseAll gives up when it meets the flag.
    bool closing = false;
    // Set while a save runs, its file dialog included, so that a second save of the same document
    // is refused.
    bool saving = false;
    // Closed while some call still used it: no longer one of the documents.
    bool dropped = false;
};

// Holds an entry in memory for the length of a call. Uses nest: closing an untitled, modified
// document and answering Yes stacks CloseDocument, SaveModified, OnFileSave and OnFileSaveAs, so
// users reaches 4 and falls back to 0 as they return. It protects the memory and does not prevent
// the close, hence the Open() tests after each question.
class CZizarirDocManager::DocumentUse {
public:
    DocumentUse(CZizarirDocManager& manager, const CZizarirDoc* doc)
        : m_manager(manager)
        , m_entry(manager.EntryOf(doc))
    {
        // EntryOf gives null for a null, unknown or dropped document. The use then counts nothing
        // and Open() is false.
        if (m_entry)
            ++m_entry->users;
    }
    ~DocumentUse()
    {
        // The last use to end frees an entry dropped meanwhile. After that the document pointer
        // held by the caller is dangling.
        if (m_entry && --m_entry->users == 0 && m_entry->dropped)
            m_manager.FreeEntry(m_entry);
    }
    // A copy would decrement the count without having incremented it.
    DocumentUse(const DocumentUse&) = delete;
    DocumentUse& operator=(const DocumentUse&) = delete;

    // Whether the document is still open.
    bool Open() const { return m_entry && !m_entry->dropped; }
    // Not checked for null: test Open() first, or take the document from DocumentOf just before.
    Entry* operator->() const { return m_entry; }

private:
    CZizarirDocManager& m_manager;
    Entry* m_entry;
};

namespace {

// Sets a flag of a document's entry for a scope.
class FlagScope {
public:
    // Declare it after the DocumentUse of the same scope. Locals are destroyed in reverse order,
    // so the flag is cleared before the use may free the entry that contains it.
    explicit FlagScope(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    // Clears the flag instead of restoring its former value, so callers first check that it is not
    // already set.
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

CZizarirDocManager::CZizarirDocManager(CMainFrame* frame, const DocumentServices& services,
                                       PlacementStore* placements, RecentFileList* recentFiles, QObject* parent)
    : QObject(parent)
    , m_pFrame(frame)
    , m_services(services)
    , m_pPlacements(placements)
    , m_pRecentFiles(recentFiles)
{
    // The two stores are put into the manager's own copy of the services, which NewEntry copies in
    // turn for a new document.
    m_services.placements = placements;
    m_services.recentFiles = recentFiles;
    connect(m_pFrame->MdiArea(), &QMdiArea::subWindowActivated, this, &CZizarirDocManager::OnFrameActivated);
    // The zoom slider zooms the active window about its centre.
    connect(m_pFrame->RibbonBar()->ZoomSlider(), &QSlider::valueChanged, this, [this](int value) {
        // The comparison skips the work when the view already has the slider's value.
        if (CChildFrame* frame = ActiveFrame())
            if (DocumentOf(frame) && frame->View()->Zoom() != value)
                frame->View()->ZoomAroundCentre(value);
    });
    connect(m_pFrame, &CMainFrame::viewMaskChanged, this, [this](QMdiSubWindow* window) {
        if (CZizarirDoc* doc = DocumentOf(window))
            RetitleFrames(doc);
    });
    // These callbacks capture this; the destructor takes them back from the frame, which outlives
    // the manager.
    m_pFrame->SetDocumentOf([this](QMdiSubWindow* window) { return DocumentOf(window); });
    m_pFrame->SetViewOf([this](QMdiSubWindow* window) -> ViewContext* {
        auto* frame = qobject_cast<CChildFrame*>(window);
        return frame && DocumentOf(frame) ? frame->View() : nullptr;
    });
    // The guard gives CloseAll's answer: false when a question was cancelled, a save failed or a
    // document was already closing.
    m_pFrame->SetCloseGuard([this] { return CloseAll(); });
    ConnectActions();
}

CZizarirDocManager::~CZizarirDocManager()
{
    m_pFrame->SetCloseGuard({});
    m_pFrame->SetDocumentOf({});
    m_pFrame->SetViewOf({});
    // The windows go first, let go by their documents: nothing may reach a window or a
    // document being destroyed.
    m_bClosingDocument = true;
    // subWindowList returns a copy, so deleting windows inside the loop does not disturb the
    // iteration.
    for (QMdiSubWindow* window : m_pFrame->MdiArea()->subWindowList()) {
        auto* frame = qobject_cast<CChildFrame*>(window);
        if (CZizarirDoc* doc = DocumentOf(frame))
            doc->DetachView(frame->View());
        delete window;
    }
    // Frees the documents whatever their use counts, so the manager must not be destroyed while
    // one of its calls is still running.
    m_entries.clear();
}

void CZizarirDocManager::ConnectActions()
{
    for (const ActionRow& row : ActionTable()) {
        QAction* action = m_pFrame->Action(row.id);
        // The lambdas keep a pointer to the handler inside the row, so the action table must
        // outlive the connections. Rows holding neither kind of handler are not connected here.
        if (const auto* slot = std::get_if<DocumentsSlot>(&row.handler)) {
            connect(action, &QAction::triggered, this, [this, slot] { (*slot)(*this); });
        } else if (const auto* viewSlot = std::get_if<ViewSlot>(&row.handler)) {
            // The window commands act on the active window of a model.
            connect(action, &QAction::triggered, this, [this, viewSlot] {
                // The active window is looked up when the command fires, not when it is connected.
                if (CChildFrame* frame = ActiveFrame(); frame && DocumentOf(frame))
                    (*viewSlot)(*frame->View());
            });
        }
    }
}

void CZizarirDocManager::UpdateCommandState()
{
    // The tool is dropped before the actions are refreshed, so that they show the resulting state.
    if (CChildFrame* frame = ActiveFrame())
        if (CZizarirDoc* doc = DocumentOf(frame))
            DropDisallowedTool(*doc, *frame->View());
    m_pFrame->UpdateActions();
}

void CZizarirDocManager::OnSaveActive()
{
    // With no active document this passes null, which OnFileSave answers with false; saving as and
    // closing do the same.
    OnFileSave(ActiveDocument());
}

void CZizarirDocManager::OnSaveActiveAs()
{
    OnFileSaveAs(ActiveDocument());
}

void CZizarirDocManager::OnCloseActive()
{
    CloseDocument(ActiveDocument());
}

void CZizarirDocManager::OnPrintDirect()
{
    // The print is tried before the prompt is tested, so it also happens when there is no prompt;
    // in that case a failure just goes unannounced.
    if (CChildFrame* frame = ActiveFrame(); frame && DocumentOf(frame) && !frame->View()->PrintDirect(QString())
        && m_services.prompt)
        m_services.prompt->ShowMessage(QStringLiteral("Aucune imprimante n'est disponible."), UserPrompt::Icon::Warning);
}

void CZizarirDocManager::OnPrintSetup()
{
    RunPageSetup(m_pFrame);
}

void CZizarirDocManager::OnTypesLibres()
{
    if (CZizarirDoc* doc = ActiveDocument()) {
        // The dialog works on the document during exec(). The use is declared before the dialog,
        // so the dialog is destroyed before the document can be freed.
        const DocumentUse use(*this, doc);
        // The dialog edits a copy and writes it back on OK itself.
        CDlgTypesLibres dialog(doc, m_pFrame);
        dialog.exec();
    }
}

void CZizarirDocManager::OnComplementsScript()
{
    if (CZizarirDoc* doc = ActiveDocument()) {
        const DocumentUse use(*this, doc);
        CDlgComplementScriptSQL dialog(doc, m_pFrame);
        dialog.exec();
    }
}

void CZizarirDocManager::OnSgbdPerso()
{
    if (CZizarirDoc* doc = ActiveDocument()) {
        const DocumentUse use(*this, doc);
        CDlgSgbdPerso dialog(&doc->m_sgbdPerso, m_pFrame);
        // Accepted is not enough: the document may have been closed while the dialog ran. Its
        // memory is still held, but it is no longer one of the open documents.
        if (dialog.exec() == QDialog::Accepted && use.Open())
            AfterSgbdPersoEdited(*doc);
    }
}

void CZizarirDocManager::OnVuesUrbanisme()
{
    CChildFrame* frame = ActiveFrame();
    CZizarirDoc* doc = DocumentOf(frame);
    if (!doc)
        return;
    const DocumentUse use(*this, doc);
    CVuesUrbanismeDlg dialog(doc, frame->View(), m_pFrame);
    if (dialog.exec() == QDialog::Accepted && use.Open()) {
        m_pFrame->UpdateVueButtons(doc);
        m_pFrame->UpdateNotationControls(frame->View(), doc);
    }
}

void CZizarirDocManager::OnRetro()
{
    CChildFrame* frame = ActiveFrame();
    CZizarirDoc* doc = DocumentOf(frame);
    if (!doc)
        return;
    // Nothing follows the dialog, so Open() needs no test here; the use just holds the document
    // until the dialog returns.
    const DocumentUse use(*this, doc);
    CZizarirView* view = frame->View();
    RunRetroDialog(RetroWindow{doc, view, [view](const CRect& model) { view->ShowFromOrigin(model); }}, m_pFrame);
}

// Builds the document, then the generation service that writes into it, then hands the document
// its services. The returned pointer stays valid when m_entries grows, because the container holds
// owning pointers and not the entries themselves.
CZizarirDocManager::Entry* CZizarirDocManager::NewEntry()
{
    auto entry = std::make_unique<Entry>();
    entry->doc = std::make_unique<CZizarirDoc>();
    CZizarirDoc* doc = entry->doc.get();
    entry->generation = std::make_unique<GenerationService>(
        RunGenerationJob, [doc](GenerationResult& result) { ApplyGenerationResult(*doc, result); });
    QObject::connect(entry->generation.get(), &GenerationService::idleWorkStarting, doc, &CZizarirDoc::ReleaseIdleMemory);
    // A copy, since the generation service differs from one document to the next. Without a tool
    // supplied from outside, the documents share the manager's m_tool.
    DocumentServices services = m_services;
    services.generation = entry->generation.get();
    if (!services.tools)
        services.tools = &m_tool;
    doc->SetServices(services);
    m_entries.push_back(std::move(entry));
    return m_entries.back().get();
}

// Dropped entries are passed over, so a closed document that is still in use cannot be reached
// again through its windows or commands.
CZizarirDocManager::Entry* CZizarirDocManager::EntryOf(const CZizarirDoc* doc) const
{
    for (const auto& entry : m_entries)
        if (entry->doc.get() == doc && !entry->dropped)
            return entry.get();
    return nullptr;
}

// Marks the entry as closed and frees it at once if no call uses it. Callers without a
// DocumentUse, such as a failed new or open, must not touch the document afterwards.
void CZizarirDocManager::DropEntry(CZizarirDoc* doc)
{
    if (Entry* entry = EntryOf(doc)) {
        entry->dropped = true;
        if (entry->users == 0)
            FreeEntry(entry);
    }
    UpdateCommandState();
}

void CZizarirDocManager::FreeEntry(Entry* entry)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->get() == entry) {
            // Destroys the generation service, then the document. The iterator is invalid after
            // the erase, hence the break.
            m_entries.erase(it);
            break;
        }
    }
}

CZizarirDoc* CZizarirDocManager::OnFileNew()
{
    Entry* entry = NewEntry();
    CZizarirDoc* doc = entry->doc.get();
    // The counter advances even if the creation then fails, so a number is not reused: after
    // "Zizarir2" comes "Zizarir3".
    doc->SetTitle(QStringLiteral("Zizarir%1").arg(++m_nUntitled));
    if (!doc->OnNewDocument()) {
        DropEntry(doc);
        return nullptr;
    }
    CreateFrame(doc);
    doc->CheckpointOpened();
    return doc;
}

CZizarirDoc* CZizarirDocManager::OnFileOpen()
{
    QString path;
    if (!DoPromptFileName(path, kOpenTitle, true))
        return nullptr;
    return OpenDocumentFile(path);
}

// fileName goes in as the proposal and comes out as the choice; it is left unchanged when the
// method returns false.
bool CZizarirDocManager::DoPromptFileName(QString& fileName, const QString& title, bool open)
{
    if (!m_services.files)
        return false;
    const QString openFolder = GetOpenDirectory(m_services.profile);
    QString folder, name, extension;
    SplitPath(fileName, nullptr, &folder, &name, &extension);
    // A bare name, such as the "Zizarir1.duz" proposed for an untitled document, starts in the
    // remembered folder.
    if (folder.isEmpty())
        folder = openFolder;
    if (name.isEmpty() && extension.isEmpty()) {
        name = QStringLiteral("*");
        extension = QStringLiteral(".duz");
    }
    const QString proposal = folder + name + extension;
    const QString chosen = open ? m_services.files->ChooseFileToOpen(title, folder, kFilter)
                                : m_services.files->ChooseFileToSave(title, proposal, kFilter);
    if (chosen.isEmpty())
        return false;
    QString chosenFolder, chosenName, chosenExtension;
    SplitPath(chosen, nullptr, &chosenFolder, &chosenName, &chosenExtension);
    fileName = chosen;
    // A name typed without an extension receives the model's. OnFileSaveAs then replaces that
    // extension by ".duz", so "plan" is saved as "plan.duz".
    if (chosenExtension.isEmpty())
        fileName += MODEL_EXTENSION;
    // The folder is remembered after a choice, not after a cancel.
    SetOpenDirectory(chosenFolder, m_services.profile);
    return true;
}

CZizarirDoc* CZizarirDocManager::OpenDocumentFile(const QString& path)
{
    // A model already open is only brought forward: a second document on one file would
    // let two windows overwrite each other's saves.
    const QString key = FileKey(path);
    for (const auto& entry : m_entries) {
        // Without the test for an empty key, an empty path would match the first untitled
        // document.
        if (!entry->dropped && !key.isEmpty() && FileKey(entry->doc->GetPathName()) == key) {
            const QList<CChildFrame*> frames = FramesOf(entry->doc.get());
            if (!frames.isEmpty())
                m_pFrame->MdiArea()->setActiveSubWindow(frames.first());
            return entry->doc.get();
        }
    }

    Entry* entry = NewEntry();
    CZizarirDoc* doc = entry->doc.get();
    OpenProgress progress(m_pFrame, path);
    if (!doc->OnOpenDocument(path, progress.Report())) {
        // The document is freed here, as no use is held on it and no window has been created yet.
        DropEntry(doc);
        return nullptr;
    }
    progress.Begin(2);
    CreateFrame(doc);
    // With a recorded count of 3 the loop runs for i = 1 and 2, adding two windows to the one just
    // created. OnNewViewWindow works on the active document, which CreateFrame has just made this
    // one. Passing false avoids the tiling, which would undo the restored placements.
    const int count = m_pPlacements ? m_pPlacements->LoadViewCount(path) : 1;
    for (int i = 1; i < count; ++i)
        OnNewViewWindow(false);
    progress.End(2);
    // The first change notification derives the model and takes the first undo state.
    progress.Begin(3);
    doc->CheckpointOpened();
    progress.End(3);
    return doc;
}

bool CZizarirDocManager::OnFileSave(CZizarirDoc* doc)
{
    const DocumentUse use(*this, doc);
    if (!use.Open() || use->saving)
        return false;
    // Handed over before the saving flag is set; otherwise OnFileSaveAs would find it set and
    // refuse.
    if (doc->GetPathName().isEmpty())
        return OnFileSaveAs(doc);
    const FlagScope saving(use->saving);
    return doc->DoSave(doc->GetPathName(), true);
}

bool CZizarirDocManager::OnFileSaveAs(CZizarirDoc* doc)
{
    const DocumentUse use(*this, doc);
    if (!use.Open() || use->saving)
        return false;
    // Covers the file dialog too, so a save asked for while it is open is refused.
    const FlagScope saving(use->saving);
    QString name = doc->GetPathName().isEmpty() ? doc->GetTitle() + QStringLiteral(".duz") : doc->GetPathName();
    // The file dialog runs the event loop: the document may be closed meanwhile.
    if (!DoPromptFileName(name, kSaveAsTitle, false) || !use.Open())
        return false;
    QString folder, base, extension;
    SplitPath(name, nullptr, &folder, &base, &extension);
    if (extension == MODEL_EXTENSION)
        name = folder + base + QStringLiteral(".duz");
    // Saving over the file of another open document would leave two documents on it.
    const QString key = FileKey(name);
    // The document itself is left out, so saving over its own file is allowed.
    for (const auto& entry : m_entries) {
        if (!entry->dropped && entry->doc.get() != doc && FileKey(entry->doc->GetPathName()) == key) {
            if (UserPrompt* prompt = m_services.prompt)
                prompt->ShowMessage(QStringLiteral("Le fichier « %1 » est déjà ouvert dans une autre fenêtre.").arg(name),
                                    UserPrompt::Icon::Warning);
            return false;
        }
    }
    const bool saved = doc->DoSave(name, true);
    RetitleFrames(doc);
    return saved;
}

// True means that the close may go on, not that anything was saved: it is also the answer for an
// unmodified document, for No, and when there is no prompt to ask with.
bool CZizarirDocManager::SaveModified(CZizarirDoc* doc)
{
    const DocumentUse use(*this, doc);
    if (!use.Open())
        return false;
    if (!doc->IsModified() || !m_services.prompt)
        return true;
    const QString question = QStringLiteral("Enregistrer les modifications apportées à %1 ?").arg(doc->GetTitle());
    const UserPrompt::Answer answer = m_services.prompt->AskYesNoCancel(question);
    // Closed while the question was open: nothing is left to save or to close.
    if (!use.Open())
        return false;
    switch (answer) {
    // A failed save, or a cancelled file dialog for an untitled document, gives false and so stops
    // the close.
    case UserPrompt::Answer::Yes: return OnFileSave(doc);
    case UserPrompt::Answer::No: return true;
    default: return false;
    }
}

bool CZizarirDocManager::CloseDocument(CZizarirDoc* doc)
{
    // A close already under way (its question open) is not started again.
    const DocumentUse use(*this, doc);
    if (!use.Open() || use->closing)
        return false;
    const FlagScope closing(use->closing);
    if (!SaveModified(doc))
        return false;
    // FramesOf relies on the document's list of views, so the windows are collected before
    // OnCloseDocument.
    const QList<CChildFrame*> frames = FramesOf(doc);
    doc->OnCloseDocument();
    // OnFrameClosing returns at once while this is set. Otherwise closing these windows would
    // start the question and the close of the document over again.
    m_bClosingDocument = true;
    for (CChildFrame* frame : frames)
        frame->close();
    m_bClosingDocument = false;
    // The use above is still counted, so the entry is freed when this method returns and not here.
    DropEntry(doc);
    return true;
}

// Works in two passes: all questions first, then the closing. With A, B and C modified, Cancel at
// C leaves all three open, though A and B may have been saved.
bool CZizarirDocManager::CloseAll()
{
    // Each question runs the event loop: a document may close meanwhile, and is then
    // passed over.
    const QList<CZizarirDoc*> documents = Documents();
    // Entry i of uses belongs to documents[i]. The uses keep those pointers valid through both
    // passes, even if a document closes during a question.
    std::vector<std::unique_ptr<DocumentUse>> uses;
    for (CZizarirDoc* doc : documents)
        uses.push_back(std::make_unique<DocumentUse>(*this, doc));
    for (std::size_t i = 0; i < uses.size(); ++i) {
        if (uses[i]->Open() && ((*uses[i])->closing || !SaveModified(documents[qsizetype(i)])))
            return false;
    }
    for (std::size_t i = 0; i < uses.size(); ++i) {
        if (!uses[i]->Open())
            continue;
        // After the answer No the document is still marked as modified, and CloseDocument would
        // ask a second time.
        documents[qsizetype(i)]->SetModifiedFlag(false); // answered above
        CloseDocument(documents[qsizetype(i)]);
    }
    return true;
}

CChildFrame* CZizarirDocManager::OnNewViewWindow(bool tile)
{
    CZizarirDoc* doc = ActiveDocument();
    if (!doc)
        return nullptr;
    // Taken before CreateFrame, which makes the new window the active one.
    QMdiSubWindow* previous = m_pFrame->MdiArea()->activeSubWindow();
    CChildFrame* frame = CreateFrame(doc);
    if (tile) {
        // Tiling starts from the former window, which therefore stays active; the returned frame
        // is then not the active one.
        m_pFrame->MdiArea()->setActiveSubWindow(previous);
        m_pFrame->MdiArea()->tileSubWindows();
    }
    return frame;
}

CChildFrame* CZizarirDocManager::CreateFrame(CZizarirDoc* doc)
{
    // Must be computed before AttachView, after which FramesOf can count the new window.
    const bool first = FramesOf(doc).isEmpty();
    auto* frame = new CChildFrame(doc);
    m_pFrame->MdiArea()->addSubWindow(frame);
    doc->AttachView(frame->View());
    // The output tabs belong to the document, so further windows on it do not create them again.
    if (first && m_services.output)
        m_services.output->CreateTabs(doc, doc->GetTitle());
    connect(frame, &CChildFrame::closing, this, &CZizarirDocManager::OnFrameClosing);
    CZizarirView* view = frame->View();
    connect(view, &CZizarirView::mouseMoved, m_pFrame, &CMainFrame::ShowMousePosition);
    connect(view, &CZizarirView::toolStateChanged, this, &CZizarirDocManager::UpdateCommandState);
    connect(view, &CZizarirView::openModelRequested, this, [this](const QString& path) { OpenDocumentFile(path); },
            Qt::QueuedConnection);
    connect(view, &CZizarirView::notationChanged, this, [this, view, doc] {
        m_pFrame->UpdateNotationControls(view, doc);
        UpdateCommandState();
    });
    connect(view, &CZizarirView::viewMaskChanged, this, [this, view, doc] {
        m_pFrame->UpdateNotationControls(view, doc);
        RetitleFrames(doc);
    });
    // Queued: the thumbnail's menu is still closing when it asks.
    connect(view, &CZizarirView::openModelRequested, this, [this](const QString& path) { OpenDocumentFile(path); },
            Qt::QueuedConnection);
    view->SetPanes({m_pFrame->MldPane(), m_pFrame->SqlPane(), m_pFrame->PropertiesPane()});
    // These signals come from the document. Connecting them for a second window too would run the
    // handlers twice per change.
    if (first) {
        // A dialog or the properties pane may take its undo step without any gesture in
        // the window: "Annuler" and "Rétablir" follow the document itself.
        connect(doc, &CZizarirDoc::undoStateChanged, this, &CZizarirDocManager::UpdateCommandState);
        // The ribbon's zoom shows the zoom of the document's active window.
        connect(doc, &CZizarirDoc::zoomDisplayChanged, this, [this, doc](int percent, const QString& label) {
            if (ActiveDocument() != doc)
                return;
            CMFCRibbonBarZizarir* ribbon = m_pFrame->RibbonBar();
            // Without the blocker, setValue would call the constructor's slider handler. A slider
            // clamps values to its range, so a zoom outside it would come back altered and be
            // applied to the window.
            const QSignalBlocker block(ribbon->ZoomSlider());
            ribbon->ZoomSlider()->setValue(percent);
            ribbon->ZoomLabel()->setText(label);
        });
    }
    // The whole area, unless the model's record places the window below.
    frame->setGeometry(m_pFrame->MdiArea()->viewport()->rect());
    frame->show();
    view->OnInitialUpdate();
    // The n-th window opened on a file takes the n-th record kept of it.
    const QString path = doc->GetPathName();
    if (m_pPlacements && !path.isEmpty()) {
        // The new window is already attached and counted, so the first one gets index 1 and the
        // second gets 2.
        const int index = int(FramesOf(doc).size());
        frame->RestorePlacement(m_pPlacements->LoadPlacement(path, index), m_pPlacements->LoadVersion(path, index));
    }
    // Titled once the record gave the window its views.
    RetitleFrames(doc);
    m_pFrame->MdiArea()->setActiveSubWindow(frame);
    // Set directly as well, so that it does not depend on the activation signal being emitted.
    doc->SetActiveView(frame->View());
    UpdateCommandState();
    return frame;
}

// Runs when a window is about to close by itself. With other windows on the document, just this
// view leaves; the last window takes the document with it, after the question. Ignoring the event
// keeps the window open.
void CZizarirDocManager::OnFrameClosing(CChildFrame* frame, QCloseEvent* event)
{
    if (m_bClosingDocument)
        return; // the document is closing as a whole
    // A window whose document is no longer managed is allowed to close without a question.
    CZizarirDoc* doc = DocumentOf(frame);
    if (!doc)
        return;
    const QList<CChildFrame*> frames = FramesOf(doc);
    if (frames.size() > 1) {
        doc->PreCloseFrame(frame->View());
        RetitleFrames(doc);
        return;
    }
    // The last window: the document closes with it, unless a close is under way already.
    const DocumentUse use(*this, doc);
    if (use->closing) {
        event->ignore();
        return;
    }
    // Makes a CloseDocument or CloseAll that arrives during the question return false instead of
    // closing the document underneath it.
    const FlagScope closing(use->closing);
    if (!SaveModified(doc) || !use.Open()) {
        event->ignore();
        return;
    }
    // No window is closed here, unlike in CloseDocument: the last one is already closing, as the
    // event was not ignored.
    doc->OnCloseDocument();
    DropEntry(doc);
}

void CZizarirDocManager::RetitleFrames(CZizarirDoc* doc)
{
    // One window gets 0, meaning no number; three windows get 1, 2 and 3 in order of creation.
    const QList<CChildFrame*> frames = FramesOf(doc);
    // The windows are numbered only when there are several.
    for (qsizetype i = 0; i < frames.size(); ++i)
        frames.at(i)->OnUpdateFrameTitle(frames.size() > 1 ? int(i) + 1 : 0);
}

// The other windows are deactivated before the active one is set up. Qt passes null when no window
// is active: all are then deactivated and the method stops at the test on doc.
void CZizarirDocManager::OnFrameActivated(QMdiSubWindow* window)
{
    auto* active = qobject_cast<CChildFrame*>(window);
    for (QMdiSubWindow* w : m_pFrame->MdiArea()->subWindowList()) {
        auto* frame = qobject_cast<CChildFrame*>(w);
        if (frame && frame != active && DocumentOf(frame))
            frame->View()->OnActivateView(false);
    }
    CZizarirDoc* doc = DocumentOf(active);
    if (!doc)
        return;
    // The active view is set before the zoom display is refreshed, because the ribbon shows the
    // zoom of the document's active window.
    doc->SetActiveView(active->View());
    active->View()->OnActivateView(true);
    doc->UpdateZoomDisplay(nullptr);
    // The settings pane follows the active window, with that model's groups.
    if (m_services.properties)
        m_services.properties->ShowDocument(doc);
    UpdateCommandState();
}

CZizarirDoc* CZizarirDocManager::ActiveDocument() const
{
    return DocumentOf(m_pFrame->MdiArea()->activeSubWindow());
}

CChildFrame* CZizarirDocManager::ActiveFrame() const
{
    return qobject_cast<CChildFrame*>(m_pFrame->MdiArea()->activeSubWindow());
}

QList<CZizarirDoc*> CZizarirDocManager::Documents() const
{
    QList<CZizarirDoc*> docs;
    for (const auto& entry : m_entries)
        if (!entry->dropped)
            docs.append(entry->doc.get());
    return docs;
}

QList<CChildFrame*> CZizarirDocManager::FramesOf(const CZizarirDoc* doc) const
{
    QList<CChildFrame*> frames;
    // Creation order does not change with activation, which keeps the title numbers and the
    // placement indexes steady.
    for (QMdiSubWindow* window : m_pFrame->MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        // A window counts while its view is still among the document's views, so one that has been
        // detached but not yet destroyed is left out. The document is read here and must still
        // exist.
        auto* frame = qobject_cast<CChildFrame*>(window);
        if (frame && frame->Document() == doc && frame->View() && doc->Views().contains(frame->View()))
            frames.append(frame);
    }
    return frames;
}

CZizarirDoc* CZizarirDocManager::DocumentOf(QMdiSubWindow* window) const
{
    auto* frame = qobject_cast<CChildFrame*>(window);
    if (!frame)
        return nullptr;
    // The window's pointer is compared with the managed documents and not followed, so a window
    // left over from a dropped document gives null.
    const Entry* entry = EntryOf(frame->Document());
    return entry ? entry->doc.get() : nullptr;
}
