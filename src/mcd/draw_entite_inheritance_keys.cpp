// Keys an entity receives from its super-types over its inheritance links.
#include "mcd/draw_entite.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "common/constants.h"
#include "mcd/draw_heritage.h"
#include "model/draw_texte.h"
#include "model/un_parametre.h"
#include "mcd/draw_arc_heritage.h"
#include "mcd/leg_items.h"
#include "tables/mld_context.h"
#include "tables/mld_table_content.h"

// Walks from each link on which this entity is the sub-type, through the inheritance node, to the
// node's super-type links, and has every super-type found there write its key through
// BuildClePrimaire. ReceiveAssociationKeys must run first, because it counts the relative legs
// read here. On a false answer, groups already added stay in `content`; nothing is rolled back.
bool CDrawEntite::ReceiveInheritedKeys(MldContext* context, MldTableContent* content,
                                       const std::vector<CDrawObj*>* done, std::vector<CDrawObj*>* visiting,
                                       std::vector<CDrawObj*>* reflexiveList, const QString& path, int commentStyle,
                                       bool hasIdentifier, int relativeLegs)
{
    // The generator's own done list is looked up in the context's set.
    auto contains = [context](const std::vector<CDrawObj*>* list, const CDrawObj* element) {
        if (context && list == &context->lstTraites)
            return context->IsTraite(element);
        return list && std::find(list->begin(), list->end(), element) != list->end();
    };
    bool ready = true;
    ObjectList links;
    GetLiensHeritage(links);
    for (CDrawObj* l : std::as_const(links)) {
        auto* link = dynamic_cast<CDrawArcHeritage*>(l);
        if (!link)
            continue;
        link->RefreshSurtypeFlags();
        // A link on which this entity is the super-type brings it no key.
        if (link->IsSurtype())
            continue;
        CDrawHeritage* node = link->GetHeritage();
        if (!node)
            continue;
        // The criterion names the received key only when the link suffixes or renames it.
        const CDrawTexte* body = link->GetBodyText();
        const CUnParametre* item = body ? FirstItemOfKind(body->lstParametres, PARAM_HERITAGE) : nullptr;
        // Without a criterion item the role stays empty even though `suffix` is true, so the
        // received names get no role from this link.
        const bool suffix = item ? item->bSuffixerCles != 0 : true;
        const bool rename = item ? item->bRenommerCle != 0 : false;
        const QString role = item && (suffix || rename) ? item->strLibelle : QString();

        ObjectList nodeLinks;
        node->GetLiensEntites(nodeLinks);
        for (CDrawObj* other : std::as_const(nodeLinks)) {
            auto* superLink = dynamic_cast<CDrawArcHeritage*>(other);
            if (!superLink || superLink == link)
                continue;
            superLink->RefreshSurtypeFlags();
            if (!superLink->IsSurtype())
                continue;
            auto* surtype = dynamic_cast<CDrawEntite*>(superLink->GetEntite());
            if (!surtype)
                continue;

            // A reflexive inheritance is followed once per node on the current path.
            const bool reflexive = surtype == this;
            // Owns the list when the caller gave none; it must outlive the BuildClePrimaire call
            // below, which receives the raw pointer.
            std::unique_ptr<std::vector<CDrawObj*>> ownReflexive;
            std::vector<CDrawObj*>* reflexives = reflexiveList;
            if (reflexive) {
                // BuildClePrimaire skips its `visiting` check for a reflexive call, so this list
                // alone ends the recursion.
                if (contains(reflexives, node))
                    continue;
                if (!reflexives) {
                    ownReflexive = std::make_unique<std::vector<CDrawObj*>>();
                    reflexives = ownReflexive.get();
                }
                reflexives->push_back(node);
            }

            // With a null `done` no order is imposed. Otherwise a missing super-type makes the
            // answer false, while the remaining links are still handled.
            if (done && !contains(done, surtype)) {
                ready = false;
                continue;
            }

            QString keyPath = path;
            if (keyPath.isEmpty()) {
                keyPath = link->GetIndexName();
                if (keyPath.isEmpty())
                    keyPath = SUPPRESS_MARK;
            }

            MldTableContent* target = content;
            // A fictive super-type gets no group: its identifiers become key columns of `content`
            // itself, under the role and mask already set there.
            if (surtype->m_bFictive) {
                keyPath = SUPPRESS_MARK;
            } else {
                // An entity without identifier attributes but with one relative (1,1) leg has
                // `relativeLegs` 1 and takes this branch; with false and 0 the key goes to the
                // primary key.
                if (hasIdentifier || relativeLegs > 0) {
                    // The sub-type has a key of its own: the super-type's is a unique,
                    // mandatory foreign key.
                    auto fk = std::make_unique<MldTableContent>();
                    fk->pParent = content;
                    fk->bUnique = 1;
                    fk->bNotNull = 1;
                    target = fk.get();
                    content->lstSousTables2.push_back(std::move(fk));
                    // The columns then carry no index text. The call below still counts as an
                    // inner one, since `visiting` decides that, not the path.
                    if (keyPath == SUPPRESS_MARK)
                        keyPath.clear();
                } else {
                    // Otherwise the super-type's key is the sub-type's primary key.
                    target = MldTableContent::AddSousTable(content, link->GetPlaceCle());
                    target->bNotNull = 0;
                }
                // The role comes from the sub-type's link, the foreign-key complement from the
                // super-type's. Link role "b" over content role "a" gives "b_a".
                target->strRole = ComposeRole(role, content->strRole);
                CopyComplement(target, superLink->complement);
                target->bRenommerCle = rename ? 1 : 0;
                target->strMasqueCle = ForeignKeyMask();
            }
            // `visiting` is never null here, so the super-type adds only its identifiers, then the
            // keys it receives itself, which lets a chain of super-types resolve recursively.
            if (!surtype->BuildClePrimaire(context, target, done, visiting, reflexive, reflexives, false, false,
                                           keyPath, commentStyle))
                ready = false;
        }
    }
    return ready;
}
