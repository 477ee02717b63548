/*
 * Ties a circle of the MCD to one association and some of its entities, and judges whether those
 * ties make sense. The arcs in m_liens are reduced by GetLiens to chain heads, from which the
 * entity links, association links and far ends are filtered. CheckAssociation and CheckCif turn
 * those lists into warnings, Validate uses them to accept or refuse a new link, and
 * UpdateFromModel uses them to list links for removal. The lists and the verdict are kept between
 * calls, so InvalidateCaches has to run after the links or the elements they reach change.
 */
#include "mcd/draw_cif.h"

#include "common/constants.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "mcd/element_names.h"
#include "model/draw_texte.h"
#include "model/element_geometry.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/draw_context.h"
#include "mcd/draw_arc_cif.h"
#include "mcd/leg_items.h"
#include "tables/mld_table_content.h"

namespace {

// The two reserved ints appeared in version 21 files.
constexpr int kFirstVersionWithReserves = 21;

const QString kLabel = QStringLiteral("CIF");

} // namespace

// ---- Construction -----------------------------------------------------------------------

CDrawCif::CDrawCif() { m_nKind = DrawKind::Cif; }

CDrawCif::CDrawCif(CZizarirDoc* doc, CPoint point)
    : CDrawCercle(doc, DrawKind::Cif, point)
{
    // Sizing waits for this body because RadiusMargin is pure virtual in the base: while the base
    // constructor runs, the CDrawCif override is not yet in place.
    FitToText(ActiveView());
}

CDrawCif::~CDrawCif() = default;

// ---- Records ----------------------------------------------------------------------------

void CDrawCif::Serialize(Archive& ar)
{
    // Reading and writing share this order, which is the layout of the record, so moving a call
    // would make existing files unreadable.
    CDrawObj::Serialize(ar);
    SerializeGeometry(ar);
    if (ar.IsStoring()) {
        ar << qint32(nReserve1) << qint32(nReserve2);
        return;
    }
    // An archive without a positive version is read as MODEL_FILE_VERSION. At version 20 the two
    // reserves are not read and keep their initial 1 and 0; at 21 both are read.
    const int version = ar.GetFileVersion() > 0 ? ar.GetFileVersion() : MODEL_FILE_VERSION;
    if (version >= kFirstVersionWithReserves) {
        nReserve1 = ar.ReadInt();
        nReserve2 = ar.ReadInt();
    }
    // A new CIF made after loading is numbered after the loaded ones.
    CZizarirDoc* doc = RecordDocument(ar);
    // The counter moves by one per CIF read, unless the record has no document or the document has
    // m_bIdAlternatif set.
    if (doc && !doc->m_bIdAlternatif)
        ++doc->m_compteurs[CZizarirDoc::CompteurCif];
}

CDrawObj* CDrawCif::CopyTo(CDrawObj* target, CloneList& list)
{
    // An existing target is refused with null; this method can only produce a new element.
    if (target)
        return nullptr;
    // The link lists and the check result are not carried over here: they describe the links of
    // the source, not those of the copy.
    CDrawCif* copy = MakeClone<CDrawCif>(list);
    copy->nReserve1 = nReserve1;
    copy->nReserve2 = nReserve2;
    return copy;
}

// ---- Links ------------------------------------------------------------------------------

void CDrawCif::GetLiens(ObjectList& list)
{
    list = cacheLiens.Get([this](ObjectList& found) {
        for (CDrawObj* linked : m_liens) {
            // An arc counts when its class, its type code and its CIF all match. Several arcs of
            // one chain lead to the same head, which is kept once, so the size of the list is a
            // number of links and not of segments.
            auto* arc = dynamic_cast<CDrawArcCif*>(linked);
            if (!arc || linked->GetType() != DrawType::ArcCif || arc->GetCif() != this)
                continue;
            // A damaged chain may end on a node of another class: only a CIF link head counts.
            CDrawObj* head = arc->GetHead();
            if (dynamic_cast<CDrawArcCif*>(head) && !found.contains(head))
                found.append(head);
        }
    });
}

void CDrawCif::GetLiensEntites(ObjectList& list)
{
    // Derived from GetLiens in the same order, so this cache goes stale together with cacheLiens
    // and must be reset with it.
    list = cacheLiensEntites.Get([this](ObjectList& found) {
        ObjectList links;
        GetLiens(links);
        for (CDrawObj* head : links)
            if (LinkEntity(head))
                found.append(head);
    });
}

void CDrawCif::GetLiensAssociations(ObjectList& list)
{
    list = cacheLiensAssociations.Get([this](ObjectList& found) {
        ObjectList links;
        GetLiens(links);
        for (CDrawObj* head : links)
            if (LinkRelation(head))
                found.append(head);
    });
}

void CDrawCif::GetAssociations(ObjectList& list)
{
    // Gives one entry per association link, in link order and without removing repeats. No entry
    // is null, because GetLiensAssociations has already tested LinkRelation on each head.
    list = cacheAssociations.Get([this](ObjectList& found) {
        ObjectList links;
        GetLiensAssociations(links);
        for (CDrawObj* head : links)
            found.append(LinkRelation(head));
    });
}

void CDrawCif::CollectEnds(ObjectList& ends)
{
    ObjectList links;
    GetLiens(links);
    for (CDrawObj* head : links) {
        // The cast holds because GetLiens keeps only heads that passed a dynamic_cast to
        // CDrawArcCif. A link with neither end set adds nothing.
        auto* arc = static_cast<CDrawArc*>(head);
        if (CDrawObj* entity = arc->GetEntite())
            ends.append(entity);
        if (CDrawObj* association = arc->GetRelation())
            ends.append(association);
    }
}

// ---- Validity ---------------------------------------------------------------------------

bool CDrawCif::HasEntiteConcernee(CDrawRelation* association)
{
    if (!association)
        return false;
    // Walks from the association's legs to their entities, then to the CIF links of each entity,
    // and stops at the first link that names this CIF. An association without legs gives false.
    ObjectList legs;
    association->GetLiens(legs);
    for (CDrawObj* leg : legs) {
        auto* entity = dynamic_cast<CDrawEntite*>(LinkEntity(leg));
        if (!entity)
            continue;
        ObjectList links;
        entity->GetLiensCifTous(links);
        for (CDrawObj* link : links)
            if (static_cast<CDrawArcCif*>(link)->GetCif() == this)
                return true;
    }
    return false;
}

void CDrawCif::CheckAssociation()
{
    // bVerifiee marks the three results as computed; until InvalidateCaches clears it, later calls
    // return at once with the earlier verdict.
    if (bVerifiee)
        return;
    bVerifiee = 1;
    strMessage.clear();
    bValide = 1;
    ObjectList links;
    GetLiensAssociations(links);
    nLiensAssociations = int(links.size());
    // With zero or several links there is no single association to examine, so strMessage stays
    // empty and CheckCif picks its text from the count.
    if (nLiensAssociations != 1) {
        bValide = 0;
        return;
    }
    auto* association = dynamic_cast<CDrawRelation*>(LinkRelation(links.first()));
    const bool qualifies = association && association->IsNaireMultiple();
    // This message and bValide are independent: an association that qualifies but reaches no
    // concerned entity leaves bValide at 1 with a message set.
    if (association && !HasEntiteConcernee(association))
        strMessage = QStringLiteral("L'association '") + association->GetName()
            + QStringLiteral("' n'est rattachée à aucune entité concernée par la CIF");
    if (!qualifies)
        bValide = 0;
}

bool CDrawCif::CheckCif(MldTableContent& content)
{
    if (IsDerived())
        return false;
    content.pSource = this;
    // Has to come before the branches below, which read nLiensAssociations, strMessage and
    // bValide.
    CheckAssociation();
    bool recorded = false;
    // Recording and setting the result go together, so the return value is true exactly when a
    // warning was passed on.
    auto record = [&content, &recorded](const QString& message) {
        RecordWarning(content, message);
        recorded = true;
    };
    if (nLiensAssociations == 1) {
        if (!strMessage.isEmpty())
            record(strMessage);
        // Three entity links with one flagged as target set both booleans. With no entity link
        // both stay false, and the two warnings about target and emitter are recorded together.
        bool target = false;
        bool emitter = false;
        ObjectList links;
        GetLiensEntites(links);
        for (CDrawObj* head : links) {
            auto* arc = static_cast<CDrawArcCif*>(head);
            // The flag is refreshed before it is read; otherwise the value could date from before
            // a change to the links.
            arc->RefreshCibleFlags();
            if (arc->cibleCache.valeur)
                target = true;
            else
                emitter = true;
        }
        if (!bValide)
            record(QStringLiteral("Une CIF n'a d'intérêt qu'avec des associations n-aires (n>2) possédant toutes des "
                                  "cardinalités multiples"));
        if (!target)
            record(QStringLiteral("Une CIF nécessite une entité cible"));
        if (!emitter)
            record(QStringLiteral("Aucun émetteur n\u2019étant indiqué, toutes les entités non ciblées sont "
                                  "considérées comme des émetteurs"));
    } else if (nLiensAssociations >= 2) {
        record(QStringLiteral("Une CIF nécessite une et une seule association"));
    } else {
        record(QStringLiteral("Une CIF doit être rattachée à une association reliant plus de 2 entités, et toutes "
                              "les cardinalités impliquées doivent être multiples"));
    }
    return recorded;
}

bool CDrawCif::CheckMldTable(MldTableContent& content) { return CheckCif(content); }

// ---- Link acceptance and consistency ----------------------------------------------------

bool CDrawCif::Validate(CDrawObj* other)
{
    // Null, like any kind other than entity and association, is not refused here.
    if (!other)
        return true;
    if (other->m_nKind == DrawKind::Entite) {
        // One of the entity's associations must already be tied to this CIF.
        auto* entity = dynamic_cast<CDrawEntite*>(other);
        if (!entity)
            return false;
        // This imposes an order on the user: the association is linked to the CIF first, and its
        // entities can follow.
        ObjectList legs;
        entity->GetLiensAssociation(legs);
        bool concerned = false;
        for (CDrawObj* leg : legs) {
            auto* association = dynamic_cast<CDrawRelation*>(LinkRelation(leg));
            if (!association)
                continue;
            ObjectList cifLinks;
            association->GetLiensCif(cifLinks);
            for (CDrawObj* link : cifLinks)
                if (static_cast<CDrawArcCif*>(link)->GetCif() == this)
                    concerned = true;
        }
        if (!concerned)
            return false;
        // One link per role the entity plays in the CIF's associations.
        ObjectList associations;
        GetAssociations(associations);
        // Collects the legs by which the entity takes part. An entity joined twice to a ternary
        // association gives two roles, and so may have two links to this CIF.
        ObjectList roles;
        for (CDrawObj* a : associations) {
            auto* association = dynamic_cast<CDrawRelation*>(a);
            if (!association)
                continue;
            ObjectList associationLegs;
            association->GetLiens(associationLegs);
            for (CDrawObj* leg : associationLegs)
                if (LinkEntity(leg) == other)
                    roles.append(leg);
        }
        ObjectList links;
        GetLiensEntites(links);
        qsizetype already = 0;
        for (CDrawObj* link : links)
            if (LinkEntity(link) == other)
                ++already;
        // With two roles and one link the test is 1 >= 2 and a second link may be added; at 2 >= 2
        // it is refused. No role at all also refuses, as 0 >= 0.
        if (already >= roles.size())
            return false;
        if (roles.size() == 1)
            return true;
        // Several roles: the links are told apart by the legs' roles, which must all be set.
        for (CDrawObj* leg : roles) {
            // A leg without a body text has no role to tell it apart, so it counts as unnamed.
            CDrawTexte* body = leg->GetBodyText();
            if (!body || LegRoleText(body->lstParametres).isEmpty())
                return false;
        }
        return true;
    }
    if (other->m_nKind == DrawKind::Relation) {
        auto* association = dynamic_cast<CDrawRelation*>(other);
        if (!association || !association->IsNaireMultiple())
            return false;
        // A CIF holds one association at most, so an existing association link refuses the next,
        // even to the same association.
        ObjectList links;
        GetLiensAssociations(links);
        return links.isEmpty();
    }
    return true;
}

void CDrawCif::UpdateFromModel(ObjectList& toRemove)
{
    ObjectList associations;
    GetAssociations(associations);
    // One association that no longer qualifies is enough. A CIF without associations is not broken
    // and keeps its entity links.
    bool broken = false;
    for (CDrawObj* a : associations) {
        auto* association = dynamic_cast<CDrawRelation*>(a);
        if (!association || !association->IsNaireMultiple())
            broken = true;
    }
    if (!broken)
        return;
    // The CIF stays, unlinked.
    ObjectList links;
    // Takes entity links as well as association links. They are only listed here, and a link
    // already in toRemove is not added twice.
    GetLiens(links);
    for (CDrawObj* link : links)
        if (!toRemove.contains(link))
            toRemove.append(link);
}

void CDrawCif::InvalidateCaches()
{
    // The five lists derive from the same links and are dropped together. bValide and
    // nLiensAssociations can keep old values, since CheckAssociation rewrites both once bVerifiee
    // is 0.
    for (CListeCache* cache : {&cacheLiensEntites, &cacheLiensAssociations, &cacheAssociations, &cacheLiens,
                               &cacheExtremites})
        cache->Reset();
    bVerifiee = 0;
    strMessage.clear();
}

// ---- Identity and texts -----------------------------------------------------------------

int CDrawCif::GetType() const { return DrawType::Cif; }
QString CDrawCif::GetName() { return FirstTitleLine(this); }
// The label ignores the item, so the circle shows the same text whatever its body holds.
QString CDrawCif::GetShortLabel(CUnParametre*) { return kLabel; }
QString CDrawCif::GetLabel(CUnParametre*, int&) { return QString(); }
QString CDrawCif::GetAltLabel(CUnParametre*, int&) { return QString(); }

void CDrawCif::BuildParameters()
{
    // Adds one blank parameter to an empty body. A second call changes nothing, and without a body
    // there is nothing to fill.
    if (m_pCorps && m_pCorps->lstParametres.isEmpty())
        m_pCorps->lstParametres.append(new CUnParametre);
}

// ---- Geometry and drawing ---------------------------------------------------------------

bool CDrawCif::IsVisible(ViewContext* view)
{
    return IsInActiveView(view) && IsShownInMld(view) && PresentationOfView(view) == PRESENTATION_MCD;
}

bool CDrawCif::IntersectsRect(const CRect& rect, ViewContext* view, int*)
{
    if (PresentationOfView(view) != PRESENTATION_MCD)
        return false;
    // A rectangle dragged up or to the left has its edges swapped and would intersect nothing
    // until normalized.
    CRect r = rect;
    r.NormalizeRect();
    CRect overlap;
    // The test uses the square, not the disc: with centre (100,100) and radius 20, a rectangle
    // from (81,81) to (84,84) hits although it lies outside the circle.
    return overlap.IntersectRect(r, BoundingSquare());
}

void CDrawCif::CalcRects(ViewContext*, RectSet& rects)
{
    // CRect excludes its right and bottom edges, hence the extra 1: centre 100 and radius 20 give
    // 80 to 121, which includes the pixel at 120.
    CRect square(ptCentre.x - nRayon, ptCentre.y - nRayon, ptCentre.x + nRayon + 1, ptCentre.y + nRayon + 1);
    AddShadowToRect(square);
    rects.fill(square);
}

void CDrawCif::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    if (!IsVisible(view) || !IsRectVisible(dc, GetRect(view)))
        return;
    CDrawObj::Draw(view, dc, shadow);
    // Set between the base call and DrawObject, so the circle is drawn with this width whatever
    // the base call left in m_logpen.
    m_logpen.lopnWidth = {1, 1};
    DrawObject(view, dc, shadow);
}

void CDrawCif::DrawObject(ViewContext* view, DrawContext& dc, bool shadow)
{
    CDrawObj::DrawObject(view, dc, shadow);
    const int offset = shadow ? m_nOmbre : 0;
    // A shadow with no offset would lie exactly under the circle, so that pass draws none.
    if (shadow && offset <= 0)
        return;
    DrawCircle(view, dc, offset, shadow);
}
