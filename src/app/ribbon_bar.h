#pragma once
// The ribbon of the main window: the quick-access bar, the tab row (the "Fichier" button
// of its menu bar, the category tab, the "Style" menu and the About button) and the panels
// of the category "Zizarir". Every control is bound to the action of its command id and
// carries that id in its "commandId" property.
#include <QHash>
#include <QStringList>
#include <QWidget>

class QAction;
class QCheckBox;
class QHBoxLayout;
class QTimer;
class QLabel;
class QMenu;
class QMenuBar;
class QSlider;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QWidgetAction;

class CMFCRibbonBarZizarir : public QWidget {
    Q_OBJECT
public:
    // `actions` maps every command id of the action table to its action.
    CMFCRibbonBarZizarir(const QHash<int, QAction*>& actions, QWidget* parent = nullptr);

    QMenuBar* ApplicationMenuBar() const { return m_pApplicationMenuBar; }
    QMenu* FileMenu() const { return m_pFileMenu; }
    QMenu* RecentMenu() const { return m_pRecentMenu; }
    QMenu* VueMenu() const { return m_pVueMenu; }
    QTabBar* CategoryTabs() const { return m_pTabs; }
    // The panels of the category "Zizarir", side by side.
    QWidget* CategoryPage() const;
    QWidget* QuickAccessBar() const { return m_pQuickAccess; }
    // The panels of the category, in order, named by their captions.
    QList<QWidget*> Panels() const { return m_panels; }
    QStringList PanelCaptions() const;
    // The control of a command in the panels or the tab row (not the quick-access bar).
    QWidget* Control(int commandId) const { return m_controls.value(commandId, nullptr); }
    QSlider* ZoomSlider() const { return m_pZoomSlider; }
    QLabel* ZoomLabel() const { return m_pZoomLabel; }

    // The picture of a large button, by its number in the notation pictures.
    void SetLargeImage(int commandId, int index);
    int LargeImage(int commandId) const;

    // Folds panels into single buttons until the ribbon fits `width`.
    void FoldToWidth(int width);
    bool IsFolded(const QString& caption) const;

    // The button "Nouvelle version disponible" at the end of the tab row, blinking once a
    // second from then on; added once.
    void ShowNewVersionButton();
    QToolButton* NewVersionButton() const { return m_pNewVersionButton; }

    // The "Documents récents" entries, newest first.
    void SetRecentFiles(const QStringList& paths);

Q_SIGNALS:
    void recentFileChosen(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A panel and the button it folds into, whose menu holds its commands.
    struct Fold {
        QWidget* panel;
        QToolButton* button;
        QMenu* menu;
    };
    // Appends commands to the menu of the panel added last (0: a separator).
    void FoldMenu(const QList<int>& commandIds);
    // The zoom slider and its buttons, for the menu of the folded "Affichage".
    QWidgetAction* ZoomRowAction(QMenu* menu);
    QWidget* BuildTabRow();
    QWidget* BuildQuickAccess();
    void BuildFileMenu();
    QWidget* AddPanel(QWidget* page, const QString& caption);
    QToolButton* LargeButton(int commandId, QWidget* parent);
    QToolButton* SmallButton(int commandId, QWidget* parent, bool withText);
    QCheckBox* CheckBox(int commandId, QWidget* parent);
    QMenu* MenuOf(const QList<int>& commandIds, QWidget* parent);
    void Register(int commandId, QWidget* control);
    QAction* ActionOf(int commandId) const { return m_actions.value(commandId, nullptr); }

    QHash<int, QAction*> m_actions;
    QHash<int, QWidget*> m_controls;
    QHash<int, int> m_largeImages;
    QList<QWidget*> m_panels;
    QList<Fold> m_folds;
    QMenuBar* m_pApplicationMenuBar = nullptr;
    QMenu* m_pFileMenu = nullptr;
    QMenu* m_pRecentMenu = nullptr;
    QMenu* m_pVueMenu = nullptr;
    QTabBar* m_pTabs = nullptr;
    QStackedWidget* m_pPages = nullptr;
    QWidget* m_pQuickAccess = nullptr;
    QSlider* m_pZoomSlider = nullptr;
    QLabel* m_pZoomLabel = nullptr;
    QHBoxLayout* m_pTabRowLayout = nullptr;
    QToolButton* m_pNewVersionButton = nullptr;
    QTimer* m_pBlinkTimer = nullptr;
    int m_nBlinkState = 0;
};
