// The association's legs and what it derives from them: leg order, cardinality texts, the
// functional-dependency and n-ary answers, the "Récup clé primaire" consistency, view
// membership, and the rebuild that writes UML multiplicities, crow's-foot ends and joined
// legs back onto the legs and keeps the UML association class.
#include "mcd/draw_relation.h"

#include <QVarLengthArray>

#include <utility>

#include "common/number_helpers.h"
#include "common/text_helpers.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_cif.h"
#include "mcd/draw_entite_uml.h"
#include "mcd/new_elements.h"
#include "mcd/association_tables.h"
#include "model/zizarir_doc.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_arc_cif.h"
#include "mcd/draw_arc_contrainte.h"
#include "mcd/leg_items.h"

namespace {

// Maxima are compared with these two as text, so a typed maximum such as "5" matches neither and
// each caller has to settle that case itself.
const QString kUn = QStringLiteral("1");
const QString kN = QStringLiteral("n");

// What the association reads of one leg.
struct Leg {
    // Borrowed pointer, and null when the head is not a CDrawArc; the rebuild code tests it before
    // writing to the leg.
    CDrawArc* arc = nullptr;        // the chain head
    CUnParametre* item = nullptr;   // its cardinality item, or null
    int code = 0;
    QString min;
    QString max;
    // Set only on a (1,1) leg, even if the item of another leg still has bIdentifiantRelatif on.
    bool relatif = false;
};

// Takes a null head: the cast and the body lookup then both give null, and the leg keeps its
// default code and relative flag.
Leg ReadLeg(CDrawObj* head)
{
    Leg leg;
    leg.arc = dynamic_cast<CDrawArc*>(head);
    if (CDrawTexte* body = head ? head->GetBodyText() : nullptr)
        leg.item = FirstItemOfKind(body->lstParametres, PARAM_CARDINALITE);
    // Stays outside the test on the item, so a leg without a cardinality goes through the same
    // function for its bounds as the others.
    CardinaliteBornes(leg.item, leg.min, leg.max);
    if (leg.item) {
        leg.code = leg.item->nCardinalite;
        leg.relatif = leg.item->bIdentifiantRelatif && leg.code == CARD_1_1;
    }
    return leg;
}

QList<Leg> ReadLegs(const ObjectList& heads)
{
    // One entry per head, in the same order and with none skipped, so index i means the same leg
    // in both lists.
    QList<Leg> legs;
    for (CDrawObj* head : std::as_const(heads))
        legs.append(ReadLeg(head));
    return legs;
}

// Crow's-foot symbol of a leg: 1 zero or one, 2 exactly one, 3 zero or many, 4 one or many.
int LegSymbol(const Leg& leg)
{
    switch (leg.code) {
    case CARD_0_1: return 1;
    case CARD_1_1: return 2;
    case CARD_0_N: return 3;
    case CARD_1_N: return 4;
    // A free cardinality is sorted by its minimum alone: "0" to "5" gives 3, "2" to "5" gives 4.
    // The maximum is not looked at.
    case CARD_LIBRE: return leg.min == QLatin1String("0") ? 3 : 4;
    default: return 0;
    }
}

// Whether the maximum-"n" legs do not all have the same minimum.
bool ManyLegsDifferInMinimum(const QList<Leg>& legs)
{
    // Points into the caller's list, which stays unchanged during the loop. Legs with maxima n, n,
    // 1 and minima 0, 1, 1 give true, since the first two differ; with 0, 0, 1 the answer is false
    // because the third is not compared.
    const QString* first = nullptr;
    for (const Leg& leg : legs) {
        if (leg.max != kN)
            continue;
        if (!first)
            first = &leg.min;
        else if (*first != leg.min)
            return true;
    }
    return false;
}

// Every node of a leg's chain, head first.
QList<CDrawArc*> ChainNodes(CDrawArc* head)
{
    QList<CDrawArc*> nodes;
    // The limit ends the walk after 10000 collected arcs, so arcs chained in a loop cannot hang
    // it. The walk only goes forward: given a node other than the head, it would miss those before
    // it.
    for (CDrawObj* n = head; n && nodes.size() < 10000; n = n->m_pSuivant)
        if (auto* arc = dynamic_cast<CDrawArc*>(n))
            nodes.append(arc);
    return nodes;
}

// Wipes both the UML and the MLD join on each node of the leg. RebuildJoin has many early returns,
// and without this wipe they would leave pointers to the nodes of a former partner leg.
void ClearJoin(CDrawArc* head)
{
    for (CDrawArc* node : ChainNodes(head)) {
        node->bFusionUML = node->bFusionMLD = node->bFusionPrincipal = 0;
        node->pFusionAutre = nullptr;
        node->pFusionDebutUML = node->pFusionSuiteUML = nullptr;
        node->pFusionDebutMLD = node->pFusionSuiteMLD = nullptr;
    }
}

} // namespace

// ---- Lists ------------------------------------------------------------------------------

void CDrawRelation::GetLiens(ObjectList& list)
{
    // The result replaces whatever the caller's list held. Other methods rely on this order,
    // notably UpdateFromModel, which takes the first suitable leg.
    list = cacheLiens.Get([this](ObjectList& legs) {
        // The legs without a cardinality or (0,1) come first, the others after them by key
        // place; what orders each leg is read once and kept beside it.
        struct Order {
            bool byPlace;
            int place;
        };
        // Runs parallel to the list of legs: orders[i] describes legs[i]. An insertion in one must
        // be made at the same index in the other, or later legs are placed against the wrong key.
        QVarLengthArray<Order, 8> orders;
        for (CDrawObj* linked : m_liens) {
            if (!(linked->GetType() & DrawType::Arc))
                continue;
            auto* arc = dynamic_cast<CDrawArc*>(linked);
            if (!arc || !arc->GetEntite())
                continue;
            // Links are reduced to their chain head, so a leg reached through several of its nodes
            // is listed once.
            CDrawObj* head = arc->GetChainHead();
            if (!head || legs.contains(head))
                continue;
            const CDrawTexte* body = head->GetBodyText();
            const CUnParametre* item = body ? FirstItemOfKind(body->lstParametres, PARAM_CARDINALITE) : nullptr;
            auto* headArc = dynamic_cast<CDrawArc*>(head);
            if (!item || item->nCardinalite == CARD_0_1 || !headArc) {
                // Prepending means that these legs end up in the reverse of their order in
                // m_liens.
                legs.prepend(head);
                orders.insert(orders.begin(), Order{false, 0});
                continue;
            }
            const int place = headArc->GetPlaceCle();
            // The new leg goes before the first one with a greater place, or at the end. Places 2,
            // 1, 2 give 1, 2, 2 with the equal ones in the order met. Entries without byPlace are
            // passed over, which keeps them in front.
            qsizetype at = legs.size();
            for (qsizetype i = 0; i < orders.size(); ++i) {
                if (orders[i].byPlace && orders[i].place > place) {
                    at = i;
                    break;
                }
            }
            legs.insert(at, head);
            orders.insert(orders.begin() + at, Order{true, place});
        }
    });
}

// CIF links and their CIFs, one entry per link.
void CDrawRelation::GetLiensCif(ObjectList& list)
{
    list = cacheLiensCif.Get([this](ObjectList& found) {
        for (CDrawObj* linked : m_liens) {
            // The kind first: most links are legs, and a cast costs more.
            if (linked->GetType() != DrawType::ArcCif)
                continue;
            auto* arc = dynamic_cast<CDrawArcCif*>(linked);
            if (arc && arc->GetCif()
                && dynamic_cast<CDrawArcCif*>(arc->GetHead()) && !found.contains(arc->GetHead()))
                found.append(arc->GetHead());
        }
    });
}

// Follows the order of GetLiensCif. Duplicates are dropped there by link and not here by CIF, so
// two links to one CIF give two entries.
void CDrawRelation::GetCifs(ObjectList& list)
{
    list = cacheCifs.Get([this](ObjectList& found) {
        ObjectList links;
        GetLiensCif(links);
        // The static_cast relies on GetLiensCif, which lets in only heads that are CDrawArcCif.
        for (CDrawObj* head : std::as_const(links))
            found.append(static_cast<CDrawArcCif*>(head)->GetCif());
    });
}

void CDrawRelation::GetCifsValides(ObjectList& list)
{
    list = cacheCifsValides.Get([this](ObjectList& found) {
        ObjectList links;
        GetLiensCif(links);
        for (CDrawObj* head : std::as_const(links)) {
            auto* cif = dynamic_cast<CDrawCif*>(static_cast<CDrawArcCif*>(head)->GetCif());
            if (!cif)
                continue;
            // Must come before bValide is read. The order of the result matters too:
            // LegKeyInAssociationKey works with its first entry.
            cif->CheckAssociation();
            if (cif->bValide)
                found.append(cif);
        }
    });
}

// Gives the heads of the links, not the constraints they lead to, with one entry per link.
void CDrawRelation::GetLiensContrainte(ObjectList& list)
{
    list = cacheLiensContrainte.Get([this](ObjectList& found) {
        for (CDrawObj* linked : m_liens) {
            auto* arc = dynamic_cast<CDrawArcContrainte*>(linked);
            if (arc && linked->GetType() == DrawType::ArcContrainte && arc->GetContrainte()
                && dynamic_cast<CDrawArcContrainte*>(arc->GetHead()) && !found.contains(arc->GetHead()))
                found.append(arc->GetHead());
        }
    });
}

// ---- Answers ----------------------------------------------------------------------------

bool CDrawRelation::IsNaire()
{
    return naireCache.Get([this] {
        ObjectList legs;
        GetLiens(legs);
        // Legs are counted, not entities: an entity linked by two separate legs counts twice.
        return int(legs.size() > 2);
    }) != 0;
}

// True from three legs on, when no leg is limited to one. Maxima n, n, 5 pass; n, n, 1 fail
// because 1 is below 2.
bool CDrawRelation::IsNaireMultiple()
{
    return naireMultipleCache.Get([this] {
        ObjectList heads;
        GetLiens(heads);
        if (heads.size() <= 2)
            return 0;
        for (const Leg& leg : ReadLegs(heads))
            if (leg.max != kN && TextToInt(leg.max) < 2)
                return 0;
        return 1;
    }) != 0;
}

// The tests run in order of priority: an association with its own table is never a functional
// dependency, one without legs is, and otherwise a single leg with maximum "1" is enough.
bool CDrawRelation::IsDF()
{
    return dfCache.Get([this] {
        if (bTableCorrespondance)
            return 0;
        ObjectList heads;
        GetLiens(heads);
        if (heads.isEmpty())
            return 1;
        for (const Leg& leg : ReadLegs(heads))
            if (leg.max == kUn)
                return 1;
        return 0;
    }) != 0;
}

// Tells whether a leg may be the target of a CIF; with null, whether the association allows
// targets at all. The given leg is left out of the scan but still counts towards the minimum of
// three.
bool CDrawRelation::CanCibleCif(CDrawObj* given)
{
    ObjectList heads;
    GetLiens(heads);
    ObjectList cifs;
    GetCifs(cifs);
    CDrawObj* givenHead = given ? given->GetChainHead() : nullptr;
    bool untargeted = false;
    bool maxOne = false;
    for (CDrawObj* head : std::as_const(heads)) {
        if (givenHead && head == givenHead)
            continue;
        const Leg leg = ReadLeg(head);
        // At least one of the scanned legs must be free of the target flag. With legs A and B
        // targeted, asking for C finds none and gives false, unless the setting below lifts this
        // condition.
        if (!leg.item || !leg.item->bEntiteCibleeCif)
            untargeted = true;
        if (leg.max == kUn)
            maxOne = true;
    }
    if (given && m_pDoc && m_pDoc->m_settings.CifMultiCible == 0)
        untargeted = true;
    return cifs.isEmpty() && heads.size() >= 3 && untargeted && !maxOne;
}

// ---- Consistency --------------------------------------------------------------------------

void CDrawRelation::UpdateFromModel(ObjectList&)
{
    ObjectList heads;
    GetLiens(heads);
    const QList<Leg> legs = ReadLegs(heads);
    // The null argument makes all legs count, so the flags are also cleared when each leg is
    // targeted. Each cardinality item of a body is cleared, not just the first one that ReadLeg
    // uses.
    if (!CanCibleCif(nullptr))
        for (CDrawObj* head : std::as_const(heads))
            if (CDrawTexte* body = head->GetBodyText())
                for (CUnParametre* item : body->lstParametres)
                    if (item && item->nGenre == PARAM_CARDINALITE)
                        item->bEntiteCibleeCif = 0;

    // One "Récup clé primaire", on a (0,1) leg only.
    bool any01 = false;
    // The first flagged leg in GetLiens order wins. With (0,1) legs A off, B on, C on, B keeps the
    // flag and C loses it.
    bool kept = false;
    for (const Leg& leg : legs) {
        if (!leg.arc)
            continue;
        // A leg with no cardinality item is treated as (0,1) here, as in GetLiens, and may hold
        // the flag.
        if (leg.item && leg.code != CARD_0_1) {
            leg.arc->SetRecupCle(0);
            continue;
        }
        any01 = true;
        if (leg.arc->GetRecupCle()) {
            if (kept)
                leg.arc->SetRecupCle(0);
            kept = true;
        }
    }
    if (!any01) {
        // Only (0,1) legs can give the association a table of its own. An association with no
        // leg drawn yet keeps the user's choice: there is nothing to check it against.
        if (!legs.isEmpty())
            bTableCorrespondance = 0;
        return;
    }
    // With at least one candidate leg and none flagged, the first candidate takes the flag, so
    // exactly one has it on exit.
    if (!kept)
        for (const Leg& leg : legs)
            if (leg.arc && (!leg.item || leg.code == CARD_0_1)) {
                leg.arc->SetRecupCle(1);
                break;
            }
}

void CDrawRelation::UpdateViewMembership()
{
    ObjectList heads;
    GetLiens(heads);
    const int vueMax = m_pDoc ? m_pDoc->m_nVueMax : 0;
    // Starts with all bits set and takes away each view that some entity lacks. With three views,
    // entities in views 1 and 2 and in views 2 and 3 leave only view 2. Bit 0 and the bits above
    // vueMax are not touched.
    m_nMasqueVues = ~0;
    // The association is derived only if it has legs and no entity found on them is non-derived.
    bool derived = !heads.isEmpty();
    for (CDrawObj* head : std::as_const(heads)) {
        CDrawObj* entity = static_cast<CDrawArc*>(head)->GetEntite();
        if (!entity)
            continue;
        // Stopping below 31 keeps the shift off the sign bit of the int.
        for (int bit = 1; bit <= vueMax && bit < 31; ++bit)
            if (!(entity->m_nMasqueVues & (1 << bit)))
                m_nMasqueVues &= ~(1 << bit);
        if (!entity->IsDerived())
            derived = false;
    }
    m_bDerive = derived ? 1 : 0;
}

void CDrawRelation::AppendCheckedState(QList<int>& state) const
{
    CDrawObj::AppendCheckedState(state);
    // Added after the base class values, whose positions in the list therefore stay the same.
    // UpdateFromModel can reset this flag.
    state << bTableCorrespondance;
}

// ---- Rebuild ---------------------------------------------------------------------------

namespace {

// ---- Rebuild ----------------------------------------------------------------------------

// Whether the key of the leg's entity belongs to the key of the association's table, as
// the table builder decides it (the association's first valid CIF taken into account).
bool LegKeyInAssociationKey(CDrawRelation& r, CDrawObj* head)
{
    ObjectList heads;
    r.GetLiens(heads);
    ObjectList cifs;
    r.GetCifsValides(cifs);
    // Holds the addresses of the two local lists, so it must not outlive this call. FillPatteMld
    // works out inKey, which is the only result used.
    MldPatte patte;
    patte.leg = dynamic_cast<CDrawArc*>(head);
    patte.entity = patte.leg ? dynamic_cast<CDrawEntite*>(patte.leg->GetEntite()) : nullptr;
    patte.cif = cifs.isEmpty() ? nullptr : cifs.constFirst();
    patte.legs = &heads;
    patte.extra = &cifs;
    FillPatteMld(r, patte);
    return patte.inKey != 0;
}

// Keeps the class in existence exactly as long as the association's body has parameters: removes
// it when the last one goes, creates it when the first one appears, and otherwise refreshes its
// texts.
void RebuildClass(CDrawRelation& r, ViewContext* view)
{
    CDrawEntiteUML* classe = r.GetClasseAssociation();
    const bool attributes = r.m_pCorps && !r.m_pCorps->lstParametres.isEmpty();
    if (classe && !attributes) {
        ObjectList removed;
        classe->RemoveFromModel(view, classe, nullptr, removed);
        return;
    }
    if (!attributes)
        return;
    // A centre at (200,100) with an offset of (40,60) gives the corner (240,160) and a small
    // rectangle ending at (270,210).
    const CPoint corner = r.ptCentre + r.ptDecalageClasse;
    const CRect small(corner.x, corner.y, corner.x + 30, corner.y + 50);
    if (!classe) {
        auto created = std::make_unique<CDrawEntiteUML>();
        classe = created.get();
        // The document takes over the object from the unique_ptr; classe stays a plain pointer to
        // it for the rest of the function.
        r.m_pDoc->AddObject(created.release());
        classe->SetOwner(&r);
        classe->m_rcEntite = CRect(corner.x, corner.y, corner.x + 100, corner.y + 250);
        classe->m_bCouleurDoc.fill(1);
        // The active view stands in only when a class is created. An existing class refreshed
        // without a view gets its texts but skips the layout below.
        if (!view)
            view = r.m_pDoc->GetActiveView();
        QString name = QStringLiteral("a");
        InitNewObject(view, classe, name, QStringLiteral("b"));
        classe->m_rcEntite = small;
    }
    CloneList clones;
    const std::pair<CDrawTexte*, CDrawTexte*> texts[] = {
        {r.m_pTitre, classe->m_pTitre}, {r.m_pCorps, classe->m_pCorps}, {r.m_pCommentaire, classe->m_pCommentaire}};
    // The copy runs one way, from the association to its class; the association's texts are the
    // reference.
    for (const auto& [source, target] : texts)
        if (source && target)
            source->CopyTo(target, clones);
    if (view) {
        // Restarting from the current corner makes the class follow the association's centre and
        // offset.
        classe->m_rcEntite = small;
        classe->ResetTextLayout(view);
        classe->OnDisplayChanged(view, 0);
        classe->ResetTextLayout(view);
    }
}

// The common value of a set of legs: the first leg's text and relative flag, "?" (not
// relative) with `differs` set as soon as a leg disagrees with the value then held.
struct Commun {
    bool started = false;
    QString text;
    bool relatif = false;
    bool differs = false;

    void Add(const QString& t, bool r)
    {
        if (!started) {
            started = true;
            text = t;
            relatif = r;
        } else if (t != text || r != relatif) {
            // Once set, "?" holds: with the values a, a, b, a the third leg brings it in and the
            // fourth differs from it, so it stays. An empty set leaves the text empty.
            text = QStringLiteral("?");
            relatif = false;
            differs = true;
        }
    }
};

// Each leg receives the multiplicity of the other side, not its own, which is why the texts are
// all worked out before the first one is written.
void RebuildMultiplicities(CDrawRelation& r, const QList<Leg>& legs)
{
    const bool many = legs.size() > 2 && ManyLegsDifferInMinimum(legs);
    QList<QString> texts;
    Commun all;
    Commun manyLegs;
    for (const Leg& leg : legs) {
        const QString text = CardinaliteToUml(leg.code, leg.min, leg.max, many);
        texts.append(text);
        all.Add(text, leg.relatif);
        if (leg.max == kN)
            manyLegs.Add(text, leg.relatif);
    }
    if (legs.size() == 2) {
        if (legs[0].arc)
            legs[0].arc->SetCardinaliteOpposee(texts[1], legs[1].relatif, 0);
        if (legs[1].arc)
            legs[1].arc->SetCardinaliteOpposee(texts[0], legs[0].relatif, 0);
        return;
    }
    // Reached with any number of legs but two. A leg with maximum "1" shows the common value of
    // the "n" legs; another leg shows the common value of all legs if its entity's key is in the
    // association's key, else "1". The relative flag is passed as 0, so it counts only when legs
    // are compared.
    for (const Leg& leg : legs) {
        if (!leg.arc)
            continue;
        if (leg.max == kUn)
            leg.arc->SetCardinaliteOpposee(manyLegs.text, 0, manyLegs.differs);
        else if (LegKeyInAssociationKey(r, leg.arc))
            leg.arc->SetCardinaliteOpposee(all.text, 0, all.differs);
        else
            leg.arc->SetCardinaliteOpposee(kUn, 0, all.differs);
    }
}

// Resets the ends first, so an association left with a single leg keeps no old symbol. Expects the
// order made by UpdateAssociationClass, with the maximum "1" legs in front.
void RebuildCrowFoot(CDrawRelation& r, const QList<Leg>& legs)
{
    for (const Leg& leg : legs)
        if (leg.arc)
            leg.arc->SetCrowFootEnds(0, 0, 0, 0);
    if (legs.size() <= 1)
        return;
    const bool manyDiffer = ManyLegsDifferInMinimum(legs);
    // An association with its own table always takes this branch, whatever the codes of its legs.
    bool allMultiple = true;
    for (const Leg& leg : legs)
        if (leg.code < 2 && !r.bTableCorrespondance)
            allMultiple = false;
    const Leg& first = legs[0];
    const Leg& second = legs[1];
    if (allMultiple) {
        for (const Leg& leg : legs) {
            if (!leg.arc)
                continue;
            // The (0,n) and (1,n) legs of an association with its own table are marked as outside
            // the key without asking the table builder.
            const bool key = (r.bTableCorrespondance && (leg.code == CARD_0_N || leg.code == CARD_1_N))
                ? false
                : LegKeyInAssociationKey(r, leg.arc);
            leg.arc->SetCrowFootEnds(2, key, LegSymbol(leg), leg.relatif);
        }
        return;
    }
    // The symbols are crossed: legs (1,1) and (0,n) give 3 to the first and 2 to the second. A
    // relative identifier on either leg marks both.
    if (legs.size() == 2) {
        const int relatif = (first.relatif || second.relatif) ? 1 : 0;
        if (first.arc)
            first.arc->SetCrowFootEnds(LegSymbol(second), relatif, 0, 0);
        if (second.arc)
            second.arc->SetCrowFootEnds(LegSymbol(first), relatif, 0, 0);
        return;
    }
    // The first two legs stand for their groups: legs with a maximum other than "1" show the
    // symbol of legs[0], and those with maximum "1" show the code of legs[1].
    for (const Leg& leg : legs) {
        if (!leg.arc)
            continue;
        if (leg.max != kUn)
            leg.arc->SetCrowFootEnds(LegSymbol(first), first.relatif, 0, 0);
        else
            leg.arc->SetCrowFootEnds(CardinaliteUmlCode(second.code, second.min, second.max, manyDiffer),
                                     second.relatif, 0, 0);
    }
}

// Links the two legs of a binary association so that they can be followed as one line. It only
// sets joins, so ClearJoin must have run on both legs before.
void RebuildJoin(CDrawRelation& r, bool uml, bool mld)
{
    if (r.m_pDoc->m_settings.CassureArrondie <= 0)
        return;
    ObjectList heads;
    r.GetLiens(heads);
    if (heads.size() != 2)
        return;
    // Reads the association class as RebuildClass has just left it; run earlier, it would judge by
    // a class about to be created or removed.
    const bool joinUml = uml && !r.GetClasseAssociation() && !r.IsNaire();
    const bool joinMld = mld && r.IsDF();
    if (!joinUml && !joinMld)
        return;
    auto* a = dynamic_cast<CDrawArc*>(heads[0]);
    auto* b = dynamic_cast<CDrawArc*>(heads[1]);
    // Legs of which only one is smoothed are not joined.
    if (!a || !b || a->IsCassureLissee() != b->IsCassureLissee())
        return;
    // The leg that stands earlier in the document comes first.
    const ObjectList& objets = r.m_pDoc->m_objets;
    // Document order makes the choice of principal leg independent of the cardinalities, which
    // decide the order in GetLiens.
    if (objets.indexOf(b) < objets.indexOf(a))
        std::swap(a, b);
    a->OrientTo(DrawType::Entite);
    b->OrientTo(DrawType::Relation);
    // Orienting moves the texts' owner but not the chain: take both ends again.
    auto* firstHead = dynamic_cast<CDrawArc*>(a->GetChainHead());
    auto* secondHead = dynamic_cast<CDrawArc*>(b->GetChainHead());
    if (!firstHead || !secondHead)
        return;
    const QList<CDrawArc*> firstNodes = ChainNodes(firstHead);
    const QList<CDrawArc*> secondNodes = ChainNodes(secondHead);
    if (firstNodes.isEmpty() || secondNodes.isEmpty())
        return;
    // Each node of a leg points to a node of the other: those of the first leg to the last node of
    // the second, those of the second to the first node of the first.
    for (CDrawArc* node : firstNodes) {
        node->bFusionUML = joinUml;
        node->bFusionMLD = joinMld;
        node->bFusionPrincipal = 1;
        node->pFusionAutre = secondNodes.last();
    }
    for (CDrawArc* node : secondNodes) {
        node->bFusionUML = joinUml;
        node->bFusionMLD = joinMld;
        node->bFusionPrincipal = 0;
        node->pFusionAutre = firstNodes.first();
    }
    if (joinUml) {
        // Only the first leg's head carries the start and continuation. The start is that head
        // itself, since ChainNodes begins with it.
        firstHead->pFusionDebutUML = firstNodes.first();
        firstHead->pFusionSuiteUML = secondNodes.last();
    }
    if (joinMld) {
        firstHead->pFusionDebutMLD = firstNodes.first();
        firstHead->pFusionSuiteMLD = secondNodes.last();
    }
}

} // namespace

void CDrawRelation::UpdateAssociationClass(ViewContext* view, bool uml, bool mld)
{
    // RebuildClass and RebuildJoin use the document without testing it, so this test covers them.
    if (!m_pDoc)
        return;
    QList<Leg> legs;
    if (uml || mld) {
        ObjectList heads;
        GetLiens(heads);
        for (CDrawObj* head : std::as_const(heads)) {
            const Leg leg = ReadLeg(head);
            // GetLiens giving (0,n), (1,1), (1,n) becomes (1,1), (0,n), (1,n). RebuildCrowFoot
            // depends on this when it picks its first two legs.
            if (leg.max == kUn)
                legs.prepend(leg);
            else
                legs.append(leg);
            // Clears both kinds of join whichever flag is passed, so afterwards a leg is joined
            // only for the kinds asked for in this call.
            if (leg.arc)
                ClearJoin(leg.arc);
        }
    }
    if (uml) {
        RebuildClass(*this, view);
        RebuildMultiplicities(*this, legs);
    }
    if (mld && m_pDoc->m_settings.ArcFormatLienMLD == 1)
        RebuildCrowFoot(*this, legs);
    RebuildJoin(*this, uml, mld);
}
