// Dragging a selection of 200 entities, with their links, across a generated model of
// 2,000 entities: one mouse move of the select tool per iteration (hit test, move of the
// selection, repaint of the area it touched, as the window paints it). Target: under 16 ms
// per move.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>

#include "elements/serial_classes.h"
#include "model/draw_kinds.h"
#include "support/bench_view.h"
#include "support/generated_mcd.h"
#include "view/tools.h"
#include "view/zizarir_view.h"

namespace {

// Argument 0: entities; argument 1: entities selected and dragged.
void BM_ViewDrag(benchmark::State& state)
{
    CZizarirDoc doc;
    doc.ResetSettings();
    doc.m_bMagnetisme = 0;
    bench_model::Generate(doc, int(state.range(0)));
    CZizarirView view(&doc);
    bench_view::Show(view, doc);
    view.OnActivateView(true);
    view.ScrollToPosition(CPoint(0, 0));
    QCoreApplication::processEvents();

    const std::vector<CDrawEntite*> entities = bench_view::EntitiesNearestTheCorner(doc, std::size_t(state.range(1)));
    view.Select(nullptr, false);
    for (CDrawEntite* e : entities)
        view.Select(e, true, false, false);

    const CRect first = entities.front()->m_rcEntite;
    CPoint at((first.left + first.right) / 2, (first.top + first.bottom) / 2);
    view.GesturePress(at);
    QCoreApplication::processEvents();
    int step = 7;
    for (auto _ : state) {
        // Back and forth, so the selection stays where the window shows it.
        at.x += step;
        at.y += step;
        step = -step;
        view.GestureMove(at);
        QCoreApplication::processEvents();
    }
    view.GestureRelease(at);
    state.counters["selected"] = double(view.m_lstSelection.size());
    state.counters["drawn"] = view.DrawnCount();
    doc.DetachView(&view);
}

} // namespace

BENCHMARK(BM_ViewDrag)
    ->ArgNames({"entities", "selected"})
    ->Args({2000, 200})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
