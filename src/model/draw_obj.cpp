#include "model/draw_obj.h"

#include <QBrush>
#include <QHash>
#include <QSet>
#include <QPen>

#include <cmath>

#include "common/constants.h"
#include "common/geometry_helpers.h"
#include "common/number_helpers.h"
#include "common/pen_helpers.h"
#include "common/text_helpers.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/draw_context.h"
#include "platform/fixed_block.h"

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

void ReadPen(Archive& ar, LOGPEN& pen)
{
    quint32 style = 0, colour = 0;
    qint32 x = 0, y = 0;
    ar >> style >> x >> y >> colour;
    pen.lopnStyle = style;
    pen.lopnWidth = {x, y};
    pen.lopnColor = colour;
}

// A brush is stored as three 32-bit values; the hatch keeps its low 32 bits.
void ReadBrush(Archive& ar, LOGBRUSH& brush)
{
    quint32 style = 0, colour = 0, hatch = 0;
    ar >> style >> colour >> hatch;
    brush.lbStyle = style;
    brush.lbColor = colour;
    brush.lbHatch = hatch;
}

int ReadFlag(Archive& ar) { return ar.ReadWord(); }

// Pens, brushes and flags as the file stores them: 16, 12 and 2 bytes.
template<std::size_t N>
void PackPen(FixedBlock<N>& out, const LOGPEN& pen)
{
    out.UInt(quint32(pen.lopnStyle)).Int(pen.lopnWidth.x).Int(pen.lopnWidth.y).UInt(quint32(pen.lopnColor));
}

template<std::size_t N>
void PackBrush(FixedBlock<N>& out, const LOGBRUSH& brush)
{
    out.UInt(quint32(brush.lbStyle)).UInt(quint32(brush.lbColor)).UInt(quint32(brush.lbHatch & 0xFFFFFFFFu));
}

template<std::size_t N>
void PackFlag(FixedBlock<N>& out, int flag) { out.Word(flag ? 1 : 0); }

} // namespace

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
    m_logpen = m_logpenMCD = m_logpenUML = m_logpenMLD = DefaultPen(0);
}

CDrawObj::~CDrawObj() = default;

// ---- Records ----------------------------------------------------------------------------

void CDrawObj::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        // The whole record is fixed-size: one write.
        FixedBlock<170> block;
        block.Int(m_nKind);
        for (const int slot : {PenMCD, FillMCD, PenUML, FillUML, PenMLD, FillMLD})
            PackFlag(block, m_bCouleurDoc[slot]);
        PackPen(block, m_logpenMCD);
        PackBrush(block, m_logbrushMCD);
        PackPen(block, m_logpenUML);
        PackBrush(block, m_logbrushUML);
        PackPen(block, m_logpenMLD);
        PackBrush(block, m_logbrushMLD);
        block.Int(m_nId);
        block.Int(m_bFondDoc).Int(m_bTraitDoc).Int(m_bFond).Int(m_bTrait);
        block.Int(m_nMarge);
        for (const int slot : {Fill2MCD, Fill2UML, Fill2MLD})
            PackFlag(block, m_bCouleurDoc[slot]);
        PackBrush(block, m_logbrush2MCD);
        PackBrush(block, m_logbrush2UML);
        PackBrush(block, m_logbrush2MLD);
        block.Int(m_nMasqueVues);
        block.WriteTo(ar);
        return;
    }

    CZizarirDoc* doc = ar.GetDocument();
    m_pDoc = doc;
    // The document sets the version of what is read: the file's, or the current one for
    // a snapshot or a paste.
    const int version = ar.GetFileVersion() > 0 ? ar.GetFileVersion() : MODEL_FILE_VERSION;

    m_nKind = version < 7 ? ar.ReadWord() : ar.ReadInt();
    m_bCouleurDoc[PenMCD] = ReadFlag(ar);
    m_bCouleurDoc[FillMCD] = ReadFlag(ar);
    if (version >= 23) {
        m_bCouleurDoc[PenUML] = ReadFlag(ar);
        m_bCouleurDoc[FillUML] = ReadFlag(ar);
        m_bCouleurDoc[PenMLD] = ReadFlag(ar);
        m_bCouleurDoc[FillMLD] = ReadFlag(ar);
    } else {
        m_bCouleurDoc[PenUML] = m_bCouleurDoc[PenMLD] = m_bCouleurDoc[PenMCD];
        m_bCouleurDoc[FillUML] = m_bCouleurDoc[FillMLD] = m_bCouleurDoc[FillMCD];
    }
    ReadPen(ar, m_logpenMCD);
    ReadBrush(ar, m_logbrushMCD);
    if (version >= 23) {
        ReadPen(ar, m_logpenUML);
        ReadBrush(ar, m_logbrushUML);
        ReadPen(ar, m_logpenMLD);
        ReadBrush(ar, m_logbrushMLD);
    } else {
        m_logpenUML = m_logpenMLD = m_logpenMCD;
        m_logbrushUML = m_logbrushMLD = m_logbrushMCD;
    }
    const int id = ar.ReadInt();
    if (doc && doc->m_bIdAlternatif) {
        m_nIdAlternatif = id;
        doc->AddObject(this);
    } else {
        m_nId = id;
    }
    m_bFondDoc = ar.ReadInt();
    m_bTraitDoc = ar.ReadInt();
    m_bFond = ar.ReadInt();
    m_bTrait = ar.ReadInt();
    m_nMarge = version >= 2 ? ar.ReadCoordinate() : 6;
    if (version >= 34) {
        m_bCouleurDoc[Fill2MCD] = ReadFlag(ar);
        m_bCouleurDoc[Fill2UML] = ReadFlag(ar);
        m_bCouleurDoc[Fill2MLD] = ReadFlag(ar);
        ReadBrush(ar, m_logbrush2MCD);
        ReadBrush(ar, m_logbrush2UML);
        ReadBrush(ar, m_logbrush2MLD);
    } else {
        m_bCouleurDoc[Fill2MCD] = m_bCouleurDoc[FillMCD];
        m_bCouleurDoc[Fill2UML] = m_bCouleurDoc[FillUML];
        m_bCouleurDoc[Fill2MLD] = m_bCouleurDoc[FillMLD];
        m_logbrush2MCD = m_logbrushMCD;
        m_logbrush2UML = m_logbrushUML;
        m_logbrush2MLD = m_logbrushMLD;
    }
    if (version >= 45)
        m_nMasqueVues = ar.ReadInt();
}

void CDrawObj::SerializeLinks(Archive& ar)
{
    if (ar.IsStoring()) {
        auto idOf = [](const CDrawObj* e) { return qint32(e ? e->m_nId : 0); };
        const CDrawObj* previous = m_pPrecedent;
        const CDrawObj* next = m_pSuivant;
        if (m_pDoc && m_pDoc->m_bIdAlternatif) {
            // Only the elements being written count: a copied part of a chain stays a chain.
            while (previous && !m_pDoc->IsInTempList(previous))
                previous = previous->m_pPrecedent;
            while (next && !m_pDoc->IsInTempList(next))
                next = next->m_pSuivant;
        }
        ar << idOf(m_pTitre) << idOf(m_pCorps) << idOf(m_pCommentaire) << idOf(previous) << idOf(next)
           << idOf(m_pProprietaire);
        return;
    }

    const int title = ar.ReadInt();
    const int body = ar.ReadInt();
    const int comment = ar.ReadInt();
    const int previous = ar.ReadInt();
    const int next = ar.ReadInt();
    const int owner = ar.ReadInt();
    m_pTitre = dynamic_cast<CDrawTexte*>(FindByNumber(title));
    m_pCorps = dynamic_cast<CDrawTexte*>(FindByNumber(body));
    m_pCommentaire = dynamic_cast<CDrawTexte*>(FindByNumber(comment));
    m_pPrecedent = FindByNumber(previous);
    m_pSuivant = FindByNumber(next);
    m_pProprietaire = FindByNumber(owner);

    // The later nodes of a link or line answer their head's texts and have none of their
    // own: giving them some would change the model at every first reload and undo.
    if (m_nKind == DrawKind::Texte || !m_pDoc || m_pPrecedent)
        return;
    // A model whose texts were lost still loads, with "???" names.
    const struct { CDrawTexte** text; int kind; const char16_t* line; } missing[] = {
        {&m_pTitre, TEXT_TITLE, u"???"}, {&m_pCorps, TEXT_BODY, u""}, {&m_pCommentaire, TEXT_COMMENT, u""},
    };
    for (const auto& m : missing) {
        if (*m.text)
            continue;
        auto* text = new CDrawTexte(m_pDoc, QString::fromUtf16(m.line), this, m.kind);
        *m.text = text;
        m_pDoc->AddObject(text);
    }
}

CDrawObj* CDrawObj::FindByNumber(int number) const
{
    if (number < 1 || !m_pDoc)
        return nullptr;
    return m_pDoc->FindByNumber(number);
}

// ---- Copy -------------------------------------------------------------------------------

bool CDrawObj::IsInSelection(ViewContext* view)
{
    return m_pProprietaire ? m_pProprietaire->IsInSelection(view) : true;
}

void CDrawObj::CollectForCopy(ViewContext* view)
{
    if (!m_pDoc || m_pDoc->IsInTempList(this) || !IsInSelection(view))
        return;
    m_pDoc->m_objetsTemp.append(this);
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

    CDrawTexte* CDrawObj::*const slots[] = {&CDrawObj::m_pTitre, &CDrawObj::m_pCorps, &CDrawObj::m_pCommentaire};
    for (auto slot : slots) {
        CDrawTexte* source = this->*slot;
        if (!source)
            continue;
        auto copy = std::make_unique<CDrawTexte>(target->m_pDoc, source->lstLignes, target, source->nNature);
        CDrawTexte* text = copy.get();
        target->*slot = text;
        list.push_back(std::move(copy));
        source->CopyTo(text, list);
    }
}

// ---- Drawing (the shared defaults; classes draw themselves) -------------------------------

bool CDrawObj::CreateFillBrush(ViewContext*, DrawContext&, GdiBrush& brush, bool shadow)
{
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
    if (shadow)
        return CDrawObj::CreateFillBrush(view, dc, brush, true);
    brush = GdiBrush::fromLogBrush(m_logbrush2);
    return true;
}

bool CDrawObj::CreateOutlinePen(ViewContext*, DrawContext&, GdiPen& pen, bool shadow)
{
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
    if (!shadow) {
        m_nOmbre = 0;
        return;
    }
    // Types outside the shadow groups keep the size they had.
    int size = 0;
    if (GetGroupShadowSize(size))
        m_nOmbre = size;
}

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
    for (int i = 1; i <= count; ++i) {
        const CPoint handle = GetViewHandle(view, i);
        if (IsSentinel(handle))
            continue;
        dc.PatBlt(handle.x - size / 2, handle.y - size / 2, size, size, DSTINVERT);
    }
}

bool CDrawObj::IsFillShown() const
{
    if (!(GetType() & DrawType::MaskFillSwitches))
        return true;
    return m_bFondDoc ? (m_pDoc && m_pDoc->m_settings.AfficherFond != 0) : m_bFond != 0;
}

bool CDrawObj::IsOutlineShown() const
{
    if (!(GetType() & DrawType::MaskFillSwitches))
        return true;
    return m_bTraitDoc ? (m_pDoc && m_pDoc->m_settings.AfficherTrait != 0) : m_bTrait != 0;
}

bool CDrawObj::IsShownInPresentation(ViewContext*) { return true; }
CDrawObj* CDrawObj::GetChainHead() { return this; }
void CDrawObj::BeginEmphasis(ViewContext* view, DrawContext& dc, bool shadow)
{
    m_penAvantEmphase.reset();
    if (shadow || !m_bEmphase)
        return;
    m_logpen.lopnWidth = {3, 3};
    m_logpen.lopnColor = RGB(255, 0, 0);
    GdiPen pen;
    if (CreateOutlinePen(view, dc, pen, false))
        m_penAvantEmphase = dc.SelectPen(pen);
}

void CDrawObj::EndEmphasis(DrawContext& dc)
{
    if (m_penAvantEmphase)
        dc.SelectPen(*m_penAvantEmphase);
    m_penAvantEmphase.reset();
}

// ---- Moving -----------------------------------------------------------------------------

void CDrawObj::MoveBy(const CSize&, ViewContext*)
{
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

void CDrawObj::Offset(const CSize&)
{
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

void CDrawObj::MoveHandleTo(int, const CPoint&, ViewContext*)
{
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

void CDrawObj::MoveControlPoint(int, const CPoint&, ViewContext*)
{
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

// ---- Geometry and hit tests -------------------------------------------------------------

bool CDrawObj::IsSelectable(ViewContext*) { return true; }
bool CDrawObj::IntersectsRect(const CRect&, ViewContext*, int*) { return false; }

bool CDrawObj::GetBorderPoint(ViewContext* view, const CPoint& inner, const CPoint& outer, CPoint& out, bool)
{
    const CRect rect = GetRect(view);
    if (IsSentinel(rect)) {
        out = CPoint(0, 0);
        return false;
    }
    return ClipSegmentToRect(inner, outer, rect, out);
}

int CDrawObj::GetHandleCount() { return 0; }
CPoint CDrawObj::GetHandle(int) { return CPoint(0, 0); }

CRect CDrawObj::GetHandleRect(int index, ViewContext* view)
{
    const CPoint handle = GetViewHandle(view, index);
    if (IsSentinel(handle))
        return EmptySentinelRect();
    const int size = GetHandleSize();
    const int half = size / 2;
    return CRect(handle.x - half, handle.y - half, handle.x - half + size, handle.y - half + size);
}

QString CDrawObj::GetHandleCursor(int) { return QStringLiteral("IDC_ARROW"); }
int CDrawObj::GetViewHandleCount(ViewContext*) { return GetHandleCount(); }
CPoint CDrawObj::GetViewHandle(ViewContext*, int index) { return GetHandle(index); }
QString CDrawObj::GetViewHandleCursor(ViewContext*, int index) { return GetHandleCursor(index); }

void CDrawObj::Invalidate(ViewContext* sender)
{
    if (m_pDoc)
        m_pDoc->UpdateAllViews(sender);
}

void CDrawObj::InvalidateAll()
{
    if (m_pDoc)
        m_pDoc->UpdateAllViews();
}

void CDrawObj::InvalidateInView(ViewContext* view)
{
    if (!view) {
        InvalidateAll();
        return;
    }
    CRect r = GetVisibleRect(view);
    if (IsSentinel(r))
        return;
    if (view->m_bAfficherPoignees && view->IsSelected(this)) {
        r.left -= 4;
        r.top -= 5;
        r.right += 5;
        r.bottom += 4;
    }
    r.InflateRect(1, 1);
    view->InvalidateDeviceRect(view->DocToClient(r));
}

void CDrawObj::ResetLayoutCache(bool all)
{
    m_bRectsValid = m_bVisibleRectsValid = m_bScrollRectsValid = false;
    if (all)
        m_bLaidOut = false;
}

void CDrawObj::AddShadowToRect(CRect& rect)
{
    if (!m_bOmbre)
        return;
    int size = GetShadowSize(true);
    if (size == -1 && !GetGroupShadowSize(size))
        return;
    rect.right += size;
    rect.bottom += size;
}

bool CDrawObj::GetGroupShadowSize(int& size) const
{
    if (!m_pDoc)
        return false;
    const int type = GetType();
    const ModelSettings& s = m_pDoc->m_settings;
    if (type & DrawType::GroupText)
        size = s.EpaisseurOmbreTexte;
    else if (type & DrawType::GroupEntity)
        size = s.EpaisseurOmbreEntite;
    else if (type & DrawType::GroupAssociation)
        size = s.EpaisseurOmbreRelation;
    else
        return false;
    return true;
}

void CDrawObj::CalcRects(ViewContext*, RectSet& rects) { rects.fill(EmptySentinelRect()); }
void CDrawObj::CalcVisibleRects(ViewContext* view, RectSet& rects) { CalcRects(view, rects); }

int CDrawObj::PresentationOf(const ViewContext* view, bool uml, bool mld)
{
    if (view)
        return view->Presentation();
    return uml ? PRESENTATION_UML : (mld ? PRESENTATION_MLD : PRESENTATION_MCD);
}

int CDrawObj::RectIndex(const ViewContext* view, bool uml, bool mld, bool types)
{
    if (view)
        types = view->m_bAfficherType != 0;
    return PresentationOf(view, uml, mld) * 2 + (types ? 0 : 1);
}

CRect CDrawObj::GetRect(ViewContext* view, bool uml, bool mld, bool types)
{
    if (!m_bRectsValid) {
        CalcRects(view, m_rects);
        m_bRectsValid = true;
        m_bLaidOut = true;
    }
    return m_rects[RectIndex(view, uml, mld, types)];
}

void CDrawObj::GetRects(ViewContext* view, RectSet& rects)
{
    if (!m_bRectsValid) {
        CalcRects(view, m_rects);
        m_bRectsValid = true;
        m_bLaidOut = true;
    }
    rects = m_rects;
}

CRect CDrawObj::GetBoundsRect(ViewContext* view) { return GetRect(view); }

CRect CDrawObj::GetVisibleRect(ViewContext* view, bool uml, bool mld, bool types)
{
    if (!m_bVisibleRectsValid) {
        CalcVisibleRects(view, m_visibleRects);
        m_bVisibleRectsValid = true;
    }
    return m_visibleRects[RectIndex(view, uml, mld, types)];
}

void CDrawObj::CalcScrollRects(ViewContext*, RectSet& rects) { rects.fill(EmptySentinelRect()); }

CRect CDrawObj::GetScrollRect(ViewContext* view, bool uml, bool mld, bool types)
{
    if (!m_bScrollRectsValid) {
        CalcScrollRects(view, m_scrollRects);
        m_bScrollRectsValid = true;
    }
    return m_scrollRects[RectIndex(view, uml, mld, types)];
}

int CDrawObj::HitTest(const CPoint& point, ViewContext* view, bool handles)
{
    if (handles) {
        const int count = GetViewHandleCount(view);
        for (int i = 1; i <= count; ++i) {
            const CRect r = GetHandleRect(i, view);
            if (!IsSentinel(r) && r.PtInRect(point))
                return i;
        }
    }
    return GetRect(view).PtInRect(point) ? -1 : 0;
}

CDrawTexte* CDrawObj::HitTestScrollBar(const CPoint& point, ViewContext* view)
{
    // Only an element with handles (a selectable box) offers its texts' thumbs.
    if (GetHandleCount() <= 0)
        return nullptr;
    for (CDrawTexte* text : {m_pTitre, m_pCorps}) {
        if (!text || !text->m_bAscenseur)
            continue;
        const CRect thumb = text->GetScrollRect(view);
        if (!IsSentinel(thumb) && thumb.PtInRect(point))
            return text;
    }
    return nullptr;
}

void CDrawObj::ScrollBy(const CSize&, ViewContext*) {}

void CDrawObj::GetScrollInfo(ViewContext*, int& position, int& lower, int& upper)
{
    position = lower = upper = 0;
}

// ---- Selection --------------------------------------------------------------------------

bool CDrawObj::AcceptsLinkedSelection(ViewContext*, CDrawObj*, CDrawObj*) { return true; }

void CDrawObj::AddToSelection(ViewContext* view)
{
    if (!view) {
        InvalidateAll();
        return;
    }
    if (!view->m_lstMarques.contains(this))
        view->m_lstMarques.append(this);
}

void CDrawObj::SelectWithLinked(ViewContext* view, CDrawObj* origin)
{
    if (!view) {
        InvalidateAll();
        return;
    }
    view->m_lstVisites.append(this);
    AddToSelection(view);
    const ObjectList linked = m_liens; // propagation may change the lists
    for (CDrawObj* other : linked) {
        if (!view->m_lstVisites.contains(other) && other->AcceptsLinkedSelection(view, origin, this))
            other->SelectWithLinked(view, origin);
    }
}

void CDrawObj::SelectChainNeighbour(ViewContext*, int) {}
CDrawObj* CDrawObj::GetChainNeighbour(int) { return nullptr; }
int CDrawObj::DistanceTo(const CPoint&, ViewContext*) { return 99999999; }
CPoint CDrawObj::GetCentre(ViewContext*) { return CPoint(0, 0); }
CPoint CDrawObj::GetLinkPoint(ViewContext* view) { return GetCentre(view); }

int CDrawObj::CalcSize(ViewContext*, int, TextAlignments& alignments, TextAnchors& anchors, CDrawObj*)
{
    alignments.fill(0);
    anchors.fill(CPoint(0, 0));
    return 0;
}

// ---- Links and chains -------------------------------------------------------------------

void CDrawObj::SetLinked(CDrawObj* element, bool add)
{
    if (!add) {
        m_liens.removeOne(element);
        return;
    }
    if (element && element != this && !m_liens.contains(element))
        m_liens.append(element);
}

int CDrawObj::InitLinkAnchor(const CPoint&, CRattach&) { return 0; }

void CDrawObj::OnDisplayChanged(ViewContext* view, int) { ResetTextLayout(view); }

bool CDrawObj::IsSingleSegment() { return false; }

void CDrawObj::Delete() { delete this; }

bool CDrawObj::MustBeRemovedWith(ViewContext*, CDrawObj*, CDrawObj*) { return false; }

void CDrawObj::RemoveFromModel(ViewContext* view, CDrawObj* origin, CDrawObj*, ObjectList& removed)
{
    // Listed before its neighbours are asked: a neighbour that goes too must not come back
    // to remove this element again (a damaged chain would recurse without end).
    removed.append(this);
    const ObjectList linked = m_liens;
    DetachChain();
    for (CDrawObj* other : linked) {
        if (removed.contains(other))
            continue;
        other->SetLinked(this, false);
        // Asked while its pointers still name this element: a link segment goes with the
        // element it is attached to.
        if (other->MustBeRemovedWith(view, origin, this)) {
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

void CDrawObj::DetachChain()
{
    if (m_pPrecedent)
        m_pPrecedent->SetNext(m_pSuivant);
    if (m_pSuivant)
        m_pSuivant->SetPrevious(m_pPrecedent);
    m_pPrecedent = m_pSuivant = nullptr;
    m_pTitre = m_pCorps = m_pCommentaire = nullptr;
}

// ---- Colours ----------------------------------------------------------------------------

void CDrawObj::SetPenColour(ViewContext* view, COLORREF colour)
{
    LOGPEN* pens[] = {&m_logpenMCD, &m_logpenUML, &m_logpenMLD};
    pens[PresentationOf(view, false, false)]->lopnColor = colour;
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

void CDrawObj::SetFillColour(ViewContext* view, COLORREF colour)
{
    LOGBRUSH* fills[] = {&m_logbrushMCD, &m_logbrushUML, &m_logbrushMLD};
    fills[PresentationOf(view, false, false)]->lbColor = colour;
    if (m_pDoc)
        m_pDoc->SetModifiedFlag();
}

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
    return FlagPresentation::MCD;
}

} // namespace

COLORREF CDrawObj::GetPenColour(ViewContext* view, bool forceDoc)
{
    static constexpr int flags[] = {PenMCD, PenUML, PenMLD};
    if (!m_bCouleurDoc[flags[int(FlagPresentationOf(view))]] && !forceDoc) {
        const LOGPEN* pens[] = {&m_logpenMCD, &m_logpenUML, &m_logpenMLD};
        return pens[PresentationOf(view, false, false)]->lopnColor;
    }
    if (!m_pDoc)
        return 0;
    const ModelSettings& s = m_pDoc->m_settings;
    const bool mld = view && view->m_bMLD;
    const int type = GetType();
    if (type == DrawType::Relation)
        return mld ? s.CouleurContourEntite : s.CouleurContourRelation;
    if (type & DrawType::GroupEntity)
        return s.CouleurContourEntite;
    if (type & DrawType::MaskLinks)
        return s.CouleurLien;
    if (type & (DrawType::Titre | DrawType::Image | DrawType::Prof))
        return s.CouleurContourTexte;
    if (type & kOwnColourShapes)
        return m_logpenMCD.lopnColor;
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
    if (IsDerived())
        return s.CouleurModeleExterne;
    const bool uml = view && view->m_bUML;
    const bool mld = view && view->m_bMLD;
    // The boxes of associations and entities have a title band (first fill) and a body
    // (second fill); the other elements use the same colour for both.
    switch (const int type = GetType()) {
    case DrawType::Relation:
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
        if (type & DrawType::MaskLinks)
            return s.CouleurFondLien;
        if (type & (DrawType::Titre | DrawType::Image | DrawType::Prof))
            return s.CouleurFondTexte;
        if (type & kOwnColourShapes)
            return own[second][0]->lbColor;
        return 0;
    }
}

// ---- Identity and texts -----------------------------------------------------------------

int CDrawObj::GetType() const { return DrawTypeFromKind(m_nKind); }
CDrawTexte* CDrawObj::GetTitleText() const { return m_pTitre; }
CDrawTexte* CDrawObj::GetBodyText() const { return m_pCorps; }
CDrawTexte* CDrawObj::GetCommentText() const { return m_pCommentaire; }
QString CDrawObj::GetName() { return QString(); }
void CDrawObj::TransformName() {}
QString CDrawObj::GetShortLabel(CUnParametre*) { return QString(); }
QString CDrawObj::GetAttributeSqlType(CUnParametre*) { return QString(); }
QString CDrawObj::GetAttributeDisplayName(CUnParametre*) { return QString(); }
QString CDrawObj::GetAttributeTypeText(CUnParametre*) { return QString(); }
QString CDrawObj::FormatAttribute(CUnParametre*) { return QString(); }
QString CDrawObj::GetLogicalName(int) { return QString(); }
QString CDrawObj::GetLogicalTitle(int) { return QString(); }
QString CDrawObj::GetSqlCommentBlock() { return QString(); }
QString CDrawObj::GetSqlCommentLine(CUnParametre*) { return QString(); }

QString CDrawObj::GetLabel(CUnParametre* item, int& flag)
{
    flag = 0;
    return GetShortLabel(item);
}

QString CDrawObj::GetAltLabel(CUnParametre* item, int& flag)
{
    flag = 0;
    return GetShortLabel(item);
}

bool CDrawObj::TextHasHandles() { return false; }
void CDrawObj::ApplyDocumentFonts() {}
int CDrawObj::GetBodyHeight() { return -1; }
int CDrawObj::GetBodyWidth() { return -1; }
bool CDrawObj::IsLinkable() { return true; }
bool CDrawObj::IsShownWithIllustrations(ViewContext*) { return true; }

void CDrawObj::RegisterLinks(bool add)
{
    SetLinked(m_pPrecedent, add);
    SetLinked(m_pSuivant, add);
    SetLinked(m_pProprietaire, add);
    if (m_pProprietaire)
        m_pProprietaire->SetLinked(this, add);
    SetLinked(m_pTitre, add);
    SetLinked(m_pCorps, add);
    SetLinked(m_pCommentaire, add);
}

void CDrawObj::ResetTextLayout(ViewContext* view)
{
    for (CDrawTexte* text : {m_pTitre, m_pCorps}) {
        if (!text)
            continue;
        text->ResetLayoutCache(true);
        text->GetRect(view);
    }
}

int CDrawObj::CountLinked(int mask) const
{
    int count = 0;
    for (const CDrawObj* e : m_liens)
        if (e->GetType() & mask)
            ++count;
    return count;
}

void CDrawObj::SetPreviousById(int number) { SetPrevious(FindByNumber(number)); }
void CDrawObj::SetNextById(int number) { SetNext(FindByNumber(number)); }
void CDrawObj::SetOwnerById(int number) { SetOwner(FindByNumber(number)); }

void CDrawObj::SetPrevious(CDrawObj* element)
{
    if (m_pPrecedent) {
        m_pPrecedent->SetLinked(this, false);
        SetLinked(m_pPrecedent, false);
    }
    m_pPrecedent = element;
    if (element) {
        element->SetLinked(this, true);
        SetLinked(element, true);
    }
}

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

int CDrawObj::CountChain() const { return CountBefore() + 1 + CountAfter(); }

bool CDrawObj::IsChainUnselected(ViewContext* view)
{
    for (CDrawObj* e = m_pPrecedent; e; e = e->m_pPrecedent)
        if (view && view->IsSelected(e))
            return false;
    return true;
}

bool CDrawObj::Validate(CDrawObj*) { return true; }
void CDrawObj::OnContextCommand(ViewContext*, int) {}
bool CDrawObj::OnDoubleClick(ViewContext*, const CPoint&) { return false; }
void CDrawObj::OnMenuCommand(ViewContext*, int) {}
int CDrawObj::GetShadowSize(bool) { return -1; }
void CDrawObj::BuildParameters() {}
void CDrawObj::UpdateDerived(ViewContext*) {}
void CDrawObj::UpdateAssociationClass(ViewContext*, bool, bool) {}

QString CDrawObj::GetCommentString()
{
    return m_pCommentaire ? JoinLines(m_pCommentaire->lstLignes, false) : QString();
}

void CDrawObj::UpdateTitleHeight(ViewContext*) {}

void CDrawObj::MarkChain(int value)
{
    CDrawObj* head = this;
    for (int guard = 0; head->m_pPrecedent && guard < 1000000; ++guard)
        head = head->m_pPrecedent;
    for (CDrawObj* e = head; e; e = e->m_pSuivant)
        e->m_bChaine = value;
}

void CDrawObj::GetTextLayout(ViewContext*) {}

void CDrawObj::SavePenWidths()
{
    m_epaisseursSauvees[0] = m_logpenMCD.lopnWidth;
    m_epaisseursSauvees[1] = m_logpenUML.lopnWidth;
    m_epaisseursSauvees[2] = m_logpenMLD.lopnWidth;
}

void CDrawObj::RestorePenWidths()
{
    m_logpenMCD.lopnWidth = m_epaisseursSauvees[0];
    m_logpenUML.lopnWidth = m_epaisseursSauvees[1];
    m_logpenMLD.lopnWidth = m_epaisseursSauvees[2];
}

void CDrawObj::ScalePenWidths(double factor)
{
    for (LOGPEN* pen : {&m_logpenMCD, &m_logpenUML, &m_logpenMLD}) {
        pen->lopnWidth.x = ScaleSize(pen->lopnWidth.x, factor);
        pen->lopnWidth.y = ScaleSize(pen->lopnWidth.y, factor);
    }
}

bool CDrawObj::IsShownInView(ViewContext*) { return true; }
bool CDrawObj::IsInLogicalModel() { return false; }
bool CDrawObj::IsDF() { return true; }
void CDrawObj::UpdateFromModel(ObjectList&) {}

bool CDrawObj::IsShownInMld(ViewContext* view)
{
    if (!view || !view->m_bMLD)
        return true;
    CDrawObj* head = this;
    for (int guard = 0; head->m_pPrecedent && guard < 1000000; ++guard)
        head = head->m_pPrecedent;
    return head->m_bChaine == 0;
}

bool CDrawObj::IsInActiveView(ViewContext* view)
{
    if (!m_pDoc || m_pDoc->m_nVueMax == 0 || !view)
        return true;
    const int mask = view->m_nMasqueVues;
    return mask == 0 || (mask & 1) || (mask & m_nMasqueVues);
}

void CDrawObj::UpdateViewMembership() { m_bDerive = 0; }
void CDrawObj::InvalidateCaches() {}
bool CDrawObj::IsDerived() { return m_bDerive != 0; }
bool CDrawObj::HasBodyLines() { return true; }
bool CDrawObj::HasCommentLines() { return false; }

bool CDrawObj::BuildExportComment(ExportNote& note, int mode)
{
    if (IsDerived() || !m_pDoc || !m_pCorps)
        return false;
    note.lstLignes.append(QString());
    bool anyLine = false;
    for (const QString& line : m_pCorps->lstScript) {
        note.lstLignes.append(line);
        anyLine = anyLine || !line.isEmpty();
    }
    if (!anyLine)
        return false;
    note.strNom = (m_pTitre && !m_pTitre->lstLignes.isEmpty()) ? ToLowerCase(m_pTitre->lstLignes.first()) : QString();
    // Notes are ordered by the position entered with the attached script.
    note.nOrdre = m_pCorps->nPositionScript;

    const bool isRule = GetType() == DrawType::Regle;
    if (isRule && (mode == 0 || mode == 3))
        mode = 2;
    if (mode != 1 && mode != 2) {
        note.strCommentaire.clear();
        return true;
    }
    QString comment;
    for (QString line : GetExportCommentLines()) {
        // A "*/" inside the text would end the comment early and break the script.
        if (mode == 1)
            line.replace(QStringLiteral("*/"), QStringLiteral("* /"));
        if (!comment.isEmpty())
            comment += QLatin1Char('\n');
        comment += mode == 2 ? QStringLiteral("--") + line : line;
    }
    if (mode == 1)
        comment = QStringLiteral("/* ") + comment + QStringLiteral(" */");
    note.strCommentaire = comment;
    return true;
}

int CDrawObj::GetExportNotePlacement()
{
    return 1;
}

bool CDrawObj::CheckMldTable(MldTableContent&)
{
    return false;
}

QStringList CDrawObj::GetExportCommentLines()
{
    if (GetType() == DrawType::Regle || !m_pCommentaire)
        return {};
    return m_pCommentaire->lstLignes;
}

CDrawObj* CDrawObj::GetDisplayedSegment(ViewContext*) { return this; }
bool CDrawObj::IsVisible(ViewContext*) { return true; }

// ---- Unique names -----------------------------------------------------------------------

namespace {

bool IsNamedModelObject(const CDrawObj* e)
{
    const int type = e->GetType();
    return (type == DrawType::Entite || type == DrawType::Relation) && e->m_pTitre;
}

QString TitleText(const CDrawObj* e) { return JoinLines(e->m_pTitre->lstLignes, false); }

// Renames `element` until its lower-cased title is not among `taken` (the titles of the
// other entities and associations): "Client" becomes "Client_1", "Client_1" "Client_2".
void RenameAgainst(CDrawObj* element, const QHash<QString, int>& taken)
{
    const QString original = TitleText(element);
    QString name = original;
    while (taken.value(ToLowerCase(name)) > 0) {
        const qsizetype underscore = name.lastIndexOf(QLatin1Char('_'));
        int n = 0;
        if (name.size() > 2 && underscore >= 0)
            n = TextToInt(name.mid(underscore + 1));
        if (n > 0)
            name = name.left(underscore) + QLatin1Char('_') + IntToText(n + 1);
        else
            name += QStringLiteral("_1");
    }
    if (name != original)
        element->m_pTitre->lstLignes = SplitLines(name);
}

} // namespace

void MakeUniqueName(CDrawObj* element)
{
    if (element)
        MakeUniqueNames(ObjectList{element});
}

void MakeUniqueNames(const ObjectList& elements)
{
    if (elements.isEmpty() || !elements.first()->m_pDoc)
        return;
    CZizarirDoc* doc = elements.first()->m_pDoc;
    // How many entities and associations bear each lower-cased title.
    QHash<QString, int> taken;
    for (const CDrawObj* e : doc->m_objets)
        if (IsNamedModelObject(e))
            ++taken[ToLowerCase(TitleText(e))];
    for (CDrawObj* e : elements) {
        if (!IsNamedModelObject(e) || e->m_pDoc != doc)
            continue;
        const bool listed = doc->Contains(e);
        const QString own = ToLowerCase(TitleText(e));
        if (listed)
            --taken[own];
        RenameAgainst(e, taken);
        if (listed)
            ++taken[ToLowerCase(TitleText(e))];
    }
}
