#pragma once
// The program's one top-level window: the ribbon, the diagram windows in a multiple-
// document area, the status bar and the three docked panes "MLD" (bottom), "LDD" (right)
// and "Propriétés" (left). It sizes itself to the screen, applies and remembers the look,
// shows the pointer position, keeps the ribbon's "Vue" drop-down and notation pictures in
// step with the active window, and writes the list of open files when it closes.
#include <QHash>
#include <QMainWindow>

#include <functional>

#include "platform/geometry.h"

class CMFCRibbonBarZizarir;
class COutputWndMLD;
class COutputWndSQL;
class CPropertiesWnd;
class CZizarirDoc;
class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class SettingsProfile;
class ViewContext;

// One entry of the "Vue" drop-down: the view's number (0 for "Globale"), its command and
// its name (empty for "Globale").
struct BoutonVue {
    QAction* pBouton = nullptr;
    int nNumero = 0;
    int nCommande = 0;
    QString strNom;
};

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The look comes from the profile ("Workspace", "ApplicationLook", 210 by default).
    explicit CMainFrame(SettingsProfile* profile, QWidget* parent = nullptr);
    ~CMainFrame() override;

    QAction* Action(int commandId) const { return m_actions.value(commandId, nullptr); }
    CMFCRibbonBarZizarir* RibbonBar() const { return m_pRibbon; }
    QMdiArea* MdiArea() const { return m_pMdiArea; }
    QDockWidget* MldPane() const { return m_pMldPane; }
    QDockWidget* SqlPane() const { return m_pSqlPane; }
    QDockWidget* PropertiesPane() const { return m_pPropertiesPane; }
    // The settings grid inside the "Propriétés" dock.
    CPropertiesWnd* Properties() const { return m_pProperties; }
    // The output panes inside the "MLD" and "LDD" docks.
    COutputWndMLD* OutputMLD() const { return m_pOutputMLD; }
    COutputWndSQL* OutputSQL() const { return m_pOutputSQL; }
    QLabel* StatusText() const { return m_pStatusText; }
    QLabel* PositionText() const { return m_pPositionText; }

    // The pointer's position in model units, from the diagram window under it.
    void ShowMousePosition(const CPoint& pt);

    // The look: one of the ids 205 to 219 (another value, read from the profile, keeps the
    // current palette); written back to the profile as it is.
    void OnApplicationLook(int id);
    int AppLook() const { return m_nAppLook; }

    // The "Vue" drop-down lists "Globale" and the document's urbanisation views.
    void UpdateVueButtons(CZizarirDoc* doc);
    const QList<BoutonVue>& VueButtons() const { return m_boutonsVues; }
    // The notation pictures from the document's settings and the window's views; true
    // when a picture changed (and the ribbon was redrawn).
    bool UpdateNotationControls(ViewContext* view, CZizarirDoc* doc);

    // Enables and ticks the commands from the state of the active document and window;
    // changes nothing else.
    void UpdateActions();
    // The ribbon's tool buttons: enabled with a model open, in the presentations where the
    // tool applies and once the tool exists; ticked for the current tool.
    void UpdateToolActions(const ViewContext* view, const CZizarirDoc* doc);

    // Commands of the window itself.
    // "Organiser": the windows dialog, to activate or close diagram windows.
    void OnWindowManager();
    // F6 and Shift+F6: the focus to the next or previous of the model's window and the panes.
    void FocusNextPane(bool forward);
    // The pane check boxes ("Propriétés", "MLD textuel", "Script LDD"): the pane shows when
    // its box is ticked.
    void ShowPane(int commandId);

    // Writes the paths of the documents of the open windows, active first, to the profile
    // ("UsedList", "OpenList").
    void SaveOpenList();

    // Asked before the window closes (the documents' save questions); false keeps it open.
    void SetCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }
    // The document of a diagram window, for the open list and the commands.
    void SetDocumentOf(std::function<CZizarirDoc*(QMdiSubWindow*)> documentOf) { m_documentOf = std::move(documentOf); }
    // The window state of a diagram window (its views mask), for the "Vue" button.
    void SetViewOf(std::function<ViewContext*(QMdiSubWindow*)> viewOf) { m_viewOf = std::move(viewOf); }

Q_SIGNALS:
    // The "Vue" drop-down changed the views a window shows.
    void viewMaskChanged(QMdiSubWindow* window);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The frame's geometry and the panes' layout, kept in the profile between runs.
    void SaveWorkspace();
    void RestoreWorkspace();
    void CreateActions();
    void CreateDockingWindows();
    void CreateStatusBar();
    void OnVueCommand(int commandId);
    QDockWidget* PaneOf(int commandId) const;

    SettingsProfile* m_pProfile;
    int m_nAppLook = 210;
    QHash<int, QAction*> m_actions;
    CMFCRibbonBarZizarir* m_pRibbon = nullptr;
    QMdiArea* m_pMdiArea = nullptr;
    QDockWidget* m_pMldPane = nullptr;
    QDockWidget* m_pSqlPane = nullptr;
    QDockWidget* m_pPropertiesPane = nullptr;
    CPropertiesWnd* m_pProperties = nullptr;
    COutputWndMLD* m_pOutputMLD = nullptr;
    COutputWndSQL* m_pOutputSQL = nullptr;
    QLabel* m_pStatusText = nullptr;
    QLabel* m_pPositionText = nullptr;
    QList<BoutonVue> m_boutonsVues;
    std::function<bool()> m_closeGuard;
    std::function<CZizarirDoc*(QMdiSubWindow*)> m_documentOf;
    std::function<ViewContext*(QMdiSubWindow*)> m_viewOf;
};
