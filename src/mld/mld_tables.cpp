#include "mld/mld_tables.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "mcd/association_tables.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "mcd/draw_arc.h"
#include "tables/mld_context.h"

namespace {

// The table comment of an entity or association in the script's comment mode.
QString CommentBlock(CDrawObj* element, int commentMode)
{
    if (auto* entity = dynamic_cast<CDrawEntite*>(element))
        return entity->GetSqlCommentBlock(commentMode);
    if (auto* association = dynamic_cast<CDrawRelation*>(element))
        return association->GetSqlCommentBlock(commentMode);
    return element->GetSqlCommentBlock();
}

std::unique_ptr<MldTable> NewUnnamedTable(MldContext& context)
{
    auto table = std::make_unique<MldTable>();
    table->contenu.pArena = &context.arena;
    return table;
}

std::unique_ptr<MldTable> NewTable(MldContext& context, CDrawObj* element)
{
    auto table = NewUnnamedTable(context);
    table->strNom = element->GetLogicalTitle(1);
    return table;
}

// The name, comment and origin of the table of an entity or association.
void NameModelTable(MldTable& table, CDrawObj* element, int commentMode)
{
    table.strNom = element->GetLogicalTitle(1);
    table.strCommentaire = CommentBlock(element, commentMode);
    table.bExterne = element->IsDerived() ? 1 : 0;
}

std::unique_ptr<MldTable> NewModelTable(MldContext& context, CDrawObj* element, int commentMode)
{
    auto table = NewUnnamedTable(context);
    NameModelTable(*table, element, commentMode);
    return table;
}

// Keeps the table of `element` when its builder answered yes and it holds something.
bool Retain(MldContext& context, CDrawObj* element, std::unique_ptr<MldTable> table, bool built)
{
    if (!built || table->contenu.IsEmpty())
        return false;
    context.lstTables.push_back(std::move(table));
    context.AddTraite(element);
    return true;
}

// The clones of each kind the driver builds, in list order; sorted in one walk, since a
// job's list holds many more texts and link nodes than elements with tables.
struct ClonesByKind {
    std::vector<CDrawObj*> contraintes, cifs, heritages, entites, relations, notes;

    explicit ClonesByKind(const std::vector<CDrawObj*>& clones)
    {
        constexpr int noteKinds = DrawType::Regle | DrawType::Contrainte | DrawType::Heritage;
        for (CDrawObj* element : clones) {
            const int type = element->GetType();
            switch (type) {
            case DrawType::Contrainte: contraintes.push_back(element); break;
            case DrawType::Cif: cifs.push_back(element); break;
            case DrawType::Heritage: heritages.push_back(element); break;
            case DrawType::Entite: entites.push_back(element); break;
            case DrawType::Relation: relations.push_back(element); break;
            default: break;
            }
            if (type & noteKinds)
                notes.push_back(element);
        }
    }

    std::size_t TableCount() const
    {
        return contraintes.size() + cifs.size() + heritages.size() + entites.size() + relations.size();
    }
};

void BuildChecks(MldContext& context, const std::vector<CDrawObj*>& elements)
{
    for (CDrawObj* element : elements) {
        if (context.IsTraite(element))
            continue;
        auto table = NewTable(context, element);
        const bool built = element->CheckMldTable(table->contenu);
        Retain(context, element, std::move(table), built);
    }
}

// The tables of associations built as soon as the last of their entities has its table,
// while what they read of those entities is still in the processor's caches; they take
// their place in the list in the association pass, as if built there. An association
// built early reads nothing that differs later: each of its entities is settled with
// every key it receives, and its claims of (0,1) legs were made when it was settled.
// Associations with a fictive entity wait (that entity's claims are made by them).
class EarlyAssociationTables {
public:
    EarlyAssociationTables(MldContext& context, int commentMode) : m_context(context), m_commentMode(commentMode) {}

    // Builds the tables of the associations of `entity` whose entities are all settled now.
    void AfterSettled(CDrawEntite& entity)
    {
        ObjectList legs;
        entity.GetLiensAssociation(legs);
        for (CDrawObj* head : std::as_const(legs)) {
            auto* leg = dynamic_cast<CDrawArc*>(head);
            auto* association = leg ? dynamic_cast<CDrawRelation*>(leg->GetRelation()) : nullptr;
            if (!association || m_tables.count(association) || m_context.IsTraite(association) || !Ready(*association))
                continue;
            m_tables.emplace(association, BuildAssociationTable(m_context, *association, m_commentMode));
        }
    }

    // Whether `association` was built early; its table (null when it has none) is moved
    // into `table`.
    bool Take(CDrawRelation* association, std::unique_ptr<MldTable>& table)
    {
        const auto found = m_tables.find(association);
        if (found == m_tables.end())
            return false;
        table = std::move(found->second);
        m_tables.erase(found);
        return true;
    }

    // Builds the table of an association; null when it has none. Most associations carry
    // their key into an entity's table: the table is named only once it holds something.
    static std::unique_ptr<MldTable> BuildAssociationTable(MldContext& context, CDrawRelation& association,
                                                           int commentMode);

private:
    bool Ready(CDrawRelation& association) const
    {
        ObjectList heads;
        association.GetLiens(heads);
        for (CDrawObj* head : std::as_const(heads)) {
            auto* leg = dynamic_cast<CDrawArc*>(head);
            auto* other = leg ? dynamic_cast<CDrawEntite*>(leg->GetEntite()) : nullptr;
            if (other && (other->m_bFictive || !m_context.IsTraite(other)))
                return false;
        }
        return true;
    }

    MldContext& m_context;
    const int m_commentMode;
    std::unordered_map<CDrawRelation*, std::unique_ptr<MldTable>> m_tables;
};

std::unique_ptr<MldTable> EarlyAssociationTables::BuildAssociationTable(MldContext& context,
                                                                        CDrawRelation& association, int commentMode)
{
    auto table = NewUnnamedTable(context);
    const int built = BuildMldAssociation(association, context, table->contenu, true, table->bErreurPattes, commentMode);
    if (!built || table->contenu.IsEmpty())
        return nullptr;
    NameModelTable(*table, &association, commentMode);
    return table;
}

void BuildEntities(MldContext& context, const std::vector<CDrawObj*>& elements, int commentMode,
                   EarlyAssociationTables& early)
{
    std::vector<CDrawEntite*> pending;
    for (CDrawObj* element : elements)
        if (!context.IsTraite(element))
            if (auto* entity = dynamic_cast<CDrawEntite*>(element))
                pending.push_back(entity);

    // Builds the table of `entity` when every key it receives can be built now.
    const auto settle = [&](CDrawEntite*& entity) {
        if (entity->m_bFictive) {
            context.AddTraite(entity);
        } else {
            auto table = NewModelTable(context, entity, commentMode);
            const bool built = entity->BuildClePrimaire(&context, &table->contenu, &context.lstTraites, nullptr, false,
                                                        nullptr, false, false, QString(), commentMode);
            if (!Retain(context, entity, std::move(table), built))
                return false;
            early.AfterSettled(*entity);
        }
        entity = nullptr;
        return true;
    };
    for (;;) {
        // An entity whose key borrows another's waits until that one has its table.
        for (bool settled = true; settled && !pending.empty();) {
            settled = false;
            for (CDrawEntite*& entity : pending)
                settled = settle(entity) || settled;
            pending.erase(std::remove(pending.begin(), pending.end(), nullptr), pending.end());
        }
        if (pending.empty())
            break;
        // Entities that wait for one another: a cycle of references. Where it passes through
        // an optional leg, the first entity that can take its foreign keys without waiting
        // gets its table, and the others follow it.
        context.bAttenteCleOptionnelle = false;
        const auto first = std::find_if(pending.begin(), pending.end(), settle);
        context.bAttenteCleOptionnelle = true;
        if (first == pending.end())
            break;
        pending.erase(first);
    }

    // What is left borrows in a circle: built without waiting, and marked as faulty.
    for (CDrawEntite* entity : pending) {
        if (entity->m_bFictive) {
            context.AddTraite(entity);
            continue;
        }
        auto table = NewModelTable(context, entity, commentMode);
        table->bDernierePasse = 1;
        entity->BuildClePrimaire(&context, &table->contenu, nullptr, nullptr, false, nullptr, false, false, QString(),
                                 commentMode);
        Retain(context, entity, std::move(table), true);
    }
}

void BuildAssociations(MldContext& context, const std::vector<CDrawObj*>& elements, int commentMode,
                       EarlyAssociationTables& early)
{
    for (CDrawObj* element : elements) {
        if (context.IsTraite(element))
            continue;
        auto* association = dynamic_cast<CDrawRelation*>(element);
        if (!association)
            continue;
        std::unique_ptr<MldTable> table;
        if (!early.Take(association, table))
            table = EarlyAssociationTables::BuildAssociationTable(context, *association, commentMode);
        if (table)
            Retain(context, association, std::move(table), true);
    }
}

// Notes are ordered by position, then by name; equal keys keep their order of arrival.
void InsertNote(std::vector<std::unique_ptr<MldNote>>& notes, std::unique_ptr<MldNote> note)
{
    const auto at = std::upper_bound(notes.begin(), notes.end(), note, [](const auto& a, const auto& b) {
        return a->nOrdre != b->nOrdre ? a->nOrdre < b->nOrdre : a->strNom < b->strNom;
    });
    notes.insert(at, std::move(note));
}

void BuildNotes(MldContext& context, const std::vector<CDrawObj*>& elements, int commentMode)
{
    for (CDrawObj* element : elements) {
        auto note = std::make_unique<MldNote>();
        if (!element->BuildExportComment(*note, commentMode))
            continue;
        switch (element->GetExportNotePlacement()) {
        case 0: InsertNote(context.lstNotesAvant, std::move(note)); break;
        case 1: InsertNote(context.lstNotesApres, std::move(note)); break;
        default: break; // printed nowhere
        }
    }
}

// Reads the marks of a content's columns and of its key groups, recursively; the
// foreign-key and alternate-key groups of a group are not read.
void CheckColonnes(const MldTableContent& group, int& error, int& warning, int& local)
{
    for (const auto& column : group.lstColonnes) {
        if (column->bExterne)
            continue;
        error |= column->bErreur ? 1 : 0;
        warning |= column->bAvertissement ? 1 : 0;
        local = 1;
    }
    for (const auto& inner : group.lstSousTables)
        CheckColonnes(*inner, error, warning, local);
}

} // namespace

void BuildMldTables(MldContext& context, const std::vector<CDrawObj*>& clones, int commentMode)
{
    const ClonesByKind kinds(clones);
    // Grown once: a large model would otherwise reallocate these lists many times over.
    const std::size_t expected = kinds.TableCount();
    context.lstTables.reserve(context.lstTables.size() + expected);
    context.lstTraites.reserve(context.lstTraites.size() + expected);
    context.setTraites.reserve(qsizetype(context.setTraites.size() + expected));

    BuildChecks(context, kinds.contraintes);
    BuildChecks(context, kinds.cifs);
    BuildChecks(context, kinds.heritages);
    EarlyAssociationTables early(context, commentMode);
    BuildEntities(context, kinds.entites, commentMode, early);
    BuildAssociations(context, kinds.relations, commentMode, early);
    BuildNotes(context, kinds.notes, commentMode);
}

int CheckMldTables(MldContext& context, int& error, int& warning, int& externalForeignKey)
{
    error = 0;
    warning = 0;
    externalForeignKey = 0;
    for (const auto& table : context.lstTables) {
        if (error)
            break;
        int local = 0;
        // Every column's marks count: a clean column after a faulty one hides nothing.
        CheckColonnes(table->contenu, error, warning, local);
        for (const auto* list : {&table->contenu.lstSousTables2, &table->contenu.lstSousTables3})
            for (const auto& group : *list)
                CheckColonnes(*group, error, warning, local);
        if (table->bDernierePasse || table->bErreurPattes)
            error = 1;
        if (table->bExterne && local)
            externalForeignKey = 1;
    }
    return error;
}
