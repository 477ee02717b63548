#include "model/zizarir_doc.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>
#include <cstdint>
#include <limits>

#include "common/constants.h"
#include "common/list_removal.h"
#include "model/draw_texte.h"
#include "model/generation_job.h"
#include "model/places_by_number.h"
#include "model/prefetched_elements.h"
#include "model/removal_neighbours.h"
#include "model/text_block_alignment.h"
#include "model/told_places.h"
#include "model/services/generation_launcher.h"
#include "model/services/output_sink.h"
#include "model/services/progress_report.h"
#include "model/services/user_prompt.h"
#include "model/services/view_context.h"
#include "model/une_vue_urbanisme.h"
#include "platform/archive.h"
#include "platform/archive_error.h"

namespace {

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
    // from elements not yet proven to end, so the whole check stays linear. Most elements
    // have no owner, or no neighbour, or one that has none (a text's owner): their walk
    // ends within a few steps, which proves them without recording anything.
    constexpr int kShortWalk = 4;
    QSet<const CDrawObj*> proven;
    QList<const CDrawObj*> path;
    for (CDrawObj* CDrawObj::*link : {&CDrawObj::m_pProprietaire, &CDrawObj::m_pPrecedent, &CDrawObj::m_pSuivant}) {
        proven.clear();
        for (CDrawObj* start : elements) {
            const CDrawObj* end = start;
            for (int step = 0; end && step < kShortWalk; ++step)
                end = end->*link;
            if (!end)
                continue;
            path.clear();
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
    // A text is held only by its owner: two slots holding it are two of that owner's.
    for (CDrawObj* e : elements) {
        const std::array<const CDrawTexte*, 3> slots{e->m_pTitre, e->m_pCorps, e->m_pCommentaire};
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const CDrawTexte* text = slots[i];
            if (!text)
                continue;
            if (e->m_nKind == DrawKind::Texte || text->m_pProprietaire != e
                || std::find(slots.begin() + std::ptrdiff_t(i) + 1, slots.end(), text) != slots.end())
                throw ArchiveError(ArchiveError::Kind::BadFormat);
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
    connect(this, &CZizarirDoc::undoStateChanged, this, &CZizarirDoc::NoteNewestStateArrangedLater);
}

CZizarirDoc::~CZizarirDoc()
{
    // A compression still running posts its result to this document: it ends first.
    if (m_undoWorker)
        m_undoWorker->waitForDone();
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
    ++m_nElementsInserted;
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
    // Deleting a large part of the model takes its elements off in list order.
    if (!RemoveOneNearEnds(m_objets, element))
        return;
    ForgetSnapshotRecords(element);
    m_liveIndex.remove(element);
    // The lists noted as changed are those of elements in the model (RegisterLinksAfterRemoval).
    m_linkOrder.changed.remove(element);
    RemovalNeighbours::Forget(element);
    if (m_nIdCacheCount == m_objets.size() + 1 && element->m_nId < m_nMaxId)
        m_nIdCacheCount = m_objets.size(); // the largest identifier is still there
    m_objetsTemp.removeAll(element);
    m_tempIndexSize = -1;
}

void CZizarirDoc::RemoveObject(ViewContext* view, CDrawObj* element, bool force)
{
    if (!element)
        return;
    // An element that refuses to go changes nothing.
    if (force || element->MustBeRemovedWith(view, nullptr, nullptr)) {
        if (!(element->m_nKind & DrawKind::MaskDerivedUml))
            SetModifiedFlag();
        ObjectList removed;
        element->RemoveFromModel(view, element, nullptr, removed);
    }
}

void CZizarirDoc::SetTempList(ObjectList list)
{
    m_objetsTemp = std::move(list);
    m_tempIndex.clear();
    m_tempIndexData = nullptr;
    m_tempIndexSize = -1;
    m_tempPlacesData = nullptr;
    m_tempPlacesSize = -1;
}

void CZizarirDoc::AppendToTempList(CDrawObj* element)
{
    // An index that matches the list takes the element in, rather than being built again
    // at the next question: a list collected element by element stays linear.
    const bool indexed = m_tempIndexData == m_objetsTemp.constData() && m_tempIndexSize == m_objetsTemp.size();
    m_objetsTemp.append(element);
    if (indexed) {
        m_tempIndex.insert(element);
        m_tempIndexData = m_objetsTemp.constData();
        m_tempIndexSize = m_objetsTemp.size();
    }
}

bool CZizarirDoc::IsInTempList(const CDrawObj* element) const
{
    // An element whose place holds it is in the list: that costs two reads. Its place may
    // be another list's (the ordering tells places too), so without that answer the index
    // decides, unless every element of the list as it stands was told its place in it.
    if (element && ToldPlace(m_objetsTemp, element) >= 0)
        return true;
    if (m_tempPlacesData == m_objetsTemp.constData() && m_tempPlacesSize == m_objetsTemp.size())
        return false;
    if (m_tempIndexData != m_objetsTemp.constData() || m_tempIndexSize != m_objetsTemp.size()) {
        m_tempIndex = QSet<const CDrawObj*>(m_objetsTemp.cbegin(), m_objetsTemp.cend());
        m_tempIndexData = m_objetsTemp.constData();
        m_tempIndexSize = m_objetsTemp.size();
    }
    return m_tempIndex.contains(element);
}

bool CZizarirDoc::TempListHoldsEachOnce() const
{
    const bool repeats = TellPlaces(m_objetsTemp);
    m_tempPlacesData = m_objetsTemp.constData();
    m_tempPlacesSize = m_objetsTemp.size();
    return !repeats;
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
    if (m_pLookup) {
        const qsizetype place = m_pLookup->PlaceOf(number);
        return place >= 0 ? (*m_pLookupElements)[place] : nullptr;
    }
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
    Tool().kind = kind;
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

void CZizarirDoc::UpdateViewsOf(const QList<CDrawObj*>& changed)
{
    if (changed.size() >= m_objets.size()) {
        UpdateAllViews();
        return;
    }
    for (ViewContext* view : m_views)
        view->InvalidateElements(changed);
    Q_EMIT viewsNeedUpdate();
}

void CZizarirDoc::SetModifiedFlag(bool modified)
{
    m_bEditedSinceUndoState = m_bEditedSinceUndoState || modified;
    SetModifiedMark(modified);
}

void CZizarirDoc::SetModifiedMark(bool modified)
{
    if (m_bModified == modified)
        return;
    m_bModified = modified;
    Q_EMIT modifiedChanged(modified);
}

void CZizarirDoc::DeleteAllObjects()
{
    SetTempList();
    for (ViewContext* view : m_views)
        view->ReleaseElements();
    m_snapshotLayout = {};
    ForgetLinkOrder();
    const ObjectList elements = std::exchange(m_objets, {});
    for (CDrawObj* e : elements)
        e->m_liens.clear();
    qDeleteAll(elements);
    m_nMaxId = 0;
    m_nIdCacheCount = 0;
    m_bLiveIndexValid = false;
    m_undoStack.clear();
    m_redoStack.clear();
    m_retiredStates.clear();
    m_undoRoom = {};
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

void RegisterLinksOf(const ObjectList& elements)
{
    // Each pass reads the elements' lists of linked elements, which lie apart from them.
    const auto throughLinked = [&elements](auto&& visit) {
        const qsizetype count = elements.size();
        for (qsizetype i = 0; i < count; ++i) {
            if (i + 2 * kPrefetchAhead < count)
                PrefetchElement(elements.at(i + 2 * kPrefetchAhead));
            if (i + kPrefetchAhead < count)
                PrefetchLinked(elements.at(i + kPrefetchAhead));
            visit(elements.at(i));
        }
    };
    throughLinked([](CDrawObj* e) { e->m_liens.clear(); });
    throughLinked([](CDrawObj* e) { e->RegisterLinks(true); });
}

ObjectList CZizarirDoc::ReadStaged(Archive& ar, bool freshNumbering, const KeepRecord* undoState,
                                   std::vector<ArchiveMark>* marks, const KeepLinks* keepLinks,
                                   const std::vector<qint32>* recordNumbers, bool registerLinks)
{
    // An undo state is read into the lists' room the last undo left (see UndoRoom).
    ObjectList staged;
    std::vector<CDrawObj*> inStream;
    // Which of them the model kept, in the same order (an undo state's reading only).
    std::vector<char> keptInStream;
    std::vector<std::unique_ptr<CDrawObj>> owned;
    if (undoState) {
        keptInStream = std::exchange(m_undoRoom.keptInStream, {});
        keptInStream.clear();
        staged = std::exchange(m_undoRoom.read, {});
        staged.clear();
        inStream = std::exchange(m_undoRoom.inStream, {});
        inStream.clear();
        owned = std::exchange(m_undoRoom.owned, {});
        owned.clear();
    }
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
            doc->m_pLookupElements = nullptr;
            ForgetReadTextBlockAlignments();
        }
    } restore{this};
    m_pStaging = &staging;

    ar.SetDocument(this);
    // Snapshots and the clipboard are always in the current layout; a model file sets
    // its own version before its elements are read.
    if (m_bIdAlternatif || ar.GetFileVersion() <= 0)
        ar.SetFileVersion(m_bIdAlternatif ? MODEL_FILE_VERSION : m_settings.nVersion);
    if (m_pLoadProgress && m_nLoadSize > 0) {
        // A large model shows how far its reading has gone, every few hundred elements.
        ar.ReadObjectList<CDrawObj>([&](std::unique_ptr<CDrawObj> e) {
            owned.push_back(std::move(e));
            if (owned.size() % 512 == 0)
                m_pLoadProgress->SetValue(1, m_nLoadSize - ar.BytesLeft());
        });
    } else if (undoState) {
        const qsizetype count = ar.ReadCount(2);
        owned.reserve(std::size_t(count));
        inStream.reserve(std::size_t(count));
        keptInStream.reserve(std::size_t(count));
        staged.reserve(count);
        if (marks)
            marks->reserve(std::size_t(2 * count + 2));
        for (qsizetype i = 0; i < count; ++i) {
            if (marks)
                marks->push_back(ar.Position());
            // An element of the model kept as it is takes the place and the number its
            // record's element would.
            if (CDrawObj* kept = (*undoState)(i, ar)) {
                kept->m_nId = ++staging.maxId;
                staged.append(kept);
                kept->NoteRecordRead();
                inStream.push_back(kept);
                keptInStream.push_back(1);
                continue;
            }
            owned.push_back(ar.ReadObject<CDrawObj>());
            inStream.push_back(owned.back().get());
            keptInStream.push_back(0);
        }
        if (marks)
            marks->push_back(ar.Position());
    } else {
        ar.ReadObjectList<CDrawObj>([&](std::unique_ptr<CDrawObj> e) { owned.push_back(std::move(e)); });
    }
    if (!m_bIdAlternatif) {
        for (const auto& e : owned) {
            staged.append(e.get());
            staging.maxId = std::max(staging.maxId, e->m_nId);
        }
    }
    // The elements whose records were read or passed over, in the stream's order: their
    // link records follow in that order.
    if (!undoState) {
        inStream.reserve(owned.size());
        for (const auto& e : owned)
            inStream.push_back(e.get());
    }
    const qsizetype read = qsizetype(inStream.size());

    // References inside the stream resolve among its own elements, the first match
    // from the head winning.
    // Numbers known each once find the same elements without a visit to each.
    PlacesByNumber lookup = recordNumbers && m_bIdAlternatif && qsizetype(recordNumbers->size()) == staged.size()
        ? PlacesByNumber(*recordNumbers, std::exchange(m_undoRoom.lookupTable, {}))
        : PlacesByNumber(staged, m_bIdAlternatif ? &CDrawObj::m_nIdAlternatif : &CDrawObj::m_nId,
                         PlacesByNumber::Repeats::FirstWins);
    m_pLookup = &lookup;
    m_pLookupElements = &staged;
    staging.adopting = true;
    // An element kept usually keeps its links too, which is told without reading it: only
    // those read are fetched ahead.
    const bool keptKnown = qsizetype(keptInStream.size()) == read;
    for (qsizetype i = 0; i < read; ++i) {
        if (i + kPrefetchAhead < read && !(keptKnown && keptInStream[size_t(i + kPrefetchAhead)]))
            PrefetchElement(inStream[size_t(i + kPrefetchAhead)]);
        if (marks && undoState)
            marks->push_back(ar.Position());
        if (keepLinks && undoState && (*keepLinks)(i, ar))
            continue;
        inStream[size_t(i)]->SerializeLinks(ar);
    }
    if (marks && undoState)
        marks->push_back(ar.Position());
    m_pLookup = nullptr;
    m_pLookupElements = nullptr;
    if (undoState) {
        m_undoRoom.lookupTable = std::move(lookup).TakeTable();
        inStream.clear();
        m_undoRoom.inStream = std::move(inStream);
        m_undoRoom.keptInStream = std::move(keptInStream);
    }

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

    // The elements read register among themselves, in the order they join the model.
    if (registerLinks) {
        const bool noted = std::exchange(m_linkOrder.inListOrder, false);
        RegisterLinksOf(staged);
        m_linkOrder.inListOrder = noted;
    }
    // An undo state was written from a model that passed these checks when it was read or
    // pasted: only outside streams are checked.
    if (!undoState) {
        CheckChains(staged);
        CheckTextSlots(staged);
    }

    for (auto& e : owned)
        e.release();
    if (undoState) {
        owned.clear();
        m_undoRoom.owned = std::move(owned);
    }
    return staged;
}

ObjectList CZizarirDoc::ReadElementStream(Archive& ar)
{
    return ReadStaged(ar, false);
}

// ---- Copy and paste ---------------------------------------------------------------------

QByteArray CZizarirDoc::Copy(ViewContext* view)
{
    AlternateIdScope alternate(*this);
    SetTempList();
    for (CDrawObj* e : m_objets)
        if (view && view->IsSelected(e))
            e->CollectForCopy(view);
    Archive ar;
    ar.SetDocument(this);
    WriteElementStream(ar, m_objetsTemp);
    SetTempList();
    return ar.TakeData();
}

bool CZizarirDoc::Paste(ViewContext* view, const QByteArray& stream)
{
    FlushCommit();
    AlternateIdScope alternate(*this);
    SetTempList();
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
        view->m_lstSelection.reserve(view->m_lstSelection.size() + pasted.size());
        view->m_lstMarques.reserve(view->m_lstMarques.size() + pasted.size());
        for (CDrawObj* e : pasted) {
            if (view->IsSelected(e) || !e->AcceptsLinkedSelection(view, nullptr, nullptr))
                continue;
            view->m_lstVisites.clear();
            // Already marked (a leg of an entity pasted before it) it stays marked where it
            // is: taking it out of tens of thousands of marks would cost a scan each.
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

    // Moving changes no text's size: the texts keep what they measured above (tens of
    // thousands of lines for a large copy), and only the places are worked out again.
    for (ViewContext* v : m_views) {
        if (v->m_bUML && v->m_bMLD)
            continue;
        for (CDrawObj* e : PrefetchedElements(m_objets))
            e->ResetLayoutCache(false);
        SetModifiedFlag();
    }
#ifndef NDEBUG
    // What the pasted elements kept is what measuring them afresh gives.
    if (view) {
        std::vector<CRect> kept;
        kept.reserve(size_t(pasted.size()));
        for (CDrawObj* e : pasted)
            kept.push_back(e->GetVisibleRect(view));
        for (CDrawObj* e : pasted)
            e->ResetLayoutCache(true);
        for (qsizetype i = 0; i < pasted.size(); ++i)
            if (pasted[i]->GetVisibleRect(view) != kept[size_t(i)])
                qFatal("A pasted element kept a layout that measuring it again changes (%s)",
                       pasted[i]->GetRuntimeClassName());
    }
#endif
    UpdateAllViews();
    if (view)
        RequestCommit(Commit::Snapshot);
    Checkpoint(true, false);
    return true;
}
