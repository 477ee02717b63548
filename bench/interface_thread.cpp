// What an edit costs the user-interface thread on a large model, from the key or the command
// to the result shown in the panes: the commit (checks, clones, undo state), the repaint
// request and the result applied, the generation job running meanwhile on its worker.
// Counted as the thread's own processor time, so that the job's thread is left out.
// Targets at 5,000 entities: an arrow-key move under 30 ms; an undo or a deletion under
// 150 ms (under 40 ms at 1,000).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <ctime>
#include <memory>

#include "app/output_panes.h"
#include "app/output_wnd_mld.h"
#include "app/output_wnd_sql.h"
#include "dialogs/entite_relation_dlg.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "sql_rules/sql_types.h"
#include "support/bench_view.h"
#include "support/generated_mcd.h"
#include "dialogs/element_dialogs.h"
#include "view/zizarir_view.h"

namespace {

qint64 ThreadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A model open in a window, with its two output panes, as the main window shows it.
struct Workbench {
    COutputWndMLD mldPane;
    COutputWndSQL sqlPane;
    OutputPanes panes{&mldPane, &sqlPane};
    QTemporaryDir modelDir;
    int applied = 0;
    int committed = 0;
    std::unique_ptr<CZizarirDoc> doc;
    std::unique_ptr<GenerationService> service;
    std::unique_ptr<CZizarirView> view;

    explicit Workbench(int entities)
    {
        mldPane.resize(900, 250);
        sqlPane.resize(450, 600);
        mldPane.show();
        sqlPane.show();
        service = std::make_unique<GenerationService>(RunGenerationJob, [this](GenerationResult& r) {
            ApplyGenerationResult(*doc, r);
            ++applied;
        });
        DocumentServices services;
        services.generation = service.get();
        services.output = &panes;
        doc = std::make_unique<CZizarirDoc>(services);
        // The model is opened from a file, as a person's is: a model built in memory keeps
        // its links in the order they were made, which the first undo puts in file order.
        {
            CZizarirDoc maker;
            maker.ResetSettings();
            maker.m_settings.FormatSGBD = SGBD_POSTGRESQL;
            bench_model::Generate(maker, entities);
            if (!modelDir.isValid() || !maker.OnSaveDocument(modelDir.filePath(QStringLiteral("modele.duz")))
                || !doc->OnOpenDocument(modelDir.filePath(QStringLiteral("modele.duz"))))
                qFatal("The generated model could not be written and opened again");
        }
        doc->m_bMagnetisme = 0;
        QObject::connect(doc.get(), &CZizarirDoc::editCommitted, [this] { ++committed; });
        panes.CreateTabs(doc.get(), QStringLiteral("modele"));
        view = std::make_unique<CZizarirView>(doc.get());
        bench_view::Show(*view, *doc);
        view->OnActivateView(true);
        Commit(); // the first result, as an open shows it
        // The panes lay out the lines they show: the first result's are laid out here, so
        // that the edits timed do not pay for it.
        for (QPlainTextEdit* edit : mldPane.findChildren<QPlainTextEdit*>() + sqlPane.findChildren<QPlainTextEdit*>())
            edit->document()->documentLayout()->documentSize();
        QCoreApplication::processEvents();
    }

    ~Workbench()
    {
        service->StopAndWait(doc.get());
        doc->DetachView(view.get());
        view.reset();
        doc.reset();
    }

    // Lets the posted commit run and waits until the result of the last edit is shown.
    void WaitForResult(int before)
    {
        QCoreApplication::processEvents();
        while (applied == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }
    // Waits for the result of the job an edit, an undo or a redo launched, if it launched
    // one (undoing a step that changed no table shows the result already shown).
    void WaitForResultIfAny(int before, quint64 jobBefore)
    {
        if (doc->CurrentJobId() != jobBefore)
            WaitForResult(before);
        else
            QCoreApplication::processEvents();
    }
    // Lets the posted commit run until the edit is an undo step (an edit that changes no
    // table has no result to wait for).
    void WaitForCommit(int before)
    {
        QCoreApplication::processEvents();
        while (committed == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }
    void Commit()
    {
        const int before = applied;
        doc->CommitEdit(CZizarirDoc::Commit::Regenerate);
        WaitForResult(before);
    }

    CDrawEntite* EntityAt(int index) const
    {
        int seen = 0;
        for (CDrawObj* e : doc->m_objets)
            if (auto* entity = dynamic_cast<CDrawEntite*>(e); entity && seen++ == index)
                return entity;
        return nullptr;
    }

    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &press);
        QCoreApplication::sendEvent(view.get(), &release);
    }
};

// One entity moved one step with an arrow key, until the move is an undo step and the
// window repainted (a move changes no table: no generation follows).
void BM_EditInterfaceThread(benchmark::State& state)
{
    Workbench bench(int(state.range(0)));
    bench.view->Select(bench.EntityAt(3), false);
    qint64 cpu = 0;
    int key = Qt::Key_Right;
    for (auto _ : state) {
        // At a person's pace: the last move's background work (its older state compressed,
        // the buffer that frees kept for the next state) is done before the next key.
        bench.doc->FinishSnapshotCompression();
        const int before = bench.committed;
        const qint64 start = ThreadCpuNs();
        bench.Key(key);
        while (bench.committed == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        cpu += ThreadCpuNs() - start;
        key = key == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Right;
    }
    state.counters["ui_thread_ms"] = benchmark::Counter(double(cpu) / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["elements"] = double(bench.doc->m_objets.size());
}

// An arrow-key move, then "Annuler" until the panes show the model before it: the undo alone
// is timed. A move changes no table, so its undo shows the result already shown.
void BM_UndoInterfaceThread(benchmark::State& state)
{
    Workbench bench(int(state.range(0)));
    qint64 cpu = 0;
    int regenerated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.view->Select(bench.EntityAt(3), false);
        const int committed = bench.committed;
        bench.Key(Qt::Key_Down);
        bench.WaitForCommit(committed);
        state.ResumeTiming();
        const int before = bench.applied;
        const quint64 job = bench.doc->CurrentJobId();
        const qint64 start = ThreadCpuNs();
        bench.view->OnUndo();
        bench.WaitForResultIfAny(before, job);
        cpu += ThreadCpuNs() - start;
        regenerated += bench.doc->CurrentJobId() != job ? 1 : 0;
    }
    state.counters["ui_thread_ms"] = benchmark::Counter(double(cpu) / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["regenerated"] = benchmark::Counter(regenerated, benchmark::Counter::kAvgIterations);
}

// One selected entity deleted (with its links) until the panes show the result. The undo
// that puts it back regenerates the tables: it is timed apart (`undo_ms`), as the undo of an
// edit that changed the tables.
void BM_DeleteInterfaceThread(benchmark::State& state)
{
    Workbench bench(int(state.range(0)));
    qint64 cpu = 0;
    qint64 undoCpu = 0;
    for (auto _ : state) {
        bench.view->Select(bench.EntityAt(3), false);
        int before = bench.applied;
        qint64 start = ThreadCpuNs();
        bench.view->DeleteSelection();
        bench.WaitForResult(before);
        cpu += ThreadCpuNs() - start;
        state.PauseTiming();
        before = bench.applied;
        start = ThreadCpuNs();
        bench.view->OnUndo();
        bench.WaitForResult(before);
        undoCpu += ThreadCpuNs() - start;
        state.ResumeTiming();
    }
    state.counters["ui_thread_ms"] = benchmark::Counter(double(cpu) / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["undo_ms"] = benchmark::Counter(double(undoCpu) / 1e6, benchmark::Counter::kAvgIterations);
}

// One attribute renamed in the "Entité" dialog and confirmed, until the panes show the
// result: the dialog's OK, the window's refresh after it, the commit and the result applied.
// Building the dialog's widgets is left out.
void BM_RenameAttributeInterfaceThread(benchmark::State& state)
{
    Workbench bench(int(state.range(0)));
    CDrawEntite* entity = bench.EntityAt(3);
    int round = 0;
    qint64 okStart = 0;
    RegisterElementDialog(DrawType::Entite, [&](const ElementDialogRequest& r) {
        CEntiteDlg dialog(r.view, r.element, nullptr);
        dialog.InitDialog();
        CUnParametre* attribute = dialog.Rubriques().value(1);
        if (!attribute)
            return false;
        attribute->strNom = QStringLiteral("renomme_%1").arg(++round);
        okStart = ThreadCpuNs();
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    });
    const auto rename = [&] {
        bench.view->Select(entity, false);
        const int before = bench.applied;
        bench.view->EditObject(entity->GetRect(bench.view.get()).CenterPoint(), entity, true);
        bench.WaitForResult(before);
    };
    // The first edit after the open maps the memory that the next ones reuse.
    rename();
    qint64 cpu = 0;
    for (auto _ : state) {
        rename();
        cpu += ThreadCpuNs() - okStart;
    }
    RegisterElementDialogs();
    state.counters["ui_thread_ms"] = benchmark::Counter(double(cpu) / 1e6, benchmark::Counter::kAvgIterations);
}

} // namespace

// The first edits after a model is opened also map the memory that the undo states and the
// job's copies then keep using: each benchmark runs long enough for its mean to be mostly that
// of the edits that follow.
BENCHMARK(BM_RenameAttributeInterfaceThread)->ArgName("entities")->Arg(5000)->MinTime(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditInterfaceThread)->ArgName("entities")->Arg(1000)->Arg(5000)->MinTime(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UndoInterfaceThread)->ArgName("entities")->Arg(1000)->Arg(5000)->MinTime(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeleteInterfaceThread)->ArgName("entities")->Arg(1000)->Arg(5000)->MinTime(8)->Unit(benchmark::kMillisecond)->UseRealTime();
