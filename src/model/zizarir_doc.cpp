#include "model/zizarir_doc.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <utility>
#include <cstdint>
#include <limits>

#include "common/constants.h"
#include "model/draw_texte.h"
#include "model/generation_job.h"
#include "model/services/generation_launcher.h"
#include "model/services/output_sink.h"
#include "model/services/user_prompt.h"
#include "model/services/view_context.h"
#include "model/une_vue_urbanisme.h"
#include "platform/archive.h"
#include "platform/archive_error.h"
#include "platform/memory_policy.h"

namespace {

constexpr int kMaxSnapshots = 20;

const QString kPasteError = QStringLiteral("Impossible de coller : données du presse-papiers inattendues.");

// Cursor resource of each creation tool; anything else shows the system arrow.
int CursorResourceOf(int kind)
{
    switch (kind) {
    case DrawType::Relation: return 13053;
    case DrawType::Entite:
    case DrawType::EntiteUML: return 13002;
    case DrawType::Arc:
    case DrawType::ArcHeritage:
    case DrawType::ArcHeritageUML:
    case DrawType::ArcContrainte:
    case DrawType::ArcCif:
    case DrawType::ArcRegle:
    case DrawType::ArcObjetLibre: return 13001;
    case DrawType::Titre: return 13066;
    case DrawType::Image: return 13054;
    case DrawType::Heritage: return 13055;
    case DrawType::Contrainte: return 13056;
    case DrawType::Cif: return 13057;
    case DrawType::Regle: return 13058;
    case DrawType::Trait: return 13059;
    case DrawType::Fleche: return 13060;
    case DrawType::Rectangle: return 13061;
    case DrawType::Ellipse: return 13063;
    case DrawType::Prof: return 13064;
    case DrawType::Crayon: return 13067;
    case TOOL_CASSER_ARC: return 115;
    default: return 0;
    }
}

int SnapCoordinate(int v, int step)
{
    const int q = v % step;
    // A coordinate near the int range (a damaged file) must not overflow on its way up.
    const std::int64_t snapped = std::int64_t(v) - q + (q > step / 2 ? step : 0);
    return int(std::min<std::int64_t>(snapped, std::numeric_limits<int>::max()));
}

// Refuses what no writer produces: an element owning itself, a segment whose neighbour
// does not point back at it (removing one of them would leave the other dangling), and
// cycles through owners or through previous/next segments.
void CheckChains(const ObjectList& elements)
{
    const qsizetype limit = elements.size() + 1;
    for (CDrawObj* e : elements) {
        if (e->m_pProprietaire == e || e->m_pPrecedent == e || e->m_pSuivant == e)
            throw ArchiveError(ArchiveError::Kind::BadFormat);
        if ((e->m_pSuivant && e->m_pSuivant->m_pPrecedent != e) || (e->m_pPrecedent && e->m_pPrecedent->m_pSuivant != e))
            throw ArchiveError(ArchiveError::Kind::BadFormat);
    }
    // A walk longer than the number of elements has met a cycle. Each chain is walked
    // from elements not yet proven to end, so the whole check stays linear.
    for (CDrawObj* CDrawObj::*link : {&CDrawObj::m_pProprietaire, &CDrawObj::m_pPrecedent, &CDrawObj::m_pSuivant}) {
        QSet<const CDrawObj*> proven;
        for (CDrawObj* start : elements) {
            QList<const CDrawObj*> path;
            const CDrawObj* e = start;
            while (e && !proven.contains(e)) {
                path.append(e);
                if (path.size() > limit)
                    throw ArchiveError(ArchiveError::Kind::BadFormat);
                e = e->*link;
            }
            for (const CDrawObj* p : path)
                proven.insert(p);
        }
    }
}

// Refuses texts that no writer produces: a text with texts of its own (copying it would
// never end), a text held by two slots (removing one holder would free it under the
// other), and a text held by an element that does not own it (removing its owner would
// free it under the holder).
void CheckTextSlots(const ObjectList& elements)
{
    QSet<const CDrawTexte*> held;
    for (CDrawObj* e : elements) {
        for (const CDrawTexte* text : {e->m_pTitre, e->m_pCorps, e->m_pCommentaire}) {
            if (!text)
                continue;
            if (e->m_nKind == DrawKind::Texte || held.contains(text) || text->m_pProprietaire != e)
                throw ArchiveError(ArchiveError::Kind::BadFormat);
            held.insert(text);
        }
    }
}

} // namespace

struct CZizarirDoc::Staging {
    ObjectList* list = nullptr;
    int maxId = 0;
    // From the links pass on, new elements (missing texts) are owned here until the
    // stream is known to be whole.
    bool adopting = false;
    std::vector<std::unique_ptr<CDrawObj>>* owned = nullptr;
};

CZizarirDoc::CZizarirDoc(const DocumentServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
}

CZizarirDoc::~CZizarirDoc()
{
    // A compression still running posts its result to this document: it ends first.
    if (m_compressor)
        m_compressor->waitForDone();
    DeleteAllObjects();
}

// ---- Windows ----------------------------------------------------------------------------

void CZizarirDoc::AttachView(ViewContext* view)
{
    if (view && !m_views.contains(view))
        m_views.append(view);
}

void CZizarirDoc::DetachView(ViewContext* view)
{
    m_views.removeAll(view);
    if (m_pActiveView == view)
        m_pActiveView = nullptr;
}

void CZizarirDoc::SetActiveView(ViewContext* view)
{
    if (m_views.contains(view))
        m_pActiveView = view;
}

ViewContext* CZizarirDoc::GetActiveView() const
{
    if (m_pActiveView)
        return m_pActiveView;
    return m_views.isEmpty() ? nullptr : m_views.first();
}

// ---- Object store -----------------------------------------------------------------------

int CZizarirDoc::NextId()
{
    if (m_nIdCacheCount != m_objets.size()) {
        m_nMaxId = 0;
        for (const CDrawObj* e : m_objets)
            m_nMaxId = std::max(m_nMaxId, e->m_nId);
    }
    return m_nMaxId + 1;
}

void CZizarirDoc::InsertObject(CDrawObj* element)
{
    if (!m_bIdAlternatif && (element->m_nKind & DrawKind::MaskLinks))
        m_objets.prepend(element);
    else
        m_objets.append(element);
    m_nMaxId = std::max(m_nMaxId, element->m_nId);
    m_nIdCacheCount = m_objets.size();
    if (m_bLiveIndexValid)
        m_liveIndex.insert(element);
    if (!(element->m_nKind & DrawKind::MaskDerivedUml))
        SetModifiedFlag();
}

void CZizarirDoc::AddObject(CDrawObj* element)
{
    element->m_pDoc = this;
    if (m_pStaging) {
        element->m_nId = ++m_pStaging->maxId;
        m_pStaging->list->append(element);
        if (m_pStaging->adopting)
            m_pStaging->owned->emplace_back(element);
        return;
    }
    element->m_nId = NextId();
    InsertObject(element);
}

void CZizarirDoc::DetachObject(CDrawObj* element)
{
    if (!m_objets.removeOne(element))
        return;
    m_liveIndex.remove(element);
    if (m_nIdCacheCount == m_objets.size() + 1 && element->m_nId < m_nMaxId)
        m_nIdCacheCount = m_objets.size(); // the largest identifier is still there
    m_objetsTemp.removeAll(element);
    m_tempIndexSize = -1;
}

void CZizarirDoc::RemoveObject(ViewContext* view, CDrawObj* element, bool force)
{
    if (!element)
        return;
    if (!(element->m_nKind & DrawKind::MaskDerivedUml))
        SetModifiedFlag();
    if (force || element->MustBeRemovedWith(view, nullptr, nullptr)) {
        ObjectList removed;
        element->RemoveFromModel(view, element, nullptr, removed);
    }
}

bool CZizarirDoc::IsInTempList(const CDrawObj* element) const
{
    if (m_tempIndexData != m_objetsTemp.constData() || m_tempIndexSize != m_objetsTemp.size()) {
        m_tempIndex = QSet<const CDrawObj*>(m_objetsTemp.cbegin(), m_objetsTemp.cend());
        m_tempIndexData = m_objetsTemp.constData();
        m_tempIndexSize = m_objetsTemp.size();
    }
    return m_tempIndex.contains(element);
}

bool CZizarirDoc::Contains(const CDrawObj* element) const
{
    // The index follows insertions and removals; a list filled directly (loading, a job's
    // clones) is noticed by its size and indexed again.
    if (!m_bLiveIndexValid || m_liveIndex.size() != m_objets.size()) {
        m_liveIndex = QSet<const CDrawObj*>(m_objets.cbegin(), m_objets.cend());
        m_bLiveIndexValid = true;
    }
    return m_liveIndex.contains(element);
}

CDrawObj* CZizarirDoc::FindByNumber(int number) const
{
    if (number < 1)
        return nullptr;
    if (m_pLookup)
        return m_pLookup->value(number, nullptr);
    for (CDrawObj* e : m_objets) {
        if ((m_bIdAlternatif ? e->m_nIdAlternatif : e->m_nId) == number)
            return e;
    }
    return nullptr;
}

int CZizarirDoc::GetGridStep() const
{
    const int grid = std::clamp(m_nGrille, GRILLE_MIN, GRILLE_MAX);
    return m_bDemiGrille ? grid / 2 : grid;
}

void CZizarirDoc::SnapToGrid(CRect& r) const
{
    if (!m_bMagnetisme)
        return;
    const int step = GetGridStep();
    r.left = SnapCoordinate(r.left, step);
    r.top = SnapCoordinate(r.top, step);
    r.right = SnapCoordinate(r.right, step);
    r.bottom = SnapCoordinate(r.bottom, step);
}

CSize CZizarirDoc::SnapOffset(CSize offset) const
{
    if (!m_bMagnetisme)
        return offset;
    const int step = GetGridStep();
    return CSize(offset.cx - offset.cx % step, offset.cy - offset.cy % step);
}

void CZizarirDoc::SetToolKind(int kind, bool force)
{
    m_nToolKind = kind;
    if (m_curseur.bVerrou)
        return;
    const int resource = CursorResourceOf(kind);
    if (resource) {
        m_curseur.bSysteme = 0;
        m_curseur.nRessource = resource;
    } else {
        m_curseur.bSysteme = 1;
        m_curseur.strSysteme = QStringLiteral("IDC_ARROW");
    }
    if (ViewContext* view = GetActiveView()) {
        if (resource)
            view->SetCursorResource(resource, force);
        else
            view->SetCursorSystem(m_curseur.strSysteme, force);
    }
}

void CZizarirDoc::RefreshViews()
{
    for (ViewContext* view : m_views)
        view->UpdateScrollSizes();
}

void CZizarirDoc::UpdateAllViews(ViewContext* sender)
{
    for (ViewContext* view : m_views)
        if (view != sender)
            view->InvalidateAllElements();
    Q_EMIT viewsNeedUpdate();
}

void CZizarirDoc::SetModifiedFlag(bool modified)
{
    if (m_bModified == modified)
        return;
    m_bModified = modified;
    Q_EMIT modifiedChanged(modified);
}

void CZizarirDoc::DeleteAllObjects()
{
    m_objetsTemp.clear();
    for (ViewContext* view : m_views)
        view->ReleaseElements();
    const ObjectList elements = std::exchange(m_objets, {});
    for (CDrawObj* e : elements)
        e->m_liens.clear();
    qDeleteAll(elements);
    m_nMaxId = 0;
    m_nIdCacheCount = 0;
    m_bLiveIndexValid = false;
    m_undoStack.clear();
    m_redoStack.clear();
    qDeleteAll(m_vuesUrbanisme);
    m_vuesUrbanisme.clear();
}

void CZizarirDoc::PreCloseFrame(ViewContext* closingView)
{
    const bool lastWindow = m_views.size() <= 1;
    if (lastWindow) {
        // Running jobs stop at their next checkpoint; nothing of theirs is applied later.
        m_nJobId.fetch_add(1);
        if (m_services.generation)
            m_services.generation->StopAndWait(this);
        if (m_services.output)
            m_services.output->RemoveTabs(this);
    }
    DetachView(closingView);
    if (!m_views.isEmpty())
        UpdatePresentationFlags(false, true, closingView);
}

// ---- Element streams --------------------------------------------------------------------

void CZizarirDoc::WriteElementStream(Archive& ar, const ObjectList& elements)
{
    ar.WriteObjectList(elements);
    for (CDrawObj* e : elements)
        e->SerializeLinks(ar);
}

ObjectList CZizarirDoc::ReadStaged(Archive& ar, bool freshNumbering)
{
    ObjectList staged;
    std::vector<std::unique_ptr<CDrawObj>> owned;
    Staging staging;
    staging.list = &staged;
    staging.owned = &owned;
    staging.maxId = freshNumbering ? 0 : NextId() - 1;

    struct Restore {
        CZizarirDoc* doc;
        ~Restore()
        {
            doc->m_pStaging = nullptr;
            doc->m_pLookup = nullptr;
        }
    } restore{this};
    m_pStaging = &staging;

    ar.SetDocument(this);
    // Snapshots and the clipboard are always in the current layout; a model file sets
    // its own version before its elements are read.
    if (m_bIdAlternatif || ar.GetFileVersion() <= 0)
        ar.SetFileVersion(m_bIdAlternatif ? MODEL_FILE_VERSION : m_settings.nVersion);
    owned = ar.ReadObjectList<CDrawObj>();
    if (!m_bIdAlternatif) {
        for (const auto& e : owned) {
            staged.append(e.get());
            staging.maxId = std::max(staging.maxId, e->m_nId);
        }
    }
    const qsizetype read = owned.size();

    // References inside the stream resolve among its own elements, the first match
    // from the head winning.
    QHash<int, CDrawObj*> lookup;
    lookup.reserve(read);
    for (CDrawObj* e : staged) {
        const int number = m_bIdAlternatif ? e->m_nIdAlternatif : e->m_nId;
        if (!lookup.contains(number))
            lookup.insert(number, e);
    }
    m_pLookup = &lookup;
    staging.adopting = true;
    for (qsizetype i = 0; i < read; ++i)
        owned[size_t(i)]->SerializeLinks(ar);
    m_pLookup = nullptr;

    // Two elements of a damaged file may share a number: references went to the first
    // one, and the others get numbers of their own, so that a save written from this
    // model names the same elements when it is read again.
    if (!m_bIdAlternatif) {
        QSet<int> seen;
        seen.reserve(staged.size());
        for (CDrawObj* e : staged) {
            if (e->m_nId < 1 || seen.contains(e->m_nId)) {
                if (staging.maxId == std::numeric_limits<int>::max())
                    throw ArchiveError(ArchiveError::Kind::BadFormat);
                e->m_nId = ++staging.maxId;
            }
            seen.insert(e->m_nId);
        }
    }

    for (CDrawObj* e : staged)
        e->m_liens.clear();
    for (CDrawObj* e : staged)
        e->RegisterLinks(true);
    CheckChains(staged);
    CheckTextSlots(staged);

    for (auto& e : owned)
        e.release();
    return staged;
}

ObjectList CZizarirDoc::ReadElementStream(Archive& ar)
{
    return ReadStaged(ar, false);
}

// ---- Snapshots --------------------------------------------------------------------------

QByteArray CZizarirDoc::TakeSnapshot(QByteArray spare)
{
    AlternateIdScope alternate(*this);
    m_objetsTemp = m_objets;
    Archive ar;
    ar.SetDocument(this);
    ar.SetFileVersion(MODEL_FILE_VERSION);
    // A model changes little between two edits: the last snapshot's size is a close guess
    // (after undoing the first state, the one just put on the redo stack). A spare buffer
    // that holds it is used as it is: growing it would move it.
    const QList<UndoEntry>& last = m_undoStack.isEmpty() ? m_redoStack : m_undoStack;
    const qsizetype guess = last.isEmpty() ? 0 : RawSize(last.last());
    if (spare.capacity() >= guess && spare.isDetached())
        ar.ReuseBuffer(std::move(spare));
    else if (guess > 0)
        ar.Reserve(guess + guess / 16 + 1024);
    WriteElementStream(ar, m_objetsTemp);
    m_objetsTemp.clear();
    return ar.TakeData(); // trimmed to its bytes: twenty of them are kept
}

void CZizarirDoc::PushLimited(QList<UndoEntry>& stack, QByteArray snapshot)
{
    stack.append(UndoEntry{std::move(snapshot), false});
    while (stack.size() > kMaxSnapshots)
        stack.removeFirst();
}

qsizetype CZizarirDoc::RawSize(const UndoEntry& entry)
{
    if (!entry.compressed)
        return entry.bytes.size();
    // A compressed state starts with its expanded size, four bytes big-endian.
    if (entry.bytes.size() < 4)
        return 0;
    return qsizetype(qFromBigEndian<quint32>(entry.bytes.constData()));
}

QByteArray CZizarirDoc::Expanded(const UndoEntry& entry)
{
    return entry.compressed ? qUncompress(entry.bytes) : entry.bytes;
}

void CZizarirDoc::CompressLater(const UndoEntry& entry)
{
    if (entry.compressed)
        return;
    if (!m_compressor) {
        m_compressor = std::make_unique<QThreadPool>();
        m_compressor->setMaxThreadCount(1);
        // Behind the generation job, which the user waits for.
        m_compressor->setThreadPriority(QThread::LowestPriority);
    }
    // The worker shares the bytes with the stack; neither changes them.
    const QByteArray raw = entry.bytes;
    m_compressor->start([this, raw]() {
        // Level 3: a snapshot of 11 MB becomes about 300 KB in some 20 ms.
        QByteArray compressed = qCompress(raw, 3);
        QMetaObject::invokeMethod(
            this, [this, raw, compressed = std::move(compressed)]() { AdoptCompressed(raw, compressed); },
            Qt::QueuedConnection);
    });
}

void CZizarirDoc::AdoptCompressed(const QByteArray& raw, const QByteArray& compressed)
{
    if (compressed.isEmpty())
        return;
    // The entry is found by its bytes' identity: it may have moved, gone to the redo
    // stack, or left both stacks meanwhile.
    for (QList<UndoEntry>* stack : {&m_undoStack, &m_redoStack}) {
        for (UndoEntry& entry : *stack) {
            if (!entry.compressed && entry.bytes.constData() == raw.constData()) {
                entry.bytes = compressed;
                entry.compressed = true;
            }
        }
    }
    if (m_spareSnapshot.isNull())
        m_spareSnapshot = raw; // its only owner once the worker's copy is gone
}

void CZizarirDoc::FinishSnapshotCompression()
{
    if (!m_compressor)
        return;
    m_compressor->waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void CZizarirDoc::RestoreSnapshot(const QByteArray& snapshot)
{
    AlternateIdScope alternate(*this);
    ObjectList staged;
    try {
        Archive ar(snapshot);
        staged = ReadStaged(ar, true);
    } catch (const ArchiveError&) {
        // A snapshot we wrote ourselves; should it ever be unreadable, the model stays.
        return;
    }
    m_objetsTemp.clear();
    for (ViewContext* view : m_views)
        view->ReleaseElements();
    const ObjectList old = std::exchange(m_objets, {});
    for (CDrawObj* e : old)
        e->m_liens.clear();
    qDeleteAll(old);
    m_nMaxId = 0;
    m_nIdCacheCount = 0;
    m_bLiveIndexValid = false;
    for (CDrawObj* e : staged)
        InsertObject(e);

    for (CDrawObj* e : m_objets)
        e->InvalidateCaches();
    ArrangeObjects();
    // The elements read are laid out afresh once, whatever the number of windows.
    const bool shown = std::any_of(m_views.cbegin(), m_views.cend(),
                                   [](const ViewContext* view) { return !(view->m_bUML && view->m_bMLD); });
    if (shown) {
        for (CDrawObj* e : m_objets)
            e->ResetLayoutCache(true);
        SetModifiedFlag();
    }
    UpdateAllViews();
}

void CZizarirDoc::UndoRedo(bool bUndo)
{
    // An edit not yet recorded is recorded first, so that undo takes back that one.
    FlushCommit();
    for (ViewContext* view : m_views)
        view->ReleaseElements();
    QByteArray taken;
    if (bUndo) {
        PushLimited(m_redoStack, TakeSnapshot());
        CompressLater(m_redoStack.last());
        if (m_undoStack.size() < 2)
            return;
        m_undoStack.removeLast();
        taken = Expanded(m_undoStack.takeLast());
    } else {
        if (m_redoStack.isEmpty())
            return;
        taken = Expanded(m_redoStack.takeLast());
    }
    RestoreSnapshot(taken);
    // The state restored is written again at once: into the buffer it was read from.
    if (taken.isDetached() && taken.capacity() > m_spareSnapshot.capacity())
        m_spareSnapshot = std::move(taken);
    Checkpoint(true, true);
}

// ---- Change notification ----------------------------------------------------------------

void CZizarirDoc::RequestCommit(Commit kind)
{
    if (kind == Commit::None)
        return;
    const bool posted = m_pendingCommit != Commit::None;
    m_pendingCommit = std::max(m_pendingCommit, kind);
    if (!posted)
        QMetaObject::invokeMethod(this, [this] { FlushCommit(); }, Qt::QueuedConnection);
}

void CZizarirDoc::FlushCommit()
{
    if (m_pendingCommit != Commit::None)
        CommitEdit(Commit::Snapshot);
}

void CZizarirDoc::CommitEdit(Commit kind)
{
    // A commit asked for earlier is part of this one.
    kind = std::max(kind, std::exchange(m_pendingCommit, Commit::None));
    if (kind == Commit::None)
        return;
    Checkpoint(kind == Commit::Regenerate, true);
    Q_EMIT editCommitted();
}

void CZizarirDoc::Checkpoint(bool bGenerer, bool bSnapshot, const QString& xmlPath, const QString& sqlPath)
{
    // A state recorded now holds the edits waiting for their commit: they need no step of
    // their own (a snapshot of the same model would be an undo step that undoes nothing).
    if (bSnapshot && m_pendingCommit != Commit::None) {
        bGenerer = bGenerer || m_pendingCommit == Commit::Regenerate;
        m_pendingCommit = Commit::None;
    }
    std::unique_ptr<GenerationJob> job;
    if (bGenerer) {
        ViewContext* view = GetActiveView();
        ResetTextLists();
        for (CDrawObj* e : m_objets)
            e->UpdateDerived(view);
        CheckModel();
        RebuildDerivedUml();
        for (CDrawObj* e : m_objets)
            e->InvalidateCaches();
        ResetUmlDerived();
        m_nGeneration = m_nGeneration % 999 + 1;
        job = BuildJob(xmlPath, sqlPath);
    }
    if (job && m_services.generation)
        m_services.generation->Launch(std::move(job));
    // The job is running on its own copies: the undo snapshot is written meanwhile, into
    // the buffer of the last snapshot compressed when there is one (already in memory).
    if (bSnapshot) {
        PushLimited(m_undoStack, TakeSnapshot(std::exchange(m_spareSnapshot, {})));
        if (m_undoStack.size() >= 2)
            CompressLater(m_undoStack[m_undoStack.size() - 2]);
        Q_EMIT undoStateChanged();
    }
}

std::unique_ptr<GenerationJob> CZizarirDoc::BuildJob(const QString& xmlPath, const QString& sqlPath)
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

    // Clone what takes part in the logical model, then re-link the clones among
    // themselves: no clone keeps a pointer into the live model. The clones take about
    // 1.5 KB for each element.
    ReserveMemory(std::size_t(m_objets.size()) * 1536);
    QHash<const CDrawObj*, CDrawObj*> cloneOf;
    cloneOf.reserve(m_objets.size());
    QList<std::pair<const CDrawObj*, CDrawObj*>> pairs;
    pairs.reserve(m_objets.size());
    CloneList clones;
    clones.reserve(std::size_t(m_objets.size()));
    for (CDrawObj* e : m_objets) {
        if (!e->IsInLogicalModel())
            continue;
        // Each element's copies go straight to the end of the list; a copy that fails
        // takes back whatever it had made.
        const std::size_t first = clones.size();
        CDrawObj* clone = e->CopyTo(nullptr, clones);
        if (!clone) {
            clones.resize(first);
            continue;
        }
        clone->m_nId = e->m_nId;
        cloneOf.insert(e, clone);
        pairs.emplaceBack(e, clone);
    }
    for (const auto& [source, clone] : pairs) {
        clone->m_liens.clear();
        clone->m_pPrecedent = cloneOf.value(source->m_pPrecedent, nullptr);
        clone->m_pSuivant = cloneOf.value(source->m_pSuivant, nullptr);
        clone->m_pProprietaire = cloneOf.value(source->m_pProprietaire, nullptr);
    }
    snapshot->m_objets.reserve(qsizetype(clones.size()));
    for (auto& c : clones) {
        c->m_pDoc = snapshot.get();
        snapshot->m_objets.append(c.release());
    }
    for (CDrawObj* c : snapshot->m_objets)
        c->RegisterLinks(true);
    job->snapshot = std::move(snapshot);
    return job;
}

void CZizarirDoc::CheckModel()
{
    if (!m_bVerifierModele)
        return;
    m_nVueMax = 0;
    for (const CUneVueUrbanisme* v : m_vuesUrbanisme)
        m_nVueMax = std::max(m_nVueMax, v->nNumero);

    for (;;) {
        for (int mask : {int(DrawType::Entite), int(DrawType::Relation), DrawType::MaskThirdMembershipPass}) {
            for (CDrawObj* e : m_objets)
                if (e->GetType() & mask)
                    e->UpdateViewMembership();
        }
        ObjectList toRemove;
        for (CDrawObj* e : m_objets) {
            e->UpdateFromModel(toRemove);
            if (!(e->GetType() & DrawType::MaskNotInFourthPass))
                e->UpdateViewMembership();
        }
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
        for (CDrawObj* e : m_objets)
            e->m_liens.clear();
        for (CDrawObj* e : m_objets)
            e->RegisterLinks(true);
        // Elements that ask to go but do not agree to be removed would loop forever.
        if (!removedAny)
            return;
    }
}

void CZizarirDoc::ResetUmlDerived()
{
    if (!m_bResetUML)
        return;
    for (CDrawObj* e : m_objets)
        if (e->GetType() & DrawType::MaskDerivedUml)
            e->UpdateViewMembership();
}

void CZizarirDoc::UpdatePresentationFlags(bool bGenerer, bool bForce, ViewContext* exceptView)
{
    const int oldUml = m_bVueUML, oldFleche = m_bVueMLDFleche, oldCrowsFoot = m_bVueMLDCrowsFoot;
    m_bVueUML = m_bVueMLDFleche = m_bVueMLDCrowsFoot = 0;
    for (ViewContext* view : m_views) {
        if (view == exceptView)
            continue;
        if (view->m_bUML)
            m_bVueUML = 1;
        if (view->m_bMLD) {
            if (m_settings.ArcFormatLienMLD == 0)
                m_bVueMLDFleche = 1;
            else if (m_settings.ArcFormatLienMLD == 1)
                m_bVueMLDCrowsFoot = 1;
        }
    }
    if (bGenerer)
        Checkpoint(true, false);
    const bool unchanged = oldUml == m_bVueUML && oldFleche == m_bVueMLDFleche && oldCrowsFoot == m_bVueMLDCrowsFoot;
    if (!bForce && unchanged)
        return;
    ViewContext* active = GetActiveView();
    if (active)
        RecalcObjects(active);
    if (!bForce && !m_bVueUML && !m_bVueMLDFleche && !m_bVueMLDCrowsFoot)
        return;
    if (bGenerer)
        return;
    for (CDrawObj* e : m_objets)
        e->InvalidateCaches();
    ResetTextLists();
    for (CDrawObj* e : m_objets)
        e->UpdateDerived(active);
    CheckModel();
    RebuildDerivedUml();
    for (CDrawObj* e : m_objets)
        e->InvalidateCaches();
    ResetUmlDerived();
}

// ---- Derived-data passes ----------------------------------------------------------------

void CZizarirDoc::ResetTextLists()
{
    for (CDrawObj* e : m_objets) {
        if (auto* text = dynamic_cast<CDrawTexte*>(e)) {
            DeleteParametreList(text->lstAvantHerite);
            DeleteParametreList(text->lstApresHerite);
        }
        e->m_bChaine = 0;
    }
}

void CZizarirDoc::RebuildDerivedUml()
{
    const ObjectList elements = m_objets;
    for (CDrawObj* e : elements) {
        if (Contains(e) && e->GetType() == DrawType::ArcHeritageUML)
            RemoveObject(nullptr, e, true);
    }
    bool uml = false, mld = false;
    for (const ViewContext* view : m_views) {
        uml = uml || view->m_bUML;
        mld = mld || view->m_bMLD;
    }
    if (!uml && !mld)
        return;
    ViewContext* view = GetActiveView();
    const ObjectList current = m_objets;
    for (CDrawObj* e : current)
        if (Contains(e))
            e->UpdateAssociationClass(view, uml, mld);
    ArrangeObjects();
    UpdateAllViews();
}

void CZizarirDoc::RecalcObjects(ViewContext* view)
{
    for (CDrawObj* e : m_objets)
        e->ResetLayoutCache(true);
    if (view)
        view->InvalidateAllElements();
}

// ---- Copy and paste ---------------------------------------------------------------------

QByteArray CZizarirDoc::Copy(ViewContext* view)
{
    AlternateIdScope alternate(*this);
    m_objetsTemp.clear();
    for (CDrawObj* e : m_objets)
        if (view && view->IsSelected(e))
            e->CollectForCopy(view);
    Archive ar;
    ar.SetDocument(this);
    WriteElementStream(ar, m_objetsTemp);
    m_objetsTemp.clear();
    return ar.TakeData();
}

bool CZizarirDoc::Paste(ViewContext* view, const QByteArray& stream)
{
    FlushCommit();
    AlternateIdScope alternate(*this);
    m_objetsTemp.clear();
    for (CDrawObj* e : m_objets)
        e->m_nIdAlternatif = 0;

    ObjectList pasted;
    try {
        Archive ar(stream);
        pasted = ReadStaged(ar, false);
    } catch (const ArchiveError&) {
        if (m_services.prompt)
            m_services.prompt->ShowMessage(kPasteError, UserPrompt::Icon::Error);
        return false;
    }
    for (CDrawObj* e : pasted)
        InsertObject(e);

    if (view) {
        for (CDrawObj* e : pasted) {
            if (view->IsSelected(e) || !e->AcceptsLinkedSelection(view, nullptr, nullptr))
                continue;
            view->m_lstVisites.clear();
            view->m_lstMarques.removeAll(e);
            view->m_lstSelection.append(e);
            e->SelectWithLinked(view, e);
        }
    }
    MakeUniqueNames(pasted);
    for (CDrawObj* e : m_objets)
        e->InvalidateCaches();
    ArrangeObjects();
    RecalcObjects(view);

    bool found = false;
    CRect extent;
    for (CDrawObj* e : pasted) {
        const CRect r = e->GetRect(view);
        if (IsSentinel(r))
            continue;
        if (!found)
            extent = r;
        extent.left = std::min(extent.left, r.left);
        extent.top = std::min(extent.top, r.top);
        extent.right = std::max(extent.right, r.right);
        extent.bottom = std::max(extent.bottom, r.bottom);
        found = true;
    }
    if (found && view) {
        const CPoint mouse = view->LogicalCursorPos();
        CSize offset = SnapOffset(CSize(mouse.x - extent.left, mouse.y - extent.top));
        // The pasted group stays within the positions a model file may hold, or the next
        // undo state or save could not be read back.
        const int limit = Archive::kCoordinateLimit;
        const auto keepInside = [limit](int delta, int low, int high) {
            const int from = -limit - std::min(low, high);
            const int to = limit - std::max(low, high);
            return from > to ? 0 : std::clamp(delta, from, to);
        };
        offset.cx = keepInside(offset.cx, extent.left, extent.right);
        offset.cy = keepInside(offset.cy, extent.top, extent.bottom);
        for (CDrawObj* e : pasted)
            e->MoveBy(offset, view);
    }

    for (ViewContext* v : m_views) {
        if (v->m_bUML && v->m_bMLD)
            continue;
        for (CDrawObj* e : m_objets)
            e->ResetLayoutCache(true);
        SetModifiedFlag();
    }
    UpdateAllViews();
    if (view)
        RequestCommit(Commit::Snapshot);
    Checkpoint(true, false);
    return true;
}
