// The colour button and its palette, the urbanisation button and its views menu: what
// they write into a dialog's working colours and view flags.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "dialogs/color_button_zizarir.h"
#include "dialogs/urbanisation_button_zizarir.h"
#include "model/une_vue_urbanisme.h"
#include "model/zizarir_doc.h"
#include "widgets/color_popup_menu.h"

namespace {

// Lets the queued calls and the closed popups' deletion run.
void PumpEvents()
{
    // Several rounds, since handling one event can post another. The explicit DeferredDelete pass
    // is needed because processEvents() called outside a running event loop leaves deleteLater()
    // requests pending.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// All components differ, so a colour written to the wrong field, or one that should have been left
// alone, shows up in the comparison.
constexpr COLORREF kTrait = RGB(1, 2, 3);
constexpr COLORREF kFond = RGB(4, 5, 6);
constexpr COLORREF kFond2 = RGB(7, 8, 9);

// A dialog's working colours as an element dialog loads them.
TexteFormeCouleurs Loaded()
{
    TexteFormeCouleurs c;
    c.m_couleurTrait = kTrait;
    c.m_couleurFond = kFond;
    c.m_couleurFond2 = kFond2;
    // The default flags start false, so a true one after a pick was set by the button. The Modifie
    // flags keep their initial values.
    c.m_bTraitDefaut = c.m_bFondDefaut = c.m_bFond2Defaut = false;
    return c;
}

// Chooses `label` in the target menu the button shows.
void ChooseTarget(CMFCColorButtonZizarir& button, const QString& label)
{
    // A fatal assertion in this helper leaves only the helper, not the test that called it, so the
    // caller still has to check that the palette opened.
    QMenu* menu = button.TargetMenu();
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
        if (action->text() == label) {
            // trigger() runs the action but does not dismiss the menu as a real click would, so
            // the menu is closed by hand.
            action->trigger();
            menu->close();
            return;
        }
    }
    FAIL() << "no item " << label.toStdString();
}

// The cases fill this by position: three colours, then three default flags, then three modified
// flags, each group in the order outline, first fill, second fill.
struct Expected {
    COLORREF trait, fond, fond2;
    bool traitDefaut, fondDefaut, fond2Defaut;
    bool traitModifie, fondModifie, fond2Modifie;
};

// Non-fatal checks, so one failing case reports all its wrong fields at once, labelled with
// `what`.
void ExpectColours(const TexteFormeCouleurs& c, const Expected& e, const std::string& what)
{
    EXPECT_EQ(c.m_couleurTrait, e.trait) << what;
    EXPECT_EQ(c.m_couleurFond, e.fond) << what;
    EXPECT_EQ(c.m_couleurFond2, e.fond2) << what;
    EXPECT_EQ(c.m_bTraitDefaut, e.traitDefaut) << what;
    EXPECT_EQ(c.m_bFondDefaut, e.fondDefaut) << what;
    EXPECT_EQ(c.m_bFond2Defaut, e.fond2Defaut) << what;
    EXPECT_EQ(c.m_bTraitModifie, e.traitModifie) << what;
    EXPECT_EQ(c.m_bFondModifie, e.fondModifie) << what;
    EXPECT_EQ(c.m_bFond2Modifie, e.fond2Modifie) << what;
}

TEST(ColourButtonTest, TwoColoursAskForTheTargetAndWriteThePickIntoTheDialog)
{
    // The index must stay the same as the one given to ColourButton() below, or the expected
    // colour and the clicked one part ways.
    const COLORREF red = CMFCColorPopupMenuZizarir::Palette()[6];
    // 0xFFFFFFFF cannot come from RGB(), which leaves the top byte at zero, so it is distinct from
    // every real colour. An automatic choice is expected to store it.
    const COLORREF none = COLORREF(-1);
    struct Case {
        QString target;
        bool automatic;
        bool outline; // the first colour is the outline's
        Expected expected;
    };
    // "Tout" writes both of the button's colours, "Titre" the first, "Corps" the second. In the
    // first row both fills become `none` with their default and modified flags set, while the
    // outline keeps kTrait. In the last row the first colour is the outline, so "Titre" changes
    // that and leaves both fills alone.
    const Case cases[] = {
        {QStringLiteral("Tout"), true, false, {kTrait, none, none, false, true, true, false, true, true}},
        {QStringLiteral("Tout"), false, false, {kTrait, red, red, false, false, false, false, true, true}},
        {QStringLiteral("Titre"), false, false, {kTrait, red, kFond2, false, false, false, false, true, false}},
        {QStringLiteral("Corps"), true, false, {kTrait, kFond, none, false, false, true, false, false, true}},
        {QStringLiteral("Titre"), true, true, {none, kFond, kFond2, true, false, false, true, false, false}},
    };
    for (const Case& c : cases) {
        const std::string what = c.target.toStdString() + (c.automatic ? " automatic" : " red");
        // Declared before the button, so the button is destroyed first and leaves its parent's
        // child list. In the other order the parent would try to delete an object on the stack.
        QWidget dialog;
        TexteFormeCouleurs colours = Loaded();
        CMFCColorButtonZizarir button(&dialog);
        button.SetOwner(&colours);
        button.SetOtherText(QStringLiteral("Autre..."));
        // The greys given here and for the second colour occur in no expected row, so an automatic
        // choice that stored a grey instead of `none` would fail.
        button.SetFirstColour(c.outline, c.outline ? kTrait : kFond, RGB(50, 50, 50), QStringLiteral("Par défaut"));
        button.SetSecondColour(kFond2, RGB(60, 60, 60), QStringLiteral("Par défaut"));
        dialog.show();

        // The click has to return with the menu still open. A menu run in its own modal loop would
        // hold the test here.
        QTest::mouseClick(&button, Qt::LeftButton);
        ASSERT_NE(button.TargetMenu(), nullptr) << what;
        QStringList labels;
        for (QAction* action : button.TargetMenu()->actions())
            labels.append(action->text());
        EXPECT_EQ(labels, (QStringList{QStringLiteral("Tout"), QStringLiteral("Titre"), QStringLiteral("Corps")}));
        ChooseTarget(button, c.target);

        // Fetched without pumping events: choosing the target must have opened the palette by the
        // time trigger() and close() return.
        CMFCColorPopupMenuZizarir* popup = button.Popup();
        ASSERT_NE(popup, nullptr) << what;
        ASSERT_NE(popup->AutomaticButton(), nullptr);
        EXPECT_EQ(popup->AutomaticButton()->text(), QStringLiteral("Par défaut"));
        ASSERT_NE(popup->OtherButton(), nullptr);
        EXPECT_EQ(popup->OtherButton()->text(), QStringLiteral("Autre..."));
        if (c.automatic)
            QTest::mouseClick(popup->AutomaticButton(), Qt::LeftButton);
        else
            QTest::mouseClick(popup->ColourButton(6), Qt::LeftButton);
        // Popup() is expected to be null only after this, once the closed palette's deferred
        // deletion has run.
        PumpEvents();
        EXPECT_EQ(button.Popup(), nullptr) << what;
        ExpectColours(colours, c.expected, what);
    }
}

// Without a call to SetSecondColour there is nothing to choose between, so the target menu is
// skipped.
TEST(ColourButtonTest, OneColourOpensThePaletteAtOnceForTheFirstColour)
{
    QWidget dialog;
    TexteFormeCouleurs colours = Loaded();
    CMFCColorButtonZizarir button(&dialog);
    button.SetOwner(&colours);
    button.SetFirstColour(false, kFond, RGB(50, 50, 50), QStringLiteral("Par défaut"));
    dialog.show();

    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(button.TargetMenu(), nullptr);
    ASSERT_NE(button.Popup(), nullptr);
    // Target 1 stands for the first colour, which is the fill here because SetFirstColour was
    // given false.
    EXPECT_EQ(button.Target(), 1);
    QTest::mouseClick(button.Popup()->ColourButton(0), Qt::LeftButton);
    // Checked before any pumping, so the pick must be written during the click itself. Palette
    // entry 0 is black, and only the first fill and its modified flag change.
    ExpectColours(colours, {kTrait, RGB(0, 0, 0), kFond2, false, false, false, false, true, false}, "one colour");

    // The next palette offers again the colour given at set-up.
    PumpEvents();
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_NE(button.Popup(), nullptr);
    // The fill in the dialog's colours is black by now, yet the button still shows kFond: it does
    // not read the picked colour back.
    EXPECT_EQ(button.ShownColour(), kFond);
    button.Popup()->close();
}

// The tests create their button as a local, so it goes before the document, colours and parent
// widget it points to.
class UrbanisationButtonTest : public ::testing::Test {
protected:
    void AddView(int number, const QString& name)
    {
        auto* vue = new CUneVueUrbanisme;
        // The number selects the flag in m_bVues, while the order of the AddView calls gives the
        // place in the menu. The two are independent.
        vue->nNumero = number;
        vue->strNom = name;
        doc.m_vuesUrbanisme.append(vue);
    }

    QStringList MenuItems(QMenu* menu)
    {
        // The check mark is folded into the text, so a single list comparison covers order, names
        // and state.
        QStringList items;
        for (QAction* action : menu->actions())
            items.append(action->text() + (action->isChecked() ? QStringLiteral(" [x]") : QString()));
        return items;
    }

    CZizarirDoc doc;
    TexteFormeCouleurs colours;
    QWidget dialog;
};

TEST_F(UrbanisationButtonTest, HiddenWithoutViews)
{
    CMFCUrbanisationButtonZizarir button(&dialog);
    button.SetUp(&doc, &colours);
    dialog.show();
    // A child normally becomes visible with its parent, so staying invisible after show() means
    // the button was hidden explicitly.
    EXPECT_FALSE(button.isVisible());
}

TEST_F(UrbanisationButtonTest, TogglesViewsByTheirPlaceInTheListAndOpensAgain)
{
    // Numbers 3, 1 and 25 sit at places 0, 1 and 2, so using a place as a flag index would toggle
    // the wrong view.
    AddView(3, QStringLiteral("Ventes"));
    AddView(1, QStringLiteral("Achats"));
    AddView(25, QStringLiteral("Lointaine"));
    colours.m_bVues[1] = true;
    CMFCUrbanisationButtonZizarir button(&dialog);
    button.SetUp(&doc, &colours);
    dialog.show();
    EXPECT_TRUE(button.isVisible());

    QTest::mouseClick(&button, Qt::LeftButton);
    QMenu* menu = button.Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuItems(menu), (QStringList{QStringLiteral("Ventes"), QStringLiteral("Achats [x]"),
                                            QStringLiteral("Lointaine")}));
    EXPECT_FALSE(menu->actions()[2]->isEnabled()); // no flag beyond view 20

    // Place 0 holds view 3, so flag 3 must change.
    menu->actions()[0]->trigger();
    menu->close();
    EXPECT_TRUE(colours.m_bVues[3]);
    EXPECT_TRUE(colours.m_bVuesModifiees);
    // The menu reopens through the event queue. The old pointer must not be used past this point,
    // hence the second call to Menu().
    PumpEvents();
    // The menu is back, showing the toggle.
    menu = button.Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(MenuItems(menu), (QStringList{QStringLiteral("Ventes [x]"), QStringLiteral("Achats [x]"),
                                            QStringLiteral("Lointaine")}));
    menu->actions()[0]->trigger();
    menu->close();
    PumpEvents();
    EXPECT_FALSE(colours.m_bVues[3]);
    // Toggling back restores the flag but not the modified mark, which records that a toggle
    // happened rather than a difference from the start.
    EXPECT_TRUE(colours.m_bVuesModifiees);
    ASSERT_NE(button.Menu(), nullptr);
    // Closing without a choice ends the cycle: no menu comes back after the events have run.
    button.Menu()->close();
    PumpEvents();
    EXPECT_EQ(button.Menu(), nullptr);

    // Place 2 is view 25, which has no flag, and place 3 is past the end of the three views. Both
    // are refused and the existing flags stay as they were.
    EXPECT_FALSE(button.ToggleView(2));
    EXPECT_FALSE(button.ToggleView(3));
    EXPECT_TRUE(colours.m_bVues[1]);
}

} // namespace
