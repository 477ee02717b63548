// The entry point of the benchmark programs that build documents: an offscreen Qt
// application with the element classes registered, then the benchmarks.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "elements/serial_classes.h"
#include "platform/memory_policy.h"

int main(int argc, char** argv)
{
    ApplyMemoryPolicy();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerSerialClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
