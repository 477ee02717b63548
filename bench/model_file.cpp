// Saving and opening a model file, and one undo snapshot, for a model of 1,000 entities
// with 8 attribute records each (and their texts). Targets: open under 200 ms, save under
// 100 ms, a snapshot under 20 ms.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "mcd/draw_entite.h"
#include "model/draw_texte.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"

namespace {

void FillModel(CZizarirDoc& doc, int count)
{
    doc.ResetSettings();
    doc.m_settings.NbCopiesSauvegarde = 0;
    for (int i = 0; i < count; ++i) {
        const int x = (i % 40) * 150;
        const int y = (i / 40) * 150;
        auto* e = new CDrawEntite(&doc, CRect(x, y, x + 120, y + 120));
        doc.AddObject(e);
        e->m_pTitre = new CDrawTexte(&doc, QStringLiteral("Entité %1").arg(i), e, TEXT_TITLE);
        e->m_pCorps = new CDrawTexte(&doc, QString(), e, TEXT_BODY);
        e->m_pCommentaire = new CDrawTexte(&doc, QStringLiteral("Commentaire de l'entité %1").arg(i), e, TEXT_COMMENT);
        for (int a = 0; a < 8; ++a) {
            auto* p = new CUnParametre;
            p->strNom = QStringLiteral("rubrique_%1_%2").arg(i).arg(a);
            p->strCommentaire = QStringLiteral("commentaire");
            p->bIdentifiant = a == 0;
            e->m_pCorps->lstParametres.append(p);
        }
        doc.AddObject(e->m_pTitre);
        doc.AddObject(e->m_pCorps);
        doc.AddObject(e->m_pCommentaire);
    }
}

// Peak resident memory of the process so far, in MiB.
double PeakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

void BM_SaveModel(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.duz"));
    CZizarirDoc doc;
    FillModel(doc, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.OnSaveDocument(path));
    state.counters["elements"] = double(doc.m_objets.size());
    state.counters["file_bytes"] = double(QFileInfo(path).size());
    state.counters["peak_MiB"] = PeakMemoryMiB();
}

void BM_OpenModel(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.duz"));
    {
        CZizarirDoc source;
        FillModel(source, int(state.range(0)));
        source.OnSaveDocument(path);
    }
    CZizarirDoc doc;
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.OnOpenDocument(path));
    state.counters["elements"] = double(doc.m_objets.size());
    state.counters["file_bytes"] = double(QFileInfo(path).size());
    state.counters["peak_MiB"] = PeakMemoryMiB();
}

void BM_UndoSnapshot(benchmark::State& state)
{
    CZizarirDoc doc;
    FillModel(doc, int(state.range(0)));
    for (auto _ : state) {
        doc.Checkpoint(false, true);
        benchmark::DoNotOptimize(doc.m_undoStack.last().bytes.size());
        // Between two edits the program compresses the state before (on a worker).
        state.PauseTiming();
        doc.FinishSnapshotCompression();
        state.ResumeTiming();
    }
    state.counters["snapshot_bytes"] = double(doc.m_undoStack.last().bytes.size());
    state.counters["peak_MiB"] = PeakMemoryMiB();
}

} // namespace

BENCHMARK(BM_SaveModel)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenModel)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoSnapshot)->Arg(1000)->Unit(benchmark::kMillisecond);
