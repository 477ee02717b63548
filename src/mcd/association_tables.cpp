/*
 * Turns an association into the content of a logical table. BuildMldAssociation() collects the
 * legs, leaves early when the association yields no table, adds the attributes, then lets
 * CandidateKeyFinder derive keys from the valid CIFs. For each key and leg, FillPatteMld() decides
 * the naming and whether the leg belongs to the key, and the entity's BuildClePrimaire() fills the
 * chosen group. The first pass builds the primary key and the columns outside it; later passes add
 * alternate keys. Without keys from CIFs there is a single pass led by the legs' own options.
 */
#include "mcd/association_tables.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "common/text_helpers.h"
#include "mcd/draw_cif.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "model/zizarir_doc.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_arc_cif.h"
#include "mcd/leg_items.h"
#include "tables/candidate_key_finder.h"
#include "tables/mld_context.h"
#include "tables/mld_table_content.h"

QString MldAvertissementTropDePattes()
{
    return QStringLiteral(" Attention ! Trop de pattes pour rechercher les clés candidates");
}

namespace {

// A null leg and a leg without body text both give null, so callers have one result to test.
CUnParametre* HeadItem(CDrawObj* leg, int genre)
{
    CDrawTexte* body = leg ? leg->GetBodyText() : nullptr;
    return body ? FirstItemOfKind(body->lstParametres, genre) : nullptr;
}

// " Client " equals "client", and two empty labels are equal as well.
bool SameLabel(const QString& a, const QString& b)
{
    return TrimSpaces(a).compare(TrimSpaces(b), Qt::CaseInsensitive) == 0;
}

// Whether the legs hold more than one leg to `entity`.
bool SeveralLegsTo(const ObjectList* legs, CDrawEntite* entity)
{
    if (!legs)
        return false;
    int count = 0;
    for (CDrawObj* leg : *legs) {
        auto* arc = dynamic_cast<CDrawArc*>(leg);
        if (arc && arc->GetEntite() == entity && ++count > 1)
            return true;
    }
    return false;
}

// Whether the patte's CIF targets its entity through a link of the entity. When several
// legs of the association reach that entity, a CIF link stands for the leg whose role
// label it bears (trimmed, without case), so that each of those legs gets its own answer.
bool TargetedByCif(MldPatte& patte)
{
    ObjectList links;
    patte.entity->GetLiensCif(links);
    // With two legs to one entity, roles "chef" and "membre", a target link labelled "Chef"
    // answers for the first leg alone. With a single leg, or a null leg list, the label is
    // ignored.
    const bool byRole = SeveralLegsTo(patte.legs, patte.entity);
    for (CDrawObj* link : std::as_const(links)) {
        auto* arc = dynamic_cast<CDrawArcCif*>(link);
        if (!arc || arc->GetCif() != patte.cif || arc->GetEntite() != patte.entity)
            continue;
        // The flags are refreshed before GetCible() so that the answer does not rest on an earlier
        // state of the CIF.
        arc->RefreshCibleFlags();
        if (!arc->GetCible())
            continue;
        if (byRole && !SameLabel(arc->GetLibelle(), patte.role))
            continue;
        return true;
    }
    return false;
}

// `entity` is null when the far end is no entity. `code` starts at CARD_0_1, so a leg without a
// cardinality item counts as a leg of maximum one.
struct AssociationLeg {
    CDrawArc* arc = nullptr;
    CDrawEntite* entity = nullptr;
    int code = CARD_0_1;
};

// `leg` must not be null. The table builder meets this because a leg's entity is found through its
// arc.
void CopyComplement(MldTableContent& group, const CDrawArc* leg)
{
    group.bOnDeleteCascade = leg->complement.bOnDeleteCascade;
    group.bOnUpdateCascade = leg->complement.bOnUpdateCascade;
    group.bAutreClause = leg->complement.bAutre;
    group.strAutreClause = leg->complement.strAutre;
}

// The list owns the new group. The returned pointer is to the record, not to the vector's slot, so
// it stays usable when the list grows.
MldTableContent* NewGroup(MldTableContent& parent, std::vector<MldRecordPtr<MldTableContent>>& list)
{
    auto group = MakeMldRecord<MldTableContent>(parent.Arena());
    group->pParent = &parent;
    list.push_back(std::move(group));
    return list.back().get();
}

// The flag of each pair tells whether the entity is a target of the CIF; links that reach no
// entity are left out.
std::vector<std::pair<CDrawEntite*, bool>> CifDependencyLinks(CDrawObj* cif)
{
    std::vector<std::pair<CDrawEntite*, bool>> links;
    for (CDrawObj* link : CifEntityLinks(cif)) {
        auto* arc = dynamic_cast<CDrawArcCif*>(link);
        auto* entity = arc ? dynamic_cast<CDrawEntite*>(arc->GetEntite()) : nullptr;
        if (!entity)
            continue;
        arc->RefreshCibleFlags();
        links.emplace_back(entity, arc->GetCible() != 0);
    }
    return links;
}

} // namespace

ObjectList CifEntityLinks(CDrawObj* cif)
{
    ObjectList heads;
    if (auto* own = dynamic_cast<CDrawCif*>(cif)) {
        own->GetLiensEntites(heads);
        return heads;
    }
    if (!cif)
        return heads;
    // Any other element standing for a CIF: its CIF links that reach an entity.
    for (CDrawObj* linked : cif->m_liens) {
        auto* arc = dynamic_cast<CDrawArcCif*>(linked);
        if (!arc || arc->GetCif() != cif || !arc->GetEntite())
            continue;
        // Several nodes of one chain can lead to the same head, which is kept once, at its first
        // place in m_liens.
        CDrawObj* head = arc->GetChainHead();
        if (head && !heads.contains(head))
            heads.append(head);
    }
    return heads;
}

void FillPatteMld(CDrawRelation& association, MldPatte& patte)
{
    // The fields are reset first, so a reused patte keeps nothing from an earlier leg without a
    // role item.
    patte.suffix = 0;
    patte.rename = 0;
    patte.role.clear();
    if (const CUnParametre* role = HeadItem(patte.leg, PARAM_ROLE)) {
        patte.suffix = role->bSuffixerCles;
        patte.rename = role->bRenommerCle;
        patte.role = role->strRole;
    }
    // The CIF's links are searched only when no candidate key is given, since the key would
    // overrule the answer at the end. The entity test must come before TargetedByCif(), which
    // dereferences it.
    const bool targeted = patte.cif && !patte.key && patte.entity && TargetedByCif(patte);

    patte.indexName = patte.leg ? patte.leg->GetIndexName() : QString();
    if (patte.indexName.isEmpty())
        patte.indexName = SUPPRESS_MARK;
    patte.inKey = 1;
    patte.zeroOneOutsideKey = 0;

    const CUnParametre* card = HeadItem(patte.leg, PARAM_CARDINALITE);
    if (association.bTableCorrespondance) {
        // In a correspondence table a (0,1) leg with GetRecupCle() set stays in the key while a
        // (0,n) leg goes outside. A missing cardinality falls through to the next test and is
        // handled like (0,1).
        if (card && card->nCardinalite != CARD_0_1) {
            patte.inKey = 0;
        } else if (!(patte.leg && patte.leg->GetRecupCle())) {
            patte.inKey = 0;
            // This also removes a SUPPRESS_MARK set above, so the index name is empty and not
            // suppressed.
            patte.indexName.clear();
            patte.zeroOneOutsideKey = 1;
        }
    } else if ((card && card->bEntiteCibleeCif) || targeted) {
        patte.inKey = 0;
    }

    // A candidate key has the last word on inKey: for key {A, B} and legs A, B, C the values are
    // 1, 1, 0. The test is by entity, so two legs to the same entity get the same answer.
    // indexName and zeroOneOutsideKey keep their values.
    if (patte.key)
        patte.inKey = std::find(patte.key->begin(), patte.key->end(), patte.entity) != patte.key->end() ? 1 : 0;
}

int BuildMldAssociation(CDrawRelation& association, MldContext& context, MldTableContent& content, bool checkKnown,
                        int& fewLegs, int commentMode)
{
    fewLegs = 0;
    ObjectList heads;
    association.GetLiens(heads);
    std::vector<AssociationLeg> legs;
    for (CDrawObj* head : std::as_const(heads)) {
        AssociationLeg leg;
        leg.arc = dynamic_cast<CDrawArc*>(head);
        leg.entity = leg.arc ? dynamic_cast<CDrawEntite*>(leg.arc->GetEntite()) : nullptr;
        if (const CUnParametre* card = HeadItem(head, PARAM_CARDINALITE))
            leg.code = card->nCardinalite;
        // Legs without an entity are kept too: they count in the size tests below, though the
        // later loops skip them. Legs (1,1) and (0,n) without a correspondence table make the
        // function return before a table is started.
        legs.push_back(leg);
    }

    // A leg of maximum one carries the foreign key into the entities' tables instead.
    if (legs.size() >= 2 && !association.bTableCorrespondance
        && std::any_of(legs.cbegin(), legs.cend(),
                       [](const AssociationLeg& l) { return l.code == CARD_0_1 || l.code == CARD_1_1; }))
        return 1;

    // Nothing is written to `content` before this point, which is what leaves it empty after the
    // early return.
    content.pSource = &association;
    if (CDrawTexte* body = association.GetBodyText()) {
        for (CUnParametre* attribute : body->lstParametres) {
            const QString name = association.GetAttributeDisplayName(attribute);
            if (name.isEmpty())
                continue;
            const QString type = association.FormatAttribute(attribute, false);
            content.AddIndex(name, type, type, attribute->strAutreIndex, attribute->bNotNull, attribute->bUnique,
                             attribute->strComplement, association.GetSqlCommentLine(attribute, commentMode), 0);
        }
    }

    // The attributes added above stay in the table; no leg is expanded, even when there is one.
    if (legs.size() < 2) {
        MldTableContent::AddSousTable(&content, 1);
        fewLegs = 1;
        return 1;
    }

    CandidateKeyFinder finder;
    bool useKeys = false;
    ObjectList cifs;
    association.GetCifsValides(cifs);
    // The finder needs the legs and the dependencies before FindKeys(). If it finds no key,
    // useKeys stays false and the legs' options decide as if there were no CIF.
    if (!cifs.isEmpty()) {
        for (const AssociationLeg& leg : legs)
            if (leg.entity)
                finder.AddLeg(leg.entity);
        for (CDrawObj* cif : std::as_const(cifs))
            finder.AddCifDependency(CifDependencyLinks(cif));
        finder.FindKeys();
        // The warning is put in the table itself as a column entry, so it shows up with the
        // result.
        if (finder.TooManyLegs())
            content.AddColonne(MldAvertissementTropDePattes(), QString(), QString(), QString(), nullptr, 0, 1,
                               QString(), QString(), QString(), 0, 0, 0);
        useKeys = !finder.Keys().empty();
    }
    const std::size_t keyCount = useKeys ? finder.Keys().size() : 1;

    const QString mask = association.m_pDoc ? association.m_pDoc->m_settings.GetMasqueCleEtrangere()
            + association.m_pDoc->m_settings.GetMasqueCleEtrangereSuite()
                                            : QString();
    const std::vector<CDrawObj*>* done = checkKnown ? &context.lstTraites : nullptr;
    // Entities whose keys the entity builder is expanding, shared by its calls to stop on cycles.
    std::vector<CDrawObj*> visiting;
    int result = 1;
    int alternateKeys = 0;
    // For keys {A, B} and {A, C} over ordinary entities, pass 0 puts A and B in the primary key
    // and C in lstSousTables2; pass 1 adds groups for A and C to lstSousTables3, both with index
    // name "0".
    for (std::size_t k = 0; k < keyCount; ++k) {
        bool produced = false;
        for (const AssociationLeg& leg : legs) {
            if (!leg.entity)
                continue;
            if (checkKnown && !context.IsTraite(leg.entity)) {
                // The loop goes on with the other legs, but the 0 is final and tells the caller to
                // drop the table.
                result = 0;
                continue;
            }
            MldPatte patte;
            patte.leg = leg.arc;
            patte.entity = leg.entity;
            patte.key = useKeys ? &finder.Keys()[k] : nullptr;
            patte.legs = &heads;
            FillPatteMld(association, patte);
            const QString roleText = (patte.suffix || patte.rename) ? patte.role : QString();
            const bool fictive = leg.entity->m_bFictive != 0;

            if (k == 0 && fictive) {
                // No table of its own: its key columns come into the association's table.
                const QString savedRole = content.strRole;
                const int savedRename = content.bRenommerCle;
                const int savedUnique = content.bUnique;
                const int savedDelete = content.bOnDeleteCascade;
                const int savedUpdate = content.bOnUpdateCascade;
                const int savedOther = content.bAutreClause;
                const QString savedClause = content.strAutreClause;
                // BuildClePrimaire() receives `content` itself as the group here, so the leg's
                // options are placed on it for the call. They must be restored afterwards, or they
                // would remain on the association's own table and affect the legs that follow.
                content.strRole = roleText;
                content.bRenommerCle = patte.rename;
                content.bUnique = patte.zeroOneOutsideKey;
                CopyComplement(content, leg.arc);
                leg.entity->BuildClePrimaire(&context, &content, done, &visiting, false, nullptr, patte.inKey == 0,
                                             false, patte.indexName, commentMode);
                content.strRole = savedRole;
                content.bRenommerCle = savedRename;
                content.bUnique = savedUnique;
                content.bOnDeleteCascade = savedDelete;
                content.bOnUpdateCascade = savedUpdate;
                content.bAutreClause = savedOther;
                content.strAutreClause = savedClause;
                continue;
            }
            if (k == 0) {
                MldTableContent* group = nullptr;
                // A leg in the key gets its group at the place the leg asks for. Other legs go to
                // lstSousTables2 with bNotNull set, and bUnique marks a (0,1) leg outside the key
                // of a correspondence table.
                if (patte.inKey) {
                    group = MldTableContent::AddSousTable(&content, leg.arc->GetPlaceCle());
                    group->bNotNull = 0;
                } else {
                    group = NewGroup(content, content.lstSousTables2);
                    group->bNotNull = 1;
                }
                group->bUnique = patte.zeroOneOutsideKey;
                group->strRole = roleText;
                group->bRenommerCle = patte.rename;
                group->strMasqueCle = mask;
                CopyComplement(*group, leg.arc);
                leg.entity->BuildClePrimaire(&context, group, done, &visiting, false, nullptr, false, false,
                                             patte.indexName, commentMode);
                continue;
            }
            // Later passes describe alternate keys, so legs outside the current key add nothing;
            // pass 0 has already placed their columns.
            if (!patte.inKey)
                continue;
            MldTableContent* group = NewGroup(content, content.lstSousTables3);
            group->bPorteeNom = 1;
            group->bNotNull = 0;
            // For a fictive entity the role and the rename option are left at the group's
            // defaults.
            if (!fictive) {
                group->strRole = roleText;
                group->bRenommerCle = patte.rename;
            }
            group->strMasqueCle = mask;
            CopyComplement(*group, leg.arc);
            leg.entity->BuildClePrimaire(&context, group, done, &visiting, false, nullptr, false, false,
                                         QString::number(alternateKeys), commentMode);
            produced = true;
        }
        // The number rises only after a pass that made a group, so the groups of one key share a
        // number and a pass without groups leaves no gap.
        if (produced)
            ++alternateKeys;
    }
    return result;
}
