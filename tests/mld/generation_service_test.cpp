#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSemaphore>
#include <QThread>

#include "mld/generation_service.h"
#include "platform/program_idle.h"
#include "support/fake_services.h"
#include "support/pump_events.h"
#include "support/test_elements.h"

namespace {

std::unique_ptr<GenerationJob> Job(quint64 id, const QString& sqlPath = {})
{
    auto job = std::make_unique<GenerationJob>();
    job->id = id;
    job->number = int(id);
    job->sqlPath = sqlPath;
    job->SetSnapshot(std::make_unique<CZizarirDoc>());
    return job;
}

// A runner that holds job 1 until released, and names each result after its job.
struct HeldRunner {
    QSemaphore started;
    QSemaphore release;
    std::atomic<bool> sawStop{false};

    GenerationResult operator()(const GenerationJob& job, const StopToken& stop)
    {
        if (job.id == 1) {
            started.release();
            while (!release.tryAcquire(1, 5)) {
                if (stop.StopRequested()) {
                    sawStop = true;
                    break;
                }
            }
        }
        GenerationResult result;
        result.mld.Append(1, QStringLiteral("job %1").arg(job.id));
        if (!job.sqlPath.isEmpty())
            result.exportMessage = QStringLiteral("exported %1").arg(job.id);
        return result;
    }
};

} // namespace

TEST(GenerationService, ANewerJobSupersedesAnOlderOneHeldBack)
{
    HeldRunner runner;
    QStringList applied;
    GenerationService service([&](const GenerationJob& j, const StopToken& s) { return runner(j, s); },
                              [&](GenerationResult& r) { applied.append(r.mld.Text()); });
    service.Launch(Job(1));
    ASSERT_TRUE(runner.started.tryAcquire(1, 5000));
    service.Launch(Job(2));
    PumpUntil([&] { return service.RunningCount() == 0; });
    EXPECT_TRUE(runner.sawStop.load());
    EXPECT_EQ(applied, QStringList{QStringLiteral("job 2")});
}

TEST(GenerationService, ClosingStopsRunningJobsAndNothingIsAppliedAfter)
{
    HeldRunner runner;
    int applied = 0;
    GenerationService service([&](const GenerationJob& j, const StopToken& s) { return runner(j, s); },
                              [&](GenerationResult&) { ++applied; });
    service.Launch(Job(1));
    ASSERT_TRUE(runner.started.tryAcquire(1, 5000));
    service.StopAndWait(nullptr); // must not wait for the release: the job sees the stop
    EXPECT_EQ(service.RunningCount(), 0);
    service.Launch(Job(3));       // refused once closed
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(applied, 0);
}

// Memory freed by the jobs is given back once the whole program is idle, off the
// user-interface thread: once after its jobs, never while a job of any document runs, nor
// while input keeps coming.
TEST(GenerationService, IdleWorkWaitsUntilTheProgramIsIdle)
{
    using namespace std::chrono_literals;
    ProgramIdle& programIdle = ProgramIdle::Instance();
    const struct Delay {
        ProgramIdle& idle;
        std::chrono::milliseconds before = idle.Delay();
        ~Delay() { idle.SetDelay(before); }
    } restore{programIdle};
    programIdle.SetDelay(200ms);
    HeldRunner runner;
    const auto run = [&](const GenerationJob& j, const StopToken& s) { return runner(j, s); };
    QStringList applied;
    GenerationService service(run, [&](GenerationResult& r) { applied.append(r.mld.Text()); });
    // Another document's service.
    GenerationService other(run, [&](GenerationResult& r) { applied.append(r.mld.Text()); });
    const QThread* interfaceThread = QThread::currentThread();
    std::atomic<int> idleRuns{0};
    std::atomic<int> otherIdleRuns{0};
    std::atomic<bool> offInterfaceThread{true};
    service.SetIdleWork([&] {
        offInterfaceThread = offInterfaceThread && QThread::currentThread() != interfaceThread;
        ++idleRuns;
    });
    other.SetIdleWork([&] { ++otherIdleRuns; });
    int done = 0;
    QObject::connect(&service, &GenerationService::idleWorkDone, [&] { ++done; });
    // Told first, on the interface thread, so that what is kept for the next edit is given
    // back with the rest.
    QList<int> runsWhenStarting;
    QObject::connect(&service, &GenerationService::idleWorkStarting, [&] {
        EXPECT_EQ(QThread::currentThread(), interfaceThread);
        runsWhenStarting.append(idleRuns.load());
    });

    service.Launch(Job(2));
    ASSERT_TRUE(PumpUntil([&] { return applied.size() == 1; }));
    EXPECT_EQ(idleRuns.load(), 0); // not at once
    // A job of the other document launched within the moment: nothing runs as long as it does.
    other.Launch(Job(1));
    ASSERT_TRUE(runner.started.tryAcquire(1, 5000));
    PumpUntil([] { return false; }, 600);
    EXPECT_EQ(idleRuns.load(), 0);
    runner.release.release();
    ASSERT_TRUE(PumpUntil([&] { return applied.size() == 2; }));
    // Keys pressed every 100 ms, for three times the delay: the program is not idle.
    QObject receiver;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::sendEvent(&receiver, &key);
        PumpUntil([] { return false; }, 100);
    }
    EXPECT_EQ(idleRuns.load(), 0);
    ASSERT_TRUE(PumpUntil([&] { return done == 1 && otherIdleRuns.load() == 1; }));
    EXPECT_EQ(applied, (QStringList{QStringLiteral("job 2"), QStringLiteral("job 1")}));
    EXPECT_EQ(idleRuns.load(), 1);
    EXPECT_EQ(runsWhenStarting, QList<int>{0});
    EXPECT_TRUE(offInterfaceThread.load());
    // Without work since, input does not bring it back.
    QCoreApplication::sendEvent(&receiver, &key);
    PumpUntil([] { return false; }, 600);
    EXPECT_EQ(idleRuns.load(), 1);
    // Once closed, no more.
    service.Launch(Job(3));
    service.StopAndWait(nullptr);
    PumpUntil([] { return false; }, 600);
    EXPECT_EQ(idleRuns.load(), 1);
}

TEST(GenerationService, AnExportIsNotStoppedByANewerEdit)
{
    HeldRunner runner;
    QStringList exports;
    QStringList panes;
    GenerationService service([&](const GenerationJob& j, const StopToken& s) { return runner(j, s); },
                              [&](GenerationResult& r) {
                                  if (!r.exportMessage.isEmpty())
                                      exports.append(r.exportMessage);
                                  if (!r.stopped)
                                      panes.append(r.mld.Text());
                              });
    service.Launch(Job(1, QStringLiteral("/tmp/script.sql")));
    ASSERT_TRUE(runner.started.tryAcquire(1, 5000));
    service.Launch(Job(2));
    PumpUntil([&] { return !panes.isEmpty(); });
    runner.release.release();
    PumpUntil([&] { return service.RunningCount() == 0; });
    EXPECT_EQ(exports, QStringList{QStringLiteral("exported 1")});
    EXPECT_EQ(panes, QStringList{QStringLiteral("job 2")});
}

TEST(GenerationService, ResultsReachTheDocumentByElementIdentifier)
{
    RegisterTestElements();
    TestDocument t;
    TestElement* gone = AddNamedElement(t.doc, DrawKind::Entite, QStringLiteral("Parti"));
    TestElement* client = AddNamedElement(t.doc, DrawKind::Entite, QStringLiteral("Client"));
    TestElement* other = AddNamedElement(t.doc, DrawKind::Entite, QStringLiteral("Produit"));
    const int goneId = gone->m_nId;
    const qsizetype gonePlace = t.doc.m_objets.indexOf(gone);
    const qsizetype clientPlaceBefore = t.doc.m_objets.indexOf(client);
    t.doc.RemoveObject(nullptr, gone, true);
    const qsizetype clientPlace = t.doc.m_objets.indexOf(client);
    const qsizetype otherPlace = t.doc.m_objets.indexOf(other);
    ASSERT_NE(t.doc.m_objets.value(gonePlace), nullptr); // another element stands there now

    // Where the job saw the element: the right place, its place before an element ahead of
    // it left, one another element holds now, none at all, or past the end of the list. The
    // rows reach "Client" each time.
    ASSERT_NE(clientPlaceBefore, clientPlace);
    const struct {
        const char* name;
        qsizetype hint;
    } hints[] = {{"right", clientPlace}, {"before", clientPlaceBefore}, {"another", otherPlace}, {"none", -1}, {"past", 9999}};
    int shown = 0;
    for (const auto& hint : hints) {
        SCOPED_TRACE(hint.name);
        GenerationResult result;
        result.errorCount = 2;
        result.mld.Append(1, QStringLiteral("Client = (id);"));
        DerivedRows rows(client->m_nId);
        rows.place = hint.hint;
        auto* row = new CUnParametre;
        row->strNom = QString::fromLatin1(hint.name);
        rows.before.append(row);
        result.rows.push_back(std::move(rows));
        // The rows of an element gone since are dropped, even where its place is taken.
        DerivedRows orphan(goneId);
        orphan.place = gonePlace;
        orphan.before.append(new CUnParametre);
        orphan.after.append(new CUnParametre);
        result.rows.push_back(std::move(orphan));

        ApplyGenerationResult(t.doc, result);
        EXPECT_EQ(t.doc.m_nErreursMLD.load(), 2);
        ASSERT_EQ(client->m_pCorps->lstAvantMld.size(), 1);
        EXPECT_EQ(client->m_pCorps->lstAvantMld.first()->strNom, QString::fromLatin1(hint.name));
        EXPECT_TRUE(client->m_pCorps->lstApresMld.isEmpty());
        EXPECT_TRUE(other->m_pCorps->lstAvantMld.isEmpty());
        EXPECT_TRUE(other->m_pCorps->lstApresMld.isEmpty());
        EXPECT_EQ(t.output.shown, ++shown);
        EXPECT_EQ(t.output.lastMld.Text(), QStringLiteral("Client = (id);"));
    }
}

TEST(GenerationService, CheckpointJobsRunThroughTheService)
{
    RegisterTestElements();
    std::vector<int> cloneCounts;
    int applied = 0;
    auto service = std::make_unique<GenerationService>(
        [&](const GenerationJob& job, const StopToken&) {
            GenerationResult r;
            r.errorCount = int(job.Snapshot()->m_objets.size());
            return r;
        },
        [&](GenerationResult& r) {
            cloneCounts.push_back(r.errorCount);
            ++applied;
        });
    DocumentServices services;
    services.generation = service.get();
    CZizarirDoc doc(services);
    AddNamedElement(doc, DrawKind::Entite, QStringLiteral("Client"));
    doc.CommitEdit(CZizarirDoc::Commit::Regenerate);
    PumpUntil([&] { return applied == 1; });
    ASSERT_EQ(cloneCounts.size(), 1u);
    EXPECT_EQ(cloneCounts[0], 4); // the entity and its three texts
    doc.PreCloseFrame(nullptr);
}
