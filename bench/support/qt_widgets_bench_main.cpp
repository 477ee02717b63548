// The entry point of the benchmark programs that measure the window: an offscreen widget
// application with the element classes registered, then the benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "elements/serial_classes.h"
#include "platform/memory_policy.h"

int main(int argc, char** argv)
{
    // As the program does: each repaint's picture reuses freed memory instead of faulting in
    // fresh pages.
    ApplyMemoryPolicy();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerSerialClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
