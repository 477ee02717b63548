// Elements made by program through the creation tools' own gesture, and the transformation
// of associations into entities built on them.
#include <QStringList>

#include <algorithm>

#include "common/geometry_helpers.h"
#include "common/text_helpers.h"
#include "mcd/clear_placement.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "mcd/association_tables.h"
#include "model/draw_kinds.h"
#include "model/draw_obj.h"
#include "model/draw_texte.h"
#include "model/services/document_services.h"
#include "model/services/user_prompt.h"
#include "model/un_parametre.h"
#include "model/zizarir_doc.h"
#include "mcd/draw_arc.h"
#include "mcd/draw_arc_cif.h"
#include "mcd/link_creation.h"
#include "view/illustration_tools.h"
#include "view/tools.h"
#include "view/view_tools.h"
#include "view/zizarir_view.h"

namespace {

// Creates diagram elements by playing a mouse press, move and release on the creation tools, and
// turns selected associations into entities with the same helpers. CreateBox plays the gesture and
// hands back the new element; its callers set texts and recalculate, while links go through
// ::CreateLink. For an association that qualifies, TransformAssociations creates an entity, places
// new associations between it and the entities at the old legs, links them on both sides, then
// removes the old association. The gesture state in Tools() is shared with interactive use, so
// CreateBox clears it before and after. Its points are device points.
int TypeOf(const CDrawObj* e) { return DrawTypeFromKind(e->m_nKind); }

// The first cardinality item of a leg's head, or null.
CUnParametre* CardinalityOf(CDrawObj* leg)
{
    // A link keeps its texts on its head segment, so any segment of a leg leads to the same
    // cardinality. An element that is not an arc is searched directly.
    auto* arc = dynamic_cast<CDrawArc*>(leg);
    CDrawObj* head = arc ? arc->GetHead() : leg;
    CDrawTexte* body = head ? head->GetBodyText() : nullptr;
    if (!body)
        return nullptr;
    for (CUnParametre* p : body->lstParametres)
        if (p && p->nGenre == PARAM_CARDINALITE)
            return p;
    return nullptr;
}

QString FirstTitleLine(const CDrawObj* e)
{
    // A null element, a missing title and a title without lines all give an empty string, so
    // callers need no check of their own.
    return e && e->m_pTitre && !e->m_pTitre->lstLignes.isEmpty() ? e->m_pTitre->lstLignes.first() : QString();
}

// Copies the title, body and comment of `from` into those of `to`.
void CopyTexts(CDrawObj* from, CDrawObj* to)
{
    CloneList list;
    CDrawTexte* source[] = {from->m_pTitre, from->m_pCorps, from->m_pCommentaire};
    CDrawTexte* target[] = {to->m_pTitre, to->m_pCorps, to->m_pCommentaire};
    // A text is copied only when both elements have it; otherwise the target keeps what its tool
    // gave it.
    for (int i = 0; i < 3; ++i)
        if (source[i] && target[i])
            source[i]->CopyTo(target[i], list);
}

// The name of the association joining the new entity to `other`: the first letter of the
// transformed association's name, an underscore and the shortest start of the other
// entity's name that this command has not used yet ("A_C", then "A_Ca").
QString LegAssociationName(const QString& name, const QString& other, QStringList& used)
{
    // With name "Achat" and other "Client", the candidates are "A_C", "A_Cl", "A_Cli" and so on,
    // compared without regard to case. If all are taken, the longest one is returned anyway, and
    // CreateRelation still passes it through MakeUniqueName. An empty other name gives the bare
    // first letter.
    const QString prefix = name.left(1);
    QString candidate = prefix;
    for (qsizetype n = 1; n <= other.size(); ++n) {
        candidate = prefix + QLatin1Char('_') + other.left(n);
        bool taken = false;
        for (const QString& u : used)
            taken = taken || ToLowerCase(u) == ToLowerCase(candidate);
        if (!taken)
            break;
    }
    used.append(candidate);
    return candidate;
}

// A created element takes the given text as its title; an empty text keeps the tool's own name.
void SetTitle(CDrawObj* element, const QString& text)
{
    if (element && element->m_pTitre && !text.isEmpty())
        element->m_pTitre->lstLignes = SplitLines(text);
}

} // namespace

// Returns the element the tool created, or null if the press produced nothing of the requested
// type. m_bCreationProgrammee stays set for the whole gesture. Callers that want a point rather
// than a box pass the same point twice.
CDrawObj* CZizarirView::CreateBox(CToolBase& tool, int type, CPoint start, CPoint end)
{
    CZizarirDoc* doc = m_pDoc;
    if (!doc)
        return nullptr;
    m_bCreationProgrammee = true;
    // Cleared first, so that an element found in the gesture after the press comes from this press
    // and not from an earlier one.
    Tools().gesture.selectMode = SELECT_NONE;
    Tools().gesture.element = nullptr;
    tool.OnLButtonDown(this, {}, start);
    // The press made the element the only one selected and left the select tool resizing it.
    CDrawObj* created = nullptr;
    // All the conditions are needed: the resize mode shows that the press ended in a creation, the
    // type rules out another element, and the selection confirms that the element is the one just
    // made.
    if (Tools().gesture.selectMode == SELECT_SIZE && Tools().gesture.element && TypeOf(Tools().gesture.element) == type
        && m_lstSelection.contains(Tools().gesture.element))
        created = Tools().gesture.element;
    if (created)
        Tools().Select().OnMouseMove(this, {}, end);
    // The release is played even when nothing was created, so the select tool is not left in the
    // middle of a gesture.
    Tools().Select().ptDown = end;
    Tools().Select().OnLButtonUp(this, {}, end);
    Tools().gesture.selectMode = SELECT_NONE;
    Tools().gesture.element = nullptr;
    m_bCreationProgrammee = false;
    return created;
}

CDrawObj* CZizarirView::CreateTitre(CPoint start, CPoint end, const QString& text)
{
    CToolIllustration tool(DrawType::Titre, 13066);
    tool.bNotify = 0;
    CDrawObj* block = CreateBox(tool, DrawType::Titre, start, end);
    SetTitle(block, text);
    RecalcObjects();
    return block;
}

CDrawObj* CZizarirView::CreateEntite(CPoint start, CPoint end, CDrawObj* model, const QString& name)
{
    CToolEntite tool;
    tool.bNotify = 0;
    CDrawObj* entity = CreateBox(tool, DrawType::Entite, start, end);
    // The model's texts come first and the name after them: a given name replaces the copied
    // title, and an empty one leaves it in place. MakeUniqueName runs last, on the final title.
    if (entity && model)
        CopyTexts(model, entity);
    SetTitle(entity, name);
    if (entity)
        MakeUniqueName(entity);
    RecalcObjects();
    return entity;
}

CDrawObj* CZizarirView::CreateRelation(CPoint point, const QString& name)
{
    CToolRelation tool;
    tool.bNotify = 0;
    CDrawObj* relation = CreateBox(tool, DrawType::Relation, point, point);
    SetTitle(relation, name);
    if (relation)
        MakeUniqueName(relation);
    RecalcObjects();
    return relation;
}

CDrawObj* CZizarirView::CreateCif(CPoint point, const QString& name)
{
    CToolCif tool;
    tool.bNotify = 0;
    CDrawObj* cif = CreateBox(tool, DrawType::Cif, point, point);
    SetTitle(cif, name);
    RecalcObjects();
    return cif;
}

// Links two elements and returns the head segment, which carries the texts. When a model link is
// given, its head's texts are copied, so the new link takes over its cardinality. Null if an end
// is missing or the link could not be made.
CDrawObj* CZizarirView::CreateLien(CDrawObj* a, CDrawObj* b, CDrawObj* model)
{
    CZizarirDoc* doc = m_pDoc;
    if (!doc || !a || !b)
        return nullptr;
    // Each end leaves its element towards the other one's centre, as a drawn link does.
    CDrawArc* head = ::CreateLink(*doc, this, a, b->GetCentre(this), b, a->GetCentre(this), {});
    if (head && model) {
        auto* modelArc = dynamic_cast<CDrawArc*>(model);
        CopyTexts(modelArc ? modelArc->GetHead() : model, head);
    }
    RecalcObjects();
    return head;
}

// A CIF can be linked only to an association or an entity; any other target gives null before
// anything is created.
CDrawObj* CZizarirView::CreateLienCif(CDrawObj* cif, CDrawObj* target)
{
    CZizarirDoc* doc = m_pDoc;
    if (!doc || !cif || !target || !(TypeOf(target) == DrawType::Relation || TypeOf(target) == DrawType::Entite))
        return nullptr;
    CDrawArc* head = ::CreateLink(*doc, this, cif, target->GetCentre(this), target, cif->GetCentre(this), {});
    RecalcObjects();
    return head;
}

void CZizarirView::TransformAssociations()
{
    CZizarirDoc* doc = m_pDoc;
    if (!doc)
        return;
    // The associations are gathered before the selection is cleared, since the loop below creates
    // and removes elements and each creation changes the selection.
    QList<CDrawRelation*> associations;
    for (CDrawObj* e : m_lstSelection)
        if (TypeOf(e) == DrawType::Relation)
            if (auto* r = dynamic_cast<CDrawRelation*>(e); r && !associations.contains(r))
                associations.append(r);
    Select(nullptr, false, false, true);

    // Shared by the whole command, so two associations transformed together do not get the same
    // short names for their new neighbours.
    QStringList used;
    QStringList refused;
    bool changed = false;
    // Caches are dropped on all objects before any is measured, because the measure of one element
    // may depend on another.
    const auto refresh = [&] {
        for (CDrawObj* e : doc->m_objets)
            e->InvalidateCaches();
        doc->MeasureAgain(doc->m_objets, this);
    };

    for (CDrawRelation* a : associations) {
        // Removing an earlier association may have taken this one out of the document, so
        // membership is checked before the pointer is used.
        if (!doc->Contains(a))
            continue;
        ObjectList legs;
        a->GetLiens(legs);
        // Only an association that yields a table of its own can become an entity.
        bool qualifies = legs.size() >= 2;
        // A leg without a cardinality disqualifies the association outright. Otherwise either
        // bTableCorrespondance is set or every leg must be above CARD_1_1, a test that relies on
        // the order of the cardinality constants. With legs 0,n and 1,1 and no
        // bTableCorrespondance, the association is refused.
        if (qualifies) {
            bool allMany = true;
            for (CDrawObj* leg : legs) {
                const CUnParametre* card = CardinalityOf(leg);
                if (!card) {
                    qualifies = false;
                    break;
                }
                allMany = allMany && card->nCardinalite > CARD_1_1;
            }
            qualifies = qualifies && (a->bTableCorrespondance || allMany);
        }
        if (!qualifies) {
            refused.append(FirstTitleLine(a));
            refresh();
            continue;
        }

        // Grid snapping is off while the elements are placed, so that positions are computed from
        // exact boxes. It is put back at the end of each pass, after which the new elements are
        // snapped.
        const int snap = doc->m_bMagnetisme;
        doc->m_bMagnetisme = 0;
        // The box is rebuilt from the centre and half sizes: centre (200, 100) with halves 40 and
        // 20 gives (160, 80) to (240, 120). It is then converted to device points, which the
        // creation gesture expects.
        CRect box(a->ptCentre.x - a->nDemiLargeur, a->ptCentre.y - a->nDemiHauteur, a->ptCentre.x + a->nDemiLargeur,
                  a->ptCentre.y + a->nDemiHauteur);
        box = LPtoDP(box);
        box.NormalizeRect();
        const QString name = FirstTitleLine(a);
        // The association gives its name up so that the new entity can take it unchanged.
        const QStringList titleLines = a->m_pTitre ? a->m_pTitre->lstLignes : QStringList();
        // "Achat" becomes "Achat___" for the time being. Without this, MakeUniqueName would find
        // the name already in use. The full title is kept aside to be restored if no entity can be
        // made.
        if (a->m_pTitre)
            a->m_pTitre->lstLignes = QStringList{name + QStringLiteral("___")};
        ObjectList cifs;
        a->GetCifsValides(cifs);
        CDrawObj* firstCif = cifs.value(0);

        QList<CDrawObj*> created;
        auto* entity = dynamic_cast<CDrawEntite*>(CreateEntite(box.TopLeft(), box.BottomRight(), a, name));
        if (!entity) {
            if (a->m_pTitre)
                a->m_pTitre->lstLignes = titleLines;
            refused.append(name);
        } else {
            created.append(entity);
            // The entity takes the room its texts need before the associations are placed
            // round it, centred where the association was: growing later, it would cover
            // their labels.
            entity->OnDisplayChanged(this, 0);
            const CPoint middle = entity->m_rcEntite.CenterPoint();
            entity->MoveBy(CSize(a->ptCentre.x - middle.x, a->ptCentre.y - middle.y), this);
            CRect entityBox = entity->m_rcEntite;
            entityBox.right += 1;
            entityBox.bottom += 1;
            entityBox = LPtoDP(entityBox);
            entityBox.NormalizeRect();
            const CPoint entityCentre = entityBox.CenterPoint();
            for (CDrawObj* leg : legs) {
                auto* arc = dynamic_cast<CDrawArc*>(leg);
                // Only legs that lead to an entity get a new association; the others are passed
                // over.
                auto* other = arc ? dynamic_cast<CDrawEntite*>(arc->GetEntite()) : nullptr;
                if (!other)
                    continue;
                MldPatte patte;
                patte.leg = arc;
                patte.entity = other;
                patte.cif = firstCif;
                patte.legs = &legs;
                // The old association and its legs must still be intact here, as they are the
                // input for patte.inKey, which is read further down.
                FillPatteMld(*a, patte);

                CRect otherBox = other->m_rcEntite;
                otherBox.right += 1;
                otherBox.bottom += 1;
                otherBox = LPtoDP(otherBox);
                otherBox.NormalizeRect();
                const CPoint otherCentre = otherBox.CenterPoint();
                CPoint onOther, onEntity;
                CPoint position;
                // The new association goes halfway between the facing borders, not the centres, so
                // a large entity does not push it off the visible gap. With borders crossed at x =
                // 100 and x = 300 it lands at x = 200.
                if (ClipSegmentToRect(otherCentre, entityCentre, otherBox, onOther)
                    && ClipSegmentToRect(onOther, entityCentre, entityBox, onEntity))
                    position = CPoint((onOther.x + onEntity.x) / 2, (onOther.y + onEntity.y) / 2);
                else // boxes overlapping too much for both borders to be crossed
                    position = CPoint((otherCentre.x + entityCentre.x) / 2, (otherCentre.y + entityCentre.y) / 2);

                CDrawObj* relation = CreateRelation(position, LegAssociationName(name, FirstTitleLine(other), used));
                if (!relation)
                    continue;
                // Off the shapes around it where there is room between the two entities, so
                // that their labels show.
                {
                    const CPoint p = other->GetCentre(this), q = entity->GetCentre(this);
                    const CRect between(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
                    MoveToClearPlace(*doc, this, relation, {a}, CLEAR_PLACEMENT_MARGIN, between);
                }
                created.append(relation);
                // The other entity's link copies the texts of the old leg and so keeps its
                // cardinality. The new entity's link has no model and gets its cardinality below.
                CDrawObj* kept = CreateLien(other, relation, arc);
                CDrawObj* own = CreateLien(entity, relation, nullptr);
                if (!kept || !own)
                    continue;
                const CUnParametre* former = CardinalityOf(arc);
                const bool formerMany = former && (former->nCardinalite == CARD_0_N || former->nCardinalite == CARD_1_N);
                // The new entity's leg is 1,1, and this decides whether it is also a relative
                // identifier. Where bTableCorrespondance is set and the old leg was 0,n or 1,n, it
                // is not; in the other cases patte.inKey decides.
                const int relative = a->bTableCorrespondance && formerMany ? 0 : patte.inKey;
                if (CDrawTexte* body = own->GetBodyText()) {
                    for (CUnParametre* p : body->lstParametres) {
                        if (p && p->nGenre == PARAM_CARDINALITE) {
                            p->nCardinalite = CARD_1_1;
                            p->bIdentifiantRelatif = relative;
                        }
                    }
                }
                changed = true;
            }
            ObjectList cifLinks;
            // The CIF links are read while the association still exists. Several links can share
            // one CIF, so each CIF is collected once, and Contains is checked again because one
            // removal may take others with it.
            a->GetLiensCif(cifLinks);
            QList<CDrawObj*> ownCifs;
            for (CDrawObj* link : cifLinks)
                if (auto* cifLink = dynamic_cast<CDrawArcCif*>(link); cifLink && cifLink->GetCif()
                    && !ownCifs.contains(cifLink->GetCif()))
                    ownCifs.append(cifLink->GetCif());
            for (CDrawObj* cif : ownCifs)
                if (doc->Contains(cif))
                    doc->RemoveObject(this, cif, true);
            // The association goes last, since its legs served as models for the new links until
            // now.
            doc->RemoveObject(this, a, true);
            changed = true;
        }

        doc->m_bMagnetisme = snap;
        if (snap) {
            // An entity is snapped by its rectangle. An association has only its centre snapped,
            // through a rectangle of zero size.
            for (CDrawObj* e : created) {
                if (auto* en = dynamic_cast<CDrawEntite*>(e)) {
                    doc->SnapToGrid(en->m_rcEntite);
                } else if (auto* r = dynamic_cast<CDrawRelation*>(e)) {
                    CRect centre(r->ptCentre.x, r->ptCentre.y, r->ptCentre.x, r->ptCentre.y);
                    doc->SnapToGrid(centre);
                    r->ptCentre = centre.TopLeft();
                }
            }
        }
        refresh();
    }

    for (CDrawObj* e : doc->m_objets)
        e->InvalidateCaches();
    // One commit covers all the associations transformed, and none is requested when every one was
    // refused.
    if (changed) {
        RecalcObjects();
        doc->UpdateAllViews();
        m_pDoc->RequestCommit(CZizarirDoc::Commit::Regenerate);
    }
    // Refusals are gathered into a single message at the end, so the command does not stop at each
    // unsuitable association.
    if (!refused.isEmpty()) {
        for (QString& n : refused)
            n = QStringLiteral("« %1 »").arg(n);
        const QString text = refused.size() == 1
            ? QStringLiteral("L’association %1 ne peut pas être transformée en entité : seule une association d’au "
                             "moins deux pattes qui génère une table dans le MLD (pattes de cardinalité maximale n, "
                             "ou table de correspondance) peut l’être.")
                  .arg(refused.first())
            : QStringLiteral("Les associations %1 ne peuvent pas être transformées en entités : seule une association "
                             "d’au moins deux pattes qui génère une table dans le MLD (pattes de cardinalité maximale "
                             "n, ou table de correspondance) peut l’être.")
                  .arg(refused.join(QStringLiteral(", ")));
        if (UserPrompt* prompt = doc->Services().prompt)
            prompt->ShowMessage(text, UserPrompt::Icon::Warning);
    }
}
