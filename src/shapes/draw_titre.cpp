/*
 * Draws, stores and sizes a text box whose style values come in pairs: an own value and a flag
 * that makes the document's setting win. EffectiveRounding, EffectiveWidth and GetShadowSize
 * settle which one applies, and drawing, border points and text placement ask them instead of
 * reading the fields. Loading takes two steps: Serialize reads the box and its style, then
 * SerializeLinks picks up the horizontal alignment from the title. Saving, scaling and restoring
 * work on the own values and leave the document's settings alone.
 */
#include "shapes/draw_titre.h"

#include "common/constants.h"
#include "common/geometry_helpers.h"
#include "model/draw_texte.h"
#include "model/element_geometry.h"
#include "model/text_block_alignment.h"
#include "model/zizarir_doc.h"
#include "platform/archive.h"
#include "platform/draw_context.h"
#include "shapes/illustration.h"

namespace {

constexpr int kFirstVersionWithRounding = 9;
constexpr int kFirstVersionWithOwnStyle = 10;

} // namespace

CDrawTitre::CDrawTitre()
{
    m_nKind = DrawKind::Titre;
    m_bOmbre = 1;
    InitIllustrationPens(*this);
}

CDrawTitre::CDrawTitre(CZizarirDoc* doc, const CRect& r)
    : CDrawTitre()
{
    m_pDoc = doc;
    rect = r;
    // Without a document the box stays as given, not snapped, and the constructed style remains.
    if (!doc)
        return;
    const ModelSettings& s = doc->m_settings;
    // Own values and follow flags are both copied, so a block that later stops following the
    // document already has a value to use.
    nEpaisseur = s.TitreEpaisseur;
    bEpaisseurDefaut = s.TitreEpaisseurParDefaut;
    nOmbre = s.TitreEpaisseurOmbre;
    bOmbreDefaut = s.TitreOmbreParDefaut;
    crOmbre = s.TitreCouleurOmbre;
    bCouleurOmbreDefaut = s.TitreCouleurOmbreParDefaut;
    nArrondi = s.TitreArrondi;
    bArrondiDefaut = s.TitreArrondiParDefaut;
    TakeShapeColours(*this, s.TitreCouleurContour, s.TitreCouleurFond);
    // One setting covers the outline in the three presentations, and one below covers both fill
    // colours in each of them.
    for (const int flag : {PenMCD, PenUML, PenMLD})
        m_bCouleurDoc[std::size_t(flag)] = s.TitreCouleurContourParDefaut;
    for (const int flag : {FillMCD, Fill2MCD, FillUML, Fill2UML, FillMLD, Fill2MLD})
        m_bCouleurDoc[std::size_t(flag)] = s.TitreCouleurFondParDefaut;
    m_bTrait = s.TitreAfficherContour;
    m_bTraitDoc = s.TitreContourParDefaut;
    m_bFond = s.TitreAfficherFond;
    m_bFondDoc = s.TitreFondParDefaut;
    nAlignement = s.TitreAlignementH;
    nAlignVertical = std::int16_t(s.TitreAlignementV);
    doc->SnapToGrid(rect);
    TakeActiveViewMask(*this, doc);
}

void CDrawTitre::Serialize(Archive& ar)
{
    CDrawObj::Serialize(ar);
    const bool alternate = RecordsAlternateIds(ar);
    if (ar.IsStoring()) {
        // The leading word carries the vertical alignment; the cast here and the one on reading
        // keep its 16 bits unchanged.
        ar.WriteWord(quint16(nAlignVertical));
        ar << qint32(rect.left) << qint32(rect.top) << qint32(rect.right) << qint32(rect.bottom);
        ar << qint32(bArrondiDefaut) << qint32(nArrondi);
        ar << qint32(nEpaisseur) << qint32(nOmbre) << quint32(crOmbre) << qint32(bEpaisseurDefaut)
           << qint32(bOmbreDefaut) << qint32(bCouleurOmbreDefaut);
        if (alternate)
            ar << qint32(rect.top) << qint32(rect.bottom);
        return;
    }
    const int version = ar.GetFileVersion() > 0 ? ar.GetFileVersion() : MODEL_FILE_VERSION;
    nAlignVertical = std::int16_t(ar.ReadWord());
    ReadBox(ar, rect);
    // Older records lack these fields, so the constructed values stay and the rounding follows the
    // document.
    if (version >= kFirstVersionWithRounding) {
        bArrondiDefaut = ar.ReadInt();
        nArrondi = ar.ReadInt();
    }
    // In older records the width, shadow size and shadow colour likewise keep following the
    // document. The read order must match the write order above.
    if (version >= kFirstVersionWithOwnStyle) {
        nEpaisseur = ar.ReadInt();
        nOmbre = ar.ReadInt();
        crOmbre = COLORREF(ar.ReadInt());
        bEpaisseurDefaut = ar.ReadInt();
        bOmbreDefaut = ar.ReadInt();
        bCouleurOmbreDefaut = ar.ReadInt();
    }
    // The second top and bottom replace the ones read with the box.
    if (alternate) {
        rect.top = ar.ReadCoordinate();
        rect.bottom = ar.ReadCoordinate();
    }
    CDrawTitre::NoteRecordRead();
}

void CDrawTitre::NoteRecordRead()
{
    if (m_pDoc)
        ++m_pDoc->m_compteurs[CZizarirDoc::CompteurTitre];
}

void CDrawTitre::SerializeLinks(Archive& ar)
{
    CBoxShape::SerializeLinks(ar);
    // The alignment is looked up only when loading and once a title is attached, hence after the
    // base links are read.
    if (ar.IsStoring() || !m_pTitre)
        return;
    // A negative result means the title's record held no alignment, so nAlignement is left as it
    // was.
    if (const int alignment = TakeReadTextBlockAlignment(m_pTitre); alignment >= 0)
        nAlignement = alignment;
}

CDrawObj* CDrawTitre::CopyTo(CDrawObj* target, CloneList& list)
{
    if (target)
        return nullptr;
    return MakeClone<CDrawTitre>(list);
}

// The flag counts only with a document to follow. With the flag set and a document rounding of 20
// the result is 20, whatever nArrondi holds; without a document it is nArrondi.
int CDrawTitre::EffectiveRounding() const
{
    return bArrondiDefaut && m_pDoc ? m_pDoc->m_settings.HauteurLargeurArrondi : nArrondi;
}

int CDrawTitre::EffectiveWidth() const
{
    return bEpaisseurDefaut && m_pDoc ? m_pDoc->m_settings.EpaisseurContourTexte : nEpaisseur;
}

bool CDrawTitre::CreateFillBrush(ViewContext* view, DrawContext& dc, GdiBrush& brush, bool shadow)
{
    // Only a shadow with its own colour is handled here; the base chooses the brush for the fill
    // and for a shadow colour that follows the document.
    if (shadow && !bCouleurOmbreDefaut) {
        brush = GdiBrush::solid(crOmbre);
        return true;
    }
    return CDrawObj::CreateFillBrush(view, dc, brush, shadow);
}

void CDrawTitre::Draw(ViewContext* view, DrawContext& dc, bool shadow)
{
    if (!IsVisible(view) || !IsRectVisible(dc, GetRect(view)))
        return;
    CDrawObj::Draw(view, dc, shadow);
    DrawObject(view, dc, shadow);
}

void CDrawTitre::DrawObject(ViewContext* view, DrawContext& dc, bool shadow)
{
    CDrawObj::DrawObject(view, dc, shadow);
    // This is 0 outside the shadow pass, so the same value decides both whether a shadow is drawn
    // and how far the box is shifted.
    const int s = GetShadowSize(shadow);
    m_nOmbre = s;
    if (shadow && s <= 0)
        return;
    GdiBrush brush;
    if (!CreateFillBrush(view, dc, brush, shadow))
        return;
    const int width = EffectiveWidth();
    // The width in force goes into the pen description before CreateOutlinePen is called for the
    // outline.
    m_logpen.lopnWidth = {width, width};
    CRect r = rect;
    r.NormalizeRect();
    // A shadow of 5 shifts the box by 6 to the right and downwards.
    if (s > 0)
        r.OffsetRect(s + 1, s + 1);
    const int corner = EffectiveRounding();
    // With the fill hidden the null brush leaves the inside untouched, and in the shadow pass
    // nothing shows at all, since the pen is null too.
    const GdiBrush previousBrush = dc.SelectBrush(IsFillShown() ? brush : GdiBrush::null());
    const GdiPen previousPen = dc.SelectPen(GdiPen::null());
    GdiPen pen;
    // An emphasised block gets its outline even when the outline is switched off. The shadow, or a
    // block whose pen cannot be made, is drawn below with the null pen.
    if (!shadow && (IsOutlineShown() || m_bEmphase) && CreateOutlinePen(view, dc, pen, false)) {
        dc.SelectPen(pen);
        BeginEmphasis(view, dc, false);
        dc.RoundRect(r, CPoint(corner, corner));
        EndEmphasis(dc);
    } else {
        dc.RoundRect(r, CPoint(corner, corner));
    }
    // Puts back the earlier pen and brush so that the next element does not draw with this
    // block's.
    dc.SelectPen(previousPen);
    dc.SelectBrush(previousBrush);
}

bool CDrawTitre::GetBorderPoint(ViewContext*, const CPoint& inner, const CPoint& outer, CPoint& out, bool shadow)
{
    const int corner = EffectiveRounding();
    // The shadow extends the border only when the fill is shown, because a box without fill paints
    // no shadow.
    return IntersectLineRoundRect(inner, outer, Normalised(rect), corner, corner,
        shadow && IsFillShown() ? GetShadowSize(true) : 0, out);
}

int CDrawTitre::CalcSize(ViewContext*, int, TextAlignments& alignments, TextAnchors& anchors, CDrawObj*)
{
    // Rounder corners push the text inwards by 1 for each full 12 of rounding: a rounding of 30
    // adds 2 to the margin.
    const int m = kMargeTexte + EffectiveRounding() / 12;
    const CRect& b = rect;
    // An alignment code that matches none of the cases keeps this inset of 5; the vertical
    // position below works the same way.
    int x = b.left + 5;
    if (nAlignement == int(TA_LEFT))
        x = b.left + m;
    else if (nAlignement == int(TA_CENTER))
        x = (b.left + b.right) / 2;
    else if (nAlignement == int(TA_RIGHT))
        x = b.right - m;
    int y = b.top + 5;
    if (nAlignVertical == 0)
        y = b.top + m;
    else if (nAlignVertical == 6)
        y = (b.top + b.bottom) / 2;
    else if (nAlignVertical == 8)
        y = b.bottom - m;
    anchors.fill(CPoint(x, y));
    // The entries go in pairs, horizontal then vertical, so the array's size must be even.
    for (std::size_t i = 0; i < alignments.size(); i += 2) {
        alignments[i] = nAlignement;
        alignments[i + 1] = nAlignVertical;
    }
    return 0;
}

void CDrawTitre::OnDisplayChanged(ViewContext* view, int handle)
{
    ResetTextLayout(view);
    if (m_pTitre) {
        // The text is measured in the MCD presentation whichever view is given. A text of 80 x 20
        // asks for a box of at least 85 x 20.
        const CSize text = MeasuredTextSize(m_pTitre, view, PRESENTATION_MCD, false);
        EnforceBoxMinimum(rect, handle, text.cx + 5, text.cy);
    } else {
        EnforceBoxMinimum(rect, handle, 0, 0);
    }
    ResetBoxLayout(*this);
}

void CDrawTitre::SetPenColour(ViewContext* view, COLORREF colour) { CDrawObj::SetPenColour(view, colour); }
void CDrawTitre::SetFillColour(ViewContext* view, COLORREF colour) { CDrawObj::SetFillColour(view, colour); }
void CDrawTitre::SetFill2Colour(ViewContext* view, COLORREF colour) { CDrawObj::SetFill2Colour(view, colour); }

int CDrawTitre::GetType() const { return DrawType::Titre; }

void CDrawTitre::ApplyDocumentFonts()
{
    if (!m_pTitre || !m_pDoc)
        return;
    const ModelSettings& s = m_pDoc->m_settings;
    // Overwrites the title's font, its colour and its follow flag together, so a font set on this
    // block before is lost.
    m_pTitre->fbPolice.bDefaut = s.TitrePoliceParDefaut;
    m_pTitre->fbPolice.lf = s.TitrePolice;
    m_pTitre->fbPolice.crTexte = s.TitreCouleurPolice;
}

int CDrawTitre::GetShadowSize(bool shadowPass)
{
    // The normal pass must get 0, because DrawObject shifts the box by this value.
    if (!shadowPass)
        return 0;
    return bOmbreDefaut && m_pDoc ? m_pDoc->m_settings.EpaisseurOmbreTexte : nOmbre;
}

// Copies the own values before a scaling; RestorePenWidths puts these copies back, so it needs
// this call first.
void CDrawTitre::SavePenWidths()
{
    CBoxShape::SavePenWidths();
    nArrondiSauve = nArrondi;
    nEpaisseurSauvee = nEpaisseur;
    nOmbreSauvee = nOmbre;
}

void CDrawTitre::RestorePenWidths()
{
    CBoxShape::RestorePenWidths();
    nArrondi = nArrondiSauve;
    nEpaisseur = nEpaisseurSauvee;
    nOmbre = nOmbreSauvee;
}

void CDrawTitre::ScalePenWidths(double factor)
{
    CBoxShape::ScalePenWidths(factor);
    // Only the own values are scaled. While a follow flag is set, the value in force still comes
    // from the document's settings.
    nArrondi = ScaleSize(nArrondi, factor);
    nEpaisseur = ScaleSize(nEpaisseur, factor);
    nOmbre = ScaleSize(nOmbre, factor);
}
