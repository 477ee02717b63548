// Which font and colour an element text uses: its own, or the document's for its owner's
// type, its kind, the presentation and the role of what is drawn.
#include <cstring>

#include "common/font_helpers.h"
#include "model/draw_texte.h"
#include "model/zizarir_doc.h"

namespace {

// Resolves fonts and colours on demand from the text's own block or the document's settings.
// GetLogFont takes the own font if there is one, else asks DefaultLogFontOfKind through
// GetDefaultLogFont, and falls back in two steps when the answer is the unset marker.
// GetRoleColour makes the matching choice of colour, with 0 where nothing applies. The font and
// colour switches work on the same owner types, so a change to one usually needs the same change
// in the other.
constexpr int kPresentationUml = 1;
constexpr int kPresentationMld = 2;

// Owners whose titles and rows are drawn in the texts' colours of the illustrations.
constexpr int kIllustrations = DrawType::Titre | DrawType::Image | DrawType::Trait | DrawType::Fleche
    | DrawType::Rectangle | DrawType::Ellipse | DrawType::Prof | DrawType::Crayon;
// Links other than the legs of associations, with the link between illustrations.
constexpr int kOtherLinks = DrawType::ArcHeritage | DrawType::ArcHeritageUML | DrawType::ArcContrainte
    | DrawType::ArcCif | DrawType::ArcRegle | DrawType::ArcObjetLibre;

// True when type is exactly one bit and that bit is in the mask. type & (type - 1) clears the
// lowest set bit: 8 leaves 0 and passes, 12 leaves 8 and fails; 0 fails the first test.
bool Is(int type, int mask) { return (type & mask) != 0 && (type & (type - 1)) == 0; }

LOGFONTW WithWeight(LOGFONTW font, std::int32_t weight)
{
    font.lfWeight = weight;
    return font;
}

LOGFONTW Underlined(LOGFONTW font)
{
    font.lfUnderline = 1;
    return font;
}

} // namespace

// Builds the marker for "no font here" by setting every byte to 1. The height becomes 16843009,
// which no usable font has, so the marker cannot be mistaken for a real choice.
LOGFONTW CDrawTexte::UnsetLogFont()
{
    LOGFONTW font;
    std::memset(static_cast<void*>(&font), 0x01, sizeof font);
    return font;
}

// Compares the whole structure byte for byte, so changing a single field of an unset font makes it
// look like a real one. Test before altering a font.
bool CDrawTexte::IsUnsetLogFont(const LOGFONTW& font)
{
    const LOGFONTW unset = UnsetLogFont();
    return std::memcmp(&font, &unset, sizeof font) == 0;
}

bool CDrawTexte::IsSimplifiedAssociation() const
{
    return m_pProprietaire && m_pDoc && m_pProprietaire->GetType() == DrawType::Relation
        && m_pDoc->m_settings.AfficherFlecheSiDF == 2 && m_pProprietaire->IsDF();
}

bool CDrawTexte::IsRelativeIdentifierLink() const
{
    // The first cardinality item of the body of the link's first segment: (1,1) and a
    // relative identifier.
    const CDrawObj* head = m_pProprietaire;
    // Walks back to the first segment of the link. The guard ends the walk after a million steps
    // should the chain loop back on itself.
    for (int guard = 0; head && head->m_pPrecedent && guard < 1000000; ++guard)
        head = head->m_pPrecedent;
    if (!head || !head->m_pCorps)
        return false;
    for (const CUnParametre* p : head->m_pCorps->lstParametres) {
        // The first cardinality item settles the answer; later ones are not looked at, and a body
        // without any gives false.
        if (p->nGenre == PARAM_CARDINALITE)
            return p->nCardinalite == CARD_1_1 && p->bIdentifiantRelatif;
    }
    return false;
}

// Picks the document's font from the kind of text first, then the owner's type. A title ignores
// typeFont, scriptFont and otherTexts; in a body, typeFont is tested before the other two.
// Combinations without a font return the unset marker, which callers must check.
LOGFONTW CDrawTexte::DefaultLogFontOfKind(int kind, bool typeFont, bool uml, bool mld, bool scriptFont,
                                         bool otherTexts) const
{
    if (!m_pProprietaire || !m_pDoc)
        return UnsetLogFont();
    const ModelSettings& s = m_pDoc->m_settings;
    const int type = m_pProprietaire->GetType();

    if (kind == TEXT_TITLE) {
        switch (type) {
        case DrawType::Relation:
            if (uml)
                return s.PoliceCardinalite;
            if (mld)
                return s.PoliceTitreEntite;
            // A weight of 0 is FW_DONTCARE, so the title of a simplified association drops the
            // weight set in the document.
            return IsSimplifiedAssociation() ? WithWeight(s.PoliceTitreRelation, 0) : s.PoliceTitreRelation;
        case DrawType::Entite:
        case DrawType::Heritage:
        case DrawType::Contrainte:
        case DrawType::Cif:
            return s.PoliceTitreEntite;
        case DrawType::Arc:
        case DrawType::ArcHeritage:
        case DrawType::ArcHeritageUML:
        case DrawType::ArcContrainte:
        case DrawType::ArcCif:
        case DrawType::ArcRegle:
            return s.PoliceNomLien;
        case DrawType::EntiteUML:
            return s.PoliceTitreRelation;
        case DrawType::Regle:
            // A rule with something below its title gets an underlined heading; a rule reduced to
            // its title is written in the plain row font.
            return m_pProprietaire->HasBodyLines() || m_pProprietaire->HasCommentLines()
                ? Underlined(s.PoliceTitreEntite)
                : s.PoliceRubriqueEntite;
        case DrawType::ArcObjetLibre:
            return s.PoliceLienIllustration;
        default:
            return Is(type, kIllustrations) ? s.PoliceTexte : UnsetLogFont();
        }
    }

    // Only these three owner types have a font for data types. The others return the marker, and
    // GetLogFont then uses their row font.
    if (typeFont) {
        switch (type) {
        case DrawType::Relation: return mld ? s.PoliceTypeEntite : s.PoliceTypeRelation;
        case DrawType::Entite: return s.PoliceTypeEntite;
        case DrawType::EntiteUML: return s.PoliceTypeRelation;
        default: return UnsetLogFont();
        }
    }

    switch (type) {
    case DrawType::Relation:
        return mld ? s.PoliceRubriqueEntite : s.PoliceRubriqueRelation;
    case DrawType::Entite:
    case DrawType::Heritage:
    case DrawType::Contrainte:
    case DrawType::Cif:
        return s.PoliceRubriqueEntite;
    case DrawType::Arc:
        if (otherTexts)
            return s.PoliceAutresTextes;
        // The underline marks a relative identifier, and only outside the UML and MLD
        // presentations. The cheap tests come first, so the walk along the link runs only when the
        // setting asks for it.
        if (!uml && !mld && s.ArcFormatIdRelatif == 2 && IsRelativeIdentifierLink())
            return Underlined(s.PoliceCardinalite);
        return s.PoliceCardinalite;
    case DrawType::EntiteUML:
        return s.PoliceRubriqueRelation;
    case DrawType::Regle:
        return scriptFont ? s.PoliceScriptLDD : s.PoliceRubriqueEntite;
    default:
        if (Is(type, kIllustrations))
            return s.PoliceRubriqueEntite;
        if (Is(type, kOtherLinks))
            return s.PoliceAutresTextes;
        return UnsetLogFont();
    }
}

LOGFONTW CDrawTexte::GetDefaultLogFont(bool typeFont, bool uml, bool mld, bool scriptFont, bool otherTexts) const
{
    return DefaultLogFontOfKind(nNature, typeFont, uml, mld, scriptFont, otherTexts);
}

// An own font serves all roles, data types and script included. The Role role is passed on as
// otherTexts, which changes the font for the body of an Arc.
LOGFONTW CDrawTexte::GetLogFont(int presentation, TextRole role, bool bold) const
{
    const bool uml = presentation == kPresentationUml;
    const bool mld = presentation == kPresentationMld;
    LOGFONTW font;
    if (UsesOwnFont())
        font = OwnFontBlock().lf;
    else
        font = GetDefaultLogFont(role == TextRole::Type, uml, mld, role == TextRole::Script, role == TextRole::Role);
    if (IsUnsetLogFont(font)) {
        // No font of the document for this role (the data types of a CIF, the title of an
        // owner without a title font): the presentation's row font stands in.
        font = DefaultLogFontOfKind(TEXT_BODY, false, uml, mld, false, false);
        // Still unset when the owner or document is missing, or when the owner's type has no row
        // font. The entity row font is the last resort, and without a document an all-zero
        // LOGFONTW.
        if (IsUnsetLogFont(font))
            font = m_pDoc ? m_pDoc->m_settings.PoliceRubriqueEntite : LOGFONTW();
    }
    // Bold comes last: setting the weight earlier would alter the marker, and the tests above
    // would no longer recognise it.
    if (bold)
        font.lfWeight = FW_BOLD;
    return font;
}

// Title and script are settled first, each with its own rules; what remains is the colour of rows,
// roles and data types.
COLORREF CDrawTexte::GetRoleColour(int presentation, TextRole role) const
{
    // The own colour covers titles, rows and types, while roles and scripts stay black even in a
    // text with its own font.
    if (UsesOwnFont())
        return role == TextRole::Role || role == TextRole::Script ? 0 : OwnFontBlock().crTexte;
    if (!m_pProprietaire || !m_pDoc)
        return 0;
    const ModelSettings& s = m_pDoc->m_settings;
    const int type = m_pProprietaire->GetType();
    const bool mld = presentation == kPresentationMld;

    if (role == TextRole::Title) {
        switch (type) {
        case DrawType::Relation:
            if (presentation == kPresentationUml)
                return s.CouleurPoliceCardinalite;
            return mld ? s.CouleurPoliceTitreEntite : s.CouleurPoliceTitreRelation;
        case DrawType::EntiteUML:
            return s.CouleurPoliceTitreRelation;
        case DrawType::Entite:
        case DrawType::Heritage:
        case DrawType::Contrainte:
        case DrawType::Cif:
        case DrawType::Regle:
            return s.CouleurPoliceTitreEntite;
        case DrawType::Arc:
            return s.CouleurPoliceNomLien;
        default:
            if (Is(type, kIllustrations))
                return s.CouleurPoliceTexte;
            if (Is(type, kOtherLinks))
                return s.CouleurTexteAutresLiens;
            return 0;
        }
    }

    if (role == TextRole::Script)
        return type == DrawType::Regle ? s.CouleurPoliceScriptLDD : 0;

    const bool types = role == TextRole::Type;
    // A Relation shown as MLD leaves this group and takes the entity colours below, just as
    // DefaultLogFontOfKind gives it the entity fonts.
    const bool relationStyle = (type == DrawType::Relation && !mld) || type == DrawType::EntiteUML;
    if (relationStyle)
        return types ? s.CouleurPoliceTypeRelation : s.CouleurPoliceRubriqueRelation;
    switch (type) {
    case DrawType::Relation:
    case DrawType::Entite:
    case DrawType::Image:
    case DrawType::Heritage:
    case DrawType::Contrainte:
    case DrawType::Cif:
    case DrawType::Regle:
    case DrawType::Prof:
    case DrawType::Crayon:
        return types ? s.CouleurPoliceTypeEntite : s.CouleurPoliceRubriqueEntite;
    case DrawType::Arc:
        if (types)
            return 0;
        return role == TextRole::Role ? s.CouleurPoliceAutresTextes : s.CouleurPoliceCardinalite;
    case DrawType::Titre:
    case DrawType::Trait:
    case DrawType::Fleche:
    case DrawType::Rectangle:
    case DrawType::Ellipse:
        return types ? 0 : s.CouleurPoliceTexte;
    default:
        // Other links have a colour for their texts but none for data types, which get 0 like
        // unknown owners.
        return Is(type, kOtherLinks) && !types ? s.CouleurPoliceAutresTextes : 0;
    }
}

// Gives one colour for the text as a whole, without regard to presentation or role. Without an
// owner the type is 0, which matches no case and neither mask, so the result is the entity title
// colour; without a document it is 0.
COLORREF CDrawTexte::GetTextColour() const
{
    if (UsesOwnFont())
        return OwnFontBlock().crTexte;
    if (!m_pDoc)
        return 0;
    const ModelSettings& s = m_pDoc->m_settings;
    const int type = m_pProprietaire ? m_pProprietaire->GetType() : 0;
    switch (type) {
    case DrawType::Relation:
    case DrawType::EntiteUML:
        return s.CouleurPoliceTitreRelation;
    case DrawType::Arc:
        return s.CouleurPoliceNomLien;
    case DrawType::Texte:
        return 0;
    default:
        if (Is(type, kIllustrations))
            return s.CouleurPoliceTexte;
        if (Is(type, kOtherLinks))
            return s.CouleurTexteAutresLiens;
        return s.CouleurPoliceTitreEntite;
    }
}

// Stores the font in the block for this text's nature: the body has its own, and every other
// nature shares fbPolice. A face name filling the whole array loses its last character to the
// terminator.
void CDrawTexte::SetFont(const LOGFONTW& font, COLORREF colour)
{
    FontBlock& block = nNature == TEXT_BODY ? fbPoliceCorps : fbPolice;
    AssignLogFont(block.lf, block.crTexte, font, colour);
    // The face name keeps room for its terminator.
    block.lf.lfFaceName[LF_FACESIZE - 1] = 0;
}
