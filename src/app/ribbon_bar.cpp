/*
 * Builds the ribbon on top of a set of shared actions and folds its panels to the width at hand.
 * The constructor creates the file menu, the quick access row, the tab row and then the panels.
 * AddPanel pairs each panel with a hidden button and menu, and the code that fills the panel must
 * fill that menu too before the next AddPanel. Command controls trigger the shared actions and
 * mirror their state, while the zoom sliders and their buttons all work on the value of the
 * ribbon's slider. On each resize, FoldToWidth decides whether a panel or its button shows.
 */
#include "app/ribbon_bar.h"
#include "app/menu_item_accessibility.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>
#include <QVBoxLayout>

#include "app/action_table.h"
#include "app/ribbon_icons.h"

namespace {

// Dynamic property that ties a control, or the action of a submenu, to its command id.
const char* const kCommandId = "commandId";
constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;

// A control that is not a tool button follows its action's enabled and checked states.
void Follow(QWidget* control, QAction* action)
{
    // Without an action the control keeps its initial state and follows nothing.
    if (!action)
        return;
    const auto sync = [control, action] {
        control->setEnabled(action->isEnabled());
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            // Blocked signals keep this copy of the state from looking like a change the user made
            // to the box.
            const QSignalBlocker block(box);
            box->setChecked(action->isChecked());
        }
    };
    // The control is the connection's context, so Qt drops the connection, and the pointer
    // captured in it, when the control is destroyed.
    QObject::connect(action, &QAction::changed, control, sync);
    // The signal reports later changes only, so the present state is copied once by hand.
    sync();
}

// A button whose click opens its menu. Unlike an instant pop-up, it answers the
// accessibility "press" action too; the menu opens once the press has been answered, so
// that a screen reader is not kept waiting while the menu is open.
void OpensMenuOnClick(QToolButton* button)
{
    button->setPopupMode(QToolButton::DelayedPopup);
    QObject::connect(button, &QToolButton::clicked, button, &QToolButton::showMenu, Qt::QueuedConnection);
}

QFrame* Separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

CMFCRibbonBarZizarir::CMFCRibbonBarZizarir(const QHash<int, QAction*>& actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(actions)
{
    setObjectName(QStringLiteral("ribbon"));
    setAccessibleName(QStringLiteral("Ruban"));
    // A screen reader's "press" or "toggle" on a control is the click a person makes.
    AnswerLikeAClick(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The file menu comes first because BuildTabRow puts m_pFileMenu into its menu bar.
    BuildFileMenu();
    layout->addWidget(BuildQuickAccess());
    layout->addWidget(BuildTabRow());

    // The category "Zizarir": seven panels side by side; a panel that finds no room
    // folds into one button whose menu holds its commands.
    m_pPages = new QStackedWidget(this);
    auto* page = new QWidget(m_pPages);
    page->setObjectName(QStringLiteral("categoryZizarir"));
    // This must be the page's layout before the first AddPanel, which finds the row through
    // page->layout().
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    m_pPages->addWidget(page);
    layout->addWidget(m_pPages);
    using namespace cmd;

    // Formalisme: three picture buttons whose menus choose the notation.
    {
        QWidget* content = AddPanel(page, QStringLiteral("Formalisme"));
        auto* box = new QHBoxLayout(content);
        box->setContentsMargins(0, 0, 0, 0);
        const struct {
            int id;
            const char* name;
            QList<int> items;
            int image;
        } buttons[] = {{ID_MCD, "MCD", {ID_MCD_STANDARD, ID_MCD_FLECHE, ID_MCD_SIMPLIFIE}, 19},
                       {ID_UML, "UML", {ID_UML_STANDARD, ID_UML_SIMPLIFIE}, 22},
                       {ID_MLD, "MLD", {ID_MLD_STANDARD, ID_MLD_CROWSFOOT}, 24}};
        // Three menus hold a "Standard": a screen reader names each after its presentation.
        SetMenuItemAccessibleName(ActionOf(ID_MCD_STANDARD), QStringLiteral("MCD standard"));
        SetMenuItemAccessibleName(ActionOf(ID_UML_STANDARD), QStringLiteral("UML standard"));
        SetMenuItemAccessibleName(ActionOf(ID_MLD_STANDARD), QStringLiteral("MLD standard"));
        for (const auto& b : buttons) {
            QToolButton* button = LargeButton(b.id, content);
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setAccessibleName(QString::fromUtf8(b.name));
            button->setToolTip(QString::fromUtf8(b.name));
            button->setMenu(MenuOf(b.items, button));
            // A click on the picture triggers the command itself; only the arrow beside it opens
            // the menu of notations.
            button->setPopupMode(QToolButton::MenuButtonPopup);
            // Comes after LargeButton, which registers the button that SetLargeImage looks up by
            // command id.
            SetLargeImage(b.id, b.image);
            box->addWidget(button);
            QMenu* menu = button->menu();
            // The same QMenu serves the button and, as a submenu, the folded panel. There its
            // title is the text of the entry, so it must not stay empty.
            menu->setTitle(QString::fromUtf8(b.name));
            // Folded, the panel offers the presentation itself beside its notations.
            QAction* presentation = m_folds.last().menu->addAction(QStringLiteral("Présentation %1").arg(QString::fromUtf8(b.name)));
            presentation->setObjectName(QStringLiteral("fold%1").arg(b.id));
            QAction* target = ActionOf(b.id);
            presentation->setCheckable(true);
            if (target) {
                presentation->setChecked(target->isChecked());
                // Triggers go one way and states the other: a choice in the folded menu triggers
                // the ribbon's action, and changes of that action are copied back to the entry.
                // setChecked does not emit triggered, so the two cannot call each other in a
                // circle.
                QObject::connect(presentation, &QAction::triggered, target, [target] { target->trigger(); });
                QObject::connect(target, &QAction::changed, presentation, [presentation, target] {
                    presentation->setChecked(target->isChecked());
                    presentation->setEnabled(target->isEnabled());
                });
            }
            m_folds.last().menu->addMenu(menu);
        }
    }

    // Affichage: display switches and the zoom.
    {
        QWidget* content = AddPanel(page, QStringLiteral("Affichage"));
        auto* grid = new QGridLayout(content);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setVerticalSpacing(0);
        grid->addWidget(CheckBox(ID_AFFICHER_RUBRIQUE, content), 0, 0);
        grid->addWidget(CheckBox(ID_AFFICHER_TYPE, content), 1, 0);
        grid->addWidget(CheckBox(ID_AFFICHER_TITRE, content), 2, 0);
        // Spans the three rows between the check boxes in column 0 and the zoom controls in column
        // 2.
        grid->addWidget(Separator(content), 0, 1, 3, 1);

        m_pZoomLabel = new QLabel(PlainText(FindActionRow(ID_ZOOM)->text), content);
        m_pZoomLabel->setAccessibleName(QStringLiteral("Zoom"));
        Register(ID_ZOOM, m_pZoomLabel);
        Follow(m_pZoomLabel, ActionOf(ID_ZOOM));
        auto* top = new QHBoxLayout;
        top->addWidget(m_pZoomLabel);
        top->addWidget(SmallButton(ID_AJUSTER, content, true));
        grid->addLayout(top, 0, 2);

        auto* sliderRow = new QHBoxLayout;
        auto* zoomOut = new QToolButton(content);
        zoomOut->setText(QStringLiteral("−"));
        zoomOut->setAccessibleName(QStringLiteral("Zoom arrière"));
        auto* zoomIn = new QToolButton(content);
        zoomIn->setText(QStringLiteral("+"));
        zoomIn->setAccessibleName(QStringLiteral("Zoom avant"));
        m_pZoomSlider = new QSlider(Qt::Horizontal, content);
        // The zoom buttons rely on these limits: they add or subtract 10 without a test and
        // QSlider clamps the result, so 195 plus 10 gives 200 and 5 minus 10 gives 0.
        m_pZoomSlider->setRange(0, 200);
        m_pZoomSlider->setValue(100);
        m_pZoomSlider->setFixedWidth(85);
        m_pZoomSlider->setAccessibleName(QStringLiteral("Zoom"));
        Register(ID_MCD_ZOOM, m_pZoomSlider);
        // The two buttons follow the same action as the slider, so all three are enabled and
        // disabled together.
        for (QWidget* w : {static_cast<QWidget*>(zoomOut), static_cast<QWidget*>(m_pZoomSlider),
                           static_cast<QWidget*>(zoomIn)}) {
            Follow(w, ActionOf(ID_MCD_ZOOM));
            sliderRow->addWidget(w);
        }
        QObject::connect(zoomOut, &QToolButton::clicked, m_pZoomSlider,
                         [this] { m_pZoomSlider->setValue(m_pZoomSlider->value() - 10); });
        QObject::connect(zoomIn, &QToolButton::clicked, m_pZoomSlider,
                         [this] { m_pZoomSlider->setValue(m_pZoomSlider->value() + 10); });
        sliderRow->addStretch();
        grid->addLayout(sliderRow, 1, 2);

        auto* presets = new QHBoxLayout;
        for (int id : {ID_ZOOM_50, ID_ZOOM_100, ID_ZOOM_150})
            presets->addWidget(SmallButton(id, content, true));
        presets->addStretch();
        grid->addLayout(presets, 2, 2);
        FoldMenu({ID_AFFICHER_RUBRIQUE, ID_AFFICHER_TYPE, ID_AFFICHER_TITRE, 0, ID_AJUSTER, ID_ZOOM_50, ID_ZOOM_100,
                  ID_ZOOM_150});
        // Folded, the panel keeps its slider and its buttons, in the menu.
        m_folds.last().menu->addAction(ZoomRowAction(m_folds.last().menu));
    }

    // Pointeur, MCD, Illustration: the drawing tools.
    {
        QWidget* content = AddPanel(page, QStringLiteral("Pointeur"));
        auto* box = new QHBoxLayout(content);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(LargeButton(ID_DRAW_SELECT, content));
        box->addWidget(LargeButton(ID_DRAW_PROF, content));
        FoldMenu({ID_DRAW_SELECT, ID_DRAW_PROF});
    }
    // Lays out the first largeCount commands as large buttons, one column each over three rows,
    // then the others as small buttons that fill columns of three from top to bottom. For MCD,
    // with nine commands of which two are large, index 2 lands in row 0 of column 2, index 5 in
    // row 0 of column 3 and index 8 in row 0 of column 4. The same list, in the same order, fills
    // the folded menu.
    const auto toolGrid = [this, page](const QString& caption, const QList<int>& ids, int largeCount) {
        QWidget* content = AddPanel(page, caption);
        auto* grid = new QGridLayout(content);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setVerticalSpacing(0);
        int column = 0;
        // largeCount must not exceed the number of ids, since at() requires a valid index.
        for (int i = 0; i < largeCount; ++i)
            grid->addWidget(LargeButton(ids.at(i), content), 0, column++, 3, 1);
        for (int i = largeCount; i < ids.size(); ++i)
            grid->addWidget(SmallButton(ids.at(i), content, true), (i - largeCount) % 3,
                            column + (i - largeCount) / 3);
        FoldMenu(ids);
    };
    toolGrid(QStringLiteral("MCD"),
             {ID_DRAW_ENTITE, ID_DRAW_RELATION, ID_DRAW_HERITAGE, ID_DRAW_CONTRAINTE, ID_DRAW_CIF, ID_DRAW_REGLE,
              ID_DRAW_ARC, ID_DRAW_CASSER_ARC, ID_DRAW_VIGNETTE},
             2);
    toolGrid(QStringLiteral("Illustration"),
             {ID_DRAW_TITRE, ID_DRAW_TRAIT, ID_DRAW_FLECHE, ID_DRAW_RECTANGLE, ID_DRAW_ELLIPSE, ID_DRAW_CRAYON,
              ID_DRAW_IMAGE},
             1);

    // Edition: small picture buttons in groups of six (three for the grid).
    {
        QWidget* content = AddPanel(page, QStringLiteral("Edition"));
        auto* grid = new QGridLayout(content);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        const QList<QList<int>> groups = {
            {ID_EDIT_CUT_ZIZARIR, ID_EDIT_COPY_ZIZARIR, ID_EDIT_PASTE_ZIZARIR, ID_SELECT_EFFACER_ZIZARIR, ID_SELECT_ALL,
             ID_SELECT_INVERT},
            {ID_PREMIER, ID_DEVANT, ID_LIBRE_PREMIER, ID_DERNIER, ID_DERRIERE, ID_LIBRE_DERNIER},
            {ID_ALIGN_GAUCHE, ID_ALIGN_CENTRE_X, ID_ALIGN_DROITE, ID_ALIGN_HAUT, ID_ALIGN_CENTRE_Y, ID_ALIGN_BAS},
            {ID_GRILLE_100, ID_GRILLE_50, ID_GRILLE_0},
            {ID_ACTIVER_GRILLE, ID_AFFICHER_GRILLE}};
        int column = 0;
        for (const QList<int>& group : groups) {
            // A group of more than three takes three columns, filled row by row; a shorter one is
            // a single column. Index 4 in a group of six goes to row 1, second column; index 2 in
            // a group of three goes to row 2.
            const int columns = group.size() > 3 ? 3 : 1;
            for (int i = 0; i < group.size(); ++i)
                grid->addWidget(SmallButton(group.at(i), content, false), i / columns % 3,
                                column + (columns == 3 ? i % 3 : 0));
            // Steps over the group, and below over a separator column unless the group is the
            // last: the five groups start at columns 0, 4, 8, 12 and 14.
            column += columns;
            // The list is const, so last() refers to the element inside it and comparing addresses
            // singles out the last group whatever the groups contain.
            if (&group != &groups.last())
                grid->addWidget(Separator(content), 0, column++, 3, 1);
        }
        QList<int> folded;
        for (const QList<int>& group : groups)
            folded += group + QList<int>{0};
        // Each group brought a closing 0; the last one would end the menu with a separator.
        folded.removeLast();
        FoldMenu(folded);
    }

    // Fenêtres: the views of the window, the window commands and the panes.
    {
        QWidget* content = AddPanel(page, QStringLiteral("Fenêtres"));
        auto* grid = new QGridLayout(content);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setVerticalSpacing(0);
        QToolButton* vue = LargeButton(ID_EDIT_VUE_ACTIVE, content);
        // One menu for two places: it opens from this button and, as a submenu, from the folded
        // panel, so whatever fills it serves both.
        m_pVueMenu = new QMenu(vue);
        m_pVueMenu->setObjectName(QStringLiteral("vueMenu"));
        vue->setMenu(m_pVueMenu);
        OpensMenuOnClick(vue);
        SetLargeImage(ID_EDIT_VUE_ACTIVE, 28);
        grid->addWidget(vue, 0, 0, 3, 1);
        QToolButton* organiser = LargeButton(ID_WINDOW_MANAGER, content);
        organiser->setMenu(MenuOf({ID_WINDOW_NEW}, organiser));
        organiser->setPopupMode(QToolButton::MenuButtonPopup);
        grid->addWidget(organiser, 0, 1, 3, 1);
        grid->addWidget(CheckBox(ID_PROPRIETE, content), 0, 2);
        grid->addWidget(CheckBox(ID_MLD_TEXTUEL, content), 1, 2);
        grid->addWidget(CheckBox(ID_SQL, content), 2, 2);
        m_pVueMenu->setTitle(QStringLiteral("Vue"));
        m_folds.last().menu->addMenu(m_pVueMenu);
        FoldMenu({ID_WINDOW_MANAGER, ID_WINDOW_NEW, 0, ID_PROPRIETE, ID_MLD_TEXTUEL, ID_SQL});
    }
    // The stretch takes the spare width, so the panels stay together at the left.
    row->addStretch(1);

    // The panels keep their height when some of them fold.
    int height = 0;
    // Measured while every panel is still unfolded. A tallest panel of 90 gives a page of 94, with
    // the row's margins of 2 above and 2 below.
    for (const Fold& fold : m_folds)
        height = std::max(height, fold.panel->sizeHint().height());
    page->setFixedHeight(height + row->contentsMargins().top() + row->contentsMargins().bottom());
    // The Ignored width policy lets the window become narrower than the unfolded panels. Otherwise
    // their width would act as a minimum, resizeEvent would not see a smaller one and nothing
    // would fold.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumWidth(0);
}

// Builds a second zoom slider with its two buttons as one menu entry. The ribbon's slider holds
// the value that counts: the buttons change that one, and the new slider copies its range, page
// step and value and passes its own moves on to it. m_pZoomSlider must therefore exist before the
// call.
QWidgetAction* CMFCRibbonBarZizarir::ZoomRowAction(QMenu* menu)
{
    auto* action = new QWidgetAction(menu);
    action->setObjectName(QStringLiteral("foldZoom"));
    // Read as the item that holds the zoom's controls; the menu shows the controls only.
    action->setText(QStringLiteral("Zoom"));
    auto* row = new QWidget(menu);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(6, 2, 6, 2);
    auto* zoomOut = new QToolButton(row);
    zoomOut->setText(QStringLiteral("−"));
    zoomOut->setAccessibleName(QStringLiteral("Zoom arrière"));
    auto* slider = new QSlider(Qt::Horizontal, row);
    slider->setObjectName(QStringLiteral("foldZoomSlider"));
    slider->setRange(m_pZoomSlider->minimum(), m_pZoomSlider->maximum());
    slider->setPageStep(m_pZoomSlider->pageStep());
    slider->setValue(m_pZoomSlider->value());
    slider->setFixedWidth(120);
    slider->setAccessibleName(QStringLiteral("Zoom"));
    auto* zoomIn = new QToolButton(row);
    zoomIn->setText(QStringLiteral("+"));
    zoomIn->setAccessibleName(QStringLiteral("Zoom avant"));
    box->addWidget(zoomOut);
    box->addWidget(slider);
    box->addWidget(zoomIn);
    action->setDefaultWidget(row);
    // The menu's slider is the ribbon's one seen elsewhere: each follows the other.
    QObject::connect(slider, &QSlider::valueChanged, m_pZoomSlider, [this](int value) { m_pZoomSlider->setValue(value); });
    QObject::connect(m_pZoomSlider, &QSlider::valueChanged, slider, [slider](int value) {
        // Stops the echo: when the ribbon's slider moves to 130, this one is set to 130 and does
        // not report it back.
        const QSignalBlocker block(slider);
        slider->setValue(value);
    });
    // The window's zoom may have moved the ribbon's slider quietly.
    QObject::connect(menu, &QMenu::aboutToShow, slider, [this, slider] {
        // Blocked so that catching up on opening does not pass for a move by the user and set the
        // zoom again.
        const QSignalBlocker block(slider);
        slider->setValue(m_pZoomSlider->value());
    });
    QObject::connect(zoomOut, &QToolButton::clicked, m_pZoomSlider, [this] { m_pZoomSlider->setValue(m_pZoomSlider->value() - 10); });
    QObject::connect(zoomIn, &QToolButton::clicked, m_pZoomSlider, [this] { m_pZoomSlider->setValue(m_pZoomSlider->value() + 10); });
    if (QAction* zoom = ActionOf(cmd::ID_MCD_ZOOM)) {
        // Disabling the row disables the widgets inside it, so one connection covers the slider
        // and both buttons.
        QObject::connect(zoom, &QAction::changed, row, [row, zoom] { row->setEnabled(zoom->isEnabled()); });
        row->setEnabled(zoom->isEnabled());
    }
    return action;
}

// Appends to the menu of the panel added last, so it needs at least one panel and must run before
// the next AddPanel. A 0 stands for a separator. The actions themselves are added, not copies, so
// a command has the same text, enabled state and check mark in the menu as on the ribbon.
void CMFCRibbonBarZizarir::FoldMenu(const QList<int>& commandIds)
{
    QMenu* menu = m_folds.last().menu;
    for (int id : commandIds) {
        if (id == 0)
            menu->addSeparator();
        else
            menu->addAction(ActionOf(id));
    }
}

// isHidden tells whether the button was hidden explicitly, so the answer holds even while the
// ribbon is not on screen, when isVisible would be false for panel and button alike. An unknown
// caption counts as not folded.
bool CMFCRibbonBarZizarir::IsFolded(const QString& caption) const
{
    for (const Fold& fold : m_folds)
        if (fold.panel->accessibleName() == caption)
            return !fold.button->isHidden();
    return false;
}

// Starts from the fully unfolded row and folds one panel at a time until the row's preferred width
// fits, so the result depends on the width alone and panels come back when the window grows. If
// the row needs 1000 and has 900, Edition folds first; if that brings it down to 850, the loop
// stops there. When even the buttons are too wide, all panels stay folded.
void CMFCRibbonBarZizarir::FoldToWidth(int width)
{
    // Panels fold in this order until the rest fits: the least used first, the
    // conceptual tools last.
    static const char* const order[] = {"Edition", "Illustration", "Affichage", "Fenêtres", "Pointeur", "Formalisme",
                                        "MCD"};
    // The pointers lead into m_folds, so nothing may be added to that list while they are in use.
    // A panel whose caption is missing from the order above would not enter the sequence and would
    // stay unfolded.
    QList<Fold*> sequence;
    for (const char* caption : order)
        for (Fold& fold : m_folds)
            if (fold.panel->accessibleName() == QString::fromUtf8(caption))
                sequence.append(&fold);
    for (Fold& fold : m_folds) {
        fold.panel->setVisible(true);
        fold.button->setVisible(false);
    }
    QLayout* row = m_pPages->currentWidget()->layout();
    for (Fold* fold : sequence) {
        // Drops the sizes the layout has cached, so that the hint below takes the panel just
        // folded into account.
        row->invalidate();
        if (row->sizeHint().width() <= width)
            break;
        fold->panel->setVisible(false);
        fold->button->setVisible(true);
    }
}

void CMFCRibbonBarZizarir::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The outer layout has no margins, so the page is as wide as the ribbon and the ribbon's own
    // width is the one to fit.
    FoldToWidth(width());
}

QWidget* CMFCRibbonBarZizarir::CategoryPage() const
{
    return m_pPages->currentWidget();
}

QStringList CMFCRibbonBarZizarir::PanelCaptions() const
{
    QStringList captions;
    for (QWidget* panel : m_panels)
        captions.append(panel->accessibleName());
    return captions;
}

QWidget* CMFCRibbonBarZizarir::BuildQuickAccess()
{
    m_pQuickAccess = new QWidget(this);
    m_pQuickAccess->setObjectName(QStringLiteral("quickAccess"));
    m_pQuickAccess->setAccessibleName(QStringLiteral("Barre d'outils Accès rapide"));
    auto* row = new QHBoxLayout(m_pQuickAccess);
    row->setContentsMargins(4, 1, 4, 1);
    row->setSpacing(1);
    using namespace cmd;
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT_DIRECT, ID_EDIT_EXPORT_CLIPBOARD,
                   ID_EDIT_ANNULER_ZIZARIR, ID_EDIT_RETABLIR_ZIZARIR}) {
        // These buttons carry the command id but are not passed to Register, so they have no entry
        // in m_controls and no object name made from the id.
        auto* button = new QToolButton(m_pQuickAccess);
        button->setDefaultAction(ActionOf(id));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIconSize(QSize(kSmallIcon, kSmallIcon));
        button->setAutoRaise(true);
        button->setAccessibleName(PlainText(FindActionRow(id)->text));
        button->setProperty(kCommandId, id);
        row->addWidget(button);
    }
    row->addStretch();
    return m_pQuickAccess;
}

QWidget* CMFCRibbonBarZizarir::BuildTabRow()
{
    auto* tabRow = new QWidget(this);
    auto* row = new QHBoxLayout(tabRow);
    // Kept so that ShowNewVersionButton can add its button to the end of this row later.
    m_pTabRowLayout = row;
    row->setContentsMargins(2, 0, 4, 0);
    row->setSpacing(4);

    // "Fichier" is the one menu of a menu bar of its own: menu bars answer screen readers
    // and keyboards as people expect (F10, arrows), which a button with a menu does not.
    m_pApplicationMenuBar = new QMenuBar(tabRow);
    m_pApplicationMenuBar->setObjectName(QStringLiteral("fileMenuBar"));
    // Keeps the bar inside the ribbon on platforms where a native menu bar would move to the top
    // of the screen.
    m_pApplicationMenuBar->setNativeMenuBar(false);
    m_pApplicationMenuBar->addMenu(m_pFileMenu);
    QFont bold = m_pApplicationMenuBar->font();
    bold.setBold(true);
    m_pApplicationMenuBar->setFont(bold);
    // A menu bar would otherwise spread over the row; at a fixed width the tab stands right beside
    // its one title.
    m_pApplicationMenuBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(m_pApplicationMenuBar);

    m_pTabs = new QTabBar(tabRow);
    m_pTabs->addTab(QStringLiteral("Zizarir"));
    m_pTabs->setDrawBase(false);
    row->addWidget(m_pTabs);
    row->addStretch();

    using namespace cmd;
    auto* style = new QToolButton(tabRow);
    style->setText(QStringLiteral("Style"));
    style->setAccessibleName(QStringLiteral("Style"));
    OpensMenuOnClick(style);
    style->setAutoRaise(true);
    style->setMenu(MenuOf({ID_VIEW_APPLOOK_VS_2008, ID_VIEW_APPLOOK_OFF_2007_BLUE, ID_VIEW_APPLOOK_OFF_2007_BLACK,
                           ID_VIEW_APPLOOK_OFF_2007_SILVER, ID_VIEW_APPLOOK_OFF_2007_AQUA, ID_VIEW_APPLOOK_WINDOWS_7},
                          style));
    style->setObjectName(QStringLiteral("styleButton"));
    row->addWidget(style);

    auto* about = new QToolButton(tabRow);
    about->setDefaultAction(ActionOf(ID_APP_ABOUT));
    about->setToolButtonStyle(Qt::ToolButtonIconOnly);
    about->setIconSize(QSize(kSmallIcon, kSmallIcon));
    about->setAutoRaise(true);
    about->setAccessibleName(PlainText(FindActionRow(ID_APP_ABOUT)->text));
    Register(ID_APP_ABOUT, about);
    row->addWidget(about);
    return tabRow;
}

// Can be called repeatedly: once the button exists, neither it nor its timer is made again.
void CMFCRibbonBarZizarir::ShowNewVersionButton()
{
    if (m_pNewVersionButton)
        return;
    using namespace cmd;
    m_pNewVersionButton = new QToolButton(m_pTabRowLayout->parentWidget());
    m_pNewVersionButton->setDefaultAction(ActionOf(ID_NOUVELLE_VERSION));
    m_pNewVersionButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_pNewVersionButton->setIconSize(QSize(kSmallIcon, kSmallIcon));
    m_pNewVersionButton->setAutoRaise(true);
    // Set after setDefaultAction, which copies the action's own tooltip to the button.
    m_pNewVersionButton->setToolTip(QStringLiteral("Une nouvelle version de Zizarir est disponible"));
    m_pNewVersionButton->setAccessibleName(PlainText(FindActionRow(ID_NOUVELLE_VERSION)->text));
    Register(ID_NOUVELLE_VERSION, m_pNewVersionButton);
    m_pTabRowLayout->addWidget(m_pNewVersionButton);
    m_pNewVersionButton->show();

    const QIcon lit = CommandIcon(ID_NOUVELLE_VERSION);
    // Qt derives the dim picture from the lit one by its disabled look. Both are made once and
    // captured by the timer's handler.
    const QIcon dim(lit.pixmap(QSize(kSmallIcon, kSmallIcon), QIcon::Disabled));
    m_pBlinkTimer = new QTimer(this);
    connect(m_pBlinkTimer, &QTimer::timeout, this, [this, lit, dim] {
        // The state flips at every tick, so each picture stays for one second and a full blink
        // takes two.
        m_pNewVersionButton->setIcon(m_nBlinkState ? lit : dim);
        m_nBlinkState = !m_nBlinkState;
    });
    m_pBlinkTimer->start(1000);
}

void CMFCRibbonBarZizarir::BuildFileMenu()
{
    using namespace cmd;
    m_pFileMenu = new QMenu(QStringLiteral("Fichier"), this);
    m_pFileMenu->setObjectName(QStringLiteral("fileMenu"));
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_CLOSE})
        m_pFileMenu->addAction(ActionOf(id));
    // The id supplies only the title, picture and property of the submenu. ID_FILE_PRINT is
    // therefore listed again among its own items, since opening a submenu triggers no command.
    const auto submenu = [this](int id, const QList<int>& items) {
        QMenu* menu = MenuOf(items, m_pFileMenu);
        menu->setTitle(FindActionRow(id)->text);
        menu->setIcon(CommandIcon(id));
        menu->menuAction()->setProperty(kCommandId, id);
        m_pFileMenu->addMenu(menu);
    };
    submenu(ID_FILE_PRINT, {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP});
    submenu(ID_EDIT_EXPORT_MENU,
            {ID_EDIT_EXPORT_CLIPBOARD, ID_EDIT_EXPORT_JPG, ID_EDIT_EXPORT_MLD, ID_EDIT_EXPORT_SQL});
    submenu(ID_EDIT_SQL_MENU, {ID_EDIT_EXPORT_SGBD, IDC_EDIT_TYPES_PREDEF, IDC_EDIT_COMPL});
    for (int id : {ID_EDIT_VUES, ID_EDIT_RETRO, IDC_EDIT_A_PROPOS})
        m_pFileMenu->addAction(ActionOf(id));
    m_pFileMenu->addSeparator();
    m_pRecentMenu = m_pFileMenu->addMenu(QStringLiteral("Documents récents"));
    m_pRecentMenu->setObjectName(QStringLiteral("recentMenu"));
    m_pRecentMenu->setMinimumWidth(300);
    // There is nothing to open yet; SetRecentFiles enables the menu once it receives paths.
    m_pRecentMenu->setEnabled(false);
    m_pFileMenu->addSeparator();
    for (int id : {ID_EDIT_ANNULER_ZIZARIR, ID_EDIT_RETABLIR_ZIZARIR, ID_APP_EXIT})
        m_pFileMenu->addAction(ActionOf(id));
}

void CMFCRibbonBarZizarir::SetRecentFiles(const QStringList& paths)
{
    // Clearing also deletes the old entries, which belong to this menu, and their connections with
    // them.
    m_pRecentMenu->clear();
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths.at(i);
        // The digit after the & is the entry's access key, and each & of the path is doubled so
        // that it shows as a character: on Windows a first path C:/R&D/a becomes "&1 C:\R&&D\a".
        // The path is inserted last, so a %1 in a file name is not taken for a placeholder.
        QAction* entry = m_pRecentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path).replace(QLatin1Char('&'),
                                                                                           QStringLiteral("&&"))));
        // The path is captured by value and sent as it was given, not in its displayed form.
        QObject::connect(entry, &QAction::triggered, this, [this, path] { Q_EMIT recentFileChosen(path); });
    }
    m_pRecentMenu->setEnabled(!paths.isEmpty());
}

// The picture of a folded panel, taken from one of its commands.
static QIcon PanelIcon(const QString& caption)
{
    using namespace cmd;
    if (caption == QStringLiteral("Formalisme"))
        return NotationPicture(19);
    const std::pair<const char*, int> pictures[] = {{"Affichage", ID_GRILLE_100}, {"Pointeur", ID_DRAW_SELECT},
                                                    {"MCD", ID_DRAW_ENTITE}, {"Illustration", ID_DRAW_ELLIPSE},
                                                    {"Edition", ID_EDIT_PASTE_ZIZARIR}, {"Fenêtres", ID_WINDOW_MANAGER}};
    for (const auto& [name, id] : pictures)
        if (caption == QString::fromUtf8(name))
            return CommandIcon(id);
    // A caption that is not in the table gives an empty icon, and the folded button shows its text
    // alone.
    return QIcon();
}

// Puts a panel and its folded button next to each other in the row and returns the panel's empty
// content widget, to which the caller gives a layout. FoldToWidth shows one of the pair, and the
// hidden one takes no room. The caption is also a key: IsFolded and FoldToWidth find the panel by
// it as accessible name, and PanelIcon picks the picture by it, so a changed caption must be
// changed in the folding order and the picture table too.
QWidget* CMFCRibbonBarZizarir::AddPanel(QWidget* page, const QString& caption)
{
    auto* panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("panel ") + caption);
    panel->setAccessibleName(caption);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(2, 0, 2, 0);
    column->setSpacing(0);
    auto* content = new QWidget(panel);
    column->addWidget(content, 1);
    auto* label = new QLabel(caption, panel);
    label->setAlignment(Qt::AlignHCenter);
    label->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(label);
    auto* button = new QToolButton(page);
    button->setText(caption);
    button->setIcon(PanelIcon(caption));
    button->setAccessibleName(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(kLargeIcon, kLargeIcon));
    button->setAutoRaise(true);
    OpensMenuOnClick(button);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* menu = new QMenu(caption, button);
    button->setMenu(menu);
    button->hide();
    if (auto* row = qobject_cast<QHBoxLayout*>(page->layout())) {
        // Each panel but the first is preceded by a separator, which stays in place when the panel
        // folds.
        if (!m_panels.isEmpty())
            row->addWidget(Separator(page));
        row->addWidget(panel);
        row->addWidget(button);
    }
    m_panels.append(panel);
    // From here on m_folds.last() is this panel, which FoldMenu and the constructor rely on while
    // they fill it.
    m_folds.append(Fold{panel, button, menu});
    return content;
}

QToolButton* CMFCRibbonBarZizarir::LargeButton(int commandId, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    // The default action gives the button its text, picture and state and is triggered by a click,
    // so neither Follow nor a connection is needed.
    button->setDefaultAction(ActionOf(commandId));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(kLargeIcon, kLargeIcon));
    button->setAutoRaise(true);
    // Vertical expansion lets the button fill all the rows it spans.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    Register(commandId, button);
    return button;
}

QToolButton* CMFCRibbonBarZizarir::SmallButton(int commandId, QWidget* parent, bool withText)
{
    auto* button = new QToolButton(parent);
    button->setDefaultAction(ActionOf(commandId));
    button->setToolButtonStyle(withText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(kSmallIcon, kSmallIcon));
    button->setAutoRaise(true);
    // A button that shows only a picture needs a name for screen readers, taken here from the
    // action table.
    if (!withText)
        button->setAccessibleName(PlainText(FindActionRow(commandId)->text));
    Register(commandId, button);
    return button;
}

QCheckBox* CMFCRibbonBarZizarir::CheckBox(int commandId, QWidget* parent)
{
    QAction* action = ActionOf(commandId);
    // commandId must have a row in the action table, because its text is read without a test.
    auto* box = new QCheckBox(PlainText(FindActionRow(commandId)->text), parent);
    Register(commandId, box);
    Follow(box, action);
    // setChecked does not emit clicked, so when Follow copies the action's state into the box, the
    // action is not triggered a second time.
    if (action)
        QObject::connect(box, &QCheckBox::clicked, action, [action] { action->trigger(); });
    return box;
}

// Unlike FoldMenu, this gives 0 no special meaning, so the list should hold command ids only.
QMenu* CMFCRibbonBarZizarir::MenuOf(const QList<int>& commandIds, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    for (int id : commandIds)
        menu->addAction(ActionOf(id));
    return menu;
}

// Makes a control findable by its commandId property, by an object name such as cmd120 for id 120,
// and through m_controls.
void CMFCRibbonBarZizarir::Register(int commandId, QWidget* control)
{
    control->setProperty(kCommandId, commandId);
    control->setObjectName(QStringLiteral("cmd%1").arg(commandId));
    m_controls.insert(commandId, control);
}

void CMFCRibbonBarZizarir::SetLargeImage(int commandId, int index)
{
    // Recorded before the button is looked up, so LargeImage reports the index even when no tool
    // button is registered for the command.
    m_largeImages.insert(commandId, index);
    if (auto* button = qobject_cast<QToolButton*>(Control(commandId))) {
        // The picture belongs to the ribbon: the action keeps its own for the menus.
        QAction* action = button->defaultAction();
        const QIcon picture = NotationPicture(index);
        if (action)
            action->setIcon(picture);
        else
            button->setIcon(picture);
    }
}

// Gives -1 for a command without a picture of its own; ID_MCD, for example, gives 19.
int CMFCRibbonBarZizarir::LargeImage(int commandId) const
{
    return m_largeImages.value(commandId, -1);
}
