// "Rétroconception": the script kept by the document, the import of a script file, the
// question before dropping a changed script, and the generation that builds the model in
// one undo step or shows the script's error and stays open.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "common/text_helpers.h"
#include "dialogs/dlg_retro.h"
#include "support/fake_services.h"
#include "support/fake_shell.h"
#include "view/zizarir_view.h"
#include "widgets/bargraph.h"

namespace {

// Each test gets a document with one attached, active view and fake services, then opens the
// dialog on it through Window(). The dialog asks, picks files and launches through the fakes, so a
// test sets an answer before a click and reads the recorded messages afterwards. Button clicks go
// through Click(), and ModelNames() tells what a generation left in the document.
class RetroDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The services are in place before the settings, the view and the first commit, so nothing
        // in the set-up runs on a document without them.
        DocumentServices s;
        s.prompt = &prompt;
        s.files = &files;
        s.generation = &launcher;
        doc.SetServices(s);
        doc.ResetSettings();
        view = std::make_unique<CZizarirView>(&doc);
        view->resize(600, 400);
        doc.AttachView(view.get());
        doc.SetActiveView(view.get());
        view->OnInitialUpdate();
        doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
        // Cleared last, because the steps above may mark the document as changed. From here a true
        // IsModified() comes from what the test does.
        doc.SetModifiedFlag(false);
    }
    // The view is detached while both objects still exist. The members are destroyed only
    // afterwards, in reverse order of declaration, so the view goes before the document.
    void TearDown() override { doc.DetachView(view.get()); }

    // The assertion needs a void function, and on a missing button it leaves this helper but not
    // the test. The later expectations then fail as well, so read the first failure.
    static void Click(CDlgRetro& dialog, const char* name)
    {
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Collects the titles of entities and associations, skipping other kinds of objects and those
    // without a title. A title of several lines becomes one string with '|' between them, and
    // sorting makes the result independent of the order in m_objets. An empty list is how the
    // tests check that nothing was generated.
    QStringList ModelNames()
    {
        QStringList names;
        for (CDrawObj* e : doc.m_objets)
            if ((e->GetType() & (DrawType::Entite | DrawType::Relation)) && e->m_pTitre)
                names << e->m_pTitre->lstLignes.join(QLatin1Char('|'));
        names.sort();
        return names;
    }

    // The file is flushed and closed when f goes out of scope, so its content is complete before
    // the dialog opens it. A failed open is reported but the path is still returned.
    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // The dialog on the fixture's window, as the shell opens it.
    RetroWindow Window()
    {
        // The lambda captures a copy of the raw pointer, so it stays valid after this function
        // returns, for as long as the fixture keeps its view.
        CZizarirView* shown = view.get();
        return RetroWindow{&doc, shown, [shown](const CRect& model) { shown->ShowFromOrigin(model); }};
    }

    // The fakes come before the document that is given their addresses, so they are destroyed
    // after it.
    FakeUserPrompt prompt;
    FakeFileChooser files;
    FakeGenerationLauncher launcher;
    CZizarirDoc doc;
    std::unique_ptr<CZizarirView> view;
    QTemporaryDir dir;
};

// Two tables, with a foreign key from b to a, give two entities and one association. The line ends
// are CRLF, the form in which the document keeps its script, while the editor shows LF.
const QString kScript = QStringLiteral("CREATE TABLE a (id INT NOT NULL, PRIMARY KEY (id));\r\n"
                                       "CREATE TABLE b (id INT NOT NULL, ida INT NOT NULL, PRIMARY KEY (id),"
                                       " FOREIGN KEY (ida) REFERENCES a (id));\r\n");

TEST_F(RetroDialogTest, ShowsTheStoredScriptAndOkKeepsTheEditedOneWithoutGenerating)
{
    doc.m_strScriptRetro = QStringLiteral("-- ancien\r\n");
    CDlgRetro dialog(doc.m_strScriptRetro, Window());
    dialog.show();
    // Lets the events posted by the opening run, so that the caret has its final place before it
    // is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rétroconception"));
    EXPECT_TRUE(dialog.findChild<QLabel*>()->text() == QStringLiteral("Script SQL de création de tables"));
    EXPECT_EQ(dialog.ScriptEdit()->toPlainText(), QStringLiteral("-- ancien\n"));
    EXPECT_EQ(dialog.ScriptEdit()->textCursor().position(), 0);

    // The caret starts at 0, so without this move the typed text would land before the stored
    // comment.
    dialog.ScriptEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(dialog.ScriptEdit(), QStringLiteral("CREATE TABLE t (x INT);"));
    QTest::keyClick(dialog.ScriptEdit(), Qt::Key_Return); // a new line, not OK
    EXPECT_TRUE(dialog.isVisible());
    Click(dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The editor's LF line ends are written back as CRLF, including the one typed with Return.
    // Text that came in as CRLF therefore leaves as CRLF.
    EXPECT_EQ(doc.m_strScriptRetro, QStringLiteral("-- ancien\r\nCREATE TABLE t (x INT);\r\n"));
    EXPECT_TRUE(doc.IsModified());
    // The typed statement is valid, so an empty model shows that OK stores the script without
    // running it.
    EXPECT_TRUE(ModelNames().isEmpty());
}

TEST_F(RetroDialogTest, CancelAsksOnlyWhenTheScriptChanged)
{
    doc.m_strScriptRetro = kScript;
    {
        // The unchanged dialog lives in its own block, so it is gone before the second one opens
        // on the same script.
        CDlgRetro dialog(doc.m_strScriptRetro, Window());
        dialog.show();
        Click(dialog, "annuler");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // kScript has CRLF and the editor LF, so this also shows that the difference in line ends
        // alone does not count as a change.
        EXPECT_TRUE(prompt.questions.isEmpty());
    }
    CDlgRetro dialog(doc.m_strScriptRetro, Window());
    dialog.show();
    dialog.ScriptEdit()->appendPlainText(QStringLiteral("-- modifié"));
    // Answering no must keep the window and the edited text; the same button is then pressed again
    // with yes.
    prompt.yes = false;
    Click(dialog, "annuler");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompt.questions,
              QStringList{QStringLiteral("Le script SQL n'a pas été enregistré, confirmez-vous quitter cette fenêtre ?")});
    prompt.yes = true;
    Click(dialog, "annuler");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Leaving through Cancel drops the added line, and the stored script keeps its exact CRLF
    // text.
    EXPECT_EQ(doc.m_strScriptRetro, kScript);
}

TEST_F(RetroDialogTest, ImportReplacesTheSelectionAndDecodesUtf8Utf16OrLatin1)
{
    // The text expected in the editor has LF line ends and ends with a line break, even when the
    // file has none, as in the first case.
    struct Case {
        const char* name;
        QByteArray bytes;
        QString inserted;
    };
    // The bytes E9 E9 are not valid UTF-8, so the second file has to be read as Latin-1. The third
    // array is given its length of 14, because its zero bytes would otherwise end the string after
    // the first character.
    const Case cases[] = {
        {"utf8.txt", QByteArray("-- créé\nCREATE TABLE é (x INT);"), QStringLiteral("-- créé\nCREATE TABLE é (x INT);\n")},
        {"latin1.txt", QByteArray("-- cr\xe9\xe9\r\n"), QStringLiteral("-- créé\n")},
        // SQL Server's "Unicode" output: UTF-16 with its byte-order mark.
        {"utf16.sql", QByteArray("\xff\xfe-\0-\0 \0\xe9\0\r\0\n\0", 14), QStringLiteral("-- é\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgRetro dialog(QStringLiteral("AAA XXX BBB"), Window());
        dialog.show();
        QTextCursor cursor = dialog.ScriptEdit()->textCursor();
        // Positions 4 to 7 select "XXX" and leave a space on either side, so the expected text
        // shows that exactly the selection is replaced.
        cursor.setPosition(4);
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        dialog.ScriptEdit()->setTextCursor(cursor);
        files.answer = WriteFile(QString::fromLatin1(c.name), c.bytes);
        Click(dialog, "importer");
        EXPECT_EQ(dialog.ScriptEdit()->toPlainText(), QStringLiteral("AAA ") + c.inserted + QStringLiteral(" BBB"));
        // The caret ends just after the inserted text. For the Latin-1 file, 8 characters are
        // inserted at 4, so it stands at 12.
        EXPECT_EQ(dialog.ScriptEdit()->textCursor().position(), 4 + c.inserted.size());
    }
    // The chooser shows .sql files first, beside .txt and .doc.
    EXPECT_EQ(files.calls.first(), QStringLiteral("open|Sélectionner un fichier script SQL||Script SQL (*.sql *.txt *.doc);;"
                                                  "Tous les fichiers (*)"));
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(RetroDialogTest, AnUnreadableEmptyOrBinaryFileSaysSoAndChangesNothing)
{
    doc.m_strScriptRetro = QStringLiteral("AAA");
    CDlgRetro dialog(doc.m_strScriptRetro, Window());
    dialog.show();
    // The cases are a missing file, an empty one, a directory, which cannot be opened as a file,
    // and binary data with zero bytes. The PNG bytes need their explicit length of 16 for the same
    // reason.
    const struct {
        QString path, message;
    } cases[] = {
        {dir.filePath(QStringLiteral("absent.sql")), QStringLiteral("Impossible de lire le fichier « absent.sql ».")},
        {WriteFile(QStringLiteral("vide.sql"), QByteArray()), QStringLiteral("Le fichier « vide.sql » est vide.")},
        {dir.path(), QStringLiteral("Impossible de lire le fichier « %1 ».").arg(QFileInfo(dir.path()).fileName())},
        {WriteFile(QStringLiteral("image.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
         QStringLiteral("Le fichier « image.png » n'est pas un fichier texte.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // One dialog serves all the cases, so the messages are cleared each time to compare only
        // the latest one. It also shows that a failed import leaves the dialog usable.
        prompt.messages.clear();
        files.answer = c.path;
        Click(dialog, "importer");
        EXPECT_EQ(prompt.messages, QStringList{c.message});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.ScriptEdit()->toPlainText(), QStringLiteral("AAA"));
        EXPECT_EQ(doc.m_strScriptRetro, QStringLiteral("AAA"));
        EXPECT_FALSE(doc.IsModified());
    }

    prompt.messages.clear();
    // An empty path is how the chooser reports a cancelled choice, which must be silent, unlike a
    // file that cannot be read.
    files.answer.clear(); // cancelled
    Click(dialog, "importer");
    EXPECT_EQ(dialog.ScriptEdit()->toPlainText(), QStringLiteral("AAA"));
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(RetroDialogTest, AnErrorKeepsTheDialogThenTheCorrectedScriptBuildsTheModelInOneUndoStep)
{
    CDlgRetro dialog(QString(), Window());
    dialog.show();
    // The closing parenthesis of the table is missing, so the script cannot be read to its end.
    dialog.ScriptEdit()->setPlainText(QStringLiteral("CREATE TABLE b (id INT;"));
    Click(dialog, "generer");
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(prompt.messages.size(), 1);
    // Only the presence of a message is checked, so the wording of script errors can change
    // without breaking this test.
    EXPECT_FALSE(prompt.messages.first().isEmpty());
    // A failed generation must not store the script either: the document keeps what it had before.
    EXPECT_TRUE(doc.m_strScriptRetro.isEmpty());
    EXPECT_TRUE(ModelNames().isEmpty());

    dialog.ScriptEdit()->setPlainText(ToLfLineEnds(kScript));
    Click(dialog, "generer");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(doc.m_strScriptRetro, kScript);
    // The foreign key has become the association Asso_1. It comes first because the sort compares
    // character codes, where capitals precede small letters.
    EXPECT_EQ(ModelNames(), (QStringList{QStringLiteral("Asso_1"), QStringLiteral("a"), QStringLiteral("b")}));
    // The snapshot is taken from the event loop, so CanUndo() would be checked too early without
    // this call.
    QCoreApplication::processEvents(); // the undo snapshot of the generation
    ASSERT_TRUE(doc.CanUndo());
    // True undoes and false redoes. One undo must empty the model and one redo must bring back
    // both entities and the association, which proves that the generation is a single step.
    doc.UndoRedo(true);
    EXPECT_TRUE(ModelNames().isEmpty());
    doc.UndoRedo(false);
    EXPECT_EQ(ModelNames().size(), 3);
}

// A long file is read on a worker thread and inserted in slices: the windows answer
// meanwhile, the text arrives whole in place of the selection, and one undo takes it back.
TEST_F(RetroDialogTest, ALongFileIsImportedWhileTheWindowsAnswer)
{
    // Each line takes 37 bytes, with é counting for two, so the file holds 1,480,000 bytes. The
    // number is padded to six digits to keep the lines equal, and a lost or misplaced slice would
    // show in the comparison of the whole text.
    QByteArray bytes;
    for (int i = 1; i <= 40000; ++i)
        bytes += QStringLiteral("INSERT INTO t VALUES (%1, 'é');\n").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
    files.answer = WriteFile(QStringLiteral("dump.sql"), bytes);
    CDlgRetro dialog(QStringLiteral("avant\r\nAPRES"), Window());
    dialog.show();
    QCoreApplication::processEvents(); // the caret goes to the start once the dialog shows
    QTextCursor cursor = dialog.ScriptEdit()->textCursor();
    // The editor holds "avant", one line break and "APRES", so positions 6 to 9 cover "APR". That
    // is why "ES" follows the imported text below.
    cursor.setPosition(6);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    dialog.ScriptEdit()->setTextCursor(cursor);
    int answered = 0;
    QTimer tick;
    // A tick counts only while the editor is disabled, that is during the import. The timer can
    // fire there only if the click handler lets the event loop run.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (!dialog.ScriptEdit()->isEnabled())
            ++answered;
    });
    // A timer of 0 ms fires whenever the event loop has nothing else to handle, so even a short
    // wait is likely to be counted.
    tick.start(0);
    Click(dialog, "importer");
    tick.stop();
    EXPECT_GT(answered, 0);
    EXPECT_TRUE(dialog.ScriptEdit()->isEnabled());
    EXPECT_EQ(dialog.ScriptEdit()->toPlainText(), QStringLiteral("avant\n") + QString::fromUtf8(bytes) + QStringLiteral("ES"));
    // The insertion in slices must form one edit block: a single undo also restores the replaced
    // "APR".
    dialog.ScriptEdit()->undo();
    EXPECT_EQ(dialog.ScriptEdit()->toPlainText(), QStringLiteral("avant\nAPRES"));
}

// A long script is read on a worker thread behind the progress window: the windows answer
// meanwhile (a timer of this thread fires while the progress window is up), the dialog
// takes no input and cannot be closed, and the model is then built as for a short one.
TEST_F(RetroDialogTest, ALongScriptIsReadWhileTheWindowsAnswer)
{
    QString script;
    for (int t = 1; t <= 400; ++t)
        script += QStringLiteral("CREATE TABLE t%1 (id INT NOT NULL, code VARCHAR(20) NOT NULL, label VARCHAR(200),"
                                 " PRIMARY KEY (id));\n")
                      .arg(t);
    // Below this size the script would be read the short way and the test would prove nothing, so
    // a change of the limit stops it here.
    ASSERT_GT(script.size(), CDlgRetro::kLongScript);
    CDlgRetro dialog(QString(), Window());
    dialog.show();
    dialog.ScriptEdit()->setPlainText(script);
    int answered = 0;
    bool lockedWhileReading = true;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // Ticks before the progress window appears or after it has gone are ignored, since the
        // dialog is not locked then.
        if (!dialog.findChild<CBargraph*>())
            return;
        ++answered;
        // The flag is accumulated, so a single tick that finds the editor or the button enabled
        // makes the test fail.
        lockedWhileReading = lockedWhileReading && !dialog.ScriptEdit()->isEnabled()
            && !dialog.GenerateButton()->isEnabled();
        // Tries to close the dialog on each counted tick. The result is still Accepted at the end,
        // so these calls have been ignored during the reading.
        dialog.reject();
    });
    tick.start(0);
    Click(dialog, "generer");
    tick.stop();
    EXPECT_GT(answered, 0);
    EXPECT_TRUE(lockedWhileReading);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ModelNames().size(), 400);
    EXPECT_TRUE(prompt.messages.isEmpty());
}

// The rows of a dump in mysqldump's own layout (lines of many rows) stay in a block beside
// the model: the window opens on the model, not on the block; a small block leaves the
// window at its origin.
TEST_F(RetroDialogTest, TheWindowOpensOnTheModelBesideALargeBlock)
{
    // Each INSERT is one very long line of 20,001 rows, and the first script contains it twice.
    // This makes the block beside the entity large enough to matter.
    QString rows = QStringLiteral("INSERT INTO `a` VALUES ");
    for (int i = 0; i < 20000; ++i)
        rows += QStringLiteral("(%1),").arg(i);
    rows += QStringLiteral("(0);\n");
    const struct {
        QString script;
        bool origin;
    } cases[] = {
        {QStringLiteral("CREATE TABLE `a` (`id` int NOT NULL, PRIMARY KEY (`id`));\n") + rows + rows, false},
        {QStringLiteral("CREATE TABLE b (id INT NOT NULL, PRIMARY KEY (id));\nSET x = 1;\n"), true},
    };
    for (const auto& c : cases) {
        CDlgRetro dialog(QString(), Window());
        dialog.show();
        dialog.ScriptEdit()->setPlainText(c.script);
        // Both cases share the view, so the position left by the first one must not decide the
        // second.
        view->ScrollToPosition(CPoint(0, 0));
        Click(dialog, "generer");
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        CDrawObj* entity = nullptr;
        // Each script creates one table, so the entity found is the only one.
        for (CDrawObj* e : doc.m_objets)
            if (e->GetType() & DrawType::Entite)
                entity = e;
        ASSERT_TRUE(entity);
        // In client coordinates, the entity's top left corner must lie inside the viewport. Its
        // right and bottom edges are not checked.
        const CRect seen = view->DocToClient(entity->GetBoundsRect(view.get()));
        EXPECT_GE(seen.left, 0);
        EXPECT_LT(seen.left, view->viewport()->width());
        EXPECT_GE(seen.top, 0);
        EXPECT_LT(seen.top, view->viewport()->height());
        // With the large block the view must have moved away from the origin to show the entity;
        // with the small one it must not have moved.
        EXPECT_EQ(view->ScrollPosition() == CPoint(0, 0), c.origin);
        // Empties the model so that the search in the next case cannot find this entity.
        doc.DeleteAllObjects();
    }
}

} // namespace
