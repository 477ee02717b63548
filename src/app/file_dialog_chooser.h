#pragma once
// The file dialogs of the documents and of the shell, as QFileDialog.
#include <QPointer>
#include <QWidget>

#include "common/services/file_chooser.h"

class FileDialogChooser : public FileChooser {
public:
    void SetParent(QWidget* parent) { m_parent = parent; }

    QString ChooseFileToOpen(const QString& title, const QString& folder, const QString& filter) override;
    QString ChooseFileToSave(const QString& title, const QString& suggested, const QString& filter) override;
    QString ChooseExportFile(const QString& title, const QString& suggested, const QString& filter,
                             int& filterIndex) override;

private:
    QPointer<QWidget> m_parent;
};
