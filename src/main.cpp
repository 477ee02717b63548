#include <QApplication>
#include <QMainWindow>

#include "model/serial_classes.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zizarir"));
    QCoreApplication::setApplicationName(QStringLiteral("Zizarir"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.1.0"));

    registerSerialClasses();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zizarir"));
    window.resize(1200, 800);
    window.show();
    return app.exec();
}
