#pragma once
// One of the three texts every model element owns: its title (name lines and logical
// name), its body (attribute records, attached SQL script) or its comment. A text is an
// element of the document's list in its own right, tied to its owner.
//
// Layout. A text has no place of its own: its owner's CalcSize gives, per presentation,
// an anchor and an alignment, and the text lays its rows out from there. Rows are measured
// once (at zoom 100, through the measurer of the window, see TextMeasuringView) into
// TextMetrics and kept until ResetLayoutCache(true); the element base's rectangle sets
// then hold, for the six combinations {MCD, UML, MLD} x {with, without data types}:
//   GetRect / GetRects         set 1, the placed text (CalcRects);
//   GetVisibleRect             set 2, set 1 cut to an entity's box (CalcVisibleRects);
//   GetScrollRect              the scroll thumb of a clipped body (CalcScrollRects).
// Owners that size their box on their texts read GetTextSize (measured, not placed), which
// never calls back into the owner's CalcSize.
//
// What the texts ask their owner: the element base's CalcSize, GetShortLabel (MCD rows),
// GetLabel (UML), GetAltLabel (MLD), GetAttributeSqlType, GetLogicalName(0) (the UML
// title), GetLogicalTitle(1) (the MLD title), BuildParameters (before a body is
// measured), HasBodyLines, HasCommentLines (a rule's script), GetBodyHeight and
// GetBodyWidth (an entity's box), IsDF, TextHasHandles (a free label body), the
// visibility operations; and, when the owner implements it, TextOwner below.
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

#include "model/draw_obj.h"
#include "model/un_parametre.h"
#include "platform/gdi_types.h"

class DrawContext;
class TextMeasurer;
struct DrawingMetrics;

enum TextKind { TEXT_TITLE = 0, TEXT_BODY = 1, TEXT_COMMENT = 2 };

// A text's own font and colour. With `bDefaut` set the text takes the document's font
// and colour for its owner's type and its kind instead.
struct FontBlock {
    std::int32_t bDefaut = 1;
    LOGFONTW lf;      // the face name is a fixed field, not always terminated: read it
                      // with faceNameOf
    COLORREF crTexte = 0;
};

// A window that lays element texts out hands them the measurer of its fonts: the diagram
// view implements this beside ViewContext (with QtTextMeasurer), tests with fixed metrics.
// A window without it, like no window at all, measures nothing: the texts keep empty sizes
// until the next full layout reset.
class TextMeasuringView {
public:
    virtual ~TextMeasuringView() = default;
    virtual const TextMeasurer& GetTextMeasurer() const = 0;
};

// What an owner gives its texts beyond the element base's operations; an owner derives
// from it beside CDrawObj (class CDrawEntite : public CDrawObj, public TextOwner) and its
// texts find it by dynamic_cast. An owner that does not implement it shows its title lines
// as they are, is never fictive, and its box grows by nothing in any presentation.
class TextOwner {
public:
    virtual ~TextOwner() = default;
    // A title line as the owner shows it (masking characters removed, a fictive entity's
    // name between parentheses, "DF" for a simplified association).
    virtual void TransformName(QString& line) { Q_UNUSED(line); }
    // How much larger than its MCD box without data types the owner's box is drawn in a
    // presentation: margin1 the growth to the left and top, margin2 to the right and
    // bottom. The flags are used when `view` is null, else the view's presentation and
    // data-type switch. An entity's body is clipped to the box this gives.
    virtual void GetTextLayout(ViewContext* view, bool mcd, bool uml, bool mld, bool types, CSize& margin1,
                               CSize& margin2)
    {
        Q_UNUSED(view); Q_UNUSED(mcd); Q_UNUSED(uml); Q_UNUSED(mld); Q_UNUSED(types);
        margin1 = margin2 = CSize(0, 0);
    }
    // A fictive entity class: its texts are not drawn in the logical-model presentation.
    virtual bool IsFictive() { return false; }
};

// Sizes a text measured for the presentations MCD, UML, MLD (index 0, 1, 2), in logical
// units at zoom 100.
struct TextMetrics {
    std::array<int, 3> nLargeurNom{};   // widest row text
    std::array<int, 3> nHauteurLigne{}; // height of a row text (the last measured)
    std::array<int, 3> nLargeurType{};  // type gap + widest data-type text
    std::array<int, 3> nHauteurType{};  // height of a data-type text (the last measured)
    int nHauteurScript = 0;             // height of an attached-script line
    std::array<CSize, 3> tailleAvecTypes{};
    std::array<CSize, 3> tailleSansTypes{};

    // Height of one record row: the taller of the row and type texts.
    int RowHeight(int presentation) const;
    bool operator==(const TextMetrics&) const = default;
};

// One row of a body as the view sees it (hit tests, keys, drag).
struct ItemRow {
    CUnParametre* pParametre = nullptr; // not owned
    CRect rcLigne;                      // the row's band across the text
    int bPropre = 0;                    // an own record (lstParametres) the user may edit
};
using ItemRowList = std::vector<ItemRow>;

// What a font or colour is asked for.
enum class TextRole {
    Title,  // a title line
    Row,    // a record row
    Type,   // the data-type column
    Role,   // a link's role item in MCD
    Script, // a rule's attached-script line
};

class CDrawTexte : public CDrawObj {
public:
    // The empty text the class factory creates before reading a record.
    CDrawTexte();
    // A text of `kind` holding one line, tied to `owner` when one is given.
    CDrawTexte(CZizarirDoc* doc, const QString& text, CDrawObj* owner, int kind);
    // The same with its lines.
    CDrawTexte(CZizarirDoc* doc, const QStringList& lines, CDrawObj* owner, int kind);
    ~CDrawTexte() override;
    CDrawTexte* AsText() override { return this; }

    FontBlock fbPolice;       // a title's or a comment's font and colour
    FontBlock fbPoliceCorps;  // a body's font and colour
    // Offset from the anchor the owner gives, in logical units.
    int nDecalageX = 0;
    int nDecalageY = 0;
    // Vertical scroll offset of a body inside its owner's box; never below 0.
    int nDefilement = 0;
    QStringList lstLignes;    // name lines of a title, comment lines of a comment
    QStringList lstScript;    // SQL script attached to the element (body)
    int nPositionScript = 0;  // "Position :" of the attached script
    int nNature = TEXT_TITLE; // TextKind
    // Own records (attributes, leg items), written to the file; the text owns them.
    CPtrListParametre lstParametres;
    // Rows built at run time for the MLD presentation: inherited from a super-type, and
    // sent by the generator; owned, never written.
    CPtrListParametre lstAvantHerite;
    CPtrListParametre lstApresHerite;
    CPtrListParametre lstAvantMld;
    CPtrListParametre lstApresMld;
    QString strNomLogique;    // "Nom logique :" (title)
    // Whether the layout found something to show in each presentation.
    int bVisibleMcd = 0;
    int bVisibleUml = 0;
    int bVisibleMld = 0;
    // Sizes kept while the document is scaled for a picture export.
    int nHauteurPoliceSauvee = 0;
    int nHauteurPoliceCorpsSauvee = 0;
    int nDecalageXSauve = 0;
    int nDecalageYSauve = 0;
    int nDefilementSauve = 0;
    int bAscenseurSauve = 0;

    void Serialize(Archive& ar) override;
    // A title text kept by an undo hands its owner the alignment its record holds, as its
    // read would (the read itself takes it from the stream).
    void NoteRecordRead() override;
    // Copies into an existing text (nothing without one): offsets, scroll, the title font
    // block, lines, script, logical name, kind and deep copies of the five record lists.
    // The body font block is not copied: the target keeps its own.
    CDrawObj* CopyTo(CDrawObj* target, CloneList& list) override;
    // A text goes with any linked element that is removed.
    bool MustBeRemovedWith(ViewContext* view, CDrawObj* origin, CDrawObj* other) override;
    // Around a picture export: the pens, both font heights, the offsets, the scroll offset
    // and the scroll-bar flag are saved, scaled, and restored.
    void SavePenWidths() override;
    void RestorePenWidths() override;
    void ScalePenWidths(double factor) override;

    // ---- Fonts and colours --------------------------------------------------------------
    // The document's font for the owner's type and this text's kind, with the flags of the
    // data-type column, the presentation (neither UML nor MLD: MCD), a rule's script and a
    // link's role items. Combinations without a font give the unset font (every byte 0x01).
    LOGFONTW GetDefaultLogFont(bool typeFont, bool uml, bool mld, bool scriptFont, bool otherTexts) const;
    static LOGFONTW UnsetLogFont();
    static bool IsUnsetLogFont(const LOGFONTW& font);
    // The text uses its own font and colour instead of the document's. One flag for every
    // kind, fbPolice.bDefaut 0, which is where the element dialogs keep the choice; a body
    // keeps the font and colour themselves in fbPoliceCorps.
    bool UsesOwnFont() const { return fbPolice.bDefaut == 0; }
    // The block that holds this text's own font and colour.
    const FontBlock& OwnFontBlock() const { return nNature == TEXT_BODY ? fbPoliceCorps : fbPolice; }
    // The font the text measures and draws with for a role, bold (weight 700) when asked:
    // its own font, else the document's; the unset font falls back to the presentation's
    // row font.
    LOGFONTW GetLogFont(int presentation, TextRole role, bool bold = false) const;
    // The colour the text draws a role in (black where the document gives none).
    COLORREF GetRoleColour(int presentation, TextRole role) const;
    // The colour of the text as the element dialogs show it.
    COLORREF GetTextColour() const;
    // Stores a chosen font and colour into the block of the text's kind (face name, height,
    // weight, italic, underline, strike-out, quality); the own-font flags are left alone.
    void SetFont(const LOGFONTW& font, COLORREF colour);

    // ---- Layout -------------------------------------------------------------------------
    // Measures the rows when the metrics are not valid (after construction or a full
    // reset). Without a view the document's active view is used; without one, or when the
    // view offers no measurer, the metrics stay empty until the next full reset.
    void Measure(ViewContext* view);
    const TextMetrics& GetMetrics() const { return m_metriques; }
    // The measured size of a presentation (0 MCD, 1 UML, 2 MLD) with or without the
    // data-type column; measures first when needed.
    CSize GetTextSize(ViewContext* view, int presentation, bool types);
    // Set 1: measures when needed, then places the six rectangles at the owner's anchors.
    // A text without owner, and an anchor of (-9999, -9999), give the unset rectangle.
    void CalcRects(ViewContext* view, RectSet& rects) override;
    // Set 2: set 1, with an entity's body cut to the entity's box.
    void CalcVisibleRects(ViewContext* view, RectSet& rects) override;
    void ResetLayoutCache(bool all) override;
    // A body whose owner is an entity (not a UML class) not sized to show every
    // attribute: it is clipped to the entity's box and scrolls.
    bool IsClippedBody() const;
    void Draw(ViewContext* view, DrawContext& dc, bool shadow) override;
    // Whether the text draws in the view's presentation, by its owner's type and its kind.
    bool IsDrawnIn(ViewContext* view) const;

    // ---- Visibility ---------------------------------------------------------------------
    // A text without owner is not shown; otherwise its owner answers.
    bool IsShownInView(ViewContext* view) override;
    bool IsShownInMld(ViewContext* view) override;
    bool IsInActiveView(ViewContext* view) override;
    void AppendCheckedState(QList<int>& state) const override;
    bool IsVisible(ViewContext* view) override;

    // ---- Rows, hit tests, scrolling ------------------------------------------------------
    // One row per node of the lists the body shows in the view's presentation (MLD: the
    // generator's, the inherited and the own records; otherwise the own records), in
    // drawing order, each one row high, scrolled with a clipped body.
    void BuildItemRows(ViewContext* view, ItemRowList& rows);
    // The record of the row under a point of the visible rectangle, or null; `own` gets
    // the row's own flag (0 without a row).
    CUnParametre* ItemFromPoint(ViewContext* view, const CPoint& point, int& own);
    // From the view's current record: the next row's record (direction 1), the previous
    // one's (2), or its own (other values), scrolled into view. Null when the current
    // record is not a row of this body.
    CUnParametre* GetAdjacentItem(ViewContext* view, int direction);
    void CalcScrollRects(ViewContext* view, RectSet& rects) override;
    // A drag of the scroll thumb by offset.cy.
    void ScrollBy(const CSize& offset, ViewContext* view) override;
    // The thumb's centre on its track and the track's ends; all 0 without a thumb.
    void GetScrollInfo(ViewContext* view, int& position, int& lower, int& upper) override;
    // Keeps the scroll offset of a clipped body between 0 and the body's overflow.
    virtual void ClampScroll();
    // Whether the text shows `searched` (without case or accents).
    bool ContainsText(ViewContext* view, const QString& searched);

    // ---- Moving and handles -------------------------------------------------------------
    // A free label (the body of a link between illustrations) has four handles.
    bool HasHandles() const;
    int GetHandleCount() override;
    // Handles 1 to 4: the corners of set 1 from the bottom right, anticlockwise.
    CPoint GetHandle(int index) override;
    bool IsSelectable(ViewContext* view) override;
    bool IntersectsRect(const CRect& rect, ViewContext* view, int* segmentHit = nullptr) override;
    // Moves the text from its anchor, unless its owner moves too (selected in the view).
    void MoveBy(const CSize& offset, ViewContext* view) override;

private:
    // A node of the lists the body shows.
    struct ShownNode {
        CUnParametre* pParametre = nullptr;
        bool bPropre = false;  // own record (lstParametres)
        bool bGenere = false;  // generator row (lstAvantMld, lstApresMld)
        // Nesting depth of a generator row, kept to a depth any diagram can show.
        int Depth() const { return std::clamp(pParametre->nNiveauLigne, 0, 1000); }
    };
    // What a row shows in a presentation.
    struct RowContent {
        QString texte;
        QString type;
        bool bCache = false; // hidden by its owner (TEXT_NE_PAS_AFFICHER)
        int bRouge = 0;      // drawn in red
    };
    // Geometry of a body's scroll thumb for one visible and one text rectangle.
    struct Thumb {
        bool exists = false;
        CRect rect;
        int position = 0;
        int trackStart = 0;
        int trackEnd = 0;
        int offset = 0;      // u: the thumb's distance from its track start
        int trackLength = 0; // T
        int extent = 0;      // E: how far the content can move
        int visibleHeight = 0;
        int contentTop = 0;
        int middle = 0;      // vertical middle of the visible rectangle (moved down by 1)
    };

    std::vector<ShownNode> ShownNodes(int presentation) const;
    RowContent RowContentOf(const ShownNode& node, int presentation) const;
    QStringList TitleLines() const;
    bool RowIsBold(const CUnParametre& p) const;
    bool IsSimplifiedAssociation() const;
    bool IsRelativeIdentifierLink() const;
    LOGFONTW DefaultLogFontOfKind(int kind, bool typeFont, bool uml, bool mld, bool scriptFont,
                                  bool otherTexts) const;
    // The drawing metrics of scale 1, scaled by the factor of a picture export while it
    // scales the document (between ScalePenWidths and RestorePenWidths).
    DrawingMetrics Metrics() const;
    bool IsScaled() const { return m_dEchelle > 0; }
    const TextMeasurer* MeasurerOf(ViewContext* view) const;
    void MeasureTitle(ViewContext* view, const TextMeasurer& measurer, DrawContext& dc);
    void MeasureBody(ViewContext* view, const TextMeasurer& measurer, DrawContext& dc);
    Thumb ComputeThumb(const CRect& visible, const CRect& text) const;
    void SetScroll(int offset);
    void DrawTitle(ViewContext* view, DrawContext& dc, int presentation, const CRect& r);
    void DrawBody(ViewContext* view, DrawContext& dc, int presentation, const CRect& r);

    TextMetrics m_metriques;
    bool m_bMetriquesValides = false;
    // Alignment codes of the last placement, per presentation (horizontal, vertical).
    TextAlignments m_alignements{6, 6, 6, 6, 6, 6};
    // The factor of a picture export while the document is scaled for it; 0 otherwise.
    double m_dEchelle = 0;
};
