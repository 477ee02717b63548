// The element base: its pens and brushes, copies, the shared drawing defaults, links and
// chains, and its colours.
#include "model/draw_obj.h"

#include <QBrush>
#include <QPen>

#include "common/constants.h"
#include "common/geometry_helpers.h"
#include "common/pen_helpers.h"
#include "model/draw_texte.h"
#include "model/removal_neighbours.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/draw_context.h"

namespace {

LOGPEN DefaultPen(int width)
{
    LOGPEN pen;
    pen.lopnStyle = PS_INSIDEFRAME;
    pen.lopnWidth = {width, width};
    pen.lopnColor = 0;
    return pen;
}

LOGBRUSH DefaultBrush()
{
    LOGBRUSH brush;
    brush.lbStyle = BS_SOLID;
    brush.lbColor = 0xC0C0C0;
    brush.lbHatch = 0;
    return brush;
}

} // namespace

// m_logpen, m_logbrush and m_logbrush2 are the working set: Draw() puts the resolved colours there
// and the pens and brushes are made from it. The MCD, UML and MLD sets keep the element's own
// colours for each presentation.
CDrawObj::CDrawObj(CZizarirDoc* doc, int kind)
    : m_nKind(kind)
    , m_pDoc(doc)
    , m_logpen(DefaultPen(1))
    , m_logpenMCD(DefaultPen(1))
    , m_logpenUML(DefaultPen(1))
    , m_logpenMLD(DefaultPen(1))
    , m_logbrush(DefaultBrush())
    , m_logbrush2(DefaultBrush())
    , m_logbrushMCD(DefaultBrush())
    , m_logbrush2MCD(DefaultBrush())
    , m_logbrushUML(DefaultBrush())
    , m_logbrush2UML(DefaultBrush())
    , m_logbrushMLD(DefaultBrush())
    , m_logbrush2MLD(DefaultBrush())
{
}

CDrawObj::CDrawObj()
    : CDrawObj(nullptr, 0)
{
    // All four pens start at width 0 here, against 1 for an element made with a document.
    // CopyBaseTo() overwrites them when the element is the target of a copy.
    m_logpen = m_logpenMCD = m_logpenUML = m_logpenMLD = DefaultPen(0);
}

CDrawObj::~CDrawObj() = default;

// ---- Copy -------------------------------------------------------------------------------

bool CDrawObj::IsInSelection(ViewContext* view)
{
    // An element without an owner counts as selected under this rule; an owned one gives its
    // owner's answer.
    return m_pProprietaire ? m_pProprietaire->IsInSelection(view) : true;
}

void CDrawObj::CollectForCopy(ViewContext* view)
{
    // The test on the temporary list keeps an element reached by several paths from being listed
    // twice.
    if (!m_pDoc || m_pDoc->IsInTempList(this) || !IsInSelection(view))
        return;
    // Listed before its texts, so an owner precedes them in the list and a way back to it stops at
    // the test above.
    m_pDoc->AppendToTempList(this);
    if (m_nKind == DrawKind::Texte)
        return;
    for (CDrawTexte* text : {m_pTitre, m_pCorps, m_pCommentaire}) {
        if (text && !m_pDoc->IsInTempList(text) && text->IsInSelection(view))
            text->CollectForCopy(view);
    }
}

CDrawObj* CDrawObj::CopyTo(CDrawObj* target, CloneList& list)
{
    if (!target)
        return nullptr;
    CopyBaseTo(target, list);
    return target;
}

// Copies the look and the state flags, then clones the three texts. The target's document, owner,
// chain neighbours and links stay as they are, since those of the source name elements around the
// source.
void CDrawObj::CopyBaseTo(CDrawObj* target, CloneList& list)
{
    target->m_logpen = m_logpen;
    target->m_logbrush = m_logbrush;
    target->m_logbrush2 = m_logbrush2;
    target->m_logpenMCD = m_logpenMCD;
    target->m_logpenUML = m_logpenUML;
    target->m_logpenMLD = m_logpenMLD;
    target->m_logbrushMCD = m_logbrushMCD;
    target->m_logbrush2MCD = m_logbrush2MCD;
    target->m_logbrushUML = m_logbrushUML;
    target->m_logbrush2UML = m_logbrush2UML;
    target->m_logbrushMLD = m_logbrushMLD;
    target->m_logbrush2MLD = m_logbrush2MLD;
    target->m_bCouleurDoc = m_bCouleurDoc;
    target->m_nMasqueVues = m_nMasqueVues;
    target->m_nKind = m_nKind;
    target->m_bDerive = m_bDerive;
    target->m_bChaine = m_bChaine;

    // Pointers to members let one loop read a slot of the source and fill the same slot of the
    // target.
    CDrawTexte* CDrawObj::*const slots[] = {&CDrawObj::m_pTitre, &CDrawObj::m_pCorps, &CDrawObj::m_pCommentaire};
    for (auto slot : slots) {
        CDrawTexte* source = this->*slot;
        if (!source)
            continue;
        // Tied to its owner, not yet linked: whoever links the copies links it with them
        // (RegisterLinks), and its text is copied below.
        auto copy = std::make_unique<CDrawTexte>();
        copy->m_pDoc = target->m_pDoc;
        copy->m_pProprietaire = target;
        // The plain pointer is taken before the move. From then on the list owns the copy, and the
        // target's slot only refers to it.
        CDrawTexte* text = copy.get();
        target->*slot = text;
        list.push_back(std::move(copy));
        source->CopyTo(text, list);
    }
}

// ---- Drawing (the shared defaults; classes draw themselves) -------------------------------

bool CDrawObj::CreateFillBrush(ViewContext*, DrawContext&, GdiBrush& brush, bool shadow)
{
    // The normal pass uses the colour that Draw() last put in m_logbrush. On a false answer
    // `brush` is left untouched.
    if (!shadow) {
        brush = GdiBrush::fromLogBrush(m_logbrush);
        return true;
    }
    // The shadow pass paints in the shadow colour of the element's group; other types
    // have no shadow.
    if (!m_pDoc)
        return false;
    const ModelSettings& settings = m_pDoc->m_settings;
    const int type = GetType();
    if (type & DrawType::GroupText)
        brush = GdiBrush::solid(settings.CouleurOmbreTexte);
    else if (type & DrawType::GroupEntity)
        brush = GdiBrush::solid(settings.CouleurOmbreEntite);
    else if (type & DrawType::GroupAssociation)
        brush = GdiBrush::solid(settings.CouleurOmbreRelation);
    else
        return false;
    return true;
}

bool CDrawObj::CreateFill2Brush(ViewContext* view, DrawContext& dc, GdiBrush& brush, bool shadow)
{
    // Both fills cast the same shadow, so the second one borrows the first one's shadow colour.
    if (shadow)
        return CDrawObj::CreateFillBrush(view, dc, brush, true);
    brush = GdiBrush::fromLogBrush(m_logbrush2);
    return true;
}

bool CDrawObj::CreateOutlinePen(ViewContext*, DrawContext&, GdiPen& pen, bool shadow)
{
    // A shadow has no outline. The null pen still counts as success, so true is returned.
    if (shadow) {
        pen = GdiPen::null();
        return true;
    }
    // An element of an external model is outlined dotted, in its own width and colour; the
    // dash follows the document's metrics, which a picture export scales.
    if (IsDerived())
        return CreateStylePen(pen, PS_DOT, m_logpen.lopnWidth.x, m_logpen.lopnColor,
            (m_pDoc ? m_pDoc->m_metriques : DrawingMetrics()).Entry(DrawingMetrics::DashUnit));
    pen = GdiPen::fromLogPen(m_logpen);
    return true;
}

void CDrawObj::DrawObject(ViewContext*, DrawContext&, bool shadow)
{
    // The normal pass clears the size that a shadow pass left in m_nOmbre.
    if (!shadow) {
        m_nOmbre = 0;
        return;
    }
    // Types outside the shadow groups keep the size they had.
    int size = 0;
    if (GetGroupShadowSize(size))
        m_nOmbre = size;
}

// Resolves the three working colours for `view`. It has to run before CreateFillBrush(),
// CreateFill2Brush() and CreateOutlinePen(), which read them, and before BeginEmphasis(), whose
// red it would overwrite.
void CDrawObj::Draw(ViewContext* view, DrawContext&, bool)
{
    m_logpen.lopnColor = GetPenColour(view, false);
    m_logbrush.lbColor = GetFillColour(view, false);
    m_logbrush2.lbColor = GetFill2Colour(view, false);
}

int CDrawObj::GetHandleSize() const { return 8; }
void CDrawObj::DrawHandles(ViewContext* view, DrawContext& dc)
{
    const int size = GetHandleSize();
    const int count = GetViewHandleCount(view);
    // Handles are numbered from 1. One whose position is the sentinel is not drawn.
    for (int i = 1; i <= count; ++i) {
        const CPoint handle = GetViewHandle(view, i);
        if (IsSentinel(handle))
            continue;
        // The square is centred on the handle: at x = 100 with size 8 it starts at 96. DSTINVERT
        // inverts the pixels beneath, so drawing the same handles a second time restores them.
        dc.PatBlt(handle.x - size / 2, handle.y - size / 2, size, size, DSTINVERT);
    }
}

bool CDrawObj::IsFillShown() const
{
    if (!(GetType() & DrawType::MaskFillSwitches))
        return true;
    // m_bFondDoc hands the choice to the document's setting; otherwise the element's own switch
    // decides. An element that follows the document but has none shows no fill.
    return m_bFondDoc ? (m_pDoc && m_pDoc->m_settings.AfficherFond != 0) : m_bFond != 0;
}

bool CDrawObj::IsOutlineShown() const
{
    if (!(GetType() & DrawType::MaskFillSwitches))
        return true;
    // Same rule as for the fill, with the outline's own pair of switches.
    return m_bTraitDoc ? (m_pDoc && m_pDoc->m_settings.AfficherTrait != 0) : m_bTrait != 0;
}

bool CDrawObj::IsShownInPresentation(ViewContext*) { return true; }
CDrawObj* CDrawObj::GetChainHead() { return this; }
void CDrawObj::BeginEmphasis(ViewContext* view, DrawContext& dc, bool shadow)
{
    // Emptied first, so that EndEmphasis() restores nothing when this call selects no pen.
    m_penAvantEmphase.reset();
    if (shadow || !m_bEmphase)
        return;
    m_logpen.lopnWidth = {3, 3};
    m_logpen.lopnColor = RGB(255, 0, 0);
    GdiPen pen;
    // Going through CreateOutlinePen() keeps the outline of a derived element dotted under
    // emphasis. SelectPen() hands back the pen it replaces, which is kept for EndEmphasis().
    if (CreateOutlinePen(view, dc, pen, false))
        m_penAvantEmphase = dc.SelectPen(pen);
}

void CDrawObj::EndEmphasis(DrawContext& dc)
{
    if (m_penAvantEmphase)
        dc.SelectPen(*m_penAvantEmphase);
    m_penAvantEmphase.reset();
}

// ---- Links and chains -------------------------------------------------------------------

int CDrawObj::InitLinkAnchor(const CPoint&, CRattach&) { return 0; }

void CDrawObj::OnDisplayChanged(ViewContext* view, int) { ResetTextLayout(view); }

void CDrawObj::OnBeforeDelete(ViewContext*) {}

bool CDrawObj::IsSingleSegment() { return false; }

void CDrawObj::SeparateFromParallel(ViewContext*, bool) {}

// The element must have been created with new, and nothing may use it after this call.
// RemoveFromModel() therefore calls it last.
void CDrawObj::Delete() { delete this; }

// By default an element stays when a neighbour goes; RemoveFromModel() then only clears the
// pointers it holds to that neighbour.
bool CDrawObj::MustBeRemovedWith(ViewContext*, CDrawObj*, CDrawObj*) { return false; }

// Takes the element out of its chain, its neighbours, the windows and the document, then deletes
// it, along with each neighbour that must go too. Once an element has been through Delete(), its
// entry in `removed` serves only to compare addresses and must not be followed.
void CDrawObj::RemoveFromModel(ViewContext* view, CDrawObj* origin, CDrawObj*, ObjectList& removed)
{
    // Listed before its neighbours are asked: a neighbour that goes too must not come back
    // to remove this element again (a damaged chain would recurse without end).
    removed.append(this);
    // Copied before DetachChain(), which takes the chain neighbours out of m_liens: they still
    // have to be asked below.
    const ObjectList linked = m_liens;
    RemovalNeighbours::Note(linked);
    RemovalNeighbours::Note({m_pPrecedent, m_pSuivant, m_pProprietaire, m_pTitre, m_pCorps, m_pCommentaire});
    DetachChain();
    for (CDrawObj* other : linked) {
        // Comes before any call on `other`, which an earlier turn of the loop may already have
        // deleted.
        if (removed.contains(other))
            continue;
        other->SetLinked(this, false);
        // Asked while its pointers still name this element: a link segment goes with the
        // element it is attached to.
        if (other->MustBeRemovedWith(view, origin, this)) {
            // This element is passed on as the one the removal comes from, while `origin` stays
            // the element that started it.
            other->RemoveFromModel(view, origin, this, removed);
            continue;
        }
        // Nothing that stays may keep pointing at what goes.
        if (other->m_pProprietaire == this)
            other->m_pProprietaire = nullptr;
        for (CDrawTexte** text : {&other->m_pTitre, &other->m_pCorps, &other->m_pCommentaire})
            if (*text == this)
                *text = nullptr;
    }
    m_liens.clear();
    // Every window forgets the element, whether or not a window asked for the removal.
    if (m_pDoc) {
        for (ViewContext* v : m_pDoc->Views())
            v->ForgetElement(this);
        m_pDoc->DetachObject(this);
    }
    Delete();
}

// Closes the gap the element leaves: taking B out of A, B, C makes C the next of A and A the
// previous of C. At an end of the chain the remaining neighbour gets null.
void CDrawObj::DetachChain()
{
    if (m_pPrecedent)
        m_pPrecedent->SetNext(m_pSuivant);
    if (m_pSuivant)
        m_pSuivant->SetPrevious(m_pPrecedent);
    // Plain assignment is enough, as SetNext() and SetPrevious() on the neighbours have already
    // undone the links on both sides.
    m_pPrecedent = m_pSuivant = nullptr;
    // Only the slots are emptied; the links to the texts stay registered, and RemoveFromModel()
    // reaches the texts through them.
    m_pTitre = m_pCorps = m_pCommentaire = nullptr;
}

void CDrawObj::NoteLinksChanged()
{
    if (m_pDoc)
        m_pDoc->NoteLinksChanged(this);
}

// Changes this element's list only. The other side is recorded when the neighbour registers its
// own links.
void CDrawObj::RegisterOwnLinks(bool add)
{
    SetLinked(m_pPrecedent, add);
    SetLinked(m_pSuivant, add);
    SetLinked(m_pProprietaire, add);
    SetLinked(m_pTitre, add);
    SetLinked(m_pCorps, add);
    SetLinked(m_pCommentaire, add);
}

// The owner is told as well, because its own registration covers only its chain, its owner and its
// three text slots, and this element may be in none of them.
void CDrawObj::RegisterLinks(bool add)
{
    RegisterOwnLinks(add);
    if (m_pProprietaire)
        m_pProprietaire->SetLinked(this, add);
}
// `mask` is made of DrawType bits, not DrawKind ones. The two differ: 0x4 is Entite as a kind but
// Arc as a type, so passing DrawKind::Entite would count links.
int CDrawObj::CountLinked(int mask) const
{
    int count = 0;
    for (const CDrawObj* e : m_liens)
        if (e->GetType() & mask)
            ++count;
    return count;
}

// These go through the setters, so the links are registered along with the pointer.
void CDrawObj::SetPreviousById(int number) { SetPrevious(FindByNumber(number)); }
void CDrawObj::SetNextById(int number) { SetNext(FindByNumber(number)); }
void CDrawObj::SetOwnerById(int number) { SetOwner(FindByNumber(number)); }

// Changes this element's pointer and the link lists of both sides, but not the other element's
// m_pSuivant. Joining A to B takes both B.SetPrevious(A) and A.SetNext(B).
void CDrawObj::SetPrevious(CDrawObj* element)
{
    if (m_pPrecedent) {
        // The old link is undone before the new one is made. In the other order, setting the same
        // element again would leave the two unlinked.
        m_pPrecedent->SetLinked(this, false);
        SetLinked(m_pPrecedent, false);
    }
    m_pPrecedent = element;
    if (element) {
        element->SetLinked(this, true);
        SetLinked(element, true);
    }
}

// Mirror of SetPrevious(), with the same order of steps; the other element's m_pPrecedent is left
// alone.
void CDrawObj::SetNext(CDrawObj* element)
{
    if (m_pSuivant) {
        m_pSuivant->SetLinked(this, false);
        SetLinked(m_pSuivant, false);
    }
    m_pSuivant = element;
    if (element) {
        element->SetLinked(this, true);
        SetLinked(element, true);
    }
}

// The new owner gains a link to this element, but none of its text slots is filled.
void CDrawObj::SetOwner(CDrawObj* element)
{
    if (m_pProprietaire) {
        m_pProprietaire->SetLinked(this, false);
        SetLinked(m_pProprietaire, false);
    }
    m_pProprietaire = element;
    if (element) {
        element->SetLinked(this, true);
        SetLinked(element, true);
    }
}

int CDrawObj::CountBefore() const
{
    int count = 0;
    // The bound ends the walk on a chain that loops, and the count is then 1000001.
    for (const CDrawObj* e = m_pPrecedent; e && count <= 1000000; e = e->m_pPrecedent)
        ++count;
    return count;
}

int CDrawObj::CountAfter() const
{
    int count = 0;
    for (const CDrawObj* e = m_pSuivant; e && count <= 1000000; e = e->m_pSuivant)
        ++count;
    return count;
}

// The element itself is the 1: the middle one of three gives 1 + 1 + 1 = 3.
int CDrawObj::CountChain() const { return CountBefore() + 1 + CountAfter(); }

// Looks only at the elements before this one, not at itself or those after. With B and C selected
// in A, B, C, the answer is true for B and false for C. Without a view it is true.
bool CDrawObj::IsChainUnselected(ViewContext* view)
{
    for (CDrawObj* e = m_pPrecedent; e; e = e->m_pPrecedent)
        if (view && view->IsSelected(e))
            return false;
    return true;
}

// ---- Colours ----------------------------------------------------------------------------

void CDrawObj::SetPenColour(ViewContext* view, COLORREF colour)
{
    // PresentationOf() is the index, so the order MCD, UML, MLD must match its values, here and in
    // the other colour tables.
    LOGPEN* pens[] = {&m_logpenMCD, &m_logpenUML, &m_logpenMLD};
    // The working pen is not touched, so the colour reaches the screen after the next Draw(). The
    // document-colour flag is not cleared either: while it is set, GetPenColour() goes on giving
    // the document's colour.
    pens[PresentationOf(view, false, false)]->lopnColor = colour;
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

// Sets the first fill, the title band of a box, under the same rules as the pen colour.
void CDrawObj::SetFillColour(ViewContext* view, COLORREF colour)
{
    LOGBRUSH* fills[] = {&m_logbrushMCD, &m_logbrushUML, &m_logbrushMLD};
    fills[PresentationOf(view, false, false)]->lbColor = colour;
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

// Sets the second fill, the body of a box.
void CDrawObj::SetFill2Colour(ViewContext* view, COLORREF colour)
{
    LOGBRUSH* fills[] = {&m_logbrush2MCD, &m_logbrush2UML, &m_logbrush2MLD};
    fills[PresentationOf(view, false, false)]->lbColor = colour;
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

namespace {

// Illustration shapes keep their own MCD colours even when the document's are asked for.
constexpr int kOwnColourShapes = DrawType::Trait | DrawType::Fleche | DrawType::Rectangle | DrawType::Ellipse
    | DrawType::Crayon;

// Which presentation picks a document-colour flag: the MLD flag of a view wins.
enum class FlagPresentation { MCD, UML, MLD };
FlagPresentation FlagPresentationOf(const ViewContext* view)
{
    if (view && view->m_bMLD)
        return FlagPresentation::MLD;
    if (view && view->m_bUML)
        return FlagPresentation::UML;
    // A null view also ends here, so the colour getters can be called without one.
    return FlagPresentation::MCD;
}

} // namespace

COLORREF CDrawObj::GetPenColour(ViewContext* view, bool forceDoc)
{
    static constexpr int flags[] = {PenMCD, PenUML, PenMLD};
    // The element's own colour is used only when its flag for this presentation is off and the
    // caller does not force the document's.
    if (!m_bCouleurDoc[flags[int(FlagPresentationOf(view))]] && !forceDoc) {
        const LOGPEN* pens[] = {&m_logpenMCD, &m_logpenUML, &m_logpenMLD};
        return pens[PresentationOf(view, false, false)]->lopnColor;
    }
    if (!m_pDoc)
        return 0;
    const ModelSettings& s = m_pDoc->m_settings;
    const bool mld = view && view->m_bMLD;
    const int type = GetType();
    // In the MLD presentation an association is outlined like an entity; its fill likewise takes
    // the table colour there.
    if (type == DrawType::Relation)
        return mld ? s.CouleurContourEntite : s.CouleurContourRelation;
    if (type & DrawType::GroupEntity)
        return s.CouleurContourEntite;
    if (type & DrawType::MaskLinks)
        return s.CouleurLien;
    if (type & (DrawType::Titre | DrawType::Image | DrawType::Prof))
        return s.CouleurContourTexte;
    // The MCD pen serves in every presentation, since these shapes have no colour in the document
    // settings.
    if (type & kOwnColourShapes)
        return m_logpenMCD.lopnColor;
    // A Texte element matches none of the tests above and gets 0, black.
    return 0;
}

COLORREF CDrawObj::GetFillColour(ViewContext* view, bool forceDoc)
{
    return ResolveFillColour(view, forceDoc, false);
}

COLORREF CDrawObj::GetFill2Colour(ViewContext* view, bool forceDoc)
{
    return ResolveFillColour(view, forceDoc, true);
}

// Shared by both fills, so that they follow the same rules; `second` picks the row in the two
// tables. For the second fill in UML, row 1 and column 1 give Fill2UML and m_logbrush2UML.
COLORREF CDrawObj::ResolveFillColour(ViewContext* view, bool forceDoc, bool second)
{
    static constexpr int flags[2][3] = {{FillMCD, FillUML, FillMLD}, {Fill2MCD, Fill2UML, Fill2MLD}};
    const LOGBRUSH* const own[2][3] = {{&m_logbrushMCD, &m_logbrushUML, &m_logbrushMLD},
                                       {&m_logbrush2MCD, &m_logbrush2UML, &m_logbrush2MLD}};
    if (!m_bCouleurDoc[flags[second][int(FlagPresentationOf(view))]] && !forceDoc)
        return own[second][PresentationOf(view, false, false)]->lbColor;
    if (!m_pDoc)
        return 0;
    const ModelSettings& s = m_pDoc->m_settings;
    // Comes before the choice by type, so each derived element that uses document colours gets the
    // external-model colour, whatever its class.
    if (IsDerived())
        return s.CouleurModeleExterne;
    const bool uml = view && view->m_bUML;
    const bool mld = view && view->m_bMLD;
    // The boxes of associations and entities have a title band (first fill) and a body
    // (second fill); the other elements use the same colour for both.
    switch (const int type = GetType()) {
    case DrawType::Relation:
        // Tested before `second`, because a table has one colour for band and body.
        if (mld)
            return s.CouleurTableMLD;
        if (second)
            return IsDF() ? s.CouleurFondCorpsRelation1 : s.CouleurFondCorpsRelationN;
        return IsDF() ? s.CouleurFondTitreRelation1 : s.CouleurFondTitreRelationN;
    case DrawType::Entite:
        if (uml)
            return s.CouleurClasseUML;
        if (mld)
            return s.CouleurTableMLD;
        return second ? s.CouleurFondCorpsEntite : s.CouleurFondTitreEntite;
    case DrawType::EntiteUML: return s.CouleurClasseUML;
    case DrawType::Heritage: return s.CouleurHeritage;
    case DrawType::Contrainte: return s.CouleurContrainte;
    case DrawType::Cif: return s.CouleurCif;
    case DrawType::Regle: return s.CouleurRegle;
    default:
        // Masks cover several types at once and cannot be case labels, so these groups are tested
        // here.
        if (type & DrawType::MaskLinks)
            return s.CouleurFondLien;
        if (type & (DrawType::Titre | DrawType::Image | DrawType::Prof))
            return s.CouleurFondTexte;
        // Column 0 is the MCD brush, used whatever the presentation, as for the outline.
        if (type & kOwnColourShapes)
            return own[second][0]->lbColor;
        return 0;
    }
}
