// The undo and redo stacks: their entries and limit, the older states compressed on a
// worker behind everything else, and what that worker frees.
#include "model/zizarir_doc.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>

#include <utility>

#include "model/draw_texte.h"
#include "model/un_parametre.h"

namespace {

constexpr int kMaxSnapshots = 20;

} // namespace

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
        records->origins.Append(record.origin);
    }
    for (const SnapshotRecord& record : layout.links)
        records->linkOrigins.Append(record.origin);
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
