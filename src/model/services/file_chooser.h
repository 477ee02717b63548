#pragma once
// The file dialogs: an existing file to read, or a file to write (with the overwrite
// question). An empty answer means the user cancelled.
#include <QString>

class FileChooser {
public:
    virtual ~FileChooser() = default;

    virtual QString ChooseFileToOpen(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString ChooseFileToSave(const QString& title, const QString& suggested, const QString& filter) = 0;
};
