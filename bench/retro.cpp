// Reverse engineering of large scripts: the three 2,000-table sample scripts (target: under
// 40 ms each), the analysis of the SQLite one against sqlite3 loading it (target: at least 30
// times faster), and the growth of the analysis with the size of a script.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

#include "sql_rules/sql_types.h"
#include "model/sgbd_perso.h"
#include "retro/analyseur_ldd.h"
#include "platform/memory_policy.h"

namespace {

QString SamplePath(const char* relativePath)
{
    return QStringLiteral(ZIZARIR_SHARED_DIR "/sql-samples/") + QLatin1String(relativePath);
}

QString ReadSample(const char* relativePath)
{
    QFile file(SamplePath(relativePath));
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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The SQLite 2,000-table script analysed, and loaded by `sqlite3 :memory:` (a process given
// the script on its standard input, stopping at the first error), both in real time. Each
// round times one load and three analyses (an analysis lasts a few hundredths of a load,
// and is the more exposed to a moment's load on the machine), the load and the analyses
// taking turns to come first, so that the machine's load weighs on both alike; the
// medians of the times and their ratio are reported.
void BM_RetroVersusSqlite3(benchmark::State& state)
{
    const char* file = "sqlite/synthetic_2000.sql";
    const QString script = ReadSample(file);
    if (script.isEmpty()) {
        state.SkipWithError("shared sample scripts absent");
        return;
    }
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        state.SkipWithError("sqlite3 absent");
        return;
    }
    const SgbdPerso perso;
    auto analyse = [&] {
        CAnalyseurLDD analyser(script, SGBD_SQLITE, QStringLiteral("\""), perso);
        const bool read = analyser.Run();
        benchmark::DoNotOptimize(analyser.lstInstructions.size());
        return read;
    };
    auto load = [&] {
        QProcess process;
        process.setStandardInputFile(SamplePath(file));
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(sqlite3, {QStringLiteral("-bail"), QStringLiteral(":memory:")});
        return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
               && process.exitCode() == 0 && process.readAllStandardError().isEmpty();
    };
    std::vector<double> analyserMs;
    std::vector<double> sqlite3Ms;
    QElapsedTimer timer;
    int round = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool analyserTurn = (turn == 0) == (round % 2 == 0);
            for (int times = analyserTurn ? 3 : 1; times > 0; --times) {
                timer.start();
                const bool done = analyserTurn ? analyse() : load();
                const double ms = double(timer.nsecsElapsed()) / 1e6;
                if (!done) {
                    state.SkipWithError(analyserTurn ? "the script was refused" : "sqlite3 did not load the script");
                    return;
                }
                (analyserTurn ? analyserMs : sqlite3Ms).push_back(ms);
            }
        }
        ++round;
    }
    const double analyser = Median(analyserMs);
    const double loaded = Median(sqlite3Ms);
    state.counters["analyser_ms"] = analyser;
    state.counters["sqlite3_ms"] = loaded;
    state.counters["ratio"] = loaded / analyser;
}
BENCHMARK(BM_RetroVersusSqlite3)->Iterations(9)->UseRealTime()->Unit(benchmark::kMillisecond);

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
