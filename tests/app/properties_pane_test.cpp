// The "Propriétés" pane over real documents: its groups and items, what a committed value
// stores in the model and shows afterwards, which changes rebuild the panes, and the
// expanded groups kept per model.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "app/output_edit_sql.h"
#include "app/output_panes.h"
#include "app/output_wnd_mld.h"
#include "app/output_wnd_sql.h"
#include "dialogs/dlg_sgbd_perso.h"
#include "sql_rules/sql_types.h"
#include "app/properties_pane.h"
#include "widgets/color_popup_menu.h"
#include "widgets/property_grid.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "model/sgbd_perso.h"
#include "platform/gdi_qt.h"
#include "shell_fixture.h"
#include "view/command_ids.h"

namespace {

// Labels in failure messages.
std::string T(const QString& text)
{
    // A std::string can be streamed into a gtest message, a QString cannot.
    return text.toStdString();
}

// The labels are lookup keys for Item() as well as expected texts, so accents and spaces must
// match the pane exactly.
const QString kEntites = QStringLiteral("Entités");
const QString kLiens = QStringLiteral("Liens");
const QString kTextes = QStringLiteral("Textes");
const QString kMld = QStringLiteral("MLD - LDD");
const QString kOptions = QStringLiteral("Options générales");

// A model of one entity "Client" (an identifier and a yes/no "actif") whose pane keeps
// `groups` expanded.
QByteArray ModelWithGroups(int groups)
{
    CZizarirDoc doc;
    // EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(doc.LoadModel(SampleModelBytes({QStringLiteral("Client")}), QString()));
    // Group g has the bit 0x02 << g, so 0x02 is "Entités" and 0x40 is "Options générales". Bit
    // 0x01 belongs to no group: a model holding 0x01 alone opens with all six collapsed.
    doc.m_settings.GroupesProprietesOuverts = groups;
    for (CDrawObj* e : doc.m_objets) {
        if (auto* entity = dynamic_cast<CDrawEntite*>(e)) {
            auto* actif = new CUnParametre;
            actif->strNom = QStringLiteral("actif");
            // The yes/no type is what makes the target database visible in the SQL: the column
            // comes out as LOGICAL for Access and as BOOLEAN for PostgreSQL, and the tests wait
            // for those words.
            actif->nFamille = TYPE_BOOLEEN;
            entity->m_pCorps->lstParametres.append(actif);
        }
    }
    Archive ar;
    doc.Serialize(ar);
    return ar.TakeData();
}

// One flag per group in pane order: Entités, Associations, Liens, Textes, MLD, Options. The lists
// that the tests compare with follow the same order.
QList<bool> Expanded(const CPropertiesWnd& pane)
{
    QList<bool> expanded;
    for (int g = 0; g < CPropertiesWnd::kGroupCount; ++g)
        expanded.append(pane.Group(g)->isExpanded());
    return expanded;
}

TEST(PropertiesPaneGrid, SixGroupsCollapsedAndDisabledUntilADocumentComes)
{
    // No document and no status bar are given, so the values read below are the ones the items are
    // built with.
    CPropertiesWnd pane;
    const std::pair<QString, int> groups[] = {{kEntites, 17}, {QStringLiteral("Associations"), 14}, {kLiens, 13},
                                              {kTextes, 9},   {kMld, 16},                           {kOptions, 20}};
    // Fatal, since the loop below indexes the groups by number.
    ASSERT_EQ(pane.Grid()->Groups().size(), 6);
    for (int g = 0; g < 6; ++g) {
        EXPECT_EQ(pane.Group(g)->text(0), groups[g].first);
        EXPECT_EQ(pane.Grid()->Items(pane.Group(g)).size(), groups[g].second) << T(groups[g].first);
        EXPECT_FALSE(pane.Group(g)->isExpanded()) << T(groups[g].first);
    }
    // Without a document there is nothing to store a value in, so no item may accept one.
    for (PropertyGridItem* item : pane.Grid()->AllItems())
        EXPECT_FALSE(item->IsEnabled()) << T(item->Label());
    EXPECT_EQ(pane.Item(kLiens, QStringLiteral("Lien entre illustrations"))->TextValue(), QStringLiteral("Ligne"));
    EXPECT_EQ(pane.Item(kOptions, QStringLiteral("Nb copies sauvegarde"))->TextValue(), QStringLiteral("1"));
    EXPECT_EQ(pane.Item(kMld, QStringLiteral("SGBD cible"))->TextValue(), QStringLiteral("Access"));
    EXPECT_TRUE(pane.Item(kOptions, QStringLiteral("Barre d'état"))->BoolValue());
    EXPECT_TRUE(pane.Item(kMld, QStringLiteral("Nom clé étrangère"))->TextValue().isEmpty());
}

TEST(PropertiesPaneGrid, RangesDefaultColoursAndTypedLists)
{
    CPropertiesWnd pane;
    struct Range {
        QString group, label;
        int minimum, maximum;
    };
    // These are the bounds a committed number is held to: with 0 to 200, a typed 250 is stored as
    // 200.
    const Range ranges[] = {
        {kEntites, QStringLiteral("Largeur minimale"), 0, 200},
        {kEntites, QStringLiteral("Hauteur auto maximale"), 10, 1000},
        {kEntites, QStringLiteral("Epaisseur ombre"), 0, 20},
        {QStringLiteral("Associations"), QStringLiteral("Hauteur titre"), 10, 100},
        {kLiens, QStringLiteral("Forme flèche"), 0, 50},
        {kLiens, QStringLiteral("Cassure arrondie"), 0, 30},
        {kTextes, QStringLiteral("Epaisseur contour"), 1, 10},
        {kOptions, QStringLiteral("Largeur zone graphique"), 500, 20000},
        {kOptions, QStringLiteral("Espacement grille"), 5, 50},
    };
    for (const Range& r : ranges) {
        const PropertyGridItem* item = pane.Item(r.group, r.label);
        ASSERT_NE(item, nullptr) << T(r.label);
        EXPECT_EQ(item->Kind(), PropertyKind::Number) << T(r.label);
        EXPECT_EQ(item->Minimum(), r.minimum) << T(r.group) << " " << T(r.label);
        EXPECT_EQ(item->Maximum(), r.maximum) << T(r.group) << " " << T(r.label);
    }
    struct DefaultColour {
        QString group, label;
        COLORREF colour;
    };
    // A COLORREF is laid out as 0x00BBGGRR, so 0x80DFFF has red FF, green DF and blue 80, and
    // 0x0000FF is pure red.
    const DefaultColour colours[] = {
        {kEntites, QStringLiteral("Couleur ombre"), 0xC0C0C0},
        {kEntites, QStringLiteral("Couleur fond titre"), 0x80DFFF},
        {QStringLiteral("Associations"), QStringLiteral("Couleur fond corps n"), 0xFFF700},
        {kTextes, QStringLiteral("Couleur fond"), 0xF0F0F0},
        {kMld, QStringLiteral("Couleur clé étrangère"), 0xFF0000},
        {kOptions, QStringLiteral("Couleur grille"), 0x000000},
        {kOptions, QStringLiteral("Couleur classe UML"), 0xF0FFFF},
        {kOptions, QStringLiteral("Couleur CIF"), 0x0000FF},
    };
    for (const DefaultColour& c : colours) {
        const PropertyGridItem* item = pane.Item(c.group, c.label);
        ASSERT_NE(item, nullptr) << T(c.label);
        EXPECT_EQ(item->DefaultColour(), c.colour) << T(c.group) << " " << T(c.label);
    }
    // Four lists take a typed text besides their choices; no other list does.
    const QStringList typed = {QStringLiteral("Nature type"), QStringLiteral("Identifiant automatique"),
                               QStringLiteral("Nom clé étrangère"), QStringLiteral("Résolution export (dpi)")};
    for (const PropertyGridItem* item : pane.Grid()->AllItems()) {
        if (item->Kind() == PropertyKind::List || item->Kind() == PropertyKind::ListOrText) {
            // Checked in both directions: a list that wrongly takes typed text fails, and so does
            // one of the four that refuses it.
            EXPECT_EQ(item->AllowEdit(), typed.contains(item->Label())) << T(item->Label());
        }
    }
    // The order matters, because the last place, index 9, is where the custom profile is listed
    // under its own name. A place is not the number stored in the model: PostgreSQL is at index 5
    // here but is stored as 3.
    EXPECT_EQ(pane.Item(kMld, QStringLiteral("SGBD cible"))->Choices(),
              (QStringList{"Access", "DB2", "MariaDB", "MySQL", "Oracle", "PostgreSQL", "SQL Server", "SQLite", "Sybase",
                           "Personnalisé"}));
}

TEST(PropertiesPaneGrid, AFontValueIsDrawnAtMost21PixelsHighAndWhiteAsLightGrey)
{
    PropertyGrid grid;
    PropertyGridItem item(PropertyKind::Font, QStringLiteral("Police"), QString());
    LOGFONTW font;
    setFaceName(font, u"Arial");
    // A negative lfHeight is the character height in pixels; at 96 dpi, 48 * 72 / 96 gives the 36
    // points shown in the text.
    font.lfHeight = -48; // 36 points
    item.SetFontValue(font, 0xFFFFFF);
    // Only the drawing is limited to 21 pixels; the value text still gives the real size.
    EXPECT_EQ(item.DisplayFont(grid.font()).pixelSize(), 21);
    EXPECT_EQ(item.ValueText(), QStringLiteral("Arial, 36"));
    EXPECT_EQ(item.DisplayColour(), QColor(0xDE, 0xDE, 0xDE));
    // Colours other than white go through unchanged; 0x0000FF is red because a COLORREF keeps red
    // in its low byte.
    item.SetFontValue(font, 0x0000FF);
    EXPECT_EQ(item.DisplayColour(), QColor(0xFF, 0, 0));
    // A font without a face is drawn in the grid's own font, without a word to the user.
    item.SetFontValue(LOGFONTW{}, 0);
    // A zeroed LOGFONTW has an empty face name, which selects the fallback.
    EXPECT_EQ(item.DisplayFont(grid.font()), grid.font());
}

TEST(PropertiesPaneGrid, NamesAreReadableAndAListOpensBelowItsCell)
{
    PropertyGrid grid;
    QTreeWidgetItem* group = grid.AddGroup(QStringLiteral("Groupe"));
    auto* longName = new PropertyGridItem(PropertyKind::Number, QStringLiteral("Nombre de copies de sauvegarde"), QString());
    auto* list = new PropertyGridItem(PropertyKind::List, QStringLiteral("SGBD cible"), QString());
    for (const char* choice : {"Access", "MySQL", "Oracle", "PostgreSQL", "SQLite"})
        list->AddChoice(QString::fromLatin1(choice));
    // A choice well down the list makes the check strict: some Qt styles place the popup so that
    // its current row lies over the cell, which would put the top of the list above it.
    list->SetValue(QStringLiteral("PostgreSQL"));
    grid.AddItem(group, longName);
    grid.AddItem(group, list);
    group->setExpanded(true);
    // The room the name takes in its column: its width in the grid's font plus the indentation of
    // an item under a group.
    const int needed = grid.fontMetrics().horizontalAdvance(longName->text(0)) + grid.indentation();
    // Wide enough: the whole name; narrow: a little more than half, the name whole in its tooltip.
    grid.resize(2 * needed + 80, 300);
    grid.show();
    EXPECT_GE(grid.columnWidth(0), needed);
    // The whole grid is now only as wide as the name needs, so a name column that leaves room for
    // values has to cut it.
    grid.resize(needed, 300);
    // The column widths are read only after pending resize and layout events have been handled.
    QCoreApplication::processEvents();
    EXPECT_LT(grid.columnWidth(0), needed);
    EXPECT_GE(grid.columnWidth(0), grid.viewport()->width() / 2);
    EXPECT_EQ(longName->toolTip(0), longName->text(0));

    grid.resize(2 * needed + 80, 300);
    QCoreApplication::processEvents();
    grid.EditValue(list);
    // The editor in place has a fixed object name whatever its type; here it is a combo box, while
    // a number item opens a spin box under the same name.
    auto* combo = grid.findChild<QComboBox*>(QStringLiteral("propertyEditor"));
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    // The view sits inside a popup container, and that top-level window is the one whose position
    // counts.
    QWidget* popup = combo->view()->window();
    ASSERT_TRUE(popup->isVisible());
    // The cell is mapped to screen coordinates, because the geometry of a top-level window is
    // given in them.
    const QRect cell(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    // QRect::bottom() is the last row inside the rectangle (top + height - 1), so a popup that
    // touches the cell passes.
    EXPECT_GE(popup->geometry().top(), cell.bottom()) << "the list covers its cell";
    combo->hidePopup();
}

// A model opened into a document that the pane shows, with its generation running and its
// SQL pane.
class PropertiesPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs, which is why it
        // checks doc for null.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("clients.duz"));
        // With 0x01 alone every group starts collapsed, so a test expands the ones it needs.
        ASSERT_TRUE(WriteFile(path, ModelWithGroups(0x01)));
        // The service is built before the document because the document receives a pointer to it.
        // The lambda captures the fixture and reads doc only when a result arrives, by which time
        // it is set.
        service = std::make_unique<GenerationService>(RunGenerationJob,
                                                      [this](GenerationResult& result) { ApplyGenerationResult(*doc, result); });
        DocumentServices services;
        services.generation = service.get();
        services.output = &panes;
        services.prompt = &prompt;
        services.properties = &pane;
        // The pane needs the status bar before the document opens, since one of its items shows
        // and hides that bar.
        pane.SetStatusBar(&statusBar);
        doc = std::make_unique<CZizarirDoc>(services);
        doc->AttachView(&view);
        ASSERT_TRUE(doc->OnOpenDocument(path));
        // The tab is made before the first generation is requested, because SqlText() reads the
        // edit that belongs to this document.
        panes.CreateTabs(doc.get(), doc->GetTitle());
        doc->CommitEdit(CZizarirDoc::Commit::Regenerate);
        // Wait for the first script, so that tests which count jobs or compare SQL start from a
        // finished generation. The 20 seconds are a limit, not a delay.
        ASSERT_TRUE(QTest::qWaitFor([&] { return SqlText().contains(QStringLiteral("CREATE TABLE")); }, 20000));
        // The setup's own commit must not count as a change made by a test.
        doc->SetModifiedFlag(false);
    }

    void TearDown() override
    {
        // The document is closed while its view and pane are still there, then destroyed before
        // the service whose pointer it was given.
        if (doc) {
            doc->OnCloseDocument();
            doc->DetachView(&view);
            doc.reset();
        }
        service.reset();
    }

    // Reads the tab of this document, so it can be called only once SetUp has created the tabs.
    QString SqlText() const { return panes.SqlEdit(doc.get())->toPlainText(); }
    PropertyGridItem* Item(const QString& group, const QString& label) const
    {
        PropertyGridItem* item = pane.Item(group, label);
        // A mistyped label is reported here with its group, which a null pointer at the caller
        // would not tell.
        EXPECT_NE(item, nullptr) << T(group) << " " << T(label);
        return item;
    }

    QTemporaryDir dir;
    QString path;
    COutputWndMLD mldPane;
    COutputWndSQL sqlPane;
    // Built from the addresses of the two panes, so it has to be declared after them.
    OutputPanes panes{&mldPane, &sqlPane};
    FakeUserPrompt prompt;
    FakeView view;
    QStatusBar statusBar;
    CPropertiesWnd pane;
    std::unique_ptr<GenerationService> service;
    // Declared last and therefore destroyed first, before the service, the panes and the prompt it
    // was given pointers to.
    std::unique_ptr<CZizarirDoc> doc;
};

TEST_F(PropertiesPaneTest, ACommittedValueIsStoredInRangeShownBackAndMarksTheModelWithoutAnUndoStep)
{
    EXPECT_EQ(pane.Document(), doc.get());
    struct Case {
        QString group, label;
        // What the user enters, which may be out of range, is kept apart from what the model must
        // hold and from what the item must show after it.
        QVariant typed;
        std::function<int(const CZizarirDoc&)> stored;
        int expected;
        QVariant shown; // the item's value after the refill
    };
    // Numbers are held to their bounds (250 becomes 200, 80 becomes 50), a resolution of "abc"
    // becomes 96, and a colour of -1 becomes the item's default colour. List texts turn into
    // numbers: "Association" is stored as 1 and "Code_[Classe]" as 10, while the item goes on
    // showing the text.
    const Case cases[] = {
        {kEntites, QStringLiteral("Largeur minimale"), 250, [](auto& d) { return d.m_settings.LargeurMiniEntite; }, 200, 200},
        {kEntites, QStringLiteral("Hauteur minimale"), 250, [](auto& d) { return d.m_settings.HauteurMiniEntite; }, 200, 200},
        {kOptions, QStringLiteral("Espacement grille"), 80, [](auto& d) { return d.m_nGrille; }, 50, 50},
        {kLiens, QStringLiteral("Cassure arrondie"), 45, [](auto& d) { return d.m_settings.CassureArrondie; }, 30, 30},
        {kOptions, QStringLiteral("Résolution export (dpi)"), QStringLiteral("abc"),
         [](auto& d) { return d.m_settings.ResolutionExport; }, 96, QStringLiteral("96")},
        {kEntites, QStringLiteral("Couleur ombre"), -1, [](auto& d) { return int(d.m_settings.CouleurOmbreEntite); },
         0xC0C0C0, 0xC0C0C0},
        {kOptions, QStringLiteral("Couleur grille"), -1, [](auto& d) { return int(d.m_crGrille); }, 0, 0},
        {kOptions, QStringLiteral("Couleur CIF"), -1, [](auto& d) { return int(d.m_settings.CouleurCif); }, 0xFF, 0xFF},
        {kLiens, QStringLiteral("Côté texte"), QStringLiteral("Association"),
         [](auto& d) { return d.m_settings.TexteArcQuelCote; }, 1, QStringLiteral("Association")},
        {kOptions, QStringLiteral("Usage du gras"), QStringLiteral("NOT NULL"),
         [](auto& d) { return d.m_settings.UtilisationGras; }, 1, QStringLiteral("NOT NULL")},
        {kLiens, QStringLiteral("Lien entre illustrations"), QStringLiteral("Ligne"),
         [](auto& d) { return d.m_settings.AfficherFluxEntreRegle; }, 0, QStringLiteral("Ligne")},
        {kLiens, QStringLiteral("Taille flèche"), QStringLiteral("2"), [](auto& d) { return d.m_settings.TailleFleche; },
         2, QStringLiteral("2")},
        {kEntites, QStringLiteral("Identifiant automatique"), QStringLiteral("Code_[Classe]"),
         [](auto& d) { return d.m_settings.IdentifiantAutomatique; }, 10, QStringLiteral("Code_[Classe]")},
        // Nothing to redraw, yet the model differs from its file.
        {kOptions, QStringLiteral("Nb copies sauvegarde"), QStringLiteral("7"),
         [](auto& d) { return d.m_settings.NbCopiesSauvegarde; }, 7, QStringLiteral("7")},
    };
    const auto undoSteps = doc->m_undoStack.size();
    for (const Case& c : cases) {
        // Cleared on each turn, otherwise the first commit would make the check pass for all the
        // cases after it.
        doc->SetModifiedFlag(false);
        PropertyGridItem* item = Item(c.group, c.label);
        ASSERT_NE(item, nullptr);
        pane.Grid()->CommitValue(item, c.typed);
        EXPECT_EQ(c.stored(*doc), c.expected) << T(c.label);
        // The item fetched before the commit is read again after it, so a refill has to update the
        // items in place and not replace them.
        EXPECT_EQ(item->Value(), c.shown) << T(c.label);
        // This is the item's own mark, separate from the document's: the refill clears the first
        // while the second stays set.
        EXPECT_FALSE(item->IsModified()) << T(c.label);
        EXPECT_TRUE(doc->IsModified()) << T(c.label);
        EXPECT_EQ(doc->m_undoStack.size(), undoSteps) << T(c.label);
    }
}

TEST_F(PropertiesPaneTest, AnAutomaticFontColourIsStoredAsTextColourNine)
{
    LOGFONTW font;
    setFaceName(font, u"Arial");
    font.lfHeight = -24;
    // For a font, the colour -1 is stored as 9, whereas a plain colour item turns -1 into its
    // default colour.
    pane.Grid()->CommitFont(Item(kTextes, QStringLiteral("Police")), font, -1);
    EXPECT_EQ(faceNameOf(doc->m_settings.PoliceTexte), QStringLiteral("Arial"));
    EXPECT_EQ(doc->m_settings.PoliceTexte.lfHeight, -24);
    EXPECT_EQ(doc->m_settings.CouleurPoliceTexte, COLORREF(9));
    // After the refill the item holds the stored 9, no longer the -1 that was committed.
    EXPECT_EQ(Item(kTextes, QStringLiteral("Police"))->FontColour(), 9);

    // A second font with its own pair of fields, to show that the rule is not tied to the text
    // font.
    pane.Grid()->CommitFont(Item(kMld, QStringLiteral("Police rétroconception")), font, -1);
    EXPECT_EQ(doc->m_settings.CouleurPoliceRetro, COLORREF(9));
    EXPECT_EQ(doc->m_settings.PoliceRetro.lfHeight, -24);
}

TEST_F(PropertiesPaneTest, AFontWhoseDialogIsOpenKeepsItsValueThroughARefill)
{
    PropertyGridItem* item = Item(kEntites, QStringLiteral("Police titre"));
    LOGFONTW chosen;
    setFaceName(chosen, u"Courier New");
    // Set on the item only and not committed, so the document still has its own font and a refill
    // would normally bring that one back.
    item->SetFontValue(chosen, 0x0000FF);
    item->SetDialogOpen(true);
    pane.FillFromDocument(doc.get());
    EXPECT_EQ(faceNameOf(item->FontValue()), QStringLiteral("Courier New"));
    // Once the dialog is closed the protection ends, and the next refill takes the document's font
    // again.
    item->SetDialogOpen(false);
    pane.FillFromDocument(doc.get());
    EXPECT_EQ(faceNameOf(item->FontValue()), faceNameOf(doc->m_settings.PoliceTitreEntite));
}

TEST_F(PropertiesPaneTest, AllAttributesHeightDisablesTheAutomaticMaximum)
{
    PropertyGridItem* maximum = Item(kEntites, QStringLiteral("Hauteur auto maximale"));
    const int stored = doc->m_settings.HauteurAutoMaximumEntite;
    // The disabled item shows 0, so a stored 0 would make the checks below unable to tell the two
    // states apart.
    ASSERT_GT(stored, 0);
    pane.Grid()->CommitValue(Item(kEntites, QStringLiteral("Hauteur toutes rubriques")), true);
    EXPECT_FALSE(maximum->IsEnabled());
    // Only the display drops to 0. The model keeps its maximum, which is how the same number can
    // return when the option is switched off.
    EXPECT_EQ(maximum->IntValue(), 0);
    pane.Grid()->CommitValue(Item(kEntites, QStringLiteral("Hauteur toutes rubriques")), false);
    EXPECT_TRUE(maximum->IsEnabled());
    EXPECT_EQ(maximum->IntValue(), stored);
}

TEST_F(PropertiesPaneTest, TheTargetDatabaseRewritesTheSqlPaneOtherSettingsOnlyWhenTheyShapeIt)
{
    // A shadow colour is drawing only: no job. An outline colour reaches the logical model.
    const quint64 job = doc->CurrentJobId();
    pane.Grid()->CommitValue(Item(kEntites, QStringLiteral("Couleur ombre")), 0x112233);
    EXPECT_EQ(doc->CurrentJobId(), job);
    pane.Grid()->CommitValue(Item(kEntites, QStringLiteral("Couleur contour")), 0x112233);
    // Exactly one more job: the shadow colour before it started none, and a single commit must not
    // start two.
    EXPECT_EQ(doc->CurrentJobId(), job + 1);

    const auto undoSteps = doc->m_undoStack.size();
    // Seeing the Access wording first proves that the later BOOLEAN comes from the change of
    // target. It also gives the job of the outline colour time to finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return SqlText().contains(QStringLiteral("actif LOGICAL")); }, 20000))
        << T(SqlText());
    pane.Grid()->CommitValue(Item(kMld, QStringLiteral("SGBD cible")), QStringLiteral("PostgreSQL"));
    // The stored number is the database's own code and not its place in the list, where PostgreSQL
    // is at index 5.
    EXPECT_EQ(doc->m_settings.FormatSGBD, 3);
    EXPECT_EQ(Item(kMld, QStringLiteral("SGBD cible"))->TextValue(), QStringLiteral("PostgreSQL"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return SqlText().contains(QStringLiteral("actif BOOLEAN")); }, 20000))
        << T(SqlText());
    EXPECT_EQ(doc->m_undoStack.size(), undoSteps);
}

// The child of `parent` read as `name`; null when there is none.
QAccessibleInterface* Named(QAccessibleInterface* parent, const QString& name)
{
    // A null parent gives null, so lookups can be nested and a missing group ends in a failed
    // assertion instead of a crash. The first match wins, which matters when an open editor reads
    // the same as one of the choices.
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(QAccessible::Name) == name)
            return parent->child(i);
    return nullptr;
}

void Press(QAccessibleInterface* node)
{
    // A fatal failure in a helper leaves only the helper; the test goes on, and its next checks
    // fail as well.
    ASSERT_NE(node, nullptr);
    ASSERT_NE(node->actionInterface(), nullptr);
    // Goes through the accessibility action and not through mouse events, as a screen reader does.
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

TEST_F(PropertiesPaneTest, AScreenReaderReachesEveryEditorAndItsActionsDoWhatAClickDoes)
{
    pane.resize(400, 700);
    pane.show();
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(pane.Grid());
    ASSERT_NE(grid, nullptr);
    QAccessibleInterface* mld = Named(grid, kMld);
    ASSERT_NE(mld, nullptr);
    // Collapsed because the fixture's model has no group bit set, so the press has something to
    // change.
    EXPECT_TRUE(mld->state().collapsed);
    Press(mld);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pane.Group(4)->isExpanded());

    // A list: its item reads its value, holds its choices, and a choice pressed is stored.
    QAccessibleInterface* target = Named(mld, QStringLiteral("SGBD cible"));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->text(QAccessible::Value), Item(kMld, QStringLiteral("SGBD cible"))->TextValue());
    // The Access script has to be there before the target changes, or the final wait would not
    // prove a rewrite.
    ASSERT_TRUE(QTest::qWaitFor([&] { return SqlText().contains(QStringLiteral("actif LOGICAL")); }, 20000));
    Press(Named(target, QStringLiteral("PostgreSQL")));
    QCoreApplication::processEvents();
    EXPECT_EQ(doc->m_settings.FormatSGBD, 3);
    EXPECT_EQ(target->text(QAccessible::Value), QStringLiteral("PostgreSQL"));
    EXPECT_TRUE(Named(target, QStringLiteral("PostgreSQL"))->state().selected);
    EXPECT_TRUE(QTest::qWaitFor([&] { return SqlText().contains(QStringLiteral("actif BOOLEAN")); }, 20000))
        << T(SqlText());

    // The arrow sizes are drawn, and read by the value they give.
    QAccessibleInterface* arrow = Named(Named(grid, kLiens), QStringLiteral("Taille flèche"));
    ASSERT_NE(arrow, nullptr);
    // With no editor open, the children are the three choices and nothing else.
    ASSERT_EQ(arrow->childCount(), 3);
    for (int size = 0; size < 3; ++size)
        EXPECT_EQ(arrow->child(size)->text(QAccessible::Name), QString::number(size));
    Press(Named(arrow, QStringLiteral("2")));
    QCoreApplication::processEvents();
    EXPECT_EQ(doc->m_settings.TailleFleche, 2);
    EXPECT_EQ(arrow->text(QAccessible::Value), QStringLiteral("2"));
    // Its list, opened in place, reads and holds the size stored.
    Press(arrow);
    QCoreApplication::processEvents();
    // The open editor is added behind the choices, so it is child 3 and the choices keep places 0
    // to 2.
    ASSERT_EQ(arrow->childCount(), 4);
    EXPECT_EQ(arrow->child(3)->role(), QAccessible::ComboBox);
    EXPECT_EQ(arrow->child(3)->text(QAccessible::Name), QStringLiteral("2"));
    // Two children now read "2", the choice and the editor. Named() returns the first, which is
    // the choice, so this press picks a value and closes the list.
    Press(Named(arrow, QStringLiteral("2")));
    QCoreApplication::processEvents();
    EXPECT_EQ(arrow->childCount(), 3);
    EXPECT_EQ(doc->m_settings.TailleFleche, 2);

    // The item's own press opens its list in place, found under the item; a choice pressed
    // meanwhile closes it and is the one stored.
    QAccessibleInterface* keyNames = Named(mld, QStringLiteral("Nom contrainte clé"));
    ASSERT_NE(keyNames, nullptr);
    // Taken while the list is closed; the editor will then be found at exactly this index.
    const int choices = keyNames->childCount();
    Press(keyNames);
    QCoreApplication::processEvents();
    ASSERT_EQ(keyNames->childCount(), choices + 1);
    QAccessibleInterface* editor = keyNames->child(choices);
    EXPECT_EQ(editor->role(), QAccessible::ComboBox);
    // On Linux a combo box reads as its current text.
    EXPECT_EQ(editor->text(QAccessible::Name), Item(kMld, QStringLiteral("Nom contrainte clé"))->ValueText());
    // The name is read before the press, because the press changes the children under the item.
    const QString last = keyNames->child(choices - 1)->text(QAccessible::Name);
    Press(keyNames->child(choices - 1));
    QCoreApplication::processEvents();
    // The second pass handles what the first one posted, so that the editor is gone before the
    // children are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(keyNames->childCount(), choices);
    EXPECT_EQ(Item(kMld, QStringLiteral("Nom contrainte clé"))->TextValue(), last);

    // A colour: the press is answered, then the palette opens and its colours are buttons.
    QAccessibleInterface* shadow = Named(Named(grid, kEntites), QStringLiteral("Couleur ombre"));
    ASSERT_NE(shadow, nullptr);
    bool paletteOpen = false;
    // A timer with interval 0 fires whenever the event loop runs, so it acts as the user who picks
    // a colour once the palette is up.
    QTimer picker;
    QObject::connect(&picker, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* palette = qobject_cast<CMFCColorPopupMenuZizarir*>(w); palette && palette->isVisible()) {
                // Found under its item while it is open, as the item's last child.
                QAccessibleInterface* under = shadow->child(shadow->childCount() - 1);
                // Recorded before the press, since picking a colour may close the palette and take
                // it from under the item.
                paletteOpen = under && under->object() == palette;
                Press(QAccessible::queryAccessibleInterface(palette->ColourButton(3)));
            }
    });
    picker.start(0);
    Press(shadow);
    // Press() has returned and the timer has not yet seen a palette, so the action only scheduled
    // it. Opened inside the action, the palette would keep the screen reader waiting for its
    // answer.
    EXPECT_FALSE(paletteOpen);
    // Both conditions are needed: the palette was found under its item, and the colour pressed in
    // it reached the model.
    ASSERT_TRUE(QTest::qWaitFor([&] { 
        return paletteOpen && doc->m_settings.CouleurOmbreEntite == CMFCColorPopupMenuZizarir::Palette().at(3);
    }, 5000));
    // Stopped here so that it does not go on looking for palettes while the font dialog is tested.
    picker.stop();
    EXPECT_EQ(doc->m_settings.CouleurOmbreEntite, CMFCColorPopupMenuZizarir::Palette().at(3));

    // A font: the press is answered, then the font dialog opens.
    QAccessibleInterface* font = Named(Named(grid, kEntites), QStringLiteral("Police titre"));
    ASSERT_NE(font, nullptr);
    QString dialog;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The dialog is modal, so it has to be closed from a timer; its title is kept as proof
        // that it opened.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialog = modal->windowTitle();
            modal->close();
        }
    });
    closer.start(0);
    Press(font);
    // Still empty right after the press, for the same reason as with the palette: the dialog opens
    // from the event loop.
    EXPECT_EQ(dialog, QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isEmpty(); }, 5000));
}

TEST_F(PropertiesPaneTest, AfterYesToTheCustomProfileThePaneShowsItAsTheTarget)
{
    // Written straight into the settings, which the pane does not notice, hence the explicit
    // refill.
    doc->m_settings.FormatSGBD = SGBD_MYSQL;
    pane.FillFromDocument(doc.get());
    ASSERT_NE(Item(kMld, QStringLiteral("SGBD cible"))->ValueText(), QStringLiteral("Personnalisé"));
    // The answer the fake prompt gives when the user is asked whether the custom profile becomes
    // the target.
    prompt.yes = true;
    AfterSgbdPersoEdited(*doc);
    EXPECT_EQ(doc->m_settings.FormatSGBD, int(SGBD_PERSO));
    // No refill is called here, so the function itself has to bring the pane up to date.
    EXPECT_EQ(Item(kMld, QStringLiteral("SGBD cible"))->ValueText(), QStringLiteral("Personnalisé"));
}

TEST_F(PropertiesPaneTest, TheCustomProfileIsListedByItsOwnNameWhenItHasOne)
{
    // A name of spaces only counts as no name. A real one is listed as it is, with its outer
    // spaces, so the trimming serves only to decide whether it is blank.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("   "), QStringLiteral("Personnalisé")},
        {QStringLiteral(" Mon SGBD "), QStringLiteral(" Mon SGBD ")},
    };
    for (const auto& [name, listed] : cases) {
        doc->m_sgbdPerso.SetSlot(SgbdPerso::kNameSlot, name);
        pane.FillFromDocument(doc.get());
        // value() gives an empty string for an index out of range, so a list that is too short
        // fails the check without stopping the test.
        EXPECT_EQ(Item(kMld, QStringLiteral("SGBD cible"))->Choices().value(9), listed) << T(name);
    }
    // The last turn of the loop left this name in place. The text is matched against the listed
    // name, spaces included, and gives the custom profile's number, 20.
    pane.Grid()->CommitValue(Item(kMld, QStringLiteral("SGBD cible")), QStringLiteral(" Mon SGBD "));
    EXPECT_EQ(doc->m_settings.FormatSGBD, 20);
}

TEST_F(PropertiesPaneTest, SavingAnotherModelLeavesItsOwnGroups)
{
    CZizarirDoc other;
    // 0x41 is bit 0x01 plus "Options générales" (0x40), which differs from what the pane shows, so
    // an overwrite would be seen.
    other.m_settings.GroupesProprietesOuverts = 0x41;
    pane.Group(0)->setExpanded(true);
    pane.SaveGroupState(&other);
    EXPECT_EQ(other.m_settings.GroupesProprietesOuverts, 0x41);
    // Expanding "Entités" was written to the pane's own document at once: 0x01 | 0x02 = 0x03.
    EXPECT_EQ(doc->m_settings.GroupesProprietesOuverts, 0x03);
}

TEST_F(PropertiesPaneTest, TypingInTheGridStoresTheNumber)
{
    pane.resize(400, 600);
    pane.show();
    // An item in a collapsed group has no rectangle on screen, so there would be no cell to click.
    pane.Group(0)->setExpanded(true);
    PropertyGridItem* item = Item(kEntites, QStringLiteral("Largeur minimale"));
    PropertyGrid* grid = pane.Grid();
    const QRect cell = grid->visualItemRect(item);
    // 20 pixels past the name column lands in the value cell, and it is the click there that opens
    // the editor.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(grid->columnWidth(0) + 20, cell.center().y()));
    auto* spin = grid->findChild<QSpinBox*>(QStringLiteral("propertyEditor"));
    ASSERT_NE(spin, nullptr);
    // The typed digits must replace the old number and not be added to it; 150 is within the
    // item's bounds, so it is stored unchanged.
    spin->selectAll();
    QTest::keyClicks(spin, QStringLiteral("150"));
    QTest::keyClick(spin, Qt::Key_Return);
    // The editor commits from the event loop.
    EXPECT_TRUE(PumpUntil([&] { return doc->m_settings.LargeurMiniEntite == 150; }, 2000));
    EXPECT_EQ(item->IntValue(), 150);
}

TEST_F(PropertiesPaneTest, TheStatusBarItemShowsAndHidesTheStatusBarAndRegenerates)
{
    // Shown explicitly first, because a widget that was never shown counts as hidden and the check
    // below would pass by itself.
    statusBar.show();
    pane.FillFromDocument(doc.get());
    const quint64 job = doc->CurrentJobId();
    pane.Grid()->CommitValue(Item(kOptions, QStringLiteral("Barre d'état")), false);
    EXPECT_TRUE(statusBar.isHidden());
    EXPECT_FALSE(Item(kOptions, QStringLiteral("Barre d'état"))->BoolValue());
    // A display option, yet it starts one job, unlike the shadow colour.
    EXPECT_EQ(doc->CurrentJobId(), job + 1);
    pane.Grid()->CommitValue(Item(kOptions, QStringLiteral("Barre d'état")), true);
    EXPECT_FALSE(statusBar.isHidden());
}

TEST_F(PropertiesPaneTest, ExpandedGroupsAreSavedWithTheModelAndComeBackWhenItOpens)
{
    EXPECT_EQ(Expanded(pane), (QList<bool>{false, false, false, false, false, false}));
    pane.Group(2)->setExpanded(true); // "Liens"
    // Expanding a group is enough to mark the model as changed, as the state is saved with it.
    EXPECT_TRUE(doc->IsModified());
    pane.Group(3)->setExpanded(true); // "Textes"
    // 0x01 | 0x08 | 0x10 = 0x19: "Liens" is group 2 and "Textes" group 3, each one bit above its
    // index.
    EXPECT_EQ(doc->m_settings.GroupesProprietesOuverts, 0x19);
    const QString saved = dir.filePath(QStringLiteral("groupes.duz"));
    ASSERT_TRUE(doc->OnSaveDocument(saved));

    doc->OnCloseDocument();
    // Closing empties the pane: the groups collapse and the items are disabled, as before the
    // first document.
    EXPECT_EQ(Expanded(pane), (QList<bool>{false, false, false, false, false, false}));
    for (const PropertyGridItem* item : pane.Grid()->AllItems())
        EXPECT_FALSE(item->IsEnabled()) << T(item->Label());

    // Only the pane is passed on: bringing the groups back needs neither generation nor output
    // panes.
    DocumentServices services;
    services.properties = &pane;
    CZizarirDoc reopened(services);
    ASSERT_TRUE(reopened.OnOpenDocument(saved));
    EXPECT_EQ(reopened.m_settings.GroupesProprietesOuverts, 0x19);
    EXPECT_EQ(Expanded(pane), (QList<bool>{false, false, true, true, false, false}));
    // Restoring the groups expands them in the grid just as a user would, but it must not count as
    // a change.
    EXPECT_FALSE(reopened.IsModified());
    // The document is a local, so it is closed while alive to make the pane let go of it.
    reopened.OnCloseDocument();
}

// The main window's pane follows the active diagram window.
// The shell whose documents know the main window's "Propriétés" pane, as the program's do.
struct PaneShell : ShellFixture {
    PaneShell()
    {
        DocumentServices services;
        services.profile = &profile;
        services.prompt = &prompt;
        services.files = &chooser;
        services.output = &output;
        services.properties = frame->Properties();
        // The base fixture's manager does not know the pane. It is destroyed before its
        // replacement is built, so two managers never share the frame.
        docs.reset();
        docs = std::make_unique<CZizarirDocManager>(frame.get(), services, &placements, recent.get());
    }
};

TEST(PropertiesPaneShell, EachModelGetsItsOwnGroupsBackWhenItsWindowIsActivated)
{
    PaneShell shell;
    const QString first = shell.Path(QStringLiteral("premier.duz"));
    const QString second = shell.Path(QStringLiteral("second.duz"));
    ASSERT_TRUE(WriteFile(first, ModelWithGroups(0x01 | 0x02)));
    // 0x01 | 0x20 | 0x40 opens groups 4 and 5, while the first model opens only group 0, so the
    // two share no expanded group.
    ASSERT_TRUE(WriteFile(second, ModelWithGroups(0x01 | 0x20 | 0x40)));
    CZizarirDoc* a = shell.docs->OpenDocumentFile(first);
    CZizarirDoc* b = shell.docs->OpenDocumentFile(second);
    ASSERT_TRUE(a && b);
    CPropertiesWnd* pane = shell.frame->Properties();
    // In creation order windows[0] belongs to the first model whichever window is active.
    const QList<QMdiSubWindow*> windows = shell.frame->MdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 2);

    // The second round shows that leaving a model did not save the other one's groups into it.
    for (int round = 0; round < 2; ++round) {
        shell.frame->MdiArea()->setActiveSubWindow(windows[0]);
        EXPECT_EQ(pane->Document(), a);
        EXPECT_EQ(Expanded(*pane), (QList<bool>{true, false, false, false, false, false}));
        shell.frame->MdiArea()->setActiveSubWindow(windows[1]);
        EXPECT_EQ(pane->Document(), b);
        EXPECT_EQ(Expanded(*pane), (QList<bool>{false, false, false, false, true, true}));
    }
    // Switching windows expands and collapses groups, and neither model may be marked as changed
    // by it.
    EXPECT_FALSE(a->IsModified());
    EXPECT_FALSE(b->IsModified());
    EXPECT_EQ(a->m_settings.GroupesProprietesOuverts, 0x03);

    ASSERT_TRUE(shell.docs->CloseDocument(b));
    // The pane may let go of the document a little later, from the event loop. From here on b is
    // only compared and not dereferenced.
    PumpUntil([&] { return pane->Document() != b; }, 2000);
    EXPECT_NE(pane->Document(), b);
}

TEST(PropertiesPaneShell, TheRibbonsGridSwitchShowsInThePane)
{
    PaneShell shell;
    ASSERT_NE(shell.docs->OpenDocumentFile(shell.WriteModel(QStringLiteral("a.duz"))), nullptr);
    const CPropertiesWnd* pane = shell.frame->Properties();
    QAction* shown = shell.frame->Action(cmd::ID_AFFICHER_GRILLE);
    // The grid starts hidden, so the first trigger below has to switch it on and the second off.
    ASSERT_FALSE(pane->Item(kOptions, QStringLiteral("Affichage grille"))->BoolValue());
    for (const bool drawn : {true, false}) {
        // The change comes from the ribbon and not from the pane, so the pane has to be refilled
        // to show it.
        shown->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(shown->isChecked(), drawn);
        EXPECT_EQ(pane->Item(kOptions, QStringLiteral("Affichage grille"))->BoolValue(), drawn);
    }
}

} // namespace
