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

QString FileDialogChooser::ChooseExportFile(const QString& title, const QString& suggested, const QString& filter,
                                            int& filterIndex)
{
    QString selected;
    // The export asks its own question before replacing a file.
    const QString chosen = QFileDialog::getSaveFileName(m_parent, title, suggested, filter, &selected,
                                                        QFileDialog::DontConfirmOverwrite);
    filterIndex = int(filter.split(QStringLiteral(";;")).indexOf(selected)) + 1;
    return chosen;
}
