#pragma once
// The text block: a box showing the free text of its title, whose outline, fill, shadow
// and rounding may each follow the document's text-block settings.
#include <cstdint>

#include "shapes/box_shape.h"

class CDrawTitre : public CBoxShape {
public:
    // The empty block the class factory creates before reading a record.
    CDrawTitre();
    // A new block of the creation tool at `r` (snapped to the grid) with the document's
    // text-block defaults, member of the active window's urbanisation views.
    CDrawTitre(CZizarirDoc* doc, const CRect& r);

    std::int16_t nAlignVertical = 6; // 0 top, 6 middle, 8 bottom
    int bArrondiDefaut = 1;          // the rounding follows the document
    int nArrondi = 0;                // own rounding, 0 to 100
    int nEpaisseur = 1;              // own outline width
    int nOmbre = 5;                  // own shadow size
    COLORREF crOmbre = 0xC0C0C0;     // own shadow colour
    int bEpaisseurDefaut = 1;        // the width follows the document
    int bOmbreDefaut = 1;            // the shadow follows the document
    int bCouleurOmbreDefaut = 1;     // the shadow colour follows the document
    int nAlignement = TA_CENTER;     // horizontal alignment of the text
    int nArrondiSauve = 0;
    int nEpaisseurSauvee = 0;
    int nOmbreSauvee = 0;

    // Vertical alignment and box; rounding from version 9; own width, shadow and shadow
    // colour with their follow flags from version 10; in a snapshot or clipboard stream
    // the top and the bottom once more.
    void Serialize(Archive& ar) override;
    void NoteRecordRead() override;
    // The base links, then the horizontal alignment kept in the title's record, when it
    // holds one (older files keep the constructed alignment).
    void SerializeLinks(Archive& ar) override;
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    bool CreateFillBrush(ViewContext* view, DrawContext& dc, GdiBrush& brush, bool shadow) override;
    void DrawObject(ViewContext* view, DrawContext& dc, bool shadow) override;
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    bool GetBorderPoint(ViewContext* view, const CPoint& inner, const CPoint& outer, CPoint& out, bool shadow) override;
    int CalcSize(ViewContext* view, int textKind, TextAlignments& alignments, TextAnchors& anchors,
                 CDrawObj* excluded = nullptr) override;
    // Never narrower than its text plus 5 nor lower than its text.
    void OnDisplayChanged(ViewContext* view, int handle = 0) override;
    void SetPenColour(ViewContext* view, COLORREF colour) override;
    void SetFillColour(ViewContext* view, COLORREF colour) override;
    void SetFill2Colour(ViewContext* view, COLORREF colour) override;
    int GetType() const override;
    void ApplyDocumentFonts() override;
    int GetShadowSize(bool shadowPass) override;
    void SavePenWidths() override;
    void RestorePenWidths() override;
    void ScalePenWidths(double factor) override;

    // The rounding and the outline width in force (own or the document's).
    int EffectiveRounding() const;
    int EffectiveWidth() const;
};
