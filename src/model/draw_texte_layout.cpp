// The rows an element text shows in each presentation, their measuring into TextMetrics,
// the placement of the six rectangles at the owner's anchors, the clipping of an entity's
// body, and the visibility of a text.
#include <algorithm>

#include "common/constants.h"
#include "common/text_measurer.h"
#include "model/draw_texte.h"
#include "model/model_settings.h"
#include "model/output_styles.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "model/zoomed_font.h"
#include "platform/draw_context.h"

namespace {

// These values index the arrays of three in TextMetrics, the alignment pairs and the rectangle
// sets, so their order and the absence of gaps matter.
constexpr int kMcd = 0;
constexpr int kUml = 1;
constexpr int kMld = 2;

// The rectangle set index of a presentation with or without the data types.
constexpr int SetIndex(int presentation, bool types) { return presentation * 2 + (types ? 0 : 1); }

} // namespace

// One height serves the whole presentation: the taller of name and type. MeasureBody multiplies it
// for the total and BuildItemRows steps by it, so both must take it from here.
int TextMetrics::RowHeight(int presentation) const
{
    return std::max(nHauteurLigne[std::size_t(presentation)], nHauteurType[std::size_t(presentation)]);
}

DrawingMetrics CDrawTexte::Metrics() const
{
    // Built afresh on each call, so scaling for one text leaves the metrics of others alone.
    DrawingMetrics metrics;
    if (IsScaled())
        metrics.ScaleSettings(m_dEchelle);
    return metrics;
}

// ---- Rows ---------------------------------------------------------------------------------

std::vector<CDrawTexte::ShownNode> CDrawTexte::ShownNodes(int presentation) const
{
    // The order of the lists is the order of the rows on screen, which measuring and hit testing
    // both count on. Only kMld puts generated and inherited items around the owner's own ones. The
    // nodes point at the items without owning them.
    std::vector<ShownNode> nodes;
    auto add = [&nodes](const CPtrListParametre& list, bool own, bool generated) {
        for (CUnParametre* p : list)
            nodes.push_back(ShownNode{p, own, generated});
    };
    if (presentation == kMld) {
        nodes.reserve(std::size_t(lstAvantMld.size() + lstAvantHerite.size() + lstParametres.size()
                                  + lstApresHerite.size() + lstApresMld.size()));
        add(lstAvantMld, false, true);
        add(lstAvantHerite, false, false);
        add(lstParametres, true, false);
        add(lstApresHerite, false, false);
        add(lstApresMld, false, true);
    } else {
        add(lstParametres, true, false);
    }
    return nodes;
}

// A generated node carries its own name and type text, while for the others the owner supplies a
// label that depends on the presentation. Without an owner, such a row stays blank.
CDrawTexte::RowContent CDrawTexte::RowContentOf(const ShownNode& node, int presentation) const
{
    RowContent row;
    CUnParametre* p = node.pParametre;
    if (node.bGenere) {
        row.texte = p->strNom;
        row.type = p->strTexteLigne;
    } else if (m_pProprietaire) {
        if (presentation == kUml)
            row.texte = m_pProprietaire->GetLabel(p, row.bRouge);
        else if (presentation == kMld)
            row.texte = m_pProprietaire->GetAltLabel(p, row.bRouge);
        else
            row.texte = m_pProprietaire->GetShortLabel(p);
        row.type = m_pProprietaire->GetAttributeSqlType(p);
    }
    // A label equal to this marker hides the row. The type text may still be filled, so callers
    // have to test bCache and not the strings.
    if (row.texte == TEXT_NE_PAS_AFFICHER) {
        row.texte.clear();
        row.bCache = true;
    }
    return row;
}

// Works on a copy, so the names change for display, measuring and search while lstLignes keeps
// what was stored. An owner that is not a TextOwner leaves the lines as they are.
QStringList CDrawTexte::TitleLines() const
{
    QStringList lines = lstLignes;
    if (auto* owner = dynamic_cast<TextOwner*>(m_pProprietaire)) {
        for (QString& line : lines)
            owner->TransformName(line);
    }
    return lines;
}

// Identifiers are bold whatever the setting. UtilisationGras adds unique items at 0 and not-null
// items at 1; any other value adds nothing. A text without a document counts as 0.
bool CDrawTexte::RowIsBold(const CUnParametre& p) const
{
    const int gras = m_pDoc ? m_pDoc->m_settings.UtilisationGras : 0;
    return p.bIdentifiant || (p.bUnique && gras == 0) || (p.bNotNull && gras == 1);
}

// ---- Measuring ----------------------------------------------------------------------------

const TextMeasurer* CDrawTexte::MeasurerOf(ViewContext* view) const
{
    // The cast yields null both for a null view and for one that cannot measure, and Measure then
    // leaves the sizes empty. The measurer is borrowed from the view.
    const auto* measuring = dynamic_cast<const TextMeasuringView*>(view);
    return measuring ? &measuring->GetTextMeasurer() : nullptr;
}

// Two levels: false forgets where the text lies, true also forgets its measured sizes. A change of
// wording or font needs true, or Measure returns at once with the old sizes.
void CDrawTexte::ResetLayoutCache(bool all)
{
    CDrawObj::ResetLayoutCache(all);
    if (all)
        m_bMetriquesValides = false;
}

void CDrawTexte::Measure(ViewContext* view)
{
    // Without an owner or a document the flag stays unset, so the text is measured once it has
    // both.
    if (m_bMetriquesValides || !m_pProprietaire || !m_pDoc)
        return;
    // Valid from here on, measured or not: a text without a window to measure in keeps
    // empty sizes until the next full reset.
    m_bMetriquesValides = true;
    // The steps below only widen the sizes by max and only raise the visibility flags, so both
    // have to start from zero.
    m_metriques = TextMetrics();
    bVisibleMcd = bVisibleUml = bVisibleMld = 0;

    if (!view && m_pDoc)
        view = m_pDoc->GetActiveView();
    const TextMeasurer* measurer = MeasurerOf(view);
    if (!view || !measurer)
        return;

    // Sizes are measured at zoom 100 in a window of 96 dpi, whatever the view shows, so
    // that cached layouts do not depend on the zoom: a context that only maps, without a
    // device to draw on.
    DrawContext dc(nullptr, 96, 96);
    if (nNature == TEXT_TITLE)
        MeasureTitle(view, *measurer, dc);
    else if (nNature == TEXT_BODY)
        MeasureBody(view, *measurer, dc);
}

// The MCD shows the stored lines. For UML and MLD a non-empty logical name or title takes their
// place as a single row; an empty one falls back to the lines.
void CDrawTexte::MeasureTitle(ViewContext* view, const TextMeasurer& measurer, DrawContext& dc)
{
    TextMetrics& m = m_metriques;
    std::array<LOGFONTW, 3> fonts;
    for (int p = kMcd; p <= kMld; ++p)
        fonts[std::size_t(p)] = CreateZoomedFont(view, dc, GetLogFont(p, TextRole::Title), false);
    std::array<int, 3> rows{};
    auto measure = [&](int p, const QString& text) {
        const CSize size = measurer.TextExtent(fonts[std::size_t(p)], text);
        // The width keeps the widest row. The height is that of the row measured last and is
        // multiplied by the row count at the end.
        m.nLargeurNom[std::size_t(p)] = std::max(m.nLargeurNom[std::size_t(p)], size.cx);
        m.nHauteurLigne[std::size_t(p)] = size.cy;
        ++rows[std::size_t(p)];
    };

    const QString logicalName = m_pProprietaire->GetLogicalName(0);
    const QString logicalTitle = m_pProprietaire->GetLogicalTitle(1);
    for (const QString& line : TitleLines()) {
        // A space gives an empty line the height of a row. It does not raise bVisibleMcd, so a
        // title of blank lines takes up room yet counts as not visible.
        const QString text = line.isEmpty() ? QStringLiteral(" ") : line;
        measure(kMcd, text);
        if (!line.isEmpty())
            bVisibleMcd = 1;
        if (logicalName.isEmpty()) {
            measure(kUml, text);
            bVisibleUml = bVisibleMcd;
        }
        if (logicalTitle.isEmpty()) {
            measure(kMld, text);
            bVisibleMld = bVisibleMcd;
        }
    }
    if (!logicalName.isEmpty()) {
        measure(kUml, logicalName);
        bVisibleUml = 1;
    }
    if (!logicalTitle.isEmpty()) {
        measure(kMld, logicalTitle);
        bVisibleMld = 1;
    }
    // A title has no type column, so both sizes are equal: three lines of 14 give a height of 42
    // in each.
    for (std::size_t p = 0; p < 3; ++p) {
        const int height = rows[p] * m.nHauteurLigne[p];
        m.tailleSansTypes[p] = CSize(m.nLargeurNom[p], height);
        m.tailleAvecTypes[p] = CSize(m.nLargeurNom[p], height);
    }
}

// Adds up the item rows of each presentation and the script lines that all three share.
// BuildParameters has to run first, because ShownNodes reads lstParametres.
void CDrawTexte::MeasureBody(ViewContext* view, const TextMeasurer& measurer, DrawContext& dc)
{
    // Links build their leg items here.
    m_pProprietaire->BuildParameters();
    TextMetrics& m = m_metriques;
    const ModelSettings& settings = m_pDoc->m_settings;
    const DrawingMetrics metrics = Metrics();
    const int indent = metrics.Entry(DrawingMetrics::IndentStep);
    const int typeGap = metrics.Entry(DrawingMetrics::TypeColumnGap);
    const TwipsHeights twips = ComputeTwipsHeights(settings);
    auto extent = [&](const LOGFONTW& font, const QString& text) {
        return measurer.TextExtent(CreateZoomedFont(view, dc, font, false), text);
    };

    std::array<int, 3> recordRows{};
    const bool records = m_pProprietaire->HasBodyLines();
    // An owner without body lines skips the loop, its row counts stay 0 and only the script adds
    // height.
    for (int p = kMcd; records && p <= kMld; ++p) {
        const std::size_t i = std::size_t(p);
        const LOGFONTW typeFont = GetLogFont(p, TextRole::Type);
        for (const ShownNode& node : ShownNodes(p)) {
            const RowContent row = RowContentOf(node, p);
            // A hidden row adds neither width nor height, as it is left out of recordRows.
            if (row.bCache)
                continue;
            if (!row.texte.isEmpty())
                bVisibleMcd = 1;
            const QString text = row.texte.isEmpty() ? QStringLiteral(" ") : row.texte;
            LOGFONTW font;
            int indentWidth = 0;
            // Generated rows take weight and slant from their own style and are indented by depth:
            // a step of 10 at depth 2 adds 20 to the width. Other rows follow RowIsBold and are
            // not indented.
            if (node.bGenere) {
                font = GetLogFont(p, TextRole::Row);
                TextStyle style;
                if (GetTextStyle(settings, twips, node.pParametre->nStyleLigne, style)) {
                    font.lfWeight = style.bold ? FW_BOLD : FW_NORMAL;
                    font.lfItalic = style.italic ? 1 : 0;
                }
                indentWidth = indent * node.Depth();
            } else {
                font = GetLogFont(p, TextRole::Row, RowIsBold(*node.pParametre));
            }
            const CSize size = extent(font, text);
            CSize typeSize(0, 0);
            int typeWidth = 0;
            if (!row.type.isEmpty()) {
                typeSize = extent(typeFont, row.type);
                // The gap belongs to the type, so a body in which no row has a type is equally
                // wide with and without types.
                typeWidth = typeGap + typeSize.cx;
            }
            ++recordRows[i];
            m.nLargeurNom[i] = std::max(m.nLargeurNom[i], size.cx + indentWidth);
            m.nLargeurType[i] = std::max(m.nLargeurType[i], typeWidth);
            m.nHauteurLigne[i] = size.cy;
            m.nHauteurType[i] = typeSize.cy;
        }
    }

    int scriptRows = 0;
    int scriptGap = 0;
    if (m_pProprietaire->HasCommentLines()) {
        // The gap parts the item rows from the script, so it is added only for an owner with body
        // lines and a script that is not empty.
        if (records && !lstScript.isEmpty())
            scriptGap = metrics.lastInt;
        const LOGFONTW font = GetLogFont(kMcd, TextRole::Script);
        for (const QString& line : lstScript) {
            const CSize size = extent(font, line.isEmpty() ? QStringLiteral(" ") : line);
            // The script is the same in the three presentations, so a long line widens each of
            // them.
            for (int& width : m.nLargeurNom)
                width = std::max(width, size.cx);
            m.nHauteurScript = size.cy;
            ++scriptRows;
        }
    }

    // For example, 2 script rows of 12, 3 item rows of 15 and a gap of 4 give 24 + 45 + 4 = 73. A
    // name column of 80 and a type column of 40 make the text 80 wide without types and 120 with
    // them.
    for (std::size_t p = 0; p < 3; ++p) {
        const int height = scriptRows * m.nHauteurScript + recordRows[p] * m.RowHeight(int(p)) + scriptGap;
        m.tailleSansTypes[p] = CSize(m.nLargeurNom[p], height);
        m.tailleAvecTypes[p] = CSize(m.nLargeurNom[p] + m.nLargeurType[p], height);
    }
}

CSize CDrawTexte::GetTextSize(ViewContext* view, int presentation, bool types)
{
    Measure(view);
    // Clamped because the value indexes arrays of three. The size is empty if the text could not
    // be measured.
    const std::size_t p = std::size_t(std::clamp(presentation, kMcd, kMld));
    return types ? m_metriques.tailleAvecTypes[p] : m_metriques.tailleSansTypes[p];
}

// ---- Placement ----------------------------------------------------------------------------

bool CDrawTexte::IsClippedBody() const
{
    // True also guarantees an owner and a document, which ClampScroll and CalcVisibleRects then
    // use without testing them.
    return nNature == TEXT_BODY && m_pProprietaire && m_pDoc && m_pProprietaire->GetType() == DrawType::Entite
        && m_pDoc->m_settings.HauteurTouteRubriqueEntite == 0;
}

// Places the whole text, neither scrolled nor clipped: CalcVisibleRects does the clipping, while
// BuildItemRows and ComputeThumb subtract the scroll.
void CDrawTexte::CalcRects(ViewContext* view, RectSet& rects)
{
    rects.fill(EmptySentinelRect());
    // A scaled text takes the saved flag, since the test at the end of this method is skipped for
    // it. Otherwise the flag starts at 0 and is worked out again there.
    m_bAscenseur = IsScaled() ? bAscenseurSauve : 0;
    if (!m_pProprietaire)
        return;
    Measure(view);

    TextAlignments alignments;
    // 6 means centred, in both directions, and holds wherever CalcSize leaves an alignment
    // untouched.
    alignments.fill(6);
    TextAnchors anchors;
    anchors.fill(CPoint(0, 0));
    m_pProprietaire->CalcSize(view, nNature, alignments, anchors, nullptr);
    m_alignements = alignments;

    for (int p = kMcd; p <= kMld; ++p) {
        const int horizontal = alignments[std::size_t(2 * p)];
        const int vertical = alignments[std::size_t(2 * p + 1)];
        for (const bool types : {true, false}) {
            const CPoint anchor = anchors[std::size_t(TextAnchorIndex(p, types))];
            // A sentinel anchor means there is no place in this presentation, and the slot keeps
            // its sentinel rectangle.
            if (IsSentinel(anchor))
                continue;
            const CSize size = types ? m_metriques.tailleAvecTypes[std::size_t(p)]
                                     : m_metriques.tailleSansTypes[std::size_t(p)];
            CRect& r = rects[std::size_t(SetIndex(p, types))];
            r.left = anchor.x + nDecalageX;
            // 2 ends the text at the anchor, 6 centres it, any other value starts it there. With
            // the anchor at 200, a width of 60 and no shift, left becomes 140, 170 or 200.
            if (horizontal == 2)
                r.left -= size.cx;
            else if (horizontal == 6)
                r.left -= size.cx / 2;
            // 0 hangs the text one unit below the anchor, 6 centres it, any other value sets it
            // one unit above. With the anchor at 100 and a height of 40, top becomes 101, 80 or
            // 59.
            if (vertical == 0)
                r.top = anchor.y + nDecalageY + 1;
            else if (vertical == 6)
                r.top = anchor.y + nDecalageY - size.cy / 2;
            else
                r.top = anchor.y + nDecalageY - size.cy - 1;
            // The extra width goes on the right after left is fixed, so it does not shift the
            // alignment.
            r.right = r.left + size.cx + (p == kMcd ? 2 : 4);
            r.bottom = r.top + size.cy;
            r.NormalizeRect();
        }
    }

    // The MCD text without types decides for all presentations, the same text that bounds the
    // offset in ClampScroll.
    if (IsClippedBody() && !IsScaled()) {
        const int bodyHeight = m_pProprietaire->GetBodyHeight();
        const CRect& mcd = rects[std::size_t(SetIndex(kMcd, false))];
        if (bodyHeight != -1 && !IsSentinel(mcd) && bodyHeight < mcd.Height())
            m_bAscenseur = 1;
    }
}

void CDrawTexte::CalcVisibleRects(ViewContext* view, RectSet& rects)
{
    GetRects(view, rects);
    if (!IsClippedBody())
        return;
    const int bodyHeight = m_pProprietaire->GetBodyHeight();
    // With no limit from the owner, the visible rectangles stay equal to the full ones.
    if (bodyHeight == -1)
        return;
    const int bodyWidth = m_pProprietaire->GetBodyWidth();
    const ModelSettings& settings = m_pDoc->m_settings;
    auto* owner = dynamic_cast<TextOwner*>(m_pProprietaire);
    for (int p = kMcd; p <= kMld; ++p) {
        for (const bool types : {true, false}) {
            CRect& r = rects[std::size_t(SetIndex(p, types))];
            if (IsSentinel(r))
                continue;
            CSize margin1(0, 0);
            CSize margin2(0, 0);
            // Margins come only from a TextOwner; for another owner they stay zero and the body
            // size is used alone.
            if (owner)
                owner->GetTextLayout(nullptr, p == kMcd, p == kUml, p == kMld, types, margin1, margin2);
            int height = bodyHeight + margin1.cy + margin2.cy;
            const int width = bodyWidth + margin1.cx + margin2.cx;
            // The full UML form gives up the height of the entity's title; the simplified form
            // keeps the whole body.
            if (p == kUml && !settings.AffichageUMLSimplifie)
                height -= settings.HauteurTitreEntite;
            // Height is only ever cut, so a short text keeps its own, while the width below
            // becomes that of the body either way. A body of 96 with margins of 2 and 2 cuts a
            // text of 400 starting at 100 so that it ends at 200.
            if (r.Height() > height)
                r.bottom = r.top + height;
            r.right = r.left + width;
        }
    }
}

// ---- Visibility ---------------------------------------------------------------------------

bool CDrawTexte::IsDrawnIn(ViewContext* view) const
{
    // Decides by the owner's type, the text's nature and the presentation whether there is
    // anything to draw. Being in the active view is a separate question, answered by IsVisible.
    if (!m_pProprietaire)
        return false;
    const int p = PresentationOf(view, false, false);
    const bool mcd = p == kMcd;
    const bool uml = p == kUml;
    const bool mld = p == kMld;
    // A null view sets no filter: illustrations and attributes both count as shown.
    const bool illustrations = !view || view->m_bAfficherTitre;
    const bool attributes = !view || view->m_bAfficherRubrique;
    const bool title = nNature == TEXT_TITLE;
    if (!title && nNature != TEXT_BODY)
        return true; // a comment passes, and draws nothing

    switch (m_pProprietaire->GetType()) {
    // The title follows into UML unless the association is simplified, but the body does not go
    // there at all. In MLD an owner for which IsDF() holds shows neither.
    case DrawType::Relation:
        if (title)
            return mcd || (uml && !IsSimplifiedAssociation()) || (mld && !m_pProprietaire->IsDF());
        return attributes && (mcd || (mld && !m_pProprietaire->IsDF()));
    case DrawType::Entite: {
        if (!title && !attributes)
            return false;
        auto* owner = dynamic_cast<TextOwner*>(m_pProprietaire);
        return mcd || uml || (mld && !(owner && owner->IsFictive()));
    }
    case DrawType::Arc:
        return !title && (mcd || uml);
    case DrawType::Titre:
        // The title obeys only the illustration switch, whatever the presentation; the body needs
        // the attribute switch and does not appear in MLD.
        return title ? illustrations : attributes && (mcd || uml);
    case DrawType::EntiteUML:
        return uml && (title || attributes);
    case DrawType::Regle:
        if (title)
            return mcd || uml;
        return (mcd || uml) && (m_pProprietaire->HasBodyLines() || m_pProprietaire->HasCommentLines());
    case DrawType::Heritage:
    case DrawType::ArcHeritage:
    case DrawType::ArcHeritageUML:
    case DrawType::Contrainte:
    case DrawType::ArcContrainte:
    case DrawType::Cif:
    case DrawType::ArcCif:
    case DrawType::ArcRegle:
        return !title && (mcd || uml);
    case DrawType::ArcObjetLibre:
        return !title && illustrations;
    case DrawType::Image:
    case DrawType::Trait:
    case DrawType::Fleche:
    case DrawType::Rectangle:
    case DrawType::Ellipse:
    case DrawType::Prof:
    case DrawType::Crayon:
        return false;
    default:
        return true;
    }
}

bool CDrawTexte::IsShownInView(ViewContext* view)
{
    if (!m_pProprietaire)
        return false;
    return m_pProprietaire->IsShownInView(view);
}

// The owner answers for its text here and in IsInActiveView; without one the base class rule
// applies.
bool CDrawTexte::IsShownInMld(ViewContext* view)
{
    return m_pProprietaire ? m_pProprietaire->IsShownInMld(view) : CDrawObj::IsShownInMld(view);
}

bool CDrawTexte::IsInActiveView(ViewContext* view)
{
    return m_pProprietaire ? m_pProprietaire->IsInActiveView(view) : CDrawObj::IsInActiveView(view);
}

bool CDrawTexte::IsVisible(ViewContext* view)
{
    // Without an owner a text has no place to be shown at.
    if (!m_pProprietaire)
        return false;
    // When the owner is shown through another segment, that segment's visibility and MLD rule
    // replace the owner's.
    if (CDrawObj* segment = m_pProprietaire->GetDisplayedSegment(view))
        return IsInActiveView(view) && segment->IsVisible(view) && segment->IsShownInMld(view);
    // Naming the base class bypasses the override above, which would ask the owner instead.
    return IsInActiveView(view) && CDrawObj::IsShownInMld(view);
}
