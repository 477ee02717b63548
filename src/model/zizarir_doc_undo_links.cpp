// The lists of linked elements: whether they follow the element list, and, after an undo,
// made again only around the elements whose links the state changes (and those changed
// since), with the elements kept whose neighbours changed, which are laid out afresh.
#include "model/zizarir_doc.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

#include "model/draw_obj.h"
#include "model/draw_texte.h"
#include "model/told_places.h"

namespace {

// Past this part of the model read or linked afresh (and this many elements), every list
// is made again: that is quicker than finding which.
constexpr qsizetype kAroundPart = 8;
constexpr qsizetype kAroundAlways = 1024;

// Sorts `elements`, each listed in the model and told its place there, into list order,
// each once.
void SortByPlace(std::vector<CDrawObj*>& elements)
{
    std::sort(elements.begin(), elements.end(),
              [](const CDrawObj* a, const CDrawObj* b) { return a->m_nListPlace < b->m_nListPlace; });
    elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
}

// Makes the lists of linked elements of `around` (listed, told their places, each once, in
// list order) again as registering every element's links in list order gives, the other
// lists being so already. `owned`: the elements read or linked afresh, by the owner they
// name; `read`: those read afresh, whose lists hold nothing to keep. Those of `around` not
// read whose lists came out otherwise are added to `changed`.
void RelistAround(const ObjectList& list, const std::vector<CDrawObj*>& around, const QSet<const CDrawObj*>& read,
                  const QHash<const CDrawObj*, std::vector<CDrawObj*>>& owned, std::vector<CDrawObj*>& changed)
{
    const auto listed = [&list](const CDrawObj* e) { return e && ToldPlace(list, e) >= 0; };
    std::vector<CDrawObj*> registrants;
    for (CDrawObj* e : around) {
        // Those it owns among the elements it was linked to (some gone, never followed
        // then), and among those read or linked afresh.
        registrants.assign(1, e);
        if (!read.contains(e))
            for (CDrawObj* other : std::as_const(e->m_liens))
                if (listed(other) && other->m_pProprietaire == e)
                    registrants.push_back(other);
        if (const auto it = owned.constFind(e); it != owned.cend())
            registrants.insert(registrants.end(), it->cbegin(), it->cend());
        SortByPlace(registrants);
        ObjectList before = std::exchange(e->m_liens, {});
        for (CDrawObj* other : registrants) {
            if (other == e)
                e->RegisterOwnLinks(true);
            else
                e->SetLinked(other, true);
        }
        if (!read.contains(e) && e->m_liens != before)
            changed.push_back(e);
    }
}

#ifndef NDEBUG
// Every list must be the one registering every element's links gives.
void CheckListsAsWhole(const ObjectList& list, const char* failure)
{
    std::vector<ObjectList> made;
    made.reserve(std::size_t(list.size()));
    for (const CDrawObj* e : list)
        made.push_back(e->m_liens);
    RegisterLinksOf(list);
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i]->m_liens != made[std::size_t(i)])
            qFatal("%s", failure);
}
#endif

} // namespace

void CZizarirDoc::NoteLinksChanged(CDrawObj* element)
{
    if (!m_linkOrder.inListOrder)
        return;
    // Many lists changed since: the next undo makes every one again.
    if (m_linkOrder.changed.size() >= std::max(m_objets.size() / kAroundPart, kAroundAlways)) {
        ForgetLinkOrder();
        return;
    }
    m_linkOrder.changed.insert(element);
}

void CZizarirDoc::RegisterAllLinks()
{
    // What the lists take meanwhile needs no note.
    m_linkOrder = {};
    RegisterLinksOf(m_objets);
    m_linkOrder.inListOrder = true;
}

void CZizarirDoc::ForgetLinkOrder()
{
    m_linkOrder = {};
}

Neighbours NeighboursOf(const CDrawObj* e)
{
    return {e->m_pTitre, e->m_pCorps, e->m_pCommentaire, e->m_pPrecedent, e->m_pSuivant, e->m_pProprietaire};
}

ObjectList RegisterRestoredLinks(CZizarirDoc& doc, const RestoredLinks& restored)
{
    const auto& [kept, inOrder, fresh, relinked, gone, edited] = restored;
    const ObjectList& list = doc.m_objets;
    const auto listed = [&list](const CDrawObj* e) { return e && ToldPlace(list, e) >= 0; };
    std::vector<CDrawObj*> changed;
    for (const RelinkedElement& r : relinked)
        if (NeighboursOf(r.element) != r.before)
            changed.push_back(r.element);

    // An element's list holds its own neighbours, put there in its turn, and the elements
    // it owns, each in theirs: only the lists of the elements whose links were read, and
    // of the owners those and the elements gone had or have, can change, as long as the
    // elements kept follow each other as they did (and those changed since are made
    // again too).
    const bool whole = kept.empty() || !inOrder
                       || fresh.size() + qsizetype(relinked.size() + edited.size()) + gone.size()
                              > std::max(list.size() / kAroundPart, kAroundAlways);
    if (whole) {
        // The lists as they were, to find those that changed, copied into one array.
        std::vector<const CDrawObj*> before;
        std::vector<std::size_t> starts;
        starts.reserve(kept.size() + 1);
        for (const CDrawObj* e : kept) {
            starts.push_back(before.size());
            before.insert(before.end(), e->m_liens.cbegin(), e->m_liens.cend());
        }
        starts.push_back(before.size());
        RegisterLinksOf(list);
        for (std::size_t k = 0; k < kept.size(); ++k) {
            const ObjectList& now = kept[k]->m_liens;
            if (!std::equal(before.cbegin() + std::ptrdiff_t(starts[k]), before.cbegin() + std::ptrdiff_t(starts[k + 1]),
                            now.cbegin(), now.cend()))
                changed.push_back(kept[k]);
        }
    } else {
        const QSet<const CDrawObj*> read(fresh.cbegin(), fresh.cend());
        // The elements read or linked afresh, by the owner they name.
        QHash<const CDrawObj*, std::vector<CDrawObj*>> owned;
        std::vector<CDrawObj*> around;
        const auto note = [&around](const CDrawObj* e) {
            if (e)
                around.push_back(const_cast<CDrawObj*>(e)); // the model's own, or one gone
        };
        for (CDrawObj* e : fresh) {
            note(e);
            note(e->m_pProprietaire);
            if (e->m_pProprietaire)
                owned[e->m_pProprietaire].push_back(e);
        }
        for (const RelinkedElement& r : relinked) {
            note(r.element);
            note(r.element->m_pProprietaire);
            note(r.before[kOwnerNeighbour]);
            if (r.element->m_pProprietaire)
                owned[r.element->m_pProprietaire].push_back(r.element);
        }
        for (const CDrawObj* e : gone)
            note(e->m_pProprietaire);
        for (const CDrawObj* e : edited)
            note(e);
        // Gone elements are compared, never followed.
        around.erase(std::remove_if(around.begin(), around.end(), [&](const CDrawObj* e) { return !listed(e); }),
                     around.end());
        SortByPlace(around);
        RelistAround(list, around, read, owned, changed);
#ifndef NDEBUG
        CheckListsAsWhole(list, "An undo made the linked elements of an element otherwise than reading the state whole");
#endif
    }
    // Every list is now in list order.
    doc.m_linkOrder = {true, {}};
    // Those read, and those kept but linked otherwise, in list order.
    changed.insert(changed.end(), fresh.cbegin(), fresh.cend());
    SortByPlace(changed);
    return ObjectList(changed.cbegin(), changed.cend());
}

void RegisterLinksAfterRemoval(CZizarirDoc& doc)
{
    // Elements taken out of the model leave the others in their order, and are taken out of
    // the lists they were in, which notes those lists changed (with those whose chains or
    // owners they undid): when every list was in list order before, and the ordering moved
    // nothing since, only the noted lists are made again.
    if (!doc.m_linkOrder.inListOrder) {
        doc.RegisterAllLinks();
        return;
    }
    const ObjectList& list = doc.m_objets;
    std::vector<CDrawObj*> around;
    around.reserve(std::size_t(doc.m_linkOrder.changed.size()));
    // An element taken out of the model is no longer noted (CZizarirDoc::DetachObject).
    for (const CDrawObj* e : std::as_const(doc.m_linkOrder.changed)) {
        Q_ASSERT(doc.Contains(e));
        around.push_back(const_cast<CDrawObj*>(e)); // the model's own
    }
    // Those elements and the ones they are linked to, all listed, must know their places
    // in the list as it stands (an ordering that went through other lists told others).
    const auto told = [&list](const CDrawObj* e) {
        return ToldPlace(list, e) >= 0
               && std::all_of(e->m_liens.cbegin(), e->m_liens.cend(), [&list](const CDrawObj* linked) {
                      return ToldPlace(list, linked) >= 0;
                  });
    };
    if (!std::all_of(around.cbegin(), around.cend(), told))
        TellPlaces(list);
    SortByPlace(around);
    std::vector<CDrawObj*> changed;
    RelistAround(list, around, {}, {}, changed);
#ifndef NDEBUG
    CheckListsAsWhole(list, "A deletion made the linked elements of an element otherwise than registering them all");
#endif
    doc.m_linkOrder = {true, {}};
}
