// Reverse engineering into the model: a script analysed and its conceptual model built in a
// new document, for the three 2,000-table sample scripts (target: under 500 ms each), and
// the growth with the number of tables (target: linear).
#include <benchmark/benchmark.h>

#include <QFile>

#include <memory>

#include "mld/sql_types.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "retro/analyseur_ldd.h"
#include "retro/generation_mcd.h"

namespace {

QString ReadSample(const char* relativePath)
{
    QFile file(QStringLiteral(ZIZARIR_SHARED_DIR "/sql-samples/") + QLatin1String(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// One document per round, made and dropped outside the timing.
void ScriptToModel(benchmark::State& state, const QString& script, int sgbd, const char* quotes)
{
    std::size_t elements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CZizarirDoc>();
        doc->ResetSettings();
        doc->m_settings.FormatSGBD = sgbd;
        doc->SetCaracteresProtection(QString::fromLatin1(quotes));
        ViewContext view;
        doc->AttachView(&view);
        state.ResumeTiming();
        CAnalyseurLDD analyser(script, doc->m_settings, doc->m_sgbdPerso);
        if (!analyser.Run()) {
            state.SkipWithError("the script was refused");
            return;
        }
        McdBuilder builder(*doc, &view);
        GenerateMcd(analyser, builder);
        state.PauseTiming();
        elements = std::size_t(doc->m_objets.size());
        doc->DetachView(&view);
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["elements"] = double(elements);
}

void Sample(benchmark::State& state, const char* file, int sgbd, const char* quotes)
{
    const QString script = ReadSample(file);
    if (script.isEmpty()) {
        state.SkipWithError("shared sample scripts absent");
        return;
    }
    ScriptToModel(state, script, sgbd, quotes);
}

void BM_RetroToModelPostgreSql(benchmark::State& state)
{
    Sample(state, "postgresql/synthetic_2000.sql", SGBD_POSTGRESQL, "\"");
}
BENCHMARK(BM_RetroToModelPostgreSql)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RetroToModelMySql(benchmark::State& state) { Sample(state, "mysql/synthetic_2000.sql", SGBD_MYSQL, "`"); }
BENCHMARK(BM_RetroToModelMySql)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RetroToModelSqlite(benchmark::State& state)
{
    Sample(state, "sqlite/synthetic_2000.sql", SGBD_SQLITE, "\"");
}
BENCHMARK(BM_RetroToModelSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

// n tables, each with a key, three columns and a foreign key to the table before it.
QString ChainScript(int tables)
{
    QString script;
    for (int t = 1; t <= tables; ++t) {
        script += QStringLiteral("CREATE TABLE t%1 (id INT NOT NULL, prev_id INT, code VARCHAR(20) NOT NULL,"
                                 " amount DECIMAL(12,2), PRIMARY KEY (id)")
                      .arg(t);
        if (t > 1)
            script += QStringLiteral(", FOREIGN KEY (prev_id) REFERENCES t%1 (id)").arg(t - 1);
        script += QStringLiteral(");\n");
    }
    return script;
}

void BM_RetroToModelGrowth(benchmark::State& state)
{
    ScriptToModel(state, ChainScript(int(state.range(0))), SGBD_POSTGRESQL, "\"");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RetroToModelGrowth)
    ->RangeMultiplier(2)
    ->Range(250, 2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Complexity(benchmark::oN);

} // namespace
