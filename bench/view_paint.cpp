// Painting of the diagram window on a generated model of entities and associations: a
// whole window of 1600 x 1000 pixels at 100 % and with the whole drawing fitted in it
// (every element drawn), and an exposed rectangle of 200 x 200 pixels. Targets: the whole
// window of 2,000 entities under 16 ms, the small rectangle under 2 ms, growth linear in
// the elements drawn.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "elements/serial_classes.h"
#include "support/bench_view.h"
#include "support/generated_mcd.h"
#include "view/zizarir_view.h"

namespace {

// Argument 0: entities; argument 1: the area painted: 0 the whole window at 100 %, 1 the
// whole window with the drawing fitted into it, 2 a 200 x 200 rectangle at 100 %.
void BM_ViewPaint(benchmark::State& state)
{
    CZizarirDoc doc;
    doc.ResetSettings();
    doc.m_bAfficherGrille = 1;
    bench_model::Generate(doc, int(state.range(0)));
    CZizarirView view(&doc);
    bench_view::Show(view, doc);
    QCoreApplication::processEvents();
    const int area = int(state.range(1));
    if (area == 1) {
        view.ZoomToFit(false);
        view.ScrollToPosition(CPoint(0, 0));
    } else {
        view.ScrollToPosition(CPoint(1000, 1000));
    }
    const QSize size = view.viewport()->size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const QRect exposed = area == 2 ? QRect(700, 400, 200, 200) : QRect(QPoint(0, 0), size);
    {
        // The first paint lays the texts out; the timed ones draw.
        QPainter painter(&image);
        view.Paint(painter, exposed);
    }
    for (auto _ : state) {
        QPainter painter(&image);
        view.Paint(painter, exposed);
    }
    state.counters["drawn"] = view.DrawnCount();
    state.counters["zoom"] = view.Zoom();
    doc.DetachView(&view);
}

} // namespace

BENCHMARK(BM_ViewPaint)
    ->ArgNames({"entities", "area"})
    ->Args({500, 0})
    ->Args({2000, 0})
    ->Args({500, 1})
    ->Args({2000, 1})
    ->Args({2000, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerSerialClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
