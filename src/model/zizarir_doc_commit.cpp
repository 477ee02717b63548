// The commit path of an edit: the checks of the model, the derived data, the generation job
// on its own copies of the elements, and the undo state.
#include "model/zizarir_doc.h"

#include <algorithm>
#include <array>
#include <exception>
#include <iterator>
#include <utility>

#include "common/constants.h"
#include "model/draw_texte.h"
#include "model/generation_job.h"
#include "model/layout_scope.h"
#include "model/prefetched_elements.h"
#include "model/removal_neighbours.h"
#include "model/services/generation_launcher.h"
#include "model/services/view_context.h"
#include "model/une_vue_urbanisme.h"

namespace {

// The checks of an element read the elements within this many links of it: an association
// its legs and their entities, a CIF its associations, their legs and other CIFs.
constexpr int kCheckReach = 8;
// Around an edit, at least this many elements are checked again before the whole model is.
constexpr qsizetype kLeastCheckedAround = 256;

// At most this many threads go through the elements of a pass run in slices (a job's
// copies, a whole undo state), the interface thread included.
constexpr qsizetype kSliceThreads = 4;

// The copies a job takes of one part of the element list, in list order: each element's
// copies one after the other, and the element with its main copy and its neighbours.
struct CloneSlice {
    CloneList clones;
    std::vector<GenerationJob::CopiedElement> copied;
    CloneList failed; // what a copy that failed had made, destroyed by the interface thread
};

void CloneSliceOf(const ObjectList& elements, qsizetype begin, qsizetype end, CZizarirDoc* into, CloneSlice& slice)
{
    slice.copied.reserve(std::size_t(end - begin));
    slice.clones.reserve(std::size_t(end - begin));
    for (qsizetype i = begin; i < end; ++i) {
        CDrawObj* e = elements[i];
        if (!e->IsInLogicalModel())
            continue;
        // Each element's copies go straight to the end of the list; a copy that fails
        // takes back whatever it had made.
        const std::size_t first = slice.clones.size();
        CDrawObj* clone = e->CopyTo(nullptr, slice.clones);
        if (!clone) {
            std::move(slice.clones.begin() + std::ptrdiff_t(first), slice.clones.end(), std::back_inserter(slice.failed));
            slice.clones.resize(first);
            continue;
        }
        clone->m_nId = e->m_nId;
        for (std::size_t k = first; k < slice.clones.size(); ++k)
            slice.clones[k]->m_pDoc = into;
        slice.copied.push_back({e, clone, e->m_pPrecedent, e->m_pSuivant, e->m_pProprietaire, i});
    }
}

} // namespace

// ---- Change notification ----------------------------------------------------------------

void CZizarirDoc::RequestCommit(Commit kind)
{
    if (kind == Commit::None)
        return;
    // An edit that does not say what it changed may have changed anything.
    m_pendingChangedKnown = false;
    m_pendingChanged.clear();
    m_pendingRegenerated.reset();
    PostCommit(kind);
}

void CZizarirDoc::RequestCommit(Commit kind, const ObjectList& changed)
{
    if (kind == Commit::Regenerate) {
        const bool alone = m_pendingCommit == Commit::None;
        RequestCommit(kind);
        if (alone)
            m_pendingRegenerated = changed;
        return;
    }
    if (kind != Commit::Snapshot) {
        RequestCommit(kind);
        return;
    }
    if (m_pendingCommit == Commit::None) {
        m_pendingChangedKnown = true;
        m_pendingChanged.clear();
    }
    if (m_pendingChangedKnown)
        m_pendingChanged.unite(QSet<const CDrawObj*>(changed.cbegin(), changed.cend()));
    PostCommit(kind);
}

void CZizarirDoc::PostCommit(Commit kind)
{
    const bool posted = m_pendingCommit != Commit::None;
    // A second edit in the step: what the first one said it changed is no longer all.
    if (posted)
        m_pendingRegenerated.reset();
    m_pendingCommit = std::max(m_pendingCommit, kind);
    if (!posted)
        QMetaObject::invokeMethod(this, [this] { FlushCommit(); }, Qt::QueuedConnection);
}

void CZizarirDoc::FlushCommit()
{
    if (m_pendingCommit != Commit::None)
        CommitEdit(Commit::None);
}

void CZizarirDoc::CommitEdit(Commit kind, const ObjectList* edited)
{
    // A commit asked for earlier is part of this one. What the waiting edits changed is
    // known only when they are the whole step and none of them regenerates.
    const bool pendingOnly = kind == Commit::None;
    const bool alone = m_pendingCommit == Commit::None;
    kind = std::max(kind, std::exchange(m_pendingCommit, Commit::None));
    const bool known = pendingOnly && kind == Commit::Snapshot && std::exchange(m_pendingChangedKnown, false);
    const QSet<const CDrawObj*> changed = std::exchange(m_pendingChanged, {});
    std::optional<ObjectList> regenerated = std::exchange(m_pendingRegenerated, std::nullopt);
    if (kind == Commit::None)
        return;
    const bool regenerate = kind == Commit::Regenerate;
    // An edit that said all it changed is derived around it when that is enough: the undo
    // state then writes afresh what the derivation went through, which holds the edit.
    // What a waiting edit named is taken while still in the model.
    if (regenerated && pendingOnly) {
        regenerated->removeIf([this](const CDrawObj* e) { return !Contains(e); });
        edited = &*regenerated;
    }
    std::optional<QSet<const CDrawObj*>> derivedAround;
    if (regenerate) {
        derivedAround = PrepareGeneration(alone || (regenerated && pendingOnly) ? edited : nullptr);
        for (ViewContext* view : m_views)
            view->ElementsDerived(derivedAround ? &*derivedAround : nullptr);
    }
    const QSet<const CDrawObj*>* written = known ? &changed : derivedAround ? &*derivedAround : nullptr;
    // A step that does not regenerate, and made no job since the last state, leaves the
    // tables as they were: undoing it need not generate them again.
    RecordUndoState(written, kind == Commit::Snapshot && !m_bRegeneratedSinceUndoState);
    if (regenerate)
        LaunchGeneration(true);
    Q_EMIT editCommitted();
}

bool CZizarirDoc::CommitIfChanged(Commit kind, const ObjectList* edited)
{
    // The newest undo state is the model as it was, unless an edit is still waiting. An
    // edit that says what it wrote is compared there only.
    const bool comparable =
        m_pendingCommit == Commit::None && !m_undoStack.isEmpty() && m_undoStack.last().form == UndoEntry::Form::Raw;
    if (comparable) {
        const std::optional<bool> elementsSame = edited ? ElementsWriteAsNewest(*edited) : std::nullopt;
#ifndef NDEBUG
        if (elementsSame && *elementsSame != WritesAs(m_undoStack.last().bytes))
            qFatal("An edit changed the model outside the elements it named");
#endif
        if (elementsSame ? *elementsSame : WritesAs(m_undoStack.last().bytes)) {
            // What the edit wrote changed nothing: the model is the newest state still.
            m_bEditedSinceUndoState = false;
            return false;
        }
    }
    CommitEdit(kind, edited);
    return true;
}

void CZizarirDoc::Checkpoint(bool bGenerer, bool bSnapshot, const QString& xmlPath, const QString& sqlPath)
{
    // A state recorded now holds the edits waiting for their commit: they need no step of
    // their own (a snapshot of the same model would be an undo step that undoes nothing).
    if (bSnapshot && m_pendingCommit != Commit::None) {
        bGenerer = bGenerer || m_pendingCommit == Commit::Regenerate;
        m_pendingCommit = Commit::None;
        m_pendingChangedKnown = false;
        m_pendingChanged.clear();
        m_pendingRegenerated.reset();
    }
    // A regeneration without a step changes no element but what it derives.
    const bool keepNewestState = bGenerer && !bSnapshot && ModelIsNewestUndoState();
    if (bGenerer)
        PrepareGeneration();
    if (bSnapshot)
        RecordUndoState(nullptr);
    else if (keepNewestState)
        RestateNewestUndoState();
    if (bGenerer)
        LaunchGeneration(bSnapshot, xmlPath, sqlPath);
}

void CZizarirDoc::Regenerate(const QString& xmlPath, const QString& sqlPath)
{
    Checkpoint(true, false, xmlPath, sqlPath);
}

void CZizarirDoc::CheckAfterEdit()
{
    CheckModel();
    for (CDrawObj* e : PrefetchedElements(m_objets))
        e->InvalidateCaches();
    ResetUmlDerived();
}

bool CZizarirDoc::ModelIsNewestUndoState()
{
    // Written as a state, the model is compared with it: an element changed in place
    // without a mark (a list of attributes filled by a program) is an edit still.
    return !m_bEditedSinceUndoState && m_pendingCommit == Commit::None && !m_undoStack.isEmpty()
           && WritesAs(StateOf(m_undoStack.last()));
}

void CZizarirDoc::RestateNewestUndoState()
{
    // What a derivation outside any edit brought or took (the class a presentation gives an
    // association with attributes) is no step: the newest state is written again from the
    // model, so that undo, redo and a comparison find the model where that state says.
    UndoEntry& newest = m_undoStack.last();
    if (const QByteArray state = StateOf(newest); !WritesAs(state)) {
        // The states kept as their changes from it are made the changes from the new one.
        RetireState(newest.id, state);
        newest = EntryOf(TakeSnapshot(std::exchange(m_spareSnapshot, {})));
        KeepOlderStatesSmall();
    }
    m_bEditedSinceUndoState = false;
}

void CZizarirDoc::KeepNewestStateAcross(const std::function<void()>& change)
{
    const bool outermost = m_nStateKeepingRuns == 0;
    const bool keepNewestState = outermost && ModelIsNewestUndoState();
    ++m_nStateKeepingRuns;
    const struct Leave {
        int& runs;
        ~Leave() { --runs; }
    } leave{m_nStateKeepingRuns};
    change();
    if (keepNewestState && m_pendingCommit == Commit::None && !m_undoStack.isEmpty())
        RestateNewestUndoState();
}

std::optional<QSet<const CDrawObj*>> CZizarirDoc::PrepareGeneration(const ObjectList* edited)
{
    std::optional<QSet<const CDrawObj*>> around = DeriveAroundOrWhole(edited);
    m_nGeneration = m_nGeneration % 999 + 1;
    m_bRegeneratedSinceUndoState = true;
    return around;
}

void CZizarirDoc::LaunchGeneration(bool fromNewestState, const QString& xmlPath, const QString& sqlPath)
{
    // The undo state just written holds the model: the job reads it on its own thread,
    // rather than the interface thread copying the model once more. An export copies.
    std::unique_ptr<GenerationJob> job;
    if (fromNewestState && xmlPath.isEmpty() && sqlPath.isEmpty())
        job = BuildJobFromNewestState();
    if (!job)
        job = BuildJob(xmlPath, sqlPath);
    if (m_services.generation)
        m_services.generation->Launch(std::move(job));
}

void CZizarirDoc::DeriveElements(ViewContext* view)
{
    ResetDerivedData();
    for (CDrawObj* e : PrefetchedElements(m_objets))
        e->UpdateDerived(view);
    CheckModel();
}

std::optional<QSet<const CDrawObj*>> CZizarirDoc::DeriveAround(const ObjectList& edited)
{
    // What the whole derivation does beyond the checks stays as it was only without
    // UML or logical windows and with the same views.
    if (!m_bVerifierModele || edited.isEmpty())
        return std::nullopt;
    for (const ViewContext* view : m_views)
        if (view->m_bUML || view->m_bMLD)
            return std::nullopt;
    int vueMax = 0;
    for (const CUneVueUrbanisme* v : m_vuesUrbanisme)
        vueMax = std::max(vueMax, v->nNumero);
    if (vueMax != m_nVueMax)
        return std::nullopt;
    const std::optional<ObjectList> near =
        LinkedWithin(*this, edited, kCheckReach, std::max<qsizetype>(kLeastCheckedAround, m_objets.size() / 8));
    if (!near)
        return std::nullopt;
    for (CDrawObj* e : *near) {
        // Inherited attributes and chain marks come from inheritances, which the whole
        // derivation builds again.
        if (e->GetType() & (DrawType::Heritage | DrawType::ArcHeritage | DrawType::MaskDerivedUml) || e->m_bChaine)
            return std::nullopt;
        if (const CDrawTexte* text = e->AsText(); text && (!text->lstAvantHerite.isEmpty() || !text->lstApresHerite.isEmpty()))
            return std::nullopt;
    }

    // Checked again, the elements near the edit must come out as they went in: the elements
    // further away read nothing that changed, as after the last derivation.
    QList<int> before, after;
    for (const CDrawObj* e : *near)
        e->AppendCheckedState(before);
    for (CDrawObj* e : *near)
        e->InvalidateCaches();
    ObjectList toRemove;
    RunChecks(*near, toRemove);
    for (CDrawObj* e : *near) {
        e->AppendCheckedState(after);
        e->InvalidateCaches();
    }
    if (!toRemove.isEmpty() || before != after)
        return std::nullopt;
    // Without UML or logical windows, the derived UML elements left from when there were
    // some are removed or checked again; a model without any has nothing to do. The stored
    // kind tells it from the element's first line, as adding one does.
    for (CDrawObj* e : PrefetchedElements(m_objets)) {
        if (e->m_nKind & DrawKind::MaskDerivedUml) {
            RebuildDerivedUml();
            ResetUmlDerived();
            break;
        }
    }
    ++m_nDerivations;
#ifndef NDEBUG
    // The whole derivation must leave every element as the one around the edit did.
    QList<int> around, whole;
    for (const CDrawObj* e : m_objets)
        e->AppendCheckedState(around);
    const qsizetype count = m_objets.size();
    DeriveModel();
    for (const CDrawObj* e : m_objets)
        e->AppendCheckedState(whole);
    if (around != whole || count != m_objets.size())
        qFatal("A derivation around an edit left the model otherwise than a derivation of the whole model");
#endif
    return QSet<const CDrawObj*>(near->cbegin(), near->cend());
}

ObjectList RemovalNeighbours::Left(const CZizarirDoc& doc) const
{
    ObjectList left;
    for (const CDrawObj* e : m_noted)
        if (doc.Contains(e))
            left.append(const_cast<CDrawObj*>(e)); // the model's own
    return left;
}

void InvalidateCachesAround(CZizarirDoc& doc, const ObjectList& edited)
{
    if (edited.isEmpty())
        return;
    // The elements removed leave the places in the list stale: the walk does without them.
    const qsizetype most = std::max<qsizetype>(kLeastCheckedAround, doc.m_objets.size() / 8);
    const std::optional<ObjectList> near = LinkedWithinAnyOrder(doc, edited, kCheckReach, most);
#ifndef NDEBUG
    // The same elements as the walk that derives around an edit goes through.
    const std::optional<ObjectList> ordered = LinkedWithin(doc, edited, kCheckReach, most);
    if (near.has_value() != ordered.has_value()
        || (near && QSet<const CDrawObj*>(near->cbegin(), near->cend()) != QSet<const CDrawObj*>(ordered->cbegin(), ordered->cend())))
        qFatal("The elements within reach of an edit differ when found without the places of the list");
#endif
    for (CDrawObj* e : PrefetchedElements(near ? *near : doc.m_objets))
        e->InvalidateCaches();
}

std::optional<QSet<const CDrawObj*>> CZizarirDoc::DeriveAroundOrWhole(const ObjectList* edited)
{
    std::optional<QSet<const CDrawObj*>> around = edited ? DeriveAround(*edited) : std::nullopt;
    if (!around)
        DeriveModel();
    return around;
}

void CZizarirDoc::DeriveModel()
{
    DeriveElements(GetActiveView());
    RebuildDerivedUml();
    for (CDrawObj* e : PrefetchedElements(m_objets))
        e->InvalidateCaches();
    ResetUmlDerived();
    ++m_nDerivations;
}

bool CZizarirDoc::NewestResultShown() const
{
    const quint64 newest = m_nJobId.load();
    return newest > 0 && m_nShownJobId == newest;
}

void CZizarirDoc::RecordUndoState(const QSet<const CDrawObj*>* changed, bool keepsLogicalModel)
{
    // The job is running on its own copies: the undo snapshot is written meanwhile, into
    // the buffer of the last snapshot compressed when there is one (already in memory).
    QByteArray state = TakeSnapshot(std::exchange(m_spareSnapshot, {}), changed);
    m_bEditedSinceUndoState = false;
    // Elements named as changed that came out as they were (a leg the keys cannot move)
    // make a step that would undo nothing: the newest state stays, and the bytes just
    // written serve the next state.
    if (changed && !m_undoStack.isEmpty() && m_undoStack.last().form == UndoEntry::Form::Raw
        && state == m_undoStack.last().bytes) {
        m_snapshotLayout.bytes = m_undoStack.last().bytes; // the same bytes, record for record
        m_spareSnapshot = std::move(state);
        return;
    }
    PushLimited(m_undoStack, EntryOf(std::move(state), keepsLogicalModel));
    m_bRegeneratedSinceUndoState = false;
    KeepOlderStatesSmall();
    Q_EMIT undoStateChanged();
}

qsizetype CZizarirDoc::SliceCount(qsizetype count) const
{
    return std::clamp<qsizetype>(count / std::max<qsizetype>(m_nParallelSlice, 1), 1, kSliceThreads);
}

void CZizarirDoc::RunInSlices(qsizetype count, qsizetype slices, const std::function<void(qsizetype, qsizetype, qsizetype)>& work)
{
    const auto bounds = [count, slices](qsizetype i) { return SliceStart(count, slices, i); };
    if (slices <= 1) {
        work(0, 0, count);
        return;
    }
    if (!m_sliceHelpers) {
        m_sliceHelpers = std::make_unique<QThreadPool>();
        m_sliceHelpers->setMaxThreadCount(int(kSliceThreads - 1));
    }
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(slices));
    {
        // The helpers are waited for however this thread's slice ends.
        const struct Join {
            QThreadPool* helpers;
            ~Join() { helpers->waitForDone(); }
        } join{m_sliceHelpers.get()};
        for (qsizetype i = 1; i < slices; ++i) {
            m_sliceHelpers->start([&work, &failures, &bounds, i] {
                try {
                    work(i, bounds(i), bounds(i + 1));
                } catch (...) {
                    failures[std::size_t(i)] = std::current_exception();
                }
            });
        }
        work(0, 0, bounds(1));
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

std::unique_ptr<GenerationJob> CZizarirDoc::NewJob(const QString& xmlPath, const QString& sqlPath)
{
    auto job = std::make_unique<GenerationJob>();
    job->id = m_nJobId.fetch_add(1) + 1;
    job->number = m_nGeneration;
    job->sourceDocument = this;
    job->title = m_strTitle;
    job->xmlPath = xmlPath;
    job->sqlPath = sqlPath;

    auto snapshot = std::make_unique<CZizarirDoc>();
    // The job document is used and destroyed by a worker thread.
    snapshot->moveToThread(nullptr);
    snapshot->m_settings = m_settings;
    snapshot->m_sgbdPerso = m_sgbdPerso;
    snapshot->m_typesLibres = m_typesLibres;
    snapshot->m_complementsScript = m_complementsScript;
    snapshot->m_nGeneration = m_nGeneration;
    snapshot->m_strTitle = m_strTitle;
    snapshot->m_nVueMax = m_nVueMax;
    snapshot->m_bVueUML = m_bVueUML;
    snapshot->m_bVueMLDFleche = m_bVueMLDFleche;
    snapshot->m_bVueMLDCrowsFoot = m_bVueMLDCrowsFoot;
    snapshot->m_bVerifierModele = m_bVerifierModele;
    job->SetSnapshot(std::move(snapshot));
    return job;
}

std::unique_ptr<GenerationJob> CZizarirDoc::BuildJobFromNewestState()
{
    // Only the state written from the model as it stands, uncompressed.
    if (m_undoStack.isEmpty() || m_bEditedSinceUndoState)
        return nullptr;
    const UndoEntry& newest = m_undoStack.last();
    if (newest.form != UndoEntry::Form::Raw || newest.bytes.isEmpty() || newest.bytes.constData() != m_snapshotLayout.bytes.constData()
        || !SnapshotLayoutHoldsModel())
        return nullptr;
    std::unique_ptr<GenerationJob> job = NewJob({}, {});
    job->SetState(job->TakeSnapshot(), newest.bytes);
    return job;
}

std::unique_ptr<GenerationJob> CZizarirDoc::BuildJob(const QString& xmlPath, const QString& sqlPath)
{
    std::unique_ptr<GenerationJob> job = NewJob(xmlPath, sqlPath);
    std::unique_ptr<CZizarirDoc> snapshot = job->TakeSnapshot();

    // Clone what takes part in the logical model; the job links the clones among themselves
    // on its own thread: no clone keeps a pointer into the live model. The clones take about
    // 1.5 KB for each element. A large model is copied in slices, the interface thread
    // taking the first one and helpers the others: copying only reads the live elements,
    // and nothing else touches them meanwhile, since the interface thread waits here.
    const qsizetype count = m_objets.size();
    const qsizetype slices = SliceCount(count);
    std::vector<CloneSlice> parts(static_cast<std::size_t>(slices));
    CZizarirDoc* into = snapshot.get();
    RunInSlices(count, slices, [this, into, &parts](qsizetype slice, qsizetype begin, qsizetype end) {
        CloneSliceOf(m_objets, begin, end, into, parts[std::size_t(slice)]);
    });

    // The copies are linked among themselves by the job, on its own thread.
    std::size_t cloneCount = 0, copiedCount = 0;
    for (const CloneSlice& part : parts) {
        cloneCount += part.clones.size();
        copiedCount += part.copied.size();
    }
    CloneList clones;
    clones.reserve(cloneCount);
    std::vector<GenerationJob::CopiedElement> copied;
    copied.reserve(copiedCount);
    for (CloneSlice& part : parts) {
        std::move(part.clones.begin(), part.clones.end(), std::back_inserter(clones));
        copied.insert(copied.end(), part.copied.cbegin(), part.copied.cend());
    }
    // The copies of failed elements go here, on this thread, with the slices.
    parts.clear();
    job->SetCopies(std::move(snapshot), std::move(clones), std::move(copied));
    return job;
}

void CZizarirDoc::RunChecks(const ObjectList& elements, ObjectList& toRemove)
{
    // The entities, then the associations, then the third kinds, each in list order: the
    // three are picked out in one pass over the list.
    constexpr int masks[] = {int(DrawType::Entite), int(DrawType::Relation), DrawType::MaskThirdMembershipPass};
    std::array<ObjectList, std::size(masks)> passes;
    for (CDrawObj* e : PrefetchedElements(elements)) {
        const int type = e->GetType();
        for (std::size_t k = 0; k < std::size(masks); ++k)
            if (type & masks[k])
                passes[k].append(e);
    }
    for (const ObjectList& pass : passes)
        for (CDrawObj* e : PrefetchedElements(pass))
            e->UpdateViewMembership();
    for (CDrawObj* e : PrefetchedElements(elements)) {
        e->UpdateFromModel(toRemove);
        if (!(e->GetType() & DrawType::MaskNotInFourthPass))
            e->UpdateViewMembership();
    }
}

void CZizarirDoc::CheckModel()
{
    if (!m_bVerifierModele)
        return;
    m_nVueMax = 0;
    for (const CUneVueUrbanisme* v : m_vuesUrbanisme)
        m_nVueMax = std::max(m_nVueMax, v->nNumero);

    for (;;) {
        ObjectList toRemove;
        RunChecks(m_objets, toRemove);
        if (toRemove.isEmpty())
            return;

        for (ViewContext* view : m_views)
            view->ClearSelectionLists();
        bool removedAny = false;
        for (CDrawObj* collected : toRemove) {
            if (!Contains(collected))
                continue;
            CDrawObj* head = collected;
            for (int guard = 0; head->m_pPrecedent && guard <= m_objets.size(); ++guard)
                head = head->m_pPrecedent;
            ObjectList chain;
            for (CDrawObj* s = head; s && chain.size() <= m_objets.size(); s = s->m_pSuivant)
                chain.append(s);
            for (CDrawObj* member : chain) {
                if (!Contains(member))
                    continue;
                const qsizetype before = m_objets.size();
                RemoveObject(nullptr, member, false);
                removedAny = removedAny || m_objets.size() != before;
                for (CDrawObj* e : m_objets)
                    e->InvalidateCaches();
            }
        }
        RegisterAllLinks();
        // Elements that ask to go but do not agree to be removed would loop forever.
        if (!removedAny)
            return;
    }
}

void CZizarirDoc::ResetUmlDerived()
{
    if (!m_bResetUML)
        return;
    for (CDrawObj* e : PrefetchedElements(m_objets))
        if (e->GetType() & DrawType::MaskDerivedUml)
            e->UpdateViewMembership();
}

namespace {

// The presentation flags the windows ask for: UML, logical model with arrows, with crow's feet.
std::array<int, 3> PresentationFlagsOf(const QList<ViewContext*>& views, int arcFormatLienMld,
                                       const ViewContext* exceptView)
{
    std::array<int, 3> flags{0, 0, 0};
    for (const ViewContext* view : views) {
        if (view == exceptView)
            continue;
        if (view->m_bUML)
            flags[0] = 1;
        if (view->m_bMLD) {
            if (arcFormatLienMld == 0)
                flags[1] = 1;
            else if (arcFormatLienMld == 1)
                flags[2] = 1;
        }
    }
    return flags;
}

} // namespace

void CZizarirDoc::UpdatePresentationFlags(bool bGenerer, bool bForce, ViewContext* exceptView)
{
    const std::array<int, 3> current{m_bVueUML, m_bVueMLDFleche, m_bVueMLDCrowsFoot};
    if (!bForce && PresentationFlagsOf(m_views, m_settings.ArcFormatLienMLD, exceptView) == current) {
        // Nothing to derive again: a regeneration asked for keeps the newest undo state
        // itself, and no whole model is written to compare.
        if (bGenerer)
            Checkpoint(true, false);
        return;
    }
    // The model was the newest undo state: what the presentations derive keeps it so.
    const bool keepNewestState = ModelIsNewestUndoState();
    ApplyPresentationFlags(bGenerer, bForce, exceptView);
    if (keepNewestState && m_pendingCommit == Commit::None)
        RestateNewestUndoState();
}

void CZizarirDoc::ApplyPresentationFlags(bool bGenerer, bool bForce, ViewContext* exceptView)
{
    const std::array<int, 3> old{m_bVueUML, m_bVueMLDFleche, m_bVueMLDCrowsFoot};
    const std::array<int, 3> flags = PresentationFlagsOf(m_views, m_settings.ArcFormatLienMLD, exceptView);
    m_bVueUML = flags[0];
    m_bVueMLDFleche = flags[1];
    m_bVueMLDCrowsFoot = flags[2];
    if (bGenerer)
        Checkpoint(true, false);
    const bool unchanged = old == flags;
    if (!bForce && unchanged)
        return;
    ViewContext* active = GetActiveView();
    if (active)
        RecalcObjects(active);
    if (!bForce && !m_bVueUML && !m_bVueMLDFleche && !m_bVueMLDCrowsFoot)
        return;
    if (bGenerer)
        return;
    DeriveElements(active);
    RebuildDerivedUml();
    for (CDrawObj* e : m_objets)
        e->InvalidateCaches();
    ResetUmlDerived();
}

// ---- Derived-data passes ----------------------------------------------------------------

void CZizarirDoc::ResetDerivedData()
{
    for (CDrawObj* e : PrefetchedElements(m_objets)) {
        if (CDrawTexte* text = e->AsText()) {
            DeleteParametreList(text->lstAvantHerite);
            DeleteParametreList(text->lstApresHerite);
        }
        e->m_bChaine = 0;
        e->InvalidateCaches();
    }
}

void CZizarirDoc::RebuildDerivedUml()
{
    // The derived links are found first, and each removed unless an earlier removal took it
    // along: a model without any asks nothing of the index of live elements.
    ObjectList derived;
    for (CDrawObj* e : PrefetchedElements(m_objets))
        if (e->GetType() == DrawType::ArcHeritageUML)
            derived.append(e);
    for (CDrawObj* e : std::as_const(derived))
        if (Contains(e))
            RemoveObject(nullptr, e, true);
    bool uml = false, mld = false;
    for (const ViewContext* view : m_views) {
        uml = uml || view->m_bUML;
        mld = mld || view->m_bMLD;
    }
    if (!uml && !mld)
        return;
    ViewContext* view = GetActiveView();
    const ObjectList current = m_objets;
    for (CDrawObj* e : PrefetchedElements(current))
        if (Contains(e))
            e->UpdateAssociationClass(view, uml, mld);
    ArrangeObjects();
    UpdateAllViews();
}

void CZizarirDoc::RecalcObjects(ViewContext* view)
{
    for (CDrawObj* e : PrefetchedElements(m_objets))
        e->ResetLayoutCache(true);
    if (view)
        view->InvalidateAllElements();
}

void CZizarirDoc::MeasureAgain(const ObjectList& elements, ViewContext* view)
{
    // A link stands before the elements it joins in the list: measured in list order, it
    // would place its labels against boxes not yet grown to their texts.
    for (CDrawObj* e : elements)
        e->ResetLayoutCache(true);
    for (CDrawObj* e : elements)
        if (!(e->GetType() & DrawType::MaskLinks))
            e->OnDisplayChanged(view);
    for (CDrawObj* e : elements) {
        if (e->GetType() & DrawType::MaskLinks) {
            e->ResetLayoutCache(false);
            e->OnDisplayChanged(view);
        }
    }
}
