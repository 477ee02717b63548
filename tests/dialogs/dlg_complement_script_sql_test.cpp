// "Compléments script LDD": a copy of the document's script complements, written back on
// OK only, followed by a generation without an undo step.
#include <QGroupBox>
#include <QPlainTextEdit>

#include "dialogs/dlg_complement_script_sql.h"
#include "dialog_fixture.h"

namespace {

class ComplementsTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The base set-up clears the modified flag first. The texts are then put straight into the
        // document's member, and the tests count on the document still being unmodified when the
        // dialog opens.
        DialogTest::SetUp();
        ComplementsScript& c = t.doc.m_complementsScript;
        // Stored with CRLF, whereas the editor hands back bare line feeds, so this text shows
        // whether the conversion is right in both directions.
        c.SetText(ComplementsScript::DebutScript, QStringLiteral("SET NAMES utf8;\r\nUSE base;"));
        c.SetText(ComplementsScript::AvantTable, QStringLiteral("DROP TABLE IF EXISTS [Nom_Table];"));
        c.SetText(ComplementsScript::Reserve, QStringLiteral("réservé"));
    }
};

TEST_F(ComplementsTest, ShowsFourTextsUnderTheirTitles)
{
    CDlgComplementScriptSQL dialog(&t.doc);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Compléments script LDD"));
    QStringList titles;
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>())
        titles << box->title();
    // findChildren() follows the order of the child lists, so this fixes the order of the boxes as
    // well as their titles.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Code SQL de début de script"), QStringLiteral("Code SQL de fin de script"),
                                   QStringLiteral("Code SQL de début de création de table, mot clé accepté : [Nom_Table]"),
                                   QStringLiteral("Code SQL de fin de création de table, mot clé accepté : [Nom_Table]")}));
    EXPECT_EQ(dialog.TextEdit(ComplementsScript::DebutScript)->toPlainText(), QStringLiteral("SET NAMES utf8;\nUSE base;"));
    EXPECT_EQ(dialog.TextEdit(ComplementsScript::AvantTable)->toPlainText(),
              QStringLiteral("DROP TABLE IF EXISTS [Nom_Table];"));
    EXPECT_EQ(dialog.TextEdit(ComplementsScript::Reserve), nullptr);
}

TEST_F(ComplementsTest, CancelWritesNothingAndStartsNothing)
{
    // Taken before the dialog is built, so a change made by its constructor would be caught too.
    const QByteArray before = ModelBytes();
    CDlgComplementScriptSQL dialog(&t.doc);
    dialog.show();
    dialog.TextEdit(ComplementsScript::FinScript)->setPlainText(QStringLiteral("COMMIT;"));
    Press(dialog, false);
    // Comparing the whole serialized model also catches a write to something other than the edited
    // text.
    EXPECT_EQ(ModelBytes(), before);
    EXPECT_TRUE(t.launcher.jobs.empty());
    EXPECT_FALSE(t.doc.IsModified());
}

TEST_F(ComplementsTest, OkWritesTheCopyKeepsTheFifthTextAndRegeneratesWithoutUndoStep)
{
    const QByteArray before = ModelBytes();
    CDlgComplementScriptSQL dialog(&t.doc);
    dialog.show();
    QPlainTextEdit* fin = dialog.TextEdit(ComplementsScript::FinScript);
    fin->setFocus();
    QTest::keyClicks(fin, QStringLiteral("COMMIT;"));
    QTest::keyClick(fin, Qt::Key_Return); // Return is a new line, not OK
    QTest::keyClicks(fin, QStringLiteral("-- fin"));
    ASSERT_TRUE(dialog.isVisible());
    Press(dialog, true);

    EXPECT_NE(ModelBytes(), before);
    const ComplementsScript& c = t.doc.m_complementsScript;
    // The Return typed above is a bare line feed in the editor and must be stored as CRLF.
    EXPECT_EQ(c.Text(ComplementsScript::FinScript), QStringLiteral("COMMIT;\r\n-- fin"));
    // Untouched texts keep their own line ends; the fifth has no edit and is kept.
    EXPECT_EQ(c.Text(ComplementsScript::DebutScript), QStringLiteral("SET NAMES utf8;\r\nUSE base;"));
    EXPECT_EQ(c.Text(ComplementsScript::Reserve), QStringLiteral("réservé"));
    EXPECT_TRUE(t.doc.IsModified());
    ASSERT_EQ(t.launcher.jobs.size(), 1u);
    // The job's snapshot already holds the new text, so the dialog has to write its copy back
    // before it starts the generation.
    EXPECT_EQ(t.launcher.jobs.front()->Snapshot()->m_complementsScript.Text(ComplementsScript::FinScript),
              QStringLiteral("COMMIT;\r\n-- fin"));
    EXPECT_TRUE(t.doc.m_undoStack.isEmpty());
}

// The opening text differs from its editor content by line ends alone ("\r\n" against "\n"). A
// plain comparison would take that for an edit, mark the document modified and start a generation.
TEST_F(ComplementsTest, OkWithoutChangeStartsNothing)
{
    CDlgComplementScriptSQL dialog(&t.doc);
    dialog.show();
    Press(dialog, true);
    EXPECT_TRUE(t.launcher.jobs.empty());
    EXPECT_FALSE(t.doc.IsModified());
}

} // namespace
