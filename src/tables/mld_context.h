#pragma once
// The derivation context of one generation: the tables built, the elements settled, and
// the notes of rules, constraints and inheritance nodes printed around the tables.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <memory_resource>
#include <vector>

#include "model/draw_obj.h"
#include "tables/mld_table.h"


class MldForeignKeys;

// A note printed before or after the tables (its element fills it).
using MldNote = ExportNote;

// A link that the entity builder followed: the first node of a (0,1) leg and its
// association. The first pair recorded for an association decides which (0,1) leg takes
// its key for the whole generation.
struct MldParcours {
    CDrawObj* pPatte = nullptr;
    CDrawObj* pRelation = nullptr;
};

// Owns the tables, the followed links and the notes; the settled elements belong to the
// generation job.
struct MldContext {
    MldContext() = default;
    MldContext(const MldContext&) = delete;
    MldContext& operator=(const MldContext&) = delete;

    // Whether an element is settled (lstTraites, looked up in constant time).
    bool IsTraite(const CDrawObj* element) const { return setTraites.contains(element); }
    // Settles an element: appends it to lstTraites unless it is there already.
    void AddTraite(CDrawObj* element)
    {
        if (setTraites.contains(element))
            return;
        setTraites.insert(element);
        lstTraites.push_back(element);
    }

    // The (0,1) leg that claimed the association's key first, or null when none did yet.
    CDrawObj* LegClaiming(const CDrawObj* association) const { return mapParcours.value(association); }
    // Records the first claim of an association's key (lstParcourus, and its lookup).
    void AddParcours(CDrawObj* leg, CDrawObj* association)
    {
        auto claim = std::make_unique<MldParcours>();
        claim->pPatte = leg;
        claim->pRelation = association;
        lstParcourus.push_back(std::move(claim));
        mapParcours.insert(association, leg);
    }

    // The records of the tables' contents; first, so that it outlives them.
    std::pmr::monotonic_buffer_resource arena{std::size_t(64) * 1024};
    // Settled through AddTraite only, so that the list and the set hold the same elements.
    std::vector<CDrawObj*> lstTraites;                    // elements turned into tables or settled
    QSet<const CDrawObj*> setTraites;                     // the same elements, for lookups
    std::vector<std::unique_ptr<MldTable>> lstTables;     // in the order they were built
    std::vector<std::unique_ptr<MldParcours>> lstParcourus; // recorded through AddParcours
    QHash<const CDrawObj*, CDrawObj*> mapParcours;          // association -> its claiming leg
    std::vector<std::unique_ptr<MldNote>> lstNotesAvant;  // printed before the tables, sorted
    std::vector<std::unique_ptr<MldNote>> lstNotesApres;  // printed after the tables, sorted
    // The foreign keys of the finished tables, each resolved once for the writers that ask
    // (IndexForeignKeys); null until then. Shared only because the type is the key writer's.
    std::shared_ptr<MldForeignKeys> pClesEtrangeres;
    // Whether an entity waits for the tables of the entities its optional (0,1) legs refer
    // to; cleared only while a cycle of references through such a leg is broken.
    bool bAttenteCleOptionnelle = true;
};
