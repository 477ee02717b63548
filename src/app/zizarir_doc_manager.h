#pragma once
// The open documents and their windows: new, open (from the file dialog, the recent files
// or the command line), save, save as and close. Each file is open at most once: opening
// it again activates its window. A model reopens with as many windows as it had when it
// was last closed. Each document gets its services and its own generation service.
#include <QObject>

#include <memory>
#include <vector>

#include "model/services/document_services.h"
#include "model/tool_choice.h"

class CChildFrame;
class CMainFrame;
class CZizarirDoc;
class GenerationService;
class PlacementStore;
class QCloseEvent;
class QMdiSubWindow;
class RecentFileList;

class CZizarirDocManager : public QObject {
    Q_OBJECT
public:
    // `services` holds what every document shares (prompt, files, profile…); the manager
    // adds each document's generation service, and the one current tool of all models.
    CZizarirDocManager(CMainFrame* frame, const DocumentServices& services, PlacementStore* placements,
                       RecentFileList* recentFiles, QObject* parent = nullptr);
    ~CZizarirDocManager() override;

    CZizarirDoc* OnFileNew();
    CZizarirDoc* OnFileOpen();
    // Asks for a model file in the remembered folder on "*.duz": true when confirmed, with
    // the chosen path in `fileName` (".Duz" added to a name without extension).
    bool DoPromptFileName(QString& fileName, const QString& title, bool open);
    // Opens the file, or activates the window of the document already showing it. Null
    // when it could not be read (the document has said why).
    CZizarirDoc* OpenDocumentFile(const QString& path);
    bool OnFileSave(CZizarirDoc* doc);
    bool OnFileSaveAs(CZizarirDoc* doc);
    // Closes the document with all its windows, after the save question when it changed;
    // false when the user cancelled.
    bool CloseDocument(CZizarirDoc* doc);
    // One more window on the active document; with `tile`, the previously active window
    // stays active and the windows are tiled.
    CChildFrame* OnNewViewWindow(bool tile = false);
    // Before the main window closes: the save questions, then every document closes.
    // False when the user cancelled.
    bool CloseAll();

    // The commands on the active document; nothing without one.
    void OnSaveActive();
    void OnSaveActiveAs();
    void OnCloseActive();
    void OnPrintDirect();
    void OnPrintSetup();
    // The dialogs of the document's settings: the free types, the script complements and the
    // custom database profile edit a copy and write it back on OK; the urbanisation views
    // then refresh the ribbon's "Vue" drop-down.
    void OnTypesLibres();
    void OnComplementsScript();
    void OnSgbdPerso();
    void OnVuesUrbanisme();
    void OnRetro();

    CZizarirDoc* ActiveDocument() const;
    CChildFrame* ActiveFrame() const;
    QList<CZizarirDoc*> Documents() const;
    QList<CChildFrame*> FramesOf(const CZizarirDoc* doc) const;
    CZizarirDoc* DocumentOf(QMdiSubWindow* window) const;

private:
    struct Entry;
    // A call that uses a document across a question, a dialog or a save: the document stays
    // alive until the last such call returns, even when it is closed meanwhile.
    class DocumentUse;
    Entry* NewEntry();
    Entry* EntryOf(const CZizarirDoc* doc) const;
    // The document closed: it leaves the list at once, and is freed once no call uses it.
    void DropEntry(CZizarirDoc* doc);
    void FreeEntry(Entry* entry);
    CChildFrame* CreateFrame(CZizarirDoc* doc);
    void OnFrameClosing(CChildFrame* frame, QCloseEvent* event);
    // Yes saves, No goes on, Cancel stops; true to go on.
    bool SaveModified(CZizarirDoc* doc);
    void RetitleFrames(CZizarirDoc* doc);
    // A window comes forward: its view becomes the document's active one, the others of
    // the area are deactivated, and the ribbon's zoom follows.
    void OnFrameActivated(QMdiSubWindow* window);
    // Connects the actions of the rows that the manager or the active window carries out.
    void ConnectActions();
    // After a change of the active window or of what it shows: a tool it does not allow
    // gives way to the select tool, then the ribbon follows.
    void UpdateCommandState();

    CMainFrame* m_pFrame;
    DocumentServices m_services;
    ToolChoice m_tool;
    PlacementStore* m_pPlacements;
    RecentFileList* m_pRecentFiles;
    std::vector<std::unique_ptr<Entry>> m_entries;
    int m_nUntitled = 0;
    bool m_bClosingDocument = false;
};
