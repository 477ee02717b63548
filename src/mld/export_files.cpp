/*
 * Prepares export files in memory and writes them in a separate step, so that the generation
 * itself touches no disk. PrepareSqlExport turns a model into a script, SqlScriptFile turns the
 * script into bytes and a message, and WritePendingExport saves them; ExportSqlScript runs all
 * three in a row. An empty path in the pending file is the signal, shared by these steps, that
 * there is nothing to write.
 */
#include "mld/export_files.h"

#include <QSaveFile>

#include <algorithm>

#include "common/text_helpers.h"
#include "mld/sql_key_writer.h"
#include "mld/sql_script_writer.h"
#include "mld/sql_vba_form.h"
#include "mld/sql_write_context.h"
#include "tables/mld_context.h"

QString SqlExportDoneMessage(const QString& path)
{
    return QStringLiteral("Exportation du script vers ") + path + QStringLiteral(" terminée");
}

QString XmlExportDoneMessage(const QString& path)
{
    return QStringLiteral("Exportation MLD textuel vers ") + path + QStringLiteral(" terminée");
}

QString FileCreationErrorMessage(const QString& path)
{
    return QStringLiteral("ERREUR à la création du fichier ") + path;
}

QString ReplacedCharactersNote()
{
    return QStringLiteral(" (des caractères non représentables ont été remplacés par « ? »)");
}

QString SqlExportModelErrorMessage()
{
    return QStringLiteral("Impossible de générer le script SQL : voir les erreurs dans le MLD textuel");
}

QString XmlExportModelErrorMessage()
{
    return QStringLiteral("Erreur dans le MLD : impossible d'exporter le MLD textuel ");
}

// The success message is the one prepared with the bytes; a failure at any step gives the creation
// error instead.
ExportOutcome WritePendingExport(const PendingExport& file)
{
    QSaveFile target(file.path);
    // A short write leaves the save file in error: commit then refuses to replace the target.
    const bool written = target.open(QIODevice::WriteOnly) && target.write(file.bytes) == file.bytes.size()
                         && target.commit();
    if (!written)
        return {FileCreationErrorMessage(file.path), true};
    return {file.doneMessage, false};
}

PendingExport SqlScriptFile(const QString& path, const QString& script)
{
    // Set by the conversion when a character has no 8-bit form; the export still succeeds, with a
    // note added to its message.
    bool replaced = false;
    PendingExport file{path, ToEightBitText(ToCrLfLineEnds(script), &replaced), SqlExportDoneMessage(path)};
    if (replaced)
        file.doneMessage += ReplacedCharactersNote();
    return file;
}

ExportOutcome WriteSqlScriptFile(const QString& path, const QString& script)
{
    return WritePendingExport(SqlScriptFile(path, script));
}

ExportOutcome PrepareSqlExport(const QString& path, MldContext& mld, const MldWriteOptions& options,
                               const SqlScriptSettings& settings, const std::function<bool()>& stop,
                               PendingExport& file)
{
    // Cleared first, so that a refused or stopped export leaves an empty path even if the caller
    // reuses the object.
    file = PendingExport();
    if (MldHasErrors(mld, settings))
        return {SqlExportModelErrorMessage(), true};
    // The export flag is set on a copy; the caller's options stay as they were.
    MldWriteOptions fileOptions = options;
    fileOptions.bExportSql = 1;
    // Declared before the context it is given to, so it is destroyed after it.
    SqlVbaForm vba;
    SqlWriteContext ctx;
    if (fileOptions.IsAccessExport())
        ctx.SetForme(vba);
    // A stopped script is dropped whole: the outcome is empty and not marked as failed.
    if (!WriteSqlScript(ctx, mld, fileOptions, settings, nullptr, stop))
        return {};
    file = SqlScriptFile(path, ctx.txtCreate.Text());
    return {};
}

ExportOutcome ExportSqlScript(const QString& path, MldContext& mld, const MldWriteOptions& options,
                              const SqlScriptSettings& settings, const std::function<bool()>& stop)
{
    PendingExport file;
    const ExportOutcome outcome = PrepareSqlExport(path, mld, options, settings, stop, file);
    // An empty path means refused or stopped, and the outcome already says which: a message for a
    // refusal, none for a stop.
    return file.path.isEmpty() ? outcome : WritePendingExport(file);
}
