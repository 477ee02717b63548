#include "mld/generation_run.h"

#include <vector>

#include "mld/export_files.h"
#include "mld/generation_service.h"
#include "mld/mld_context.h"
#include "mld/mld_generation_rows.h"
#include "mld/mld_table.h"
#include "mld/mld_tables.h"
#include "mld/mld_writer.h"
#include "mld/mld_xml_export.h"
#include "mld/sql_key_writer.h"
#include "mld/sql_script_writer.h"
#include "mld/sql_write_context.h"
#include "model/draw_kinds.h"
#include "model/draw_obj.h"
#include "model/generation_job.h"
#include "model/zizarir_doc.h"

namespace {

// A checkpoint every so many tables of the textual MLD.
constexpr int kTablesPerCheckpoint = 50;

void DeriveClones(const GenerationJob& job, MldContext& mld, int commentMode)
{
    const std::vector<CDrawObj*> clones(job.snapshot->m_objets.begin(), job.snapshot->m_objets.end());
    BuildMldTables(mld, clones, commentMode);
}

// The derivation and checks of one comment mode; the error indicator counts a foreign key
// whose referenced column cannot be found too, since no script is written for it.
struct DerivedModel {
    MldContext mld;
    int errors = 0;
    int warnings = 0;
    int externalForeignKeys = 0;
};

void Derive(DerivedModel& model, const MldDerivation& derive, int commentMode)
{
    derive(model.mld, commentMode);
    CheckMldTables(model.mld, model.errors, model.warnings, model.externalForeignKeys);
}

// The textual MLD and the rows of each entity and association; false when stopped.
bool WriteMld(const GenerationJob& job, DerivedModel& model, const StopToken& stop, GenerationResult& result)
{
    const ModelSettings& settings = job.snapshot->m_settings;
    if (model.externalForeignKeys) {
        result.mld.Append(OutputStyle::Warning, MldAvertissementClesExternes());
        result.mld.AppendNewline();
    }
    const MldWriter writer(settings.UtilisationGras, settings.DiezeDansMLDGraphique);
    int counted = 0;
    for (const auto& table : model.mld.lstTables) {
        if (table->bExterne)
            continue;
        if (++counted % kTablesPerCheckpoint == 0 && stop.StopRequested())
            return false;
        CDrawObj* source = table->contenu.pSource;
        const bool hasRows = source && (source->GetType() & (DrawType::Relation | DrawType::Entite)) != 0;
        GenerationRows before(hasRows ? source->m_nId : 0, job.id);
        GenerationRows after(hasRows ? source->m_nId : 0, job.id);
        writer.WriteMldTable(*table, result.mld, settings.AfficherTypeDansMLD, hasRows ? &before : nullptr,
                             hasRows ? &after : nullptr, MissingForeignKeyReferences(*table, model.mld));
        if (hasRows) {
            DerivedRows rows(source->m_nId);
            rows.before = before.TakeLignes();
            rows.after = after.TakeLignes();
            result.rows.push_back(std::move(rows));
        }
    }
    return true;
}

SqlScriptSettings ScriptSettings(const GenerationJob& job, const DerivedModel& model, int commentMode)
{
    SqlScriptSettings s;
    s.nModeCommentaire = commentMode;
    s.nErreurs = model.errors;
    s.complements = job.snapshot->m_complementsScript;
    return s;
}

void AddOutcome(GenerationResult& result, const ExportOutcome& outcome)
{
    if (outcome.message.isEmpty())
        return;
    if (!result.exportMessage.isEmpty())
        result.exportMessage += QLatin1Char('\n');
    result.exportMessage += outcome.message;
    result.exportFailed = result.exportFailed || outcome.failed;
}

} // namespace

GenerationResult RunGeneration(const GenerationJob& job, const StopToken& stop, const MldDerivation& derive)
{
    GenerationResult result;
    result.jobId = job.id;
    result.jobNumber = job.number;
    result.isExport = !job.sqlPath.isEmpty() || !job.xmlPath.isEmpty();
    if (!job.snapshot)
        return result;
    const MldDerivation deriveModel =
        derive ? derive : MldDerivation([&job](MldContext& mld, int mode) { DeriveClones(job, mld, mode); });
    auto stopped = [&] { return stop.StopRequested(); };
    const ModelSettings& settings = job.snapshot->m_settings;

    // The panes always show the document's own comment mode; the XML file has plain
    // comments and so a derivation of its own.
    const int commentMode = settings.CommentaireDansScript;
    DerivedModel model;
    Derive(model, deriveModel, commentMode);
    if (stopped() || !WriteMld(job, model, stop, result)) {
        result.stopped = true;
        return result;
    }

    const SqlScriptSettings script = ScriptSettings(job, model, commentMode);
    result.errorCount = MldHasErrors(model.mld, script) ? (model.errors ? model.errors : 1) : 0;
    // The pane shows plain SQL, also for Access: the VBA procedure is the file's form.
    SqlWriteContext pane;
    if (!WriteSqlScript(pane, model.mld, MldWriteOptions::FromSettings(settings, false), script, nullptr, stopped)) {
        result.stopped = true;
        return result;
    }
    result.sql = std::move(pane.txtCreate);

    // The files: the type texts are those of the document's database system in both.
    if (!job.sqlPath.isEmpty()) {
        AddOutcome(result, ExportSqlScript(job.sqlPath, model.mld, MldWriteOptions::FromSettings(settings, true),
                                           script, stopped));
    }
    if (!job.xmlPath.isEmpty()) {
        DerivedModel xmlModel;
        Derive(xmlModel, deriveModel, SQL_COMMENT_XML);
        AddOutcome(result, ExportMldXml(job.xmlPath, job.title, xmlModel.mld, MldWriteOptions::FromSettings(settings, false),
                                        ScriptSettings(job, xmlModel, SQL_COMMENT_XML), stopped));
    }
    if (stopped())
        result.stopped = true;
    return result;
}
