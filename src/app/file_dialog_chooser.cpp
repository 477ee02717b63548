/*
 * Runs a QFileDialog for each question and gives back the chosen path, or an empty string when the
 * user cancels. The three choosers differ in mode and options, then share Run, which installs a
 * proxy model that rewrites the size and date columns before the dialog opens.
 */
#include "app/file_dialog_chooser.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

// The columns of the file model that Qt writes in the session's language.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

class ProgramLocaleDetails : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        // Other roles, such as icons and alignment, and the other columns pass through unchanged.
        if (!files || role != Qt::DisplayRole || (index.column() != kSizeColumn && index.column() != kDateColumn))
            return QIdentityProxyModel::data(index, role);
        // The file model knows its own indexes, not the proxy's, so the index is mapped before it
        // is queried.
        const QModelIndex source = mapToSource(index);
        if (index.column() == kDateColumn)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        return files->isDir(source) ? QString() : QLocale().formattedDataSize(files->size(source));
    }
};

// Runs `dialog` as the static QFileDialog functions do; the first file chosen, or nothing.
QString Run(QFileDialog& dialog, QString* selectedFilter = nullptr)
{
    FileDialogChooser::WriteDetailsInProgramLocale(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().value(0);
}

} // namespace

void FileDialogChooser::WriteDetailsInProgramLocale(QFileDialog& dialog)
{
    // The dialog is the proxy's parent and frees it.
    dialog.setProxyModel(new ProgramLocaleDetails(&dialog));
}

QString FileDialogChooser::ChooseFileToOpen(const QString& title, const QString& folder, const QString& filter)
{
    QFileDialog dialog(m_parent, title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return Run(dialog);
}

QString FileDialogChooser::ChooseFileToSave(const QString& title, const QString& suggested, const QString& filter)
{
    QFileDialog dialog(m_parent, title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return Run(dialog);
}

QString FileDialogChooser::ChooseExportFile(const QString& title, const QString& suggested, const QString& filter,
                                            int& filterIndex)
{
    QFileDialog dialog(m_parent, title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The export asks its own question before replacing a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QString selected;
    const QString chosen = Run(dialog, &selected);
    // The index counts from 1: with "A (*.a);;B (*.b)" and the second filter chosen, indexOf gives
    // 1 and the result is 2. After a cancel `selected` is still empty, is not found (-1), and the
    // result is 0.
    filterIndex = int(filter.split(QStringLiteral(";;")).indexOf(selected)) + 1;
    return chosen;
}
