// Throughput of the archive on a stream like a large model's: 100,000 texts and ints.
#include <benchmark/benchmark.h>

#include <QBuffer>

#include "platform/archive.h"
#include "platform/memory_policy.h"

namespace {

// Times three passes over the same sequence, an int followed by its text: written to memory,
// written to a QBuffer, and read back. writeItems sets that order for both writers, and the read
// loop has to take the values in the same order. The strings are shared through texts(), and the
// read benchmark encodes its input before its timed loop.
constexpr int ITEMS = 100000;

// Made once, so that the figures measure the archive rather than the formatting.
const QStringList& texts()
{
    static const QStringList list = [] {
        QStringList made;
        for (int i = 0; i < ITEMS; ++i)
            made.append(QStringLiteral("Rubrique %1").arg(i));
        return made;
    }();
    return list;
}

void writeItems(Archive& ar)
{
    const QStringList& strings = texts();
    for (int i = 0; i < ITEMS; ++i) {
        ar << qint32(i);
        ar.WriteString(strings[i]);
    }
}

QByteArray writeItems()
{
    return StoreToBytes([](Archive& ar) { writeItems(ar); });
}

void BM_ArchiveWrite(benchmark::State& state)
{
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray data = writeItems();
        bytes = data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    // Each round writes the same data, so the last size times the rounds gives the total.
    state.SetBytesProcessed(state.iterations() * bytes);
    // An item is one int with its text, so a round counts 100,000 items for 200,000 values.
    state.SetItemsProcessed(state.iterations() * ITEMS);
}
BENCHMARK(BM_ArchiveWrite)->Unit(benchmark::kMillisecond);

// The same through a device, as a save does (every write checked).
void BM_ArchiveWriteDevice(benchmark::State& state)
{
    qsizetype bytes = 0;
    for (auto _ : state) {
        // A new buffer each round, so its size covers one round only.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        Archive ar(&buffer);
        writeItems(ar);
        bytes = buffer.size();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * ITEMS);
}
BENCHMARK(BM_ArchiveWriteDevice)->Unit(benchmark::kMillisecond);

void BM_ArchiveRead(benchmark::State& state)
{
    const QByteArray data = writeItems();
    for (auto _ : state) {
        Archive ar(data);
        // 64 bits, as the ints 0 to 99,999 alone add up to 4,999,950,000.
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

int main(int argc, char** argv)
{
    ApplyMemoryPolicy();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
