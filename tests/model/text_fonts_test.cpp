// Fonts and colours of element texts: the document's font by owner type, text kind and
// presentation, the text's own font and colour, and the stand-in for a missing font.
#include <gtest/gtest.h>

#include "platform/gdi_qt.h"
#include "support/text_owner_element.h"

namespace {

// Every document font gets its own height, so that a font is known by its height.
void SetDistinctFonts(ModelSettings& s)
{
    // Expected heights in the tests read back through this table: -13 is the association title,
    // -16 the entity row, -17 the cardinality font. A font added here needs a height no other
    // entry uses, or a test could not tell which of the two was picked.
    const struct { LOGFONTW* font; int height; } fonts[] = {
        {&s.PoliceTexte, -11},          {&s.PoliceTitreEntite, -12},     {&s.PoliceTitreRelation, -13},
        {&s.PoliceNomLien, -14},        {&s.PoliceRubriqueRelation, -15}, {&s.PoliceRubriqueEntite, -16},
        {&s.PoliceCardinalite, -17},    {&s.PoliceTypeRelation, -18},    {&s.PoliceTypeEntite, -19},
        {&s.PoliceScriptLDD, -20},      {&s.PoliceLienIllustration, -21}, {&s.PoliceAutresTextes, -22},
    };
    for (const auto& f : fonts) {
        *f.font = LOGFONTW();
        f.font->lfHeight = f.height;
        // Since each document font is bold, a weight of 0 in a result shows that the lookup itself
        // cleared it; the simplified association test depends on this.
        f.font->lfWeight = FW_BOLD;
        setFaceName(*f.font, u"Calibri");
    }
}

class TextFonts : public ::testing::Test {
protected:
    // GoogleTest calls this before each test, so the element types are registered before Text() or
    // a test body adds the first element.
    void SetUp() override
    {
        RegisterTestElements();
        t.doc.m_settings.Reset();
        // Must follow Reset, so that the distinct heights are the last values written to the
        // fonts.
        SetDistinctFonts(t.doc.m_settings);
    }

    // Each call adds a new owner to the same document and returns one of its three texts, so texts
    // from two calls never share an owner. Any textKind other than TEXT_TITLE and TEXT_BODY gives
    // the comment text. A test that needs the owner gets it through m_pProprietaire.
    CDrawTexte* Text(int kind, int textKind)
    {
        TextOwnerElement* e = AddTextOwner(t.doc, kind, QStringLiteral("E"));
        return textKind == TEXT_TITLE ? e->m_pTitre : textKind == TEXT_BODY ? e->m_pCorps : e->m_pCommentaire;
    }

    // GoogleTest builds a new fixture object for each test, so settings changed or elements added
    // in one test do not reach the next.
    TestDocument t;
};

// The lfHeight of the unset font: four bytes of 0x01 read as one int. It is positive, so it cannot
// be mistaken for one of the negative heights given to the document fonts.
constexpr int kUnset = 0x01010101;

} // namespace

// The five flags of GetDefaultLogFont are, in order: data type, UML, MLD, script, role item. With
// all of them false the call asks for the MCD title or row font.
TEST_F(TextFonts, TitleFontByOwnerTypeAndPresentation)
{
    // Only Relation changes with the presentation: its own title font in MCD (-13), the
    // cardinality font in UML (-17) and the entity title font in MLD (-12). EntiteUML keeps the
    // association title font in all three, and Texte has no title font at all.
    const struct { int kind; int mcd; int uml; int mld; } cases[] = {
        {DrawKind::Relation, -13, -17, -12},
        {DrawKind::Entite, -12, -12, -12},
        {DrawKind::Heritage, -12, -12, -12},
        {DrawKind::Contrainte, -12, -12, -12},
        {DrawKind::Cif, -12, -12, -12},
        {DrawKind::Arc, -14, -14, -14},
        {DrawKind::ArcHeritage, -14, -14, -14},
        {DrawKind::ArcHeritageUML, -14, -14, -14},
        {DrawKind::ArcContrainte, -14, -14, -14},
        {DrawKind::ArcCif, -14, -14, -14},
        {DrawKind::ArcRegle, -14, -14, -14},
        {DrawKind::Titre, -11, -11, -11},
        {DrawKind::Image, -11, -11, -11},
        {DrawKind::Trait, -11, -11, -11},
        {DrawKind::Crayon, -11, -11, -11},
        {DrawKind::Prof, -11, -11, -11},
        {DrawKind::EntiteUML, -13, -13, -13},
        {DrawKind::ArcObjetLibre, -21, -21, -21},
        {DrawKind::Texte, kUnset, kUnset, kUnset},
    };
    // Streaming the kind into each check names the failing table row, which the compared heights
    // alone would not do.
    for (const auto& c : cases) {
        CDrawTexte* title = Text(c.kind, TEXT_TITLE);
        EXPECT_EQ(title->GetDefaultLogFont(false, false, false, false, false).lfHeight, c.mcd) << c.kind;
        EXPECT_EQ(title->GetDefaultLogFont(false, true, false, false, false).lfHeight, c.uml) << c.kind;
        EXPECT_EQ(title->GetDefaultLogFont(false, false, true, false, false).lfHeight, c.mld) << c.kind;
        // The flags of the body's roles do not change a title's font.
        EXPECT_EQ(title->GetDefaultLogFont(true, false, false, true, true).lfHeight, c.mcd) << c.kind;
    }
}

// Associations switch to the entity fonts in MLD, rows from -15 to -16 and types from -18 to -19,
// while EntiteUML keeps the association fonts. A plain leg draws rows in the cardinality font
// (-17) but role items in the font for other texts (-22). Only a rule has a script font of its own
// (-20); elsewhere the script column equals the row column.
TEST_F(TextFonts, BodyFontByOwnerTypeAndRole)
{
    // Row font in MCD and MLD, type font in MCD and MLD, the role items' and the script's.
    const struct { int kind; int row; int rowMld; int type; int typeMld; int other; int script; } cases[] = {
        {DrawKind::Relation, -15, -16, -18, -19, -15, -15},
        {DrawKind::Entite, -16, -16, -19, -19, -16, -16},
        {DrawKind::EntiteUML, -15, -15, -18, -18, -15, -15},
        {DrawKind::Titre, -16, -16, kUnset, kUnset, -16, -16},
        {DrawKind::Heritage, -16, -16, kUnset, kUnset, -16, -16},
        {DrawKind::Cif, -16, -16, kUnset, kUnset, -16, -16},
        {DrawKind::Arc, -17, -17, kUnset, kUnset, -22, -17},
        {DrawKind::ArcCif, -22, -22, kUnset, kUnset, -22, -22},
        {DrawKind::ArcObjetLibre, -22, -22, kUnset, kUnset, -22, -22},
        {DrawKind::Regle, -16, -16, kUnset, kUnset, -16, -20},
        {DrawKind::Texte, kUnset, kUnset, kUnset, kUnset, kUnset, kUnset},
    };
    for (const auto& c : cases) {
        // A comment text is expected to resolve to the same fonts as the body of the same owner,
        // so one table serves both.
        for (const int kind : {TEXT_BODY, TEXT_COMMENT}) {
            CDrawTexte* text = Text(c.kind, kind);
            EXPECT_EQ(text->GetDefaultLogFont(false, false, false, false, false).lfHeight, c.row) << c.kind;
            EXPECT_EQ(text->GetDefaultLogFont(false, false, true, false, false).lfHeight, c.rowMld) << c.kind;
            EXPECT_EQ(text->GetDefaultLogFont(true, false, false, false, false).lfHeight, c.type) << c.kind;
            EXPECT_EQ(text->GetDefaultLogFont(true, false, true, false, false).lfHeight, c.typeMld) << c.kind;
            EXPECT_EQ(text->GetDefaultLogFont(false, false, false, false, true).lfHeight, c.other) << c.kind;
            EXPECT_EQ(text->GetDefaultLogFont(false, false, false, true, false).lfHeight, c.script) << c.kind;
        }
    }
}

TEST_F(TextFonts, SpecialCasesOfAssociationRuleAndLegFonts)
{
    // A simplified association (a functional dependency shown as "DF"): MCD title not bold.
    CDrawTexte* association = Text(DrawKind::Relation, TEXT_TITLE);
    // The unchecked cast is valid because Text() created the owner as a TextOwnerElement.
    auto* owner = static_cast<TextOwnerElement*>(association->m_pProprietaire);
    owner->isDF = true;
    // Being a functional dependency is not enough: the weight stays bold until the document
    // setting below is 2 as well.
    EXPECT_EQ(association->GetDefaultLogFont(false, false, false, false, false).lfWeight, FW_BOLD);
    t.doc.m_settings.AfficherFlecheSiDF = 2;
    EXPECT_EQ(association->GetDefaultLogFont(false, false, false, false, false).lfWeight, 0);
    // The UML lookup still gives the cardinality font for a simplified association.
    EXPECT_EQ(association->GetDefaultLogFont(false, true, false, false, false).lfHeight, -17);
    // With the setting still at 2, clearing the flag alone brings the bold title back, so both
    // conditions are needed together.
    owner->isDF = false;
    EXPECT_EQ(association->GetDefaultLogFont(false, false, false, false, false).lfWeight, FW_BOLD);

    // A rule's title: the underlined entity title while it shows its description or script.
    CDrawTexte* rule = Text(DrawKind::Regle, TEXT_TITLE);
    auto* ruleOwner = static_cast<TextOwnerElement*>(rule->m_pProprietaire);
    // Cleared explicitly so that the comment lines set below are the only cause of the change from
    // the row font (-16) to the underlined entity title font (-12).
    ruleOwner->hasBodyLines = false;
    EXPECT_EQ(rule->GetDefaultLogFont(false, false, false, false, false).lfHeight, -16);
    ruleOwner->hasCommentLines = true;
    const LOGFONTW shown = rule->GetDefaultLogFont(false, false, false, false, false);
    EXPECT_EQ(shown.lfHeight, -12);
    EXPECT_EQ(shown.lfUnderline, 1);

    // A leg whose first cardinality item is (1,1) and a relative identifier: underlined
    // in MCD only, and only when the document asks for it.
    TextOwnerElement* leg = AddTextOwner(t.doc, DrawKind::Arc, QString());
    CUnParametre* role = AddRecord(leg->m_pCorps->lstParametres, QStringLiteral("rôle"));
    // The role record is placed before the cardinality on purpose: the lookup has to pass over it
    // and judge the first item of kind PARAM_CARDINALITE, not the first item of the list.
    role->nGenre = PARAM_ROLE;
    CUnParametre* card = AddRecord(leg->m_pCorps->lstParametres, QStringLiteral("1,1"));
    card->nGenre = PARAM_CARDINALITE;
    card->nCardinalite = CARD_1_1;
    card->bIdentifiantRelatif = 1;
    CDrawTexte* body = leg->m_pCorps;
    // The record already meets the conditions here; the underline is missing only because
    // ArcFormatIdRelatif has not been set to 2 yet.
    EXPECT_EQ(body->GetDefaultLogFont(false, false, false, false, false).lfUnderline, 0);
    t.doc.m_settings.ArcFormatIdRelatif = 2;
    EXPECT_EQ(body->GetDefaultLogFont(false, false, false, false, false).lfUnderline, 1);
    EXPECT_EQ(body->GetDefaultLogFont(false, true, false, false, false).lfUnderline, 0);
    EXPECT_EQ(body->GetDefaultLogFont(false, false, true, false, false).lfUnderline, 0);
    // The items of the link's first segment decide, whichever segment owns the text.
    TextOwnerElement* second = AddTextOwner(t.doc, DrawKind::Arc, QString());
    // The second segment has no records of its own, so the underline checked next can only come
    // from the records of the segment it is linked to.
    second->SetPrevious(leg);
    EXPECT_EQ(second->m_pCorps->GetDefaultLogFont(false, false, false, false, false).lfUnderline, 1);
    // The setting stays at 2, so this shows that the relative identifier is required too, not just
    // the (1,1) cardinality.
    card->bIdentifiantRelatif = 0;
    EXPECT_EQ(body->GetDefaultLogFont(false, false, false, false, false).lfUnderline, 0);
}

TEST_F(TextFonts, UnsetFontFallsBackToTheRowFont)
{
    const LOGFONTW unset = CDrawTexte::UnsetLogFont();
    const auto* bytes = reinterpret_cast<const unsigned char*>(&unset);
    // The unset font is recognised by its byte pattern, so each byte is checked, padding included
    // if there were any. ASSERT ends the test at the first wrong byte, as the fallback checks
    // below rest on this pattern.
    for (std::size_t i = 0; i < sizeof unset; ++i)
        ASSERT_EQ(bytes[i], 0x01) << i;

    // A CIF has no data-type font: its type column uses the presentation's row font.
    CDrawTexte* cif = Text(DrawKind::Cif, TEXT_BODY);
    EXPECT_TRUE(CDrawTexte::IsUnsetLogFont(cif->GetDefaultLogFont(true, false, false, false, false)));
    // GetLogFont takes the presentation as a number, 0 for MCD, 1 for UML and 2 for MLD, and
    // replaces an unset default. Here the type font is unset, so the row font (-16) is returned;
    // the face name shows that the whole font was replaced, not just its height.
    const LOGFONTW type = cif->GetLogFont(0, TextRole::Type);
    EXPECT_EQ(type.lfHeight, -16);
    EXPECT_EQ(faceNameOf(type), QStringLiteral("Calibri"));
    EXPECT_EQ(cif->GetLogFont(0, TextRole::Type, true).lfWeight, FW_BOLD);

    // An owner with neither a title nor a row font: the entity row font.
    CDrawTexte* other = Text(DrawKind::Texte, TEXT_TITLE);
    // For this owner the row font is unset as well, so the lookup goes one step further and ends
    // at PoliceRubriqueEntite.
    EXPECT_EQ(other->GetLogFont(2, TextRole::Title).lfHeight, -16);
    // An association's MLD rows come from the entity fonts.
    EXPECT_EQ(Text(DrawKind::Relation, TEXT_BODY)->GetLogFont(2, TextRole::Type).lfHeight, -19);
}

TEST_F(TextFonts, OwnFontAndColour)
{
    ModelSettings& s = t.doc.m_settings;
    // Each colour differs in its red component, so a returned colour tells which setting it came
    // from.
    s.CouleurPoliceTitreEntite = RGB(1, 0, 0);
    s.CouleurPoliceRubriqueEntite = RGB(2, 0, 0);
    s.CouleurPoliceTypeEntite = RGB(3, 0, 0);
    s.CouleurPoliceScriptLDD = RGB(4, 0, 0);

    LOGFONTW chosen;
    chosen.lfHeight = -30;
    setFaceName(chosen, u"Arial");

    CDrawTexte* title = Text(DrawKind::Entite, TEXT_TITLE);
    EXPECT_EQ(title->GetRoleColour(0, TextRole::Title), RGB(1, 0, 0));
    // While bDefaut is 1 the document's font and colour apply; at 0 the text's own take over, here
    // in presentation 1 as well.
    title->fbPolice.bDefaut = 0;
    title->SetFont(chosen, RGB(10, 20, 30));
    EXPECT_EQ(title->GetLogFont(1, TextRole::Title).lfHeight, -30);
    EXPECT_EQ(title->GetRoleColour(1, TextRole::Title), RGB(10, 20, 30));
    EXPECT_EQ(title->GetTextColour(), RGB(10, 20, 30));

    // A body keeps its font and colour in its body block; the choice is the title block's
    // flag, where the dialogs keep it.
    CDrawTexte* body = Text(DrawKind::Regle, TEXT_BODY);
    // A copy by value, taken before SetFont, so the checks below can prove that a body's SetFont
    // leaves the title block untouched.
    const FontBlock titleBlock = body->fbPolice;
    body->SetFont(chosen, RGB(40, 50, 60));
    EXPECT_EQ(body->fbPoliceCorps.lf.lfHeight, -30);
    EXPECT_EQ(body->fbPoliceCorps.crTexte, RGB(40, 50, 60));
    // SetFont stores the font and colour but does not switch them on. The rows therefore still
    // show the document's colour and height below, until fbPolice.bDefaut is cleared.
    EXPECT_EQ(body->fbPoliceCorps.bDefaut, 1);
    EXPECT_EQ(body->fbPolice.bDefaut, titleBlock.bDefaut);
    EXPECT_EQ(body->fbPolice.lf.lfHeight, titleBlock.lf.lfHeight);
    EXPECT_EQ(body->fbPolice.crTexte, titleBlock.crTexte);
    EXPECT_EQ(body->GetRoleColour(0, TextRole::Row), RGB(2, 0, 0));
    EXPECT_EQ(body->GetRoleColour(0, TextRole::Script), RGB(4, 0, 0));
    EXPECT_EQ(body->GetLogFont(0, TextRole::Row).lfHeight, -16);

    body->fbPolice.bDefaut = 0;
    EXPECT_EQ(body->GetLogFont(0, TextRole::Row).lfHeight, -30);
    EXPECT_EQ(body->GetLogFont(0, TextRole::Script).lfHeight, -30);
    EXPECT_EQ(body->GetRoleColour(0, TextRole::Row), RGB(40, 50, 60));
    EXPECT_EQ(body->GetRoleColour(2, TextRole::Type), RGB(40, 50, 60));
    // The own colour reaches rows and types only. Role items and the script are drawn in 0, which
    // is black, even though the script does take the own font (-30).
    EXPECT_EQ(body->GetRoleColour(0, TextRole::Role), 0u);
    EXPECT_EQ(body->GetRoleColour(0, TextRole::Script), 0u);
    EXPECT_EQ(body->GetTextColour(), RGB(40, 50, 60));

    // The face name keeps room for its terminator.
    setFaceName(chosen, u"A face name that is far longer than thirty-two units");
    body->SetFont(chosen, 0);
    // lfFaceName holds 32 units, the last of them for the terminator, so a longer name is cut to
    // 31.
    EXPECT_EQ(faceNameOf(body->fbPoliceCorps.lf).size(), 31);
}

TEST_F(TextFonts, DocumentColoursByOwnerType)
{
    ModelSettings& s = t.doc.m_settings;
    // The grey levels 1 to 11 work like the font heights: a result of RGB(9, 9, 9) can only come
    // from CouleurPoliceRubriqueEntite.
    s.CouleurPoliceTitreRelation = RGB(1, 1, 1);
    s.CouleurPoliceCardinalite = RGB(2, 2, 2);
    s.CouleurPoliceTitreEntite = RGB(3, 3, 3);
    s.CouleurPoliceNomLien = RGB(4, 4, 4);
    s.CouleurPoliceTexte = RGB(5, 5, 5);
    s.CouleurTexteAutresLiens = RGB(6, 6, 6);
    s.CouleurPoliceRubriqueRelation = RGB(7, 7, 7);
    s.CouleurPoliceTypeRelation = RGB(8, 8, 8);
    s.CouleurPoliceRubriqueEntite = RGB(9, 9, 9);
    s.CouleurPoliceTypeEntite = RGB(10, 10, 10);
    s.CouleurPoliceAutresTextes = RGB(11, 11, 11);

    // Title colour in MCD, UML, MLD; the dialogs' colour.
    const struct { int kind; COLORREF mcd, uml, mld, dialog; } titles[] = {
        {DrawKind::Relation, RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3), RGB(1, 1, 1)},
        {DrawKind::EntiteUML, RGB(1, 1, 1), RGB(1, 1, 1), RGB(1, 1, 1), RGB(1, 1, 1)},
        {DrawKind::Entite, RGB(3, 3, 3), RGB(3, 3, 3), RGB(3, 3, 3), RGB(3, 3, 3)},
        {DrawKind::Regle, RGB(3, 3, 3), RGB(3, 3, 3), RGB(3, 3, 3), RGB(3, 3, 3)},
        {DrawKind::Arc, RGB(4, 4, 4), RGB(4, 4, 4), RGB(4, 4, 4), RGB(4, 4, 4)},
        {DrawKind::Titre, RGB(5, 5, 5), RGB(5, 5, 5), RGB(5, 5, 5), RGB(5, 5, 5)},
        {DrawKind::ArcCif, RGB(6, 6, 6), RGB(6, 6, 6), RGB(6, 6, 6), RGB(6, 6, 6)},
        {DrawKind::Texte, 0, 0, 0, 0},
    };
    // GetTextColour takes no presentation. For an association it matches the MCD colour (1), not
    // the cardinality colour used in UML (2) or the entity title colour used in MLD (3).
    for (const auto& c : titles) {
        CDrawTexte* title = Text(c.kind, TEXT_TITLE);
        EXPECT_EQ(title->GetRoleColour(0, TextRole::Title), c.mcd) << c.kind;
        EXPECT_EQ(title->GetRoleColour(1, TextRole::Title), c.uml) << c.kind;
        EXPECT_EQ(title->GetRoleColour(2, TextRole::Title), c.mld) << c.kind;
        EXPECT_EQ(title->GetTextColour(), c.dialog) << c.kind;
    }

    // Rows and types of bodies.
    const struct { int kind; int presentation; COLORREF row, type, role; } bodies[] = {
        {DrawKind::Relation, 0, RGB(7, 7, 7), RGB(8, 8, 8), RGB(7, 7, 7)},
        {DrawKind::Relation, 2, RGB(9, 9, 9), RGB(10, 10, 10), RGB(9, 9, 9)},
        {DrawKind::EntiteUML, 1, RGB(7, 7, 7), RGB(8, 8, 8), RGB(7, 7, 7)},
        {DrawKind::Entite, 1, RGB(9, 9, 9), RGB(10, 10, 10), RGB(9, 9, 9)},
        {DrawKind::Arc, 0, RGB(2, 2, 2), 0, RGB(11, 11, 11)},
        {DrawKind::Titre, 0, RGB(5, 5, 5), 0, RGB(5, 5, 5)},
        {DrawKind::ArcObjetLibre, 0, RGB(11, 11, 11), 0, RGB(11, 11, 11)},
    };
    // An association's body moves from colours 7 and 8 in MCD to the entity's 9 and 10 in MLD.
    // Owners without a data-type colour give 0 for the type, and only the plain leg has a role
    // colour (11) that differs from its row colour (2).
    for (const auto& c : bodies) {
        CDrawTexte* body = Text(c.kind, TEXT_BODY);
        EXPECT_EQ(body->GetRoleColour(c.presentation, TextRole::Row), c.row) << c.kind;
        EXPECT_EQ(body->GetRoleColour(c.presentation, TextRole::Type), c.type) << c.kind;
        EXPECT_EQ(body->GetRoleColour(c.presentation, TextRole::Role), c.role) << c.kind;
    }
    // The dialogs show a link body in the link name's colour, though its rows are drawn
    // in the cardinality colour.
    EXPECT_EQ(Text(DrawKind::Arc, TEXT_BODY)->GetTextColour(), RGB(4, 4, 4));
}
