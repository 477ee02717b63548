// Throughput of the archive on a stream like a large model's: 100,000 texts and ints.
#include <benchmark/benchmark.h>

#include "platform/archive.h"

namespace {

constexpr int ITEMS = 100000;

QByteArray writeItems()
{
    return StoreToBytes([](Archive& ar) {
        for (int i = 0; i < ITEMS; ++i) {
            ar << qint32(i);
            ar.WriteString(QStringLiteral("Rubrique %1").arg(i));
        }
    });
}

void BM_ArchiveWrite(benchmark::State& state)
{
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray data = writeItems();
        bytes = data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * ITEMS);
}
BENCHMARK(BM_ArchiveWrite)->Unit(benchmark::kMillisecond);

void BM_ArchiveRead(benchmark::State& state)
{
    const QByteArray data = writeItems();
    for (auto _ : state) {
        Archive ar(data);
        qint64 sum = 0;
        for (int i = 0; i < ITEMS; ++i) {
            sum += ar.ReadInt();
            sum += ar.ReadString().size();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
    state.SetItemsProcessed(state.iterations() * ITEMS);
}
BENCHMARK(BM_ArchiveRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
