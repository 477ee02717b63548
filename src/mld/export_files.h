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

struct ExportOutcome {
    // What the user is told; empty when there is nothing to say (a job stopped because its
    // document closed writes nothing and says nothing).
    QString message;
    // No file was written: the model has errors, or the file could not be written.
    bool failed = false;
};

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



// Writes a script as an SQL file: line ends made CR LF (CR LF and lone CR count as one line
// end), 8-bit text. Answers the completion message (with the replaced-characters note when
// needed) or, when the file could not be created or written, the creation error.
ExportOutcome WriteSqlScriptFile(const QString& path, const QString& script);

// The SQL export of a generation: the whole script of the model (as a VBA procedure for
// Access) written to `path`. A model with errors is refused and no file is touched. When
// `stop` ends the script early (the document is closing), nothing is written and the
// outcome is empty.
ExportOutcome ExportSqlScript(const QString& path, MldContext& mld, const MldWriteOptions& options,
                              const SqlScriptSettings& settings, const std::function<bool()>& stop = {});
