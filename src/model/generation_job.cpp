/*
 * Holds the input of a derivation in pending form and makes it a usable document when the snapshot
 * is first asked for. The setters store either copies with their link records or a saved state;
 * Snapshot() then links the one or reads the other, once, from const methods that change mutable
 * members. Nothing here locks, so handing over and first use must not overlap between threads.
 */
#include "model/generation_job.h"

#include <QHash>

#include <utility>

#include "model/draw_obj.h"
#include "model/prefetched_elements.h"
#include "model/zizarir_doc.h"

GenerationJob::GenerationJob() = default;
GenerationJob::~GenerationJob() = default;

CZizarirDoc* GenerationJob::Snapshot() const
{
    if (!m_pendingCopies.empty() || !m_pendingLinks.empty())
        LinkCopies();
    if (!m_pendingState.isEmpty())
        ReadState();
    return m_snapshot.get();
}

void GenerationJob::SetSnapshot(std::unique_ptr<CZizarirDoc> document)
{
    // What still waits belongs to the previous document; left in place, it would join the new one
    // at the next Snapshot().
    m_pendingCopies.clear();
    m_pendingLinks.clear();
    m_sourcePlaces.clear();
    m_pendingState = QByteArray();
    m_snapshot = std::move(document);
}

std::unique_ptr<CZizarirDoc> GenerationJob::TakeSnapshot()
{
    return std::move(m_snapshot);
}

void GenerationJob::SetState(std::unique_ptr<CZizarirDoc> document, QByteArray state)
{
    SetSnapshot(std::move(document));
    // Stored after SetSnapshot, which empties the pending state.
    m_pendingState = std::move(state);
}

void GenerationJob::ReadState() const
{
    // Emptied before the read, so a state is tried once even if it fails; later calls then return
    // null.
    const QByteArray state = std::exchange(m_pendingState, QByteArray());
    // A state the live document wrote itself; should it not read, the job has no model
    // and ends as stopped.
    if (m_snapshot && !m_snapshot->ReadLogicalModel(state, m_sourcePlaces))
        m_snapshot.reset();
}

void GenerationJob::SetCopies(std::unique_ptr<CZizarirDoc> document, std::vector<std::unique_ptr<CDrawObj>> copies,
                              std::vector<CopiedElement> copied)
{
    m_snapshot = std::move(document);
    m_pendingCopies = std::move(copies);
    m_pendingLinks = std::move(copied);
}

qsizetype GenerationJob::SourcePlaceOf(const CDrawObj* copy) const
{
    return m_sourcePlaces.value(copy, -1);
}

void GenerationJob::LinkCopies() const
{
    const std::vector<CopiedElement> copied = std::exchange(m_pendingLinks, {});
    std::vector<std::unique_ptr<CDrawObj>> copies = std::exchange(m_pendingCopies, {});
    if (!m_snapshot)
        return;
    // Each copy takes the copies of its element's neighbours; a neighbour left out of the
    // logical model has none, and the link is dropped.
    QHash<const CDrawObj*, CDrawObj*> copyOf;
    copyOf.reserve(qsizetype(copied.size()));
    m_sourcePlaces.reserve(qsizetype(copied.size()));
    // The map is filled completely before a link is looked up, because a next node may come later
    // than the element that points to it.
    for (const CopiedElement& c : copied) {
        copyOf.insert(c.source, c.copy);
        m_sourcePlaces.insert(c.copy, c.place);
    }
    for (const CopiedElement& c : copied) {
        c.copy->m_liens.clear();
        c.copy->m_pPrecedent = copyOf.value(c.previous, nullptr);
        c.copy->m_pSuivant = copyOf.value(c.next, nullptr);
        c.copy->m_pProprietaire = copyOf.value(c.owner, nullptr);
    }
    ObjectList& elements = m_snapshot->m_objets;
    elements.reserve(elements.size() + qsizetype(copies.size()));
    for (std::unique_ptr<CDrawObj>& copy : copies)
        elements.append(copy.release());
    // Links are registered once the copies have their neighbours set and stand in the list.
    for (CDrawObj* e : PrefetchedElements(elements))
        e->RegisterLinks(true);
}
