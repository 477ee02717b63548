// Undo and redo: a state read back into the model, the elements whose records it holds as
// they are kept with their layout, and the logical model a job reads from a state.
#include "model/zizarir_doc.h"

#include <QSet>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <optional>
#include <typeinfo>
#include <utility>

#include "common/constants.h"
#include "model/chain_walk.h"
#include "model/draw_obj.h"
#include "model/draw_texte.h"
#include "model/layout_scope.h"
#include "model/places_by_number.h"
#include "model/prefetched_elements.h"
#include "model/removal_neighbours.h"
#include "model/told_places.h"
#include "model/services/view_context.h"
#include "platform/archive.h"
#include "platform/archive_error.h"

namespace {

// What an undo notes of each element of the model it keeps (see keptAt).
constexpr char kKept = 1;
constexpr char kKeptTitle = 2; // a title
constexpr char kKeptText = 4;  // a text

// How long after an undo step is recorded its state is checked for the ordering.
constexpr int kArrangedCheckDelayMs = 250;

// Reading an undo state whole: no element of the model is kept.
const std::function<CDrawObj*(qsizetype, Archive&)> kKeepNothing = [](qsizetype, Archive&) -> CDrawObj* {
    return nullptr;
};

// Whether each number is above 0 and stands once, the largest not far beyond their count
// (a model's numbers are dense: they are checked in a table).
bool EachOncePositive(const std::vector<qint32>& numbers)
{
    qint32 largest = 0;
    for (const qint32 number : numbers) {
        if (number <= 0)
            return false;
        largest = std::max(largest, number);
    }
    if (largest > 4 * qsizetype(numbers.size()) + 4096)
        return false;
    // Asked at every undo of a large model: the table is kept, not to ask the heap for it
    // each time.
    static thread_local std::vector<char> seen;
    seen.assign(std::size_t(largest) + 1, 0);
    for (const qint32 number : numbers)
        if (std::exchange(seen[std::size_t(number)], 1))
            return false;
    return true;
}

// The room kept in `room`, emptied, for a list made again.
template <typename List>
List TakeRoom(List& room)
{
    List list = std::exchange(room, {});
    list.clear();
    return list;
}

// Keeps the room of `used`, a list no longer needed, in `room`, unless that one has more.
template <typename List>
void KeepRoom(List& room, List&& used)
{
    if (used.capacity() <= room.capacity())
        return;
    used.clear();
    room = std::move(used);
}

// The origins of the object and link records of `records` (none without), into `origins`
// and `linkOrigins`, their room kept.
void ExpandOrigins(const CZizarirDoc::StateRecords* records, std::vector<quint64>& origins,
                   std::vector<quint64>& linkOrigins)
{
    origins.clear();
    linkOrigins.clear();
    if (records) {
        records->origins.ExpandInto(origins);
        records->linkOrigins.ExpandInto(linkOrigins);
    }
}

} // namespace

void undo::ValueRuns::Append(quint64 value)
{
    if (!m_runs.empty() && m_runs.back().first + m_runs.back().second == value)
        ++m_runs.back().second;
    else
        m_runs.emplace_back(value, 1);
    ++m_size;
}

void undo::ValueRuns::ExpandInto(std::vector<quint64>& values) const
{
    values.clear();
    values.reserve(m_size);
    for (const auto& [first, length] : m_runs)
        for (std::size_t k = 0; k < length; ++k)
            values.push_back(first + k);
}

CZizarirDoc::RestoredState CZizarirDoc::RestoreSnapshot(const QByteArray& snapshot, const StateRecords* records,
                                                        bool arranged)
{
    AlternateIdScope alternate(*this);
    // Whether the lists of linked elements follow the list but for those of some elements;
    // reading leaves them as they are (lists made again in list order are noted then).
    const bool linksInListOrder = std::exchange(m_linkOrder.inListOrder, false);
    const QSet<const CDrawObj*> linksChanged = std::exchange(m_linkOrder.changed, {});
    // A state that could not be read: the model stays, and may lack the rows of the last
    // result.
    const auto unread = [] {
        RestoredState restored;
        restored.rowsLost = true;
        return restored;
    };
    // An undo usually changes a few elements. The elements of the model whose records the
    // state holds byte for byte are kept as they are, their records passed over, and take
    // their links from the state like the others: they keep their layout unless what they
    // are linked to changed, rather than every text being measured again.
    const SnapshotLayout& live = m_snapshotLayout;
    const bool canKeep = records && records->numbers().size() == records->sizes().size() && SnapshotLayoutHoldsModel();
    // The numbers of the state's records, each once, resolve its links.
    const std::vector<qint32>* recordNumbers = records && EachOncePositive(records->numbers()) ? &records->numbers() : nullptr;
    // The lists over the whole model go into the room the last step left.
    UndoRoom& room = m_undoRoom;
    std::optional<PlacesByNumber> places;
    std::vector<char>& keptAt = room.keptAt;
    keptAt.clear();
    if (canKeep) {
        std::vector<qint32>& liveNumbers = room.liveNumbers;
        liveNumbers.clear();
        liveNumbers.reserve(live.objects.size());
        for (const SnapshotRecord& record : live.objects)
            liveNumbers.push_back(record.number);
        places.emplace(liveNumbers, std::move(room.placesTable));
        keptAt.assign(live.objects.size(), 0);
    }
    // The elements kept, in the state's order, and those of them whose link records are
    // read, with the neighbours they had.
    std::vector<CDrawObj*>& kept = room.kept;
    kept.clear();
    std::vector<RelinkedElement> relinked;
    kept.reserve(keptAt.size());
    // The place in the model of the element kept for each record of the state, -1 for one
    // read.
    std::vector<qint32> keptPlaces = TakeRoom(room.keptPlaces);
    keptPlaces.assign(canKeep ? records->numbers().size() : 0, -1);
    // Where the bytes of the state's records come from.
    ExpandOrigins(canKeep ? records : nullptr, room.origins, room.linkOrigins);
    const std::vector<quint64>& origins = room.origins;
    const std::vector<quint64>& linkOrigins = room.linkOrigins;
    // Where the record a few places ahead begins in the state, which the sizes tell: the
    // reading starts loading it meanwhile.
    qsizetype streamAhead = -1;
    const KeepRecord keep = [&](qsizetype i, Archive& ar) -> CDrawObj* {
        if (!canKeep || std::size_t(i) >= records->numbers().size())
            return nullptr;
        const std::vector<quint32>& sizes = records->sizes();
        const std::size_t aheadRecord = std::size_t(i + kPrefetchAhead);
        if (streamAhead < 0) {
            streamAhead = ar.Position().offset;
            for (std::size_t k = std::size_t(i); k < std::min(aheadRecord, sizes.size()); ++k)
                streamAhead += qsizetype(sizes[k]);
        } else if (aheadRecord - 1 < sizes.size()) {
            streamAhead += qsizetype(sizes[aheadRecord - 1]);
        }
        if (aheadRecord < sizes.size() && streamAhead < snapshot.size())
            __builtin_prefetch(snapshot.constData() + streamAhead);
        // The elements ahead, which a kept element's record numbers and links are read from.
        if (const std::size_t ahead = std::size_t(i + 2 * kPrefetchAhead); ahead < records->numbers().size())
            if (const qsizetype next = places->PlaceOf(records->numbers()[ahead]); next >= 0)
                PrefetchElement(std::as_const(m_objets)[next]);
        const qsizetype j = places->PlaceOf(records->numbers()[std::size_t(i)]);
        if (j < 0 || keptAt[std::size_t(j)])
            return nullptr;
        const SnapshotRecord& record = live.objects[std::size_t(j)];
        CDrawObj* e = std::as_const(m_objets)[j];
        const QByteArrayView liveRecord(live.bytes.constData() + record.offset, record.size);
        // Records of one origin are copies of the same bytes, unread.
        const bool copies = record.origin != 0 && origins.size() == records->numbers().size()
            && origins[std::size_t(i)] == record.origin;
#ifndef NDEBUG
        if (copies && (ar.BytesLeft() < record.size || QByteArrayView(snapshot).sliced(ar.Position().offset, record.size) != liveRecord))
            qFatal("Two records of one origin differ");
#endif
        if (record.indices != (record.namedClass ? 2u : 1u) || qsizetype(records->sizes()[std::size_t(i)]) != record.size
            || !(copies ? ar.SkipKnownRecordAs(*e, record.size) : ar.SkipRecordAs(*e, liveRecord)))
            return nullptr;
        // What the link pass asks of the element's kind, told here where it is fetched.
        keptAt[std::size_t(j)] = char(kKept | (e->m_nKind == DrawKind::Titre ? kKeptTitle : 0)
                                      | (e->m_nKind == DrawKind::Texte ? kKeptText : 0));
        keptPlaces[std::size_t(i)] = qint32(j);
        e->m_nIdAlternatif = record.number;
        kept.push_back(e);
        return e;
    };
    // A kept element whose link record the state holds as it is, naming elements all kept,
    // has the links reading it would give: the same elements, under the same numbers. The
    // model's records are those its elements write (the state read keeps elements only
    // then), so the record tells the element's links without a visit to it.
    // Reading makes the texts an element lacks, and a title takes the alignment its text
    // holds: those are read.
    const KeepLinks sameLinks = [&](qsizetype i, Archive& ar) -> bool {
        if (std::size_t(i) >= keptPlaces.size() || keptPlaces[std::size_t(i)] < 0 || live.links.size() != live.objects.size())
            return false;
        const qsizetype j = keptPlaces[std::size_t(i)];
        const SnapshotRecord& record = live.links[std::size_t(j)];
        // The numbers the record starts with: title, body, comment, previous, next, owner.
        std::array<qint32, 6> numbers{};
        if (record.size < qsizetype(numbers.size() * sizeof(qint32)))
            return false;
        const char* bytes = live.bytes.constData() + record.offset;
        for (std::size_t k = 0; k < numbers.size(); ++k)
            numbers[k] = qFromLittleEndian<qint32>(bytes + k * sizeof(qint32));
        const char kind = keptAt[std::size_t(j)];
        const bool ownTexts = numbers[0] != 0 && numbers[1] != 0 && numbers[2] != 0;
        if ((kind & kKeptTitle) || (!(kind & kKeptText) && numbers[3] == 0 && !ownTexts))
            return false;
        for (const qint32 number : numbers) {
            if (number == 0)
                continue;
            if (const qsizetype at = places->PlaceOf(number); at < 0 || !keptAt[std::size_t(at)])
                return false;
        }
#ifndef NDEBUG
        const CDrawObj* e = std::as_const(m_objets)[j];
        const std::array<const CDrawObj*, 6> linked{e->m_pTitre,     e->m_pCorps,   e->m_pCommentaire,
                                                    e->m_pPrecedent, e->m_pSuivant, e->m_pProprietaire};
        for (std::size_t k = 0; k < linked.size(); ++k)
            if (linked[k] != (numbers[k] == 0 ? nullptr : std::as_const(m_objets)[places->PlaceOf(numbers[k])]))
                qFatal("A kept element's link record names other elements than its links");
#endif
        const bool copies = record.origin != 0 && linkOrigins.size() == records->numbers().size()
            && linkOrigins[std::size_t(i)] == record.origin;
#ifndef NDEBUG
        if (copies && (ar.BytesLeft() < record.size
                       || QByteArrayView(snapshot).sliced(ar.Position().offset, record.size) != QByteArrayView(bytes, record.size)))
            qFatal("Two link records of one origin differ");
#endif
        return copies ? ar.SkipKnownRepeated(record.size) : ar.SkipRepeated(QByteArrayView(bytes, record.size));
    };
    const KeepLinks keepLinks = [&](qsizetype i, Archive& ar) -> bool {
        if (sameLinks(i, ar))
            return true;
        if (std::size_t(i) < keptPlaces.size() && keptPlaces[std::size_t(i)] >= 0) {
            CDrawObj* e = std::as_const(m_objets)[keptPlaces[std::size_t(i)]];
            relinked.push_back({e, NeighboursOf(e)});
        }
        return false;
    };

    ObjectList staged;
    std::vector<ArchiveMark> marks = TakeRoom(room.marks);
    bool linksRegistered = false; // by a reading of the whole state
#ifndef NDEBUG
    const auto countersBefore = m_compteurs;
#endif
    try {
        Archive ar(snapshot);
        ar.UseIndexRoom(std::move(room.archiveIndexes));
        staged = ReadStaged(ar, true, &keep, &marks, &keepLinks, recordNumbers, false);
        room.archiveIndexes = ar.TakeIndexRoom();
    } catch (const ArchiveError&) {
        marks.clear();
        // A state we wrote ourselves; should it ever be unreadable, the model stays. The
        // elements kept may have taken links from it: then the model is read again whole,
        // from the state or, failing that, from the last one written, which holds it.
        if (kept.empty())
            return unread();
        kept.clear();
        relinked.clear();
        keptPlaces.clear();
        std::fill(keptAt.begin(), keptAt.end(), 0);
        for (const QByteArray& whole : {snapshot, QByteArray(live.bytes)}) {
            try {
                Archive ar(whole);
                staged = ReadStaged(ar, true, &kKeepNothing);
                linksRegistered = true;
                m_linkOrder.inListOrder = true;
                break;
            } catch (const ArchiveError&) {
                staged.clear();
            }
        }
        if (staged.isEmpty())
            return unread();
    }
#ifndef NDEBUG
    if (!kept.empty())
        CheckKeptElements(snapshot, staged, countersBefore);
#endif
    // The elements take back the numbers their records hold, which the model had when the
    // state was written: it then writes the state again as it was.
    // Those of a state whose records are known are known without reading the elements.
    std::vector<qint32> numbers = TakeRoom(room.numbers);
    const bool numbersKnown = recordNumbers && qsizetype(recordNumbers->size()) == staged.size();
    if (!marks.empty() && numbersKnown)
        numbers = *recordNumbers;
    if (marks.empty() || !(numbersKnown || RecordNumbersOf(staged, numbers))) {
        marks.clear();
        numbers.clear();
    }
#ifndef NDEBUG
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (staged[qsizetype(i)]->m_nIdAlternatif != numbers[i])
            qFatal("The numbers known of a state's records differ from those read");
#endif

    // The windows let go of the elements as the undo began. The records' room is kept for
    // those of the state read.
    SetTempList();
    m_spareLayout = std::exchange(m_snapshotLayout, {});
    m_spareLayout.bytes = {};
    m_spareLayout.gone = {};
    ObjectList old = std::exchange(m_objets, {});
    // The index of the model's elements follows the step, when it held the list before:
    // those gone leave it and those read join it, rather than all of them being indexed
    // again at the next question.
    const bool indexed = m_bLiveIndexValid && m_liveIndex.size() == old.size();
    ObjectList gone;
    gone.reserve(old.size() - qsizetype(kept.size()));
    bool resultRowsGone = false;
    for (qsizetype j = 0; j < old.size(); ++j) {
        if (!keptAt.empty() && keptAt[std::size_t(j)])
            continue;
        gone.append(old[j]);
        if (const CDrawTexte* text = old[j]->AsText())
            resultRowsGone = resultRowsGone || !text->lstAvantMld.isEmpty() || !text->lstApresMld.isEmpty();
    }
    // The list's room serves the list read.
    old.clear();
    m_objets = std::move(old);
    m_nMaxId = 0;
    m_nIdCacheCount = 0;
    m_bLiveIndexValid = false;
    m_objets.reserve(staged.size());
    ObjectList fresh;
    std::vector<CDrawObj*> edited;
    std::size_t k = 0;
    for (qsizetype i = 0; i < staged.size(); ++i) {
        if (i + kPrefetchAhead < staged.size()) {
            PrefetchElement(staged.at(i + kPrefetchAhead));
            __builtin_prefetch(&staged.at(i + kPrefetchAhead)->m_nListPlace, 1);
        }
        CDrawObj* e = staged[i];
        if (k < kept.size() && kept[k] == e)
            ++k;
        else
            fresh.append(e);
        if (!linksChanged.isEmpty() && linksChanged.contains(e))
            edited.push_back(e);
        if (!numbers.empty())
            e->m_nId = numbers[std::size_t(i)];
        e->m_nListPlace = int(i);
        InsertObject(e);
        // A state read whole (nothing kept, as when the links were registered by reading it
        // again) finds what each element keeps of its neighbours again, in the same visit.
        if (kept.empty())
            e->InvalidateCaches();
    }
    if (indexed) {
        for (const CDrawObj* e : std::as_const(gone))
            m_liveIndex.remove(e);
        for (const CDrawObj* e : std::as_const(fresh))
            m_liveIndex.insert(e);
        m_bLiveIndexValid = m_liveIndex.size() == m_objets.size();
    }
    // What was read, and what was kept but is linked otherwise, is laid out afresh with
    // what it can move. The elements kept that keep the order they had change their links
    // only around what changed.
    bool keptInOrder = linksInListOrder && qsizetype(keptPlaces.size()) == staged.size();
    for (qint32 j = -1; const qint32 place : keptPlaces) {
        if (place < 0)
            continue;
        keptInOrder = keptInOrder && place > j;
        j = place;
    }
    const ObjectList relaid =
        linksRegistered ? std::move(fresh) : RegisterRestoredLinks(*this, {kept, keptInOrder, fresh, relinked, gone, edited});
    // Otherwise, what an element keeps of its neighbours is found again within reach of what
    // was read or linked otherwise (the elements read among them): further away, an element
    // kept is linked to the same elements as before, which the step left as they were.
    if (!kept.empty())
        InvalidateCachesAround(*this, relaid);

    // The elements read are laid out afresh once, whatever the number of windows; those kept
    // that must be are cleared before the ordering, which reads where links stand.
    const bool shown = std::any_of(m_views.cbegin(), m_views.cend(),
                                   [](const ViewContext* view) { return !(view->m_bUML && view->m_bMLD); });
    if (shown)
        SetModifiedFlag();
    const ObjectList reached = shown ? LayoutNeighbourhood(*this, relaid) : ObjectList{};
    if (!shown || reached.size() == m_objets.size()) {
        for (CDrawObj* e : kept)
            e->ResetLayoutCache(true);
    } else {
        for (CDrawObj* e : reached)
            e->ResetLayoutCache(true);
#ifndef NDEBUG
        const QSet<const CDrawObj*> fresh(reached.cbegin(), reached.cend());
        for (CDrawObj* e : kept)
            if (!fresh.contains(e))
                m_carriedLayouts.append(e);
#endif
    }
    // A state written from a list in order is read back in that order: the ordering, which
    // reads only what the records hold, would leave it as it is (debug builds check that).
    bool moved = false;
    if (!arranged || marks.empty()) {
        moved = ArrangeObjects();
    } else {
#ifndef NDEBUG
        const ObjectList inOrder = m_objets;
        ArrangeObjects();
        if (m_objets != inOrder || !WritesAs(snapshot))
            qFatal("A state written in order was ordered otherwise once read back");
#endif
    }
    DisposeLater(std::move(gone));
    UpdateAllViews();
    RestoredState restored;
    restored.rowsLost = resultRowsGone;
    if (!kept.empty())
        restored.changed = std::move(relaid);
    // The elements kept out of the neighbourhood laid out afresh look as they did, in the
    // list the state gives, unless the ordering moved something.
    if (!kept.empty() && shown && reached.size() < m_objets.size() && !moved
        && qsizetype(keptPlaces.size()) == m_objets.size()) {
        restored.list = m_objets;
        restored.formerPlaces = std::move(keptPlaces);
        restored.laidOut = reached;
    }
    if (!marks.empty()) {
        restored.read = std::move(staged);
        restored.marks = std::move(marks);
        restored.numbers = std::move(numbers);
    }
    if (places)
        room.placesTable = std::move(*places).TakeTable();
    // What the step no longer needs keeps its room for the next one (see KeepUndoRoom).
    KeepRoom(room.keptPlaces, std::move(keptPlaces));
    KeepRoom(room.marks, std::move(marks));
    KeepRoom(room.numbers, std::move(numbers));
    KeepRoom(room.read, std::move(staged));
    return restored;
}

void CZizarirDoc::TellViewsWhatStayed(const ObjectList& list, std::vector<qint32>& formerPlaces,
                                      const ObjectList& laidOut, const QSet<const CDrawObj*>& derived)
{
    // The derivation may have taken elements out (a chain that breaks a rule).
    if (m_objets != list)
        return;
    // Each element laid out or derived afresh is measured again, with the other nodes of
    // its chain, which a window bounds with it.
    ClearPlacesOfChains(m_objets, formerPlaces, laidOut, derived);
    for (ViewContext* view : m_views)
        view->ElementsRestored(formerPlaces);
}

void CZizarirDoc::NoteNewestStateArrangedLater()
{
    if (m_undoStack.isEmpty() || m_undoStack.last().arranged || m_undoStack.last().form != UndoEntry::Form::Raw)
        return;
    // Apart from the step's own work, which the window has just waited for: after a pause.
    const char* newest = m_undoStack.last().bytes.constData();
    QTimer::singleShot(
        kArrangedCheckDelayMs, this,
        [this, newest] {
            if (m_undoStack.isEmpty())
                return;
            UndoEntry& entry = m_undoStack.last();
            if (entry.arranged || entry.form != UndoEntry::Form::Raw || entry.bytes.constData() != newest
                || m_snapshotLayout.bytes.constData() != newest || !SnapshotLayoutHoldsModel())
                return;
            entry.arranged = ArrangementLeavesModel();
        });
}

bool CZizarirDoc::RecordNumbersOf(const ObjectList& staged, std::vector<qint32>& numbers)
{
    // Each element of the state has the number of its record, unique among them; an
    // element the reading itself added (none is, from a state the program wrote) would
    // have none, and the numbering given by the reading stays.
    numbers.reserve(std::size_t(staged.size()));
    for (const CDrawObj* e : PrefetchedElements(staged))
        numbers.push_back(e->m_nIdAlternatif);
    return EachOncePositive(numbers);
}

bool CZizarirDoc::RecordRestoredState(const QByteArray& state, std::shared_ptr<const StateRecords> records,
                                      const RestoredState& restored, const QSet<const CDrawObj*>* derived,
                                      bool keepsLogicalModel, quint64 stateId)
{
    // The model read is the state, as long as it holds the elements read in their order and
    // the derivation changed none of their records: its records then describe the state
    // itself, record for record, for the next edit to take those it leaves alone.
    const ObjectList& list = m_objets;
    const qsizetype count = list.size();
    const std::vector<ArchiveMark>& marks = restored.marks;
    if (!derived || restored.read.size() != count || qsizetype(restored.marks.size()) != 2 * count + 2
        || qsizetype(restored.numbers.size()) != count || marks.back().offset != state.size())
        return false;
    for (qsizetype i = 0; i < count; ++i)
        if (list[i] != restored.read[i])
            return false;
    SnapshotLayout layout = std::exchange(m_spareLayout, {});
    layout.bytes = state;
    layout.objects.clear();
    layout.links.clear();
    layout.objects.reserve(std::size_t(count));
    layout.links.reserve(std::size_t(count));
    // The object records keep the origins the state knows, or take new ones.
    ExpandOrigins(records.get(), m_undoRoom.origins, m_undoRoom.linkOrigins);
    const std::vector<quint64>& origins = m_undoRoom.origins;
    const std::vector<quint64>& linkOrigins = m_undoRoom.linkOrigins;
    const auto between = [this](const CDrawObj* e, qint32 number, const ArchiveMark& start, const ArchiveMark& end,
                                quint64 origin) {
        return SnapshotRecord{e,      start.offset, end.offset - start.offset, start.nextIndex,
                              end.nextIndex - start.nextIndex, start.classes, end.classes != start.classes, number,
                              origin != 0 ? origin : ++m_nRecordOrigin};
    };
    for (qsizetype i = 0; i < count; ++i) {
        const qint32 number = restored.numbers[std::size_t(i)];
        layout.objects.push_back(between(list[i], number, marks[std::size_t(i)], marks[std::size_t(i + 1)],
                                         qsizetype(origins.size()) == count ? origins[std::size_t(i)] : 0));
        layout.links.push_back(between(list[i], number, marks[std::size_t(count + 1 + i)],
                                       marks[std::size_t(count + 2 + i)],
                                       qsizetype(linkOrigins.size()) == count ? linkOrigins[std::size_t(i)] : 0));
    }
    m_snapshotLayout = std::move(layout);

    // What the derivation went through is compared with the state; should it have changed
    // a record, those elements are written afresh and the others' records taken.
    ObjectList elements;
    elements.reserve(derived->size());
    for (const CDrawObj* e : *derived)
        elements.append(const_cast<CDrawObj*>(e)); // the model's own, only written
    // The comparison and the writing ask the elements their places, which the reading told
    // them (something since may have told some of them another list's).
    if (!std::all_of(elements.cbegin(), elements.cend(), [&list](const CDrawObj* e) { return ToldPlace(list, e) >= 0; }))
        TellPlaces(list);
    const std::optional<bool> same = ElementsWriteAsLastState(elements, true);
    UndoEntry entry;
    if (same.value_or(false)) {
        entry = records ? UndoEntry{state, UndoEntry::Form::Raw, std::move(records), keepsLogicalModel}
                        : EntryOf(state, keepsLogicalModel);
        // The state read is back: the states kept as its changes stay so.
        entry.id = stateId;
        // Read back in its order and ordered, or known to be in order already.
        entry.arranged = true;
#ifndef NDEBUG
        CheckedCurrentState(state);
#endif
    } else {
        RetireState(stateId, state);
        entry = EntryOf(TakeSnapshot(std::exchange(m_spareSnapshot, {}), derived), keepsLogicalModel);
    }
    PushLimited(m_undoStack, std::move(entry));
    m_bEditedSinceUndoState = false;
    m_bRegeneratedSinceUndoState = false;
    KeepOlderStatesSmall();
    Q_EMIT undoStateChanged();
    return true;
}

#ifndef NDEBUG
void CZizarirDoc::CheckKeptElements(const QByteArray& snapshot, const ObjectList& staged,
                                    const std::array<int, CompteurCount>& countersBefore)
{
    // Read whole from the counters as they stood before, the state must give elements that
    // write what the ones kept and read write, and the same name counters.
    const auto countersAfter = std::exchange(m_compteurs, countersBefore);
    ObjectList whole;
    {
        Archive ar(snapshot);
        whole = ReadStaged(ar, true, &kKeepNothing);
    }
    const bool sameCounters = m_compteurs == countersAfter;
    m_compteurs = countersAfter;
    const auto written = [this](const ObjectList& elements) {
        Archive ar;
        SetTempList(elements);
        ar.SetDocument(this);
        ar.SetFileVersion(MODEL_FILE_VERSION);
        WriteElementStream(ar, m_objetsTemp);
        SetTempList();
        return ar.TakeData();
    };
    const bool same = written(whole) == written(staged);
    qDeleteAll(whole);
    if (!same || !sameCounters)
        qFatal("The elements an undo kept and read differ from the state read whole");
}

void CZizarirDoc::CheckCarriedLayouts()
{
    // Each layout taken over must be the one the element would be given afresh.
    const ObjectList carried = std::exchange(m_carriedLayouts, {});
    ViewContext* view = GetActiveView();
    if (!view)
        return;
    const auto layoutOf = [view](CDrawObj* e) {
        std::vector<CRect> rects{e->GetRect(view), e->GetVisibleRect(view), e->GetScrollRect(view)};
        // The sizes in the window's presentation (an MLD row the next result brings shows
        // in the MLD presentation only, whose windows lay everything out afresh).
        if (auto* text = dynamic_cast<CDrawTexte*>(e)) {
            for (const bool types : {true, false}) {
                const CSize size = text->GetTextSize(view, view->Presentation(), types);
                rects.emplace_back(0, 0, size.cx, size.cy);
            }
        }
        return rects;
    };
    for (CDrawObj* e : carried) {
        if (!Contains(e))
            continue;
        const std::vector<CRect> kept = layoutOf(e);
        e->ResetLayoutCache(true);
        if (layoutOf(e) != kept)
            qFatal("A layout taken over by an undo differs from the element's own (%s)", typeid(*e).name());
    }
}
#endif

void CZizarirDoc::KeepUndoRoom(RestoredState& restored)
{
    KeepRoom(m_undoRoom.marks, std::move(restored.marks));
    KeepRoom(m_undoRoom.numbers, std::move(restored.numbers));
    KeepRoom(m_undoRoom.read, std::move(restored.read));
    KeepRoom(m_undoRoom.keptPlaces, std::move(restored.formerPlaces));
}

void CZizarirDoc::UndoRedo(bool bUndo)
{
    // An edit not yet recorded is recorded first, so that undo takes back that one.
    FlushCommit();
    for (ViewContext* view : m_views)
        view->ReleaseElements();
    UndoEntry taken;
    // Whether the state gone back to has the logical model the panes show: the step
    // between the two did not regenerate, nothing changed the model since the newest state,
    // and no job is under way.
    bool sameTables = !m_bEditedSinceUndoState && NewestResultShown();
    if (bUndo) {
        if (m_undoStack.size() < 2) {
            PushLimited(m_redoStack, EntryOf(TakeSnapshot()));
            KeepOlderStatesSmall();
            return;
        }
        // Every edit is recorded as it ends: the newest undo state is the model as the last
        // step left it, and it is what redo gives back. A gesture the undo cuts short is
        // dropped with what it had changed.
        UndoEntry current = m_undoStack.takeLast();
        sameTables = sameTables && current.keepsLogicalModel;
        if (!m_bEditedSinceUndoState)
            CheckedCurrentState(current.bytes);
        PushLimited(m_redoStack, std::move(current));
        taken = m_undoStack.takeLast();
    } else {
        if (m_redoStack.isEmpty())
            return;
        taken = m_redoStack.takeLast();
        sameTables = sameTables && taken.keepsLogicalModel;
    }
    // The state read stands where the state taken stood, above the same state.
    const bool keepsLogicalModel = taken.keepsLogicalModel;
    const bool arranged = taken.arranged;
    QByteArray bytes = MakeState(taken);
    const std::shared_ptr<const StateRecords> records = std::move(taken.records);
    const quint64 takenId = taken.id;
    taken = {};
    RestoredState restored = RestoreSnapshot(bytes, records.get(), arranged);
    // The same tables give the same result: the panes and the rows of the elements kept
    // stay, and only the derived data is made again. An element read afresh in place of
    // one that held rows of the result needs them from a new job. The elements kept were
    // derived with the model before: only around those read or linked afresh can the
    // derivation differ.
    const bool regenerate = !sameTables || restored.rowsLost;
    const ObjectList* changed = restored.changed ? &*restored.changed : nullptr;
    const std::optional<QSet<const CDrawObj*>> derived =
        regenerate ? PrepareGeneration(changed) : DeriveAroundOrWhole(changed);
    const ObjectList restoredList = std::move(restored.list);
    std::vector<qint32> formerPlaces = std::move(restored.formerPlaces);
    const ObjectList laidOut = std::move(restored.laidOut);
#ifndef NDEBUG
    CheckCarriedLayouts();
#endif
    // The model read is the state read, unless it was ordered or derived otherwise: it is
    // then written again, into the buffer it was read from. A job that regenerates reads
    // the newest state.
    if (!RecordRestoredState(bytes, records, restored, derived ? &*derived : nullptr, keepsLogicalModel, takenId)) {
        KeepUndoRoom(restored);
        restored = {};
        RetireState(takenId, bytes);
        if (bytes.isDetached() && bytes.capacity() > m_spareSnapshot.capacity())
            m_spareSnapshot = std::move(bytes);
        RecordUndoState(nullptr, keepsLogicalModel);
    }
    m_spareLayout = {};
    KeepUndoRoom(restored);
    // Derived around what changed, the other elements look as they did.
    if (derived && !formerPlaces.empty())
        TellViewsWhatStayed(restoredList, formerPlaces, laidOut, *derived);
    KeepRoom(m_undoRoom.keptPlaces, std::move(formerPlaces));
    if (regenerate)
        LaunchGeneration(true);
}
