#pragma once
// The files a generation exports (the SQL script, the textual logical model as XML) and the
// message the user is shown when the export ends. Exports are 8-bit text files with CR LF
// line ends, one byte per character (ISO 8859-1). A file is written to a temporary file
// and renamed over the target only once every byte was written, so a failed export leaves
// any previous file as it was. The outcome is a value: the caller shows it on the
// user-interface thread.
#include <QByteArray>
#include <QString>

#include "common/text_helpers.h"
#include "mld/sql_script_writer.h"

#include <functional>

struct MldContext;
struct MldWriteOptions;
struct SqlScriptSettings;

// The bytes of an export file, made by a generation job and written to their path only
// when the job's result reaches the user-interface thread: a document that closes first
// leaves no file and no message, and a file written always has its message.
struct PendingExport {
    QString path;          // empty: nothing to write
    QByteArray bytes;
    QString doneMessage;   // the completion message, once the bytes are written
};

struct ExportOutcome {
    // What the user is told; empty when there is nothing to say (a job stopped because its
    // document closed writes nothing and says nothing).
    QString message;
    // No file was written: the model has errors, or the file could not be written.
    bool failed = false;
};

// Writes the bytes to their path through a temporary file renamed over the target only
// once complete. Answers the completion message, or the creation error.
ExportOutcome WritePendingExport(const PendingExport& file);

// "Exportation du script vers <path> terminée".
QString SqlExportDoneMessage(const QString& path);
// "Exportation MLD textuel vers <path> terminée".
QString XmlExportDoneMessage(const QString& path);
// "ERREUR à la création du fichier <path>": the file could not be created or written.
QString FileCreationErrorMessage(const QString& path);
// Added to the completion message when characters without an 8-bit form became "?".
QString ReplacedCharactersNote();
// The SQL export of a model with errors.
QString SqlExportModelErrorMessage();
// The XML export of a model with errors (with its final space).
QString XmlExportModelErrorMessage();



// A script as an SQL file: line ends made CR LF (CR LF and lone CR count as one line end),
// 8-bit text; the completion message with the replaced-characters note when needed.
PendingExport SqlScriptFile(const QString& path, const QString& script);

// Writes a script as an SQL file. Answers the completion message or, when the file could
// not be created or written, the creation error.
ExportOutcome WriteSqlScriptFile(const QString& path, const QString& script);

// The SQL export of a generation made ready: with an empty outcome, `file` holds the whole
// script of the model (as a VBA procedure for Access). A model with errors is refused: its
// message, no file. When `stop` ends the script early (the document is closing), neither.
ExportOutcome PrepareSqlExport(const QString& path, MldContext& mld, const MldWriteOptions& options,
                               const SqlScriptSettings& settings, const std::function<bool()>& stop,
                               PendingExport& file);

// The SQL export of a generation: the whole script of the model (as a VBA procedure for
// Access) written to `path`. A model with errors is refused and no file is touched. When
// `stop` ends the script early (the document is closing), nothing is written and the
// outcome is empty.
ExportOutcome ExportSqlScript(const QString& path, MldContext& mld, const MldWriteOptions& options,
                              const SqlScriptSettings& settings, const std::function<bool()>& stop = {});
