/*
 * Exercises the document's setting setters and label getters against a test document whose
 * settings are reset before each test. A value goes in through a setter and is read back either
 * from the stored field or from the matching label getter, so that clamping, text matching and
 * fallback all show. Much of the work is table-driven: a row pairs a member-function pointer with
 * a way to read the result, and one loop runs the same probes over the rows. Some tests write a
 * field directly to start from a state of their choosing. The last test looks at the side effects
 * of a setter, the modified flag and the view update signal.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>

#include "model/setting_choices.h"
#include "support/fake_services.h"

namespace {

// GoogleTest builds a new fixture for each test, so changes made by one test do not reach the
// next. The member t must stay declared before doc: members are initialised in declaration order,
// and doc refers to an object inside t.
class SettingsAccessors : public ::testing::Test {
protected:
    void SetUp() override { doc.ResetSettings(); }
    TestDocument t;
    CZizarirDoc& doc = t.doc;
};

// Probes both limits and one value inside. For Largeur, 499 becomes 500, 20001 becomes 20000 and
// 501 stays 501. A setting added to the table needs a range at least one wide, because low + 1
// must still be a legal value; TailleFleche, 0 to 2, is the narrowest here.
TEST_F(SettingsAccessors, NumbersAreBroughtIntoTheirRanges)
{
    using Setter = void (CZizarirDoc::*)(int);
    // The values are read through functions and not through field pointers, because width and
    // height are members of the document itself while the other values sit in its m_settings
    // block.
    const struct {
        const char* name;
        Setter set;
        std::function<int(const CZizarirDoc&)> get;
        int low, high;
    } cases[] = {
        {"Largeur", &CZizarirDoc::SetLargeur, [](const CZizarirDoc& d) { return d.m_nLargeur; }, 500, 20000},
        {"Hauteur", &CZizarirDoc::SetHauteur, [](const CZizarirDoc& d) { return d.m_nHauteur; }, 500, 20000},
        {"HauteurMiniEntite", &CZizarirDoc::SetHauteurMiniEntite, [](const CZizarirDoc& d) { return d.m_settings.HauteurMiniEntite; }, 0, 200},
        {"ResolutionExport", &CZizarirDoc::SetResolutionExport, [](const CZizarirDoc& d) { return d.m_settings.ResolutionExport; }, 96, 1200},
        {"HauteurEllipse", &CZizarirDoc::SetHauteurEllipse, [](const CZizarirDoc& d) { return d.m_settings.HauteurEllipse; }, 0, 100},
        {"TailleFleche", &CZizarirDoc::SetTailleFleche, [](const CZizarirDoc& d) { return d.m_settings.TailleFleche; }, 0, 2},
        {"FormeFleche", &CZizarirDoc::SetFormeFleche, [](const CZizarirDoc& d) { return d.m_settings.FormeFleche; }, 0, 50},
    };
    CZizarirDoc& d = doc;
    for (const auto& c : cases) {
        std::invoke(c.set, d, c.low - 1);
        EXPECT_EQ(c.get(d), c.low) << c.name;
        std::invoke(c.set, d, c.high + 1);
        EXPECT_EQ(c.get(d), c.high) << c.name;
        // The inside value comes last, so a setter that pushed everything to a limit would fail
        // here. For TailleFleche the three probes are -1, 3 and 1, which store 0, 2 and 1.
        std::invoke(c.set, d, c.low + 1);
        EXPECT_EQ(c.get(d), c.low + 1) << c.name;
    }
}

// Two pairs of settings depend on each other. The automatic maximum height may not be below the
// minimum height, and the relation title height may not be below half the ellipse height. Raising
// the leading value pulls the other one up, and setting the other one too low stops at the linked
// limit.
TEST_F(SettingsAccessors, LinkedHeightsFollowEachOther)
{
    // Written directly so that the maximum starts below the coming minimum. The 250 is first cut
    // to 200, the top of its own range, and the maximum then rises from 100 to that clamped 200,
    // not to 250.
    doc.m_settings.HauteurAutoMaximumEntite = 100;
    doc.SetHauteurMiniEntite(250);
    EXPECT_EQ(doc.m_settings.HauteurMiniEntite, 200);
    EXPECT_EQ(doc.m_settings.HauteurAutoMaximumEntite, 200);
    // 50 is below the current minimum of 200, so 200 is stored. The upper limit of 1000 does not
    // depend on the minimum.
    doc.SetHauteurAutoMaximumEntite(50);
    EXPECT_EQ(doc.m_settings.HauteurAutoMaximumEntite, 200);
    doc.SetHauteurAutoMaximumEntite(5000);
    EXPECT_EQ(doc.m_settings.HauteurAutoMaximumEntite, 1000);

    // Half of 90 is 45, so a title height of 30 is too small and gets raised.
    doc.m_settings.HauteurTitreRelation = 30;
    doc.SetHauteurEllipse(90);
    EXPECT_EQ(doc.m_settings.HauteurTitreRelation, 45);
    // Lowering the ellipse to 60 moves the title's lower limit to 30, which is why 5 is stored as
    // 30. The upper limit of 100 is fixed.
    doc.SetHauteurEllipse(60);
    doc.SetHauteurTitreRelation(5);
    EXPECT_EQ(doc.m_settings.HauteurTitreRelation, 30);
    doc.SetHauteurTitreRelation(500);
    EXPECT_EQ(doc.m_settings.HauteurTitreRelation, 100);
}

// Each text a choice offers must survive being set and read back as a label. A text outside the
// list must select the first choice and not leave the former one in place.
TEST_F(SettingsAccessors, EveryChoiceTextComesBackAndUnknownTextsGiveTheFirst)
{
    using Setter = void (CZizarirDoc::*)(const QString&);
    using Getter = QString (CZizarirDoc::*)() const;
    const struct {
        SettingChoice choice;
        Setter set;
        Getter get;
    } cases[] = {
        {SettingChoice::ArcFormatIdRelatif, &CZizarirDoc::SetArcFormatIdRelatif, &CZizarirDoc::GetArcFormatIdRelatifLabel},
        {SettingChoice::ArcFormatLienMLD, &CZizarirDoc::SetArcFormatLienMLD, &CZizarirDoc::GetArcFormatLienMLDLabel},
        {SettingChoice::RetourOutilSelection, &CZizarirDoc::SetRetourOutilSelection, &CZizarirDoc::GetRetourOutilSelectionLabel},
        {SettingChoice::NomContrainteCle, &CZizarirDoc::SetNomContrainteCle, &CZizarirDoc::GetNomContrainteCleLabel},
        {SettingChoice::PositionContrainteCle, &CZizarirDoc::SetPositionContrainteCle, &CZizarirDoc::GetPositionContrainteCleLabel},
        {SettingChoice::AfficherFlecheSiDF, &CZizarirDoc::SetAfficherFlecheSiDF, &CZizarirDoc::GetAfficherFlecheSiDFLabel},
        {SettingChoice::AfficherCascade, &CZizarirDoc::SetAfficherCascade, &CZizarirDoc::GetAfficherCascadeLabel},
        {SettingChoice::TypologieNomLogique, &CZizarirDoc::SetTypologieNomLogique, &CZizarirDoc::GetTypologieNomLogiqueLabel},
        {SettingChoice::CommentaireDansScript, &CZizarirDoc::SetCommentaireDansScript, &CZizarirDoc::GetCommentaireDansScriptLabel},
        {SettingChoice::IdentifiantAutomatique, &CZizarirDoc::SetIdentifiantAutomatique, &CZizarirDoc::GetIdentifiantAutomatiqueLabel},
        {SettingChoice::NatureType, &CZizarirDoc::SetNatureType, &CZizarirDoc::GetNatureTypeLabel},
    };
    CZizarirDoc& d = doc;
    for (const auto& c : cases) {
        const QStringList texts = SettingChoiceTexts(c.choice);
        // With a single text the fallback check below could not tell a return to the first choice
        // from a setting that never moved. After the inner loop the setting stands on the last
        // text, so getting the first one back is a real change.
        ASSERT_GE(texts.size(), 2);
        for (const QString& text : texts) {
            std::invoke(c.set, d, text);
            EXPECT_EQ(std::invoke(c.get, d), text);
        }
        // This setting is left out because it takes an unknown text as the user's own form, as
        // TheIdentifierTakesTheUsersOwnForm checks.
        if (c.choice != SettingChoice::IdentifiantAutomatique) {
            // The added question mark keeps the probe outside the list even where upper-casing
            // changes nothing.
            std::invoke(c.set, d, texts.last().toUpper() + QStringLiteral("?"));
            EXPECT_EQ(std::invoke(c.get, d), texts.first());
        }
    }
    // The loop above takes both input and expected label from the same list, so it would pass with
    // any wording. These two checks fix the wording itself and, for the key constraint names, the
    // order too.
    EXPECT_EQ(SettingChoiceTexts(SettingChoice::NomContrainteCle),
              (QStringList{QStringLiteral("Non défini"), QStringLiteral("Préfixé (PK_ / FK_ / AK_)"), QStringLiteral("Suffixé (_PK / _FK / _AK)")}));
    EXPECT_EQ(SettingChoiceTexts(SettingChoice::TypologieNomLogique).last(), QStringLiteral("Idem nom conceptuel"));

    // Codes without a text of their own show the default choice; any non-zero MLD link
    // format is the crow's foot.
    doc.m_settings.ArcFormatLienMLD = 5;
    EXPECT_EQ(doc.GetArcFormatLienMLDLabel(), QStringLiteral("Crow's foot"));
    doc.m_settings.NomContrainteCle = 5;
    EXPECT_EQ(doc.GetNomContrainteCleLabel(), QStringLiteral("Non défini"));
    doc.m_settings.TexteArcQuelCote = 1;
    EXPECT_EQ(doc.GetTexteArcQuelCoteLabel(), QStringLiteral("Association"));
    doc.m_settings.UtilisationGras = -1;
    EXPECT_EQ(doc.GetUtilisationGrasLabel(), QStringLiteral("UNIQUE"));
}

// A text from the list selects its own code, here 3 for "[Classe]Id". Any other text in this test
// is stored as a form of its own under code 10, and the label then returns that stored text.
TEST_F(SettingsAccessors, TheIdentifierTakesTheUsersOwnForm)
{
    doc.SetIdentifiantAutomatique(QStringLiteral("[Classe]Id"));
    EXPECT_EQ(doc.m_settings.IdentifiantAutomatique, 3);
    doc.SetIdentifiantAutomatique(QStringLiteral("Code_de_la_[Classe]_unique"));
    EXPECT_EQ(doc.m_settings.IdentifiantAutomatique, 10);
    // The form is cut to 20 characters: "Code_de_la_" has 11, "[Classe]" has 8 and the underscore
    // makes 20, so "unique" is lost.
    EXPECT_EQ(doc.GetIdentifiantAutomatiqueLabel(), QStringLiteral("Code_de_la_[Classe]_"));
    // The label follows the code: with 7 it shows "Id_[Classe]", and the form stored just before
    // does not come through.
    doc.m_settings.IdentifiantAutomatique = 7;
    EXPECT_EQ(doc.GetIdentifiantAutomatiqueLabel(), QStringLiteral("Id_[Classe]"));
}

// Database names map to the codes 0 to 8, and the custom profile has 20. Predefined names must
// match in their exact case, and an unknown name gives 0, Access.
TEST_F(SettingsAccessors, DatabaseNamesAndTheCustomProfile)
{
    // UTF-16 literals keep the accent in "Personnalisé" independent of the compiler's narrow
    // character set.
    const struct {
        const char16_t* text;
        int code;
    } cases[] = {{u"Access", 0}, {u"MySQL", 1}, {u"Oracle", 2}, {u"PostgreSQL", 3}, {u"SQL Server", 4}, {u"Sybase", 5},
                 {u"DB2", 6}, {u"MariaDB", 7}, {u"SQLite", 8}, {u"Personnalisé", 20}, {u"mysql", 0}, {u"Informix", 0}};
    for (const auto& c : cases) {
        doc.SetFormatSGBD(QString::fromUtf16(c.text));
        EXPECT_EQ(doc.m_settings.FormatSGBD, c.code) << QString::fromUtf16(c.text).toStdString();
    }
    // The last row of the table, "Informix", was unknown and left code 0 behind.
    EXPECT_EQ(doc.GetFormatSGBDLabel(), QStringLiteral("Access"));
    doc.m_settings.FormatSGBD = 20;
    EXPECT_EQ(doc.GetFormatSGBDLabel(), QStringLiteral("Personnalisé"));

    // A custom profile named like a predefined system takes its place, in any case.
    doc.m_sgbdPerso.SetSlot(0, QStringLiteral("MySQL"));
    // The same lower-case text gave 0 in the loop above. Now the custom profile bears that name
    // and is compared without regard to case, so the result is 20, and the label shows the
    // profile's own spelling.
    doc.SetFormatSGBD(QStringLiteral("mysql"));
    EXPECT_EQ(doc.m_settings.FormatSGBD, 20);
    EXPECT_EQ(doc.GetFormatSGBDLabel(), QStringLiteral("MySQL"));
    // Naming the profile does not disturb the other codes: 7 still reads as MariaDB, and 12, which
    // belongs to no entry, falls back to Access.
    doc.m_settings.FormatSGBD = 7;
    EXPECT_EQ(doc.GetFormatSGBDLabel(), QStringLiteral("MariaDB"));
    doc.m_settings.FormatSGBD = 12;
    EXPECT_EQ(doc.GetFormatSGBDLabel(), QStringLiteral("Access"));
    EXPECT_EQ(DatabaseChoiceTexts().size(), 10);
}

// Texts live in fields of fixed size, so what does not fit is dropped. The foreign key mask is
// spread over two fields of ten characters each.
TEST_F(SettingsAccessors, TextsAreCutToTheRoomOfTheirFields)
{
    // A mask made only of blanks counts as empty and gives the default.
    doc.SetMasqueCleEtrangere(QStringLiteral("   "));
    EXPECT_EQ(doc.m_settings.GetMasqueCleEtrangere(), QStringLiteral("[FK]"));
    // A leading blank is kept in a mask that has other characters. The blank and nine digits fill
    // the first field, "ABCDEFGHIJ" fills the second, and the remaining six letters are dropped.
    doc.SetMasqueCleEtrangere(QStringLiteral(" 123456789ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(doc.m_settings.GetMasqueCleEtrangere(), QStringLiteral(" 123456789"));
    EXPECT_EQ(doc.m_settings.GetMasqueCleEtrangereSuite(), QStringLiteral("ABCDEFGHIJ"));
    // A short mask must also empty the second field, or the tail of the former long mask would
    // still hang on to it.
    doc.SetMasqueCleEtrangere(QStringLiteral("_fk"));
    EXPECT_EQ(doc.m_settings.GetMasqueCleEtrangereSuite(), QString());

    doc.SetCaracteresProtection(QStringLiteral("[]x"));
    EXPECT_EQ(doc.m_settings.GetCaracteresProtection(), QStringLiteral("[]"));
    doc.SetCaracteresMasquage(QStringLiteral("{}"));
    EXPECT_EQ(doc.m_settings.GetCaracteresMasquage(), QStringLiteral("{}"));

    doc.SetAfficherFluxEntreRegle(QStringLiteral("Flèche"));
    EXPECT_EQ(doc.m_settings.AfficherFluxEntreRegle, 1);
    // Matching is by exact case. The setting was 1 just before, so 0 shows that the unknown text
    // really changed it.
    doc.SetAfficherFluxEntreRegle(QStringLiteral("flèche"));
    EXPECT_EQ(doc.m_settings.AfficherFluxEntreRegle, 0);
}

// Passing -1 to a colour setter asks for that setting's default. The values are COLORREFs with
// blue in the high byte, so 0xFF0000 is blue and 0x0000FF is red.
TEST_F(SettingsAccessors, ColoursOfMinusOneTakeTheirDefault)
{
    using Setter = void (CZizarirDoc::*)(int);
    const struct {
        Setter set;
        std::function<COLORREF(const CZizarirDoc&)> get;
        COLORREF defaultColour;
    } cases[] = {
        {&CZizarirDoc::SetCouleurCleEtrangere, [](const CZizarirDoc& d) { return d.m_settings.CouleurCleEtrangere; }, 0xFF0000},
        {&CZizarirDoc::SetCouleurCif, [](const CZizarirDoc& d) { return d.m_settings.CouleurCif; }, 0x0000FF},
        {&CZizarirDoc::SetCouleurRegle, [](const CZizarirDoc& d) { return d.m_settings.CouleurRegle; }, 0x00E0E0},
        {&CZizarirDoc::SetCouleurFondTitreRelationN, [](const CZizarirDoc& d) { return d.m_settings.CouleurFondTitreRelationN; }, 0xFFD700},
        {&CZizarirDoc::SetCouleurFondDocument, [](const CZizarirDoc& d) { return d.m_crFondDocument; }, 0xF0F0F0},
        {&CZizarirDoc::SetCouleurFondCorpsRelationN, [](const CZizarirDoc& d) { return d.m_settings.CouleurFondCorpsRelationN; }, 0xFFF700},
    };
    CZizarirDoc& d = doc;
    for (const auto& c : cases) {
        // A colour that is no default is stored first, so the check after -1 cannot pass merely
        // because the default was there already.
        std::invoke(c.set, d, 0x123456);
        EXPECT_EQ(c.get(d), 0x123456u);
        std::invoke(c.set, d, -1);
        EXPECT_EQ(c.get(d), c.defaultColour);
    }
    LOGFONTW font;
    font.lfHeight = -20;
    // A font setter stores the font and its colour together, and -1 replaces only the colour.
    doc.SetPoliceRetro(font, -1);
    EXPECT_EQ(doc.m_settings.CouleurPoliceRetro, 9u);
    EXPECT_EQ(doc.m_settings.PoliceRetro.lfHeight, -20);
    doc.SetPoliceScriptLDD(font, 0xFF);
    EXPECT_EQ(doc.m_settings.CouleurPoliceScriptLDD, 0xFFu);
}

// A setter has to mark the document as changed and tell the views, and the mark must not depend on
// a view being attached.
TEST_F(SettingsAccessors, EverySetterMarksTheDocumentModifiedAndUpdatesTheViews)
{
    // The spy counts from its creation, so the two signals expected below are the total for
    // clearing the flag and calling the setter.
    QSignalSpy updates(&doc, &CZizarirDoc::viewsNeedUpdate);
    // Cleared first, so that the flag found set afterwards can only come from the setter.
    doc.SetModifiedFlag(false);
    doc.SetAfficherGrille(1);
    EXPECT_EQ(doc.m_bAfficherGrille, 1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(updates.size(), 2);

    // Without any window the change still counts.
    doc.DetachView(&t.view);
    doc.SetModifiedFlag(false);
    doc.SetCifMultiCible(1);
    EXPECT_TRUE(doc.IsModified());
    // The view is attached again so that the fixture is torn down in the state it was built in.
    doc.AttachView(&t.view);
}

} // namespace
