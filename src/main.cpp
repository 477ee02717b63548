/*
 * Prepares the process, starts the application object and runs the event loop, turning failures at
 * either end into exit code 1.
 */
#include <QApplication>

#include "app/zizarir_app.h"
#include "elements/serial_classes.h"
#include "platform/memory_policy.h"
#include "widgets/accessible_guard.h"

int main(int argc, char** argv)
{
    ApplyMemoryPolicy();
    QApplication app(argc, argv);
    InstallAccessibleGuard(); // before any window asks for its accessibility
    CZizarirApp::InstallQtTranslations();
    registerSerialClasses();

    CZizarirApp theApp;
    if (!theApp.InitInstance(QApplication::arguments().mid(1))) {
        theApp.ExitInstance();
        return theApp.PrintedFromCommandLine() ? 0 : 1;
    }
    const int code = QApplication::exec();
    // ExitInstance() runs after the loop ends, and its failure replaces the loop's own code.
    return theApp.ExitInstance() == 0 ? code : 1;
}
