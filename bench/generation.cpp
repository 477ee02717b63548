// Edit-to-result latency: the change notification (consistency passes, clones, undo
// snapshot), the job on its worker thread, and the result applied on the user-interface
// thread; and the memory the 20 undo snapshots hold once compressed, beside the resident
// memory of the process.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "sql_rules/sql_types.h"
#include "model/services/document_services.h"
#include "support/generated_mcd.h"
#include "support/process_memory.h"

namespace {

constexpr int kUndoDepth = 20;

struct Session {
    int applied = 0;
    std::unique_ptr<CZizarirDoc> doc;
    std::unique_ptr<GenerationService> service;

    explicit Session(int entities)
    {
        service = std::make_unique<GenerationService>(RunGenerationJob, [this](GenerationResult& r) {
            ApplyGenerationResult(*doc, r);
            ++applied;
        });
        DocumentServices services;
        services.generation = service.get();
        doc = std::make_unique<CZizarirDoc>(services);
        doc->m_settings.FormatSGBD = SGBD_POSTGRESQL;
        bench_model::GenerateWithEveryLegKind(*doc, entities);
    }

    ~Session()
    {
        service->StopAndWait(doc.get());
        doc.reset();
    }

    // One edit: its notification, then the wait until its result is applied.
    void Edit()
    {
        const int before = applied;
        doc->CommitEdit(CZizarirDoc::Commit::Regenerate);
        while (applied == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
};

// Second argument 1: after more edits than the undo stack keeps, the steady state of a
// user at work (the stack full, each state but the newest compressed).
void BM_EditToResult(benchmark::State& state)
{
    Session session(int(state.range(0)));
    const int warmEdits = state.range(1) ? kUndoDepth + 1 : 1;
    for (int i = 0; i < warmEdits; ++i)
        session.Edit();
    qint64 notificationNs = 0;
    for (auto _ : state) {
        const int before = session.applied;
        QElapsedTimer timer;
        timer.start();
        session.doc->CommitEdit(CZizarirDoc::Commit::Regenerate);
        notificationNs += timer.nsecsElapsed();
        while (session.applied == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    // The user-interface thread's own share: what an edit blocks before the job runs.
    state.counters["ui_thread_ms"] =
        benchmark::Counter(double(notificationNs) / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["elements"] = double(session.doc->m_objets.size());
}

void BM_UndoSnapshotMemory(benchmark::State& state)
{
    Session session(int(state.range(0)));
    for (auto _ : state) {
        for (int i = 0; i < kUndoDepth + 1; ++i)
            session.Edit();
    }
    session.doc->FinishSnapshotCompression();
    qint64 bytes = 0;
    for (const CZizarirDoc::UndoEntry& snapshot : session.doc->m_undoStack)
        bytes += snapshot.bytes.size();
    state.counters["undo_snapshots"] = double(session.doc->m_undoStack.size());
    state.counters["undo_MB"] = double(bytes) / (1024.0 * 1024.0);
    // What the process holds with the model, its undo stack and the panes' texts.
    bench_memory::ReleaseFreedMemory();
    state.counters["resident_MiB"] = bench_memory::ResidentMiB();
    state.counters["peak_MiB"] = bench_memory::PeakResidentMiB();
}

} // namespace

BENCHMARK(BM_EditToResult)
    ->ArgNames({"entities", "undo_full"})
    ->ArgsProduct({{500, 1000, 5000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoSnapshotMemory)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
