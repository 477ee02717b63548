#include "mld/generation_service.h"

#include <QPointer>
#include <QThread>

#include <optional>
#include <semaphore>
#include <utility>

#include "mld/generation_runner.h"
#include "model/draw_texte.h"
#include "model/generation_job.h"
#include "model/output_zoom.h"
#include "model/places_by_number.h"
#include "model/services/output_sink.h"
#include "model/services/user_prompt.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/memory_policy.h"
#include "platform/program_idle.h"

namespace {

// Finds the elements a job's rows name where each stood when the job copied it. A result is
// shown only while its job is the newest, so the list has seldom changed since; when a hint
// misses, the places of the whole list by number, which visit every element, are made once.
class ElementsByHint {
public:
    explicit ElementsByHint(const ObjectList& elements) : m_elements(elements) {}

    CDrawObj* Find(int number, qsizetype hint)
    {
        if (hint >= 0 && hint < m_elements.size() && m_elements[hint]->m_nId == number)
            return m_elements[hint];
        if (!m_places)
            m_places.emplace(m_elements);
        const qsizetype place = m_places->PlaceOf(number);
        return place >= 0 ? m_elements[place] : nullptr;
    }

private:
    const ObjectList& m_elements;
    std::optional<PlacesByNumber> m_places;
};

} // namespace

GenerationService::GenerationService(Runner runner, Apply apply, QObject* parent)
    : QObject(parent)
    , m_runner(std::move(runner))
    , m_apply(std::move(apply))
    , m_idleWork(GiveBackFreedMemory)
{
    auto shown = std::make_shared<ShownOutputs>();
    shown->owner = thread();
    m_shown = std::move(shown);
    m_programIdle = &ProgramIdle::Instance();
    connect(m_programIdle, &ProgramIdle::idle, this, &GenerationService::StartIdleWork);
}

GenerationService::~GenerationService()
{
    StopAndWait(nullptr);
}

void GenerationService::Launch(std::unique_ptr<GenerationJob> job)
{
    if (!job || m_closing.load())
        return; // the job and its clones are freed here
    const bool isExport = !job->xmlPath.isEmpty() || !job->sqlPath.isEmpty();
    if (!isExport || job->id > m_newest.load())
        m_newest.store(job->id);
    if (!isExport)
        job->shownOutputs = m_shown;

    std::shared_ptr<GenerationJob> shared(std::move(job));
    QThread* thread = QThread::create([this, shared, isExport]() mutable {
        const StopToken token(m_newest, m_closing, shared->id, isExport);
        auto result = std::make_shared<GenerationResult>();
        if (!token.StopRequested())
            *result = m_runner(*shared, token);
        result->jobId = shared->id;
        result->jobNumber = shared->number;
        result->isExport = isExport;
        result->stopped = result->stopped || token.StopRequested();
        std::shared_ptr<void> leftovers = std::exchange(result->leftovers, {});
        auto applied = std::make_shared<std::binary_semaphore>(0);
        QMetaObject::invokeMethod(this, [this, result, applied]() {
            Deliver(result);
            applied->release();
        }, Qt::QueuedConnection);
        // What the job built and its copy of the model are freed here, not by the thread
        // that reaps this one, once the result is shown: freed beside the showing, they slow
        // the window's own allocations as it attaches the panes' documents.
        while (!applied->try_acquire_for(std::chrono::milliseconds(50)) && !m_closing.load()) {
        }
        leftovers.reset();
        shared.reset();
    });
    // Reaped once it has ended, after its result was shown (the result is posted first).
    connect(thread, &QThread::finished, this, [this, ended = QPointer<QThread>(thread)]() {
        if (!ended)
            return;
        Reap(ended);
    }, Qt::QueuedConnection);
    m_programIdle->WorkStarted();
    m_running.fetch_add(1);
    m_threads.emplace_back(thread);
    thread->start(QThread::LowestPriority);
}

void GenerationService::Deliver(const std::shared_ptr<GenerationResult>& result)
{
    // Showing a result may show a message, whose loop may close the document and this with it.
    const QPointer<GenerationService> alive(this);
    const bool shown = ShowResult(*result);
    if (!alive)
        return;
    if (shown) {
        // The panes hold their own copies: the result's texts are not needed any more.
        auto outputs = std::make_shared<ShownOutputs>();
        outputs->mld = std::move(result->mld);
        outputs->sql = std::move(result->sql);
        outputs->look = result->look;
        outputs->owner = QObject::thread();
        m_shown = std::move(outputs);
    }
    // The thread may still be freeing its job's copy of the model: the window does not wait
    // for it, the thread is reaped once it has ended (see Launch).
}

bool GenerationService::ShowResult(GenerationResult& result)
{
    if (m_closing.load() || result.stopped)
        return false;
    const bool current = result.jobId == m_newest.load();
    if (!current && !result.isExport)
        return false;
    // Here, on the user-interface thread, the document is still open: the file and its
    // message go together.
    WriteExportFile(result);
    if (!current) {
        // A superseded export still reports what it wrote, but not its panes.
        GenerationResult outcome;
        outcome.jobId = result.jobId;
        outcome.isExport = true;
        outcome.exportMessage = result.exportMessage;
        outcome.exportFailed = result.exportFailed;
        outcome.stopped = true;
        if (m_apply)
            m_apply(outcome);
        return false;
    }
    if (m_apply)
        m_apply(result);
    return true;
}

void GenerationService::Reap(QThread* thread)
{
    for (auto it = m_threads.begin(); it != m_threads.end(); ++it) {
        if (it->get() == thread) {
            (*it)->wait();
            m_threads.erase(it);
            m_running.fetch_sub(1);
            if (m_programIdle)
                m_programIdle->WorkEnded();
            return;
        }
    }
}

void GenerationService::SetIdleWork(std::function<void()> work)
{
    m_idleWork = std::move(work);
}

void GenerationService::StartIdleWork()
{
    if (m_running.load() > 0 || m_closing.load() || !m_idleWork)
        return;
    if (m_idleThread) {
        if (!m_idleThread->isFinished())
            return; // still at the previous round
        m_idleThread->wait();
    }
    Q_EMIT idleWorkStarting();
    m_idleThread.reset(QThread::create(m_idleWork));
    connect(m_idleThread.get(), &QThread::finished, this, &GenerationService::idleWorkDone);
    m_idleThread->start(QThread::LowestPriority);
}

void GenerationService::StopAndWait(CZizarirDoc*)
{
    m_closing.store(true);
    if (m_idleThread)
        m_idleThread->wait();
    for (auto& thread : m_threads) {
        thread->wait();
        if (m_programIdle)
            m_programIdle->WorkEnded();
    }
    m_running.fetch_sub(int(m_threads.size()));
    m_threads.clear();
}

void ApplyGenerationResult(CZizarirDoc& doc, GenerationResult& result)
{
    // An export says how it ended even when a newer edit superseded its panes.
    if (!result.exportMessage.isEmpty()) {
        if (UserPrompt* prompt = doc.Services().prompt)
            prompt->ShowMessage(result.exportMessage,
                                result.exportFailed ? UserPrompt::Icon::Error : UserPrompt::Icon::Information);
    }
    if (result.stopped)
        return;
    doc.NoteResultShown(result.jobId);
    doc.m_nErreursMLD.store(result.errorCount);

    if (!result.rows.empty()) {
        ElementsByHint elements(doc.m_objets);
        // The former rows are freed on the undo worker: nothing reads them any more.
        std::vector<CPtrListParametre> former;
        former.reserve(2 * result.rows.size());
        for (DerivedRows& rows : result.rows) {
            CDrawObj* element = elements.Find(rows.elementId, rows.place);
            CDrawTexte* body = element ? element->m_pCorps : nullptr;
            if (!body)
                continue; // the element left the model since: its rows are dropped
            former.push_back(std::exchange(body->lstAvantMld, std::exchange(rows.before, {})));
            former.push_back(std::exchange(body->lstApresMld, std::exchange(rows.after, {})));
        }
        doc.DisposeLater(std::move(former));
    }
    // The panes' zooms are brought back into range with each result, whatever a file or
    // an older version stored; the panes then show the texts at those zooms.
    doc.m_settings.ZoomMLD = ClampOutputZoom(doc.m_settings.ZoomMLD);
    doc.m_settings.ZoomLDD = ClampOutputZoom(doc.m_settings.ZoomLDD);
    if (OutputSink* output = doc.Services().output)
        output->ShowOutputs(&doc, result.mld, result.sql, &result.mldDocument, &result.sqlDocument);
    for (ViewContext* view : doc.Views()) {
        if (!view->m_bMLD)
            continue;
        for (CDrawObj* e : doc.m_objets)
            e->ResetLayoutCache(true);
        view->InvalidateAllElements();
    }
}
