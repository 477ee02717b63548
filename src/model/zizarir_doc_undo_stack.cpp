// The undo and redo stacks: their entries and limit, the older states made small on a
// worker behind everything else (kept as their changes from the state next to them, or
// compressed), and what that worker frees.
#include "model/zizarir_doc.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <utility>

#include "model/draw_texte.h"
#include "model/un_parametre.h"
#include "platform/archive.h"
#include "platform/byte_delta.h"
#include "platform/memory_policy.h"

namespace {

constexpr int kMaxSnapshots = 20;
// Changes larger than this part of their state, beyond a few records, are not kept: the
// state is compressed instead (a model arranged again whole, say).
constexpr qsizetype kChangesPart = 64;
constexpr qsizetype kChangesAlways = 1024;
// How long after a step the older states are made small (see KeepOlderStatesSmall).
constexpr std::chrono::milliseconds kSmallStatesDelay{1000};

using Form = CZizarirDoc::UndoEntry::Form;

// Fresh memory for a state of about `size` bytes, asked for as a snapshot's is: in large
// pages, and with the room a snapshot written into it next needs.
QByteArray FreshStateBuffer(qsizetype size)
{
    Archive fresh;
    fresh.Reserve(size + size / 16 + 1024);
    return fresh.TakeBuffer();
}

// Whether `buffer` serves as it is for a state of `size` bytes: large enough, and not so
// large that it would hold much memory for nothing.
bool BufferFits(const QByteArray& buffer, qsizetype size)
{
    return buffer.capacity() >= size && buffer.capacity() / 2 <= size;
}

} // namespace

void CZizarirDoc::PushLimited(QList<UndoEntry>& stack, UndoEntry entry)
{
    stack.append(std::move(entry));
    while (stack.size() > kMaxSnapshots) {
        const UndoEntry oldest = stack.takeFirst();
        // The oldest is the changes of none, unless the worker has not yet made an entry
        // the changes from its new neighbour.
        if (IsChangedFrom(oldest.id))
            RetireState(oldest.id, StateOf(oldest));
    }
}

CZizarirDoc::UndoEntry CZizarirDoc::EntryOf(QByteArray state, bool keepsLogicalModel)
{
    UndoEntry entry{std::move(state), Form::Raw, nullptr, keepsLogicalModel};
    entry.id = ++m_nStates;
    const SnapshotLayout& layout = m_snapshotLayout;
    if (layout.bytes.constData() != entry.bytes.constData() || layout.bytes.size() != entry.bytes.size())
        return entry;
    auto shape = std::make_shared<RecordShape>();
    shape->numbers.reserve(layout.objects.size());
    shape->sizes.reserve(layout.objects.size());
    auto records = std::make_shared<StateRecords>();
    for (const SnapshotRecord& record : layout.objects) {
        shape->numbers.push_back(record.number);
        shape->sizes.push_back(quint32(record.size));
        records->origins.Append(record.origin);
    }
    for (const SnapshotRecord& record : layout.links)
        records->linkOrigins.Append(record.origin);
    // A step that changed no record's size (a move, a colour) shares the newest state's.
    const StateRecords* newest = m_undoStack.isEmpty() ? nullptr : m_undoStack.last().records.get();
    if (newest && newest->numbers() == shape->numbers && newest->sizes() == shape->sizes)
        records->shape = newest->shape;
    else
        records->shape = std::move(shape);
    entry.records = std::move(records);
    return entry;
}

qsizetype CZizarirDoc::RawSize(const UndoEntry& entry)
{
    switch (entry.form) {
    case Form::Raw:
        return entry.bytes.size();
    case Form::Compressed:
        // A compressed state starts with its expanded size, four bytes big-endian.
        return entry.bytes.size() < 4 ? 0 : qsizetype(qFromBigEndian<quint32>(entry.bytes.constData()));
    case Form::Changes:
        return std::max<qsizetype>(DeltaTargetSize(entry.bytes), 0);
    }
    return 0;
}

qsizetype CZizarirDoc::LastStateSize() const
{
    const QList<UndoEntry>& last = m_undoStack.isEmpty() ? m_redoStack : m_undoStack;
    return last.isEmpty() ? 0 : RawSize(last.last());
}

QByteArray CZizarirDoc::StateOf(const UndoEntry& entry) const
{
    return StateOf(entry, int(m_undoStack.size() + m_redoStack.size()));
}

QByteArray CZizarirDoc::MakeState(const UndoEntry& entry)
{
    // Into the spare buffer, mapped already (a state of 50 MB made into fresh memory would
    // cost the interface thread a fault a page), over as many threads as a whole state is
    // written: the copying takes most of the time.
    if (entry.form != Form::Changes)
        return StateOf(entry);
    const QByteArray base = BaseStateOf(entry, int(m_undoStack.size() + m_redoStack.size()));
    qsizetype size = 0;
    const std::optional<std::vector<DeltaPiece>> pieces = DeltaPieces(base, entry.bytes, size);
    if (!pieces)
        return StateOf(entry);
    QByteArray state = std::exchange(m_spareSnapshot, {});
    if (!state.isDetached() || !BufferFits(state, size))
        state = FreshStateBuffer(size);
    state.resize(size);
    std::vector<TakenRecords> copies;
    copies.reserve(pieces->size());
    for (const DeltaPiece& piece : *pieces)
        copies.push_back({piece.at, piece.from, piece.size});
    CopyTakenRecords(state.data(), copies, SliceCount(m_objets.size()));
    return state;
}

QByteArray CZizarirDoc::StateOf(const UndoEntry& entry, int depth) const
{
    switch (entry.form) {
    case Form::Raw:
        return entry.bytes;
    case Form::Compressed:
        return qUncompress(entry.bytes);
    case Form::Changes:
        break;
    }
    std::optional<QByteArray> state = ApplyDelta(BaseStateOf(entry, depth), entry.bytes);
#ifndef NDEBUG
    if (!state)
        qFatal("An undo state could not be made from the state it is the changes from");
#endif
    return state.value_or(QByteArray());
}

QByteArray CZizarirDoc::BaseStateOf(const UndoEntry& entry, int depth) const
{
    if (const auto retired = m_retiredStates.constFind(entry.base); retired != m_retiredStates.cend())
        return *retired;
    const UndoEntry* from = FindState(entry.base);
    return from && depth > 0 ? StateOf(*from, depth - 1) : QByteArray();
}

const CZizarirDoc::UndoEntry* CZizarirDoc::FindState(quint64 id) const
{
    for (const QList<UndoEntry>* stack : {&m_undoStack, &m_redoStack})
        for (const UndoEntry& entry : *stack)
            if (entry.id == id)
                return &entry;
    return nullptr;
}

CZizarirDoc::UndoEntry* CZizarirDoc::FindState(quint64 id)
{
    for (QList<UndoEntry>* stack : {&m_undoStack, &m_redoStack})
        for (UndoEntry& entry : *stack)
            if (entry.id == id)
                return &entry;
    return nullptr;
}

const CZizarirDoc::UndoEntry* CZizarirDoc::NearerState(const UndoEntry& entry) const
{
    // Above it in its stack; the newest of the redo stack is next to the current state.
    const auto placeIn = [&entry](const QList<UndoEntry>& stack) -> qsizetype {
        const UndoEntry* first = stack.constData();
        return &entry >= first && &entry < first + stack.size() ? &entry - first : -1;
    };
    if (const qsizetype at = placeIn(m_undoStack); at >= 0)
        return at + 1 < m_undoStack.size() ? &m_undoStack.at(at + 1) : nullptr;
    if (const qsizetype at = placeIn(m_redoStack); at >= 0) {
        if (at + 1 < m_redoStack.size())
            return &m_redoStack.at(at + 1);
        return m_undoStack.isEmpty() ? nullptr : &m_undoStack.last();
    }
    return nullptr;
}

bool CZizarirDoc::IsChangedFrom(quint64 id) const
{
    for (const QList<UndoEntry>* stack : {&m_undoStack, &m_redoStack})
        for (const UndoEntry& entry : *stack)
            if (entry.form == Form::Changes && entry.base == id)
                return true;
    return false;
}

void CZizarirDoc::RetireState(quint64 id, const QByteArray& state)
{
    if (IsChangedFrom(id))
        m_retiredStates.insert(id, state);
}

void CZizarirDoc::KeepOlderStatesSmall()
{
    // A moment later: making a state small reads two whole states, which would slow down
    // the step's job and its result being shown. At once when two states or more wait as
    // they are (edits in a row).
    qsizetype waiting = 0;
    for (const QList<UndoEntry>* stack : {&m_undoStack, &m_redoStack})
        for (const UndoEntry& entry : *stack)
            waiting += entry.form == Form::Raw ? 1 : 0;
    if (waiting > 2) {
        MakeOlderStatesSmall();
    } else if (!m_bSmallStatesPlanned) {
        m_bSmallStatesPlanned = true;
        QTimer::singleShot(kSmallStatesDelay, this, [this] {
            m_bSmallStatesPlanned = false;
            MakeOlderStatesSmall();
        });
    }
}

void CZizarirDoc::MakeOlderStatesSmall()
{
    m_retiredStates.removeIf([this](const auto& retired) { return !IsChangedFrom(retired.key()); });
    const auto rawOf = [this](quint64 id) {
        if (const auto retired = m_retiredStates.constFind(id); retired != m_retiredStates.cend())
            return *retired;
        const UndoEntry* entry = FindState(id);
        return entry && entry->form == Form::Raw ? entry->bytes : QByteArray();
    };
    for (const QList<UndoEntry>* stack : {&m_undoStack, &m_redoStack}) {
        for (const UndoEntry& entry : *stack) {
            const UndoEntry* nearer = NearerState(entry);
            if (!nearer || entry.form == Form::Compressed || m_statesInHand.contains(entry.id)
                || (entry.form == Form::Changes && entry.base == nearer->id))
                continue;
            // The worker is given the states as they are: the neighbour's, and the entry's
            // or the one it is the changes from (a neighbour changed since: an edit after an
            // undo, a state replaced). Changes from a state no longer at hand stay as they
            // are: that state is still held.
            const QByteArray from = entry.form == Form::Changes ? rawOf(entry.base) : QByteArray();
            const QByteArray nearerState = nearer->form == Form::Raw ? nearer->bytes : QByteArray();
            if (entry.form == Form::Changes && (from.isNull() || nearerState.isNull()))
                continue;
            m_statesInHand.insert(entry.id);
            UndoWorker().start([this, id = entry.id, held = entry.bytes, form = entry.form, from, nearerState,
                                nearerId = nearer->id]() {
                const QByteArray state = form == Form::Raw ? held : ApplyDelta(from, held).value_or(QByteArray());
#ifndef NDEBUG
                if (state.isEmpty())
                    qFatal("An undo state could not be made from the state it is the changes from");
#endif
                std::optional<QByteArray> changes;
                if (!nearerState.isNull() && !state.isEmpty())
                    changes = EncodeDelta(nearerState, state, state.size() / kChangesPart + kChangesAlways);
#ifndef NDEBUG
                if (changes && ApplyDelta(nearerState, *changes) != state)
                    qFatal("The changes between two undo states do not make the state again");
#endif
                // Level 3: a snapshot of 11 MB becomes about 300 KB in some 20 ms.
                QByteArray bytes = changes ? std::move(*changes) : state.isEmpty() ? QByteArray() : qCompress(state, 3);
                const Form made = changes ? Form::Changes : Form::Compressed;
                QMetaObject::invokeMethod(
                    this,
                    [this, id, held, made, base = changes ? nearerId : 0, bytes = std::move(bytes)]() mutable {
                        AdoptSmallState(id, held, made, base, std::move(bytes));
                    },
                    Qt::QueuedConnection);
            });
        }
    }
}

void CZizarirDoc::AdoptSmallState(quint64 id, const QByteArray& scheduled, Form form, quint64 base, QByteArray bytes)
{
    // A state the worker could not make (never, unless the stacks are damaged) stays in
    // hand, not to be tried again and again.
    if (bytes.isEmpty())
        return;
    m_statesInHand.remove(id);
    // The entry is found by its state: it may have moved, gone to the other stack, become
    // the newest, or left both stacks meanwhile. Changes are kept only from its neighbour
    // still, and where making that one needs no state made from this one.
    UndoEntry* entry = FindState(id);
    const UndoEntry* nearer = entry ? NearerState(*entry) : nullptr;
    bool fits = nearer && entry->bytes.constData() == scheduled.constData() && (form != Form::Changes || nearer->id == base);
    qsizetype steps = m_undoStack.size() + m_redoStack.size();
    for (const UndoEntry* from = nearer; fits && from && from->form == Form::Changes; from = FindState(from->base))
        fits = from->base != id && --steps >= 0;
    if (fits) {
        const bool wasRaw = entry->form == Form::Raw;
        entry->bytes = std::move(bytes);
        entry->form = form;
        entry->base = base;
        if (wasRaw && m_spareSnapshot.isNull())
            m_spareSnapshot = scheduled; // its only owner once the worker's copy is gone
    }
    MakeOlderStatesSmall();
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
    UndoWorker().start([elements = std::move(elements)]() {
        qDeleteAll(elements);
        MergeFreedBlocksOfMainHeap();
    });
}

void CZizarirDoc::DisposeLater(std::vector<CPtrListParametre> lists)
{
    if (lists.empty())
        return;
    UndoWorker().start([lists = std::move(lists)]() mutable {
        for (CPtrListParametre& list : lists)
            DeleteParametreList(list);
        MergeFreedBlocksOfMainHeap();
    });
}

void CZizarirDoc::ReleaseIdleMemory()
{
    // The slices' buffers serve only a state written whole, which an edit seldom needs. The
    // next edit, undo or redo writes its state into the spare buffer: that one is kept, or
    // made now (the compression of the older states does not always leave one), and its
    // pages mapped by the worker. The idle work gives back the memory freed around it: a
    // state of 50 MB written into fresh memory would cost the interface thread a fault a
    // page, from 20 ms to well over 100 ms where the system has to find the pages again
    // (on virtual machines above all).
    m_sliceBuffers.clear();
    const qsizetype size = LastStateSize();
    if (size == 0) {
        m_spareSnapshot = {};
        return;
    }
    // A buffer still shared with the worker's copy of a state will be the spare's alone.
    if (!BufferFits(m_spareSnapshot, size))
        m_spareSnapshot = FreshStateBuffer(size);
    // Mapping leaves what the pages hold: the buffer may be written meanwhile, or freed.
    UndoWorker().start([begin = const_cast<char*>(m_spareSnapshot.constData()), bytes = m_spareSnapshot.capacity()] {
        MapPages(begin, std::size_t(bytes));
    });
    // The records of the next state taken from this one likewise: room for as many as this
    // one has (a new table of records would cost the faults of a fresh page each 70 records),
    // and for the few more an undo of a deletion brings back. So too the lists an undo or a
    // redo makes over the whole model (see UndoRoom), the first time: later steps find those
    // of the last one.
    const auto ready = [this](auto& list, std::size_t size) {
        if (size == 0)
            return;
        size += size / 16 + 64;
        if (std::size_t(list.capacity()) >= size)
            return;
        list = std::remove_reference_t<decltype(list)>();
        list.reserve(decltype(list.size())(size));
        UndoWorker().start([begin = static_cast<void*>(list.data()), bytes = size * sizeof(*list.data())] {
            MapPages(begin, bytes);
        });
    };
    const std::size_t records = m_snapshotLayout.objects.size();
    ready(m_spareLayout.objects, records);
    ready(m_spareLayout.links, records);
    const std::size_t count = std::size_t(m_objets.size());
    UndoRoom& room = m_undoRoom;
    ready(room.marks, 2 * count + 2);
    // The tables by number have a place up to the largest number, and the table of indexes
    // one for each class named besides each record: the margin serves them too.
    for (std::vector<qint32>* numbers :
         {&room.numbers, &room.liveNumbers, &room.keptPlaces, &room.placesTable, &room.lookupTable})
        ready(*numbers, count);
    ready(room.origins, count);
    ready(room.linkOrigins, count);
    ready(room.keptAt, count);
    ready(room.keptInStream, count);
    ready(room.kept, count);
    ready(room.inStream, count);
    ready(room.owned, count);
    ready(room.read, count);
    ready(room.archiveIndexes, count);
}

void CZizarirDoc::FinishSnapshotCompression()
{
    MakeOlderStatesSmall();
    if (!m_undoWorker)
        return;
    // Each state made small may let the worker make the next one from it.
    for (int round = 0; round <= 2 * kMaxSnapshots; ++round) {
        m_undoWorker->waitForDone();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (m_statesInHand.isEmpty())
            break;
    }
}
