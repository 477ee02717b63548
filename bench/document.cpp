// Undo snapshots, restoring them, and pasting: each must stay linear in the number of
// elements (a model of 10,000 elements is edited as easily as one of 1,000).
#include <benchmark/benchmark.h>

#include <memory>


#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"

namespace {

// `count` entities, each with its three texts, every other pair joined by a link of two
// segments.
void FillModel(CZizarirDoc& doc, int count)
{
    CDrawObj* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* e = new CDrawObj(&doc, DrawKind::Entite);
        doc.AddObject(e);
        e->m_pTitre = new CDrawTexte(&doc, QStringLiteral("Entité %1").arg(i), e, TEXT_TITLE);
        e->m_pCorps = new CDrawTexte(&doc, QStringLiteral("id\r\nnom"), e, TEXT_BODY);
        e->m_pCommentaire = new CDrawTexte(&doc, QString(), e, TEXT_COMMENT);
        doc.AddObject(e->m_pTitre);
        doc.AddObject(e->m_pCorps);
        doc.AddObject(e->m_pCommentaire);
        if (previous && i % 2 == 1) {
            auto* first = new CDrawObj(&doc, DrawKind::Arc);
            auto* second = new CDrawObj(&doc, DrawKind::Arc);
            doc.AddObject(first);
            doc.AddObject(second);
            first->SetOwner(previous);
            second->SetOwner(e);
            first->SetNext(second);
            second->SetPrevious(first);
            for (CDrawObj* segment : {first, second}) {
                segment->m_pTitre = new CDrawTexte(&doc, QString(), segment, TEXT_TITLE);
                segment->m_pCorps = new CDrawTexte(&doc, QString(), segment, TEXT_BODY);
                segment->m_pCommentaire = new CDrawTexte(&doc, QString(), segment, TEXT_COMMENT);
                doc.AddObject(segment->m_pTitre);
                doc.AddObject(segment->m_pCorps);
                doc.AddObject(segment->m_pCommentaire);
            }
        }
        previous = e;
    }
}

void BM_Snapshot(benchmark::State& state)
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
    state.counters["elements"] = double(doc.m_objets.size());
    state.counters["snapshot_bytes"] = double(doc.m_undoStack.last().bytes.size());
    state.SetComplexityN(state.range(0));
}

void BM_UndoRedo(benchmark::State& state)
{
    CZizarirDoc doc;
    FillModel(doc, int(state.range(0)));
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    doc.CommitEdit(CZizarirDoc::Commit::Snapshot);
    for (auto _ : state) {
        doc.UndoRedo(true);
        doc.UndoRedo(false);
    }
    state.counters["elements"] = double(doc.m_objets.size());
    state.SetComplexityN(state.range(0));
}

// The stream of a model of `count` entities, as a copy or an undo state holds it.
QByteArray ModelStream(int count)
{
    CZizarirDoc source;
    FillModel(source, count);
    source.CommitEdit(CZizarirDoc::Commit::Snapshot);
    return source.m_undoStack.last().bytes;
}

void BM_PasteAll(benchmark::State& state)
{
    const QByteArray stream = ModelStream(int(state.range(0)));
    for (auto _ : state) {
        CZizarirDoc doc;
        doc.Paste(nullptr, stream);
        benchmark::DoNotOptimize(doc.m_objets.size());
    }
    state.SetComplexityN(state.range(0));
}

// Pasting into a window, as Ctrl+V does: the pasted elements become its selection.
void BM_PasteEntities(benchmark::State& state)
{
    const QByteArray stream = ModelStream(int(state.range(0)));
    for (auto _ : state) {
        auto doc = std::make_unique<CZizarirDoc>();
        ViewContext view;
        doc->AttachView(&view);
        doc->Paste(&view, stream);
        benchmark::DoNotOptimize(view.m_lstSelection.size());
        state.PauseTiming();
        doc->DetachView(&view);
        doc.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// Copying a window's whole selection, as Ctrl+A then Ctrl+C does.
void BM_CopyEntities(benchmark::State& state)
{
    CZizarirDoc doc;
    ViewContext view;
    doc.AttachView(&view);
    doc.Paste(&view, ModelStream(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.Copy(&view).size());
    state.counters["selected"] = double(view.m_lstSelection.size());
    doc.DetachView(&view);
    state.SetComplexityN(state.range(0));
}

// Deleting a window's whole selection, one element after the other as the delete command
// takes them, each removal taking out with it what goes with the element.
void BM_DeleteSelected(benchmark::State& state)
{
    const QByteArray stream = ModelStream(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CZizarirDoc>();
        ViewContext view;
        doc->AttachView(&view);
        doc->Paste(&view, stream);
        state.ResumeTiming();
        while (!view.m_lstSelection.isEmpty()) {
            CDrawObj* e = view.m_lstSelection.first();
            doc->RemoveObject(&view, e, true);
            view.m_lstSelection.removeAll(e);
        }
        benchmark::DoNotOptimize(doc->m_objets.size());
        state.PauseTiming();
        doc->DetachView(&view);
        doc.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_Snapshot)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_UndoRedo)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PasteAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PasteEntities)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DeleteSelected)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CopyEntities)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();
