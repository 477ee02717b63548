#include "mld/mld_tables.h"

#include <algorithm>
#include <memory>

#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "mld/association_tables.h"
#include "mld/mld_context.h"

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

std::unique_ptr<MldTable> NewTable(MldContext& context, CDrawObj* element)
{
    auto table = std::make_unique<MldTable>();
    table->strNom = element->GetLogicalTitle(1);
    table->contenu.pArena = &context.arena;
    return table;
}

std::unique_ptr<MldTable> NewModelTable(MldContext& context, CDrawObj* element, int commentMode)
{
    auto table = NewTable(context, element);
    table->strCommentaire = CommentBlock(element, commentMode);
    table->bExterne = element->IsDerived() ? 1 : 0;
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

void BuildEntities(MldContext& context, const std::vector<CDrawObj*>& elements, int commentMode)
{
    std::vector<CDrawEntite*> pending;
    for (CDrawObj* element : elements)
        if (!context.IsTraite(element))
            if (auto* entity = dynamic_cast<CDrawEntite*>(element))
                pending.push_back(entity);

    // An entity whose key borrows another's waits until that one has its table.
    for (bool settled = true; settled && !pending.empty();) {
        settled = false;
        for (CDrawEntite*& entity : pending) {
            if (entity->m_bFictive) {
                context.AddTraite(entity);
            } else {
                auto table = NewModelTable(context, entity, commentMode);
                const bool built = entity->BuildClePrimaire(&context, &table->contenu, &context.lstTraites, nullptr,
                                                            false, nullptr, false, false, QString(), commentMode);
                if (!Retain(context, entity, std::move(table), built))
                    continue;
            }
            settled = true;
            entity = nullptr;
        }
        pending.erase(std::remove(pending.begin(), pending.end(), nullptr), pending.end());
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

void BuildAssociations(MldContext& context, const std::vector<CDrawObj*>& elements, int commentMode)
{
    for (CDrawObj* element : elements) {
        if (context.IsTraite(element))
            continue;
        auto* association = dynamic_cast<CDrawRelation*>(element);
        if (!association)
            continue;
        auto table = NewModelTable(context, association, commentMode);
        table->bErreurPattes = 0;
        const int built =
            BuildMldAssociation(*association, context, table->contenu, true, table->bErreurPattes, commentMode);
        Retain(context, association, std::move(table), built != 0);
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
    BuildEntities(context, kinds.entites, commentMode);
    BuildAssociations(context, kinds.relations, commentMode);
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
