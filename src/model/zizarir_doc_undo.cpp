// The undo states of a document: the model written into bytes after each edit, the older
// ones compressed on a worker, and restored on undo and redo.
#include "model/zizarir_doc.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <typeinfo>
#include <utility>

#include "common/constants.h"
#include "model/draw_obj.h"
#include "model/draw_texte.h"
#include "model/layout_scope.h"
#include "model/places_by_number.h"
#include "model/prefetched_elements.h"
#include "model/services/view_context.h"
#include "model/told_places.h"
#include "platform/archive.h"
#include "platform/archive_error.h"

namespace {

constexpr int kMaxSnapshots = 20;

// Where the records of `e` written between the marks `start` and `end` lie in the stream.
template <typename Record>
Record RecordBetween(const CDrawObj* e, const Archive::Mark& start, const Archive::Mark& end)
{
    return Record{e, start.offset, end.offset - start.offset, start.nextIndex, end.nextIndex - start.nextIndex,
                  start.classes, end.classes != start.classes, e->m_nId};
}

// Runs `write` as an undo state is written: with the alternate numbers, and the model's
// elements as the list of those written.
template <typename Write>
void WriteState(CZizarirDoc& doc, Write&& write)
{
    AlternateIdScope alternate(doc);
    doc.SetTempList(doc.m_objets);
    const struct Clear {
        CZizarirDoc& doc;
        ~Clear() { doc.SetTempList(); }
    } clear{doc};
    write();
}

// Writes the model into `ar` as an undo state holds it, through `write`: the archive's
// document and version are set too.
template <typename Write>
void WriteState(CZizarirDoc& doc, Archive& ar, Write&& write)
{
    WriteState(doc, [&] {
        ar.SetDocument(&doc);
        ar.SetFileVersion(MODEL_FILE_VERSION);
        write();
    });
}

// Writes the model whole, as an undo state holds it, into `ar` (a copy or a comparison):
// neither the spare buffer nor the record positions of the last state are touched.
void WriteWholeState(CZizarirDoc& doc, Archive& ar)
{
    WriteState(doc, ar, [&] { doc.WriteElementStream(ar, doc.m_objetsTemp); });
}

// Whether `write` repeats `reference` to its end, written into an archive set as an undo
// state's: the writing stops at the first byte that differs, and nothing is kept.
template <typename Write>
bool Repeats(CZizarirDoc& doc, const QByteArray& reference, Write&& write)
{
    Archive ar(Archive::CompareWith{}, reference);
    ar.SetDocument(&doc);
    ar.SetFileVersion(MODEL_FILE_VERSION);
    try {
        write(ar);
    } catch (const Archive::Differs&) {
        return false;
    }
    return ar.RepeatedWhole();
}

#ifndef NDEBUG
// The model written whole, for the checks of debug builds.
QByteArray WholeSnapshot(CZizarirDoc& doc)
{
    Archive ar;
    WriteWholeState(doc, ar);
    return ar.TakeData();
}
#endif

} // namespace

// ---- Snapshots --------------------------------------------------------------------------

QByteArray CZizarirDoc::TakeSnapshot(QByteArray spare, const QSet<const CDrawObj*>* changed)
{
    Archive ar;
    // A model changes little between two edits: the last snapshot's size is a close guess
    // (after undoing the first state, the one just put on the redo stack). A spare buffer
    // that holds it is used as it is: growing it would move it.
    const QList<UndoEntry>& last = m_undoStack.isEmpty() ? m_redoStack : m_undoStack;
    const qsizetype guess = last.isEmpty() ? 0 : RawSize(last.last());
    if (spare.capacity() >= guess && spare.isDetached())
        ar.ReuseBuffer(std::move(spare));
    else if (guess > 0)
        ar.Reserve(guess + guess / 16 + 1024);
    WriteState(*this, ar, [&] { WriteSnapshot(ar, changed); });
    QByteArray bytes = ar.TakeData(); // trimmed of the doubling's room: twenty of them are kept
    m_snapshotLayout.bytes = bytes;
#ifndef NDEBUG
    // The records taken from the last state must be those the elements write now, and the
    // slices written at once must make the stream written in one go.
    if ((changed || SliceCount(m_objets.size()) > 1) && WholeSnapshot(*this) != bytes)
        qFatal("An undo state taken from the last one or written in slices differs from the model written whole");
#endif
    return bytes;
}

void CZizarirDoc::WriteSnapshot(Archive& ar, const QSet<const CDrawObj*>* changed)
{
    // The last snapshot's records stand for the elements left alone when it holds the
    // same elements in the same order; a record is taken only where the stream stands as
    // it stood when the record was written.
    SnapshotLayout previous = std::exchange(m_snapshotLayout, {});
    // Read only: the list shares its entries with the model's, which a non-const access
    // would copy whole.
    const ObjectList& list = m_objetsTemp;
    const qsizetype count = list.size();
    bool reuse = changed && !previous.bytes.isEmpty() && qsizetype(previous.objects.size()) == count
                 && qsizetype(previous.links.size()) == count;
    for (qsizetype i = 0; reuse && i < count; ++i)
        reuse = previous.objects[size_t(i)].element == list[i];
    if (!reuse) {
        previous = {};
        // Written whole, every link record asks whether elements are in the list: each
        // element is told its place in it first, which tells at once whether one is listed
        // twice, and if not, the archive need not look up each element among those written
        // before.
        ar.SetObjectsKnownDistinct(TempListHoldsEachOnce());
    }
    if (const qsizetype slices = SliceCount(count); !reuse && slices > 1) {
        WriteSnapshotInSlices(ar, slices);
        return;
    }

    // The places of the elements written afresh, from the places they were told when they
    // all have one there, else by looking each element up.
    std::vector<char> afresh;
    if (reuse) {
        afresh.assign(std::size_t(count), 0);
        for (const CDrawObj* e : *changed) {
            const qsizetype at = ToldPlace(list, e);
            if (at < 0) {
                for (qsizetype i = 0; i < count; ++i)
                    afresh[std::size_t(i)] = changed->contains(list[i]);
                break;
            }
            afresh[std::size_t(at)] = 1;
        }
    }

    SnapshotLayout& layout = m_snapshotLayout;
    layout.objects.resize(size_t(count));
    layout.links.resize(size_t(count));
    // Records taken from the last state that follow each other there are copied in one go,
    // once the stream is written.
    qsizetype runStart = 0, runSize = 0;
    quint32 runIndices = 0;
    std::vector<TakenRecords> taken;
    const auto flush = [&] {
        if (runSize > 0)
            taken.push_back({ar.ReserveRecorded(runSize, runIndices), previous.bytes.constData() + runStart, runSize});
        runSize = 0;
        runIndices = 0;
    };
    const auto write = [&](std::vector<SnapshotRecord>& records, const std::vector<SnapshotRecord>& old,
                           qsizetype i, auto&& fresh) {
        CDrawObj* e = list[i];
        Archive::Mark start = ar.Position();
        start.offset += runSize;
        start.nextIndex += runIndices;
        const SnapshotRecord* before = reuse ? &old[size_t(i)] : nullptr;
        if (before && !before->namedClass && !afresh[std::size_t(i)] && before->nextIndex == start.nextIndex
            && before->classes == start.classes) {
            if (runSize > 0 && runStart + runSize != before->offset)
                flush();
            if (runSize == 0)
                runStart = before->offset;
            runSize += before->size;
            runIndices += before->indices;
            records[size_t(i)] = SnapshotRecord{e, start.offset, before->size, start.nextIndex, before->indices,
                                                start.classes, false, before->number};
            return;
        }
        flush();
        fresh(e);
        const Archive::Mark end = ar.Position();
        records[size_t(i)] = RecordBetween<SnapshotRecord>(e, start, end);
    };
    // Written whole, the elements ahead are fetched meanwhile (a state taken from the last
    // one reads only the few elements changed).
    const auto prefetch = [&](qsizetype i) {
        if (!reuse && i + kPrefetchAhead < count)
            PrefetchElement(list[i + kPrefetchAhead]);
    };
    ar.WriteCount(quint64(count));
    for (qsizetype i = 0; i < count; ++i) {
        prefetch(i);
        write(layout.objects, previous.objects, i, [&](CDrawObj* e) { ar.WriteObject(*e); });
    }
    for (qsizetype i = 0; i < count; ++i) {
        prefetch(i);
        write(layout.links, previous.links, i, [&](CDrawObj* e) { e->SerializeLinks(ar); });
    }
    flush();
    CopyTakenRecords(ar.StoredBytes(), taken, SliceCount(count));
}

void CZizarirDoc::CopyTakenRecords(char* stream, const std::vector<TakenRecords>& taken, qsizetype slices)
{
    // Nearly the whole state: the copy is cut into equal parts of the bytes, one a thread.
    qsizetype total = 0;
    for (const TakenRecords& t : taken)
        total += t.size;
    RunInSlices(total, slices, [&](qsizetype, qsizetype begin, qsizetype end) {
        qsizetype start = 0; // of the current run, in the bytes taken
        for (const TakenRecords& t : taken) {
            const qsizetype from = std::max(begin, start), to = std::min(end, start + t.size);
            if (from < to)
                std::memcpy(stream + t.at + (from - start), t.from + (from - start), std::size_t(to - from));
            start += t.size;
            if (start >= end)
                break;
        }
    });
}

void CZizarirDoc::WriteSnapshotInSlices(Archive& ar, qsizetype slices)
{
    // An element's records depend only on the element and, for its object record, on the
    // classes named before it and the numbering: each slice is written from the context
    // the elements before it leave, found without writing them, the first slice's object
    // records straight into the stream and the rest into buffers of their own, put after
    // them in order, object records first. Writing only reads the elements, and the
    // interface thread waits here.
    const ObjectList& list = m_objetsTemp; // read only, not to copy what it shares
    const qsizetype count = list.size();
    ar.WriteCount(quint64(count));
    std::vector<Archive::ObjectContext> starts;
    starts.reserve(std::size_t(slices) + 1);
    Archive::ObjectContext context = ar.Context();
    for (qsizetype k = 0; k < slices; ++k) {
        starts.push_back(context);
        for (qsizetype i = SliceStart(count, slices, k); i < SliceStart(count, slices, k + 1); ++i) {
            if (i + kPrefetchAhead < count)
                PrefetchElement(list[i + kPrefetchAhead]);
            context.Skip(*list[i]);
        }
    }
    starts.push_back(context);
    // The link records ask whether elements are in the list, from the helpers too: the
    // list's elements know their places (the caller told them), or else its index is built
    // here, before the helpers start.
    IsInTempList(nullptr);

    struct Slice {
        QByteArray objects, links;
        std::vector<SnapshotRecord> objectRecords, linkRecords;
    };
    std::vector<Slice> parts(static_cast<std::size_t>(slices));
    m_sliceBuffers.resize(std::size_t(2 * slices));
    const auto writeRecords = [&list](Archive& out, qsizetype begin, qsizetype end, std::vector<SnapshotRecord>& records,
                                     auto&& write) {
        records.reserve(std::size_t(end - begin));
        for (qsizetype i = begin; i < end; ++i) {
            if (i + kPrefetchAhead < end)
                PrefetchElement(list[i + kPrefetchAhead]);
            CDrawObj* e = list[i];
            const Archive::Mark start = out.Position();
            write(out, e);
            records.push_back(RecordBetween<SnapshotRecord>(e, start, out.Position()));
        }
    };
    const auto writeObject = [](Archive& out, CDrawObj* e) { out.WriteObject(*e); };
    const auto writeLinks = [](Archive& out, CDrawObj* e) { e->SerializeLinks(out); };
    // Into a buffer of the slice's own, kept for the next state.
    const auto writeApart = [&](QByteArray& buffer, qsizetype slot, const Archive::ObjectContext& from, qsizetype begin,
                                qsizetype end, std::vector<SnapshotRecord>& records, auto&& write) {
        Archive out;
        out.SetDocument(ar.GetDocument());
        out.SetFileVersion(ar.GetFileVersion());
        out.SetObjectsKnownDistinct(ar.ObjectsKnownDistinct());
        out.ReuseBuffer(std::exchange(m_sliceBuffers[std::size_t(slot)], {}));
        out.SetContext(from);
        writeRecords(out, begin, end, records, write);
        buffer = out.TakeBuffer();
    };
    RunInSlices(count, slices, [&](qsizetype k, qsizetype begin, qsizetype end) {
        Slice& part = parts[std::size_t(k)];
        // The first slice's object records go straight into the stream.
        if (k == 0)
            writeRecords(ar, begin, end, part.objectRecords, writeObject);
        else
            writeApart(part.objects, 2 * k, starts[std::size_t(k)], begin, end, part.objectRecords, writeObject);
        // The link records follow every object record: they are written from the end.
        writeApart(part.links, 2 * k + 1, starts.back(), begin, end, part.linkRecords, writeLinks);
    });

    // The other slices' records go after the first slice's object records in one run, each
    // slice copying its own parts into it.
    SnapshotLayout& layout = m_snapshotLayout;
    layout.objects = std::move(parts[0].objectRecords);
    layout.objects.reserve(std::size_t(count));
    layout.links.reserve(std::size_t(count));
    const qsizetype runStart = ar.Position().offset;
    qsizetype runSize = 0;
    std::vector<qsizetype> objectsAt(std::size_t(slices), 0), linksAt(std::size_t(slices), 0);
    const auto place = [&](const QByteArray& bytes, const std::vector<SnapshotRecord>& records,
                           std::vector<SnapshotRecord>& into, qsizetype& at) {
        at = runSize;
        for (SnapshotRecord record : records) {
            record.offset += runStart + runSize;
            into.push_back(record);
        }
        runSize += bytes.size();
    };
    for (qsizetype k = 1; k < slices; ++k)
        place(parts[std::size_t(k)].objects, parts[std::size_t(k)].objectRecords, layout.objects, objectsAt[std::size_t(k)]);
    for (qsizetype k = 0; k < slices; ++k)
        place(parts[std::size_t(k)].links, parts[std::size_t(k)].linkRecords, layout.links, linksAt[std::size_t(k)]);
    char* run = ar.AppendRun(runSize, starts.back());
    RunInSlices(count, slices, [&](qsizetype k, qsizetype, qsizetype) {
        const Slice& part = parts[std::size_t(k)];
        if (k > 0)
            std::memcpy(run + objectsAt[std::size_t(k)], part.objects.constData(), std::size_t(part.objects.size()));
        if (!part.links.isEmpty())
            std::memcpy(run + linksAt[std::size_t(k)], part.links.constData(), std::size_t(part.links.size()));
    });
    for (qsizetype k = 0; k < slices; ++k) {
        m_sliceBuffers[std::size_t(2 * k)] = std::move(parts[std::size_t(k)].objects);
        m_sliceBuffers[std::size_t(2 * k + 1)] = std::move(parts[std::size_t(k)].links);
    }
}

bool CZizarirDoc::WritesAs(const QByteArray& state)
{
    return Repeats(*this, state, [this](Archive& ar) { WriteWholeState(*this, ar); });
}

std::optional<bool> CZizarirDoc::ElementsWriteAsNewest(const ObjectList& elements)
{
    // The records of the last state written stand for the elements when that state is the
    // newest and holds the model's elements in their order (the edit's caller knows the
    // model was that state but for these elements).
    const SnapshotLayout& layout = m_snapshotLayout;
    const QByteArray& newest = m_undoStack.last().bytes;
    if (layout.bytes.constData() != newest.constData() || layout.bytes.size() != newest.size()
        || layout.links.size() != layout.objects.size() || !SnapshotLayoutListsModel())
        return std::nullopt;
    // Only records that hold their element alone (no object within) are compared apart.
    std::vector<qsizetype> places;
    places.reserve(std::size_t(elements.size()));
    for (const CDrawObj* e : elements) {
        const qsizetype at = ToldPlace(m_objets, e);
        if (at < 0)
            return std::nullopt;
        const SnapshotRecord& record = layout.objects[std::size_t(at)];
        if (record.indices != (record.namedClass ? 2u : 1u))
            return std::nullopt;
        places.push_back(at);
    }
    const auto repeats = [this, &layout](const SnapshotRecord& record, auto&& write) {
        return Repeats(*this, QByteArray::fromRawData(layout.bytes.constData() + record.offset, record.size), write);
    };
    bool same = true;
    WriteState(*this, [&] {
        for (std::size_t k = 0; k < places.size() && same; ++k) {
            CDrawObj* e = std::as_const(m_objets)[places[k]];
            same = repeats(layout.objects[std::size_t(places[k])],
                           [e](Archive& ar) {
                               if (!ar.PassClassTag())
                                   throw Archive::Differs{};
                               e->Serialize(ar);
                           })
                && repeats(layout.links[std::size_t(places[k])], [e](Archive& ar) { e->SerializeLinks(ar); });
        }
    });
    return same;
}

bool CZizarirDoc::CommitIfChanged(Commit kind, const ObjectList* edited)
{
    // The newest undo state is the model as it was, unless an edit is still waiting. An
    // edit that says what it wrote is compared there only.
    const bool comparable = m_pendingCommit == Commit::None && !m_undoStack.isEmpty() && !m_undoStack.last().compressed;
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

void CZizarirDoc::PushLimited(QList<UndoEntry>& stack, UndoEntry entry)
{
    stack.append(std::move(entry));
    while (stack.size() > kMaxSnapshots)
        stack.removeFirst();
}

CZizarirDoc::UndoEntry CZizarirDoc::EntryOf(QByteArray state, bool keepsLogicalModel) const
{
    UndoEntry entry{std::move(state), false, nullptr, keepsLogicalModel};
    const SnapshotLayout& layout = m_snapshotLayout;
    if (layout.bytes.constData() != entry.bytes.constData() || layout.bytes.size() != entry.bytes.size())
        return entry;
    auto records = std::make_shared<StateRecords>();
    records->numbers.reserve(layout.objects.size());
    records->sizes.reserve(layout.objects.size());
    for (const SnapshotRecord& record : layout.objects) {
        records->numbers.push_back(record.number);
        records->sizes.push_back(quint32(record.size));
    }
    entry.records = std::move(records);
    return entry;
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
    // The worker shares the bytes with the stack; neither changes them.
    const QByteArray raw = entry.bytes;
    UndoWorker().start([this, raw]() {
        // Level 3: a snapshot of 11 MB becomes about 300 KB in some 20 ms.
        QByteArray compressed = qCompress(raw, 3);
        QMetaObject::invokeMethod(
            this, [this, raw, compressed = std::move(compressed)]() { AdoptCompressed(raw, compressed); },
            Qt::QueuedConnection);
    });
}

void CZizarirDoc::CompressBelow(QList<UndoEntry>& stack, qsizetype newest)
{
    // Reading a state back takes about a tenth of an undo when it must be expanded first;
    // keeping one state more as it is costs one state's memory.
    if (stack.size() > newest)
        CompressLater(stack[stack.size() - 1 - newest]);
}

QThreadPool& CZizarirDoc::UndoWorker()
{
    if (!m_undoWorker) {
        m_undoWorker = std::make_unique<QThreadPool>();
        m_undoWorker->setMaxThreadCount(1);
        // Behind the generation job, which the user waits for.
        m_undoWorker->setThreadPriority(QThread::LowestPriority);
    }
    return *m_undoWorker;
}

void CZizarirDoc::DisposeLater(ObjectList elements)
{
    // Nothing reads them any more; a large model's elements take a tenth of an undo to free.
    UndoWorker().start([elements = std::move(elements)]() { qDeleteAll(elements); });
}

void CZizarirDoc::DisposeLater(std::vector<CPtrListParametre> lists)
{
    if (lists.empty())
        return;
    UndoWorker().start([lists = std::move(lists)]() mutable {
        for (CPtrListParametre& list : lists)
            DeleteParametreList(list);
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
    if (!m_undoWorker)
        return;
    m_undoWorker->waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool CZizarirDoc::SnapshotLayoutHoldsModel() const
{
    // Every edit is recorded as it ends, unless a gesture cut short has changed the model
    // since: the records of the last state written are then those the elements write.
    return !m_bEditedSinceUndoState && SnapshotLayoutListsModel();
}

bool CZizarirDoc::SnapshotLayoutListsModel() const
{
    const SnapshotLayout& layout = m_snapshotLayout;
    if (layout.bytes.isEmpty() || qsizetype(layout.objects.size()) != m_objets.size())
        return false;
    for (qsizetype j = 0; j < m_objets.size(); ++j)
        if (layout.objects[std::size_t(j)].element != m_objets[j])
            return false;
    return true;
}

namespace {

// Reading an undo state whole: no element of the model is kept.
const std::function<CDrawObj*(qsizetype, Archive&)> kKeepNothing = [](qsizetype, Archive&) -> CDrawObj* {
    return nullptr;
};

// An element an undo keeps, with the neighbours it had: it is laid out again when they
// change. Its links are copied into one array for all of them (`links`): a copy of the
// element's own list would share it, and the element's links read afresh would then cost
// each element a new list.
struct KeptElement {
    CDrawObj* element;
    std::array<const CDrawObj*, 6> neighbours;
    std::size_t linksFirst, linksCount;

    static std::array<const CDrawObj*, 6> NeighboursOf(const CDrawObj* e)
    {
        return {e->m_pTitre, e->m_pCorps, e->m_pCommentaire, e->m_pPrecedent, e->m_pSuivant, e->m_pProprietaire};
    }

    KeptElement(CDrawObj* e, std::vector<const CDrawObj*>& links)
        : element(e)
        , neighbours(NeighboursOf(e))
        , linksFirst(links.size())
        , linksCount(std::size_t(e->m_liens.size()))
    {
        links.insert(links.end(), e->m_liens.cbegin(), e->m_liens.cend());
    }
    bool SameNeighbours(const std::vector<const CDrawObj*>& links) const
    {
        const CDrawObj* e = element;
        const auto first = links.cbegin() + std::ptrdiff_t(linksFirst);
        return neighbours == NeighboursOf(e) && std::equal(first, first + std::ptrdiff_t(linksCount), e->m_liens.cbegin(),
                                               e->m_liens.cend());
    }
};

} // namespace

CZizarirDoc::RestoredState CZizarirDoc::RestoreSnapshot(const QByteArray& snapshot, const StateRecords* records)
{
    AlternateIdScope alternate(*this);
    // An undo usually changes a few elements. The elements of the model whose records the
    // state holds byte for byte are kept as they are, their records passed over, and take
    // their links from the state like the others: they keep their layout unless what they
    // are linked to changed, rather than every text being measured again.
    const SnapshotLayout& live = m_snapshotLayout;
    const bool canKeep = records && records->numbers.size() == records->sizes.size() && SnapshotLayoutHoldsModel();
    std::optional<PlacesByNumber> places;
    std::vector<char> keptAt;
    if (canKeep) {
        std::vector<qint32> liveNumbers;
        liveNumbers.reserve(live.objects.size());
        for (const SnapshotRecord& record : live.objects)
            liveNumbers.push_back(record.number);
        places.emplace(liveNumbers);
        keptAt.assign(live.objects.size(), 0);
    }
    std::vector<KeptElement> kept;
    std::vector<const CDrawObj*> keptLinks;
    kept.reserve(keptAt.size());
    const KeepRecord keep = [&](qsizetype i, Archive& ar) -> CDrawObj* {
        if (!canKeep || std::size_t(i) >= records->numbers.size())
            return nullptr;
        if (const std::size_t ahead = std::size_t(i + kPrefetchAhead); ahead < records->numbers.size())
            if (const qsizetype next = places->PlaceOf(records->numbers[ahead]); next >= 0)
                PrefetchElement(std::as_const(m_objets)[next]);
        const qsizetype j = places->PlaceOf(records->numbers[std::size_t(i)]);
        if (j < 0 || keptAt[std::size_t(j)])
            return nullptr;
        const SnapshotRecord& record = live.objects[std::size_t(j)];
        CDrawObj* e = std::as_const(m_objets)[j];
        if (record.indices != (record.namedClass ? 2u : 1u) || qsizetype(records->sizes[std::size_t(i)]) != record.size
            || !ar.SkipRecordAs(*e, QByteArrayView(live.bytes.constData() + record.offset, record.size)))
            return nullptr;
        keptAt[std::size_t(j)] = 1;
        e->m_nIdAlternatif = record.number;
        kept.emplace_back(e, keptLinks);
        return e;
    };

    ObjectList staged;
#ifndef NDEBUG
    const auto countersBefore = m_compteurs;
#endif
    try {
        Archive ar(snapshot);
        staged = ReadStaged(ar, true, &keep);
    } catch (const ArchiveError&) {
        // A state we wrote ourselves; should it ever be unreadable, the model stays. The
        // elements kept may have taken links from it: then the model is read again whole,
        // from the state or, failing that, from the last one written, which holds it.
        if (kept.empty())
            return {true, std::nullopt};
        kept.clear();
        keptLinks.clear();
        std::fill(keptAt.begin(), keptAt.end(), 0);
        for (const QByteArray& whole : {snapshot, QByteArray(live.bytes)}) {
            try {
                Archive ar(whole);
                staged = ReadStaged(ar, true, &kKeepNothing);
                break;
            } catch (const ArchiveError&) {
                staged.clear();
            }
        }
        if (staged.isEmpty())
            return {true, std::nullopt};
    }
#ifndef NDEBUG
    if (!kept.empty())
        CheckKeptElements(snapshot, staged, countersBefore);
#endif

    // What was read, and what was kept but is linked otherwise, is laid out afresh with
    // what it can move.
    ObjectList relaid;
    {
        std::size_t k = 0;
        for (CDrawObj* e : staged) {
            if (k < kept.size() && kept[k].element == e) {
                if (!kept[k].SameNeighbours(keptLinks))
                    relaid.append(e);
                ++k;
            } else {
                relaid.append(e);
            }
        }
    }

    SetTempList();
    for (ViewContext* view : m_views)
        view->ReleaseElements();
    m_snapshotLayout = {};
    ObjectList old = std::exchange(m_objets, {});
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
    old.clear();
    m_nMaxId = 0;
    m_nIdCacheCount = 0;
    m_bLiveIndexValid = false;
    for (CDrawObj* e : staged)
        InsertObject(e);

    for (CDrawObj* e : PrefetchedElements(m_objets))
        e->InvalidateCaches();
    // The elements read are laid out afresh once, whatever the number of windows; those kept
    // that must be are cleared before the ordering, which reads where links stand.
    const bool shown = std::any_of(m_views.cbegin(), m_views.cend(),
                                   [](const ViewContext* view) { return !(view->m_bUML && view->m_bMLD); });
    if (shown)
        SetModifiedFlag();
    const ObjectList reached = shown ? LayoutNeighbourhood(*this, relaid) : ObjectList{};
    if (!shown || reached.size() == m_objets.size()) {
        for (const KeptElement& k : kept)
            k.element->ResetLayoutCache(true);
    } else {
        for (CDrawObj* e : reached)
            e->ResetLayoutCache(true);
#ifndef NDEBUG
        const QSet<const CDrawObj*> fresh(reached.cbegin(), reached.cend());
        for (const KeptElement& k : kept)
            if (!fresh.contains(k.element))
                m_carriedLayouts.append(k.element);
#endif
    }
    ArrangeObjects();
    DisposeLater(std::move(gone));
    UpdateAllViews();
    RestoredState restored{resultRowsGone, std::nullopt};
    if (!kept.empty())
        restored.changed = std::move(relaid);
    return restored;
}

bool CZizarirDoc::ReadLogicalModel(const QByteArray& state, QHash<const CDrawObj*, qsizetype>& places)
{
    // Read in list order, as an undo reads a state: the elements take the places their
    // records were written from, and the numbers written in them, those of the live ones.
    qsizetype recorded = 0;
    {
        AlternateIdScope alternate(*this);
        ObjectList staged;
        try {
            Archive ar(state);
            staged = ReadStaged(ar, true, &kKeepNothing);
        } catch (const ArchiveError&) {
            return false;
        }
        // The records come first; what the reading itself added has numbers of its own.
        qint32 largest = 0;
        for (CDrawObj* e : std::as_const(staged)) {
            if (e->m_nIdAlternatif <= 0)
                break;
            e->m_nId = e->m_nIdAlternatif;
            largest = std::max(largest, e->m_nId);
            ++recorded;
        }
        for (qsizetype i = recorded; i < staged.size(); ++i)
            staged[i]->m_nId = ++largest;
        m_objets.reserve(staged.size());
        for (CDrawObj* e : std::as_const(staged))
            InsertObject(e);
    }

    // The derived data the copies of a live model carry, made again from the same elements.
    DeriveElements(nullptr);

    // What a job copies: the elements that take part in the logical model, with their texts.
    QSet<const CDrawObj*> kept;
    kept.reserve(m_objets.size());
    for (CDrawObj* e : std::as_const(m_objets)) {
        if (!e->IsInLogicalModel())
            continue;
        kept.insert(e);
        for (const CDrawTexte* text : {e->m_pTitre, e->m_pCorps, e->m_pCommentaire})
            if (text)
                kept.insert(text);
    }
    const auto keptOrNull = [&kept](CDrawObj* other) { return kept.contains(other) ? other : nullptr; };
    ObjectList logical, dropped;
    logical.reserve(kept.size());
    for (qsizetype i = 0; i < m_objets.size(); ++i) {
        CDrawObj* e = m_objets[i];
        if (!kept.contains(e)) {
            dropped.append(e);
            continue;
        }
        logical.append(e);
        // A text goes with its owner alone; another element keeps the neighbours kept.
        const bool text = e->AsText() != nullptr;
        if (i < recorded && !text)
            places.insert(e, i);
        e->m_pPrecedent = text ? nullptr : keptOrNull(e->m_pPrecedent);
        e->m_pSuivant = text ? nullptr : keptOrNull(e->m_pSuivant);
        e->m_pProprietaire = keptOrNull(e->m_pProprietaire);
    }
    m_objets = logical;
    SetTempList();
    m_bLiveIndexValid = false;
    m_nIdCacheCount = 0;
    m_snapshotLayout = {};
    qDeleteAll(dropped);
    for (CDrawObj* e : PrefetchedElements(m_objets)) {
        e->m_liens.clear();
        e->InvalidateCaches();
    }
    for (CDrawObj* e : PrefetchedElements(m_objets))
        e->RegisterLinks(true);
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
            CompressBelow(m_redoStack, 1);
            return;
        }
        // Every edit is recorded as it ends: the newest undo state is the model as the last
        // step left it, and it is what redo gives back. A gesture the undo cuts short is
        // dropped with what it had changed.
        const UndoEntry current = m_undoStack.takeLast();
        sameTables = sameTables && current.keepsLogicalModel;
        PushLimited(m_redoStack, UndoEntry{m_bEditedSinceUndoState ? current.bytes : CheckedCurrentState(current.bytes),
                                           current.compressed, current.records, current.keepsLogicalModel});
        CompressBelow(m_redoStack, 1);
        taken = m_undoStack.takeLast();
    } else {
        if (m_redoStack.isEmpty())
            return;
        taken = m_redoStack.takeLast();
        sameTables = sameTables && taken.keepsLogicalModel;
    }
    // The state read stands where the state taken stood, above the same state.
    const bool keepsLogicalModel = taken.keepsLogicalModel;
    QByteArray bytes = Expanded(taken);
    const std::shared_ptr<const StateRecords> records = std::move(taken.records);
    taken = {};
    const RestoredState restored = RestoreSnapshot(bytes, records.get());
    // The same tables give the same result: the panes and the rows of the elements kept
    // stay, and only the derived data is made again. An element read afresh in place of
    // one that held rows of the result needs them from a new job. The elements kept were
    // derived with the model before: only around those read or linked afresh can the
    // derivation differ.
    const bool regenerate = !sameTables || restored.rowsLost;
    const ObjectList* changed = restored.changed ? &*restored.changed : nullptr;
    if (regenerate)
        PrepareGeneration(changed);
    else
        DeriveAroundOrWhole(changed);
#ifndef NDEBUG
    CheckCarriedLayouts();
#endif
    // The model read is numbered and ordered afresh and derived again: it is written again,
    // into the buffer it was read from, and a job that regenerates reads the state written.
    if (bytes.isDetached() && bytes.capacity() > m_spareSnapshot.capacity())
        m_spareSnapshot = std::move(bytes);
    RecordUndoState(nullptr, keepsLogicalModel);
    if (regenerate)
        LaunchGeneration(true);
}

QByteArray CZizarirDoc::CheckedCurrentState(QByteArray state)
{
#ifndef NDEBUG
    if (WholeSnapshot(*this) != state)
        qFatal("The model differs from the newest undo state: an edit was not recorded");
#endif
    return state;
}
