// The font chooser with a colour: what it gives back of the description it was given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QTimer>
#include <QTranslator>

#include <cstring>
#include <string_view>
#include <QPushButton>
#include <QTest>

#include "platform/gdi_qt.h"
#include "widgets/font_colour_dialog.h"

namespace {

// Builds the font description that most of the tests hand to CFontColourDialog. The tests then
// leave the dialog alone, change the font through its chooser or press its buttons, and compare
// what LogFont and Colour return with what went in. The rule checked throughout is that a field
// changes only when the user changed it, even if the screen shows a substitute face.
LOGFONTW Described()
{
    LOGFONTW lf{};
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = 238; // kept whatever is chosen
    lf.lfPitchAndFamily = FF_SWISS;
    setFaceName(lf, u"Arial");
    return lf;
}

TEST(FontColourDialogTest, AnUntouchedChoiceGivesBackTheDescriptionUnchanged)
{
    const LOGFONTW lf = Described();
    CFontColourDialog dialog(lf, RGB(10, 20, 30));
    const LOGFONTW result = dialog.LogFont();
    // Comparing the raw bytes covers the whole structure, including fields the dialog has no
    // control for, such as the character set.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&result), sizeof result),
              QByteArray(reinterpret_cast<const char*>(&lf), sizeof lf));
    EXPECT_EQ(dialog.Colour(), RGB(10, 20, 30));
}

TEST(FontColourDialogTest, TakesTheChosenFontAndColourAndKeepsTheRest)
{
    CFontColourDialog dialog(Described(), 0);
    QFont chosen(QStringLiteral("DejaVu Sans"), 12);
    chosen.setBold(true);
    chosen.setUnderline(true);
    chosen.setStrikeOut(true);
    dialog.FontChooser()->setCurrentFont(chosen);
    dialog.SetColour(RGB(200, 0, 0));

    const LOGFONTW result = dialog.LogFont();
    EXPECT_EQ(faceNameOf(result), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(result.lfWeight, FW_BOLD);
    EXPECT_EQ(result.lfItalic, 0);
    EXPECT_EQ(result.lfUnderline, 1);
    EXPECT_EQ(result.lfStrikeOut, 1);
    // The exact height is left open here; the test requires only that choosing 12 points replaces
    // the original -13.
    EXPECT_NE(result.lfHeight, -13);
    EXPECT_EQ(result.lfCharSet, 238);
    EXPECT_EQ(result.lfPitchAndFamily, FF_SWISS);
    EXPECT_EQ(dialog.Colour(), RGB(200, 0, 0));
}

TEST(FontColourDialogTest, AFaceThisMachineLacksIsNamedWithTheOneDrawnInItsPlace)
{
    LOGFONTW lf = Described();
    setFaceName(lf, u"Police Absente Zz");
    CFontColourDialog dialog(lf, 0);
    dialog.show();
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("policeModele"));
    ASSERT_NE(label, nullptr);
    const QString drawn = QFontInfo(fontFromLogFont(lf)).family();
    // The rest of the test needs a face that is really missing. The substitute is asked of Qt
    // rather than written down, so the expected label holds whichever font the machine falls back
    // to.
    ASSERT_NE(drawn, QStringLiteral("Police Absente Zz"));
    EXPECT_EQ(label->text(),
              QStringLiteral("Police du modèle : Police Absente Zz (absente de cette machine, affichée en %1)").arg(drawn));
    // OK without touching anything gives back the model's description, not the stand-in.
    const LOGFONTW result = dialog.LogFont();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&result), sizeof result),
              QByteArray(reinterpret_cast<const char*>(&lf), sizeof lf));
    EXPECT_EQ(CFontColourDialog::ModelFontText(Described()).left(24), QStringLiteral("Police du modèle : Arial"));

    // Through the picker, OK without a change writes nothing.
    LOGFONTW kept = lf;
    COLORREF colour = RGB(1, 2, 3);
    // The timer has to be set before PickFont, which does not return until its dialog ends. The
    // click is then delivered from the dialog's own event loop, when it is the active modal
    // widget. The earlier dialog was opened with show and is not modal, so it is not the one
    // found.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<CFontColourDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    });
    // False although OK was pressed: the return value tells whether something was changed, not
    // which button ended the dialog.
    EXPECT_FALSE(PickFont(kept, colour));
    EXPECT_EQ(std::memcmp(&kept, &lf, sizeof lf), 0);
    EXPECT_EQ(colour, RGB(1, 2, 3));
}

TEST(FontColourDialogTest, TheChooserOpensOnTheFaceItsHeaderSaysIsShown)
{
    for (const char16_t* face : {u"Calibri", u"Police Absente Zz", u"DejaVu Sans"}) {
        LOGFONTW lf = Described();
        setFaceName(lf, face);
        const QString drawn = QFontInfo(fontFromLogFont(lf)).family();
        SCOPED_TRACE(faceNameOf(lf).toStdString() + " drawn as " + drawn.toStdString());
        // The string view compares the characters of the face; comparing the pointers would
        // compare addresses. Only the Calibri round is skipped, and the other two faces are still
        // tested.
        if (face == std::u16string_view(u"Calibri") && drawn != QStringLiteral("Carlito"))
            continue; // fonts-crosextra-carlito is not installed
        CFontColourDialog dialog(lf, 0);
        dialog.show();
        EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("policeModele"))->text().contains(drawn));
        // The chooser has to hold the substitute family while LogFont, just below, still returns
        // the model's face. Taking the family straight from the chooser would write the substitute
        // into the model.
        EXPECT_EQ(dialog.FontChooser()->currentFont().family(), drawn);
        // Left as shown, the model keeps its own face.
        EXPECT_EQ(faceNameOf(dialog.LogFont()), faceNameOf(lf));
    }
}

// The program's French Qt texts, as the program installs them, for one test.
struct FrenchQtTexts {
    // The application keeps only a pointer to an installed translator, so the translator lives in
    // this object and is removed before it is destroyed.
    QTranslator translator;
    FrenchQtTexts()
    {
        // If the texts cannot be loaded nothing is installed, and the removal in the destructor
        // then has no effect.
        if (translator.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qt"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&translator);
    }
    ~FrenchQtTexts() { QCoreApplication::removeTranslator(&translator); }
};

TEST(FontColourDialogTest, OnlyTheSizeChangedChangesOnlyTheSize)
{
    // Declared ahead of the dialog so that the translations are in place when the chooser is built
    // and are removed only after the dialog is gone.
    const FrenchQtTexts french;
    // An entity title as a new model has it: Calibri 14 points, bold, upright.
    LOGFONTW lf{};
    // 14 points at 96 pixels per inch are 14 * 96 / 72 = 18.67 pixels, rounded to 19; the minus
    // sign marks a character height. Converted back, 19 pixels are 14.25 points, yet the size box
    // must show 14.
    lf.lfHeight = -19;
    lf.lfWeight = FW_BOLD;
    lf.lfOutPrecision = 4;
    lf.lfQuality = 2;
    lf.lfPitchAndFamily = 0x22;
    setFaceName(lf, u"Calibri");

    CFontColourDialog dialog(lf, 9);
    dialog.show();
    // The chooser opens on the style the model's font has.
    const QFont shown = dialog.FontChooser()->currentFont();
    EXPECT_EQ(shown.weight(), QFont::Bold);
    EXPECT_FALSE(shown.italic());

    // The person types 16 in the size box and presses OK.
    QLineEdit* size = nullptr;
    // The size box is recognised by its validator, and the last line edit that has one is kept.
    // The check for the text 14 below confirms that it is the right box.
    for (QLineEdit* edit : dialog.FontChooser()->findChildren<QLineEdit*>())
        if (edit->validator())
            size = edit;
    ASSERT_NE(size, nullptr);
    ASSERT_EQ(size->text(), QStringLiteral("14"));
    // Selecting the old text makes the typed digits replace it instead of being added to the 14.
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("16"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    const LOGFONTW result = dialog.LogFont();
    EXPECT_EQ(faceNameOf(result), QStringLiteral("Calibri"));
    EXPECT_EQ(result.lfWeight, FW_BOLD);
    EXPECT_EQ(result.lfItalic, 0);
    EXPECT_EQ(result.lfHeight, -21); // 16 points at 96 pixels per inch
    // Putting the old height back into a copy lets a single memcmp show that no other field moved.
    // The new height itself is 16 * 96 / 72 = 21.33, rounded to 21.
    LOGFONTW rest = result;
    rest.lfHeight = lf.lfHeight;
    EXPECT_EQ(std::memcmp(&rest, &lf, sizeof lf), 0);
}

TEST(FontColourDialogTest, CancelAndOkEndTheDialog)
{
    for (const bool ok : {false, true}) {
        CFontColourDialog dialog(Described(), 0);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>(ok ? QStringLiteral("ok") : QStringLiteral("annuler")),
                          Qt::LeftButton);
        EXPECT_EQ(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
    }
}

} // namespace
