// The entity's part of the logical model: its table, the keys it receives through its
// links, and whether it may be a fictive class.
#include "mcd/draw_entite.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "common/constants.h"
#include "mcd/draw_relation.h"
#include "tables/mld_context.h"
#include "tables/mld_table_content.h"
#include "sql_rules/sql_names.h"
#include "model/draw_texte.h"
#include "model/zizarir_doc.h"
#include "mcd/complement_cle_etrangere.h"
#include "mcd/draw_arc.h"
#include "mcd/leg_items.h"

namespace {

using EntityList = std::vector<CDrawObj*>;

// dynamic_cast, sooner for an element of exactly class T: the usual case of the legs,
// associations and entities walked for each received key.
template <class T>
T* As(CDrawObj* element)
{
    if (element && typeid(*element) == typeid(T))
        return static_cast<T*>(element);
    return dynamic_cast<T*>(element);
}

bool Contains(const EntityList* list, const CDrawObj* element)
{
    return list && std::find(list->begin(), list->end(), element) != list->end();
}

// Whether `element` is in the done list; the generator's own list is looked up in the
// context's set, so that a large model is not scanned once per received key.
bool IsDone(const MldContext* context, const EntityList* done, const CDrawObj* element)
{
    if (context && done == &context->lstTraites)
        return context->IsTraite(element);
    return Contains(done, element);
}

// The first cardinality item of a leg's head, or null.
CUnParametre* CardinalityItem(CDrawObj* head)
{
    CDrawTexte* body = head ? head->GetBodyText() : nullptr;
    return body ? FirstItemOfKind(body->lstParametres, PARAM_CARDINALITE) : nullptr;
}

// A leg without cardinality item reads as (0,1).
int LegCode(CDrawObj* head)
{
    const CUnParametre* item = CardinalityItem(head);
    return item ? item->nCardinalite : CARD_0_1;
}

bool IsManyOrFree(int code)
{
    return code != CARD_0_1 && code != CARD_1_1;
}

// Fills `legs` with the entity's association legs, unless an inheritance link joins it.
bool LegsOfEntityWithoutInheritance(CDrawEntite& entity, ObjectList& legs)
{
    ObjectList inheritance;
    entity.GetLiensHeritage(inheritance);
    if (!inheritance.isEmpty())
        return false;
    entity.GetLiensAssociation(legs);
    return true;
}

// The role a leg gives the keys it carries: kept only when it suffixes or renames them.
struct LegRole {
    QString text;
    bool rename = false;
};

LegRole RoleOf(CDrawObj* head)
{
    LegRole role;
    CDrawTexte* body = head ? head->GetBodyText() : nullptr;
    const CUnParametre* item = body ? FirstItemOfKind(body->lstParametres, PARAM_ROLE) : nullptr;
    if (!item)
        return role;
    role.rename = item->bRenommerCle != 0;
    if (item->bSuffixerCles || item->bRenommerCle)
        role.text = item->strRole;
    return role;
}

// Whether this (0,1) leg may take the association's key: the first leg that asks in a
// generation run keeps it for the whole run.
bool ClaimKey(MldContext* context, CDrawObj* leg, CDrawObj* association)
{
    if (!context)
        return true;
    if (const CDrawObj* claiming = context->LegClaiming(association))
        return claiming == leg;
    context->AddParcours(leg, association);
    return true;
}

// What a key folded through a fictive entity changes in the receiving content, put back
// once the fictive entity's key is in.
class FoldedContentScope {
public:
    explicit FoldedContentScope(MldTableContent* content)
        : m_content(content), m_role(content->strRole), m_unique(content->bUnique),
          m_rename(content->bRenommerCle), m_place(content->nOrdre), m_onDelete(content->bOnDeleteCascade),
          m_onUpdate(content->bOnUpdateCascade), m_autre(content->bAutreClause),
          m_autreText(content->strAutreClause)
    {
    }
    ~FoldedContentScope()
    {
        m_content->strRole = m_role;
        m_content->bUnique = m_unique;
        m_content->bRenommerCle = m_rename;
        m_content->nOrdre = m_place;
        m_content->bOnDeleteCascade = m_onDelete;
        m_content->bOnUpdateCascade = m_onUpdate;
        m_content->bAutreClause = m_autre;
        m_content->strAutreClause = m_autreText;
    }
    FoldedContentScope(const FoldedContentScope&) = delete;
    FoldedContentScope& operator=(const FoldedContentScope&) = delete;

private:
    MldTableContent* m_content;
    QString m_role;
    int m_unique;
    int m_rename;
    int m_place;
    int m_onDelete;
    int m_onUpdate;
    int m_autre;
    QString m_autreText;
};

} // namespace

QString CDrawEntite::ComposeRole(const QString& linkRole, const QString& contentRole)
{
    if (contentRole.isEmpty())
        return linkRole;
    return linkRole.isEmpty() ? contentRole : linkRole + QLatin1Char('_') + contentRole;
}

void CDrawEntite::CopyComplement(MldTableContent* content, const CComplementCleEtrangere& complement)
{
    content->bOnDeleteCascade = complement.bOnDeleteCascade;
    content->bOnUpdateCascade = complement.bOnUpdateCascade;
    content->bAutreClause = complement.bAutre;
    content->strAutreClause = complement.strAutre;
}

QString CDrawEntite::ForeignKeyMask() const
{
    if (!m_pDoc)
        return QString();
    // Asked for each received key: the text is made again only when the settings changed.
    const ModelSettings& settings = m_pDoc->m_settings;
    constexpr std::size_t head = std::extent_v<decltype(ModelSettings::MasqueCleEtrangere)>;
    constexpr std::size_t tail = std::extent_v<decltype(ModelSettings::MasqueCleEtrangereSuite)>;
    thread_local std::array<char16_t, head + tail> seen {};
    thread_local QString mask;
    const auto* first = std::begin(settings.MasqueCleEtrangere);
    const auto* second = std::begin(settings.MasqueCleEtrangereSuite);
    if (!std::equal(first, first + head, seen.begin()) || !std::equal(second, second + tail, seen.begin() + head)) {
        std::copy(first, first + head, seen.begin());
        std::copy(second, second + tail, seen.begin() + head);
        mask = settings.GetMasqueCleEtrangere() + settings.GetMasqueCleEtrangereSuite();
    }
    return mask;
}

void CDrawEntite::AddMarkerKey(MldTableContent* content, const QString& base)
{
    QString name = base;
    MldTableContent::MakeColonneNameUnique(content, name, nullptr);
    const QString stars = QStringLiteral("***");
    content->AddColonne(stars + name + stars, QString(), QString(), QString(), nullptr, 1, 0, QString(), QString(),
                        QString(), 0, 0, 0);
    // A count taken before the marker would hide it from the writers.
    content->nNbColonnes = -1;
}

bool CDrawEntite::BuildClePrimaire(MldContext* context, MldTableContent* content, const std::vector<CDrawObj*>* done,
                                   std::vector<CDrawObj*>* visiting, bool reflexive,
                                   std::vector<CDrawObj*>* reflexiveList, bool folded, bool relative, QString path,
                                   int commentStyle)
{
    if (!m_pDoc || !content)
        return false;
    bool ready = true;
    const bool outermost = visiting == nullptr;
    std::unique_ptr<EntityList> ownVisiting;
    if (outermost) {
        ownVisiting = std::make_unique<EntityList>();
        visiting = ownVisiting.get();
    }
    if (!m_bFictive)
        content->pSource = this;

    const bool hasIdentifier = AddAttributeColumns(content, outermost, folded, relative, path, commentStyle);

    // A cycle of legs or inheritance links ends at an entity already being expanded; a
    // reflexive link is bounded by the reflexive list instead.
    if (reflexive || !Contains(visiting, this)) {
        visiting->push_back(this);
        int relativeLegs = 0;
        if (!ReceiveAssociationKeys(context, content, done, visiting, reflexiveList, path, commentStyle, hasIdentifier,
                                    relativeLegs))
            ready = false;
        if (!ReceiveInheritedKeys(context, content, done, visiting, reflexiveList, path, commentStyle, hasIdentifier,
                                  relativeLegs))
            ready = false;
        const auto last = std::find(visiting->rbegin(), visiting->rend(), this);
        if (last != visiting->rend())
            visiting->erase(std::next(last).base());
    }

    if (!m_bFictive && content->CountColonnes() == 0)
        AddMarkerKey(content, QStringLiteral("CLE_ABSENTE"));
    return ready;
}

bool CDrawEntite::AddAttributeColumns(MldTableContent* content, bool outermost, bool folded, bool relative,
                                      const QString& path, int commentStyle)
{
    CDrawTexte* body = GetBodyText();
    if (!body)
        return false;
    const int stripAccents = m_pDoc->m_settings.SuppressionAccents;
    // A key column of an inner call is a received key and is typed as one.
    const bool received = !outermost;
    bool hasIdentifier = false;
    for (const CPtrListParametre* list : {&body->lstAvantHerite, &body->lstParametres, &body->lstApresHerite}) {
        for (CUnParametre* attribute : *list) {
            if (!attribute)
                continue;
            QString index;
            if (outermost) {
                index = attribute->strAutreIndex;
                if (attribute->bIdentifiant) {
                    if (!index.isEmpty())
                        index += QLatin1Char('|');
                    index += SUPPRESS_MARK;
                }
            } else {
                index = path;
            }

            if (attribute->bIdentifiant) {
                hasIdentifier = true;
                QString name = GetAttributeDisplayName(attribute, content->strMasqueCle, content->strRole,
                                                       content->bRenommerCle != 0);
                if (name.isEmpty())
                    continue;
                const QString complement = outermost ? attribute->strComplement : QString();
                QString constraint = MakeSqlName(content->strRole, NAMING_STANDARD, stripAccents, 1, QString());
                MldTableContent::MakeColonneNameUnique(content, name, &constraint);
                const QString comment = GetSqlCommentLine(attribute, commentStyle);
                // The entity's SQL type is its type (FormatAttribute): made once, shared.
                const QString typeSql = FormatAttribute(attribute, received || folded);
                const QString type = typeSql;
                if (!folded) {
                    content->AddColonne(name, type, typeSql, index, attribute, 0, 0, constraint, complement, comment,
                                        m_bModeleExterne, m_bFictive, attribute->nPlaceCle);
                } else if (relative) {
                    content->AddColonne(name, type, typeSql, index, attribute, 0, 0, constraint, complement, comment,
                                        m_bModeleExterne, m_bFictive, content->nOrdre * 256 + attribute->nPlaceCle);
                } else {
                    content->AddIndex(name, type, typeSql, index, attribute->bNotNull,
                                      content->bUnique ? 1 : attribute->bUnique, complement, comment, m_bFictive);
                }
            } else if (outermost) {
                QString name = GetAttributeDisplayName(attribute, QString(), QString(), false);
                if (name.isEmpty())
                    continue;
                MldTableContent::MakeColonneNameUnique(content, name, nullptr);
                const QString type = FormatAttribute(attribute, false);
                content->AddIndex(name, type, type, index,
                                  attribute->bNotNull, attribute->bUnique, attribute->strComplement,
                                  GetSqlCommentLine(attribute, commentStyle), m_bFictive);
            }
        }
    }
    return hasIdentifier;
}

bool CDrawEntite::ReceiveAssociationKeys(MldContext* context, MldTableContent* content,
                                         const std::vector<CDrawObj*>* done, std::vector<CDrawObj*>* visiting,
                                         std::vector<CDrawObj*>* reflexiveList, const QString& path,
                                         int commentStyle, bool hasIdentifier, int& relativeLegs)
{
    bool ready = true;
    int incomplete = 0;
    ObjectList legs;
    GetLiensAssociation(legs);
    for (CDrawObj* legHead : std::as_const(legs)) {
        auto* leg = As<CDrawArc>(legHead);
        auto* association = As<CDrawRelation>(leg ? leg->GetRelation() : nullptr);
        if (!association)
            continue;
        const CUnParametre* item = CardinalityItem(legHead);
        const int code = item ? item->nCardinalite : CARD_0_1;
        if (IsManyOrFree(code) || association->bTableCorrespondance)
            continue;

        ObjectList associationLegs;
        association->GetLiens(associationLegs);
        if (code == CARD_0_1) {
            if (m_bModeleExterne || !leg->GetRecupCle())
                continue;
            if (!ClaimKey(context, legHead, association))
                continue;
            // A (1,1) leg of the association carries the key the other way.
            const bool otherOneOne = std::any_of(associationLegs.cbegin(), associationLegs.cend(),
                                                 [legHead](CDrawObj* other) {
                                                     return other != legHead && LegCode(other) == CARD_1_1;
                                                 });
            if (otherOneOne)
                continue;
        }
        const bool rel = code == CARD_1_1 && item && item->bIdentifiantRelatif;
        if (rel)
            ++relativeLegs;

        int k = 0;
        for (CDrawObj* otherHead : std::as_const(associationLegs)) {
            if (otherHead == legHead)
                continue;
            ++k;
            auto* otherLeg = As<CDrawArc>(otherHead);
            if (!otherLeg)
                continue;
            const int otherCode = LegCode(otherHead);
            if (code == CARD_1_1 && rel && (otherCode == CARD_0_N || otherCode == CARD_1_N)
                && associationLegs.size() == 2 && !hasIdentifier)
                ++incomplete;
            auto* owner = As<CDrawEntite>(otherLeg->GetEntite());
            if (!owner)
                continue;

            QString legPath;
            if (!path.isEmpty()) {
                legPath = path;
            } else {
                if (otherCode != CARD_1_1)
                    legPath = otherLeg->GetIndexName();
                if (otherCode == CARD_0_1 || otherCode == CARD_1_1) {
                    if (!legPath.isEmpty())
                        legPath += QLatin1Char('|');
                    legPath += DUMMY_NAME_PREFIX + QStringLiteral("arc") + QString::number(association->m_nId)
                        + QString::number(k);
                }
                if (legPath.isEmpty())
                    legPath = SUPPRESS_MARK;
                if (rel)
                    legPath += QLatin1Char('|') + SUPPRESS_MARK;
            }

            // A reflexive association is followed once per association on the current path.
            const bool ownerReflexive = owner == this;
            std::unique_ptr<EntityList> ownReflexive;
            EntityList* reflexives = reflexiveList;
            if (ownerReflexive) {
                if (Contains(reflexives, association))
                    continue;
                if (!reflexives) {
                    ownReflexive = std::make_unique<EntityList>();
                    reflexives = ownReflexive.get();
                }
                reflexives->push_back(association);
            }

            // A foreign key of a received key is read by no writer and named in no scope:
            // building it would re-derive the whole chain of keys behind the owner once per
            // path to it. The owner, done already or built here, makes its own claims.
            if (!rel && done && !reflexives && content->pParent && !content->bPorteeNom && !owner->m_bFictive)
                continue;
            // An entity waits for the table of the entity whose key it receives, except, in a
            // cycle of references, through an optional leg: the owner's key is built here as
            // it is in the owner's own table, which may come later; and so is, inside it, the
            // key of the entity whose table is being built when that key is its identifier.
            if (done && (owner != this || rel) && !IsDone(context, done, owner)) {
                const bool cycle = context && !context->bAttenteCleOptionnelle;
                const bool optional = cycle && code == CARD_0_1 && !rel;
                const bool building = cycle && rel && Contains(visiting, owner) && owner->HasKeyOfItsOwn();
                if (!optional && !building) {
                    ready = false;
                    continue;
                }
            }

            const bool unique = otherCode == CARD_0_1 && (code == CARD_0_1 || (code == CARD_1_1 && !rel));
            const LegRole role = RoleOf(otherHead);
            if (owner->m_bFictive) {
                FoldedContentScope scope(content);
                content->nOrdre = otherLeg->GetPlaceCle();
                CopyComplement(content, otherLeg->complement);
                content->strRole = ComposeRole(role.text, content->strRole);
                content->bRenommerCle = role.rename ? 1 : 0;
                content->bUnique = unique ? 1 : 0;
                if (!owner->BuildClePrimaire(context, content, done, visiting, ownerReflexive, reflexives, true, rel,
                                             legPath, commentStyle))
                    ready = false;
            } else {
                MldTableContent* group = nullptr;
                if (rel) {
                    group = MldTableContent::AddSousTable(content, otherLeg->GetPlaceCle());
                } else {
                    auto fk = std::make_unique<MldTableContent>();
                    fk->pParent = content;
                    group = fk.get();
                    content->lstSousTables2.push_back(std::move(fk));
                }
                CopyComplement(group, otherLeg->complement);
                group->strRole = ComposeRole(role.text, content->strRole);
                group->bRenommerCle = role.rename ? 1 : 0;
                group->strMasqueCle = ForeignKeyMask();
                group->bNotNull = code == CARD_1_1 ? 1 : 0;
                group->bUnique = unique ? 1 : 0;
                if (!owner->BuildClePrimaire(context, group, done, visiting, ownerReflexive, reflexives, false, rel,
                                             legPath, commentStyle))
                    ready = false;
            }
        }
    }

    // A weak entity identified only through one relative leg of a binary association whose
    // other side may be many has no sound key.
    if (relativeLegs == 1 && incomplete == 1)
        AddMarkerKey(content, QStringLiteral("CLE_INCOMPLETE"));
    return ready;
}

bool CDrawEntite::HasKeyOfItsOwn()
{
    ObjectList legs;
    if (!LegsOfEntityWithoutInheritance(*this, legs))
        return false;
    return std::none_of(legs.cbegin(), legs.cend(), [](CDrawObj* head) {
        const CUnParametre* item = CardinalityItem(head);
        return item && item->nCardinalite == CARD_1_1 && item->bIdentifiantRelatif;
    });
}

bool CDrawEntite::CanBeFictive()
{
    ObjectList legs;
    if (!LegsOfEntityWithoutInheritance(*this, legs))
        return false;
    for (CDrawObj* legHead : std::as_const(legs)) {
        const CUnParametre* item = CardinalityItem(legHead);
        if (item && item->nCardinalite == CARD_1_1)
            return false;
        if (item && item->nCardinalite != CARD_0_1)
            continue;
        auto* leg = dynamic_cast<CDrawArc*>(legHead);
        auto* association = dynamic_cast<CDrawRelation*>(leg ? leg->GetRelation() : nullptr);
        if (!association || association->bTableCorrespondance)
            continue;
        ObjectList associationLegs;
        association->GetLiens(associationLegs);
        if (associationLegs.isEmpty())
            return false;
        int zeroOne = 0;
        int oneOne = 0;
        for (CDrawObj* other : std::as_const(associationLegs)) {
            if (other == legHead)
                continue;
            const CUnParametre* otherItem = CardinalityItem(other);
            if (!otherItem || otherItem->nCardinalite == CARD_0_1)
                ++zeroOne;
            else if (otherItem->nCardinalite == CARD_1_1)
                ++oneOne;
        }
        if (zeroOne == 0 && oneOne == 0)
            return false;
        if (zeroOne > 0 && oneOne == 0 && leg->GetRecupCle())
            return false;
    }
    return true;
}

void CDrawEntite::UpdateFromModel(ObjectList&)
{
    if (!m_bFictive)
        return;
    ObjectList legs;
    GetLiensAssociation(legs);
    if (!legs.isEmpty()) {
        // With legs, a fictive class keeps only identifier attributes.
        const CDrawTexte* body = GetBodyText();
        const bool onlyIdentifiers = body && !body->lstParametres.isEmpty()
            && std::all_of(body->lstParametres.begin(), body->lstParametres.end(),
                           [](const CUnParametre* a) { return a && a->bIdentifiant; });
        if (!onlyIdentifiers) {
            m_bFictive = 0;
            return;
        }
    }
    if (!CanBeFictive())
        m_bFictive = 0;
}
