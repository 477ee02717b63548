// The undo states of a document: the model written into bytes after each edit, the older
// ones compressed on a worker, and restored on undo and redo.
#include "model/zizarir_doc.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>

#include <algorithm>
#include <utility>

#include "common/constants.h"
#include "model/draw_obj.h"
#include "model/services/view_context.h"
#include "platform/archive.h"
#include "platform/archive_error.h"

namespace {

constexpr int kMaxSnapshots = 20;

} // namespace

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

bool CZizarirDoc::CommitIfChanged(Commit kind)
{
    // The newest undo state is the model as it was, unless an edit is still waiting.
    const bool comparable = m_pendingCommit == Commit::None && !m_undoStack.isEmpty() && !m_undoStack.last().compressed;
    if (comparable && TakeSnapshot() == m_undoStack.last().bytes)
        return false;
    CommitEdit(kind);
    return true;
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
