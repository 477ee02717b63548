/*
 * Implements the inheritance node that joins a super-type to its sub-types: a triangle in the
 * conceptual presentation, a folded note in UML. Nearly all model logic starts from
 * GetLiensEntites, a cached list of the links to entities, and from the super-type flag of each
 * link, so InvalidateCaches has to run when links or the constraint record change. From that list
 * the node checks itself, works out which views it belongs to, copies super-type attributes into
 * the sub-types when migration is on, and creates the derived UML segments. Two boxes hold the
 * geometry; OnDisplayChanged sizes the triangle first and then centres the note on it.
 */
#include "mcd/draw_heritage.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "common/constants.h"
#include "common/name_compare.h"
#include "mcd/draw_entite.h"
#include "model/element_geometry.h"
#include "mcd/element_names.h"
#include "mcd/note_shape.h"
#include "tables/mld_table_content.h"
#include "sql_rules/sql_names.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/draw_context.h"
#include "mcd/draw_arc_heritage.h"
#include "mcd/draw_arc_heritage_uml.h"

namespace {

// Lower bounds for the triangle in OnDisplayChanged; the width is also the least width of the
// note.
constexpr int kMinWidth = 60;
constexpr int kMinHeight = 30;
// The migration option first appeared in version 51 files.
constexpr int kFirstVersionWithMigration = 51;

const QString kSansSurtype = QStringLiteral("Il faut au moins un surtype");
const QString kSansSousType = QStringLiteral("Il faut au moins un sous-type");

// Reads left, top, right, bottom, the order in which WriteBox stores them; the two must change
// together.
CRect ReadBox(Archive& ar)
{
    CRect r;
    r.left = ar.ReadCoordinate();
    r.top = ar.ReadCoordinate();
    r.right = ar.ReadCoordinate();
    r.bottom = ar.ReadCoordinate();
    return r;
}

void WriteBox(Archive& ar, const CRect& r)
{
    ar << qint32(r.left) << qint32(r.top) << qint32(r.right) << qint32(r.bottom);
}

// Squares computed in floating point and truncated, as the distance of a box.
int SquaredDistanceToBox(const CPoint& p, const CRect& r)
{
    // Each coordinate is clamped to the box to get its nearest point, so a point inside has
    // distance 0. From (0,0) to a box whose top left corner is (3,4) the differences are 3 and 4,
    // and the result is 25.
    const double dx = double(std::min(r.right, std::max(p.x, r.left))) - p.x;
    const double dy = double(std::min(r.bottom, std::max(p.y, r.top))) - p.y;
    const double sum = double(std::int64_t(dx * dx)) + double(std::int64_t(dy * dy));
    // The sum saturates instead of overflowing: a gap of 50000 squares to 2500000000, more than a
    // 32-bit int holds.
    return sum >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(sum);
}

// The entity must not be null. One without a body has no identifier of its own.
bool HasOwnIdentifier(const CDrawObj* entity)
{
    if (!entity->m_pCorps)
        return false;
    for (const CUnParametre* a : entity->m_pCorps->lstParametres)
        if (a && a->bIdentifiant)
            return true;
    return false;
}

// A new derived segment owned by `owner`, attached at the empty point.
CDrawArcHeritageUML* NewUmlSegment(CZizarirDoc* doc, CDrawObj* owner)
{
    auto* segment = new CDrawArcHeritageUML(doc);
    doc->AddObject(segment);
    segment->SetOwner(owner);
    segment->rattach.nAncre = 1;
    segment->rattach.pt = CPoint(UNSET_COORD, UNSET_COORD);
    return segment;
}

// Two derived segments from `from` to `to`, joined.
CDrawArcHeritageUML* NewUmlPair(CZizarirDoc* doc, CDrawObj* from, CDrawObj* to, CDrawArcHeritageUML** tail)
{
    // The first half belongs to `from` and the second to `to`. They are linked in both directions;
    // the first is returned and the second handed back through `tail`, which must not be null.
    CDrawArcHeritageUML* first = NewUmlSegment(doc, from);
    CDrawArcHeritageUML* second = NewUmlSegment(doc, to);
    first->SetNext(second);
    second->SetPrevious(first);
    *tail = second;
    return first;
}

} // namespace

// ---- Construction -----------------------------------------------------------------------

CDrawHeritage::CDrawHeritage()
{
    m_nKind = DrawKind::Heritage;
    m_bOmbre = 1;
}

CDrawHeritage::CDrawHeritage(CZizarirDoc* doc, const CPoint& point)
    : CDrawObj(doc, DrawKind::Heritage)
    , rcTriangle(point.x, point.y, point.x, point.y)
    , rcNote(point.x, point.y, point.x, point.y)
{
    m_bOmbre = 1;
    if (doc) {
        // Both boxes start as a single point. The triangle is snapped to the grid before
        // OnDisplayChanged grows it to its minimum size; without a document it stays a point.
        doc->SnapToGrid(rcTriangle);
        OnDisplayChanged(doc->GetActiveView(), 0);
    }
}

CDrawHeritage::~CDrawHeritage() = default;

ViewContext* CDrawHeritage::ActiveView() const { return m_pDoc ? m_pDoc->GetActiveView() : nullptr; }

// ---- Records ----------------------------------------------------------------------------

void CDrawHeritage::Serialize(Archive& ar)
{
    // Reading and writing must follow the same sequence: base record, one word, triangle, note,
    // migration option, then the extra coordinates when the archive records alternate ids. A field
    // added on one side only shifts all that follows.
    CDrawObj::Serialize(ar);
    const bool alternate = RecordsAlternateIds(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(0);
        WriteBox(ar, rcTriangle);
        WriteBox(ar, rcNote);
        ar << qint32(bMigration);
        // The vertical edges are stored a second time here, and on reading these later values
        // replace those of the boxes.
        if (alternate)
            ar << qint32(rcTriangle.top) << qint32(rcTriangle.bottom) << qint32(rcNote.top) << qint32(rcNote.bottom);
        return;
    }

    // An archive that gives no version is read as the current format.
    const int version = ar.GetFileVersion() > 0 ? ar.GetFileVersion() : MODEL_FILE_VERSION;
    ar.ReadWord();
    rcTriangle = ReadBox(ar);
    rcNote = ReadBox(ar);
    // Older files hold no such field, so nothing may be read for it; the option is then off.
    bMigration = version >= kFirstVersionWithMigration ? ar.ReadInt() : 0;
    if (alternate) {
        rcTriangle.top = ar.ReadCoordinate();
        rcTriangle.bottom = ar.ReadCoordinate();
        rcNote.top = ar.ReadCoordinate();
        rcNote.bottom = ar.ReadCoordinate();
    } else if (CZizarirDoc* doc = RecordDocument(ar)) {
        // A new node made after loading is numbered after the loaded ones.
        ++doc->m_compteurs[CZizarirDoc::CompteurHeritage];
    }
}

// ---- Own operations ---------------------------------------------------------------------

void CDrawHeritage::GetLiensEntites(ObjectList& list)
{
    // The list holds the head of each link, once, and only links that reach an entity. Every item
    // has passed the cast to CDrawArcHeritage, which is why the other methods can use static_cast
    // on them. The result is kept until InvalidateCaches.
    list = cacheLiensEntites.Get([this](ObjectList& found) {
        for (CDrawObj* e : m_liens) {
            auto* arc = dynamic_cast<CDrawArcHeritage*>(e);
            if (!arc || !arc->GetEntite())
                continue;
            // A damaged file may join nodes of several classes: only a whole inheritance
            // link counts.
            auto* head = dynamic_cast<CDrawArcHeritage*>(arc->GetHead());
            if (head && !found.contains(head))
                found.append(head);
        }
    });
}

int CDrawHeritage::GetTypeContrainte()
{
    return typeCache.Get([this] {
        // Only the first record of the body counts. Without one the constraint is HERITAGE_XT, the
        // same default that BuildParameters writes.
        if (m_pCorps && !m_pCorps->lstParametres.isEmpty() && m_pCorps->lstParametres.first())
            return m_pCorps->lstParametres.first()->nTypeContrainte;
        return int(HERITAGE_XT);
    });
}

CDrawArcHeritage* CDrawHeritage::GetLienSurtype()
{
    ObjectList links;
    GetLiensEntites(links);
    for (CDrawObj* l : links) {
        auto* arc = static_cast<CDrawArcHeritage*>(l);
        // The flag is refreshed just before it is read, so the answer does not rest on an earlier
        // state of the link. The first super-type link with an entity wins.
        arc->RefreshSurtypeFlags();
        if (arc->IsSurtype() && arc->GetEntite())
            return arc;
    }
    return nullptr;
}

CDrawEntite* CDrawHeritage::GetSurtype()
{
    CDrawArcHeritage* link = GetLienSurtype();
    return link ? dynamic_cast<CDrawEntite*>(link->GetEntite()) : nullptr;
}

bool CDrawHeritage::CheckHeritage(MldTableContent& content)
{
    content.pSource = this;
    bool surtype = false;
    bool sousType = false;
    ObjectList links;
    GetLiensEntites(links);
    for (CDrawObj* l : links) {
        auto* arc = static_cast<CDrawArcHeritage*>(l);
        arc->RefreshSurtypeFlags();
        (arc->IsSurtype() ? surtype : sousType) = true;
        // One link of each kind is enough: false means there is nothing to report, and the
        // remaining links need no look.
        if (surtype && sousType)
            return false;
    }
    // Adds one line for each missing side, so a node without links gets both messages. True tells
    // the caller that the content has something to show.
    for (const QString* message : {surtype ? nullptr : &kSansSurtype, sousType ? nullptr : &kSansSousType})
        if (message)
            content.AddColonne(*message, QString(), QString(), QString(), nullptr, 1, 0, QString(), QString(),
                               QString(), 0, 0, 0);
    return true;
}

bool CDrawHeritage::CheckMldTable(MldTableContent& content) { return CheckHeritage(content); }

// ---- Copy -------------------------------------------------------------------------------

bool CDrawHeritage::IsInSelection(ViewContext* view) { return view && view->IsSelected(this); }

CDrawObj* CDrawHeritage::CopyTo(CDrawObj* target, CloneList& list)
{
    // The node can only be copied as a new element, never into an existing one.
    if (target)
        return nullptr;
    CDrawHeritage* copy = MakeClone<CDrawHeritage>(list);
    copy->rcTriangle = rcTriangle;
    copy->rcNote = rcNote;
    copy->bMigration = bMigration;
    return copy;
}

// ---- Drawing ----------------------------------------------------------------------------

void CDrawHeritage::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    DrawThinPenElement(*this, view, dc, shadow);
}

void CDrawHeritage::DrawObject(ViewContext* view, DrawContext& dc, bool shadow)
{
    CDrawObj::DrawObject(view, dc, shadow);
    const int s = shadow ? m_nOmbre : 0;
    if (shadow && s < 1)
        return;
    if (!m_pDoc)
        return;
    // The shadow is the same shape moved down and right by one more than its depth: a depth of 3
    // gives an offset of (4,4).
    const CSize offset = s > 0 ? CSize(s + 1, s + 1) : CSize(0, 0);

    if (PresentationOfView(view) == PRESENTATION_UML) {
        // The UML note exists only to state the constraint, so without one nothing is drawn.
        if (GetTypeContrainte() == HERITAGE_AUCUNE)
            return;
        CRect box = rcNote;
        box.OffsetRect(offset);
        DrawFoldedNote(*this, view, dc, box, MetricEntry(m_pDoc, DrawingMetrics::NoteFold), shadow);
        return;
    }

    CRect b = rcTriangle;
    b.OffsetRect(offset);
    GdiBrush fill;
    if (!CreateFillBrush(view, dc, fill, shadow))
        return;
    // Apex in the middle of the top edge, base along the bottom: a box (0,0,60,30) gives (30,0),
    // (0,30) and (60,30).
    const std::array<CPoint, 3> triangle = {CPoint((b.left + b.right) / 2, b.top), CPoint(b.left, b.bottom),
                                            CPoint(b.right, b.bottom)};
    // The fill is done with a null pen so that it gets no border; the outline follows separately,
    // as it may be hidden and is not drawn for the shadow.
    const GdiPen previousPen = dc.SelectPen(GdiPen::null());
    const GdiBrush previousBrush = dc.SelectBrush(fill);
    dc.Polygon(triangle);
    GdiPen pen;
    if (!shadow && IsOutlineShown() && CreateOutlinePen(view, dc, pen, false)) {
        dc.SelectPen(pen);
        BeginEmphasis(view, dc, false);
        // A polyline does not close itself, so the first corner is repeated at the end.
        const std::array<CPoint, 4> outline = {triangle[0], triangle[1], triangle[2], triangle[0]};
        dc.Polyline(outline);
        EndEmphasis(dc);
    }
    // The fill brush and the pen are local, so the former objects are selected again before these
    // are destroyed.
    dc.SelectBrush(previousBrush);
    dc.SelectPen(previousPen);
}

bool CDrawHeritage::IsShownInPresentation(ViewContext* view) { return PresentationOfView(view) == PRESENTATION_MCD; }

bool CDrawHeritage::IsVisible(ViewContext* view)
{
    return IsInActiveView(view) && IsShownInMld(view) && !(view && view->m_bMLD);
}

// ---- Moving -----------------------------------------------------------------------------

void CDrawHeritage::MoveBy(const CSize& offset, ViewContext* view)
{
    if (offset == CSize())
        return;
    // Both boxes move whatever the presentation, which keeps the note centred on the triangle.
    rcTriangle.OffsetRect(offset);
    rcNote.OffsetRect(offset);
    ResetBoxLayout(*this);
    CDrawObj::MoveBy(offset, view);
}

void CDrawHeritage::MoveHandleTo(int handle, const CPoint& point, ViewContext* view)
{
    if (PresentationOfView(view) == PRESENTATION_MCD) {
        MoveBoxHandle(rcTriangle, handle, point);
        // Resizing is done on the triangle only. The note takes the same box for now;
        // OnDisplayChanged computes it afresh when there is a body.
        rcNote = rcTriangle;
        ResetBoxLayout(*this);
    }
    CDrawObj::MoveHandleTo(handle, point, view);
}

void CDrawHeritage::OnDisplayChanged(ViewContext* view, int handle)
{
    ResetTextLayout(view);
    // The handle being dragged decides which edges may give way, so the box grows on that side.
    const MovableEdges sides = MovableEdgesOf(handle);
    CRect& r = rcTriangle;
    EnsureWidth(r, kMinWidth, sides);
    EnsureHeight(r, kMinHeight, sides);
    if (m_pCorps) {
        const CSize label = MeasuredTextSize(m_pCorps, view, PRESENTATION_MCD, true);
        // Halfway up, a triangle is only half as wide as its base, hence twice the label's width.
        // A label 40 wide asks for a base of 95.
        EnsureWidth(r, 2 * label.cx + 15, sides);
        EnsureHeight(r, label.cy, sides);
        const CSize note = MeasuredTextSize(m_pCorps, view, PRESENTATION_UML, true);
        const CPoint c((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        // The note is centred on the triangle after its growth and ignores the dragged handle. A
        // text of 100 by 25 gives half sizes of 55 and 20, so around a centre of (200,100) the
        // note is (145,80,255,120).
        const int halfWidth = std::max(kMinWidth, note.cx + 10) / 2;
        const int halfHeight = (note.cy + 15) / 2;
        rcNote = CRect(c.x - halfWidth, c.y - halfHeight, c.x + halfWidth, c.y + halfHeight);
    }
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    ResetBoxLayout(*this);
}

// ---- Geometry and hit tests -------------------------------------------------------------

bool CDrawHeritage::IsSelectable(ViewContext* view) { return IsInActiveView(view) && IsShownInMld(view); }

bool CDrawHeritage::IsLinkable()
{
    // The caller passes no view here, so the document's active view decides.
    ViewContext* view = ActiveView();
    return IsInActiveView(view) && IsShownInMld(view);
}

bool CDrawHeritage::IntersectsRect(const CRect& rect, ViewContext* view, int*)
{
    return !(view && view->m_bMLD) && BoxIntersects(rcTriangle, rect);
}

int CDrawHeritage::GetViewHandleCount(ViewContext*) { return 8; }

CPoint CDrawHeritage::GetViewHandle(ViewContext* view, int index)
{
    // Handles sit on the shape that is drawn: the note in UML, the triangle otherwise.
    return BoxHandle((view && view->m_bUML) ? rcNote : rcTriangle, index);
}

QString CDrawHeritage::GetViewHandleCursor(ViewContext* view, int index) { return McdBoxHandleCursor(view, index); }

int CDrawHeritage::GetHandleCount() { return GetViewHandleCount(ActiveView()); }
CPoint CDrawHeritage::GetHandle(int index) { return GetViewHandle(ActiveView(), index); }
QString CDrawHeritage::GetHandleCursor(int index) { return GetViewHandleCursor(ActiveView(), index); }

void CDrawHeritage::CalcRects(ViewContext*, RectSet& rects)
{
    // The boxes are normalised as copies, leaving the members alone. The right and bottom edges
    // are exclusive, so they move out by one to take in the last row and column, and the shadow is
    // added for the triangle alone.
    CRect mcd = Normalised(rcTriangle);
    mcd.right += 1;
    mcd.bottom += 1;
    AddShadowToRect(mcd);
    CRect uml = Normalised(rcNote);
    uml.InflateRect(1, 1);
    CRect mld = mcd;
    mld.InflateRect(1, 1);
    // Two entries per presentation, in the order MCD, UML, MLD; CDrawEntiteUML::CalcRects indexes
    // its set in the same way.
    rects = {mcd, mcd, uml, uml, mld, mld};
}

bool CDrawHeritage::AcceptsLinkedSelection(ViewContext*, CDrawObj* origin, CDrawObj* from)
{
    return !origin || !from;
}

int CDrawHeritage::DistanceTo(const CPoint& point, ViewContext*) { return SquaredDistanceToBox(point, rcTriangle); }

CPoint CDrawHeritage::GetCentre(ViewContext*)
{
    // The centre is snapped to the grid, so it can differ slightly from the box's true middle.
    return SnapPointToGrid(m_pDoc, CPoint((rcTriangle.left + rcTriangle.right) / 2, (rcTriangle.top + rcTriangle.bottom) / 2));
}

int CDrawHeritage::CalcSize(ViewContext*, int, TextAlignments&, TextAnchors& anchors, CDrawObj*)
{
    const int cx = (rcTriangle.left + rcTriangle.right) / 2;
    const int cy = (rcTriangle.top + rcTriangle.bottom) / 2;
    // The label sits a little below the centre inside the triangle, at the centre of the
    // note in UML.
    const CPoint mcd(cx, std::min(cy + 5, rcTriangle.bottom));
    const CPoint uml(cx, std::min(cy, rcTriangle.bottom));
    const CPoint mld(cx, cy);
    anchors = {mcd, uml, mld, mcd, uml, mld};
    return 0;
}

// The node goes only when no other element is named in the request.
bool CDrawHeritage::MustBeRemovedWith(ViewContext*, CDrawObj*, CDrawObj* other) { return other == nullptr; }

int CDrawHeritage::GetType() const { return DrawType::Heritage; }

// ---- Labels and names -------------------------------------------------------------------

QString CDrawHeritage::GetShortLabel(CUnParametre* item)
{
    if (!item)
        return QString();
    // Any other value, HERITAGE_AUCUNE included, gives an empty label.
    switch (item->nTypeContrainte) {
    case HERITAGE_X: return QStringLiteral("X");
    case HERITAGE_T: return QStringLiteral("T");
    case HERITAGE_XT: return QStringLiteral("XT");
    default: return QString();
    }
}

QString CDrawHeritage::GetLabel(CUnParametre* item, int&)
{
    if (!item)
        return QString();
    switch (item->nTypeContrainte) {
    case HERITAGE_X: return QStringLiteral("Exclusivité");
    case HERITAGE_T: return QStringLiteral("Totalité");
    case HERITAGE_XT: return QStringLiteral("Partition");
    default: return QString();
    }
}

QString CDrawHeritage::GetAltLabel(CUnParametre*, int&) { return QString(); }

QString CDrawHeritage::GetAttributeSqlType(CUnParametre* attribute)
{
    return attribute ? AttributeSqlType(m_pDoc, *attribute, false) : QString();
}

QString CDrawHeritage::GetAttributeTypeText(CUnParametre* attribute) { return GetAttributeSqlType(attribute); }
QString CDrawHeritage::FormatAttribute(CUnParametre* attribute) { return GetAttributeSqlType(attribute); }

QString CDrawHeritage::GetAttributeDisplayName(CUnParametre* attribute)
{
    return GetAttributeDisplayName(attribute, QString(), QString(), false);
}

// The name comes from the first of three sources: the role when renaming, then the mask, then the
// attribute's own name. Only the mask adds the role as a suffix: attribute "id", mask "[FK]_ref"
// and role "chef" give "id_ref_chef". The result then goes through MakeSqlName whatever its
// source.
QString CDrawHeritage::GetAttributeDisplayName(CUnParametre* attribute, const QString& mask, const QString& role,
                                               bool rename)
{
    if (!attribute)
        return QString();
    QString name;
    if (rename && !role.isEmpty()) {
        name = role;
    } else if (!mask.trimmed().isEmpty()) {
        // A mask of blanks counts as none.
        name = mask;
        // [Classe] is removed before the attribute name goes in, so a name that contains that text
        // itself is left whole.
        name = ReplaceNoCase(name, QStringLiteral("[Classe]"), QString());
        name = ReplaceNoCase(name, QStringLiteral("[FK]"), attribute->strNom);
        if (!role.isEmpty())
            name += QLatin1Char('_') + role;
    } else {
        name = attribute->strNom;
    }
    const int stripAccents = m_pDoc ? m_pDoc->m_settings.SuppressionAccents : 0;
    return MakeSqlName(name, 0, stripAccents, 1, MaskingCharacters(m_pDoc));
}

QString CDrawHeritage::GetLogicalTitle(int) { return FirstTitleLineSqlName(this); }

// ---- Model rules ------------------------------------------------------------------------

bool CDrawHeritage::Validate(CDrawObj* other)
{
    if (!other)
        return false;
    if (other->m_nKind == DrawKind::Entite) {
        ObjectList links;
        GetLiensEntites(links);
        // An entity may be linked to the node once only, whether as super-type or as sub-type.
        for (CDrawObj* l : links)
            if (static_cast<CDrawArcHeritage*>(l)->GetEntite() == other)
                return false;
        return true;
    }
    // Besides entities, only a rule can be linked.
    return other->GetType() == DrawType::Regle;
}

void CDrawHeritage::BuildParameters()
{
    // An existing record is kept, so calling this again changes nothing.
    if (!m_pCorps || !m_pCorps->lstParametres.isEmpty())
        return;
    auto* record = new CUnParametre;
    record->nTypeContrainte = HERITAGE_XT;
    m_pCorps->lstParametres.append(record);
    // The type may have been cached while the list was empty, so it is dropped.
    typeCache.Reset();
}

void CDrawHeritage::UpdateDerived(ViewContext*)
{
    // Works only with the migration option on: the super-type's attributes are copied down into
    // each sub-type, and the super-type, this node and the links are marked as chained.
    if (!bMigration || !m_pDoc)
        return;
    CDrawArcHeritage* lienSurtype = GetLienSurtype();
    auto* surtype = lienSurtype ? dynamic_cast<CDrawEntite*>(lienSurtype->GetEntite()) : nullptr;
    if (!surtype)
        return;
    // A super-type that takes part in an association, a CIF or a constraint keeps its table.
    ObjectList surtypeLinks;
    surtype->GetLiens(surtypeLinks);
    // All links are examined before anything is marked, so a super-type that keeps its table
    // leaves the model untouched.
    for (const CDrawObj* l : surtypeLinks)
        if (l->GetType() & (DrawType::Arc | DrawType::ArcCif | DrawType::ArcContrainte))
            return;

    for (CDrawObj* l : surtypeLinks)
        l->MarkChain(1);
    // For this node the mark is what makes IsInLogicalModel return false.
    m_bChaine = 1;
    surtype->m_bChaine = 1;

    ObjectList links;
    GetLiensEntites(links);
    for (CDrawObj* l : links) {
        auto* arc = static_cast<CDrawArcHeritage*>(l);
        arc->MarkChain(1);
        arc->RefreshSurtypeFlags();
        if (arc->IsSurtype())
            continue;
        CDrawObj* sousType = arc->GetEntite();
        if (!sousType || !sousType->m_pCorps || !surtype->m_pCorps)
            continue;
        const bool identifiant = HasOwnIdentifier(sousType);
        // The list depends on the sub-type's own identifier. Take a super-type with identifier
        // "id" and attribute "nom": a sub-type without an identifier receives both in
        // lstAvantHerite, "id" still identifying; one that has its own receives them in
        // lstApresHerite, "id" being unique only.
        CPtrListParametre& target = identifiant ? sousType->m_pCorps->lstApresHerite : sousType->m_pCorps->lstAvantHerite;
        for (const CUnParametre* attribute : surtype->m_pCorps->lstParametres) {
            if (!attribute)
                continue;
            // Each sub-type gets its own copy, so the flags changed below do not touch the
            // super-type's attribute.
            auto* copy = new CUnParametre(*attribute);
            // The sub-type keeps its own identifier: the super-type's becomes a unique column.
            if (identifiant && copy->bIdentifiant) {
                copy->bIdentifiant = 0;
                copy->bUnique = 1;
            }
            target.append(copy);
        }
    }
}

void CDrawHeritage::UpdateAssociationClass(ViewContext*, bool uml, bool mld)
{
    if ((!uml && !mld) || !m_pDoc)
        return;
    CDrawEntite* surtype = GetSurtype();
    if (!surtype)
        return;
    const bool contrainte = GetTypeContrainte() != HERITAGE_AUCUNE;
    ObjectList links;
    GetLiensEntites(links);
    for (CDrawObj* l : links) {
        auto* arc = static_cast<CDrawArcHeritage*>(l);
        if (arc->IsSurtype())
            continue;
        CDrawObj* sousType = arc->GetEntite();
        if (!sousType)
            continue;
        CDrawArcHeritageUML* g2 = nullptr;
        // Each sub-type gets a generalisation pair to the super-type and, when a constraint is
        // set, a second pair to this node, where the note is drawn.
        CDrawArcHeritageUML* g1 = NewUmlPair(m_pDoc, sousType, surtype, &g2);
        CDrawArcHeritageUML* n1 = nullptr;
        if (contrainte) {
            CDrawArcHeritageUML* n2 = nullptr;
            n1 = NewUmlPair(m_pDoc, sousType, this, &n2);
        }
        // The half at the super-type's end points to the first half of the constraint pair, or to
        // null without a constraint.
        g2->pCompagnon = n1;
        // The new segments take over the node's chain mark, so UpdateDerived has to have set it
        // before this runs.
        g1->MarkChain(m_bChaine);
        if (n1)
            n1->MarkChain(m_bChaine);
    }
}

// ---- Export scaling ---------------------------------------------------------------------

void CDrawHeritage::SavePenWidths()
{
    CDrawObj::SavePenWidths();
    // ScalePenWidths overwrites the boxes, so they are saved first. Restoring these copies gives
    // back the exact coordinates, which dividing by the factor might not because of rounding.
    rcTriangleSauve = rcTriangle;
    rcNoteSauve = rcNote;
}

void CDrawHeritage::RestorePenWidths()
{
    CDrawObj::RestorePenWidths();
    rcTriangle = rcTriangleSauve;
    rcNote = rcNoteSauve;
    ResetBoxLayout(*this);
}

void CDrawHeritage::ScalePenWidths(double factor)
{
    CDrawObj::ScalePenWidths(factor);
    for (CRect* r : {&rcTriangle, &rcNote})
        *r = ScaleSize(*r, factor);
    ResetBoxLayout(*this);
}

// ---- Views, caches, generation ----------------------------------------------------------

bool CDrawHeritage::IsInLogicalModel() { return m_bChaine == 0; }

void CDrawHeritage::UpdateViewMembership()
{
    // All bits start set and are only ever cleared, so a node without links belongs to every view.
    std::uint32_t mask = 0xFFFFFFFFu;
    ObjectList links;
    GetLiensEntites(links);
    if (!links.isEmpty()) {
        // Views are numbered from 1 and use the bit of their number. The limit of 31 keeps the
        // shift within the 32-bit mask; bit 0 is never cleared.
        const int views = m_pDoc ? std::min(m_pDoc->m_nVueMax, 31) : 0;
        for (int i = 1; i <= views; ++i) {
            const std::uint32_t bit = std::uint32_t(1) << i;
            bool surtypes = true;
            bool sousType = false;
            for (CDrawObj* l : links) {
                auto* arc = static_cast<CDrawArcHeritage*>(l);
                const CDrawObj* entity = arc->GetEntite();
                const bool member = entity && (std::uint32_t(entity->m_nMasqueVues) & bit);
                arc->RefreshSurtypeFlags();
                if (arc->IsSurtype())
                    surtypes = surtypes && member;
                else
                    sousType = sousType || member;
            }
            // A view keeps the node if it shows every super-type and at least one sub-type. If
            // view 2 has the super-type and one of two sub-types, its bit 4 stays; if view 3 has
            // the super-type alone, its bit 8 is cleared.
            if (!(surtypes && sousType))
                mask &= ~bit;
        }
    }
    m_nMasqueVues = int(mask);

    // The node is derived only when it has links and each of them leads to a derived entity; one
    // ordinary entity is enough to make it ordinary.
    bool external = !links.isEmpty();
    for (CDrawObj* l : links) {
        CDrawObj* entity = static_cast<CDrawArcHeritage*>(l)->GetEntite();
        if (!entity || !entity->IsDerived())
            external = false;
    }
    m_bDerive = external ? 1 : 0;
}

void CDrawHeritage::InvalidateCaches()
{
    // Both results depend on data changed elsewhere, the links and the body's first record, so
    // they are dropped together and computed again on the next request.
    cacheLiensEntites.Reset();
    typeCache.Reset();
}
