/*
 * Ties associations and pivot entities together under a constraint whose type comes from the first
 * parameter of its body. OwnLinks reduces the arcs to chain heads, and the association and pivot
 * lists are filtered from it on each call, so they follow m_liens without a cache. Validate
 * refuses links as they are drawn, while CheckContrainte reports what is still missing as
 * warnings. Drawing and handles switch on the presentation: a folded note built on the label box
 * in UML, the circle of the base class otherwise. The type is remembered, so InvalidateCaches has
 * to follow a change of the body's parameter.
 */
#include "mcd/draw_contrainte.h"

#include <array>

#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "model/draw_texte.h"
#include "model/element_geometry.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/draw_context.h"
#include "mcd/draw_arc_contrainte.h"
#include "tables/mld_table_content.h"

namespace {

// Fill of the folded corner of the UML note.
constexpr COLORREF kFoldColour = 0xC4C4C4;

} // namespace

// ---- Construction -----------------------------------------------------------------------

CDrawContrainte::CDrawContrainte() { m_nKind = DrawKind::Contrainte; }

CDrawContrainte::CDrawContrainte(CZizarirDoc* doc, CPoint point)
    : CDrawCercle(doc, DrawKind::Contrainte, point)
{
    // Done here and not in the base constructor, where the pure virtual RadiusMargin has no
    // override to call yet.
    FitToText(ActiveView());
}

CDrawContrainte::~CDrawContrainte() = default;

// ---- Records ----------------------------------------------------------------------------

void CDrawContrainte::Serialize(Archive& ar)
{
    CDrawObj::Serialize(ar);
    // No field of this class is written: nTypeContrainte is only a remembered copy of the value
    // held by the body's first parameter.
    SerializeGeometry(ar);
    if (ar.IsStoring())
        return;
    // A new constraint made after loading is numbered after the loaded ones.
    CZizarirDoc* doc = RecordDocument(ar);
    // Counts once per constraint read, and not at all when the record has no document or
    // m_bIdAlternatif is set.
    if (doc && !doc->m_bIdAlternatif)
        ++doc->m_compteurs[CZizarirDoc::CompteurContrainte];
}

CDrawObj* CDrawContrainte::CopyTo(CDrawObj* target, CloneList& list)
{
    // Copying onto an existing element is not supported and gives null; callers must be ready for
    // it.
    if (target)
        return nullptr;
    CDrawContrainte* copy = MakeClone<CDrawContrainte>(list);
    return copy;
}

// ---- Type -------------------------------------------------------------------------------

int CDrawContrainte::GetTypeContrainte()
{
    // The type is read from the body once and then reused. A missing body, an empty parameter list
    // or a null first parameter all give CONTRAINTE_X.
    if (!bTypeValide) {
        bTypeValide = 1;
        nTypeContrainte = CONTRAINTE_X;
        if (m_pCorps && !m_pCorps->lstParametres.isEmpty() && m_pCorps->lstParametres.first())
            nTypeContrainte = m_pCorps->lstParametres.first()->nTypeContrainte;
    }
    return nTypeContrainte;
}

QString CDrawContrainte::ShortLabelOf(int type)
{
    // A new type needs a case here and in LongLabelOf. A value without one gives an empty label
    // instead of failing.
    switch (type) {
    case CONTRAINTE_X: return QStringLiteral("X");
    case CONTRAINTE_T: return QStringLiteral("T");
    case CONTRAINTE_XT: return QStringLiteral("XT");
    case CONTRAINTE_S: return QStringLiteral("S");
    case CONTRAINTE_I: return QStringLiteral("I");
    default: return QString();
    }
}

QString CDrawContrainte::LongLabelOf(int type)
{
    switch (type) {
    case CONTRAINTE_X: return QStringLiteral("Exclusivité");
    case CONTRAINTE_T: return QStringLiteral("Totalité");
    case CONTRAINTE_XT: return QStringLiteral("Partition");
    case CONTRAINTE_S: return QStringLiteral("Simultanéité");
    case CONTRAINTE_I: return QStringLiteral("Inclusion");
    default: return QString();
    }
}

// These labels come from the item passed in, not from the remembered type, so they are right even
// before InvalidateCaches has run.
QString CDrawContrainte::GetShortLabel(CUnParametre* item) { return item ? ShortLabelOf(item->nTypeContrainte) : QString(); }
QString CDrawContrainte::GetLabel(CUnParametre* item, int&) { return item ? LongLabelOf(item->nTypeContrainte) : QString(); }
QString CDrawContrainte::GetAltLabel(CUnParametre*, int&) { return QString(); }

void CDrawContrainte::BuildParameters()
{
    // A body that already has a parameter keeps its type, so repeated calls are harmless.
    if (!m_pCorps || !m_pCorps->lstParametres.isEmpty())
        return;
    auto* record = new CUnParametre;
    // The same default that GetTypeContrainte falls back on, so adding the parameter does not
    // change the type seen by callers.
    record->nTypeContrainte = CONTRAINTE_X;
    m_pCorps->lstParametres.append(record);
}

int CDrawContrainte::GetType() const { return DrawType::Contrainte; }

// ---- Links ------------------------------------------------------------------------------

ObjectList CDrawContrainte::OwnLinks()
{
    ObjectList links;
    for (CDrawObj* linked : m_liens) {
        // An arc is kept if its class, type code and constraint agree. The head stands for the
        // whole chain and is added once, so two arcs of one chain count as one link.
        auto* arc = dynamic_cast<CDrawArcContrainte*>(linked);
        if (!arc || linked->GetType() != DrawType::ArcContrainte || arc->GetContrainte() != this)
            continue;
        // A damaged chain may end on a node of another class: only a constraint link head counts.
        CDrawObj* head = arc->GetHead();
        if (dynamic_cast<CDrawArcContrainte*>(head) && !links.contains(head))
            links.append(head);
    }
    return links;
}

void CDrawContrainte::GetLiensAssociations(ObjectList& list)
{
    // The caller's list is emptied first, so entries left from an earlier use do not mix with the
    // result.
    list.clear();
    for (CDrawObj* head : OwnLinks())
        if (LinkRelation(head))
            list.append(head);
}

void CDrawContrainte::GetLiensPivots(ObjectList& list)
{
    list.clear();
    for (CDrawObj* head : OwnLinks())
        if (LinkEntity(head))
            list.append(head);
}

void CDrawContrainte::CollectEnds(ObjectList& ends)
{
    for (CDrawObj* head : OwnLinks()) {
        // OwnLinks returns only heads that are CDrawArcContrainte, which makes the cast valid.
        // Each end is tested, so a link with no entity or association adds nothing.
        auto* arc = static_cast<CDrawArc*>(head);
        if (CDrawObj* entity = arc->GetEntite())
            ends.append(entity);
        if (CDrawObj* association = arc->GetRelation())
            ends.append(association);
    }
}

bool CDrawContrainte::IsPivotConcerne(CDrawObj* element)
{
    // Null and elements of other classes fail this cast and give false, so callers need no test of
    // their own.
    auto* entity = dynamic_cast<CDrawEntite*>(element);
    if (!entity)
        return false;
    ObjectList legs;
    entity->GetLiensAssociation(legs);
    // Goes from the entity through its legs to the associations, then to their constraint links.
    // The entity is concerned as soon as one of those associations is linked to this constraint; a
    // direct link from the entity does not count.
    for (CDrawObj* leg : legs) {
        auto* association = dynamic_cast<CDrawRelation*>(LinkRelation(leg));
        if (!association)
            continue;
        ObjectList links;
        association->GetLiensContrainte(links);
        for (CDrawObj* link : links)
            if (static_cast<CDrawArcContrainte*>(link)->GetContrainte() == this)
                return true;
    }
    return false;
}

bool CDrawContrainte::Validate(CDrawObj* other)
{
    if (!other)
        return true;
    const bool entity = other->m_nKind == DrawKind::Entite;
    // Elements that are neither entity nor association are not refused here.
    if (!entity && other->m_nKind != DrawKind::Relation)
        return true;
    // Associations therefore have to be linked before the pivots that depend on them.
    if (entity && !IsPivotConcerne(other))
        return false;
    ObjectList links;
    if (entity)
        GetLiensPivots(links);
    else
        GetLiensAssociations(links);
    for (CDrawObj* head : links) {
        auto* arc = static_cast<CDrawArc*>(head);
        // One link per element: a second link to the same entity or association is refused, while
        // other elements of that kind remain acceptable without limit.
        if ((entity ? arc->GetEntite() : arc->GetRelation()) == other)
            return false;
    }
    return true;
}

bool CDrawContrainte::CheckContrainte(MldTableContent& content)
{
    if (IsDerived())
        return false;
    // Set before the checks, so the content names this constraint even when no warning follows.
    content.pSource = this;
    bool recorded = false;
    auto record = [&content, &recorded](const QString& message) {
        RecordWarning(content, message);
        recorded = true;
    };
    ObjectList associations;
    GetLiensAssociations(associations);
    bool target = false;
    bool emitter = false;
    for (CDrawObj* head : associations) {
        auto* arc = static_cast<CDrawArcContrainte*>(head);
        // Refreshed before the read below, so that the role counted is the current one.
        arc->RefreshCibleFlags();
        if (arc->cibleCache.valeur)
            target = true;
        else
            emitter = true;
    }
    ObjectList pivots;
    GetLiensPivots(pivots);
    for (CDrawObj* head : pivots) {
        CDrawObj* entity = LinkEntity(head);
        // Validate tests this when the link is made, but the association can be unlinked
        // afterwards, so it is tested again here.
        if (entity && !IsPivotConcerne(entity))
            record(QStringLiteral("L'entité pivot '") + entity->GetName()
                   + QStringLiteral("' ne concerne aucune association"));
    }
    // The direction matters for inclusion only; other types ignore both flags. Two associations
    // with none flagged give just the target warning, since both count as emitters.
    if (GetTypeContrainte() == CONTRAINTE_I && !(target && emitter)) {
        if (!target)
            record(QStringLiteral("Une contrainte d'inclusion nécessite une association cible"));
        if (!emitter)
            record(QStringLiteral("Une contrainte d'inclusion nécessite au moins une association émettrice"));
    }
    // The checks are independent and add up: an inclusion constraint with no links gets four
    // warnings, for the target, the emitter, the associations and the pivot.
    if (associations.size() < 2)
        record(QStringLiteral("Une contrainte inter-associations concerne au moins deux associations"));
    if (pivots.size() < 1)
        record(QStringLiteral("Une contrainte inter-associations nécessite au moins une entité pivot"));
    return recorded;
}

bool CDrawContrainte::CheckMldTable(MldTableContent& content) { return CheckContrainte(content); }

void CDrawContrainte::InvalidateCaches()
{
    // Clearing the flag is enough for the type: GetTypeContrainte reads the body again at its next
    // call.
    cacheExtremites.Reset();
    bTypeValide = 0;
}

// ---- Geometry ---------------------------------------------------------------------------

bool CDrawContrainte::IsVisible(ViewContext* view)
{
    // Excluding the MLD alone leaves the constraint visible in both the MCD and UML presentations.
    return IsInActiveView(view) && IsShownInMld(view) && PresentationOfView(view) != PRESENTATION_MLD;
}

bool CDrawContrainte::IntersectsRect(const CRect& rect, ViewContext* view, int*)
{
    if (PresentationOfView(view) == PRESENTATION_MLD)
        return false;
    // Orders the edges first, because an inverted rectangle would give an empty intersection.
    CRect r = rect;
    r.NormalizeRect();
    CRect overlap;
    return overlap.IntersectRect(r, BoundingSquare());
}

CPoint CDrawContrainte::GetViewHandle(ViewContext* view, int index)
{
    if (PresentationOfView(view) != PRESENTATION_UML)
        return CDrawCercle::GetViewHandle(view, index);
    // The handles sit at the middles of the box sides. For a box from (10,20) to (50,40), handle 2
    // is (10,30), 3 is (30,20) and 4 is (50,30); index 1 and any other value give (30,40).
    const CRect& b = rcLibelle;
    const int middleX = (b.left + b.right) / 2;
    const int middleY = (b.top + b.bottom) / 2;
    switch (index) {
    case 2: return CPoint(b.left, middleY);
    case 3: return CPoint(middleX, b.top);
    case 4: return CPoint(b.right, middleY);
    default: return CPoint(middleX, b.bottom);
    }
}

void CDrawContrainte::CalcRects(ViewContext*, RectSet& rects)
{
    CRect square(ptCentre.x - nRayon, ptCentre.y - nRayon, ptCentre.x + nRayon + 1, ptCentre.y + nRayon + 1);
    AddShadowToRect(square);
    CRect note = rcLibelle;
    note.NormalizeRect();
    // Leaves one unit around the box so that the outline, which runs along its edges, falls inside
    // the rectangle.
    note.InflateRect(1, 1);
    rects.fill(square);
    // Each presentation has two consecutive slots, 2p and 2p + 1. The fill must come first, as it
    // would overwrite the note. No shadow is added, since Draw skips the shadow pass in UML.
    rects[std::size_t(PRESENTATION_UML * 2)] = note;
    rects[std::size_t(PRESENTATION_UML * 2 + 1)] = note;
}

// ---- Drawing ----------------------------------------------------------------------------

void CDrawContrainte::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    if (!IsVisible(view) || (shadow && PresentationOfView(view) == PRESENTATION_UML)
        || !IsRectVisible(dc, GetRect(view)))
        return;
    CDrawObj::Draw(view, dc, shadow);
    // Placed after the base call so that the outline uses this width.
    m_logpen.lopnWidth = {1, 1};
    DrawObject(view, dc, shadow);
}

void CDrawContrainte::DrawObject(ViewContext* view, DrawContext& dc, bool shadow)
{
    CDrawObj::DrawObject(view, dc, shadow);
    const int offset = shadow ? m_nOmbre : 0;
    // Without an offset the shadow would be hidden under the shape, so nothing more is drawn.
    if (shadow && offset <= 0)
        return;
    if (PresentationOfView(view) == PRESENTATION_UML)
        DrawNote(view, dc, offset, shadow);
    else
        DrawCircle(view, dc, offset, shadow);
}

void CDrawContrainte::DrawNote(ViewContext* view, DrawContext& dc, int offset, bool shadow)
{
    CRect b = rcLibelle;
    // The shift is one more than the offset: 4 moves the box by 5 in both directions.
    if (offset > 0)
        b.OffsetRect(offset + 1, offset + 1);
    const int f = MetricEntry(m_pDoc, DrawingMetrics::NoteFold);
    // The top right corner is cut by f. For a box from (0,0) to (100,40) with f at 10, the outline
    // runs (0,0), (90,0), (100,10), (100,40), (0,40), and the fold is the triangle (90,0),
    // (100,10), (90,10).
    const std::array<CPoint, 5> pentagon = {CPoint(b.left, b.top), CPoint(b.right - f, b.top),
                                            CPoint(b.right, b.top + f), CPoint(b.right, b.bottom),
                                            CPoint(b.left, b.bottom)};
    const std::array<CPoint, 3> fold = {CPoint(b.right - f, b.top), CPoint(b.right, b.top + f),
                                        CPoint(b.right - f, b.top + f)};
    const GdiBrush previousBrush = dc.GetCurrentBrush();
    const GdiPen previousPen = dc.GetCurrentPen();
    if (IsFillShown()) {
        GdiBrush fill;
        // Returning here needs no restoring, because nothing has been selected into the context
        // yet.
        if (!CreateFillBrush(view, dc, fill, shadow))
            return;
        // The null pen keeps the polygons from drawing a border; the outline is a separate step
        // that may be switched off.
        dc.SelectPen(GdiPen::null());
        dc.SelectBrush(fill);
        dc.Polygon(pentagon);
        // The fold is painted over the note's fill, so it comes second. A shadow is a plain
        // silhouette and has none.
        if (!shadow) {
            dc.SelectBrush(GdiBrush::solid(kFoldColour));
            dc.Polygon(fold);
        }
    }
    GdiPen pen;
    // If the pen cannot be created the note keeps its fill without an outline, and the code still
    // reaches the restore below.
    if (!shadow && IsOutlineShown() && CreateOutlinePen(view, dc, pen, false)) {
        dc.SelectPen(pen);
        BeginEmphasis(view, dc, false);
        dc.MoveTo(pentagon[0]);
        // The loop runs one step past the last point and the modulo brings it back to the first:
        // at i = 5 it draws to point 0 and closes the pentagon.
        for (std::size_t i = 1; i <= pentagon.size(); ++i)
            dc.LineTo(pentagon[i % pentagon.size()]);
        dc.MoveTo(fold[0]);
        for (std::size_t i = 1; i <= fold.size(); ++i)
            dc.LineTo(fold[i % fold.size()]);
        EndEmphasis(dc);
    }
    // Puts back the caller's brush and pen, so that later drawing does not inherit those of the
    // note.
    dc.SelectBrush(previousBrush);
    dc.SelectPen(previousPen);
}
