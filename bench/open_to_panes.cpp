// Opening a model of 1,000 generated entities from disk until its two output panes hold the
// textual MLD and the SQL script: the file read, the change notification, the job on its
// worker and the styled texts set into the panes on the user-interface thread. Target:
// under 300 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

#include "app/output_edit_mld.h"
#include "app/output_edit_sql.h"
#include "app/output_panes.h"
#include "app/output_wnd_mld.h"
#include "app/output_wnd_sql.h"
#include "elements/serial_classes.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "mld/sql_types.h"
#include "support/generated_mcd.h"
#include "support/process_memory.h"

namespace {

// Entities alone, each with 8 attributes and its three texts, as the model-file benchmark
// makes them: the lighter model of the same number of entities.
void FillPlainModel(CZizarirDoc& doc, int count)
{
    for (int i = 0; i < count; ++i) {
        CDrawEntite* e = bench_model::AddEntity(doc, i);
        for (int a = 3; a < 8; ++a)
            bench_model::AddAttribute(e, QStringLiteral("rubrique_%1_%2").arg(i).arg(a));
    }
}

// Argument 0: the number of entities; argument 1: 1 for entities joined by associations of
// every leg kind (bench_model::Generate), 0 for entities alone.
void BM_OpenToPanes(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("modele.duz"));
    {
        CZizarirDoc maker;
        maker.m_settings.Reset();
        maker.m_settings.FormatSGBD = SGBD_POSTGRESQL;
        if (state.range(1))
            bench_model::Generate(maker, int(state.range(0)));
        else
            FillPlainModel(maker, int(state.range(0)));
        if (!maker.OnSaveDocument(path)) {
            state.SkipWithError("the model could not be written");
            return;
        }
    }

    // The two panes as the main window docks them.
    COutputWndMLD mldPane;
    COutputWndSQL sqlPane;
    mldPane.resize(900, 250);
    sqlPane.resize(450, 600);
    mldPane.show();
    sqlPane.show();
    OutputPanes panes(&mldPane, &sqlPane);

    qint64 openNs = 0;
    qint64 panesNs = 0;
    qint64 checkpointNs = 0;
    qsizetype chars = 0;
    // One open, from the file to both panes filled: its wall time in nanoseconds, -1 when the
    // model could not be read. `timed`: inside the benchmark's loop, whose timing leaves out
    // closing the document.
    const auto openToPanes = [&](bool timed) -> qint64 {
        std::unique_ptr<CZizarirDoc> doc;
        bool applied = false;
        GenerationService service(RunGenerationJob, [&](GenerationResult& result) {
            QElapsedTimer shown;
            shown.start();
            ApplyGenerationResult(*doc, result);
            panesNs += shown.nsecsElapsed();
            applied = true;
        });
        DocumentServices services;
        services.generation = &service;
        services.output = &panes;
        doc = std::make_unique<CZizarirDoc>(services);

        QElapsedTimer open;
        open.start();
        if (!doc->OnOpenDocument(path))
            return -1;
        openNs += open.nsecsElapsed();
        panes.CreateTabs(doc.get(), doc->GetTitle());
        QElapsedTimer notification;
        notification.start();
        doc->Checkpoint(true, true);
        checkpointNs += notification.nsecsElapsed();
        while (!applied)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qint64 wall = open.nsecsElapsed();

        if (timed)
            state.PauseTiming();
        chars = panes.MldEdit(doc.get())->document()->characterCount() +
                panes.SqlEdit(doc.get())->document()->characterCount();
        doc->OnCloseDocument();
        doc.reset();
        if (timed)
            state.ResumeTiming();
        return wall;
    };

    // The first open of a process meets memory it has never touched (the model above was
    // made in memory given back since); it is timed apart, as `first_ms`.
    bench_memory::ReleaseFreedMemory();
    const qint64 firstNs = openToPanes(false);
    if (firstNs < 0) {
        state.SkipWithError("the model could not be read");
        return;
    }
    const double firstMs = double(firstNs) / 1e6;
    openNs = panesNs = checkpointNs = 0;
    for (auto _ : state) {
        if (openToPanes(true) < 0) {
            state.SkipWithError("the model could not be read");
            return;
        }
    }
    state.counters["first_ms"] = firstMs;
    state.counters["open_ms"] = benchmark::Counter(double(openNs) / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["checkpoint_ms"] =
        benchmark::Counter(double(checkpointNs) / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["panes_ms"] = benchmark::Counter(double(panesNs) / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["pane_chars"] = double(chars);
}

} // namespace

BENCHMARK(BM_OpenToPanes)
    ->ArgNames({"entities", "associations"})
    ->Args({100, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
