// The property dialogs of the illustrations: clamped widths, the rows shown by the
// switches, the smoothing offered by the shape of a line, the text block's font, the
// values kept as defaults for the next shape, Cancel writing nothing.
#include <QCheckBox>
#include <QComboBox>
#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>
#include <memory>

#include "common/files.h"
#include "dialog_fixture.h"
#include "dialogs/illustration_dialogs.h"
#include "dialogs/illustration_shape_dlg.h"
#include "dialogs/image_dlg.h"
#include "dialogs/titre_dlg.h"
#include "model/draw_kinds.h"
#include "model/draw_texte.h"
#include "platform/gdi_qt.h"
#include "shapes/draw_crayon.h"
#include "shapes/draw_ellipse.h"
#include "shapes/draw_fleche.h"
#include "shapes/draw_image.h"
#include "shapes/draw_rectangle.h"
#include "shapes/draw_titre.h"
#include "mcd/link_creation.h"
#include "shapes/new_illustrations.h"
#include "support/fake_shell.h"
#include "dialogs/element_dialogs.h"

namespace {

// Each helper that adds a shape leaves the document committed and marked unmodified, so a change
// of the undo stack or of the modified flag seen later comes from the dialog under test.
class IllustrationDialogsTest : public DialogTest {
protected:
    // Returns the element with its own type, so a test can build, add and keep a shape in one
    // expression.
    template <class T>
    T* Add(T* element)
    {
        // The order matters: the snapshot takes in the new element first, then the flag is
        // cleared, so that adding the shape does not count as a modification.
        t.doc.AddObject(element);
        t.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        t.doc.SetModifiedFlag(false);
        return element;
    }

    // Returns the first vertex, the one the line dialogs are opened on; the others follow through
    // m_pSuivant.
    CDrawTrait* AddLine(int kind, int vertices)
    {
        // The points zigzag, so three or more never lie on one straight line: with three vertices
        // they are (20,20), (80,60) and (140,20).
        QList<CPoint> points;
        for (int i = 0; i < vertices; ++i)
            points.append(CPoint(20 + 60 * i, 20 + (i % 2) * 40));
        // CreatePolyline hands back the last vertex, hence the GetHead below.
        CDrawTrait* tail = CreatePolyline(t.doc, &t.view, kind, points);
        t.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        t.doc.SetModifiedFlag(false);
        return static_cast<CDrawTrait*>(tail->GetHead());
    }

    // Draws the block as the mouse would, from (10,10) to (130,50), instead of calling the
    // constructor.
    CDrawTitre* AddTitre()
    {
        CDrawObj* e = AddNewIllustration(t.doc, &t.view, DrawType::Titre, CPoint(10, 10));
        DragNewIllustration(e, &t.view, CPoint(130, 50));
        EndNewIllustration(e, &t.view);
        t.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        t.doc.SetModifiedFlag(false);
        return static_cast<CDrawTitre*>(e);
    }

    // Sends real key events, so the spin box's handling of typed text is exercised; setValue would
    // bypass it. Selecting everything first makes the keys replace the old number instead of
    // adding digits to it.
    static void Type(QSpinBox* spin, const QString& text)
    {
        spin->selectAll();
        QTest::keyClicks(spin, text);
    }

    // Looks a widget up by object name at any depth, so renaming a widget in a dialog breaks these
    // tests. The type has to match as well; the default QWidget accepts any widget, enough for
    // clicks and visibility checks.
    template <class W = QWidget>
    static W* Child(QWidget& dialog, const char* name)
    {
        W* w = dialog.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

TEST_F(IllustrationDialogsTest, AWidthOutOfRangeShowsTheNearestWidthAtOnce)
{
    using Make = std::function<std::unique_ptr<CIllustrationShapeDlg>()>;
    // Each entry creates its own shape, and only when called, so a dialog never opens on a shape
    // that an earlier one has edited.
    const Make makes[] = {
        [&] { return std::make_unique<CRectangleDlg>(&t.view, Add(new CDrawRectangle(&t.doc, CRect(0, 0, 80, 40)))); },
        [&] { return std::make_unique<CEllipseDlg>(&t.view, Add(new CDrawEllipse(&t.doc, CRect(0, 0, 80, 40)))); },
        [&] { return std::make_unique<CTraitDlg>(&t.view, AddLine(DrawKind::Trait, 3)); },
        [&] { return std::make_unique<CFlecheDlg>(&t.view, AddLine(DrawKind::Fleche, 2)); },
        [&] { return std::make_unique<CCrayonDlg>(&t.view, Add(new CDrawCrayon(&t.doc, CPoint(5, 5)))); },
    };
    // Typed text and the text expected right after it. Widths run from 1 to 5: 9 falls to 5, 0
    // rises to 1, and 3 stays.
    const std::pair<QString, QString> typed[] = {{"9", "5"}, {"0", "1"}, {"3", "3"}};
    for (const Make& make : makes) {
        std::unique_ptr<CIllustrationShapeDlg> dialog = make();
        dialog->show();
        auto* width = Child<QSpinBox>(*dialog, "epaisseur");
        for (const auto& [text, shown] : typed) {
            Type(width, text);
            // Compares the displayed text, with no Enter key or loss of focus in between: the
            // correction has to be visible while the user is still in the field.
            EXPECT_EQ(width->text(), shown) << dialog->windowTitle().toStdString() << " typed " << text.toStdString();
        }
        dialog->reject();
    }
}

TEST_F(IllustrationDialogsTest, TheRectanglesSwitchesHideTheirRows)
{
    auto* rectangle = Add(new CDrawRectangle(&t.doc, CRect(0, 0, 80, 40)));
    // Set by hand because a new rectangle starts from the values last confirmed in a dialog. The
    // dialog reads them when constructed, so they have to be in place before it.
    rectangle->m_bTrait = rectangle->m_bFond = 1;
    rectangle->nOmbre = 0;
    CRectangleDlg dialog(&t.view, rectangle);
    dialog.show();
    const char* outline[] = {"epaisseur", "style", "arrondi", "couleurTrait"};
    const char* fill[] = {"couleurFond", "ombre"};
    // isHidden tells whether the widget itself was hidden, whereas isVisible would also depend on
    // the state of its parents.
    const auto shown = [&](const char* name) { return !Child(dialog, name)->isHidden(); };
    for (const char* name : outline)
        EXPECT_TRUE(shown(name)) << name;
    for (const char* name : fill)
        EXPECT_TRUE(shown(name)) << name;
    // No shadow: no shadow colour.
    EXPECT_FALSE(shown("couleurOmbre"));
    // Going from 0 to 4 is enough to bring up the colour row, before anything is confirmed.
    Type(Child<QSpinBox>(dialog, "ombre"), QStringLiteral("4"));
    EXPECT_TRUE(shown("couleurOmbre"));

    // The click lands near the top left corner because a Qt check box reacts only over its
    // indicator and label; the centre of a wide one can miss both.
    QTest::mouseClick(Child(dialog, "contour"), Qt::LeftButton, {}, QPoint(5, 5));
    for (const char* name : outline)
        EXPECT_FALSE(shown(name)) << name;
    // The two switches are independent: turning off the outline leaves the fill rows in place.
    EXPECT_TRUE(shown("couleurFond"));

    // The shadow is still 4 here, yet its colour row must go too: it needs both the fill and a
    // shadow other than 0.
    QTest::mouseClick(Child(dialog, "fond"), Qt::LeftButton, {}, QPoint(5, 5));
    for (const char* name : {"couleurFond", "ombre", "couleurOmbre"})
        EXPECT_FALSE(shown(name)) << name;
    dialog.reject();
}

TEST_F(IllustrationDialogsTest, SmoothingIsOfferedUnlessTheLineIsStraight)
{
    struct Case {
        int vertices;
        bool offered;
    };
    // Only two vertices, a single segment, leave no corner to smooth. A lone vertex still gets the
    // option, since the line has no fixed shape yet.
    const Case cases[] = {{1, true}, {2, false}, {3, true}, {4, true}};
    for (const Case& c : cases) {
        for (const int kind : {DrawKind::Trait, DrawKind::Fleche}) {
            CDrawTrait* head = nullptr;
            // A lone vertex is built directly; longer lines go through the polyline helper.
            if (c.vertices == 1)
                head = Add(kind == DrawKind::Trait ? new CDrawTrait(&t.doc) : new CDrawFleche(&t.doc));
            else
                head = AddLine(kind, c.vertices);
            std::unique_ptr<CIllustrationShapeDlg> dialog;
            if (kind == DrawKind::Trait)
                dialog = std::make_unique<CTraitDlg>(&t.view, head);
            else
                dialog = std::make_unique<CFlecheDlg>(&t.view, head);
            dialog->show();
            auto* lissage = Child<QCheckBox>(*dialog, "lissage");
            // The box stays in the dialog in both cases and is merely hidden, so Child finds it
            // even when smoothing is not offered.
            EXPECT_EQ(!lissage->isHidden(), c.offered) << c.vertices << " vertices, kind " << kind;
            EXPECT_EQ(lissage->text(), QStringLiteral("Lissage cassure :"));
            dialog->reject();
        }
    }
}

TEST_F(IllustrationDialogsTest, TheTextBlockDescribesItsFont)
{
    auto* titre = AddTitre();
    LOGFONTW arial{};
    setFaceName(arial, u"Arial");
    // A negative lfHeight is a character height in pixels. At 96 dpi, 13 pixels make 13 * 72 / 96
    // = 9.75 points, shown as 10.
    arial.lfHeight = -13;
    titre->GetTitleText()->SetFont(arial, 0);
    // With the default flag off the block uses its own font, so the description and the button
    // start out visible.
    titre->GetTitleText()->fbPolice.bDefaut = 0;
    // Set before the dialog is built, since the size in points depends on the view's resolution.
    t.view.m_nDpi = 96;
    CTitreDlg dialog(&t.view, titre);
    dialog.show();
    EXPECT_EQ(Child<QLabel>(dialog, "police")->text(), QStringLiteral("Arial (10)"));
    EXPECT_FALSE(Child(dialog, "boutonPolice")->isHidden());

    // Following the document's font hides the button and the description.
    QTest::mouseClick(Child(dialog, "policeDefaut"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(Child(dialog, "boutonPolice")->isHidden());
    EXPECT_TRUE(Child(dialog, "police")->isHidden());
    dialog.reject();

    // The same height at 120 dpi gives 13 * 72 / 120 = 7.8 points, shown as 8.
    EXPECT_EQ(CTitreDlg::FontDescription(arial, 120), QStringLiteral("Arial (8)"));
    // A height of 0 names no particular size, so the description is the face name alone, without
    // parentheses.
    arial.lfHeight = 0;
    EXPECT_EQ(CTitreDlg::FontDescription(arial, 96), QStringLiteral("Arial"));
}

TEST_F(IllustrationDialogsTest, TheConfirmedValuesBecomeTheNextShapesDefaults)
{
    auto* rectangle = Add(new CDrawRectangle(&t.doc, CRect(0, 0, 80, 40)));
    rectangle->m_bTrait = rectangle->m_bFond = 1;
    // Takes in the two flags just written by hand, so that the undo count below starts after them.
    t.doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    const qsizetype undo = t.doc.m_undoStack.size();
    CRectangleDlg dialog(&t.view, rectangle);
    dialog.show();
    Type(Child<QSpinBox>(dialog, "epaisseur"), QStringLiteral("3"));
    Type(Child<QSpinBox>(dialog, "arrondi"), QStringLiteral("20"));
    Type(Child<QSpinBox>(dialog, "ombre"), QStringLiteral("7"));
    Child<QComboBox>(dialog, "style")->setCurrentIndex(2);
    QTest::mouseClick(Child(dialog, "fond"), Qt::LeftButton, {}, QPoint(5, 5));
    // The second argument chooses the button: true confirms, false cancels.
    Press(dialog, true);

    EXPECT_EQ(rectangle->nEpaisseur, 3);
    EXPECT_EQ(rectangle->nStyle, 2);
    EXPECT_EQ(rectangle->nArrondi, 20);
    // The shadow is written although its row was hidden when the fill was turned off: hiding a row
    // does not discard its value.
    EXPECT_EQ(rectangle->nOmbre, 7);
    EXPECT_EQ(rectangle->m_bFond, 0);
    // Five changed settings make a single undo step.
    EXPECT_EQ(t.doc.m_undoStack.size(), undo + 1);
    EXPECT_TRUE(t.doc.IsModified());

    // Never added to the document: the constructor alone has to pick up the confirmed values,
    // including the outline flag that the dialog left at 1.
    CDrawRectangle next(&t.doc, CRect(100, 0, 180, 40));
    EXPECT_EQ(next.nEpaisseur, 3);
    EXPECT_EQ(next.nStyle, 2);
    EXPECT_EQ(next.nArrondi, 20);
    EXPECT_EQ(next.nOmbre, 7);
    EXPECT_EQ(next.m_bFond, 0);
    EXPECT_EQ(next.m_bTrait, 1);

    // A line: every vertex, then the next line.
    CDrawTrait* head = AddLine(DrawKind::Fleche, 3);
    // Opened on a line of three vertices, because with two the smoothing box clicked below would
    // be hidden.
    CFlecheDlg fleche(&t.view, head);
    fleche.show();
    Type(Child<QSpinBox>(fleche, "epaisseur"), QStringLiteral("4"));
    Type(Child<QSpinBox>(fleche, "forme"), QStringLiteral("80"));
    // 80 is above the limit, so the field already shows 50, and 50 is what reaches the vertices.
    EXPECT_EQ(Child<QSpinBox>(fleche, "forme")->text(), QStringLiteral("50"));
    Child<QComboBox>(fleche, "taille")->setCurrentIndex(2);
    QTest::mouseClick(Child(fleche, "lissage"), Qt::LeftButton, {}, QPoint(5, 5));
    Press(fleche, true);
    // The dialog was given only the head, but the settings are stored in every vertex, so the
    // whole chain is walked.
    for (CDrawObj* e = head; e; e = e->m_pSuivant) {
        auto* vertex = static_cast<CDrawTrait*>(e);
        EXPECT_EQ(vertex->nEpaisseur, 4);
        EXPECT_EQ(vertex->nFormeFleche, 50);
        EXPECT_EQ(vertex->nTailleFleche, 2);
        EXPECT_EQ(vertex->bLissage, 1);
    }
    CDrawTrait* nextHead = AddLine(DrawKind::Fleche, 2);
    EXPECT_EQ(nextHead->nEpaisseur, 4);
    EXPECT_EQ(nextHead->nTailleFleche, 2);
}

TEST_F(IllustrationDialogsTest, CancelLeavesTheModelAsItWas)
{
    auto* titre = AddTitre();
    auto* rectangle = Add(new CDrawRectangle(&t.doc, CRect(200, 0, 280, 40)));
    auto* image = Add(new CDrawImage(&t.doc, CRect(300, 0, 380, 40), true));
    // Taken once all three shapes exist, so one comparison at the end covers the three cancelled
    // dialogs.
    const QByteArray before = ModelBytes();
    const qsizetype undo = t.doc.m_undoStack.size();
    {
        CTitreDlg dialog(&t.view, titre);
        dialog.show();
        Child<QPlainTextEdit>(dialog, "texte")->setPlainText(QStringLiteral("Autre texte"));
        // Changes a switch as well as the text, so that both kinds of input are shown to be
        // dropped on Cancel.
        QTest::mouseClick(Child(dialog, "epaisseurDefaut"), Qt::LeftButton, {}, QPoint(5, 5));
        Press(dialog, false);
    }
    {
        CRectangleDlg dialog(&t.view, rectangle);
        dialog.show();
        Type(Child<QSpinBox>(dialog, "epaisseur"), QStringLiteral("4"));
        Press(dialog, false);
    }
    {
        CImageDlg dialog(&t.view, image);
        dialog.show();
        // This field exists only because the image was created as a thumbnail.
        Child<QLineEdit>(dialog, "modele")->setText(QStringLiteral("/tmp/autre.duz"));
        Press(dialog, false);
    }
    EXPECT_EQ(ModelBytes(), before);
    EXPECT_EQ(t.doc.m_undoStack.size(), undo);
    // Add and AddTitre cleared the flag, so it can be set here only by a dialog that wrote in
    // spite of Cancel.
    EXPECT_FALSE(t.doc.IsModified());
}

TEST_F(IllustrationDialogsTest, TheTextBlockWritesItsTextAndSettings)
{
    auto* titre = AddTitre();
    // Following the default width hides the width field; the click below turns that off and brings
    // the field back.
    titre->bEpaisseurDefaut = 1;
    CTitreDlg dialog(&t.view, titre);
    dialog.show();
    EXPECT_TRUE(Child(dialog, "epaisseur")->isHidden());
    QTest::mouseClick(Child(dialog, "epaisseurDefaut"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(Child(dialog, "epaisseur")->isHidden());
    Child<QSpinBox>(dialog, "epaisseur")->setValue(3);
    // The line break separates entries: the model keeps one string per line, two here, with no
    // break inside them.
    Child<QPlainTextEdit>(dialog, "texte")->setPlainText(QStringLiteral("Ligne 1\nLigne 2"));
    QTest::mouseClick(Child(dialog, "vertical2"), Qt::LeftButton, {}, QPoint(5, 5));
    Press(dialog, true);
    EXPECT_EQ(titre->GetTitleText()->lstLignes, (QStringList{QStringLiteral("Ligne 1"), QStringLiteral("Ligne 2")}));
    EXPECT_EQ(titre->bEpaisseurDefaut, 0);
    EXPECT_EQ(titre->nEpaisseur, 3);
    // The stored alignment is 8, not the 2 in the button's name; changing that mapping would alter
    // what the model holds.
    EXPECT_EQ(titre->nAlignVertical, 8);
    // Built by the constructor alone, this block shows that width, default switch and alignment
    // carry over to the next one.
    CDrawTitre next(&t.doc, CRect(0, 100, 120, 140));
    EXPECT_EQ(next.nEpaisseur, 3);
    EXPECT_EQ(next.bEpaisseurDefaut, 0);
    EXPECT_EQ(next.nAlignVertical, 8);
}

TEST_F(IllustrationDialogsTest, AThumbnailShowsItsPathsAPictureDoesNot)
{
    // The third constructor argument separates the two kinds: with it the dialog is titled
    // "Vignette" and has path fields, without it "Image" and no model field.
    auto* vignette = Add(new CDrawImage(&t.doc, CRect(0, 0, 80, 40), true));
    vignette->strModele = QStringLiteral("/tmp/sous-modele.duz");
    auto* image = Add(new CDrawImage(&t.doc, CRect(100, 0, 180, 40)));
    {
        CImageDlg dialog(&t.view, vignette);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vignette"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "modele")->text(), QStringLiteral("/tmp/sous-modele.duz"));
        QStringList labels;
        // The captions are looked up by their text among all the labels.
        for (QLabel* label : dialog.findChildren<QLabel*>())
            labels.append(label->text());
        EXPECT_TRUE(labels.contains(QStringLiteral("Modèle :")));
        EXPECT_TRUE(labels.contains(QStringLiteral("Vignette :")));
        Child<QLineEdit>(dialog, "modele")->setText(QStringLiteral("/tmp/autre.duz"));
        Press(dialog, true);
        EXPECT_EQ(vignette->strModele, QStringLiteral("/tmp/autre.duz"));
    }
    CImageDlg dialog(&t.view, image);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Image"));
    // Uses findChild directly, since Child would report the missing field as a failure, and here
    // its absence is what is expected.
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("modele")), nullptr);
    dialog.reject();
}

// Builds its own document instead of using the fixture, because the file chooser must be a fake
// that records each call.
TEST(ThumbnailBrowse, AnEmptyFieldBrowsesFromTheStartFolderARelativeOneFromTheModelsFolder)
{
    // Two separate folders, so that the recorded path tells which of them the browsing started
    // from.
    QTemporaryDir start, models;
    InitStartDirectory(start.path());
    FakeFileChooser chooser;
    FakeUserPrompt prompt;
    DocumentServices services;
    // The fakes are filled in before the document is constructed with the services, and being
    // declared earlier they also outlive it.
    services.files = &chooser;
    services.prompt = &prompt;
    CZizarirDoc doc(services);
    FakeView view;
    doc.AttachView(&view);
    // Only the path matters, as no file is written there: its folder is the base for relative
    // paths.
    doc.SetPathName(QDir(models.path()).filePath(QStringLiteral("modele.duz")));
    auto* vignette = new CDrawImage(&doc, CRect(0, 0, 80, 40), true);
    doc.AddObject(vignette);
    {
        CImageDlg dialog(&view, vignette);
        dialog.show();
        // Each field is browsed twice, empty and then with a relative path, so calls 0 and 1
        // belong to "vignette", 2 and 3 to "modele".
        for (const char* field : {"vignette", "modele"}) {
            auto* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(field));
            ASSERT_NE(edit, nullptr);
            edit->findChild<QAction*>(QStringLiteral("parcourir"))->trigger();
            edit->setText(QStringLiteral("sous/modele.duz"));
            edit->findChild<QAction*>(QStringLiteral("parcourir"))->trigger();
        }
        dialog.reject();
    }
    const QString from = QDir(start.path()).absolutePath() + QLatin1Char('/');
    const QString relative = QDir(models.path()).filePath(QStringLiteral("sous/modele.duz"));
    // Has to stop the test on a mismatch, as the lines below index four entries.
    ASSERT_EQ(chooser.calls.size(), 4);
    // A recorded call is a string of parts separated by '|'; the part at index 2, counting from 0,
    // is the path where browsing begins.
    EXPECT_EQ(chooser.calls.at(0).section(QLatin1Char('|'), 2, 2), from);
    EXPECT_EQ(chooser.calls.at(1).section(QLatin1Char('|'), 2, 2), relative);
    EXPECT_EQ(chooser.calls.at(2).section(QLatin1Char('|'), 0, 2), QStringLiteral("open|Fichier Zizarir|") + from);
    EXPECT_EQ(chooser.calls.at(3).section(QLatin1Char('|'), 2, 2), relative);
    // The view is declared after the document and so destroyed before it; detaching keeps the
    // document from holding a view that is gone.
    doc.DetachView(&view);
    // The start folder is kept outside this test's objects, so it is reset before the temporary
    // folder is removed.
    InitStartDirectory(QString());
}

TEST_F(IllustrationDialogsTest, EveryIllustrationHasItsDialog)
{
    // Fills the table that FindElementDialog searches, so it has to run before the loop.
    RegisterElementDialogs();
    // A new kind of illustration has to be added to this list by hand for its dialog to be
    // covered.
    for (const int type : {DrawType::Titre, DrawType::Rectangle, DrawType::Ellipse, DrawType::Trait, DrawType::Fleche,
                           DrawType::Crayon, DrawType::Image})
        EXPECT_TRUE(static_cast<bool>(FindElementDialog(type))) << type;
}

} // namespace
