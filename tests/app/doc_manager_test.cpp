// The document manager: the file dialogs in the remembered folder, one document per file,
// the recorded number of windows, a damaged model, save as, the recent files, and the
// generation that fills the panes.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>

#include "app/action_table.h"
#include "app/ribbon_bar.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_relation.h"
#include "mld/styled_text.h"
#include "model/une_vue_urbanisme.h"
#include "shell_fixture.h"
#include "support/link_chain.h"

TEST(DocManager, OpenDialogStartsInTheRememberedFolderOnModels)
{
    ShellFixture s;
    const QString model = s.WriteModel(QStringLiteral("a.duz"));
    // The answer must be set before the trigger, since the dialog is asked and answered during it.
    s.chooser.answer = model;
    s.frame->Action(cmd::ID_FILE_OPEN)->trigger();
    ASSERT_EQ(s.chooser.calls.size(), 1);
    // One recorded call holds the kind of dialog, its title, the start folder and the filters,
    // separated by bars. The start folder ends with a slash.
    EXPECT_EQ(s.chooser.calls.first(), QStringLiteral("open|Ouvrir|%1/|Fichiers Zizarir (*.duz);;Tous les fichiers (*)")
                                           .arg(s.dir.path()));
    ASSERT_EQ(s.docs->Documents().size(), 1);
    EXPECT_EQ(s.docs->ActiveFrame()->windowTitle(), QStringLiteral("a.duz"));

    // The folder of a confirmed choice is remembered, also in the profile.
    QDir(s.dir.path()).mkdir(QStringLiteral("autre"));
    s.chooser.answer = s.Path(QStringLiteral("autre/modele"));
    QString name;
    EXPECT_TRUE(s.docs->DoPromptFileName(name, QStringLiteral("Ouvrir"), true));
    EXPECT_EQ(name, s.Path(QStringLiteral("autre/modele.Duz"))); // a bare name gets the model extension
    EXPECT_EQ(s.profile.ReadString(QStringLiteral("RavoridadiDuverov"), QStringLiteral("OuvrirFichier")),
              s.Path(QStringLiteral("autre")) + QLatin1Char('/'));
    // A cancelled dialog changes nothing.
    s.chooser.answer.clear();
    EXPECT_FALSE(s.docs->DoPromptFileName(name, QStringLiteral("Ouvrir"), true));
    // The folder is still the one from the confirmed choice: the empty answer neither clears it
    // nor falls back to the first folder.
    EXPECT_EQ(GetOpenDirectory(&s.profile), s.Path(QStringLiteral("autre")) + QLatin1Char('/'));
}

TEST(DocManager, AnOpenModelIsOnlyActivatedWhenOpenedAgain)
{
    ShellFixture s;
    const QString a = s.WriteModel(QStringLiteral("a.duz"));
    const QString b = s.WriteModel(QStringLiteral("b.duz"));
    CZizarirDoc* first = s.docs->OpenDocumentFile(a);
    ASSERT_NE(first, nullptr);
    s.docs->OpenDocumentFile(b);
    EXPECT_EQ(s.docs->ActiveDocument()->GetTitle(), QStringLiteral("b.duz"));

    // By the same path, by another spelling of it, and with windows recorded for it.
    s.placements.SaveViewCount(a, 3);
    for (const QString& again : {a, s.dir.path() + QStringLiteral("/./a.duz")}) {
        EXPECT_EQ(s.docs->OpenDocumentFile(again), first);
        EXPECT_EQ(s.docs->Documents().size(), 2);
        EXPECT_EQ(s.WindowCount(), 2);
        EXPECT_EQ(s.docs->ActiveDocument(), first);
        // Brings the other model's window forward, so the next spelling has to activate a.duz
        // again rather than find it active already.
        s.frame->MdiArea()->activateNextSubWindow();
    }
}

TEST(DocManager, AModelReopensWithTheWindowsItWasClosedWith)
{
    ShellFixture s;
    const QString a = s.WriteModel(QStringLiteral("a.duz"));
    CZizarirDoc* doc = s.docs->OpenDocumentFile(a);
    ASSERT_NE(doc, nullptr);
    // One window comes from the opening, one from the ribbon command and one from the direct call,
    // which makes three.
    s.frame->Action(cmd::ID_WINDOW_NEW)->trigger();
    s.docs->OnNewViewWindow();
    ASSERT_EQ(s.docs->FramesOf(doc).size(), 3);
    QStringList titles;
    for (CChildFrame* f : s.docs->FramesOf(doc))
        titles.append(f->windowTitle());
    // The number appears once a document has several windows; a model with a single window is
    // titled by its file name alone.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("a.duz:1"), QStringLiteral("a.duz:2"), QStringLiteral("a.duz:3")}));

    // Closing one window leaves the document open with two.
    s.docs->FramesOf(doc).last()->close();
    EXPECT_EQ(s.docs->FramesOf(doc).size(), 2);
    EXPECT_EQ(doc->Views().size(), 2);

    EXPECT_TRUE(s.docs->CloseDocument(doc));
    EXPECT_EQ(s.WindowCount(), 0);
    // The count recorded is that of the windows open at the close, 2, not the 3 reached earlier.
    EXPECT_EQ(s.placements.LoadViewCount(a), 2);
    CZizarirDoc* again = s.docs->OpenDocumentFile(a);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(s.docs->FramesOf(again).size(), 2);

    // A damaged count opens one window.
    s.docs->CloseDocument(again);
    // Written after the close, because closing records the count itself and would overwrite the
    // damaged value.
    QSettings().setValue(QStringLiteral("Workspace/Fichiers/a.duz/NbView"), 100000);
    ASSERT_NE(s.docs->OpenDocumentFile(a), nullptr);
    EXPECT_EQ(s.WindowCount(), 1);
}

TEST(DocManager, AWindowShowingOneViewKeepsItsNameInItsTitleWhenTheModelReopens)
{
    ShellFixture s;
    CZizarirDoc* doc = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz")));
    ASSERT_NE(doc, nullptr);
    auto* ventes = new CUneVueUrbanisme;
    ventes->nNumero = 1;
    ventes->strNom = QStringLiteral("Ventes");
    doc->m_vuesUrbanisme.append(ventes);
    // The highest view number is raised by hand to match the view numbered 1, since the view is
    // appended directly to the list.
    doc->m_nVueMax = 1;
    // The ribbon's menu is filled again from the document; without this the new view would not be
    // among the choices searched below.
    s.frame->UpdateVueButtons(doc);
    // "Vue" > "Ventes" in the ribbon.
    QAction* choice = nullptr;
    // The choice is found by its text, so the test does not depend on the other entries of the
    // menu or on their order.
    for (QAction* a : s.frame->RibbonBar()->VueMenu()->actions())
        if (a->text() == QStringLiteral("Ventes"))
            choice = a;
    ASSERT_NE(choice, nullptr);
    choice->trigger();
    EXPECT_EQ(s.docs->ActiveFrame()->windowTitle(), QStringLiteral("a.duz [Ventes]"));

    // The view was added in memory, so it has to be saved for the reopened model to have a name to
    // show in the title.
    s.frame->Action(cmd::ID_FILE_SAVE)->trigger();
    // Makes sure that the close below has no changes to ask about.
    ASSERT_FALSE(doc->IsModified());
    ASSERT_TRUE(s.docs->CloseDocument(doc));
    CZizarirDoc* again = s.docs->OpenDocumentFile(s.Path(QStringLiteral("a.duz")));
    ASSERT_NE(again, nullptr);
    // The mask has one bit for each view, at the position of its number: view 1 alone gives 1 <<
    // 1, which is 2.
    EXPECT_EQ(s.docs->ActiveFrame()->View()->m_nMasqueVues, 1 << 1);
    EXPECT_EQ(s.docs->ActiveFrame()->windowTitle(), QStringLiteral("a.duz [Ventes]"));
}

TEST(DocManager, ADamagedModelIsReportedAndTheOpenWindowsStayAsTheyWere)
{
    ShellFixture s;
    const QString good = s.WriteModel(QStringLiteral("bon.duz"), {QStringLiteral("Client"), QStringLiteral("Commande")});
    CZizarirDoc* doc = s.docs->OpenDocumentFile(good);
    ASSERT_NE(doc, nullptr);
    // Taken before the failed openings, to show afterwards that none of them altered the open
    // document's contents.
    const qsizetype elements = doc->m_objets.size();

    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    // Cutting a valid model in half keeps a correct beginning, so the reading starts normally and
    // fails for lack of data.
    const QByteArray whole = SampleModelBytes({QStringLiteral("Client")});
    const QString cut = s.Path(QStringLiteral("coupe.duz"));
    const QString garbage = s.Path(QStringLiteral("abime.duz"));
    const Case cases[] = {
        {"coupe.duz", whole.left(whole.size() / 2),
         QStringLiteral("Impossible de lire le fichier « %1 » : fin de fichier inattendue.").arg(cut)},
        // Not a model at all: the reason depends on where the reading stops.
        {"abime.duz", QByteArray("CREATE TABLE client (id INT PRIMARY KEY);\n"),
         QStringLiteral("Impossible de lire le fichier « %1 » : ").arg(garbage)}};
    for (const Case& c : cases) {
        const QString path = s.Path(QString::fromUtf8(c.name));
        ASSERT_TRUE(WriteFile(path, c.bytes));
        // Cleared on each pass, so that the count of one message below belongs to this file alone.
        s.prompt.messages.clear();
        s.chooser.answer = path;
        s.frame->Action(cmd::ID_FILE_OPEN)->trigger();
        ASSERT_EQ(s.prompt.messages.size(), 1) << c.name;
        // Comparing the beginning serves both cases: the first expected message is the full
        // sentence, the second stops after the colon.
        EXPECT_TRUE(s.prompt.messages.first().startsWith(c.message)) << s.prompt.messages.first().toStdString();
        EXPECT_EQ(s.docs->Documents(), QList<CZizarirDoc*>{doc});
        EXPECT_EQ(s.WindowCount(), 1);
        EXPECT_EQ(s.docs->ActiveFrame()->windowTitle(), QStringLiteral("bon.duz"));
        EXPECT_EQ(doc->m_objets.size(), elements);
        // A file that could not be read must not be offered again among the recent files.
        EXPECT_FALSE(s.recent->Files().contains(path));
    }
}

TEST(DocManager, SaveAsAddsTheExtensionAndRetitlesTheWindows)
{
    ShellFixture s;
    CZizarirDoc* doc = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz")));
    ASSERT_NE(doc, nullptr);
    // The name is given without an extension, and the checks below expect .duz to have been added
    // to the file, the document's path and the title.
    s.chooser.answer = s.Path(QStringLiteral("copie"));
    s.frame->Action(cmd::ID_FILE_SAVE_AS)->trigger();
    const QString saved = s.Path(QStringLiteral("copie.duz"));
    EXPECT_TRUE(QFileInfo::exists(saved));
    EXPECT_EQ(doc->GetPathName(), saved);
    EXPECT_EQ(s.docs->ActiveFrame()->windowTitle(), QStringLiteral("copie.duz"));
    EXPECT_EQ(s.recent->Files().first(), saved);

    // Another open document's file is refused: one document per file.
    CZizarirDoc* other = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("b.duz")));
    ASSERT_NE(other, nullptr);
    s.prompt.messages.clear();
    s.chooser.answer = saved;
    // The refusal returns false with one message, and the path checked below shows that b.duz
    // stays attached to its own file.
    EXPECT_FALSE(s.docs->OnFileSaveAs(other));
    ASSERT_EQ(s.prompt.messages.size(), 1);
    EXPECT_EQ(other->GetPathName(), s.Path(QStringLiteral("b.duz")));
}

TEST(DocManager, RecentFilesKeepNineNewestFirstAcrossRuns)
{
    ShellFixture s;
    // Eleven files are added to a list that holds nine, so m1 and m2 drop out and m11 comes first.
    for (int i = 1; i <= 11; ++i)
        s.recent->AddRecentFile(s.Path(QStringLiteral("m%1.duz").arg(i)));
    // m5 is still in the list, so adding it again moves it to the front without a duplicate: m5,
    // m11, m10, m9, m8, m7, m6, m4, m3.
    s.recent->AddRecentFile(s.Path(QStringLiteral("m5.duz")));
    QStringList expected{s.Path(QStringLiteral("m5.duz"))};
    for (int i = 11; i >= 3; --i)
        if (i != 5)
            expected.append(s.Path(QStringLiteral("m%1.duz").arg(i)));
    EXPECT_EQ(s.recent->Files(), expected);
    EXPECT_EQ(QSettings().value(QStringLiteral("Recent File List/File1")).toString(), expected.first());
    EXPECT_FALSE(QSettings().contains(QStringLiteral("Recent File List/File10")));
    // A newly built list reads what was stored in the settings, as the next run of the program
    // would.
    EXPECT_EQ(RecentFileList().Files(), expected);
    s.recent->Remove(s.Path(QStringLiteral("m11.duz")));
    // Again read through a new list: the removal must have been stored, leaving 8 of the 9
    // entries.
    EXPECT_EQ(RecentFileList().Files().size(), 8);
}

TEST(DocManager, AnOpenedModelFillsItsPanesFromTheBackground)
{
    ShellFixture s;
    CZizarirDoc* doc = s.docs->OpenDocumentFile(s.WriteModel(QStringLiteral("a.duz"), {QStringLiteral("Client")}));
    ASSERT_NE(doc, nullptr);
    // Checked before any event is pumped: the panes are told of the document during the opening
    // itself, while the generated text comes later.
    EXPECT_EQ(s.output.events.first(), QStringLiteral("create a.duz"));
    // The generation ends in the background, so the event loop has to run until a result has been
    // shown; reading the panes at once would find no text.
    ASSERT_TRUE(PumpUntil([&] { return s.output.shown > 0; }));
    EXPECT_TRUE(s.output.lastMld.Text().contains(QStringLiteral("Client"))) << s.output.lastMld.Text().toStdString();
    EXPECT_TRUE(s.output.lastSql.Text().contains(QStringLiteral("CREATE TABLE"))) << s.output.lastSql.Text().toStdString();
    s.docs->CloseDocument(doc);
    EXPECT_EQ(s.output.events.last(), QStringLiteral("remove"));
}

TEST(DocManager, AModelOpensInItsDrawingOrderAsItsFirstUndoState)
{
    // Two entities and an association between them, written in the order they were made:
    // the reading puts the legs first, which is not the order the program draws them in.
    CZizarirDoc made;
    made.ResetSettings();
    std::vector<CDrawObj*> entities;
    // Two boxes 120 wide and 100 high, spanning x from 20 to 140 and from 420 to 540, leave room
    // for the association at x = 270.
    for (const int x : {20, 420}) {
        auto* e = new CDrawEntite(&made, CRect(x, 20, x + 120, 120));
        made.AddObject(e);
        entities.push_back(e);
    }
    auto* association = new CDrawRelation(&made, CPoint(270, 70));
    made.AddObject(association);
    // The texts are added after all three shapes, each group in turn. The title takes the current
    // number of objects, which grows by three on each pass, so the titles differ: T3, T6, T9.
    for (CDrawObj* e : {entities[0], entities[1], static_cast<CDrawObj*>(association)}) {
        e->m_pTitre = new CDrawTexte(&made, QStringLiteral("T%1").arg(made.m_objets.size()), e, TEXT_TITLE);
        e->m_pCorps = new CDrawTexte(&made, QString(), e, TEXT_BODY);
        e->m_pCommentaire = new CDrawTexte(&made, QString(), e, TEXT_COMMENT);
        for (CDrawTexte* t : {e->m_pTitre, e->m_pCorps, e->m_pCommentaire})
            made.AddObject(t);
    }
    // The legs are made last, when both ends of each chain exist, one chain from each entity to
    // the association.
    for (CDrawObj* e : entities)
        MakeLinkChain<CDrawArc>(made, e, association);
    // The model goes through its serialized form into a file, so that the shell opens it by its
    // normal reading path.
    Archive ar;
    made.Serialize(ar);

    ShellFixture s;
    const QString path = s.Path(QStringLiteral("a.duz"));
    ASSERT_TRUE(WriteFile(path, ar.TakeData()));
    CZizarirDoc* doc = s.docs->OpenDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    // Putting the objects in drawing order while opening must not count as a change, nor leave a
    // step to undo.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->CanUndo());
    // What a click on the sheet does first changes nothing: the undo state taken at the open
    // holds the model as it stands.
    const ObjectList opened = doc->m_objets;
    doc->ArrangeObjects();
    EXPECT_TRUE(doc->m_objets == opened);
    EXPECT_TRUE(doc->AtNewestUndoState());
    s.docs->CloseDocument(doc);
}

TEST(DocManager, NewModelsAreNumberedAndClosingAskedAboutChanges)
{
    ShellFixture s;
    // No default model in the start folder: the import question is answered No.
    s.prompt.yes = false;
    CZizarirDoc* first = s.docs->OnFileNew();
    CZizarirDoc* second = s.docs->OnFileNew();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The number grows with each new model, so two unsaved models can be told apart in titles and
    // questions.
    EXPECT_EQ(first->GetTitle(), QStringLiteral("Zizarir1"));
    EXPECT_EQ(second->GetTitle(), QStringLiteral("Zizarir2"));

    second->SetModifiedFlag(true);
    // Drops the import questions asked by the two new models, so that the list below holds the
    // save question alone.
    s.prompt.questions.clear();
    s.docs->FramesOf(second).first()->close(); // answered No: closed without saving
    EXPECT_EQ(s.prompt.questions, QStringList{QStringLiteral("Enregistrer les modifications apportées à Zizarir2 ?")});
    EXPECT_EQ(s.docs->Documents(), QList<CZizarirDoc*>{first});
}

TEST(DocManager, ACloseAskedAgainWhileItsQuestionIsOpenIsNotStartedAgain)
{
    // A screen reader can press "Fermer" while the save question is open: the second close
    // asks nothing and closes nothing, and the first one answers for the document.
    using Answer = UserPrompt::Answer;
    struct Case {
        QList<Answer> answers; // in the order a person gives them
        bool saved;
    };
    // The spare second answer exposes a repeated question: after No, an extra Yes could save the
    // file and change the bytes that must stay as they were.
    for (const Case& c : {Case{{Answer::No, Answer::Yes}, false}, Case{{Answer::Yes, Answer::Yes}, true}}) {
        ShellFixture s;
        const QString path = s.WriteModel(QStringLiteral("m.duz"), {QStringLiteral("Client"), QStringLiteral("Commande")});
        const QByteArray before = ReadFileBytes(path);
        CZizarirDoc* doc = s.docs->OpenDocumentFile(path);
        ASSERT_NE(doc, nullptr);
        // Gives the document real content to save, so that the file with the edit and the file
        // without it have different bytes.
        doc->m_strScriptRetro = QStringLiteral("CREATE TABLE T (A INT);");
        doc->SetModifiedFlag();
        Archive edited;
        doc->Serialize(edited);
        // Worked out before the close, as the document is no longer open afterwards. With Yes the
        // file must hold the edited model, with No its earlier bytes.
        const QByteArray expected = c.saved ? edited.TakeData() : before;

        s.prompt.questions.clear();
        s.prompt.yesNoCancel = c.answers;
        // Starts as true so that the test also fails if the callback is not run at all.
        bool secondClosed = true;
        // Runs while the first close is waiting for its answer, so CloseDocument is entered a
        // second time for the same document and must return false.
        s.prompt.whileAsked = [&] { secondClosed = s.docs->CloseDocument(doc); };
        EXPECT_TRUE(s.docs->CloseDocument(doc));
        EXPECT_FALSE(secondClosed);
        EXPECT_EQ(s.prompt.questions.size(), 1);
        EXPECT_TRUE(s.docs->Documents().isEmpty());
        EXPECT_EQ(ReadFileBytes(path), expected);
    }
}
