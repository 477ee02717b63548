// The application object: the command line, the network decision and the start-up.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <QAction>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QMdiArea>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QAbstractProxyModel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTreeView>
#include <QPushButton>
#include <QTranslator>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>

#include "app/about_dlg.h"
#include "app/file_dialog_chooser.h"
#include "app/action_table.h"
#include "app/main_frame.h"
#include "app/output_edit_mld.h"
#include "app/output_edit_sql.h"
#include "app/output_panes.h"
#include "app/output_wnd_mld.h"
#include "app/output_wnd_sql.h"
#include "app/ribbon_bar.h"
#include "dialogs/dlg_complement_script_sql.h"
#include "app/zizarir_app.h"
#include "app/zizarir_doc_manager.h"
#include "shell_fixture.h"

using Shell = CZizarirApp::CommandLineInfo::Shell;

// ParseCommandLine is called on the class with plain lists of arguments, without the program's
// name in front, so no application object has to be started.
TEST(App, CommandLineNamesAFileToOpenOrToPrint)
{
    // The printer stays empty except for "/pt", which takes two arguments after it: the file, then
    // the printer.
    struct Case {
        QStringList arguments;
        Shell shell;
        QString file, printer;
    };
    // The cases also fix how switches are told from files: "/tmp/absent/m.duz" starts with a slash
    // like "/p" and is still a file, "/P" counts as "/p", and an unknown switch such as
    // "-platform" is skipped without being taken for the file.
    const Case cases[] = {
        {{}, Shell::FileNew, {}, {}},
        {{QStringLiteral("modele.duz")}, Shell::FileOpen, QStringLiteral("modele.duz"), {}},
        {{QStringLiteral("/p"), QStringLiteral("modele.duz")}, Shell::FilePrint, QStringLiteral("modele.duz"), {}},
        {{QStringLiteral("/pt"), QStringLiteral("modele.duz"), QStringLiteral("Bureau")}, Shell::FilePrintTo,
         QStringLiteral("modele.duz"), QStringLiteral("Bureau")},
        // A path of a missing file is still a file: opening it reports it.
        {{QStringLiteral("/tmp/absent/m.duz")}, Shell::FileOpen, QStringLiteral("/tmp/absent/m.duz"), {}},
        {{QStringLiteral("-platform"), QStringLiteral("/P"), QStringLiteral("a.duz")}, Shell::FilePrint,
         QStringLiteral("a.duz"), {}},
    };
    for (const Case& c : cases) {
        const CZizarirApp::CommandLineInfo info = CZizarirApp::ParseCommandLine(c.arguments);
        EXPECT_EQ(info.shell, c.shell) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(info.file, c.file);
        EXPECT_EQ(info.printer, c.printer);
    }
}

// The decision needs both conditions at once: an address that is not blank, and no entry named
// NO_CONNEXION in the folder given. Each is broken in turn around the one case that answers true.
TEST(App, NetworkOnlyWithAServerAndWithoutTheMarker)
{
    QTemporaryDir dir;
    EXPECT_FALSE(CZizarirApp::ShouldStartNetwork(dir.path(), QString()));
    // An address made of spaces counts as none.
    EXPECT_FALSE(CZizarirApp::ShouldStartNetwork(dir.path(), QStringLiteral("  ")));
    EXPECT_TRUE(CZizarirApp::ShouldStartNetwork(dir.path(), QStringLiteral("https://exemple.org")));
    // A file or a folder of that name.
    QDir(dir.path()).mkdir(QStringLiteral("NO_CONNEXION"));
    EXPECT_FALSE(CZizarirApp::ShouldStartNetwork(dir.path(), QStringLiteral("https://exemple.org")));
    // The folder has to go first, or the file of the same name could not be created in its place.
    QDir(dir.path()).rmdir(QStringLiteral("NO_CONNEXION"));
    QFile marker(QDir(dir.path()).filePath(QStringLiteral("NO_CONNEXION")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    // Nothing is written to the marker: its presence counts, not its content.
    marker.close();
    EXPECT_FALSE(CZizarirApp::ShouldStartNetwork(dir.path(), QStringLiteral("https://exemple.org")));
}

TEST(App, APlainStartOpensNoDocumentAndAFileArgumentOpensIt)
{
    // Settings outlive the application object, so they are emptied first; otherwise an address or
    // a look stored by an earlier test would change this start.
    QSettings().clear();
    QTemporaryDir dir;
    {
        // The inner scope destroys this application before the second one is built.
        CZizarirApp app;
        ASSERT_TRUE(app.InitInstance({}, dir.path()));
        EXPECT_TRUE(app.MainFrame()->isVisible());
        EXPECT_TRUE(app.DocManager()->Documents().isEmpty());
        EXPECT_FALSE(app.NetworkStarted());
        // 210 is the id of "Par défaut" in the command table: the look in force when the settings
        // hold none.
        EXPECT_EQ(app.m_nAppLook, 210u);
    }
    const QString model = QDir(dir.path()).filePath(QStringLiteral("m.duz"));
    ASSERT_TRUE(WriteFile(model, SampleModelBytes({QStringLiteral("Client")})));
    // A closed port of this machine: the update check starts and ends quietly, offline.
    QSettings().setValue(QStringLiteral("Settings/ServerAddress"), QStringLiteral("http://127.0.0.1:9/"));
    {
        // The address is stored before this start and the folder holds no marker, so the network
        // counts as started even though nothing answers at that port.
        CZizarirApp app;
        ASSERT_TRUE(app.InitInstance({model}, dir.path()));
        ASSERT_EQ(app.DocManager()->Documents().size(), 1);
        EXPECT_EQ(app.DocManager()->ActiveDocument()->GetPathName(), model);
        EXPECT_TRUE(app.NetworkStarted());
        // Quitting through the menu closes the documents and the window.
        app.MainFrame()->Action(57665)->trigger();
        // Quitting hides the main window but does not destroy it: the application object still
        // owns a window that can be asked about its state.
        EXPECT_FALSE(app.MainFrame()->isVisible());
        EXPECT_TRUE(app.DocManager()->Documents().isEmpty());
    }
    QSettings().clear();
    ForgetOpenDirectory();
}

// Follows one text from a modal dialog to the document and on to the SQL pane. The panes are
// filled while events run, so each reading of their text is a wait and not a single look.
TEST(App, PanesShowTheOpenedModelAndADialogsChangeRefreshesThem)
{
    QSettings().clear();
    QTemporaryDir dir;
    const QString model = QDir(dir.path()).filePath(QStringLiteral("clients.duz"));
    ASSERT_TRUE(WriteFile(model, SampleModelBytes({QStringLiteral("Client")})));
    CZizarirApp app;
    ASSERT_TRUE(app.InitInstance({model}, dir.path()));
    CZizarirDoc* doc = app.DocManager()->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    QTabWidget* mldTabs = app.MainFrame()->OutputMLD()->Tabs();
    QTabWidget* sqlTabs = app.MainFrame()->OutputSQL()->Tabs();
    ASSERT_EQ(mldTabs->count(), 1);
    EXPECT_EQ(mldTabs->tabText(0), QStringLiteral("clients.duz"));
    // Asks for the editor and its text again at each call, so that the waits below see the current
    // content and not a copy taken once.
    const auto sqlText = [&] { return app.Panes()->SqlEdit(doc)->toPlainText(); };
    ASSERT_TRUE(PumpUntil([&] { return app.Panes()->MldEdit(doc)->toPlainText().contains(QStringLiteral("Client")); }));
    ASSERT_TRUE(PumpUntil([&] { return sqlText().contains(QStringLiteral("CREATE TABLE")); }));

    // "Compléments script LDD" from the "Fichier" menu: the text reaches the SQL pane.
    QAction* complements = app.MainFrame()->Action(cmd::IDC_EDIT_COMPL);
    ASSERT_TRUE(complements->isEnabled());
    // The dialog runs modally: a timer fills it and presses OK once it shows.
    bool answered = false;
    // The timer has to be running before the command is triggered: trigger() does not return until
    // the dialog closes, and only the dialog's own event loop can then make the timer tick.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&answered, &poll] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<CDlgComplementScriptSQL*>(w);
            // Ticks that come before the dialog is shown find nothing and leave the timer running
            // for the next try.
            if (!dialog || !dialog->isVisible())
                continue;
            // Stopped before the dialog is accepted, so that no later tick fills and accepts it a
            // second time.
            poll.stop();
            dialog->TextEdit(ComplementsScript::DebutScript)->setPlainText(QStringLiteral("-- début du script"));
            dialog->accept();
            answered = true;
        }
    });
    poll.start(20);
    // If the polling timer never finds its dialog, closing the open one lets trigger() return with
    // `answered` still false, and the assertion after it reports the failure.
    QTimer::singleShot(10000, [] { // never hang: whatever dialog is open gives up
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    complements->trigger();
    ASSERT_TRUE(answered);
    EXPECT_TRUE(doc->IsModified());
    // The document is already marked as modified here, but the script in the pane is rewritten
    // later, while events run, hence the wait.
    EXPECT_TRUE(PumpUntil([&] { return sqlText().contains(QStringLiteral("-- début du script")); }))
        << sqlText().toStdString();

    // Closing the document removes its tabs (its change is dropped: no save question).
    doc->SetModifiedFlag(false);
    ASSERT_TRUE(app.DocManager()->CloseDocument(doc));
    EXPECT_EQ(mldTabs->count(), 0);
    EXPECT_EQ(sqlTabs->count(), 0);
    QSettings().clear();
    ForgetOpenDirectory();
}

// Calls the handlers of the update check directly, with no server involved, and records which box
// each answer opens. The order of the calls matters: OnNewVersion changes what the About box shows
// from then on.
TEST(App, TheUpdateCheckAnswersReachTheRibbonAndTheAboutBoxes)
{
    QSettings().clear();
    // The web site the About box links to.
    QSettings().setValue(QStringLiteral("Settings/SiteAddress"), QStringLiteral("https://exemple.org"));
    QTemporaryDir dir;
    CZizarirApp app;
    ASSERT_TRUE(app.InitInstance({}, dir.path()));
    // Every box that opens is noted and closed.
    QStringList shown;
    QString home;
    QTimer closer;
    // Ticks inside the event loop of each modal box, notes it, then closes it so that the call
    // that opened it can return. With no box open, both casts give null and nothing is noted.
    QObject::connect(&closer, &QTimer::timeout, [&shown, &home] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* about = qobject_cast<CAboutDlg*>(modal)) {
            shown.append(QStringLiteral("à propos %1").arg(about->NouvelleVersion()));
            // value(0) gives a default zone when the box has none, so a missing link shows up as a
            // failed comparison below and not as a crash.
            home = about->Zones().value(0).link;
        } else if (auto* news = qobject_cast<CAboutDlgImage*>(modal))
            shown.append(QStringLiteral("image %1").arg(news->Zones().size()));
        if (modal)
            modal->close();
    });
    closer.start(10);
    // Works whether the box opens during the action or a little later. When no box is expected,
    // the wait lasts its full 500 ms before the empty list is returned.
    const auto boxesAfter = [&shown](const std::function<void()>& action) {
        shown.clear();
        action();
        PumpUntil([&shown] { return !shown.isEmpty(); }, 500);
        return shown;
    };

    // The argument decides whether the user is told: with 0 the answer stays silent, with 100 the
    // About box opens, with its new version flag still at 0.
    EXPECT_EQ(boxesAfter([&] { app.OnUpToDate(0); }), QStringList());
    EXPECT_EQ(boxesAfter([&] { app.OnUpToDate(100); }), QStringList{QStringLiteral("à propos 0")});
    // The address was stored without a final slash and the link has one. `home` was filled by the
    // box of the call just before.
    EXPECT_EQ(home, QStringLiteral("https://exemple.org/"));
    // The ribbon gets this button only with OnNewVersion, so its absence is checked before that
    // call and its presence after.
    EXPECT_EQ(app.MainFrame()->RibbonBar()->NewVersionButton(), nullptr);

    EXPECT_EQ(boxesAfter([&] { app.OnNewVersion(); }), QStringList{QStringLiteral("à propos 1")});
    QToolButton* button = app.MainFrame()->RibbonBar()->NewVersionButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(boxesAfter([&] { button->click(); }), QStringList{QStringLiteral("à propos 1")});
    // The command had nothing to do with the answer received, yet its box now shows 1: the new
    // version is remembered by the application, not only by the box that announced it.
    EXPECT_EQ(boxesAfter([&] { app.MainFrame()->Action(cmd::IDC_EDIT_A_PROPOS)->trigger(); }),
              QStringList{QStringLiteral("à propos 1")});

    // Four numbers and a link, separated by semicolons, make one clickable zone, hence "image 1".
    // The 12 is the image's number, which the application keeps.
    EXPECT_EQ(boxesAfter([&] { app.OnNewsImage(12, QStringLiteral("10;20;30;40;https://exemple.org/")); }),
              QStringList{QStringLiteral("image 1")});
    EXPECT_EQ(app.m_nNumeroImage, 12);
    closer.stop();
    QSettings().clear();
}

TEST(App, QtsOwnButtonsAndDialogsSpeakFrench)
{
    // The caller owns the translator that is returned, and has to remove and delete it at the end.
    // Null means that the catalogue could not be loaded.
    QTranslator* translator = CZizarirApp::InstallQtTranslations();
    ASSERT_NE(translator, nullptr) << "Qt's French catalogue (qt6-translations-l10n) is missing";
    // Built after the translator is installed, so that the buttons take their French texts as they
    // are created.
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Close | QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annuler"));
    EXPECT_EQ(box.button(QDialogButtonBox::Close)->text(), QStringLiteral("Fermer"));
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("Enregistrer"));
    QFileDialog chooser(nullptr, QString(), QString(), QString());
    // A native file dialog has no Qt child widgets, so there would be no button box to find.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    const auto* cancel = chooser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
    EXPECT_EQ(cancel->text(), QStringLiteral("Annuler"));
    // Leaves Qt untranslated for the tests that follow in the same process.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

TEST(App, TheTextsQtsCatalogueLacksAndTheFileChoosersDatesAreFrenchToo)
{
    QTranslator* translator = CZizarirApp::InstallQtTranslations();
    ASSERT_NE(translator, nullptr) << "Qt's French catalogue (qt6-translations-l10n) is missing";
    {
        // The print dialog's "Options" tab.
        QPrinter printer;
        QPrintDialog print(&printer);
        // A button that is not found gives an empty text, so the comparison fails with a clear
        // message instead of reading through a null pointer. The names are those Qt gives its own
        // widgets.
        const auto text = [&](const char* name) {
            auto* button = print.findChild<QAbstractButton*>(QString::fromLatin1(name));
            return button ? button->text() : QString();
        };
        auto* duplex = print.findChild<QGroupBox*>(QStringLiteral("duplex"));
        ASSERT_NE(duplex, nullptr);
        EXPECT_EQ(duplex->title(), QStringLiteral("Impression recto verso"));
        EXPECT_EQ(text("noDuplex"), QStringLiteral("Désactivée"));
        EXPECT_EQ(text("duplexLong"), QStringLiteral("Reliure bord long"));
        EXPECT_EQ(text("duplexShort"), QStringLiteral("Reliure bord court"));
    }
    {
        // The file chooser's details: a folder's type, a file's size and date.
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath(QStringLiteral("Modèles"));
        const QString file = QDir(dir.path()).filePath(QStringLiteral("a.duz"));
        ASSERT_TRUE(QDir().mkdir(folder));
        // 3000 bytes divided by 1024 are 2.93, the size expected below as "2,93 Kio", with a
        // decimal comma.
        ASSERT_TRUE(WriteFile(file, QByteArray(3000, 'x')));
        {
            // The time can only be set on an open file, and the scope closes it before the chooser
            // reads the folder.
            QFile dated(file);
            ASSERT_TRUE(dated.open(QIODevice::ReadWrite));
            ASSERT_TRUE(dated.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
        }
        QFileDialog chooser(nullptr, QStringLiteral("Ouvrir"), dir.path(), QStringLiteral("Modèles (*.duz)"));
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.setViewMode(QFileDialog::Detail);
        FileDialogChooser::WriteDetailsInProgramLocale(chooser);
        chooser.show();
        auto* files = chooser.findChild<QFileSystemModel*>();
        ASSERT_NE(files, nullptr);
        QAbstractItemModel* shown = chooser.findChild<QTreeView*>(QStringLiteral("treeView"))->model();
        // Reads a cell as the view shows it. The index comes from the file system model and has to
        // be mapped when the view stands on a proxy, since a model must not be given another
        // model's index. Columns 1, 2 and 3 are the size, the type and the date.
        const auto cell = [&](const QString& path, int column) {
            QModelIndex index = files->index(path, column);
            if (auto* proxy = qobject_cast<QAbstractProxyModel*>(shown))
                index = proxy->mapFromSource(index);
            return index.data().toString();
        };
        // The file system model reads its entries in the background; until then the cells are
        // empty.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !cell(folder, 2).isEmpty() && !cell(file, 3).isEmpty(); }, 5000));
        EXPECT_EQ(cell(folder, 2), QStringLiteral("Dossier"));
        EXPECT_EQ(cell(file, 3), QStringLiteral("05/03/2026 14:07"));
        EXPECT_EQ(cell(file, 1), QStringLiteral("2,93 Kio"));
    }
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

// Runs the application twice on the same model and compares what the second start shows with what
// was measured just before the first one quit. The settings are not cleared in between, so that
// the second start finds what the first left.
TEST(App, QuittingAndStartingAgainGivesBackTheWindowThePanesAndEveryModelWindow)
{
    QSettings().clear();
    QTemporaryDir dir;
    const QString model = QDir(dir.path()).filePath(QStringLiteral("m.duz"));
    ASSERT_TRUE(WriteFile(model, SampleModelBytes({QStringLiteral("Client")})));
    const QRect frameGeometry(4, 4, 790, 592);
    QList<QRect> windows;
    QRect savedFrame;
    {
        CZizarirApp app;
        ASSERT_TRUE(app.InitInstance({model}, dir.path()));
        CMainFrame* frame = app.MainFrame();
        // A window left maximised would not keep the geometry given next.
        frame->showNormal();
        frame->setGeometry(frameGeometry);
        // Room for the windows: the bottom pane is closed, the side ones narrowed.
        frame->findChild<QDockWidget*>(QStringLiteral("paneMLD"))->close();
        frame->resizeDocks({frame->SqlPane(), frame->PropertiesPane()}, {150, 150}, Qt::Horizontal);
        // Lets the docks take their new sizes before the middle area is measured.
        QCoreApplication::processEvents();
        app.DocManager()->OnNewViewWindow(false);
        const QList<CChildFrame*> frames = app.DocManager()->FramesOf(app.DocManager()->ActiveDocument());
        // Both frames are reached by index below, so the test stops here if the second window was
        // not created.
        ASSERT_EQ(frames.size(), 2);
        const QSize area = frame->MdiArea()->viewport()->size();
        ASSERT_GT(area.width(), 300);
        ASSERT_GT(area.height(), 200);
        // For an area of 600 by 400, the first window gets (0, 0, 300, 390) and the second (300,
        // 5, 295, 200). The two differ in place and in size, so a swap or a default layout cannot
        // pass for the saved one.
        frames[0]->setGeometry(QRect(0, 0, area.width() / 2, area.height() - 10));
        frames[1]->setGeometry(QRect(area.width() / 2, 5, area.width() / 2 - 5, area.height() / 2));
        // The geometry is read back instead of reusing the rectangles asked for, because a window
        // may adjust them, for instance to its minimum size.
        for (const CChildFrame* f : frames)
            windows.append(f->geometry());
        savedFrame = frame->geometry();
        frame->Action(57665)->trigger(); // Quitter
        ASSERT_FALSE(frame->isVisible());
    }
    {
        CZizarirApp app;
        ASSERT_TRUE(app.InitInstance({model}, dir.path()));
        CMainFrame* frame = app.MainFrame();
        QCoreApplication::processEvents();
        // The size comes back; where the window stands is the window manager's say.
        EXPECT_EQ(frame->size(), savedFrame.size());
        // isHidden() tells whether the pane itself was closed; isVisible() would also depend on
        // the windows around it.
        EXPECT_TRUE(frame->findChild<QDockWidget*>(QStringLiteral("paneMLD"))->isHidden());
        EXPECT_FALSE(frame->findChild<QDockWidget*>(QStringLiteral("paneLDD"))->isHidden());
        QList<QRect> again;
        for (const CChildFrame* f : app.DocManager()->FramesOf(app.DocManager()->ActiveDocument()))
            again.append(f->geometry());
        // The frames may be listed in another order after a restart, so both lists are sorted by
        // x. The two windows start at different x, which leaves no tie.
        std::sort(windows.begin(), windows.end(), [](QRect a, QRect b) { return a.x() < b.x(); });
        std::sort(again.begin(), again.end(), [](QRect a, QRect b) { return a.x() < b.x(); });
        EXPECT_EQ(again, windows);
    }
    QSettings().clear();
}
