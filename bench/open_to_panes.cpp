// Opening a model of 1,000 generated entities from disk until its two output panes hold the
// textual MLD and the SQL script: the file read, the change notification, the job on its
// worker and the styled texts set into the panes on the user-interface thread. Target:
// under 300 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include "app/main_frame.h"
#include "app/open_progress.h"
#include "app/output_edit_mld.h"
#include "app/output_edit_sql.h"
#include "app/output_panes.h"
#include "app/output_wnd_mld.h"
#include "app/output_wnd_sql.h"
#include "app/zizarir_doc_manager.h"
#include "elements/serial_classes.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "sql_rules/sql_types.h"
#include "support/generated_mcd.h"
#include "support/event_loop_watch.h"
#include "support/process_memory.h"
#include "view/zizarir_view.h"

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

// The output panes of the main window, telling when they were last filled.
class TimedPanes : public OutputPanes {
public:
    using OutputPanes::OutputPanes;
    void ShowOutputs(CZizarirDoc* doc, const StyledText& mld, const StyledText& sql, PreparedDocument* mldDocument,
                     PreparedDocument* sqlDocument) override
    {
        OutputPanes::ShowOutputs(doc, mld, sql, mldDocument, sqlDocument);
        ++shown;
    }
    int shown = 0;
};

// Tells when the first paint of a model's window is over: at the turn of the event loop that
// follows it.
class ModelPaintWatch : public QObject {
public:
    explicit ModelPaintWatch(const QElapsedTimer& start) : m_start(start) { qApp->installEventFilter(this); }
    ~ModelPaintWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && paintedNs < 0 && !m_seen) {
            for (QObject* o = watched; o; o = o->parent()) {
                if (qobject_cast<CZizarirView*>(o)) {
                    m_seen = true;
                    QTimer::singleShot(0, this, [this] { paintedNs = m_start.nsecsElapsed(); });
                    break;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }
    qint64 paintedNs = -1;

private:
    const QElapsedTimer& m_start;
    bool m_seen = false;
};

// A large model opened as the program opens it, through the document manager into the main
// window of 1366 x 768 with its panes, behind its progress window: the time until its model
// window has painted the model (`painted_ms`, target under 3 s at 5,000 entities), until both
// panes show the result (`panes_ms`, under 5 s), and the longest stretch the interface thread
// spent away from its event loop meanwhile (`freeze_ms`; the progress window is painted
// within those stretches).
void BM_OpenToFirstPaint(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grand.duz"));
    if (!WriteGeneratedModel(path, int(state.range(0)), true)) {
        state.SkipWithError("the model could not be written");
        return;
    }
    CMainFrame frame(nullptr);
    frame.resize(1366, 768);
    TimedPanes panes(frame.OutputMLD(), frame.OutputSQL());
    DocumentServices services;
    services.output = &panes;
    CZizarirDocManager docs(&frame, services, nullptr, nullptr);
    frame.show();
    ShowPaintedNow(&frame);

    double painted = 0;
    double filled = 0;
    double freeze = 0;
    double freezeMax = 0;
    bench_wait::EventLoopWatch watch;
    for (auto _ : state) {
        bench_memory::ReleaseFreedMemory();
        QElapsedTimer start;
        start.start();
        ModelPaintWatch paint(start);
        const int shownBefore = panes.shown;
        watch.Start();
        CZizarirDoc* doc = docs.OpenDocumentFile(path);
        if (!doc) {
            state.SkipWithError("the model could not be read");
            return;
        }
        while (paint.paintedNs < 0 || panes.shown == shownBefore)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qint64 filledNs = start.nsecsElapsed();
        const bench_wait::Wait wait = watch.Stop();
        painted += double(paint.paintedNs) / 1e6;
        filled += double(filledNs) / 1e6;
        freeze += wait.freezeMs;
        freezeMax = std::max(freezeMax, wait.freezeMs);
        state.PauseTiming();
        docs.CloseDocument(doc);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["painted_ms"] = benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
    state.counters["panes_ms"] = benchmark::Counter(filled, benchmark::Counter::kAvgIterations);
    state.counters["freeze_ms"] = benchmark::Counter(freeze, benchmark::Counter::kAvgIterations);
    state.counters["freeze_max_ms"] = freezeMax;
    state.counters["rss_mb"] = bench_memory::ResidentMiB();
}

} // namespace

BENCHMARK(BM_OpenToFirstPaint)->ArgName("entities")->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
