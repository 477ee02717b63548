#include "app/file_dialog_chooser.h"

#include <QFileDialog>

QString FileDialogChooser::ChooseFileToOpen(const QString& title, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(m_parent, title, folder, filter);
}

QString FileDialogChooser::ChooseFileToSave(const QString& title, const QString& suggested, const QString& filter)
{
    return QFileDialog::getSaveFileName(m_parent, title, suggested, filter);
}
