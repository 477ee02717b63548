#pragma once
// The whole SQL script of a generation: the script complements and notes around the
// tables, one CREATE TABLE statement per table (with its comment and complements, a blank
// line between statements), the COMMENT ON statements, and the ALTER TABLE statements
// gathered for after all tables. A model with errors gets only the message that says so.
#include <QString>

#include <functional>

#include "model/complements_script.h"

struct MldContext;
struct MldTable;
struct MldWriteOptions;
class SqlWriteContext;
class SqlXmlOutput;

// What the script needs besides the tables and the options; copied into the job.
struct SqlScriptSettings {
    int nModeCommentaire = 0;         // 0 none, 1 "/* */", 2 "--", 3 COMMENT ON, 10 XML export
    int nErreurs = 0;                 // error indicator of the model checks: no SQL when not 0
    ComplementsScript complements;    // "[nom_table]" stands for the table in 2 and 3
};

// Whether the model may not be scripted or exported: the checks found errors, or a foreign
// key refers to a column that cannot be found (the script then holds only its message).
bool MldHasErrors(MldContext& mld, const SqlScriptSettings& settings);

// The message written instead of the script of a model with errors.
QString SqlScriptErrorMessage();

// Writes the script of every table of `mld` into ctx.txtCreate, in list order, skipping
// the tables of an external model and, in the script and the XML, those that carry an
// error or a warning column. A model with errors (settings.nErreurs, or a foreign key whose
// referenced column cannot be found, which the caller counts as an error too) gets only
// the error message. The ALTER TABLE statements end the script (they are moved
// out of ctx.txtAlter). With `xml`, each written table also gives its Table element.
// `stop` is asked before each table: when it answers true, the loop ends there, the script
// is closed with what was written, and the answer is false.
bool WriteSqlScript(SqlWriteContext& ctx, MldContext& mld, const MldWriteOptions& options,
                    const SqlScriptSettings& settings, SqlXmlOutput* xml = nullptr,
                    const std::function<bool()>& stop = {});

// The script as a file holds it: every line end CR LF, never CR CR LF.
QString SqlScriptFileText(const QString& script);
