// Writing the model as an undo state: whole, in slices over helper threads, or taking the
// records of the elements left alone from the last state; and comparing the model with a
// state.
#include "model/zizarir_doc.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "common/constants.h"
#include "model/draw_obj.h"
#include "model/prefetched_elements.h"
#include "model/told_places.h"
#include "platform/archive.h"

namespace {

// Where the records of `e` written between the marks `start` and `end` lie in the stream.
template <typename Record>
Record RecordBetween(const CDrawObj* e, const Archive::Mark& start, const Archive::Mark& end)
{
    return Record{e, start.offset, end.offset - start.offset, start.nextIndex, end.nextIndex - start.nextIndex,
                  start.classes, end.classes != start.classes, e->m_nId};
}

// A buffer grown by doubling copies its bytes and faults fresh pages again at every step:
// a paste of many elements into a small model finds no buffer of the right size from the
// last state. Once the first records of a slice of `count` elements are written, how many
// of them tell the size of the rest.
qsizetype SizingSample(qsizetype count)
{
    return std::min(count, std::max<qsizetype>(32, count / 16));
}

// The bytes the records of `count` elements will end at, the first `written` of which took
// the bytes from `first` to `now`: the rest at the same rate.
qsizetype LikelyEnd(qsizetype first, qsizetype now, qsizetype written, qsizetype count)
{
    if (written <= 0 || written >= count)
        return now;
    return now + qsizetype(double(now - first) / double(written) * double(count - written));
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
    const qsizetype guess = LastStateSize();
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
    // The last snapshot's records stand for the elements left alone, found by element
    // wherever the edit (a deletion, a paste, the list arranged again) put them; a record
    // is taken only where the stream stands as its bytes need (see RecordStandsAt).
    SnapshotLayout previous = std::exchange(m_snapshotLayout, {});
    // Read only: the list shares its entries with the model's, which a non-const access
    // would copy whole.
    const ObjectList& list = m_objetsTemp;
    const qsizetype count = list.size();
    // Past half the model written afresh, the whole state written in slices is quicker.
    bool reuse = changed && !previous.bytes.isEmpty() && previous.links.size() == previous.objects.size()
                 && changed->size() + qsizetype(previous.gone.size()) <= count / 2;
    // The elements gone since, sorted to be looked up: they are compared, never followed.
    std::sort(previous.gone.begin(), previous.gone.end());
    // The places of the elements written afresh, from the places they were told when they
    // all have one there, else by looking each element up.
    std::vector<char> afresh;
    if (reuse) {
        afresh.assign(std::size_t(count), 0);
        for (const CDrawObj* e : *changed) {
            if (std::binary_search(previous.gone.cbegin(), previous.gone.cend(), e))
                continue;
            const qsizetype at = ToldPlace(list, e);
            if (at < 0) {
                for (qsizetype i = 0; i < count; ++i)
                    afresh[std::size_t(i)] = changed->contains(list[i]);
                break;
            }
            afresh[std::size_t(at)] = 1;
        }
    }
    const std::vector<qsizetype> taken = reuse ? PreviousRecordsOf(previous, list, afresh) : std::vector<qsizetype>{};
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

    SnapshotLayout& layout = m_snapshotLayout;
    // The records go into the room kept for them, mapped while the program was idle, when
    // there is some (see ReleaseIdleMemory).
    layout.objects = std::exchange(m_spareLayout.objects, {});
    layout.links = std::exchange(m_spareLayout.links, {});
    layout.objects.resize(size_t(count));
    layout.links.resize(size_t(count));
    // Records taken from the last state that follow each other there are copied in one go,
    // once the stream is written.
    qsizetype runStart = 0, runSize = 0;
    quint32 runIndices = 0;
    std::vector<TakenRecords> runs;
    const auto flush = [&] {
        if (runSize > 0)
            runs.push_back({ar.ReserveRecorded(runSize, runIndices), previous.bytes.constData() + runStart, runSize});
        runSize = 0;
        runIndices = 0;
    };
    const auto write = [&](std::vector<SnapshotRecord>& records, const std::vector<SnapshotRecord>& old,
                           qsizetype i, auto&& fresh) {
        CDrawObj* e = list[i];
        Archive::Mark start = ar.Position();
        start.offset += runSize;
        start.nextIndex += runIndices;
        const SnapshotRecord* before = reuse && taken[std::size_t(i)] >= 0 ? &old[std::size_t(taken[std::size_t(i)])] : nullptr;
        if (before && RecordStandsAt(*before, start)) {
            if (runSize > 0 && runStart + runSize != before->offset)
                flush();
            if (runSize == 0)
                runStart = before->offset;
            runSize += before->size;
            runIndices += before->indices;
            records[size_t(i)] = SnapshotRecord{e, start.offset, before->size, start.nextIndex, before->indices,
                                                start.classes, false, before->number, before->origin};
            return;
        }
        flush();
        fresh(e);
        const Archive::Mark end = ar.Position();
        records[size_t(i)] = RecordBetween<SnapshotRecord>(e, start, end);
        records[size_t(i)].origin = ++m_nRecordOrigin;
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
    CopyTakenRecords(ar.StoredBytes(), runs, SliceCount(count));
}

// Whether the bytes of `record` are those its element, left alone, writes at `at`. A
// record holds its element's class tag, then what the element writes; a class named there
// takes the next number, and an object written within would too, and be referred to by it.
// A record without an object (a link record) is the same anywhere; one that holds its
// element alone, under a class named before, wherever the classes named so far are the
// same (their numbers are in the tag); any other only where the numbering stands as it did.
bool CZizarirDoc::RecordStandsAt(const SnapshotRecord& record, const ArchiveMark& at)
{
    if (record.namedClass)
        return false;
    if (record.indices == 0)
        return true;
    return record.classes == at.classes && (record.indices == 1 || record.nextIndex == at.nextIndex);
}

std::vector<qsizetype> CZizarirDoc::PreviousRecordsOf(const SnapshotLayout& previous, const ObjectList& list,
                                                      const std::vector<char>& afresh)
{
    // The lists mostly follow each other: a few elements went or came, or moved a little.
    // Each element is looked for at the record after the last one found, then a few
    // records further; an element moved further away, by a table of every record, made
    // once needed. The records' elements are compared, never followed.
    const std::vector<SnapshotRecord>& records = previous.objects;
    const qsizetype count = list.size(), recordCount = qsizetype(records.size());
    const std::vector<const CDrawObj*>& gone = previous.gone;
    const auto isGone = [&gone](const CDrawObj* e) {
        return !gone.empty() && std::binary_search(gone.cbegin(), gone.cend(), e);
    };
    std::optional<QHash<const CDrawObj*, qsizetype>> placeOf;
    constexpr qsizetype kLookAhead = 32;
    std::vector<qsizetype> taken(std::size_t(count), -1);
    qsizetype next = 0; // the record after the last one found in order
    for (qsizetype i = 0; i < count; ++i) {
        const CDrawObj* e = list[i];
        const bool fresh = afresh[std::size_t(i)];
        if (!fresh && isGone(e))
            continue;
        // An element written afresh, found nearby, moves on the place looked at next, and
        // the records of elements gone since are passed over when the element is not found
        // ahead: the elements written afresh around an edit, or gone with a deletion, often
        // more than the records looked ahead, would otherwise have every element after
        // them looked up in the table.
        const auto lookAhead = [&] {
            for (qsizetype k = next; k < std::min(recordCount, next + kLookAhead); ++k)
                if (records[std::size_t(k)].element == e)
                    return k;
            return qsizetype(-1);
        };
        qsizetype at = lookAhead();
        if (at < 0 && next < recordCount && isGone(records[std::size_t(next)].element)) {
            while (next < recordCount && isGone(records[std::size_t(next)].element))
                ++next;
            at = lookAhead();
        }
        if (fresh) {
            if (at >= 0)
                next = at + 1;
            continue;
        }
        if (at < 0) {
            if (!placeOf) {
                placeOf.emplace();
                placeOf->reserve(recordCount);
                for (qsizetype k = 0; k < recordCount; ++k)
                    placeOf->insert(records[std::size_t(k)].element, k);
            }
            at = placeOf->value(e, -1);
        }
        if (at < 0)
            continue;
        taken[std::size_t(i)] = at;
        next = std::max(next, at + 1);
    }
    return taken;
}

void CZizarirDoc::ForgetSnapshotRecords(const CDrawObj* element)
{
    SnapshotLayout& layout = m_snapshotLayout;
    if (layout.bytes.isEmpty())
        return;
    // A large part of the model gone: the next state is written whole.
    if (qsizetype(layout.gone.size()) >= qsizetype(layout.objects.size()) / 2)
        layout = {};
    else
        layout.gone.push_back(element);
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
    // `out` will hold the records of `held` elements, and has room for `room` bytes: once
    // the first records tell that they will need far more, it makes room for them all at
    // once, and an eighth more for larger ones. A state about the last one's size fits in
    // its room, or outgrows it by little, which one growth serves: making room for it
    // would copy the whole buffer.
    const auto writeRecords = [&list](Archive& out, qsizetype begin, qsizetype end, qsizetype held, qsizetype room,
                                     std::vector<SnapshotRecord>& records, auto&& write) {
        records.reserve(std::size_t(end - begin));
        const qsizetype first = out.Position().offset;
        const qsizetype sample = begin + SizingSample(end - begin);
        for (qsizetype i = begin; i < end; ++i) {
            if (i + kPrefetchAhead < end)
                PrefetchElement(list[i + kPrefetchAhead]);
            CDrawObj* e = list[i];
            const Archive::Mark start = out.Position();
            write(out, e);
            records.push_back(RecordBetween<SnapshotRecord>(e, start, out.Position()));
            if (i + 1 == sample) {
                const qsizetype now = out.Position().offset;
                if (const qsizetype likely = LikelyEnd(first, now, sample - begin, held); likely > room + room / 4)
                    out.Reserve(likely + (likely - now) / 8);
            }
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
        QByteArray kept = std::exchange(m_sliceBuffers[std::size_t(slot)], {});
        const qsizetype room = kept.isDetached() ? kept.capacity() : 0;
        out.ReuseBuffer(std::move(kept));
        out.SetContext(from);
        writeRecords(out, begin, end, end - begin, room, records, write);
        buffer = out.TakeBuffer();
    };
    const qsizetype streamRoom = LastStateSize();
    RunInSlices(count, slices, [&](qsizetype k, qsizetype begin, qsizetype end) {
        Slice& part = parts[std::size_t(k)];
        // The first slice's object records go straight into the stream, which then takes
        // every record: it has room for a state of the last one's size.
        if (k == 0)
            writeRecords(ar, begin, end, count, streamRoom, part.objectRecords, writeObject);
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
    for (std::vector<SnapshotRecord>* records : {&layout.objects, &layout.links})
        for (SnapshotRecord& record : *records)
            record.origin = ++m_nRecordOrigin;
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
    if (layout.bytes.constData() != newest.constData() || layout.bytes.size() != newest.size())
        return std::nullopt;
    return ElementsWriteAsLastState(elements);
}

std::optional<bool> CZizarirDoc::ElementsWriteAsLastState(const ObjectList& elements, bool listsModel)
{
    const SnapshotLayout& layout = m_snapshotLayout;
    if (layout.links.size() != layout.objects.size() || !(listsModel || SnapshotLayoutListsModel()))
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

bool CZizarirDoc::SnapshotLayoutHoldsModel() const
{
    // Every edit is recorded as it ends, unless a gesture cut short has changed the model
    // since: the records of the last state written are then those the elements write.
    return !m_bEditedSinceUndoState && SnapshotLayoutListsModel();
}

bool CZizarirDoc::SnapshotLayoutListsModel() const
{
    const SnapshotLayout& layout = m_snapshotLayout;
    if (layout.bytes.isEmpty() || !layout.gone.empty() || qsizetype(layout.objects.size()) != m_objets.size())
        return false;
    for (qsizetype j = 0; j < m_objets.size(); ++j)
        if (layout.objects[std::size_t(j)].element != m_objets[j])
            return false;
    return true;
}

QByteArray CZizarirDoc::CheckedCurrentState(QByteArray state)
{
#ifndef NDEBUG
    if (WholeSnapshot(*this) != state)
        qFatal("The model differs from the newest undo state: an edit was not recorded");
#endif
    return state;
}
