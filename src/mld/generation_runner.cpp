#include "mld/generation_runner.h"

#include <functional>
#include <optional>

#include "mld/derivation.h"
#include "mld/export_files.h"
#include "mld/generation_service.h"
#include "mld/mld_generation_rows.h"
#include "mld/mld_tables.h"
#include "mld/mld_writer.h"
#include "mld/mld_xml_export.h"
#include "mld/pane_documents.h"
#include "mld/sql_key_writer.h"
#include "mld/sql_script_writer.h"
#include "mld/sql_vba_form.h"
#include "mld/sql_write_context.h"
#include "model/draw_kinds.h"
#include "model/generation_job.h"
#include "model/zizarir_doc.h"
#include "tables/mld_context.h"

namespace {

constexpr int kTablesBetweenCheckpoints = 50;

// The textual MLD of every local table, and the rows the MLD presentation shows inside the
// entities and associations; with `script`, each table's SQL statements too, written
// beside its line while the table's records are at hand. A foreign key whose referenced
// column cannot be found is a model error: its table says so in its line, `error` is set,
// and no further statement is written (the script will hold only the error message). With
// `script`, what only the table's own writers read is freed once they wrote it. False when
// the job stopped on the way. `written` runs after each table.
bool WriteTables(MldContext& mld, const ModelSettings& settings, bool externalKeys, int& error,
                 SqlScriptStream* script, const GenerationJob& job, const StopToken& stop, GenerationResult& result,
                 const std::function<void()>& written)
{
    if (externalKeys) {
        result.mld.Append(OutputStyle::Warning, MldAvertissementClesExternes());
        result.mld.AppendNewline();
    }
    const MldWriter writer(settings.UtilisationGras, settings.DiezeDansMLDGraphique);
    // The rows of one job are made at one time.
    const StoredDateTime now = StoredDateTime::CurrentLocal();
    int counted = 0;
    for (const auto& table : mld.lstTables) {
        if (table->bExterne)
            continue;
        if (++counted % kTablesBetweenCheckpoints == 0 && stop.StopRequested())
            return false;
        const QStringList missing = MissingForeignKeyReferences(*table, mld);
        if (!missing.isEmpty())
            error = 1;
        CDrawObj* source = table->contenu.pSource;
        const bool withRows = source && (source->GetType() & (DrawType::Relation | DrawType::Entite)) != 0;
        GenerationRows before(withRows ? source->m_nId : 0, job.id, now);
        GenerationRows after(withRows ? source->m_nId : 0, job.id, now);
        writer.WriteMldTable(*table, result.mld, settings.AfficherTypeDansMLD, withRows ? &before : nullptr,
                             withRows ? &after : nullptr, missing);
        if (withRows) {
            DerivedRows rows(source->m_nId);
            rows.place = job.SourcePlaceOf(source);
            rows.before = before.TakeLignes();
            rows.after = after.TakeLignes();
            result.rows.push_back(std::move(rows));
        }
        if (script) {
            if (error == 0)
                script->Table(*table);
            // Freed while at hand, rather than in one more pass over every table at the end.
            table->contenu.ReleaseWrittenParts();
        }
        written();
    }
    return true;
}

} // namespace

GenerationResult RunGenerationJob(const GenerationJob& job, const StopToken& stop)
{
    GenerationResult result;
    result.jobId = job.id;
    result.jobNumber = job.number;
    result.isExport = !job.xmlPath.isEmpty() || !job.sqlPath.isEmpty();
    if (!job.Snapshot() || stop.StopRequested()) {
        result.stopped = true;
        return result;
    }
    const CZizarirDoc& snapshot = *job.Snapshot();
    const ModelSettings& settings = snapshot.m_settings;

    auto derived = std::make_shared<MldContext>();
    MldContext& mld = *derived;
    const int commentMode = JobCommentMode(job);
    const DerivationMarks marks = DeriveLogicalModel(job, mld);
    int error = marks.nErreurs;

    SqlScriptSettings scriptSettings;
    scriptSettings.nModeCommentaire = commentMode;
    scriptSettings.complements = snapshot.m_complementsScript;
    const MldWriteOptions options = MldWriteOptions::FromSettings(settings, false);
    const auto stopRequested = [&stop]() { return stop.StopRequested(); };

    // A job that exports writes its files and the pane's script after the textual MLD; any
    // other writes each table's script beside its textual MLD.
    const bool exporting = !job.sqlPath.isEmpty() || !job.xmlPath.isEmpty();
    SqlWriteContext ctx;
    // The outputs are grown once, from the tables' count: a generated model's textual MLD
    // takes about 55 characters a table, its script about 230, each about 4 style runs.
    const std::size_t tables = mld.lstTables.size();
    result.mld.Reserve(qsizetype(tables) * 64, tables * 4);
    std::optional<SqlScriptStream> script;
    if (!exporting) {
        ctx.txtCreate.Reserve(qsizetype(tables) * 256, tables * 4);
        script.emplace(ctx, mld, options, scriptSettings);
        if (error == 0)
            script->Begin();
    }

    // The panes' documents are built beside the writing when the panes would lay the texts
    // out whole.
    std::optional<PaneDocumentsFeed> documents;
    if (!exporting && job.shownOutputs)
        documents.emplace(job.shownOutputs, settings);
    result.look = PaneLook(settings);
    const auto tableWritten = [&] {
        if (documents)
            documents->Written(result.mld, ctx.txtCreate);
    };
    const bool written = WriteTables(mld, settings, marks.bClesExternes != 0, error,
                                     script ? &*script : nullptr, job, stop, result, tableWritten);
    result.errorCount = error;
    if (!written) {
        result.stopped = true;
        return result;
    }
    scriptSettings.nErreurs = error;

    if (script) {
        if (error == 0) {
            script->End(true);
            result.sql = std::move(ctx.txtCreate);
        } else {
            // What was written before the fault was found goes.
            SqlWriteContext faulty;
            SqlScriptStream(faulty, mld, options, scriptSettings).End(false);
            result.sql = std::move(faulty.txtCreate);
        }
        if (documents && !stop.StopRequested())
            documents->Finish(result.mld, result.sql, result.mldDocument, result.sqlDocument);
        if (stop.StopRequested())
            result.stopped = true;
        result.leftovers = std::move(derived);
        return result;
    }

    // Every foreign key of the job's tables was looked up above.
    scriptSettings.bReferencesVerifiees = true;
    const MldWriteOptions fileOptions = MldWriteOptions::FromSettings(settings, !job.sqlPath.isEmpty());
    const ExportOutcome outcome = job.xmlPath.isEmpty()
        ? PrepareSqlExport(job.sqlPath, mld, fileOptions, scriptSettings, stopRequested, result.exportFile)
        : PrepareMldXml(job.xmlPath, job.title, mld, fileOptions, scriptSettings, stopRequested,
                        result.exportFile);
    result.exportMessage = outcome.message;
    result.exportFailed = outcome.failed;
    // The panes keep the script of the document as it stands; comments of an XML export
    // are not script comments.
    scriptSettings.nModeCommentaire = settings.CommentaireDansScript;

    // The tables of an XML job hold plain comments: the pane's script is written from
    // tables built with the document's own comment mode, which were not looked up.
    MldContext paneMld;
    if (!job.xmlPath.isEmpty()) {
        BuildMldTables(paneMld, std::vector<CDrawObj*>(snapshot.m_objets.begin(), snapshot.m_objets.end()),
                       settings.CommentaireDansScript);
        IndexForeignKeys(paneMld);
        scriptSettings.bReferencesVerifiees = false;
    }
    MldContext& scriptMld = job.xmlPath.isEmpty() ? mld : paneMld;
    if (!WriteSqlScript(ctx, scriptMld, options, scriptSettings, nullptr, stopRequested) || stop.StopRequested()) {
        result.stopped = true;
        return result;
    }
    result.sql = std::move(ctx.txtCreate);
    return result;
}

void WriteExportFile(GenerationResult& result)
{
    if (result.exportFile.path.isEmpty())
        return;
    const ExportOutcome outcome = WritePendingExport(result.exportFile);
    result.exportMessage = outcome.message;
    result.exportFailed = outcome.failed;
    result.exportFile = PendingExport();
}
