#pragma once
// The file dialogs of the documents and of the shell, as QFileDialog.
#include <QPointer>
#include <QWidget>

#include "common/services/file_chooser.h"

class QFileDialog;

class FileDialogChooser : public FileChooser {
public:
    void SetParent(QWidget* parent) { m_parent = parent; }

    QString ChooseFileToOpen(const QString& title, const QString& folder, const QString& filter) override;
    QString ChooseFileToSave(const QString& title, const QString& suggested, const QString& filter) override;
    QString ChooseExportFile(const QString& title, const QString& suggested, const QString& filter,
                             int& filterIndex) override;

    // Qt's own dialog writes its files' sizes and dates as the session's language writes
    // them; after this, `dialog` writes them as the program's does (the default locale).
    static void WriteDetailsInProgramLocale(QFileDialog& dialog);

private:
    QPointer<QWidget> m_parent;
};
