// Model files on the desktop: the MIME type and the desktop entry written into the data
// folder, the caches refreshed only when something changed, a stale entry rewritten.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/desktop_integration.h"

namespace {

// A file that is missing or cannot be opened gives a null QString, so the content checks below
// fail on it instead of reading stale text.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Stands in for the process starter: each command becomes one string, the program and then its
// arguments joined by spaces, so the tests can compare both the commands and their order.
struct Runs {
    QStringList calls;
    DesktopIntegration::Runner Runner()
    {
        // The lambda keeps a pointer to this object, so a Runs must outlive the DesktopIntegration
        // that was given its runner. The tests declare it first, which makes it be destroyed last.
        return [this](const QString& program, const QStringList& arguments) {
            calls.append(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
        };
    }
};

} // namespace

TEST(Desktop, TheTypeAndTheEntryAreWrittenAndAStaleEntryRewritten)
{
    QTemporaryDir home;
    Runs runs;
    DesktopIntegration desktop(home.path(), QStringLiteral("/opt/zizarir/bin/zizarir"), runs.Runner());
    const QString mime = home.filePath(QStringLiteral("mime"));
    const QString apps = home.filePath(QStringLiteral("applications"));

    EXPECT_TRUE(desktop.Repair(false));
    const QString package = ReadText(home.filePath(QStringLiteral("mime/packages/zizarir.xml")));
    EXPECT_TRUE(package.contains(QStringLiteral("<mime-type type=\"application/x-zizarir\">"))) << package.toStdString();
    EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"*.duz\"/>")));
    const QString entry = ReadText(home.filePath(QStringLiteral("applications/zizarir.desktop")));
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n"))) << entry.toStdString();
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/zizarir/bin/zizarir\" %f\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=application/x-zizarir;\n")));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("icons/hicolor/scalable/apps/zizarir.svg"))));
    // The list comparison fixes the order as well as the count: the MIME database first, then the
    // desktop database, each given its own folder.
    EXPECT_EQ(runs.calls, (QStringList{QStringLiteral("update-mime-database ") + mime,
                                       QStringLiteral("update-desktop-database ") + apps}));

    // A second start with nothing changed writes and starts nothing.
    runs.calls.clear();
    EXPECT_FALSE(desktop.Repair(false));
    // The list is still empty here, which the exact comparison after the stale entry relies on, as
    // it is not cleared again before that.
    EXPECT_TRUE(runs.calls.isEmpty());

    // An entry left by a program elsewhere is rewritten; only its cache is refreshed.
    QFile stale(desktop.DesktopEntryPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("[Desktop Entry]\nType=Application\nName=Zizarir\nExec=/ancien/zizarir %f\n");
    // Closing flushes the text to disk; Repair could otherwise compare against an empty or partial
    // file.
    stale.close();
    EXPECT_TRUE(desktop.Repair(false));
    // The rewritten entry must equal the text read after the first repair, not just hold the new
    // Exec line.
    EXPECT_EQ(ReadText(desktop.DesktopEntryPath()), entry);
    EXPECT_EQ(runs.calls, QStringList{QStringLiteral("update-desktop-database ") + apps});

    // Forced: everything again.
    runs.calls.clear();
    EXPECT_TRUE(desktop.Repair(true));
    EXPECT_EQ(runs.calls.size(), 2);
}

TEST(Desktop, TheProgramPathIsOneArgumentWhateverItHolds)
{
    // Two layers of escaping add up in the expected lines. A quote, a dollar or a backquote is
    // first escaped for the quoted argument, then that backslash is doubled for the string value,
    // so $ becomes \\$. One backslash becomes two, then four. A percent sign is doubled because %
    // introduces field codes such as %f.
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/zizarir", R"(Exec="/usr/bin/zizarir" %f)"},
        {"/home/léa/mes outils/zizarir", R"(Exec="/home/léa/mes outils/zizarir" %f)"},
        {"/tmp/a\"b$c`d/zizarir", R"(Exec="/tmp/a\\"b\\$c\\`d/zizarir" %f)"},
        {"/tmp/100%/z\\z", R"(Exec="/tmp/100%%/z\\\\z" %f)"},
    };
    QTemporaryDir home;
    for (const auto& c : cases) {
        // The runner does nothing because the test asks for the entry's text and does not call
        // Repair.
        DesktopIntegration desktop(home.path(), QString::fromUtf8(c.path), [](const QString&, const QStringList&) {});
        const QString entry = QString::fromUtf8(desktop.DesktopEntry());
        // The newlines on both sides make the whole line match, so extra text before Exec or after
        // %f would fail.
        EXPECT_TRUE(entry.contains(QLatin1Char('\n') + QString::fromUtf8(c.exec) + QLatin1Char('\n')))
            << c.path << "\n" << entry.toStdString();
    }
}

TEST(Desktop, AFolderThatCannotBeWrittenStopsNothing)
{
    QTemporaryDir home;
    // A regular file where the folders would go.
    QFile blocker(home.filePath(QStringLiteral("share")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Runs runs;
    DesktopIntegration desktop(home.filePath(QStringLiteral("share")), QStringLiteral("/usr/bin/zizarir"), runs.Runner());
    // The same false as for a repair with nothing to do: the failure shows neither as a change nor
    // as a cache refresh.
    EXPECT_FALSE(desktop.Repair(false));
    EXPECT_TRUE(runs.calls.isEmpty());
}
