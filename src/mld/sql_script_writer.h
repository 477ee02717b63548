#pragma once
// The whole SQL script of a generation: the script complements and notes around the
// tables, one CREATE TABLE statement per table (with its comment and complements, a blank
// line between statements), the COMMENT ON statements, and the ALTER TABLE statements
// gathered for after all tables. A model with errors gets only the message that says so.
#include <QString>

#include <functional>
#include <memory>

#include "model/complements_script.h"

struct MldContext;
struct MldTable;
struct MldWriteOptions;
class SqlWriteContext;
class SqlXmlOutput;
class TableScriptWriter;

// What the script needs besides the tables and the options; copied into the job.
struct SqlScriptSettings {
    int nModeCommentaire = 0;         // 0 none, 1 "/* */", 2 "--", 3 COMMENT ON, 10 XML export
    int nErreurs = 0;                 // error indicator of the model checks: no SQL when not 0
    // The caller found the referenced columns of every foreign key of the tables it writes
    // (and counted a missing one in nErreurs): they need not be looked for again.
    bool bReferencesVerifiees = false;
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

// The same script written table by table, for a caller that walks the tables itself (the
// generation job writes each table's script beside its textual MLD, while the table's
// records are at hand). Begin, then Table for each table in list order, then End; a model
// found faulty on the way gets End(false) on a fresh context instead, and so only the
// error message. The tables must be final and their foreign keys indexed.
class SqlScriptStream {
public:
    SqlScriptStream(SqlWriteContext& ctx, MldContext& mld, const MldWriteOptions& options,
                    const SqlScriptSettings& settings, SqlXmlOutput* xml = nullptr);
    ~SqlScriptStream();
    SqlScriptStream(const SqlScriptStream&) = delete;
    SqlScriptStream& operator=(const SqlScriptStream&) = delete;

    // The head of the script, its opening complement and the notes before the tables.
    void Begin();
    // The statements of one table; nothing for a table of an external model.
    void Table(MldTable& table);
    // The notes after the tables and the closing complement (when valid), the ALTER TABLE
    // statements, then the end of the script, or the error message when not valid.
    void End(bool valid);

private:
    SqlWriteContext& m_ctx;
    MldContext& m_mld;
    const MldWriteOptions& m_options;
    const SqlScriptSettings& m_settings;
    std::unique_ptr<TableScriptWriter> m_tables;
};

// The script as a file holds it: every line end CR LF, never CR CR LF.
QString SqlScriptFileText(const QString& script);
