// Reverse engineering of large scripts: the three 2,000-table sample scripts (target: under
// 40 ms each), and the growth of the analysis with the size of a script.
#include <benchmark/benchmark.h>

#include <QFile>

#include "sql_rules/sql_types.h"
#include "model/sgbd_perso.h"
#include "retro/analyseur_ldd.h"
#include "platform/memory_policy.h"

namespace {

QString ReadSample(const char* relativePath)
{
    QFile file(QStringLiteral(ZIZARIR_SHARED_DIR "/sql-samples/") + QLatin1String(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void AnalyseSample(benchmark::State& state, const char* file, int sgbd, const char* quotes)
{
    const QString script = ReadSample(file);
    if (script.isEmpty()) {
        state.SkipWithError("shared sample scripts absent");
        return;
    }
    const SgbdPerso perso;
    std::size_t tables = 0;
    for (auto _ : state) {
        CAnalyseurLDD analyser(script, sgbd, QString::fromLatin1(quotes), perso);
        if (!analyser.Run()) {
            state.SkipWithError("the script was refused");
            return;
        }
        tables = analyser.lstInstructions.size();
        benchmark::DoNotOptimize(tables);
    }
    state.counters["tables"] = double(tables);
    state.SetBytesProcessed(state.iterations() * script.size() * qsizetype(sizeof(QChar)));
}

void BM_RetroSyntheticPostgreSql(benchmark::State& state)
{
    AnalyseSample(state, "postgresql/synthetic_2000.sql", SGBD_POSTGRESQL, "\"");
}
BENCHMARK(BM_RetroSyntheticPostgreSql)->Unit(benchmark::kMillisecond);

void BM_RetroSyntheticMySql(benchmark::State& state)
{
    AnalyseSample(state, "mysql/synthetic_2000.sql", SGBD_MYSQL, "`");
}
BENCHMARK(BM_RetroSyntheticMySql)->Unit(benchmark::kMillisecond);

void BM_RetroSyntheticSqlite(benchmark::State& state)
{
    AnalyseSample(state, "sqlite/synthetic_2000.sql", SGBD_SQLITE, "\"");
}
BENCHMARK(BM_RetroSyntheticSqlite)->Unit(benchmark::kMillisecond);

// A script of n tables, each with ten columns of several types, a key, a foreign key to
// the previous table, a unique key, a comment, and an ALTER TABLE and a COMMENT ON.
QString GeneratedScript(int tables)
{
    QString script;
    for (int t = 1; t <= tables; ++t) {
        script += QStringLiteral("-- table %1\nCREATE TABLE t%1 (\n  id INT NOT NULL,\n").arg(t);
        script += QStringLiteral("  prev_id INT,\n  code VARCHAR(20) NOT NULL, -- le code\n"
                                 "  label VARCHAR(200) DEFAULT 'a, b',\n  amount DECIMAL(12,2),\n"
                                 "  created TIMESTAMP, flag BOOLEAN, notes TEXT, ratio DOUBLE PRECISION,\n"
                                 "  CONSTRAINT pk_t PRIMARY KEY (id),\n  CONSTRAINT uq_t UNIQUE (code, label)");
        if (t > 1)
            script += QStringLiteral(",\n  FOREIGN KEY (prev_id) REFERENCES t%1 (id) ON DELETE CASCADE").arg(t - 1);
        script += QStringLiteral("\n);\nALTER TABLE t%1 ADD extra BIGINT;\n"
                                 "COMMENT ON COLUMN t%1.code IS 'code of t%1';\n").arg(t);
    }
    return script;
}

void BM_RetroGrowth(benchmark::State& state)
{
    const QString script = GeneratedScript(int(state.range(0)));
    const SgbdPerso perso;
    for (auto _ : state) {
        CAnalyseurLDD analyser(script, SGBD_POSTGRESQL, QStringLiteral("\""), perso);
        if (!analyser.Run()) {
            state.SkipWithError("the script was refused");
            return;
        }
        benchmark::DoNotOptimize(analyser.lstInstructions.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RetroGrowth)->RangeMultiplier(4)->Range(64, 4096)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv)
{
    ApplyMemoryPolicy();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
