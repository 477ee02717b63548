// What a leg shows: its items (cardinalities, role, key recovery, index name) and where its
// label stands.
#include "mcd/draw_arc.h"

#include <QList>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

#include "common/constants.h"
#include "common/geometry_helpers.h"
#include "common/number_helpers.h"
#include "common/text_helpers.h"
#include "mcd/draw_cif.h"
#include "mcd/draw_relation.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "model/chain_walk.h"
#include "mcd/draw_arc_cif.h"
#include "mcd/leg_items.h"

namespace {

// Drawing metrics of the label placement: the UML label's shift beside the line, and the
// label's distance from its end element in the MCD, UML and MLD.
constexpr int kMetricUmlLabelShift = 30;
// The MCD, UML and MLD distances are successive entries, 35, 36 and 37, reached by adding the
// presentation number.
constexpr int kMetricLabelDistanceMcd = 35;

} // namespace

// ---- Leg items --------------------------------------------------------------------------

CPtrListParametre* CDrawArc::HeadItems() const
{
    CDrawTexte* body = GetBodyText();
    return body ? &body->lstParametres : nullptr;
}

CUnParametre* CDrawArc::FirstHeadItem(int genre) const
{
    const CPtrListParametre* items = HeadItems();
    return items ? FirstItemOfKind(*items, genre) : nullptr;
}

void CDrawArc::BuildSingleItem(int genre)
{
    // Works on this node's own body rather than through HeadItems, because it must also empty a
    // bend's list.
    if (!m_pCorps)
        return;
    if (m_pPrecedent) {
        // Only the head's items count; a bend keeps none.
        DeleteParametreList(m_pCorps->lstParametres);
        return;
    }
    // An existing list is left alone whatever its kinds, so a repeated call neither adds an item
    // nor resets values.
    if (!m_pCorps->lstParametres.isEmpty())
        return;
    // The list holds raw pointers; whoever removes an item must delete it, as SetRole does.
    auto* item = new CUnParametre;
    item->nGenre = genre;
    item->bCible = 0;
    item->strLibelle.clear();
    item->bLissageCassure = 0;
    m_pCorps->lstParametres.append(item);
}

void CDrawArc::SetItemsCible(int genre, int flag)
{
    CPtrListParametre* items = HeadItems();
    if (!items)
        return;
    // An item is created only in an empty list. If the list holds items of other kinds alone, the
    // loop below finds no match and nothing changes.
    if (items->isEmpty()) {
        auto* item = new CUnParametre;
        item->nGenre = genre;
        item->bCible = 0;
        item->bLissageCassure = 0;
        items->append(item);
    }
    for (CUnParametre* item : *items)
        if (item && item->nGenre == genre)
            item->bCible = flag;
}

QString CDrawArc::FirstItemLabel(int genre) const
{
    const CUnParametre* item = FirstHeadItem(genre);
    return item ? item->strLibelle : QString();
}

void CDrawArc::BuildParameters()
{
    // The new item is (0,n) as every record starts.
    BuildSingleItem(PARAM_CARDINALITE);
}

int CDrawArc::GetRecupCle() const
{
    // A stored flag counts only while the first cardinality is (0,1); for another cardinality the
    // answer is 0 whatever the item holds.
    const CUnParametre* item = FirstHeadItem(PARAM_CARDINALITE);
    return item && item->nCardinalite == CARD_0_1 ? item->bRecupCle : 0;
}

void CDrawArc::SetRecupCle(int flag)
{
    const CUnParametre* first = FirstHeadItem(PARAM_CARDINALITE);
    if (!first)
        return;
    // Only a (0,1) leg can take the key of the entity it points to.
    const int value = first->nCardinalite == CARD_0_1 ? flag : 0;
    // HeadItems is not null here, since FirstHeadItem found an item in it. The first item's
    // cardinality decides for them all, so a flag of 1 on a (1,1) leg is stored as 0.
    for (CUnParametre* item : *HeadItems())
        if (item && item->nGenre == PARAM_CARDINALITE)
            item->bRecupCle = value;
}

int CDrawArc::GetPlaceCle() const
{
    const CUnParametre* item = FirstHeadItem(PARAM_CARDINALITE);
    return item ? item->nPlaceCle : 0;
}

void CDrawArc::SetPlaceCle(int place)
{
    if (CPtrListParametre* items = HeadItems())
        for (CUnParametre* item : *items)
            if (item && item->nGenre == PARAM_CARDINALITE)
                item->nPlaceCle = place;
}

QString CDrawArc::GetIndexName() const
{
    const CUnParametre* item = FirstHeadItem(PARAM_CARDINALITE);
    return item && item->bCleDansIndex ? item->strAutreIndex : QString();
}

void CDrawArc::SetIndexName(const QString& name)
{
    const QString trimmed = TrimSpaces(name);
    if (CPtrListParametre* items = HeadItems())
        for (CUnParametre* item : *items)
            if (item && item->nGenre == PARAM_CARDINALITE) {
                // The flag and the name are set together: "  IX_A " stores 1 and "IX_A", while a
                // blank name stores 0 and an empty text.
                item->bCleDansIndex = trimmed.isEmpty() ? 0 : 1;
                item->strAutreIndex = trimmed;
            }
}

void CDrawArc::SetRole(const QString& text, int show, int suffixKeys, int renameKey)
{
    CPtrListParametre* items = HeadItems();
    if (!items)
        return;
    // Walking backwards keeps the remaining indexes valid after removeAt. The old role items go
    // before the text is tested, so blank text means removing the role.
    for (qsizetype i = items->size() - 1; i >= 0; --i) {
        CUnParametre* item = items->at(i);
        if (item && item->nGenre == PARAM_ROLE) {
            items->removeAt(i);
            delete item;
        }
    }
    if (TrimSpaces(text).isEmpty())
        return;
    auto* role = new CUnParametre;
    role->nGenre = PARAM_ROLE;
    role->strRole = text;
    role->bAfficherRole = show;
    role->bSuffixerCles = suffixKeys;
    role->bRenommerCle = renameKey;
    items->append(role);
}

void CDrawArc::SetCardinaliteOpposee(const QString& text, int opposeRelatif, int indeterminee)
{
    if (CPtrListParametre* items = HeadItems())
        for (CUnParametre* item : *items)
            if (item && item->nGenre == PARAM_CARDINALITE) {
                item->strCardOpposee = text;
                item->nCardOpposee1 = opposeRelatif;
                item->nCardOpposee2 = indeterminee;
            }
}

void CDrawArc::SetCrowFootEnds(int entityGlyph, int entitySolid, int associationGlyph, int associationSolid)
{
    if (CPtrListParametre* items = HeadItems())
        for (CUnParametre* item : *items)
            if (item && item->nGenre == PARAM_CARDINALITE) {
                // The array groups glyphs in 0 and 1 and solid flags in 2 and 3, entity first in
                // each pair, which is not the parameter order.
                item->nExtremites[0] = entityGlyph;
                item->nExtremites[1] = associationGlyph;
                item->nExtremites[2] = entitySolid;
                item->nExtremites[3] = associationSolid;
            }
}

bool CDrawArc::IsCassureLissee()
{
    return lissageCache.Get([this] {
        const CPtrListParametre* items = HeadItems();
        if (!items)
            return 0;
        for (const CUnParametre* item : *items)
            if (item && item->nGenre == PARAM_CARDINALITE && item->bLissageCassure)
                return 1;
        return 0;
    }) != 0;
}

// Whether this leg shows the functional-dependency arrow at its entity, from its own
// cardinality and those of the association's other legs.
static int ComputeDependance(CDrawArc& leg, const QString& minimum, const QString& maximum)
{
    const QString zero = QStringLiteral("0");
    const QString one = QStringLiteral("1");
    const QString many = QStringLiteral("n");
    const bool zeroOne = minimum == zero && maximum == one;
    // A maximum counts as multiple when it is n or a number above 1, such as 5. A (1,1) leg is
    // neither case and shows no arrow.
    const bool multiple = maximum == many || TextToInt(maximum) > 1;
    if (!zeroOne && !multiple)
        return 0;
    auto* relation = dynamic_cast<CDrawRelation*>(leg.GetRelation());
    if (!relation)
        return 0;
    ObjectList legs;
    relation->GetLiens(legs);
    // Legs are compared by chain head, so asking from a bend still leaves out its own leg.
    CDrawObj* self = leg.GetChainHead();
    int df = 0;
    // Starts from this leg and is cleared by another leg that is not (0,1); an association with
    // this single (0,1) leg therefore keeps it true.
    bool zeroOneOnly = zeroOne;
    bool otherZeroOne = false;
    for (CDrawObj* other : legs) {
        if (df)
            break;
        if (other == self)
            continue;
        QString otherMin, otherMax;
        if (CDrawTexte* body = other->GetBodyText())
            CardinaliteBornes(FirstItemOfKind(body->lstParametres, PARAM_CARDINALITE), otherMin, otherMax);
        // A multiple leg needs another leg with maximum 1, whereas a (0,1) leg needs one that is
        // exactly (1,1). So (0,n) facing (0,1) gives 1, but (0,1) facing (0,n) gives 0.
        if (multiple) {
            if (otherMax == one)
                df = 1;
        } else if (otherMin == one && otherMax == one) {
            df = 1;
        }
        if (otherMin == zero && otherMax == one)
            otherZeroOne = true;
        else
            zeroOneOnly = false;
    }
    // With bTableCorrespondance set, (0,n) facing (0,1) loses the arrow found in the loop.
    if (otherZeroOne && relation->bTableCorrespondance)
        df = 0;
    // When each leg is (0,1) the loop finds nothing; without a table, the arrow goes to a leg that
    // does not take the key itself.
    if (zeroOneOnly && !relation->bTableCorrespondance && !leg.GetRecupCle())
        df = 1;
    return df;
}

int CDrawArc::ComputeLabels(int* cibleCif, QString* minimum, QString* maximum)
{
    const CUnParametre* item = FirstHeadItem(PARAM_CARDINALITE);
    // One call yields both bounds, so they are refreshed together. They must be filled before
    // dfCache, whose lambda reads them directly.
    if (!minCache.bCalcule || !maxCache.bCalcule) {
        CardinaliteBornes(item, minCache.valeur, maxCache.valeur);
        minCache.bCalcule = maxCache.bCalcule = 1;
    }
    const int cible = cibleCifCache.Get([item] { return item ? item->bEntiteCibleeCif : 0; });
    // ComputeDependance reads the other legs' items rather than calling their ComputeLabels, so
    // the legs do not recurse into one another.
    const int df = dfCache.Get([this] { return ComputeDependance(*this, minCache.valeur, maxCache.valeur); });
    if (cibleCif)
        *cibleCif = cible;
    if (minimum)
        *minimum = minCache.valeur;
    if (maximum)
        *maximum = maxCache.valeur;
    return df;
}

// Returns true when the role is acceptable. The check bites only if the entity is reached by two
// or more legs and labelled CIF links lead to it; with labels "chef" and "membre", the role " chef
// " passes after trimming and "autre" fails.
bool CDrawArc::CheckRoleCif(const QString& role)
{
    const QString trimmed = TrimSpaces(role);
    auto* relation = dynamic_cast<CDrawRelation*>(GetRelation());
    CDrawObj* entity = GetEntite();
    if (!relation || !entity)
        return true;
    ObjectList legs;
    relation->GetLiens(legs);
    int roles = 0;
    for (CDrawObj* leg : legs)
        if (LinkEntity(leg) == entity)
            ++roles;
    if (roles < 2)
        return true; // the entity plays one role: nothing to tell apart
    // The labels of the CIF links that lead to this entity name its roles.
    QStringList labels;
    ObjectList cifs;
    relation->GetCifs(cifs);
    for (CDrawObj* element : cifs) {
        auto* cif = dynamic_cast<CDrawCif*>(element);
        if (!cif)
            continue;
        ObjectList links;
        cif->GetLiensEntites(links);
        for (CDrawObj* head : links) {
            auto* link = static_cast<CDrawArcCif*>(head);
            const QString label = link->GetLibelle();
            if (link->GetEntite() == entity && !TrimSpaces(label).isEmpty())
                labels.append(label);
        }
    }
    return labels.isEmpty() || labels.contains(trimmed);
}

QString CDrawArc::GetShortLabel(CUnParametre* item)
{
    if (!item || GetType() != DrawType::Arc)
        return QString();
    switch (item->nGenre) {
    case PARAM_CARDINALITE:
        return CardinaliteTexte(*item, m_pDoc ? m_pDoc->m_settings.ArcFormatIdRelatif : 0);
    case PARAM_ROLE:
        return item->bAfficherRole ? item->strRole : TEXT_NE_PAS_AFFICHER;
    default:
        return QString();
    }
}

QString CDrawArc::GetLabel(CUnParametre* item, int& flag)
{
    flag = 0;
    if (!item || GetType() != DrawType::Arc)
        return QString();
    switch (item->nGenre) {
    case PARAM_CARDINALITE:
        flag = item->nCardOpposee2 ? 1 : 0; // an undetermined multiplicity shows in red
        return item->strCardOpposee;
    case PARAM_ROLE:
        return item->bAfficherRole ? item->strRole : TEXT_NE_PAS_AFFICHER;
    default:
        return QString();
    }
}

QString CDrawArc::GetAltLabel(CUnParametre* item, int& flag)
{
    flag = 0;
    if (!item || GetType() != DrawType::Arc)
        return QString();
    switch (item->nGenre) {
    case PARAM_CARDINALITE:
        return CardinaliteTexte(*item, m_pDoc ? m_pDoc->m_settings.ArcFormatIdRelatif : 0);
    case PARAM_ROLE:
        // Unlike GetShortLabel and GetLabel, this gives the role even when its display flag is
        // off.
        return item->strRole;
    default:
        return QString();
    }
}

// ---- Labels -----------------------------------------------------------------------------

// The node centres from the head to the tail (without the excluded node), the elements at
// the two ends and their rectangles in every presentation, and whether the link's texts
// show their handles.
struct CDrawArc::LabelChain {
    QVarLengthArray<CPoint, 8> centres;
    CDrawObj* headElement = nullptr;
    CDrawObj* tailElement = nullptr;
    RectSet headRects;
    RectSet tailRects;
    bool handles = false;
};

bool CDrawArc::ReadLabelChain(ViewContext* view, CDrawObj* excluded, LabelChain& chain)
{
    QVarLengthArray<CDrawObj*, 8> nodes;
    int guard = 0;
    // The limit ends the walk even if the chain loops back. Skipping the excluded node gives the
    // chain as it would be without it, with no link changed.
    for (CDrawObj* n = GetHead(); n && guard < kMaxChainLength; n = n->m_pSuivant, ++guard)
        if (n != excluded)
            nodes.append(n);
    // One node left means no segment to place a label on, and the caller then keeps an unset
    // point.
    if (nodes.size() < 2)
        return false;
    chain.headElement = nodes.front()->m_pProprietaire;
    chain.tailElement = nodes.back()->m_pProprietaire;
    if (!chain.headElement || !chain.tailElement)
        return false;
    chain.centres.clear();
    for (CDrawObj* n : nodes)
        chain.centres.append(n->GetCentre(view));
    // The rectangles of every presentation are taken at once, so one chain serves each combination
    // of presentation and types.
    chain.headElement->GetRects(view, chain.headRects);
    chain.tailElement->GetRects(view, chain.tailRects);
    const CDrawTexte* title = GetTitleText();
    const CDrawTexte* body = GetBodyText();
    chain.handles = (title && title->HasHandles()) || (body && body->HasHandles());
    return true;
}

int CDrawArc::CalcSize(ViewContext* view, int, TextAlignments& alignments, TextAnchors& anchors, CDrawObj* excluded)
{
    // The chain is read once for the six points.
    LabelChain chain;
    const bool read = ReadLabelChain(view, excluded, chain);
    for (const bool types : {true, false}) {
        for (const int presentation : {PRESENTATION_UML, PRESENTATION_MCD, PRESENTATION_MLD}) {
            // Presentation p uses slots 2p and 2p + 1, so 2 maps to 4 and 5. There are no separate
            // slots for types, so UML alignments from the types = false pass, run last, replace
            // those of the first.
            int& horizontal = alignments[std::size_t(2 * presentation)];
            int& vertical = alignments[std::size_t(2 * presentation + 1)];
            CPoint point(UNSET_COORD, UNSET_COORD);
            if (read)
                LabelPointOn(chain, point, horizontal, vertical, presentation == PRESENTATION_UML,
                             presentation == PRESENTATION_MLD, types, false);
            anchors[std::size_t(TextAnchorIndex(presentation, types))] = point;
        }
    }
    return 0;
}

// Compares the label points of the present chain with those of the chain without this node, before
// it goes. If they match, the texts keep their layout; otherwise their caches are reset. CalcSize
// is virtual, so a derived link is compared by its own placement rule.
void CDrawArc::OnBeforeDelete(ViewContext* view)
{
    const auto anchorsWithout = [this, view](CDrawObj* excluded) {
        TextAlignments alignments;
        alignments.fill(6);
        TextAnchors anchors;
        anchors.fill(CPoint(0, 0));
        CalcSize(view, TEXT_BODY, alignments, anchors, excluded);
        return anchors;
    };
    if (anchorsWithout(nullptr) == anchorsWithout(this))
        return;
    for (CDrawTexte* text : {GetTitleText(), GetBodyText(), GetCommentText()})
        if (text)
            text->ResetLayoutCache(true);
}

bool CDrawArc::ComputeLabelPoint(ViewContext* view, CPoint& point, int& horizontal, int& vertical, bool uml,
                                 bool mld, bool types, bool force, CDrawObj* excluded)
{
    point = CPoint(UNSET_COORD, UNSET_COORD);
    LabelChain chain;
    return ReadLabelChain(view, excluded, chain)
        && LabelPointOn(chain, point, horizontal, vertical, uml, mld, types, force);
}

// Walks the segments from the label's end and places the point on the first that is long enough,
// on the first outright when handles show, or else on the last. UML measures a distance along the
// path, while the MCD and MLD take the middle of the chosen segment and leave the alignments
// alone.
bool CDrawArc::LabelPointOn(const LabelChain& chain, CPoint& point, int& horizontal, int& vertical, bool uml,
                            bool mld, bool types, bool force)
{
    point = CPoint(UNSET_COORD, UNSET_COORD);
    // The end the label belongs to: the entity side, unless the settings ask for the
    // association side (never in UML nor when forced).
    const int side = m_pDoc ? m_pDoc->m_settings.TexteArcQuelCote : 0;
    const bool associationSide = side == 1 && !uml && !force;
    // With the head on an entity and side 1 in the MCD, the walk starts at the tail, the
    // association's end; with side 0 it starts at the head.
    const bool fromTail = associationSide ? chain.headElement->m_nKind == DrawKind::Entite
                                          : chain.headElement->m_nKind == DrawKind::Relation;
    const qsizetype count = chain.centres.size();
    // The centres from the end the label belongs to.
    const auto centre = [&](qsizetype i) { return chain.centres[fromTail ? count - 1 - i : i]; };

    const int index = RectIndex(nullptr, uml, mld, types);
    const CRect startRect = (fromTail ? chain.tailRects : chain.headRects)[std::size_t(index)];
    const CRect endRect = (fromTail ? chain.headRects : chain.tailRects)[std::size_t(index)];

    const int presentation = uml ? 1 : (mld ? 2 : 0);
    double distance = MetricEntry(m_pDoc, kMetricLabelDistanceMcd + presentation);

    for (qsizetype i = 0; i + 1 < count; ++i) {
        const CPoint a = centre(i);
        const CPoint b = centre(i + 1);
        CPoint start = a;
        CPoint end = b;
        bool inside = false;
        // An end inside an element's rectangle is moved to its border, so only the visible part
        // counts. A segment wholly inside one rectangle has length 0.
        for (const CRect& r : {startRect, endRect}) {
            const bool aIn = r.PtInRect(a);
            const bool bIn = r.PtInRect(b);
            inside = inside || (aIn && bIn);
            CPoint crossing;
            if ((aIn || bIn) && ClipSegmentToRect(a, b, r, crossing))
                (aIn ? start : end) = crossing;
        }
        // Measured only where it decides: the last segment takes the label in the MCD and
        // the MLD whatever its length.
        const auto lengthOf = [&] {
            return inside ? 0.0 : std::hypot(double(end.x - start.x), double(end.y - start.y));
        };
        const bool last = i + 2 == count;
        if (!chain.handles && !last) {
            // A length equal to the distance is still too short. UML carries the remainder on:
            // with 40 to go and a first segment of 15, 25 is left, and on a next segment of 100
            // the point falls a quarter of the way along.
            if (const double length = lengthOf(); !(length > distance)) {
                if (uml)
                    distance -= length;
                continue;
            }
        }
        if (!uml) {
            point = CPoint((start.x + end.x) / 2, (start.y + end.y) / 2);
            return true;
        }
        const double length = lengthOf();
        // A zero length puts the point at the segment's start instead of dividing by zero.
        const double t = length > 0.0 ? distance / length : 0.0;
        point = CPoint(start.x + int(std::lround((end.x - start.x) * t)),
                       start.y + int(std::lround((end.y - start.y) * t)));
        const float angle = LineAngle(start, end);
        const int shift = MetricEntry(m_pDoc, kMetricUmlLabelShift);
        // y grows downwards, so this is a line leaving by the bottom edge. The label is then
        // shifted sideways off the line, left when horizontal is 2 and right otherwise; a line
        // leaving by a side gets no shift.
        if (start.y >= startRect.bottom) {
            vertical = 0;
            horizontal = angle >= 0 && angle < 90 ? 2 : 0;
            point.x += horizontal == 2 ? -shift : shift;
        } else if (start.y <= startRect.top) {
            vertical = 8;
            horizontal = angle > 270 && angle <= 360 ? 2 : 0;
            point.x += horizontal == 2 ? -shift : shift;
        } else {
            const CUnParametre* role = FirstHeadItem(PARAM_ROLE);
            const bool flat = angle == 0 || angle == 180;
            vertical = flat && role && !role->strRole.isEmpty() ? 6 : (angle >= 0 && angle <= 180 ? 8 : 0);
            horizontal = angle > 90 && angle < 270 ? 2 : 0;
        }
        return true;
    }
    // Reached only with fewer than two centres, because the last segment takes the label in each
    // presentation.
    return false;
}

void CDrawArc::StoreMcdLabelPoint(ViewContext* view, TextAnchors& anchors, bool types, bool force,
                                  std::initializer_list<int> presentations, CDrawObj* excluded)
{
    // The MCD rule leaves the alignments as they are.
    int horizontal = 6;
    int vertical = 6;
    CPoint point;
    // The result is not tested: on failure the point is unset and is stored as such for each
    // presentation listed. The alignments are local and dropped.
    ComputeLabelPoint(view, point, horizontal, vertical, false, false, types, force, excluded);
    for (const int presentation : presentations)
        anchors[std::size_t(TextAnchorIndex(presentation, types))] = point;
}
