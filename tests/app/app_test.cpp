// The application object: the command line, the network decision and the start-up.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "app/main_frame.h"
#include "app/zizarir_app.h"
#include "app/zizarir_doc_manager.h"
#include "shell_fixture.h"

using Shell = CZizarirApp::CommandLineInfo::Shell;

TEST(App, CommandLineNamesAFileToOpenOrToPrint)
{
    struct Case {
        QStringList arguments;
        Shell shell;
        QString file, printer;
    };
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

TEST(App, NetworkOnlyWithAServerAndWithoutTheMarker)
{
    QTemporaryDir dir;
    EXPECT_FALSE(CZizarirApp::ShouldStartNetwork(dir.path(), QString()));
    EXPECT_FALSE(CZizarirApp::ShouldStartNetwork(dir.path(), QStringLiteral("  ")));
    EXPECT_TRUE(CZizarirApp::ShouldStartNetwork(dir.path(), QStringLiteral("https://exemple.org")));
    // A file or a folder of that name.
    QDir(dir.path()).mkdir(QStringLiteral("NO_CONNEXION"));
    EXPECT_FALSE(CZizarirApp::ShouldStartNetwork(dir.path(), QStringLiteral("https://exemple.org")));
    QDir(dir.path()).rmdir(QStringLiteral("NO_CONNEXION"));
    QFile marker(QDir(dir.path()).filePath(QStringLiteral("NO_CONNEXION")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_FALSE(CZizarirApp::ShouldStartNetwork(dir.path(), QStringLiteral("https://exemple.org")));
}

TEST(App, APlainStartOpensNoDocumentAndAFileArgumentOpensIt)
{
    QSettings().clear();
    QTemporaryDir dir;
    {
        CZizarirApp app;
        ASSERT_TRUE(app.InitInstance({}, dir.path()));
        EXPECT_TRUE(app.MainFrame()->isVisible());
        EXPECT_TRUE(app.DocManager()->Documents().isEmpty());
        EXPECT_FALSE(app.NetworkStarted());
        EXPECT_EQ(app.m_nAppLook, 210u);
    }
    const QString model = QDir(dir.path()).filePath(QStringLiteral("m.duz"));
    ASSERT_TRUE(WriteFile(model, SampleModelBytes({QStringLiteral("Client")})));
    QSettings().setValue(QStringLiteral("Settings/ServerAddress"), QStringLiteral("https://exemple.org"));
    {
        CZizarirApp app;
        ASSERT_TRUE(app.InitInstance({model}, dir.path()));
        ASSERT_EQ(app.DocManager()->Documents().size(), 1);
        EXPECT_EQ(app.DocManager()->ActiveDocument()->GetPathName(), model);
        EXPECT_TRUE(app.NetworkStarted());
        // Quitting through the menu closes the documents and the window.
        app.MainFrame()->Action(57665)->trigger();
        EXPECT_FALSE(app.MainFrame()->isVisible());
        EXPECT_TRUE(app.DocManager()->Documents().isEmpty());
    }
    QSettings().clear();
    ForgetOpenDirectory();
}
