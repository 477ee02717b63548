#pragma once
// The file dialogs: an existing file to read, or a file to write (with the overwrite
// question). An empty answer means the user cancelled.
#include <QString>

class FileChooser {
public:
    virtual ~FileChooser() = default;

    virtual QString ChooseFileToOpen(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString ChooseFileToSave(const QString& title, const QString& suggested, const QString& filter) = 0;
    // A file to write for an export, which asks itself before replacing a file; `filterIndex`
    // receives the number, from 1, of the filter chosen (0 when the chooser cannot tell).
    virtual QString ChooseExportFile(const QString& title, const QString& suggested, const QString& filter,
                                     int& filterIndex)
    {
        filterIndex = 0;
        return ChooseFileToSave(title, suggested, filter);
    }
};
