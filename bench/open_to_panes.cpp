// Opening a model of 1,000 generated entities from disk until its two output panes hold the
// textual MLD and the SQL script: the file read, the change notification, the job on its
// worker and the styled texts set into the panes on the user-interface thread. Target:
// under 300 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>

#include <memory>

#include "app/open_progress.h"
#include "app/output_edit_mld.h"
#include "app/output_edit_sql.h"
#include "app/output_panes.h"
#include "app/output_wnd_mld.h"
#include "app/output_wnd_sql.h"
#include "elements/serial_classes.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "sql_rules/sql_types.h"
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

// Writes a model of `entities` for PostgreSQL to `path`: joined by associations of every leg
// kind (bench_model::Generate) when `linked`, else entities alone.
bool WriteGeneratedModel(const QString& path, int entities, bool linked)
{
    CZizarirDoc maker;
    maker.m_settings.Reset();
    maker.m_settings.FormatSGBD = SGBD_POSTGRESQL;
    if (linked)
        bench_model::Generate(maker, entities);
    else
        FillPlainModel(maker, entities);
    return maker.OnSaveDocument(path);
}

// Argument 0: the number of entities; argument 1: 1 for entities joined by associations of
// every leg kind (bench_model::Generate), 0 for entities alone.
void BM_OpenToPanes(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("modele.duz"));
    if (!WriteGeneratedModel(path, int(state.range(0)), state.range(1) != 0)) {
        state.SkipWithError("the model could not be written");
        return;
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
        doc->CheckpointOpened();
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

namespace {

// Counts the paints of every window of the program, and the longest time the screen went
// without one, from `start` on.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(const QElapsedTimer& start) : m_start(start) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const qint64 now = m_start.nsecsElapsed();
            if (firstNs < 0)
                firstNs = now;
            longestGapNs = std::max(longestGapNs, now - lastNs);
            lastNs = now;
        }
        return QObject::eventFilter(watched, event);
    }
    qint64 firstNs = -1;
    qint64 lastNs = 0;
    qint64 longestGapNs = 0;

private:
    const QElapsedTimer& m_start;
};

// A large model opened as the program opens it, its progress window over the main window:
// how soon the screen shows the open under way (`first_paint_ms`, target under 300 ms at
// 5,000 entities) and the longest the screen stays as it was while the file is read and the
// model derived (`longest_gap_ms`).
void BM_OpenToFirstPaint(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grand.duz"));
    if (!WriteGeneratedModel(path, int(state.range(0)), true)) {
        state.SkipWithError("the model could not be written");
        return;
    }
    QMainWindow frame;
    frame.resize(1366, 768);
    frame.show();
    ShowPaintedNow(&frame);

    double firstPaint = 0;
    double longestGap = 0;
    for (auto _ : state) {
        GenerationService service(RunGenerationJob, [](GenerationResult&) {});
        DocumentServices services;
        services.generation = &service;
        auto doc = std::make_unique<CZizarirDoc>(services);
        QElapsedTimer start;
        start.start();
        {
            PaintWatch watch(start);
            OpenProgress progress(&frame, path);
            if (!doc->OnOpenDocument(path, progress.Report())) {
                state.SkipWithError("the model could not be read");
                return;
            }
            progress.Begin(3);
            doc->CheckpointOpened();
            progress.End(3);
            firstPaint += double(watch.firstNs) / 1e6;
            longestGap += double(std::max(watch.longestGapNs, start.nsecsElapsed() - watch.lastNs)) / 1e6;
        }
        state.PauseTiming();
        service.StopAndWait(doc.get());
        doc->OnCloseDocument();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["first_paint_ms"] = benchmark::Counter(firstPaint, benchmark::Counter::kAvgIterations);
    state.counters["longest_gap_ms"] = benchmark::Counter(longestGap, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_OpenToFirstPaint)->ArgName("entities")->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
