// The logical model of one generation job: entity tables in passes, association tables
// and their keys, the checks; on generated models with associations of every leg kind.
#include <benchmark/benchmark.h>


#include <memory>
#include <vector>

#include "mld/derivation.h"
#include "mld/mld_context.h"
#include "mld/sql_types.h"
#include "model/generation_job.h"
#include "model/services/document_services.h"
#include "model/services/generation_launcher.h"
#include "support/generated_mcd.h"

namespace {

// Keeps the job a change notification hands over.
class KeepJob : public GenerationLauncher {
public:
    void Launch(std::unique_ptr<GenerationJob> job) override { last = std::move(job); }
    void StopAndWait(CZizarirDoc*) override {}
    std::unique_ptr<GenerationJob> last;
};

// Beside the generated model's kinds: fictive entities folded into association tables,
// correspondence tables with a (0,1) leg, CIF-targeted legs and free cardinalities.
void AddOtherLegKinds(CZizarirDoc& doc)
{
    std::vector<CDrawEntite*> entities;
    for (CDrawObj* e : doc.m_objets)
        if (auto* entity = dynamic_cast<CDrawEntite*>(e))
            entities.push_back(entity);
    const int count = int(entities.size());
    int next = 2 * count;
    for (int i = 0; i + 2 < count; i += 7) {
        CDrawEntite* day = bench_model::AddEntity(doc, next);
        day->m_bFictive = 1;
        // A fictive class keeps only its identifier.
        for (int k = 1; k < day->m_pCorps->lstParametres.size(); ++k)
            day->m_pCorps->lstParametres[k]->bIdentifiant = 1;
        CDrawRelation* r = bench_model::AddAssociation(doc, next++);
        bench_model::AddLeg(doc, entities[i], r, CARD_0_N, 0, 0, 1);
        bench_model::AddLeg(doc, day, r, CARD_0_N, 0, 0, 2);
    }
    for (int i = 3; i + 1 < count; i += 11) {
        CDrawRelation* r = bench_model::AddAssociation(doc, next++);
        r->bTableCorrespondance = 1;
        bench_model::AddLeg(doc, entities[i], r, CARD_0_1);
        bench_model::AddLeg(doc, entities[i + 1], r, CARD_1_1);
    }
    for (int i = 5; i + 2 < count; i += 13) {
        CDrawRelation* r = bench_model::AddAssociation(doc, next++);
        bench_model::AddLeg(doc, entities[i], r, CARD_0_N, 0, 0, 1);
        bench_model::AddLeg(doc, entities[i + 1], r, CARD_LIBRE, 0, 0, 2);
        CDrawArc* targeted = bench_model::AddLeg(doc, entities[i + 2], r, CARD_1_N, 0, 0, 3);
        for (CUnParametre* item : targeted->m_pCorps->lstParametres)
            if (item->nGenre == PARAM_CARDINALITE)
                item->bEntiteCibleeCif = 1;
    }
    for (CDrawObj* e : doc.m_objets)
        e->RegisterLinks(true);
}

void BM_DeriveLogicalModel(benchmark::State& state)
{
    KeepJob launcher;
    DocumentServices services;
    services.generation = &launcher;
    CZizarirDoc doc(services);
    doc.m_settings.FormatSGBD = SGBD_POSTGRESQL;
    bench_model::Generate(doc, int(state.range(0)));
    AddOtherLegKinds(doc);
    doc.Checkpoint(true, false);
    const GenerationJob& job = *launcher.last;

    std::size_t tables = 0;
    int errors = 0;
    std::unique_ptr<MldContext> mld;
    for (auto _ : state) {
        // A job derives its clones once: start each round from cold caches. The model of
        // the round before is freed here too: the writers read it before a job frees it.
        state.PauseTiming();
        mld = std::make_unique<MldContext>();
        for (CDrawObj* e : job.snapshot->m_objets)
            e->InvalidateCaches();
        state.ResumeTiming();
        errors = DeriveLogicalModel(job, *mld).nErreurs;
        tables = mld->lstTables.size();
        benchmark::DoNotOptimize(mld->lstTables.data());
    }
    state.counters["tables"] = double(tables);
    state.counters["errors"] = errors;
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_DeriveLogicalModel)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
