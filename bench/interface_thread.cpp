// What a person waits for after an edit of a large model, in real time, with the real window
// and output panes (support/workbench.h): the longest stretch the interface thread spends
// away from its event loop between the input and the result (`<input>_freeze_ms`, the worst
// in `<input>_freeze_max_ms`), and the time from the input until the LDD pane shows the
// result (`<input>_ldd_ms`), or the window for an input that changes no table
// (`<input>_shown_ms`). The thread's processor time is beside them (`<input>_cpu_ms`).
// `<input>_rebuilt`: the share of the results the panes built again whole.
// Targets at 5,000 entities: every freeze under 100 ms, the LDD pane showing the result within
// 1 s, a drag under 12 ms per move; memory after 21 edits at most 1.25 times that after the
// open; a paste from 10,000 to 100,000 entities growing with an exponent under 1.1 (of the
// medians over several pastes at each size).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "common/constants.h"

#include "dialogs/element_dialogs.h"
#include "dialogs/entite_relation_dlg.h"
#include "support/process_memory.h"
#include "support/workbench.h"

namespace {

using bench_wait::Waits;
using bench_wait::Workbench;

// The edits timed, on the first entity of the model as the program benchmark gives them
// ("Entité 0"; after a deletion, the next one): an arrow-key move, an attribute renamed in the
// "Entité" dialog (from its OK: building the dialog is left out), the entity deleted with its
// links.
enum Edit { Move, Rename, Delete };

const char* EditName(int edit)
{
    switch (edit) {
    case Move: return "move";
    case Rename: return "rename";
    default: return "delete";
    }
}

// Gives the edits on a workbench and times each.
class Editor {
public:
    explicit Editor(Workbench& bench) : m_bench(bench)
    {
        RegisterElementDialog(DrawType::Entite, [this](const ElementDialogRequest& r) {
            CEntiteDlg dialog(r.view, r.element, nullptr);
            dialog.InitDialog();
            CUnParametre* attribute = dialog.Rubriques().value(1);
            if (!attribute)
                return false;
            attribute->strNom = QStringLiteral("renomme_%1").arg(++m_round);
            m_committedBefore = m_bench.committed;
            m_appliedBefore = m_bench.applied;
            m_jobBefore = m_bench.doc->CurrentJobId();
            m_bench.watch.Start();
            dialog.accept();
            return dialog.result() == QDialog::Accepted;
        });
    }
    ~Editor() { RegisterElementDialogs(); }

    void Do(int edit, Waits& waits, const std::string& name)
    {
        Workbench& b = m_bench;
        switch (edit) {
        case Move:
            b.view->Select(b.EntityAt(0), false);
            b.Time(waits, name, [&] { b.Key(m_key); }, true);
            m_key = m_key == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Right;
            break;
        case Rename: {
            CDrawEntite* entity = b.EntityAt(0);
            b.view->Select(entity, false);
            b.Settle();
            b.view->EditObject(entity->GetRect(b.view.get()).CenterPoint(), entity, true);
            b.Finish(waits, name, m_committedBefore, m_appliedBefore, m_jobBefore, true);
            break;
        }
        default:
            b.view->Select(b.EntityAt(0), false);
            b.Time(waits, name, [&] { b.view->DeleteSelection(); }, true);
            break;
        }
    }

    void Undo(Waits& waits, const std::string& name) { m_bench.Time(waits, name, [&] { m_bench.view->OnUndo(); }, false); }
    void Redo(Waits& waits, const std::string& name) { m_bench.Time(waits, name, [&] { m_bench.view->OnRedo(); }, false); }

private:
    Workbench& m_bench;
    int m_key = Qt::Key_Right;
    int m_round = 0;
    int m_committedBefore = 0;
    int m_appliedBefore = 0;
    quint64 m_jobBefore = 0;
};

// Argument 0: the entities; argument 1: the edit (Move, Rename, Delete). Each iteration gives
// the edit, then "Annuler" and "Rétablir" (`undo_…`, `redo_…`): the undo and redo of a rename
// or a deletion regenerate the tables, that of a move does not. The model loses one entity
// per iteration of a deletion.
void BM_EditUndoRedo(benchmark::State& state)
{
    Workbench bench(int(state.range(0)));
    Editor editor(bench);
    const int edit = int(state.range(1));
    // The first edit after the open maps the memory that the next ones reuse.
    Waits first;
    editor.Do(edit, first, "first");
    Waits waits;
    for (auto _ : state) {
        editor.Do(edit, waits, EditName(edit));
        editor.Undo(waits, "undo");
        editor.Redo(waits, "redo");
    }
    waits.Report(state);
    state.counters["elements"] = double(bench.doc->m_objets.size());
}

// The same inputs, each given after a pause: the program, idle a moment after the last
// result, has done its idle work (given back the memory it freed and the buffers only a whole
// state needs, mapped the next state's) before the input, as a person finds it after looking
// at the result. Each iteration gives the edit, "Annuler" and "Rétablir", each after such a
// pause (`<input>_…`, mean and worst over the iterations). A move and its undo launch no
// job, hence no idle work: a rename, not timed, comes before each move, so that the move
// follows the idle work too.
void BM_EditAfterPause(benchmark::State& state)
{
    Workbench bench(int(state.range(0)));
    Editor editor(bench);
    const int edit = int(state.range(1));
    Waits untimed;
    const auto pause = [&] {
        bench.Settle();
        if (!bench.WaitForIdleWork())
            state.SkipWithError("the program did no idle work after the result");
    };
    Waits waits;
    for (auto _ : state) {
        if (edit == Move)
            editor.Do(Rename, untimed, "rename");
        pause();
        editor.Do(edit, waits, EditName(edit));
        pause();
        editor.Undo(waits, "undo");
        pause();
        editor.Redo(waits, "redo");
    }
    waits.Report(state);
    state.counters["elements"] = double(bench.doc->m_objets.size());
}

// A drag of 200 selected entities, with their links, across the model: `drag_moves` mouse
// moves (hit test, move of the selection, repaint of the area it touched), then the release,
// which makes the drag an undo step (`release_…`). `move_ms`: the mean wall time per move.
void BM_DragRelease(benchmark::State& state)
{
    Workbench bench(int(state.range(0)));
    CZizarirView& view = *bench.view;
    view.ScrollToPosition(CPoint(0, 0));
    const std::vector<CDrawEntite*> entities = bench_view::EntitiesNearestTheCorner(*bench.doc, 200);
    constexpr int kMoves = 20;
    Waits waits;
    double movesMs = 0;
    int moves = 0;
    int step = 7;
    for (auto _ : state) {
        view.Select(nullptr, false);
        for (CDrawEntite* e : entities)
            view.Select(e, true, false, false);
        const CRect first = entities.front()->m_rcEntite;
        CPoint at((first.left + first.right) / 2, (first.top + first.bottom) / 2);
        bench.Settle();
        view.GesturePress(at);
        QCoreApplication::processEvents();
        for (int i = 0; i < kMoves; ++i) {
            // Back and forth, so the selection stays where the window shows it.
            at.x += step;
            at.y += step;
            step = -step;
            bench.watch.Start();
            view.GestureMove(at);
            QCoreApplication::processEvents();
            const bench_wait::Wait wait = bench.watch.Stop();
            waits.Add("move", "shown", wait);
            movesMs += wait.resultMs;
            ++moves;
        }
        // One step more, so that the drag ends away from where it began.
        at.x += step;
        at.y += step;
        bench.Time(waits, "release", [&] { view.GestureRelease(at); }, true);
    }
    waits.Report(state);
    state.counters["move_ms"] = moves ? movesMs / moves : 0;
    state.counters["drag_moves"] = kMoves;
    state.counters["selected"] = double(entities.size());
}

// Memory of the process a moment after the open (the first result shown) and a moment after
// 21 edits (a move, a rename and a deletion in turn, each until its result is shown), once
// the program, idle, has given back what it freed: the resident size (`rss_…_mb`, what the
// system counts; `rss_…_shown_mb` at a person's pace after the result shows, before that idle
// work, where the program benchmark reads it; `ratio_shown` between those, the figure with a
// target), the allocator's blocks in use (`heap_…_mb`) and those it keeps free
// (`heap_free_…_mb`), what the undo and redo states hold (`states_…_mb`: their bytes,
// `raw_states` of them not compressed), and the resident size once all the free memory is
// given back (`rss_edits_trimmed_mb`). Run alone or first in its process.
void BM_MemoryAfterEdits(benchmark::State& state)
{
    for (auto _ : state) {
        Workbench bench(int(state.range(0)));
        Editor editor(bench);
        const auto statesMiB = [&] {
            double bytes = 0;
            for (const auto* stack : {&bench.doc->m_undoStack, &bench.doc->m_redoStack})
                for (const CZizarirDoc::UndoEntry& entry : *stack)
                    bytes += double(entry.bytes.size())
                        + (entry.records ? double(entry.records->numbers().size() * 4 + entry.records->sizes().size() * 4) : 0);
            return bytes / (1024.0 * 1024.0);
        };
        const auto rawStates = [&] {
            int raw = 0;
            for (const auto* stack : {&bench.doc->m_undoStack, &bench.doc->m_redoStack})
                for (const CZizarirDoc::UndoEntry& entry : *stack)
                    raw += entry.form == CZizarirDoc::UndoEntry::Form::Raw ? 1 : 0;
            return raw;
        };
        const auto measure = [&](const std::string& when) {
            bench.Settle();
            state.counters["rss_" + when + "_shown_mb"] = bench_memory::ResidentMiB();
            if (!bench.WaitForIdleWork())
                state.SkipWithError("the program gave back no memory once idle");
            state.counters["rss_" + when + "_mb"] = bench_memory::ResidentMiB();
            state.counters["heap_" + when + "_mb"] = bench_memory::HeapInUseMiB();
            state.counters["heap_free_" + when + "_mb"] = bench_memory::HeapFreeMiB();
            state.counters["states_" + when + "_mb"] = statesMiB();
        };
        measure("open");
        Waits waits;
        for (int i = 0; i < 21; ++i)
            editor.Do(i % 3, waits, EditName(i % 3));
        measure("edits");
        state.counters["raw_states"] = rawStates();
        state.counters["undo_states"] = double(bench.doc->m_undoStack.size());
        state.counters["ratio"] = state.counters["rss_edits_mb"] / state.counters["rss_open_mb"];
        state.counters["ratio_shown"] = state.counters["rss_edits_shown_mb"] / state.counters["rss_open_shown_mb"];
        // What the allocator kept of the memory freed, given back: the resident size left.
        bench_memory::ReleaseFreedMemory();
        state.counters["rss_edits_trimmed_mb"] = bench_memory::ResidentMiB();
    }
}

// The model a paste copies from: `count` entities alone (an identifier and two attributes
// each), in rows of 400 within the positions a model file may hold, shown in a window of its
// own, which measured their texts as it painted them, all selected and copied as with Ctrl+A
// and Ctrl+C. It stays open while its copy is pasted, as the model a person copies from does.
class PasteSource {
public:
    explicit PasteSource(int count)
    {
        m_doc.ResetSettings();
        for (int i = 0; i < count; ++i) {
            CDrawEntite* e = bench_model::AddEntity(m_doc, i);
            e->m_rcEntite = CRect(i % 400 * 240, i / 400 * 240, i % 400 * 240 + 120, i / 400 * 240 + 100);
        }
        m_doc.ArrangeObjects();
        bench_view::Show(m_view, m_doc);
        m_view.repaint();
        m_view.SelectAll();
        m_view.CopySelection();
    }
    ~PasteSource() { m_doc.DetachView(&m_view); }

private:
    CZizarirDoc m_doc;
    CZizarirView m_view{&m_doc};
};

// The copy of a PasteSource of `entities` entities pasted with Ctrl+V into the window of an
// empty model, until the LDD pane shows their tables: the paste, its commit and the
// regeneration. Each iteration pastes into a window of its own. Over the iterations:
// `paste_ldd_ms` the median time until the LDD pane shows the result, beside
// `paste_ldd_min_ms` and `paste_ldd_max_ms`; the longest freeze `paste_freeze_ms` likewise.
// `exponent`: the growth from the smallest size run before, log(ratio of the medians) /
// log(ratio of the sizes): the same statistic at both sizes, and a median, so that a run
// slowed by the rest of the machine moves it little.
void BM_PasteIntoWindow(benchmark::State& state)
{
    static std::map<int, double> lddBySize;
    const int count = int(state.range(0));
    const PasteSource source(count);
    Waits waits;
    for (auto _ : state) {
        Workbench bench(0);
        bench.Settle();
        const int committed = bench.committed;
        const int applied = bench.applied;
        const quint64 job = bench.doc->CurrentJobId();
        bench.watch.Start();
        bench.view->PasteClipboard();
        if (bench.doc->m_objets.isEmpty()) {
            state.SkipWithError("the copy was not pasted");
            return;
        }
        bench.Finish(waits, "paste", committed, applied, job, true);
        state.counters["elements"] = double(bench.doc->m_objets.size());
    }
    waits.ReportSpread(state);
    const double ldd = waits.MedianResultMs("paste");
    lddBySize[count] = ldd;
    const auto smallest = lddBySize.begin();
    if (smallest->first < count && smallest->second > 0)
        state.counters["exponent"] = std::log(ldd / smallest->second) / std::log(double(count) / smallest->first);
}

} // namespace

// First: the memory figures count the whole process, which the benchmarks run before would
// leave holding memory of their own.
BENCHMARK(BM_MemoryAfterEdits)->ArgName("entities")->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EditUndoRedo)
    ->ArgNames({"entities", "edit"})
    ->Args({1000, Move})
    ->Args({5000, Move})
    ->Args({5000, Rename})
    ->Args({5000, Delete})
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_EditAfterPause)
    ->ArgNames({"entities", "edit"})
    ->Args({5000, Move})
    ->Args({5000, Rename})
    ->Args({5000, Delete})
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DragRelease)->ArgName("entities")->Arg(5000)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();
// The small size, short, runs more often than the large one.
BENCHMARK(BM_PasteIntoWindow)->ArgName("entities")->Arg(10000)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PasteIntoWindow)->ArgName("entities")->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
