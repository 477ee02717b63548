#include "mld/generation_runner.h"

#include <QHash>

#include "mld/derivation.h"
#include "mld/export_files.h"
#include "mld/generation_service.h"
#include "mld/mld_context.h"
#include "mld/mld_generation_rows.h"
#include "mld/mld_tables.h"
#include "mld/mld_writer.h"
#include "mld/mld_xml_export.h"
#include "mld/sql_key_writer.h"
#include "mld/sql_script_writer.h"
#include "mld/sql_vba_form.h"
#include "mld/sql_write_context.h"
#include "model/draw_kinds.h"
#include "model/generation_job.h"
#include "model/zizarir_doc.h"
#include "platform/memory_policy.h"

namespace {

constexpr int kTablesBetweenCheckpoints = 50;

// The textual MLD of every local table, and the rows the MLD presentation shows inside the
// entities and associations. False when the job stopped on the way.
bool WriteTextualMld(MldContext& mld, const ModelSettings& settings, bool externalKeys,
                     const QHash<const MldTable*, QStringList>& missing, quint64 jobId,
                     const StopToken& stop, GenerationResult& result)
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
        CDrawObj* source = table->contenu.pSource;
        const bool withRows = source && (source->GetType() & (DrawType::Relation | DrawType::Entite)) != 0;
        GenerationRows before(withRows ? source->m_nId : 0, jobId, now);
        GenerationRows after(withRows ? source->m_nId : 0, jobId, now);
        writer.WriteMldTable(*table, result.mld, settings.AfficherTypeDansMLD, withRows ? &before : nullptr,
                             withRows ? &after : nullptr, missing.value(table.get()));
        if (withRows) {
            DerivedRows rows(source->m_nId);
            rows.before = before.TakeLignes();
            rows.after = after.TakeLignes();
            result.rows.push_back(std::move(rows));
        }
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
    if (!job.snapshot || stop.StopRequested()) {
        result.stopped = true;
        return result;
    }
    const CZizarirDoc& snapshot = *job.snapshot;
    const ModelSettings& settings = snapshot.m_settings;
    // The logical model and the texts take up to about 450 bytes for each element.
    ReserveMemory(std::size_t(snapshot.m_objets.size()) * 450);

    MldContext mld;
    const int commentMode = JobCommentMode(job);
    const DerivationMarks marks = DeriveLogicalModel(job, mld);
    int error = marks.nErreurs;

    // A foreign key whose referenced column cannot be found is a model error: its table
    // says so in the textual MLD and no script is written.
    QHash<const MldTable*, QStringList> missing;
    for (const auto& table : mld.lstTables) {
        if (table->bExterne)
            continue;
        QStringList references = MissingForeignKeyReferences(*table, mld);
        if (!references.isEmpty()) {
            missing.insert(table.get(), references);
            error = 1;
        }
    }
    result.errorCount = error;

    if (!WriteTextualMld(mld, settings, marks.bClesExternes != 0, missing, job.id, stop, result)) {
        result.stopped = true;
        return result;
    }

    SqlScriptSettings scriptSettings;
    scriptSettings.nModeCommentaire = commentMode;
    scriptSettings.nErreurs = error;
    scriptSettings.complements = snapshot.m_complementsScript;
    const auto stopRequested = [&stop]() { return stop.StopRequested(); };

    if (!job.sqlPath.isEmpty() || !job.xmlPath.isEmpty()) {
        const MldWriteOptions fileOptions = MldWriteOptions::FromSettings(settings, !job.sqlPath.isEmpty());
        const ExportOutcome outcome = job.xmlPath.isEmpty()
            ? PrepareSqlExport(job.sqlPath, mld, fileOptions, scriptSettings, stopRequested, result.exportFile)
            : PrepareMldXml(job.xmlPath, job.title, mld, fileOptions, scriptSettings, stopRequested,
                            result.exportFile);
        result.exportMessage = outcome.message;
        result.exportFailed = outcome.failed;
        // The panes keep the script of the document as it stands; comments of an XML
        // export are not script comments.
        scriptSettings.nModeCommentaire = settings.CommentaireDansScript;
    }

    // The tables of an XML job hold plain comments: the pane's script is written from
    // tables built with the document's own comment mode.
    MldContext paneMld;
    if (!job.xmlPath.isEmpty()) {
        BuildMldTables(paneMld, std::vector<CDrawObj*>(snapshot.m_objets.begin(), snapshot.m_objets.end()),
                       settings.CommentaireDansScript);
        IndexForeignKeys(paneMld);
    }
    MldContext& scriptMld = job.xmlPath.isEmpty() ? mld : paneMld;
    const MldWriteOptions options = MldWriteOptions::FromSettings(settings, false);
    SqlWriteContext ctx;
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
