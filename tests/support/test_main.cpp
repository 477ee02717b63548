// Shared main of every test executable: offscreen Qt, private settings and paths,
// the serialisable classes registered, then GoogleTest.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef ZIZARIR_TEST_WIDGETS
#include <QApplication>

#include "widgets/accessible_guard.h"
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

#include "elements/serial_classes.h"

// Allocations the system libraries keep for the life of the process are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n";
}

// The sanitizer's record of the thread-local blocks that libraries allocate on first use
// guesses at their bounds from the heap around them, and a wrong guess (an image plugin's,
// as it happens) stops the leak check at exit. The blocks are reached from their threads
// all the same.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ZIZARIR_SHARED_DIR"))
        qputenv("ZIZARIR_SHARED_DIR", ZIZARIR_SHARED_DIR_DEFAULT);
    if (qEnvironmentVariableIsEmpty("ZIZARIR_TEST_OUTPUT_DIR")) {
        // Each executable <folder>_tests writes under test-output/<folder>.
        QString folder = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
        folder.chop(int(sizeof("_tests")) - 1);
        qputenv("ZIZARIR_TEST_OUTPUT_DIR", QByteArray(ZIZARIR_TEST_OUTPUT_ROOT "/") + folder.toLocal8Bit());
    }
    QStandardPaths::setTestModeEnabled(true);

    // Each test process gets its own settings folder so that no preference leaks
    // from one test into another, nor from the user's real profile.
    QTemporaryDir settingsDir;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, settingsDir.path());

    TestApplication app(argc, argv);
#ifdef ZIZARIR_TEST_WIDGETS
    InstallAccessibleGuard(); // as the program does
#endif
    QCoreApplication::setOrganizationName(QStringLiteral("Zizarir"));
    QCoreApplication::setApplicationName(QStringLiteral("Zizarir"));

    registerSerialClasses();

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
