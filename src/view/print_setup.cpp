/*
 * Holds one printer, built at the first call and kept until the program ends, which the dialog
 * edits in place.
 */
#include "view/print_setup.h"

#include <QPageSetupDialog>
#include <QPrinter>

#include <memory>

QPrinter& SharedPrinter()
{
    static const std::unique_ptr<QPrinter> printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

bool RunPageSetup(QWidget* parent)
{
    QPageSetupDialog dialog(&SharedPrinter(), parent);
    return dialog.exec() == QDialog::Accepted;
}
