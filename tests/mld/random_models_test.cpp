// Models a user may well draw, made at random: entities with and without identifiers,
// associations of two to four legs of every cardinality, relative identifiers (cycles
// included), claimed keys, roles, CIFs and inheritance nodes. Each is derived through the
// whole job for every system: nothing crashes or hangs, a model the MLD finds sound gets a
// script with one CREATE TABLE per table of the MLD, and the pane's script, which the job
// writes table by table beside the textual MLD, is the script an export writes.
#include "derivation_fixture.h"

#include <QRegularExpression>

#include <atomic>
#include <random>

#include "mcd/draw_heritage.h"
#include "mld/derivation.h"
#include "mld/generation_runner.h"
#include "mld/generation_service.h"
#include "tables/mld_context.h"
#include "mld/sql_script_writer.h"
#include "sql_rules/sql_types.h"
#include "mld/sql_write_context.h"
#include "model/generation_job.h"
#include "mcd/draw_arc_heritage.h"

namespace {

class RandomModelsTest : public DerivationTest {
protected:
    int Below(int bound) { return int(random() % quint32(bound)); }

    void MakeModel()
    {
        QList<CDrawEntite*> entities;
        const int entityCount = 2 + Below(6);
        for (int i = 0; i < entityCount; ++i) {
            // Most entities have an identifier, some two, a few none.
            const int ids = Below(10) == 0 ? 0 : 1 + (Below(5) == 0);
            CDrawEntite* e = Entity(QStringLiteral("E%1").arg(i));
            for (int k = 0; k < ids; ++k)
                Attribute(e, QStringLiteral("id%1_%2").arg(i).arg(k), 1);
            Attribute(e, QStringLiteral("a%1").arg(i));
            entities.append(e);
        }
        const int associationCount = 1 + Below(6);
        for (int i = 0; i < associationCount; ++i) {
            CDrawRelation* r = Association(QStringLiteral("R%1").arg(i));
            if (Below(3) == 0)
                Attribute(r, QStringLiteral("r%1").arg(i));
            const int legs = 2 + (Below(4) == 0 ? 1 + Below(2) : 0);
            QList<CDrawEntite*> ends;
            for (int k = 0; k < legs; ++k) {
                CDrawEntite* end = entities[Below(int(entities.size()))]; // reflexive legs too
                ends.append(end);
                CDrawArc* leg = Leg(end, r, Below(5), 1 + Below(3));
                CUnParametre* card = Card(leg);
                if (card->nCardinalite == CARD_1_1 && Below(3) == 0)
                    card->bIdentifiantRelatif = 1;
                if (card->nCardinalite == CARD_LIBRE) {
                    card->strCardMin = QString::number(Below(3));
                    card->strCardMax = Below(2) ? QStringLiteral("n") : QString::number(1 + Below(4));
                }
                if (card->nCardinalite == CARD_0_1 && Below(2) == 0)
                    leg->SetRecupCle(1);
                if (Below(4) == 0)
                    Role(leg, QStringLiteral("role%1").arg(k));
            }
            if (legs > 2 && Below(2) == 0)
                Cif(r, {ends[0], ends[1]}, {ends[2]});
        }
        if (entities.size() >= 3 && Below(3) == 0) {
            auto* node = Add(new CDrawHeritage(&doc, CPoint(700, 100)), QStringLiteral("H"));
            node->BuildParameters();
            LinkNodes<CDrawArcHeritage>(entities[0], node)->SetSurtype(1);
            LinkNodes<CDrawArcHeritage>(entities[1], node);
            if (Below(2) == 0)
                LinkNodes<CDrawArcHeritage>(entities[2], node);
        }
    }

    // The one job of a regenerating commit, reading the undo state the commit writes or
    // copying the model; null when the commit did not hand over exactly one.
    std::unique_ptr<GenerationJob> CommitJob(bool fromState)
    {
        t.launcher.jobs.clear();
        if (fromState)
            doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
        else
            doc.Regenerate();
        if (t.launcher.jobs.size() != 1)
            return nullptr;
        std::unique_ptr<GenerationJob> job = std::move(t.launcher.jobs.front());
        t.launcher.jobs.clear();
        return job;
    }
    // Runs a job as the newest, as its worker does.
    GenerationResult Run(const GenerationJob& job)
    {
        newest.store(job.id);
        return RunGenerationJob(job, StopToken(newest, closing, job.id, false));
    }

    std::mt19937 random{20261212};
    std::atomic<quint64> newest{0};
    std::atomic<bool> closing{false};
};

TEST_F(RandomModelsTest, DeriveForEverySystemWithoutFault)
{
    const int systems[] = {SGBD_ACCESS, SGBD_MYSQL, SGBD_ORACLE, SGBD_POSTGRESQL, SGBD_SQLSERVER,
                           SGBD_SYBASE, SGBD_DB2, SGBD_MARIADB, SGBD_SQLITE, SGBD_PERSO};
    int sound = 0;
    int faulty = 0;
    for (int model = 0; model < 150; ++model) {
        doc.DeleteAllObjects();
        MakeModel();
        const int sgbd = systems[model % std::size(systems)];
        doc.m_settings.FormatSGBD = sgbd;
        // Every comment mode, and complements on every other model.
        doc.m_settings.CommentaireDansScript = model % 4;
        for (int index : {ComplementsScript::DebutScript, ComplementsScript::FinScript, ComplementsScript::AvantTable,
                          ComplementsScript::ApresTable})
            doc.m_complementsScript.SetText(index, model % 2 ? QStringLiteral("-- c%1 [nom_table]").arg(index)
                                                             : QString());
        const std::unique_ptr<GenerationJob> job = CommitJob(true);
        ASSERT_TRUE(job) << model;
        const GenerationResult result = Run(*job);
        ASSERT_FALSE(result.stopped) << model;
        ASSERT_FALSE(result.mld.Text().isEmpty()) << model;
        {
            MldContext mld;
            SqlScriptSettings settings;
            settings.nModeCommentaire = JobCommentMode(*job);
            settings.nErreurs = DeriveLogicalModel(*job, mld).nErreurs;
            settings.complements = job->Snapshot()->m_complementsScript;
            SqlWriteContext whole;
            WriteSqlScript(whole, mld, MldWriteOptions::FromSettings(job->Snapshot()->m_settings, false), settings);
            EXPECT_EQ(result.sql.Text(), whole.txtCreate.Text()) << model;
            EXPECT_EQ(result.sql.Runs(), whole.txtCreate.Runs()) << model;
        }
        if (result.errorCount != 0) {
            ++faulty;
            EXPECT_TRUE(result.sql.Text().startsWith(QStringLiteral("Impossible de générer le script SQL"))) << model;
            continue;
        }
        ++sound;
        // Each table line of the textual MLD has its CREATE TABLE, and nothing else has;
        // the CIFs' and inheritance nodes' lines only carry their checks' warnings.
        QStringList mldTables;
        const QString mldText = result.mld.Text();
        for (const QString& line : mldText.split(QLatin1Char('\n'))) {
            const QString name = line.section(QStringLiteral(" = ("), 0, 0);
            if (line.contains(QStringLiteral(" = (")) && name != QStringLiteral("CIF") && name != QStringLiteral("H"))
                mldTables << name;
        }
        QStringList created;
        static const QRegularExpression createTable(QStringLiteral("CREATE TABLE (\\w+)\\("));
        for (auto it = createTable.globalMatch(result.sql.Text()); it.hasNext();)
            created << it.next().captured(1);
        mldTables.sort();
        created.sort();
        EXPECT_EQ(created, mldTables) << model << "\n" << mldText.toStdString() << "\n" << result.sql.Text().toStdString();
        doc.UndoRedo(true);
    }
    // The mix holds both kinds of models.
    EXPECT_GT(sound, 20);
    EXPECT_GT(faulty, 0);
}

// A regenerating edit hands its job the undo state it just wrote, to read on the job's
// thread; an export copies the model. From the same model the two jobs must hold the same
// elements and give the same MLD, script and rows, external entities and inheritance included.
TEST_F(RandomModelsTest, AJobReadingTheUndoStateIsAJobCopyingTheModel)
{
    struct Outcome {
        QStringList elements;
        QString mld, sql;
        QStringList rows;
    };
    const auto run = [&](bool fromState) {
        const std::unique_ptr<GenerationJob> job = CommitJob(fromState);
        if (!job) {
            ADD_FAILURE() << "no job";
            return Outcome{};
        }
        const GenerationResult result = Run(*job);
        Outcome outcome{{}, result.mld.Text(), result.sql.Text(), {}};
        for (CDrawObj* e : job->Snapshot()->m_objets)
            if (!e->AsText())
                outcome.elements << QStringLiteral("%1 %2 %3").arg(e->GetRuntimeClassName()).arg(e->m_nId).arg(e->IsDerived());
        for (const DerivedRows& rows : result.rows) {
            QStringList texts;
            for (const CPtrListParametre* list : {&rows.before, &rows.after})
                for (const CUnParametre* row : *list)
                    texts << row->strNom;
            outcome.rows << QStringLiteral("%1 @%2: %3").arg(rows.elementId).arg(rows.place).arg(texts.join(u'|'));
        }
        return outcome;
    };
    int external = 0;
    int inherited = 0;
    for (int model = 0; model < 60; ++model) {
        SCOPED_TRACE(model);
        doc.DeleteAllObjects();
        MakeModel();
        for (CDrawObj* e : doc.m_objets) {
            if (auto* entity = dynamic_cast<CDrawEntite*>(e); entity && Below(6) == 0)
                entity->m_bModeleExterne = 1;
            // Half the inheritance nodes push the super-type's attributes down to the sub-types.
            if (auto* node = dynamic_cast<CDrawHeritage*>(e))
                node->bMigration = model % 2;
        }
        doc.m_settings.FormatSGBD = model % 2 ? SGBD_POSTGRESQL : SGBD_MYSQL;
        // A model drawn here is derived once first, as an open or the first edit does: the
        // checks of the first derivation can change what it read (a leg that recovers the key).
        run(false);
        for (CDrawObj* e : doc.m_objets) {
            external += e->IsDerived() ? 1 : 0;
            inherited += e->m_bChaine ? 1 : 0; // chained by a pushed-down inheritance
        }
        const Outcome copied = run(false);
        const Outcome read = run(true);
        ASSERT_FALSE(read.elements.isEmpty());
        EXPECT_EQ(read.elements, copied.elements);
        EXPECT_EQ(read.mld, copied.mld);
        EXPECT_EQ(read.sql, copied.sql);
        EXPECT_EQ(read.rows, copied.rows);
    }
    // The models drawn hold what the reading must derive again.
    EXPECT_GT(external, 5);
    EXPECT_GT(inherited, 5);
}

} // namespace

// A model derived a second time, unchanged, gives what its first derivation gave: the
// checks of the first one start from what the elements hold, not from answers the elements
// cached while the model was drawn (a (0,1) association whose legs were cached before
// their cardinalities were set put its key on the other side the second time).
TEST_F(RandomModelsTest, AModelDerivedAgainUnchangedGivesTheSameResult)
{
    for (int model = 0; model < 60; ++model) {
        SCOPED_TRACE(model);
        doc.DeleteAllObjects();
        MakeModel();
        const auto derive = [&] {
            const std::unique_ptr<GenerationJob> job = CommitJob(true);
            if (!job)
                return QString();
            const GenerationResult result = Run(*job);
            return result.mld.Text() + result.sql.Text();
        };
        const QString first = derive();
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(derive(), first);
    }
}
