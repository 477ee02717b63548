#pragma once
// Runs a document's generation jobs on worker threads at the lowest priority. Only the
// newest job counts: an older one stops at its next checkpoint and nothing of it is
// applied. Results reach the user-interface thread by a queued call and are applied there
// only while their job is still the newest and the document is open. An export job is not
// stopped by a newer edit, only by the document closing. Once no job has run for a moment,
// the memory the jobs freed is given back to the system, on a worker thread.
#include <QObject>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "mld/generation_result.h"
#include "model/services/generation_launcher.h"
#include "platform/program_idle.h"

class QThread;

// What a running job asks at each checkpoint.
class StopToken {
public:
    StopToken(const std::atomic<quint64>& newest, const std::atomic<bool>& closing, quint64 jobId, bool isExport)
        : m_newest(newest), m_closing(closing), m_jobId(jobId), m_isExport(isExport)
    {
    }

    bool StopRequested() const
    {
        return m_closing.load() || (!m_isExport && m_newest.load() != m_jobId);
    }

private:
    const std::atomic<quint64>& m_newest;
    const std::atomic<bool>& m_closing;
    quint64 m_jobId;
    bool m_isExport;
};

class GenerationService : public QObject, public GenerationLauncher {
    Q_OBJECT
public:
    // Turns a job into its result; runs on a worker thread and must check the token.
    using Runner = std::function<GenerationResult(const GenerationJob&, const StopToken&)>;
    // Applies a current result; runs on the user-interface thread.
    using Apply = std::function<void(GenerationResult&)>;

    GenerationService(Runner runner, Apply apply, QObject* parent = nullptr);
    ~GenerationService() override;

    void Launch(std::unique_ptr<GenerationJob> job) override;
    // Stops every job at its next checkpoint and waits for all of them; nothing is applied
    // afterwards, and later launches are refused.
    void StopAndWait(CZizarirDoc* doc) override;

    int RunningCount() const { return m_running.load(); }

    // What runs, on a worker thread at the lowest priority, when the program is idle
    // (ProgramIdle) and no job of this service runs: by default the freed memory given back.
    void SetIdleWork(std::function<void()> work);

Q_SIGNALS:
    // The idle work is about to start, on the user-interface thread: what is kept only for
    // the next edit may be given back with it.
    void idleWorkStarting();
    // The idle work has ended.
    void idleWorkDone();

private:
    void Deliver(const std::shared_ptr<GenerationResult>& result);
    // Applies a result that is still wanted; true when it went to the panes.
    bool ShowResult(GenerationResult& result);
    void Reap(QThread* thread);
    void StartIdleWork();

    Runner m_runner;
    Apply m_apply;
    std::atomic<quint64> m_newest{0};
    std::atomic<bool> m_closing{false};
    std::atomic<int> m_running{0};
    std::vector<std::unique_ptr<QThread>> m_threads;
    // What the panes show after the last result applied: a job reads it to build the
    // documents of a result they would lay out whole.
    std::shared_ptr<const ShownOutputs> m_shown;
    std::function<void()> m_idleWork;
    QPointer<ProgramIdle> m_programIdle;
    std::unique_ptr<QThread> m_idleThread;
};

// Applies a result to its document: the message of its export (shown even when the result
// is otherwise dropped as superseded), the error indicator, each element's derived rows
// (elements are found by identifier; rows of elements gone since are dropped), the zooms of
// the output panes brought back into range, the output panes and a refresh of the windows.
void ApplyGenerationResult(CZizarirDoc& doc, GenerationResult& result);
