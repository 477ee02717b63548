/*
 * Builds the main window around a multiple-document area and keeps its commands in step with the
 * active diagram window. Actions are made first, from a table, and shared by the ribbon and the
 * shortcuts through m_actions, keyed by command id. The window reaches documents and views through
 * the callbacks m_documentOf and m_viewOf, and does without them while they are unset. A change of
 * active window refreshes the view menu, the notation pictures and, through UpdateActions, what is
 * enabled and checked. The look, the layout and the list of open documents are kept between runs
 * when a profile was given.
 */
#include "app/main_frame.h"
#include "view/tools.h"
#include "view/view_tools.h"
#include "view/zizarir_view.h"
#include "view/view_command_state.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>

#include <memory>

#include "app/action_table.h"
#include "app/output_wnd_mld.h"
#include "app/output_wnd_sql.h"
#include "app/properties_pane.h"
#include "app/ribbon_bar.h"
#include "app/ribbon_icons.h"
#include "app/settings_profile.h"
#include "model/services/view_context.h"
#include "model/une_vue_urbanisme.h"
#include "model/zizarir_doc.h"

namespace {

const QString kApplicationLook = QStringLiteral("ApplicationLook");
// The main window's size and place, and where its panes are docked.
const QString kFrameGeometry = QStringLiteral("/MainFrame/Geometry");
const QString kFrameState = QStringLiteral("/MainFrame/State");
// restoreState refuses a state saved under another number, so raising it discards the layouts
// users have saved.
constexpr int kFrameStateVersion = 1;
constexpr int kDefaultLook = cmd::ID_VIEW_APPLOOK_VS_2008;
// The status bar reserves room for this many letters "I" in the pointer position.
constexpr int kPositionLetters = 77;

// The style is created just to read its palette and is freed on return. An unknown style name
// gives a default palette.
QPalette StandardPalette(const QString& styleName)
{
    const std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
    return style ? style->standardPalette() : QPalette();
}

// Starts from Fusion's palette and changes three roles, so the text and base colours remain
// Fusion's.
QPalette LightPalette(QColor window, QColor button, QColor highlight)
{
    QPalette palette = StandardPalette(QStringLiteral("Fusion"));
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::Highlight, highlight);
    return palette;
}

QPalette DarkPalette()
{
    QPalette palette;
    const QColor text(0xEE, 0xEE, 0xEE);
    const QColor disabled(0x80, 0x80, 0x80);
    palette.setColor(QPalette::Window, QColor(0x3A, 0x3A, 0x3E));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2E));
    palette.setColor(QPalette::AlternateBase, QColor(0x33, 0x33, 0x38));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x48, 0x48, 0x4E));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, QColor(0x48, 0x48, 0x4E));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Highlight, QColor(0x5A, 0x80, 0xC8));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0xB0, 0xB0, 0xB0));
    // setColor without a group sets the colour for each group, the disabled one included, so the
    // grey has to come after the colours above or it would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

} // namespace

// The order matters: the ribbon and the panes use the actions, RestoreWorkspace needs the panes,
// and OnApplicationLook and UpdateActions look actions up in m_actions. `profile` may be null: the
// look is then not read, and neither look nor layout is saved.
CMainFrame::CMainFrame(SettingsProfile* profile, QWidget* parent)
    : QMainWindow(parent)
    , m_pProfile(profile)
{
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QStringLiteral("Zizarir"));
    if (m_pProfile)
        m_nAppLook = m_pProfile->ReadInt(kWorkspaceSection, kApplicationLook, kDefaultLook);

    // At first start the window takes the whole work area, maximised where a window manager
    // does that, and sized to it where none does; a placement kept from an earlier run
    // replaces this below.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.topLeft());
        resize(area.size());
        setWindowState(windowState() | Qt::WindowMaximized);
    }

    CreateActions();
    m_pRibbon = new CMFCRibbonBarZizarir(m_actions, this);
    setMenuWidget(m_pRibbon);

    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_pMdiArea->setAccessibleName(QStringLiteral("Modèles"));
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    // The clipboard keys and Suppr act on the diagram only: with the focus in a pane they stay
    // the pane's own (copying its text, deleting nothing of the model).
    for (int id : {cmd::ID_EDIT_CUT_ZIZARIR, cmd::ID_EDIT_COPY_ZIZARIR, cmd::ID_EDIT_PASTE_ZIZARIR,
                   cmd::ID_SELECT_EFFACER_ZIZARIR}) {
        QAction* action = m_actions.value(id);
        // CreateActions attached the action to the whole window. Left there, the narrower shortcut
        // context would still cover each child of the window, panes included.
        removeAction(action);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_pMdiArea->addAction(action);
    }
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        // `window` is null when no model window is active any more. The menu and pictures then
        // stay as they were, while UpdateActions disables what needs a document.
        if (window && m_documentOf && m_viewOf) {
            CZizarirDoc* doc = m_documentOf(window);
            UpdateVueButtons(doc);
            UpdateNotationControls(m_viewOf(window), doc);
        }
        // The pointer's position belongs to a model window: with none left, it goes.
        if (!window && m_pMdiArea->subWindowList().isEmpty())
            m_pPositionText->clear();
        UpdateActions();
    });

    CreateStatusBar();
    CreateDockingWindows();
    // restoreState finds the panes by object name, so they must exist by now; it also replaces the
    // sizes CreateDockingWindows gave them.
    RestoreWorkspace();
    OnApplicationLook(m_nAppLook);
    // "Coller" follows what the clipboard holds, whoever filled it.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::UpdateActions);
    UpdateActions();
    m_pStatusText->setText(QStringLiteral("Prêt"));
}

CMainFrame::~CMainFrame() = default;

// Makes an action for each row of the table. The lambda of a window command keeps a pointer to the
// slot inside its row, so the table has to live as long as the actions. Other methods use
// m_actions.value(id) without a null test: a command they name must have a row.
void CMainFrame::CreateActions()
{
    for (const ActionRow& row : ActionTable()) {
        auto* action = new QAction(CommandIcon(row.id), row.text, this);
        action->setObjectName(QStringLiteral("action%1").arg(row.id));
        action->setProperty("commandId", row.id);
        action->setCheckable(row.checkable);
        if (!row.shortcut.isEmpty()) {
            QList<QKeySequence> keys;
            // Alternatives are separated by a bar: "Ctrl+Y|Ctrl+Shift+Z" gives one action two
            // shortcuts.
            for (const QString& key : row.shortcut.split(QLatin1Char('|')))
                keys.append(QKeySequence(key));
            action->setShortcuts(keys);
        }
        // The Edition buttons show a picture only; their text is their tooltip.
        action->setToolTip(PlainText(row.text));
        action->setEnabled(row.available);
        // The window's own commands; the document manager and the application connect theirs.
        if (const auto* slot = std::get_if<FrameSlot>(&row.handler))
            connect(action, &QAction::triggered, this, [this, slot] { (*slot)(*this); });
        m_actions.insert(row.id, action);
        addAction(action); // shortcuts work wherever the focus is in the window
    }
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    m_pStatusText = new QLabel(bar);
    m_pStatusText->setObjectName(QStringLiteral("statusPane1"));
    // The width is measured in the label's own font, so the reserved room follows the user's font
    // size.
    m_pStatusText->setMinimumWidth(m_pStatusText->fontMetrics().horizontalAdvance(QString(kPositionLetters, QLatin1Char('I'))));
    bar->addWidget(m_pStatusText, 1);
    m_pPositionText = new QLabel(bar);
    m_pPositionText->setObjectName(QStringLiteral("statusPane2"));
    m_pPositionText->setMinimumWidth(m_pPositionText->fontMetrics().horizontalAdvance(QString(kPositionLetters, QLatin1Char('I'))));
    // A permanent widget stays on the right and is not covered by the bar's temporary messages,
    // unlike the text pane added above.
    bar->addPermanentWidget(m_pPositionText);
}

void CMainFrame::CreateDockingWindows()
{
    const auto makePane = [this](const QString& caption, const QString& objectName, QWidget* spot,
                                 Qt::DockWidgetArea area, QSize size) {
        auto* dock = new QDockWidget(caption, this);
        // The name is the pane's key in the saved layout: renaming it loses the place a user gave
        // the pane.
        dock->setObjectName(objectName);
        dock->setAccessibleName(caption);
        dock->setAllowedAreas(Qt::AllDockWidgetAreas);
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                          QDockWidget::DockWidgetFloatable);
        spot->setParent(dock);
        // Half the suggested size is the smallest the pane can be dragged to: 330 by 200 allows
        // 165 by 100.
        spot->setMinimumSize(size / 2);
        dock->setWidget(spot);
        addDockWidget(area, dock);
        return dock;
    };
    m_pOutputMLD = new COutputWndMLD(this);
    m_pOutputSQL = new COutputWndSQL(this);
    m_pMldPane = makePane(QStringLiteral("MLD"), QStringLiteral("paneMLD"), m_pOutputMLD, Qt::BottomDockWidgetArea,
                          QSize(100, 200));
    m_pSqlPane = makePane(QStringLiteral("LDD"), QStringLiteral("paneLDD"), m_pOutputSQL, Qt::RightDockWidgetArea,
                          QSize(330, 100));
    m_pProperties = new CPropertiesWnd(this);
    m_pProperties->SetStatusBar(statusBar());
    m_pPropertiesPane = makePane(QStringLiteral("Propriétés"), QStringLiteral("paneProprietes"), m_pProperties,
                                 Qt::LeftDockWidgetArea, QSize(330, 200));
    // "Masquer" in a pane's menu hides the pane.
    connect(m_pOutputMLD, &COutputWndBase::hideRequested, m_pMldPane, &QWidget::hide);
    connect(m_pOutputSQL, &COutputWndBase::hideRequested, m_pSqlPane, &QWidget::hide);
    // Starting sizes for a first run, in pixels: widths for the side panes, then a height for the
    // bottom one.
    resizeDocks({m_pSqlPane, m_pPropertiesPane}, {330, 260}, Qt::Horizontal);
    resizeDocks({m_pMldPane}, {160}, Qt::Vertical);

    // The pane check boxes show a pane when hidden and hide it when shown.
    for (int id : {cmd::ID_PROPRIETE, cmd::ID_MLD_TEXTUEL, cmd::ID_SQL}) {
        QAction* action = m_actions.value(id);
        QDockWidget* pane = PaneOf(id);
        action->setChecked(true);
        // The signal also reports false when a pane is merely covered by another tab, so its
        // argument is not used. isHidden tells whether the pane itself was hidden, and the box
        // stays checked for a covered one.
        connect(pane, &QDockWidget::visibilityChanged, action, [action, pane] {
            action->setChecked(!pane->isHidden());
        });
    }
}

// Gives the pane a check box command stands for, or null for another command, which ShowPane then
// ignores.
QDockWidget* CMainFrame::PaneOf(int commandId) const
{
    switch (commandId) {
    case cmd::ID_PROPRIETE: return m_pPropertiesPane;
    case cmd::ID_MLD_TEXTUEL: return m_pMldPane;
    case cmd::ID_SQL: return m_pSqlPane;
    default: return nullptr;
    }
}

void CMainFrame::ShowPane(int commandId)
{
    // A click toggles the action before it is triggered, so isChecked is already the state wanted.
    // The visibility signal then sets the same mark again, which does not trigger the action a
    // second time.
    if (QDockWidget* pane = PaneOf(commandId))
        pane->setVisible(m_actions.value(commandId)->isChecked());
}

void CMainFrame::ShowMousePosition(const CPoint& pt)
{
    m_pPositionText->setText(QStringLiteral("x=%1  y=%2").arg(pt.x).arg(pt.y));
}

// Applies a look, marks its action and stores the id. The constructor calls it with the remembered
// id, so that an unknown one can arrive here.
void CMainFrame::OnApplicationLook(int id)
{
    // Override cursors are stacked: each path must reach the restore at the end, so an early
    // return here would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_nAppLook = id;
    using namespace cmd;
    QString styleName = QStringLiteral("Fusion");
    QPalette palette;
    bool keepPalette = false;
    switch (id) {
    case ID_VIEW_APPLOOK_VS_2008:
        palette = StandardPalette(styleName);
        break;
    case ID_VIEW_APPLOOK_OFF_2007_BLUE:
        palette = LightPalette(QColor(0xDC, 0xE7, 0xF5), QColor(0xE6, 0xEE, 0xF8), QColor(0x3D, 0x6F, 0xB4));
        break;
    case ID_VIEW_APPLOOK_OFF_2007_BLACK:
        palette = DarkPalette();
        break;
    case ID_VIEW_APPLOOK_OFF_2007_SILVER:
        palette = LightPalette(QColor(0xE6, 0xE7, 0xEB), QColor(0xEE, 0xEF, 0xF2), QColor(0x70, 0x80, 0x98));
        break;
    case ID_VIEW_APPLOOK_OFF_2007_AQUA:
        palette = LightPalette(QColor(0xDA, 0xF1, 0xF3), QColor(0xE4, 0xF6, 0xF7), QColor(0x23, 0x96, 0xA6));
        break;
    case ID_VIEW_APPLOOK_WINDOWS_7:
        // No palette is chosen here: it is taken from the style once that has been created below.
        styleName = QStringLiteral("Windows");
        break;
    default:
        // A value from elsewhere: the current style and palette stay.
        keepPalette = true;
        break;
    }
    if (!keepPalette) {
        // A style this Qt build lacks gives null: the current style stays and only the palette
        // changes. The application takes ownership of the style it is given.
        if (QStyle* style = QStyleFactory::create(styleName)) {
            if (id == ID_VIEW_APPLOOK_WINDOWS_7)
                palette = style->standardPalette();
            QApplication::setStyle(style);
        }
        // Set after the style, because a change of style can put the palette back to its defaults.
        QApplication::setPalette(palette);
    }
    for (const ActionRow& row : ActionTable()) {
        // Nothing groups these actions, so exclusivity is kept by hand: the one whose id is the
        // current look is checked, the others in the range are cleared.
        if (row.id >= 205 && row.id <= 219)
            m_actions.value(row.id)->setChecked(row.id == m_nAppLook);
    }
    if (m_pProfile)
        m_pProfile->WriteInt(kWorkspaceSection, kApplicationLook, id);
    QApplication::restoreOverrideCursor();
}

// Rebuilds the "Vue" drop-down for `doc`: "Globale", then an entry for each urbanisation view
// while command ids last. A null document leaves the menu as it was.
void CMainFrame::UpdateVueButtons(CZizarirDoc* doc)
{
    if (!doc)
        return;
    // m_boutonsVues points to actions the menu owns and deletes in clear(), so the two are always
    // emptied together.
    m_boutonsVues.clear();
    QMenu* menu = m_pRibbon->VueMenu();
    menu->clear();
    const auto add = [this, menu](int number, int command, const QString& name) {
        QAction* item = menu->addAction(number == 0 ? QStringLiteral("Globale") : name);
        item->setCheckable(true);
        item->setProperty("commandId", command);
        connect(item, &QAction::triggered, this, [this, command] { OnVueCommand(command); });
        m_boutonsVues.append(BoutonVue{item, number, command, name});
    };
    add(0, cmd::ID_VUE_GLOBALE, QString());
    menu->addSeparator();
    int command = cmd::ID_VUE_PREMIERE;
    for (const CUneVueUrbanisme* vue : doc->m_vuesUrbanisme) {
        // Commands are handed out in sequence from ID_VUE_PREMIERE to ID_VUE_DERNIERE; views
        // beyond that range get no entry.
        if (command > cmd::ID_VUE_DERNIERE)
            break;
        add(vue->nNumero, command++, vue->strNom);
    }
    // The marks show the active window's views whenever the drop-down opens.
    disconnect(menu, &QMenu::aboutToShow, this, nullptr);
    // The handler of the previous rebuild was dropped just above; otherwise one more would run for
    // each rebuild. The mask is read when the menu opens, so the marks need no update in between.
    // With no active window, m_viewOf receives null.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        ViewContext* view = m_viewOf ? m_viewOf(m_pMdiArea->activeSubWindow()) : nullptr;
        const int mask = view ? view->m_nMasqueVues : 1;
        for (const BoutonVue& b : m_boutonsVues) {
            // Bit 0 stands for "Globale" and bit n for view n. A mask of 10 (binary 1010) marks
            // views 1 and 3; a mask of 0 counts as "Globale", as does one with bit 0 set.
            const bool shown = b.nNumero == 0 ? (mask == 0 || (mask & 1)) : (mask & (1 << b.nNumero)) != 0;
            b.pBouton->setChecked(shown);
        }
    });
    UpdateActions();
}

// Toggles one view in the active window's mask, then refreshes the pictures and the drawing and
// announces the change. A command without an entry in m_boutonsVues does nothing.
void CMainFrame::OnVueCommand(int commandId)
{
    QMdiSubWindow* window = m_pMdiArea->activeSubWindow();
    ViewContext* view = m_viewOf ? m_viewOf(window) : nullptr;
    if (!view)
        return;
    for (const BoutonVue& b : m_boutonsVues) {
        // The number becomes a shift of an int: 30 is the highest that stays clear of the sign
        // bit.
        if (b.nCommande != commandId || b.nNumero < 0 || b.nNumero > 30)
            continue;
        // Choosing a view switches "Globale" off: from mask 1, view 2 gives 1 ^ 4 = 5, then 4 once
        // bit 0 is cleared.
        int mask = view->m_nMasqueVues ^ (1 << b.nNumero);
        if (commandId != cmd::ID_VUE_GLOBALE && (mask & ~1))
            mask &= ~1;
        // The mask is never left empty. Choosing view 2 again gives 4 ^ 4 = 0, which becomes 1, so
        // "Globale" returns; choosing "Globale" when it is alone likewise leaves it on.
        view->m_nMasqueVues = mask == 0 ? 1 : mask;
        UpdateNotationControls(view, m_documentOf ? m_documentOf(window) : nullptr);
        view->InvalidateAllElements();
        Q_EMIT viewMaskChanged(window);
        return;
    }
}

// Sets the large pictures of four ribbon buttons to match the document's notations and the
// window's mask. True when a picture changed, false also when the view or document is null.
bool CMainFrame::UpdateNotationControls(ViewContext* view, CZizarirDoc* doc)
{
    if (!view || !doc)
        return false;
    const int mcdNotation = doc->m_settings.AfficherFlecheSiDF;
    // Notations 0, 1 and 2 give images 19, 20 and 21; another value gives -1.
    const int mcdImage = mcdNotation >= 0 && mcdNotation <= 2 ? 19 + mcdNotation : -1;
    const int umlImage = doc->m_settings.AffichageUMLSimplifie ? 23 : 22;
    const int mldImage = doc->m_settings.ArcFormatLienMLD != 0 ? 25 : 24;
    const int mask = view->m_nMasqueVues;
    const int vueImage = mask == 0 || (mask & 1) ? 28 : 29;

    bool changed = false;
    using namespace cmd;
    for (const auto& [id, image] : {std::pair{ID_MCD, mcdImage}, std::pair{ID_UML, umlImage},
                                    std::pair{ID_MLD, mldImage}, std::pair{ID_EDIT_VUE_ACTIVE, vueImage}}) {
        // Comparing first avoids a repaint of the ribbon when the active window changes but the
        // notations are the same.
        if (m_pRibbon->LargeImage(id) == image)
            continue;
        m_pRibbon->SetLargeImage(id, image);
        changed = true;
    }
    if (changed)
        m_pRibbon->update();
    return changed;
}

// Recomputes the state of the commands from the active window, its document and the clipboard. It
// can be called at any time after CreateActions and the creation of the area. Marks are set with
// setChecked, which does not emit triggered, so no window command runs as a result.
void CMainFrame::UpdateActions()
{
    QMdiSubWindow* window = m_pMdiArea->activeSubWindow();
    const bool hasDocument = window && m_documentOf && m_documentOf(window);
    using namespace cmd;
    for (int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_CLOSE, ID_WINDOW_NEW, ID_NEW_VIEW_WINDOW, ID_EDIT_VUE_ACTIVE,
                   IDC_EDIT_TYPES_PREDEF, IDC_EDIT_COMPL, ID_EDIT_EXPORT_SGBD, ID_EDIT_VUES, ID_EDIT_RETRO,
                   ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW, ID_EDIT_EXPORT_MENU,
                   ID_EDIT_EXPORT_CLIPBOARD, ID_EDIT_EXPORT_JPG, ID_EDIT_EXPORT_MLD, ID_EDIT_EXPORT_SQL,
                   ID_MCD, ID_MCD_STANDARD, ID_MCD_FLECHE, ID_MCD_SIMPLIFIE, ID_UML, ID_UML_STANDARD,
                   ID_UML_SIMPLIFIE, ID_MLD, ID_MLD_STANDARD, ID_MLD_CROWSFOOT, ID_ZOOM, ID_MCD_ZOOM, ID_AJUSTER,
                   ID_ZOOM_50, ID_ZOOM_100, ID_ZOOM_150, ID_TRANSFORMER_ASSOCIATION})
        m_actions.value(id)->setEnabled(hasDocument);
    // "Vue" has nothing to switch in a model without urbanisation views.
    const CZizarirDoc* active = hasDocument ? m_documentOf(window) : nullptr;
    // Narrows what the loop above has just enabled, so it must stay after it.
    m_actions.value(ID_EDIT_VUE_ACTIVE)->setEnabled(active && !active->m_vuesUrbanisme.isEmpty());

    // The presentation of the active window and the notations of its document.
    const ViewContext* view = hasDocument && m_viewOf ? m_viewOf(window) : nullptr;
    const CZizarirDoc* doc = view ? m_documentOf(window) : nullptr;
    // Without a view, -1 takes the place of a presentation.
    const int shown = view ? view->Presentation() : -1;
    const bool mcd = shown == PRESENTATION_MCD;
    const bool uml = shown == PRESENTATION_UML;
    const bool mld = shown == PRESENTATION_MLD;
    const int mcdNotation = doc ? doc->m_settings.AfficherFlecheSiDF : -1;
    const int umlNotation = doc ? doc->m_settings.AffichageUMLSimplifie : -1;
    // The MLD marks below test `doc` as well: one of them accepts any value other than 0, so -1
    // alone would check it with no document open.
    const int mldNotation = doc ? doc->m_settings.ArcFormatLienMLD : -1;
    // The buttons mark the window's presentation; each menu marks its notation, whichever
    // presentation the window shows.
    const std::pair<int, bool> marks[] = {
        {ID_MCD, mcd}, {ID_UML, uml}, {ID_MLD, mld},
        {ID_MCD_STANDARD, mcdNotation == 0}, {ID_MCD_FLECHE, mcdNotation == 1}, {ID_MCD_SIMPLIFIE, mcdNotation == 2},
        {ID_UML_STANDARD, umlNotation == 0}, {ID_UML_SIMPLIFIE, umlNotation == 1},
        {ID_MLD_STANDARD, doc && mldNotation == 0}, {ID_MLD_CROWSFOOT, doc && mldNotation != 0}};
    for (const auto& [id, checked] : marks)
        m_actions.value(id)->setChecked(checked);
    // Edition: what the active window's selection and the clipboard allow.
    const bool selected = view && !view->m_lstSelection.isEmpty();
    for (int id : {ID_EDIT_CUT_ZIZARIR, ID_EDIT_COPY_ZIZARIR, ID_SELECT_EFFACER_ZIZARIR})
        m_actions.value(id)->setEnabled(selected);
    // Pasting needs a view and suitable clipboard content, but no selection.
    m_actions.value(ID_EDIT_PASTE_ZIZARIR)->setEnabled(view && CZizarirView::CanPaste());
    UpdateToolActions(view, doc);
    // These commands come last, so for an id also handled above, the answer given here is the one
    // that stays.
    for (int id : ViewStateCommands()) {
        QAction* action = m_actions.value(id);
        action->setEnabled(ViewCommandEnabled(id, view, doc));
        if (action->isCheckable())
            action->setChecked(ViewCommandChecked(id, view, doc));
    }
}

// A tool can be chosen when ViewTools answers for its kind and the command is allowed for this
// view and document. With either of these null, the tools are disabled and unchecked.
void CMainFrame::UpdateToolActions(const ViewContext* view, const CZizarirDoc* doc)
{
    for (int id : ToolCommands()) {
        const int kind = ToolKindOfCommand(id);
        const bool built = ViewTools::Answers(kind);
        const bool allowed = view && doc && ToolCommandAllowed(id, *view, *doc);
        QAction* action = m_actions.value(id);
        action->setEnabled(built && allowed);
        // `allowed` implies a document, so the test order protects the call on `doc`.
        action->setChecked(built && allowed && doc->ToolKind() == kind);
    }
}

void CMainFrame::SaveOpenList()
{
    QString list;
    // Stacking order runs from the bottom up, hence the reverse walk: A, B and C with C on top are
    // saved as "C;B;A". Windows without a document are skipped, and an empty list is still
    // written, replacing the earlier one.
    QList<QMdiSubWindow*> windows = m_pMdiArea->subWindowList(QMdiArea::StackingOrder);
    // The active window is on top of the stack: the list starts there.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        CZizarirDoc* doc = m_documentOf ? m_documentOf(*it) : nullptr;
        if (!doc)
            continue;
        if (!list.isEmpty())
            list += QLatin1Char(';');
        list += doc->GetPathName();
    }
    if (m_pProfile)
        m_pProfile->WriteString(QStringLiteral("UsedList"), QStringLiteral("OpenList"), list);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Taken before the guard runs, while the windows are as the user left them, and kept even if
    // the guard then refuses the close.
    SaveOpenList();
    if (m_closeGuard && !m_closeGuard()) {
        event->ignore();
        return;
    }
    // Reached only when the close goes ahead, so a refused one leaves the saved layout alone.
    SaveWorkspace();
    event->accept();
}

// Moves the keyboard focus one stop forward or back, wrapping at the ends. Hidden panes and panes
// covered by another tab are not visible and drop out of the round.
void CMainFrame::FocusNextPane(bool forward)
{
    // The round: the active model window, then the panes shown, in the order they were made.
    QList<QWidget*> stops;
    if (QMdiSubWindow* window = m_pMdiArea->activeSubWindow())
        stops.append(window->widget());
    for (QDockWidget* pane : {m_pMldPane, m_pSqlPane, m_pPropertiesPane})
        if (pane && pane->isVisible() && pane->widget())
            stops.append(pane->widget());
    if (stops.isEmpty())
        return;
    const QWidget* focus = QApplication::focusWidget();
    // Stays -1 when the focus is outside the stops, in the ribbon for instance; the round then
    // begins at the first stop in either direction.
    qsizetype current = -1;
    for (qsizetype i = 0; i < stops.size(); ++i)
        if (focus && (focus == stops.at(i) || stops.at(i)->isAncestorOf(focus)))
            current = i;
    const qsizetype count = stops.size();
    // Going back adds count - 1 rather than subtracting 1, which keeps the remainder positive:
    // with 3 stops, from 0 it gives (0 + 2) % 3 = 2.
    const qsizetype next = current < 0 ? 0 : (current + (forward ? 1 : count - 1)) % count;
    QWidget* target = stops.at(next);
    // A pane's own focus goes to the control inside it that takes the keyboard.
    QWidget* inner = target->focusProxy() ? target->focusProxy() : target;
    // A plain container refuses the focus, so the first visible child that accepts it is used. If
    // there is none, the call below has no effect.
    if (inner->focusPolicy() == Qt::NoFocus) {
        for (QWidget* child : target->findChildren<QWidget*>())
            if (child->isVisible() && child->focusPolicy() != Qt::NoFocus) {
                inner = child;
                break;
            }
    }
    // The reason tells the control it was reached by keyboard; a line edit, for example, then
    // selects its text.
    inner->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void CMainFrame::SaveWorkspace()
{
    if (!m_pProfile)
        return;
    // The byte arrays go straight to QSettings; the profile is not used for them, but its absence
    // turns saving and restoring off alike.
    QSettings settings;
    settings.setValue(kWorkspaceSection + kFrameGeometry, saveGeometry());
    settings.setValue(kWorkspaceSection + kFrameState, saveState(kFrameStateVersion));
}

void CMainFrame::RestoreWorkspace()
{
    if (!m_pProfile)
        return;
    // Without a record, or with one that no longer fits the screens, the frame keeps the
    // work area it took.
    QSettings settings;
    // Geometry comes first, so that the panes are then laid out in a window of its final size.
    const QByteArray geometry = settings.value(kWorkspaceSection + kFrameGeometry).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    const QByteArray state = settings.value(kWorkspaceSection + kFrameState).toByteArray();
    // A state that is refused changes nothing: the panes keep the places CreateDockingWindows gave
    // them.
    if (!state.isEmpty())
        restoreState(state, kFrameStateVersion);
}

void CMainFrame::OnWindowManager()
{
    // The windows dialog: activate or close the chosen diagram windows.
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Fenêtres"));
    auto* list = new QListWidget(&dialog);
    list->setAccessibleName(QStringLiteral("Sélectionner une fenêtre"));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Row n of the list is windows[n]: both follow creation order, and `selected` relies on it to
    // turn rows back into windows. The list must therefore not be sorted or filtered.
    const QList<QMdiSubWindow*> windows = m_pMdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* w : windows) {
        list->addItem(w->windowTitle());
        // Making the row current also selects it, so the buttons have the active window to work on
        // from the start.
        if (w == m_pMdiArea->activeSubWindow())
            list->setCurrentRow(list->count() - 1);
    }
    auto* activate = new QPushButton(QStringLiteral("Activer"), &dialog);
    auto* close = new QPushButton(QStringLiteral("Fermer la ou les fenêtres"), &dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    auto* side = new QVBoxLayout;
    side->addWidget(activate);
    side->addWidget(close);
    side->addStretch();
    side->addWidget(buttons);
    auto* layout = new QHBoxLayout(&dialog);
    layout->addWidget(list, 1);
    layout->addLayout(side);
    // Captures a copy of the window list, so its positions still match the rows whatever happens
    // to the area's own list.
    const auto selected = [list, windows] {
        QList<QMdiSubWindow*> chosen;
        for (const QModelIndex& index : list->selectionModel()->selectedRows())
            chosen.append(windows.value(index.row()));
        return chosen;
    };
    connect(activate, &QPushButton::clicked, &dialog, [this, selected, &dialog] {
        const QList<QMdiSubWindow*> chosen = selected();
        // Several windows can be selected but one can be active: the first of the selection is
        // taken, and an empty selection just closes the dialog.
        if (!chosen.isEmpty())
            m_pMdiArea->setActiveSubWindow(chosen.first());
        dialog.accept();
    });
    connect(close, &QPushButton::clicked, &dialog, [selected, &dialog] {
        // The selection is read once, before the first window closes. Each close is a request that
        // the window may turn down, in which case it stays open and the loop goes on.
        for (QMdiSubWindow* w : selected())
            w->close();
        dialog.accept();
    });
    // "OK" closes the dialog without acting on the selection.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    dialog.exec();
}
