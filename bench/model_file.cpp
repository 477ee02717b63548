// Saving a model file and one undo snapshot, for a model of 1,000 entities with 8 attribute
// records each (and their texts); opening the generated model of 1,000 entities with its
// associations and links, up to the result of its first generation. Targets: open under
// 200 ms, save under 100 ms, a snapshot under 20 ms.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

#include "mcd/draw_entite.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "sql_rules/sql_types.h"
#include "model/draw_texte.h"
#include "model/generation_job.h"
#include "model/services/document_services.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"
#include "support/generated_mcd.h"
#include "support/keep_job.h"
#include "support/process_memory.h"

namespace {

void FillModel(CZizarirDoc& doc, int count)
{
    doc.ResetSettings();
    doc.m_settings.NbCopiesSauvegarde = 0;
    for (int i = 0; i < count; ++i) {
        const int x = (i % 40) * 150;
        const int y = (i / 40) * 150;
        auto* e = new CDrawEntite(&doc, CRect(x, y, x + 120, y + 120));
        doc.AddObject(e);
        e->m_pTitre = new CDrawTexte(&doc, QStringLiteral("Entité %1").arg(i), e, TEXT_TITLE);
        e->m_pCorps = new CDrawTexte(&doc, QString(), e, TEXT_BODY);
        e->m_pCommentaire = new CDrawTexte(&doc, QStringLiteral("Commentaire de l'entité %1").arg(i), e, TEXT_COMMENT);
        for (int a = 0; a < 8; ++a) {
            auto* p = new CUnParametre;
            p->strNom = QStringLiteral("rubrique_%1_%2").arg(i).arg(a);
            p->strCommentaire = QStringLiteral("commentaire");
            p->bIdentifiant = a == 0;
            e->m_pCorps->lstParametres.append(p);
        }
        doc.AddObject(e->m_pTitre);
        doc.AddObject(e->m_pCorps);
        doc.AddObject(e->m_pCommentaire);
    }
}

// Peak resident memory of the process so far, in MiB.
double PeakMemoryMiB()
{
    return bench_memory::PeakResidentMiB();
}

void BM_SaveModel(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.duz"));
    CZizarirDoc doc;
    FillModel(doc, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.OnSaveDocument(path));
    state.counters["elements"] = double(doc.m_objets.size());
    state.counters["file_bytes"] = double(QFileInfo(path).size());
    state.counters["peak_MiB"] = PeakMemoryMiB();
}

// The open, then what a model gets once open: its change notification (checks, clones,
// first undo state) and its generation job, whose result is applied to the document.
void BM_OpenModel(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.duz"));
    {
        CZizarirDoc source;
        source.ResetSettings();
        source.m_settings.NbCopiesSauvegarde = 0;
        source.m_settings.FormatSGBD = SGBD_POSTGRESQL;
        bench_model::GenerateWithEveryLegKind(source, int(state.range(0)));
        source.OnSaveDocument(path);
    }
    KeepJob launcher;
    DocumentServices services;
    services.generation = &launcher;
    std::size_t elements = 0;
    qsizetype sqlChars = 0;
    std::unique_ptr<CZizarirDoc> doc;
    for (auto _ : state) {
        // Closing the model of the round before is not part of the open.
        state.PauseTiming();
        if (doc)
            doc->FinishSnapshotCompression();
        doc.reset();
        state.ResumeTiming();
        doc = std::make_unique<CZizarirDoc>(services);
        benchmark::DoNotOptimize(doc->OnOpenDocument(path));
        doc->CommitEdit(CZizarirDoc::Commit::Regenerate);
        const std::unique_ptr<GenerationJob> job = std::move(launcher.last);
        const std::atomic<quint64> newest{job->id};
        const std::atomic<bool> closing{false};
        GenerationResult result = RunGenerationJob(*job, StopToken(newest, closing, job->id, false));
        ApplyGenerationResult(*doc, result);
        elements = std::size_t(doc->m_objets.size());
        sqlChars = result.sql.Text().size();
    }
    if (doc)
        doc->FinishSnapshotCompression();
    state.counters["elements"] = double(elements);
    state.counters["sql_chars"] = double(sqlChars);
    state.counters["file_bytes"] = double(QFileInfo(path).size());
    state.counters["peak_MiB"] = PeakMemoryMiB();
}

void BM_UndoSnapshot(benchmark::State& state)
{
    CZizarirDoc doc;
    FillModel(doc, int(state.range(0)));
    for (auto _ : state) {
        doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
        benchmark::DoNotOptimize(doc.m_undoStack.last().bytes.size());
        // Between two edits the program compresses the state before (on a worker).
        state.PauseTiming();
        doc.FinishSnapshotCompression();
        state.ResumeTiming();
    }
    state.counters["snapshot_bytes"] = double(doc.m_undoStack.last().bytes.size());
    state.counters["peak_MiB"] = PeakMemoryMiB();
}

} // namespace

BENCHMARK(BM_SaveModel)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenModel)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoSnapshot)->Arg(1000)->Unit(benchmark::kMillisecond);
