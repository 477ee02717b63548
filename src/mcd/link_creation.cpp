/*
 * Builds chains of nodes in the document from a finished gesture: a link between two elements, or
 * a free line or arrow. For a link, the kinds of the two ends first decide whether they may be
 * joined, then which class the nodes get. The nodes are added to the document, chained and
 * registered before the head is named and typed, because the typing counts the links already
 * attached to an end. Points are used as given, so a caller wanting them on the grid passes them
 * through SnapToolPoint first.
 */
#include "mcd/link_creation.h"

#include <vector>

#include "mcd/draw_cif.h"
#include "mcd/draw_heritage.h"
#include "mcd/new_elements.h"
#include "model/draw_kinds.h"
#include "model/element_geometry.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_arc_cif.h"
#include "mcd/draw_arc_heritage.h"
#include "shapes/draw_fleche.h"
#include "shapes/draw_trait.h"
#include "mcd/link_breaking.h"

namespace {

using namespace DrawKind;

// Kinds are bit flags, so one AND with this mask tells whether either end of a link is an
// illustration.
constexpr int kIllustrationKinds = Image | Titre | Rectangle | Ellipse;

// The new link's last node becomes the selection, with what it propagates.
void SelectAlone(ViewContext* view, CDrawObj* element)
{
    // Without a window the chain is still built; only the selection is skipped.
    if (!view)
        return;
    view->ClearSelectionLists();
    view->m_lstSelection.append(element);
    element->SelectWithLinked(view, nullptr);
    view->InvalidateAllElements();
}

// Lists kept by elements go stale once links change. CreateLink calls this after chaining, so that
// the counts below see the new link, and again once the head is typed.
void DropCaches(CZizarirDoc& doc)
{
    for (CDrawObj* e : doc.m_objets)
        e->InvalidateCaches();
}

// Chains `nodes` in order and registers each with its neighbours and owner.
template <typename Node>
void ChainNodes(const std::vector<Node*>& nodes)
{
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        nodes[i - 1]->SetNext(nodes[i]);
        nodes[i]->SetPrevious(nodes[i - 1]);
    }
    // A second loop, so that each node already has both its neighbours when it registers.
    for (Node* n : nodes)
        n->RegisterLinks(true);
}

// The element, among the two ends, of a stored kind (the start first).
CDrawObj* EndOfKind(CDrawObj* from, CDrawObj* to, int kind)
{
    return from->m_nKind == kind ? from : (to->m_nKind == kind ? to : nullptr);
}

} // namespace

// The table is symmetric: if kind A accepts kind B, B accepts A. CreateLink tests it from the
// start element only, so a new kind must be entered on both sides. An unlisted kind gets 0 and can
// start no link.
int LinkEndMask(int startKind, bool entityPair)
{
    switch (startKind) {
    case Relation: return Entite | Image | Cif | Titre | Contrainte | Regle | Rectangle | Ellipse;
    case Entite:
        return Relation | Image | Cif | Titre | Heritage | Contrainte | Regle | Rectangle | Ellipse
            | (entityPair ? Entite : 0);
    case Image:
    case Titre:
    case Rectangle:
    case Ellipse: return Relation | Entite | Image | Titre | Regle | Rectangle | Ellipse;
    case Cif:
    case Contrainte: return Relation | Entite | Regle;
    case Heritage: return Entite | Regle;
    case Regle: return Relation | Entite | Image | Cif | Titre | Heritage | Contrainte | Regle | Rectangle | Ellipse;
    default: return 0;
    }
}

LinkClassChoice ChooseLinkClass(int startKind, int endKind)
{
    // Merging both kinds makes the result independent of the drawing direction. The order of the
    // tests is then a priority: a rule joined to an image gives ArcObjetLibre, a rule joined to an
    // inheritance node gives ArcRegle, and an entity joined to an association falls through to
    // Arc.
    const int both = startKind | endKind;
    if (both & kIllustrationKinds)
        return {ArcObjetLibre, QStringLiteral("A_F"), QString()};
    if (both & Regle)
        return {ArcRegle, QStringLiteral("A_R"), QString()};
    if (both & Heritage)
        return {ArcHeritage, QStringLiteral("A_H"), QString()};
    if (both & Contrainte)
        return {ArcContrainte, QStringLiteral("A_C"), QString()};
    if (both & Cif)
        return {ArcCif, QStringLiteral("A_F"), QString()};
    return {Arc, QStringLiteral("Lien"), QStringLiteral("2")};
}

CPoint SnapToolPoint(const CZizarirDoc& doc, CPoint point) { return SnapPointToGrid(&doc, point); }

CDrawArc* CreateLink(CZizarirDoc& doc, ViewContext* view, CDrawObj* from, CPoint fromPoint, CDrawObj* to,
                     CPoint toPoint, const QList<CPoint>& bends)
{
    // Each refusal comes before the first node is made, which is what leaves the document
    // untouched. Both elements are asked, since either may refuse the other.
    if (!from || !to || from == to || !(LinkEndMask(from->m_nKind, true) & to->m_nKind) || !from->Validate(to)
        || !to->Validate(from))
        return nullptr;
    const LinkClassChoice choice = ChooseLinkClass(from->m_nKind, to->m_nKind);

    std::vector<CDrawArc*> nodes;
    // Adds one node to the document and to the chain. A null owner makes a free bend; otherwise
    // the owner completes the attachment from the point. Two bends thus give four nodes, of which
    // only the first and last have an owner.
    auto add = [&](CDrawObj* owner, CPoint point) {
        CDrawArc* node = MakeLinkNode(&doc, choice.kind);
        doc.AddObject(node);
        node->rattach.pt = point;
        if (owner) {
            node->SetOwner(owner);
            node->rattach.nAncre = 1;
            owner->InitLinkAnchor(point, node->rattach);
        }
        nodes.push_back(node);
    };
    add(from, fromPoint);
    for (const CPoint& bend : bends)
        add(nullptr, bend);
    add(to, toPoint);
    ChainNodes(nodes);
    DropCaches(doc);

    CDrawArc* head = nodes.front();
    QString name = choice.baseName;
    InitNewObject(view, head, name, choice.text);
    head->BuildParameters();

    // The static casts below are unchecked: they hold only while MakeLinkNode makes, for each
    // kind, the class cast to here.
    switch (choice.kind) {
    case ArcHeritage:
        if (auto* node = dynamic_cast<CDrawHeritage*>(EndOfKind(from, to, Heritage))) {
            ObjectList links;
            node->GetLiensEntites(links);
            // The new link is already registered, so a count of 1 means it is the node's first;
            // with a second link the count is 2 and the flag is false.
            static_cast<CDrawArcHeritage*>(head)->SetSurtype(links.size() == 1);
        }
        break;
    case ArcContrainte:
        if (CDrawObj* constraint = EndOfKind(from, to, Contrainte)) {
            // Heads of the constraint's links that reach an association.
            ObjectList heads;
            for (CDrawObj* linked : constraint->m_liens) {
                auto* link = dynamic_cast<CDrawArc*>(linked);
                // A link can be met through more than one of its nodes, so it is counted by its
                // head, once. Two links reaching associations give two heads, and the new one is
                // then not the target.
                if (link && (link->GetType() & DrawType::ArcContrainte) && link->GetRelation()
                    && !heads.contains(link->GetHead()))
                    heads.append(link->GetHead());
            }
            static_cast<CDrawArcCible*>(head)->SetCible(heads.size() == 1);
        }
        break;
    case ArcCif:
        if (auto* cif = dynamic_cast<CDrawCif*>(EndOfKind(from, to, Cif))) {
            ObjectList links;
            cif->GetLiensEntites(links);
            auto* link = static_cast<CDrawArcCif*>(head);
            // As for inheritance, only the first link becomes the target. This is set before
            // CheckRole runs on the link.
            link->SetCible(links.size() == 1);
            QString role;
            bool alreadyUsed = false;
            bool notARole = false;
            link->CheckRole(true, role, alreadyUsed, notARole);
        }
        break;
    default:
        break;
    }
    DropCaches(doc);
    SelectAlone(view, nodes.back());
    doc.SetModifiedFlag();
    // The head is returned although the tail is the selected node: the name and the typed settings
    // are on the head.
    return head;
}

CDrawTrait* CreatePolyline(CZizarirDoc& doc, ViewContext* view, int kind, const QList<CPoint>& points)
{
    if (points.size() < 2)
        return nullptr;
    std::vector<CDrawTrait*> nodes;
    for (const CPoint& p : points) {
        // Any kind other than Fleche makes a plain line. The vertices have no owner, hence the
        // zero anchor.
        CDrawTrait* vertex = kind == Fleche ? new CDrawFleche(&doc) : new CDrawTrait(&doc);
        doc.AddObject(vertex);
        vertex->rattach.nAncre = 0;
        vertex->rattach.pt = p;
        nodes.push_back(vertex);
    }
    ChainNodes(nodes);
    CDrawTrait* head = nodes.front();
    QString name = kind == Fleche ? QStringLiteral("Flèche") : QStringLiteral("Trait");
    InitNewObject(view, head, name, QString());
    SelectAlone(view, nodes.back());
    return head;
}
