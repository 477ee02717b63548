// Reverse engineering into the model: a script analysed and its conceptual model built in a
// new document, for the three 2,000-table sample scripts (target: under 500 ms each), and
// the growth with the number of tables (target: linear). Then the generation job of the
// models so built, whose tables receive their keys along chains of foreign keys. Last, a
// 50 MB dump of rows, one INSERT each, read from its bytes to its model and its undo step
// (target: under 15 s, under 600 MB more memory), and a 50 MB dump in mysqldump's own layout,
// its rows in lines of 1 MB (target: under 5 s, under 600 MB more memory).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>

#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "sql_rules/sql_types.h"
#include "model/generation_job.h"
#include "model/services/document_services.h"
#include "common/script_decoding.h"
#include "common/text_helpers.h"
#include "common/text_measurer.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "retro/analyseur_ldd.h"
#include "retro/generation_mcd.h"
#include "support/keep_job.h"
#include "support/process_memory.h"

namespace {

QString ReadSample(const char* relativePath)
{
    QFile file(QStringLiteral(ZIZARIR_SHARED_DIR "/sql-samples/") + QLatin1String(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

double ThreadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A document as the dialog's owner makes it. The generation job its model ends with is
// handed to `launcher`: the program runs and drops it on a worker thread.
std::unique_ptr<CZizarirDoc> NewDocument(int sgbd, const char* quotes, ViewContext& view, KeepJob& launcher)
{
    DocumentServices services;
    services.generation = &launcher;
    auto doc = std::make_unique<CZizarirDoc>(services);
    doc->ResetSettings();
    doc->m_settings.FormatSGBD = sgbd;
    doc->SetCaracteresProtection(QString::fromLatin1(quotes));
    doc->AttachView(&view);
    return doc;
}

bool BuildModel(CZizarirDoc& doc, ViewContext& view, const QString& script)
{
    CAnalyseurLDD analyser(script, doc.m_settings, doc.m_sgbdPerso);
    if (!analyser.Run())
        return false;
    McdBuilder builder(doc, &view);
    GenerateMcd(analyser, builder);
    return true;
}

// The first model of a process touches its memory for the first time (a page fault costs
// tens of microseconds on a virtual machine); the models after it reuse what it freed. The
// first round, once the freed memory is given back, is timed apart (first_ms wall,
// first_cpu_ms, first_faults); the timed rounds are those after it. One document per
// round, made and dropped outside the timing.
void ScriptToModel(benchmark::State& state, const QString& script, int sgbd, const char* quotes)
{
    bench_memory::ReleaseFreedMemory();
    double firstMs = 0, firstCpuMs = 0;
    long firstFaults = 0;
    {
        KeepJob launcher;
        ViewContext view;
        auto doc = NewDocument(sgbd, quotes, view, launcher);
        const auto start = std::chrono::steady_clock::now();
        const double cpu = ThreadCpuMs();
        const long faults = bench_memory::MinorPageFaults();
        if (!BuildModel(*doc, view, script)) {
            state.SkipWithError("the script was refused");
            return;
        }
        firstFaults = bench_memory::MinorPageFaults() - faults;
        firstCpuMs = ThreadCpuMs() - cpu;
        firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        doc->DetachView(&view);
    }
    std::size_t elements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KeepJob launcher;
        ViewContext view;
        auto doc = NewDocument(sgbd, quotes, view, launcher);
        state.ResumeTiming();
        BuildModel(*doc, view, script);
        state.PauseTiming();
        elements = std::size_t(doc->m_objets.size());
        doc->DetachView(&view);
        launcher.last.reset();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["elements"] = double(elements);
    state.counters["first_ms"] = firstMs;
    state.counters["first_cpu_ms"] = firstCpuMs;
    state.counters["first_faults"] = double(firstFaults);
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

// n tables, each with a key, three columns and a foreign key to the table before it,
// optional or mandatory.
QString ChainScript(int tables, bool mandatory = false)
{
    QString script;
    for (int t = 1; t <= tables; ++t) {
        script += QStringLiteral("CREATE TABLE t%1 (id INT NOT NULL, prev_id INT%2, code VARCHAR(20) NOT NULL,"
                                 " amount DECIMAL(12,2), PRIMARY KEY (id)")
                      .arg(t)
                      .arg(mandatory ? QStringLiteral(" NOT NULL") : QString());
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

// The generation job of a model built from a script, outside the timing; each round
// starts from cold caches, as a job's fresh clones do.
void ModelJob(benchmark::State& state, const QString& script, int sgbd, const char* quotes)
{
    KeepJob launcher;
    ViewContext view;
    const auto doc = NewDocument(sgbd, quotes, view, launcher);
    const bool built = BuildModel(*doc, view, script);
    doc->DetachView(&view);
    if (!built) {
        state.SkipWithError("the script was refused");
        return;
    }
    if (!launcher.last) {
        state.SkipWithError("no generation job");
        return;
    }
    const GenerationJob& job = *launcher.last;
    const std::atomic<quint64> newest{job.id};
    const std::atomic<bool> closing{false};
    const StopToken stop(newest, closing, job.id, false);
    qsizetype chars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (CDrawObj* e : job.Snapshot()->m_objets)
            e->InvalidateCaches();
        state.ResumeTiming();
        const GenerationResult result = RunGenerationJob(job, stop);
        chars = result.sql.Text().size();
        benchmark::DoNotOptimize(result.sql.Text().data());
    }
    state.counters["sql_chars"] = double(chars);
}

void SampleJob(benchmark::State& state, const char* file, int sgbd, const char* quotes)
{
    const QString script = ReadSample(file);
    if (script.isEmpty()) {
        state.SkipWithError("shared sample scripts absent");
        return;
    }
    ModelJob(state, script, sgbd, quotes);
}

void BM_RetroModelJobPostgreSql(benchmark::State& state)
{
    SampleJob(state, "postgresql/synthetic_2000.sql", SGBD_POSTGRESQL, "\"");
}
BENCHMARK(BM_RetroModelJobPostgreSql)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RetroModelJobSqlite(benchmark::State& state)
{
    SampleJob(state, "sqlite/synthetic_2000.sql", SGBD_SQLITE, "\"");
}
BENCHMARK(BM_RetroModelJobSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);

// Each table receives the key of the one before it over a mandatory leg.
void BM_RetroModelJobGrowth(benchmark::State& state)
{
    ModelJob(state, ChainScript(int(state.range(0)), true), SGBD_POSTGRESQL, "\"");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RetroModelJobGrowth)
    ->RangeMultiplier(2)
    ->Range(250, 2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Complexity(benchmark::oN);

// A dump as pg_dump --inserts or mysqldump --skip-extended-insert writes one: a small
// schema, then its rows, one INSERT statement each; 417,866 statements, about 50 MB.
QByteArray LargeDump()
{
    QByteArray dump;
    dump.reserve(52 << 20);
    dump += "-- Dump of the orders database\n"
            "CREATE TABLE client (id INT NOT NULL, nom VARCHAR(80) NOT NULL, ville VARCHAR(60), PRIMARY KEY (id));\n"
            "CREATE TABLE commande (id INT NOT NULL, client_id INT NOT NULL, montant DECIMAL(10,2),"
            " note VARCHAR(200), PRIMARY KEY (id), FOREIGN KEY (client_id) REFERENCES client (id));\n";
    for (int i = 0; i < 417866; ++i) {
        if (i % 4 == 0)
            dump += QStringLiteral("INSERT INTO client (id, nom, ville) VALUES (%1, 'Client numéro %1, dit ''le %1''',"
                                   " 'Ville %2');\n")
                        .arg(i)
                        .arg(i % 977)
                        .toUtf8();
        else
            dump += QStringLiteral("INSERT INTO commande (id, client_id, montant, note) VALUES (%1, %2, %3.%4,"
                                   " 'Commande %1 du client, livrée');\n")
                        .arg(i)
                        .arg(i - i % 4)
                        .arg(i % 10000)
                        .arg(i % 100, 2, 10, QLatin1Char('0'))
                        .toUtf8();
    }
    return dump;
}

// A dump as mysqldump writes one by default: back quotes, version comments, and the rows of
// each table in extended INSERT statements of about 1 MB, one line each (51 lines, about
// 50 MB), whose strings escape their apostrophes with a backslash.
QByteArray ExtendedInsertDump()
{
    QByteArray dump;
    dump.reserve(52 << 20);
    dump += "-- MySQL dump 10.13  Distrib 8.0.36, for Linux (x86_64)\n"
            "--\n-- Host: localhost    Database: orders\n"
            "-- ------------------------------------------------------\n\n"
            "/*!40101 SET NAMES utf8mb4 */;\n"
            "/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;\n\n"
            "DROP TABLE IF EXISTS `client`;\n"
            "CREATE TABLE `client` (\n  `id` int NOT NULL,\n  `nom` varchar(80) NOT NULL,\n"
            "  `ville` varchar(60) DEFAULT NULL,\n  PRIMARY KEY (`id`)\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n\n"
            "DROP TABLE IF EXISTS `commande`;\n"
            "CREATE TABLE `commande` (\n  `id` int NOT NULL,\n  `client_id` int NOT NULL,\n"
            "  `montant` decimal(10,2) DEFAULT NULL,\n  `note` varchar(200) DEFAULT NULL,\n  PRIMARY KEY (`id`),\n"
            "  KEY `fk_commande_client` (`client_id`),\n"
            "  CONSTRAINT `fk_commande_client` FOREIGN KEY (`client_id`) REFERENCES `client` (`id`)\n"
            ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n\n";
    constexpr qsizetype kLine = 1000000;
    const auto rows = [&dump](const char* table, int lines, const std::function<QByteArray(int)>& row) {
        dump += QByteArray("LOCK TABLES `") + table + "` WRITE;\n/*!40000 ALTER TABLE `" + table + "` DISABLE KEYS */;\n";
        int i = 0;
        for (int line = 0; line < lines; ++line) {
            const qsizetype start = dump.size();
            dump += QByteArray("INSERT INTO `") + table + "` VALUES ";
            for (bool first = true; dump.size() - start < kLine; first = false, ++i) {
                if (!first)
                    dump += ',';
                dump += row(i);
            }
            dump += ";\n";
        }
        dump += QByteArray("/*!40000 ALTER TABLE `") + table + "` ENABLE KEYS */;\nUNLOCK TABLES;\n\n";
    };
    rows("client", 13, [](int i) {
        return QStringLiteral("(%1,'Client numéro %1, dit \\'le %1\\'','Ville %2\\\\Nord')").arg(i).arg(i % 977).toUtf8();
    });
    rows("commande", 38, [](int i) {
        return QStringLiteral("(%1,%2,%3.%4,'Commande %1 du client, livrée')")
            .arg(i)
            .arg(i / 4)
            .arg(i % 10000)
            .arg(i % 100, 2, 10, QLatin1Char('0'))
            .toUtf8();
    });
    dump += "/*!40014 SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS */;\n";
    return dump;
}

// What the progress window is told: the longest stretch without news, once it is open.
class ProgressGaps : public RetroProgress {
public:
    void Open(const QString&) override { Mark(); }
    void SetLabel(int, const QString&) override { Mark(); }
    void SetTotal(int, qint64) override { Mark(); }
    void SetValue(int, qint64) override { Mark(); }
    double LongestGapMs() const { return m_longest; }

private:
    void Mark()
    {
        if (m_clock.isValid())
            m_longest = std::max(m_longest, double(m_clock.nsecsElapsed()) / 1e6);
        m_clock.start();
    }
    QElapsedTimer m_clock;
    double m_longest = 0;
};

// A window that measures its texts with the fonts, as the diagram view does.
class FontView : public ViewContext, public TextMeasuringView {
public:
    FontView() { m_bAfficherRubrique = 1; }
    const TextMeasurer& GetTextMeasurer() const override { return measurer; }
    QtTextMeasurer measurer;
};

// From the file's bytes to the model: the text decoded as the import does, analysed, the
// model built with its undo step. Counters: the dump's size, the statements left
// untreated, the peak of the resident memory above what the process held before, and the
// longest time the progress window went without news.
void RunDump(benchmark::State& state, const QByteArray& bytes, int sgbd, const char* quotes)
{
    double extraMiB = 0;
    qsizetype untreated = 0;
    double gapMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        KeepJob launcher;
        FontView view;
        auto doc = NewDocument(sgbd, quotes, view, launcher);
        bench_memory::ResetPeakResident();
        const double before = bench_memory::ResidentMiB();
        ProgressGaps progress;
        state.ResumeTiming();
        const QString script = ToCrLfLineEnds(DecodeScriptBytes(bytes).text);
        CAnalyseurLDD analyser(script, doc->m_settings, doc->m_sgbdPerso);
        analyser.SetProgress(&progress);
        if (!analyser.Run()) {
            state.SkipWithError("the dump was refused");
            return;
        }
        doc->m_strScriptRetro = script;
        doc->RequestCommit(CZizarirDoc::Commit::Snapshot);
        {
            McdBuilder builder(*doc, &view);
            GenerateMcd(analyser, builder, &progress);
        }
        QCoreApplication::processEvents();
        state.PauseTiming();
        gapMs = progress.LongestGapMs();
        untreated = analyser.strNonTraite.count(QStringLiteral("INSERT INTO"));
        extraMiB = bench_memory::PeakResidentMiB() - before;
        doc->DetachView(&view);
        launcher.last.reset();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["mb"] = double(bytes.size()) / 1e6;
    state.counters["untreated_inserts"] = double(untreated);
    state.counters["extra_peak_mib"] = extraMiB;
    state.counters["longest_progress_gap_ms"] = gapMs;
}

void BM_RetroLargeDump(benchmark::State& state)
{
    RunDump(state, LargeDump(), SGBD_POSTGRESQL, "\"");
}
BENCHMARK(BM_RetroLargeDump)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Target: under 5 s, under 600 MB more memory, the progress window told where the reading
// stands at least every half second.
void BM_RetroExtendedInsertDump(benchmark::State& state)
{
    RunDump(state, ExtendedInsertDump(), SGBD_MYSQL, "`");
}
BENCHMARK(BM_RetroExtendedInsertDump)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
