// The generation of generated models with associations of every leg kind: the logical
// model with its SQL text, and the whole job (logical model, textual MLD with the derived
// rows, SQL text) with its memory. Targets for the whole job: under 12 ms at 500 entities,
// under 150 ms at 5,000, growing linearly; the job's copies no larger than the model.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "mld/derivation.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "tables/mld_context.h"
#include "mld/sql_script_writer.h"
#include "sql_rules/sql_types.h"
#include "mld/sql_write_context.h"
#include "model/generation_job.h"
#include "model/services/document_services.h"
#include "support/generated_mcd.h"
#include "support/keep_job.h"
#include "support/process_memory.h"

namespace {

// A generated model and the job of its change notification.
struct GeneratedModel {
    KeepJob launcher;
    std::unique_ptr<CZizarirDoc> doc;
    double modelMiB = 0; // what the document's elements hold
    double jobMiB = 0;   // what the job's copies hold

    explicit GeneratedModel(int entities)
    {
        DocumentServices services;
        services.generation = &launcher;
        const double empty = bench_memory::HeapInUseMiB();
        doc = std::make_unique<CZizarirDoc>(services);
        doc->m_settings.FormatSGBD = SGBD_POSTGRESQL;
        bench_model::GenerateWithEveryLegKind(*doc, entities);
        modelMiB = bench_memory::HeapInUseMiB() - empty;
        doc->Regenerate();
        const double withJob = bench_memory::HeapInUseMiB();
        launcher.last.reset();
        jobMiB = withJob - bench_memory::HeapInUseMiB();
        doc->Regenerate();
    }

    const GenerationJob& Job() const { return *launcher.last; }

    // A job derives its clones once: each round starts from cold caches.
    void ColdCaches() const
    {
        for (CDrawObj* e : Job().Snapshot()->m_objets)
            e->InvalidateCaches();
    }
};

void BM_DeriveWithSqlText(benchmark::State& state)
{
    const GeneratedModel model(int(state.range(0)));
    const GenerationJob& job = model.Job();
    const MldWriteOptions options = MldWriteOptions::FromSettings(job.Snapshot()->m_settings, false);
    SqlScriptSettings settings;
    settings.nModeCommentaire = JobCommentMode(job);
    std::size_t tables = 0;
    qsizetype sqlChars = 0;
    int errors = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.ColdCaches();
        state.ResumeTiming();
        MldContext mld;
        settings.nErreurs = DeriveLogicalModel(job, mld).nErreurs;
        SqlWriteContext ctx;
        WriteSqlScript(ctx, mld, options, settings);
        errors = settings.nErreurs;
        tables = mld.lstTables.size();
        sqlChars = ctx.txtCreate.Text().size();
        benchmark::DoNotOptimize(ctx.txtCreate.Text().data());
    }
    state.counters["tables"] = double(tables);
    state.counters["errors"] = errors;
    state.counters["sql_chars"] = double(sqlChars);
    state.SetComplexityN(state.range(0));
}

void BM_GenerationJob(benchmark::State& state)
{
    const GeneratedModel model(int(state.range(0)));
    const GenerationJob& job = model.Job();
    const std::atomic<quint64> newest{job.id};
    const std::atomic<bool> closing{false};
    const StopToken stop(newest, closing, job.id, false);
    bench_memory::ResetPeakResident();
    const double residentBefore = bench_memory::ResidentMiB();
    int errors = 0;
    qsizetype chars = 0;
    long faults = 0;
    // The first job of a process maps its memory; the jobs of the edits after it reuse
    // what it freed. The first is timed on its own, the rounds are those after it.
    const auto firstStart = std::chrono::steady_clock::now();
    const long firstFaultsBefore = bench_memory::MinorPageFaults();
    benchmark::DoNotOptimize(RunGenerationJob(job, stop).sql.Text().data());
    const long firstFaults = bench_memory::MinorPageFaults() - firstFaultsBefore;
    const std::chrono::duration<double, std::milli> first = std::chrono::steady_clock::now() - firstStart;
    for (auto _ : state) {
        state.PauseTiming();
        model.ColdCaches();
        const long faultsBefore = bench_memory::MinorPageFaults();
        state.ResumeTiming();
        {
            const GenerationResult result = RunGenerationJob(job, stop);
            errors = result.errorCount;
            chars = result.mld.Text().size() + result.sql.Text().size();
            benchmark::DoNotOptimize(result.sql.Text().data());
        }
        faults += bench_memory::MinorPageFaults() - faultsBefore;
    }
    // Pages the job touched afresh (those the allocator gave back after the round before).
    state.counters["page_faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
    state.counters["first_ms"] = first.count();
    state.counters["first_faults"] = double(firstFaults);
    state.counters["errors"] = errors;
    state.counters["text_chars"] = double(chars);
    state.counters["model_MiB"] = model.modelMiB;
    state.counters["job_MiB"] = model.jobMiB;
    // The resident memory the job adds at its peak, and the process's own peak.
    state.counters["job_peak_MiB"] = bench_memory::PeakResidentMiB() - residentBefore;
    state.counters["peak_MiB"] = bench_memory::PeakResidentMiB();
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_DeriveWithSqlText)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_GenerationJob)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
