// Saving and loading entities through the element stream a model file ends with: both must
// stay linear in the number of entities and attributes.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "common/constants.h"
#include "mcd/draw_entite.h"
#include "mcd/new_elements.h"
#include "model/draw_texte.h"
#include "model/serial_classes.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"

namespace {

// Builds a document of generated entities, then times writing its elements to bytes and reading
// them into another document. Save serves both benchmarks: one times it, the other calls it once
// beforehand to get its input. Writer and reader set the same file version, so that the stream is
// read in the layout it was written in.
constexpr int kAttributes = 8;

// `count` entities made as the entity tool makes them, each with eight attributes.
void FillModel(CZizarirDoc& doc, int count)
{
    doc.m_settings.Reset();
    for (int i = 0; i < count; ++i) {
        // Forty entities to a row, 150 apart and 120 wide, which leaves gaps of 30: entity 41
        // lands at (150, 150).
        const int x = (i % 40) * 150;
        const int y = (i / 40) * 150;
        CDrawEntite* e = AddNewEntite(doc, nullptr, CRect(x, y, x + 120, y + 120));
        for (int a = 0; a < kAttributes; ++a) {
            auto* attribute = new CUnParametre;
            attribute->strNom = QStringLiteral("rubrique_%1_%2").arg(i).arg(a);
            // Only the first of the eight attributes is an identifier.
            attribute->bIdentifiant = a == 0;
            attribute->strCommentaire = QStringLiteral("Commentaire de la rubrique");
            e->m_pCorps->lstParametres.append(attribute);
        }
    }
}

QByteArray Save(CZizarirDoc& doc)
{
    Archive out;
    out.SetDocument(&doc);
    out.SetFileVersion(MODEL_FILE_VERSION);
    doc.WriteElementStream(out, doc.m_objets);
    return out.TakeData();
}

void BM_SaveEntities(benchmark::State& state)
{
    CZizarirDoc doc;
    FillModel(doc, int(state.range(0)));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray data = Save(doc);
        bytes = data.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["elements"] = double(doc.m_objets.size());
    state.counters["stream_bytes"] = double(bytes);
    state.SetComplexityN(state.range(0));
}

void BM_LoadEntities(benchmark::State& state)
{
    CZizarirDoc source;
    FillModel(source, int(state.range(0)));
    const QByteArray data = Save(source);
    for (auto _ : state) {
        // A new document each round, so its construction and destruction are timed along with the
        // read.
        CZizarirDoc doc;
        doc.m_settings.Reset();
        Archive in(data);
        in.SetFileVersion(MODEL_FILE_VERSION);
        doc.m_objets = doc.ReadElementStream(in);
        benchmark::DoNotOptimize(doc.m_objets.size());
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

// With linear cost, the run at 4,000 takes about four times as long as the one at 1,000.
BENCHMARK(BM_SaveEntities)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LoadEntities)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

int main(int argc, char** argv)
{
    // Set before the application is constructed, as Qt picks its platform plugin there; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerSerialClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
