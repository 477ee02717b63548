// The custom database profile dialog: refilled from a built-in system with size marks,
// the name kept, OK writing the document's profile, Cancel writing nothing, and the
// profile reaching the generated script.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "dialog_fixture.h"
#include "dialogs/dlg_sgbd_perso.h"
#include "mld/sgbd_perso_base.h"
#include "sql_rules/sql_types.h"
#include "model/un_parametre.h"

namespace {

// The edits are found by number, and edit N shows slot N of the document's profile. The tests
// choose a base system or type a text, close the dialog, then compare the slots or the bytes of
// the whole model.
class DlgSgbdPersoTest : public DialogTest {
protected:
    static QLineEdit* Edit(QDialog& dialog, int text)
    {
        return dialog.findChild<QLineEdit*>(QStringLiteral("texte%1").arg(text));
    }
    // findText() gives -1 for a name that is not in the list, which clears the choice instead of
    // reporting an error. An unexpected text in an edit may therefore come from a misspelt system
    // name.
    static void Choose(QDialog& dialog, const QString& base)
    {
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("base"));
        combo->setCurrentIndex(combo->findText(base));
    }
};

TEST_F(DlgSgbdPersoTest, ARefillTakesTheLastChosenSystemsTexts)
{
    t.doc.m_sgbdPerso.SetSlot(1, QStringLiteral("MON_TEXTE"));
    CDlgSgbdPerso dialog(&t.doc.m_sgbdPerso);
    dialog.show();
    // No system is selected at first, so opening the dialog does not refill the stored texts.
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("base"))->currentIndex(), -1);
    // The name is typed before the two refills, which must both leave it in place.
    Edit(dialog, 0)->setText(QStringLiteral("Mon SGBD"));

    Choose(dialog, QStringLiteral("MySQL"));
    // The question mark is where the attribute's own size goes in the generated type. The doubled
    // backslash is one character in the edit.
    EXPECT_EQ(Edit(dialog, 1)->text(), QStringLiteral("VARCHAR(?) \\50"));
    EXPECT_EQ(Edit(dialog, 16)->text(), QStringLiteral("DOUBLE"));

    Choose(dialog, QStringLiteral("Oracle"));
    struct Case {
        int text;
        QString shown;
    };
    // Oracle is chosen after MySQL, so a text left from the first refill would show here: edit 16,
    // for one, must pass from DOUBLE to BINARY_DOUBLE.
    const Case cases[] = {
        {0, QStringLiteral("Mon SGBD")},
        {1, QStringLiteral("VARCHAR2(?) \\50")},
        {2, QStringLiteral("NVARCHAR2(?) \\50")},
        {7, QStringLiteral("CLOB")},
        {12, QStringLiteral("NUMBER(10)")},
        {14, QStringLiteral("NUMBER(?,?) \\15 \\2")},
        {16, QStringLiteral("BINARY_DOUBLE")},
        {23, QStringLiteral("TIMESTAMP WITH TIME ZONE")},
        {25, QStringLiteral("XMLTYPE")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Edit(dialog, c.text)->text(), c.shown) << c.text;

    // The empty item changes nothing.
    Choose(dialog, QString());
    EXPECT_EQ(Edit(dialog, 1)->text(), QStringLiteral("VARCHAR2(?) \\50"));

    Press(dialog, true);
    EXPECT_EQ(t.doc.m_sgbdPerso.Slot(0), QStringLiteral("Mon SGBD"));
    EXPECT_EQ(t.doc.m_sgbdPerso.Slot(1), QStringLiteral("VARCHAR2(?) \\50"));
}

TEST_F(DlgSgbdPersoTest, TheGeographicAndGeometricEditsHoldTheirOwnTexts)
{
    CDlgSgbdPerso dialog(&t.doc.m_sgbdPerso);
    dialog.show();
    Choose(dialog, QStringLiteral("PostgreSQL"));
    EXPECT_EQ(Edit(dialog, 26)->text(), QStringLiteral("GEOMETRY"));
    EXPECT_EQ(Edit(dialog, 27)->text(), QStringLiteral("GEOGRAPHY"));
    QLabel* geographique = nullptr;
    // The label is searched by its text, since the aim is to tie what the user reads to the right
    // edit. If several labels matched, the last would be used.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Géographique"))
            geographique = label;
    }
    ASSERT_NE(geographique, nullptr);
    // The edit beside the "Géographique" label is the geographic one.
    EXPECT_EQ(geographique->y(), Edit(dialog, 27)->y());
    dialog.reject();
}

TEST_F(DlgSgbdPersoTest, CancelAfterARefillLeavesTheProfile)
{
    t.doc.m_sgbdPerso.SetSlot(0, QStringLiteral("Perso"));
    // Slot 30 is filled too, so the comparison would also notice a cancelled refill that cleared
    // it.
    t.doc.m_sgbdPerso.SetSlot(30, QStringLiteral("réservé"));
    const QByteArray before = ModelBytes();
    CDlgSgbdPerso dialog(&t.doc.m_sgbdPerso);
    dialog.show();
    // Both ways of changing the edits are used, the refill and direct typing, and neither may
    // reach the document before OK.
    Choose(dialog, QStringLiteral("SQLite"));
    Edit(dialog, 0)->setText(QStringLiteral("Autre"));
    Press(dialog, false);
    EXPECT_EQ(ModelBytes(), before);
}

TEST_F(DlgSgbdPersoTest, TheConfirmedProfileBecomesTheTargetAndReachesTheScript)
{
    FillSgbdPersoFrom(t.doc.m_sgbdPerso, SGBD_ORACLE);
    t.doc.m_sgbdPerso.SetSlot(30, QStringLiteral("gardé"));
    // The second refill is done on a copy. The document keeps its Oracle texts, which the
    // generated type at the end relies on, while the copy shows that a refill leaves slot 30
    // alone.
    SgbdPerso refilled = t.doc.m_sgbdPerso;
    FillSgbdPersoFrom(refilled, SGBD_MYSQL);
    EXPECT_EQ(refilled.Slot(30), QStringLiteral("gardé"));

    t.doc.m_settings.FormatSGBD = SGBD_MYSQL;
    const qsizetype undo = t.doc.m_undoStack.size();
    // The refusal has to come first. After a yes the custom profile is the target, and the
    // question would not be asked again.
    for (const bool yes : {false, true}) {
        t.prompt.yes = yes;
        t.prompt.questions.clear();
        AfterSgbdPersoEdited(t.doc);
        EXPECT_EQ(t.prompt.questions,
                  QStringList{QStringLiteral("Souhaitez-vous que ce SGBD personnalisé soit le SGBD cible ? ")});
        // The casts give both branches the type int, so the stored setting is compared with a
        // plain number.
        EXPECT_EQ(t.doc.m_settings.FormatSGBD, yes ? int(SGBD_PERSO) : int(SGBD_MYSQL));
    }
    // A setting: no undo step, which would undo nothing.
    EXPECT_EQ(t.doc.m_undoStack.size(), undo);
    EXPECT_TRUE(t.doc.IsModified());
    // Already the target: no question.
    t.prompt.questions.clear();
    AfterSgbdPersoEdited(t.doc);
    EXPECT_TRUE(t.prompt.questions.isEmpty());

    // The generator writes the profile's text with the attribute's own size.
    CUnParametre attribute;
    // The length 30 must replace the question mark. Getting 50 instead would mean that the
    // profile's own number had been used.
    attribute.nLongueur[LONGUEUR_VARIABLE_ASCII] = 30;
    // The result is trimmed because only the type's text matters here, not the spaces around it.
    EXPECT_EQ(GetSqlType(attribute, 0, SGBD_PERSO, t.doc.m_sgbdPerso, {}, {}).trimmed(), QStringLiteral("VARCHAR2(30)"));
}

} // namespace
