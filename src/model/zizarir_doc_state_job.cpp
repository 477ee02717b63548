// The logical model a generation job reads from an undo state, on the job's own document.
#include "model/zizarir_doc.h"

#include <algorithm>
#include <functional>

#include "model/draw_obj.h"
#include "model/draw_texte.h"
#include "model/prefetched_elements.h"
#include "platform/archive.h"
#include "platform/archive_error.h"

namespace {

// Reading an undo state whole: no element of the model is kept.
const std::function<CDrawObj*(qsizetype, Archive&)> kKeepNothing = [](qsizetype, Archive&) -> CDrawObj* {
    return nullptr;
};

} // namespace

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
