// The settings reset, and the accessors through which the properties pane and a few view
// commands change the settings: ranges, choice texts and the refresh each one needs.
#include "model/zizarir_doc.h"

#include <algorithm>

#include "common/text_helpers.h"
#include "model/setting_choices.h"
#include "model/services/output_sink.h"
#include "model/services/view_context.h"
#include "model/sgbd_perso.h"

namespace {

// Setters bring a value into the form the model stores (a number clamped, a text turned into a
// code or cut to length, a colour of -1 replaced by its default; flags are kept as given), store
// it, and finish through RefreshAfterSetting. The store comes first so that the refresh works on
// the new value. The refresh kind decides whether caches are dropped and elements recalculated or
// measured. The label getters go the other way, from stored code to text, and change nothing.
// ResetSettings assigns its defaults directly, without that refresh.
constexpr COLORREF kTextColour = 9; // "automatic" text colour

// Refreshes after a setter: 1 views and layouts, 2 also the active view's elements,
// 3 linked-element caches and a recalculation first, 4 linked-element caches first.
enum Refresh { RefreshViewsOnly = 1, RefreshDisplay = 2, RefreshRecalc = 3, RefreshCaches = 4 };

// The test is made on the signed value, before the conversion to COLORREF. Thus -1 gives the
// default, while 0 is a real colour and is kept: SetCouleurCif(-1) stores 0x0000FF,
// SetCouleurCif(0) stores 0.
COLORREF ColourOrDefault(int colour, COLORREF defaultColour)
{
    return colour == -1 ? defaultColour : COLORREF(colour);
}

} // namespace

// OnNewDocument calls this only after its question is answered, so a Cancel there leaves the
// settings as they were. OnOpenDocument does not call it, since a failed load must keep the open
// model's settings.
void CZizarirDoc::ResetSettings()
{
    m_nLargeur = 10000;
    m_nHauteur = 10000;
    if (m_services.profile)
        m_settings.Reset(*m_services.profile);
    else
        m_settings.Reset();
    m_nGrille = 10;
    m_bAfficherGrille = 0;
    m_bMagnetisme = 1;
    m_bDemiGrille = 0;
    m_crGrille = 0x80C0C0;
    m_strScriptRetro.clear();
    m_metriques = DrawingMetrics();
    m_nVueMax = 0;
    Tool().kind = TOOL_SELECT;
    // A locked cursor outlives the reset. Otherwise the arrow is stored even when no view is
    // active, and an active view is told at once.
    if (!m_curseur.bVerrou) {
        m_curseur.bSysteme = 1;
        m_curseur.strSysteme = QStringLiteral("IDC_ARROW");
        if (ViewContext* view = GetActiveView())
            view->SetCursorSystem(m_curseur.strSysteme, false);
    }
    // Comes after the new settings are in place, the same order as in SetAffichageUMLSimplifie,
    // which stores its flag before this call.
    UpdatePresentationFlags(false, false, nullptr);
}

// The setters go through here rather than calling RefreshElementsAfterSetting themselves, which
// does the work but does nothing to keep the undo state in step.
void CZizarirDoc::RefreshAfterSetting(int kind)
{
    // The elements measured again under the new setting stay the newest undo state.
    KeepNewestStateAcross([this, kind] { RefreshElementsAfterSetting(kind); });
}

// Runs in a fixed order: caches dropped, elements recalculated, views updated, layouts reset,
// document marked modified, views updated again, elements measured. Without an active view the
// recalculation and the measuring are skipped, but the rest still happens.
void CZizarirDoc::RefreshElementsAfterSetting(int kind)
{
    ViewContext* active = GetActiveView();
    // Both kinds drop the caches of every element; only RefreshRecalc goes on to recalculate.
    // Dropping them first keeps the recalculation from working on values cached under the old
    // setting.
    if (kind == RefreshRecalc || kind == RefreshCaches) {
        for (CDrawObj* e : m_objets)
            e->InvalidateCaches();
    }
    if (kind == RefreshRecalc && active)
        RecalcObjects(active);

    UpdateAllViews();
    RefreshViews();
    // A window showing both the UML and the MLD flags keeps its layouts.
    const bool relayout = std::any_of(m_views.cbegin(), m_views.cend(),
                                      [](const ViewContext* v) { return !(v->m_bUML && v->m_bMLD); });
    // One view without both flags is enough to reset the layouts of all elements, as they are
    // shared by the views: with one window showing UML and MLD and another showing UML only,
    // everything is laid out again. With no view at all, any_of gives false and the layouts stay.
    if (relayout) {
        for (CDrawObj* e : m_objets)
            e->ResetLayoutCache(true);
    }
    // The setters do not compare the new value with the old one, so storing the same value again
    // marks the document modified too.
    SetModifiedFlag();
    // The first update ran before the layouts were reset; this one lets the views take the new
    // layouts.
    UpdateAllViews();

    if (kind == RefreshDisplay && active)
        MeasureAgain(m_objets, active);
}

// The field is taken by reference and written before the refresh. The code is not checked here:
// giving a valid one is up to the caller.
void CZizarirDoc::StoreChoice(std::int32_t& field, int code, int refresh)
{
    field = code;
    RefreshAfterSetting(refresh);
}

// ---- Numbers ----------------------------------------------------------------------------

void CZizarirDoc::SetLargeur(int value)
{
    // Values out of range are brought to the nearest limit, not refused: 300 becomes 500 and 25000
    // becomes 20000.
    m_nLargeur = std::clamp(value, 500, 20000);
    RefreshAfterSetting(RefreshViewsOnly);
}

void CZizarirDoc::SetHauteur(int value)
{
    m_nHauteur = std::clamp(value, 500, 20000);
    RefreshAfterSetting(RefreshViewsOnly);
}

void CZizarirDoc::SetHauteurMiniEntite(int value)
{
    m_settings.HauteurMiniEntite = std::clamp(value, 0, 200);
    // The automatic maximum may never be below the minimum. With a maximum of 100, a new minimum
    // of 150 raises the maximum to 150; lowering the minimum later does not bring it back down.
    m_settings.HauteurAutoMaximumEntite = std::max(m_settings.HauteurAutoMaximumEntite, m_settings.HauteurMiniEntite);
    RefreshAfterSetting(RefreshDisplay);
}

void CZizarirDoc::SetHauteurTitreRelation(int value)
{
    // The title is at least half the ellipse high. With an ellipse of 60, a request for 20 passes
    // the clamp but is stored as 30.
    m_settings.HauteurTitreRelation = std::max(std::clamp(value, 10, 100), m_settings.HauteurEllipse / 2);
    RefreshAfterSetting(RefreshDisplay);
}

void CZizarirDoc::SetHauteurAutoMaximumEntite(int value)
{
    // The other side of the rule in SetHauteurMiniEntite: here the minimum stays and the request
    // gives way. With a minimum of 40, a value of 5 is clamped to 10, then raised to 40.
    m_settings.HauteurAutoMaximumEntite = std::max(std::clamp(value, 10, 1000), m_settings.HauteurMiniEntite);
    RefreshAfterSetting(RefreshDisplay);
}

void CZizarirDoc::SetResolutionExport(int value)
{
    m_settings.ResolutionExport = std::clamp(value, 96, 1200);
    RefreshAfterSetting(RefreshDisplay);
}

void CZizarirDoc::SetHauteurEllipse(int value)
{
    m_settings.HauteurEllipse = std::clamp(value, 0, 100);
    // Keeps the rule of SetHauteurTitreRelation when the ellipse changes instead. The division is
    // whole: an ellipse of 81 asks for 40, so a title of 30 becomes 40. Since the ellipse stops at
    // 100, this asks for 50 at most, within the title's own range.
    m_settings.HauteurTitreRelation = std::max(m_settings.HauteurTitreRelation, m_settings.HauteurEllipse / 2);
    RefreshAfterSetting(RefreshDisplay);
}

void CZizarirDoc::SetPoliceScriptLDD(const LOGFONTW& font, int colour)
{
    m_settings.PoliceScriptLDD = font;
    m_settings.CouleurPoliceScriptLDD = ColourOrDefault(colour, kTextColour);
    // The output gets the font once both font and colour are stored. The service is optional;
    // without it only the settings change.
    if (m_services.output)
        m_services.output->ApplyScriptFont(this);
    RefreshAfterSetting(RefreshDisplay);
}

void CZizarirDoc::SetPoliceRetro(const LOGFONTW& font, int colour)
{
    m_settings.PoliceRetro = font;
    m_settings.CouleurPoliceRetro = ColourOrDefault(colour, kTextColour);
    RefreshAfterSetting(RefreshDisplay);
}

void CZizarirDoc::SetTailleFleche(int value)
{
    m_settings.TailleFleche = std::clamp(value, 0, 2);
    RefreshAfterSetting(RefreshViewsOnly);
}

void CZizarirDoc::SetFormeFleche(int value)
{
    m_settings.FormeFleche = std::clamp(value, 0, 50);
    RefreshAfterSetting(RefreshDisplay);
}

// ---- Choices ----------------------------------------------------------------------------

void CZizarirDoc::SetArcFormatIdRelatif(const QString& text)
{
    StoreChoice(m_settings.ArcFormatIdRelatif, SettingChoiceCode(SettingChoice::ArcFormatIdRelatif, text), RefreshViewsOnly);
}

void CZizarirDoc::SetArcFormatLienMLD(const QString& text)
{
    StoreChoice(m_settings.ArcFormatLienMLD, SettingChoiceCode(SettingChoice::ArcFormatLienMLD, text), RefreshRecalc);
}

void CZizarirDoc::SetRetourOutilSelection(const QString& text)
{
    StoreChoice(m_settings.RetourOutilSelection, SettingChoiceCode(SettingChoice::RetourOutilSelection, text), RefreshViewsOnly);
}

void CZizarirDoc::SetNomContrainteCle(const QString& text)
{
    StoreChoice(m_settings.NomContrainteCle, SettingChoiceCode(SettingChoice::NomContrainteCle, text), RefreshViewsOnly);
}

void CZizarirDoc::SetPositionContrainteCle(const QString& text)
{
    StoreChoice(m_settings.PositionContrainteCle, SettingChoiceCode(SettingChoice::PositionContrainteCle, text), RefreshViewsOnly);
}

void CZizarirDoc::SetAfficherFlecheSiDF(const QString& text)
{
    StoreChoice(m_settings.AfficherFlecheSiDF, SettingChoiceCode(SettingChoice::AfficherFlecheSiDF, text), RefreshRecalc);
}

void CZizarirDoc::SetAfficherCascade(const QString& text)
{
    // Drops the cached data of the elements without a recalculation, unlike SetAfficherFlecheSiDF.
    StoreChoice(m_settings.AfficherCascade, SettingChoiceCode(SettingChoice::AfficherCascade, text), RefreshCaches);
}

void CZizarirDoc::SetTypologieNomLogique(const QString& text)
{
    StoreChoice(m_settings.TypologieNomLogique, SettingChoiceCode(SettingChoice::TypologieNomLogique, text), RefreshCaches);
}

void CZizarirDoc::SetCommentaireDansScript(const QString& text)
{
    StoreChoice(m_settings.CommentaireDansScript, SettingChoiceCode(SettingChoice::CommentaireDansScript, text), RefreshDisplay);
}

void CZizarirDoc::SetNatureType(const QString& text)
{
    StoreChoice(m_settings.NatureType, SettingChoiceCode(SettingChoice::NatureType, text), RefreshDisplay);
}

void CZizarirDoc::SetIdentifiantAutomatique(const QString& text)
{
    // The code is the text's position in the list, so reordering the list would change what a code
    // already stored means.
    const QStringList texts = SettingChoiceTexts(SettingChoice::IdentifiantAutomatique);
    const qsizetype code = texts.indexOf(text);
    if (code >= 0) {
        m_settings.IdentifiantAutomatique = int(code);
    } else {
        // Any other text is the user's own form of the identifier's name.
        m_settings.IdentifiantAutomatique = 10;
        // Only the first 20 characters are kept; a name of 25 loses its last 5.
        ModelSettings::WriteFixedText(m_settings.IdentifiantPersonnalise, text.left(20));
    }
    RefreshAfterSetting(RefreshDisplay);
}

void CZizarirDoc::SetFormatSGBD(const QString& text)
{
    // Stays 0 when no name below matches, so an unknown text selects the system of code 0.
    int code = 0;
    // The custom profile's own name comes first: named like a predefined system, it takes
    // that system's place in the list.
    if (ToLowerCase(text) == ToLowerCase(m_sgbdPerso.Slot(SgbdPerso::kNameSlot))) {
        code = 20;
    } else if (text == SGBD_PERSO_DEFAULT_NAME) {
        // The default name still selects the custom profile after the profile has been given
        // another name.
        code = 20;
    } else {
        // Predefined names must match exactly, case included, while the custom name above is
        // compared without regard to case.
        for (int c = 0; c <= 8; ++c) {
            if (DatabaseName(c) == text) {
                code = c;
                break;
            }
        }
    }
    StoreChoice(m_settings.FormatSGBD, code, RefreshDisplay);
}

void CZizarirDoc::SetMasqueCleEtrangere(const QString& text)
{
    // Only the test trims: a mask that is not blank keeps its surrounding spaces.
    const QString mask = TrimSpaces(text).isEmpty() ? QStringLiteral("[FK]") : text;
    ModelSettings::WriteFixedText(m_settings.MasqueCleEtrangere, mask.left(10));
    // The mask is spread over two fields of 10 characters: one of 14 gives 10 and 4, and anything
    // past 20 is lost. The second field is written even when nothing is left for it, or the end of
    // an earlier, longer mask would remain.
    ModelSettings::WriteFixedText(m_settings.MasqueCleEtrangereSuite, mask.mid(10, 10));
    RefreshAfterSetting(RefreshViewsOnly);
}

void CZizarirDoc::SetCaracteresProtection(const QString& text)
{
    // Characters after the second are dropped.
    ModelSettings::WriteFixedText(m_settings.CaracteresProtection, text.left(2));
    RefreshAfterSetting(RefreshViewsOnly);
}

void CZizarirDoc::SetCaracteresMasquage(const QString& text)
{
    ModelSettings::WriteFixedText(m_settings.CaracteresMasquage, text.left(2));
    RefreshAfterSetting(RefreshViewsOnly);
}

void CZizarirDoc::SetAfficherFluxEntreRegle(const QString& text)
{
    // Only this exact text, accent and capital included, gives 1; any other gives 0.
    StoreChoice(m_settings.AfficherFluxEntreRegle, text == QStringLiteral("Flèche") ? 1 : 0, RefreshViewsOnly);
}

// ---- Colours ----------------------------------------------------------------------------

#define ZIZARIR_COLOUR_SETTER(name, target, defaultColour)                \
    void CZizarirDoc::name(int colour)                                    \
    {                                                                     \
        target = ColourOrDefault(colour, defaultColour);                  \
        RefreshAfterSetting(RefreshViewsOnly);                            \
    }
// In this group, SetCouleurFondDocument alone writes to a member of the document itself; the
// others write into m_settings.
ZIZARIR_COLOUR_SETTER(SetCouleurCleEtrangere, m_settings.CouleurCleEtrangere, 0xFF0000)
ZIZARIR_COLOUR_SETTER(SetCouleurHeritage, m_settings.CouleurHeritage, 0x00C0C0)
ZIZARIR_COLOUR_SETTER(SetCouleurContrainte, m_settings.CouleurContrainte, 0x00C0C0)
ZIZARIR_COLOUR_SETTER(SetCouleurCif, m_settings.CouleurCif, 0x0000FF)
ZIZARIR_COLOUR_SETTER(SetCouleurTableMLD, m_settings.CouleurTableMLD, 0xC0C0C0)
ZIZARIR_COLOUR_SETTER(SetCouleurRegle, m_settings.CouleurRegle, 0x00E0E0)
ZIZARIR_COLOUR_SETTER(SetCouleurFondTitreRelation1, m_settings.CouleurFondTitreRelation1, 0xFFFF00)
ZIZARIR_COLOUR_SETTER(SetCouleurFondCorpsRelation1, m_settings.CouleurFondCorpsRelation1, 0xFFFF00)
ZIZARIR_COLOUR_SETTER(SetCouleurFondTitreRelationN, m_settings.CouleurFondTitreRelationN, 0xFFD700)
ZIZARIR_COLOUR_SETTER(SetCouleurFondDocument, m_crFondDocument, 0xF0F0F0)
ZIZARIR_COLOUR_SETTER(SetCouleurFondCorpsRelationN, m_settings.CouleurFondCorpsRelationN, 0xFFF700)
ZIZARIR_COLOUR_SETTER(SetCouleurModeleExterne, m_settings.CouleurModeleExterne, 0xFFFFFF)
ZIZARIR_COLOUR_SETTER(SetCouleurFondTexte, m_settings.CouleurFondTexte, 0xF0F0F0)
#undef ZIZARIR_COLOUR_SETTER

// ---- Flags ------------------------------------------------------------------------------

#define ZIZARIR_FLAG_SETTER(name, target, refresh)                        \
    void CZizarirDoc::name(int flag)                                      \
    {                                                                     \
        target = flag;                                                    \
        RefreshAfterSetting(refresh);                                     \
    }
ZIZARIR_FLAG_SETTER(SetAfficherFond, m_settings.AfficherFond, RefreshViewsOnly)
ZIZARIR_FLAG_SETTER(SetAfficherTrait, m_settings.AfficherTrait, RefreshViewsOnly)
ZIZARIR_FLAG_SETTER(SetAfficherTypeDansMLD, m_settings.AfficherTypeDansMLD, RefreshViewsOnly)
ZIZARIR_FLAG_SETTER(SetProposerIndexCompose, m_settings.ProposerIndexCompose, RefreshViewsOnly)
ZIZARIR_FLAG_SETTER(SetSuppressionAccents, m_settings.SuppressionAccents, RefreshViewsOnly)
ZIZARIR_FLAG_SETTER(SetDiezeDansMLDGraphique, m_settings.DiezeDansMLDGraphique, RefreshViewsOnly)
ZIZARIR_FLAG_SETTER(SetEpaississementSelection, m_settings.EpaississementSelection, RefreshViewsOnly)
ZIZARIR_FLAG_SETTER(SetHauteurTouteRubriqueEntite, m_settings.HauteurTouteRubriqueEntite, RefreshRecalc)
ZIZARIR_FLAG_SETTER(SetCifMultiCible, m_settings.CifMultiCible, RefreshViewsOnly)
ZIZARIR_FLAG_SETTER(SetAfficherGrille, m_bAfficherGrille, RefreshViewsOnly)
#undef ZIZARIR_FLAG_SETTER

void CZizarirDoc::SetAffichageUMLSimplifie(int flag)
{
    m_settings.AffichageUMLSimplifie = flag;
    // The association classes take the notation as the derivation measures them, which the
    // next undo or redo would otherwise do behind the history.
    KeepNewestStateAcross([this] {
        // RefreshAfterSetting calls KeepNewestStateAcross again inside this one. The outer call is
        // needed because the flags' update changes elements before the refresh begins.
        UpdatePresentationFlags(false, true, nullptr);
        RefreshAfterSetting(RefreshRecalc);
    });
}

// ---- Choice texts -----------------------------------------------------------------------

QString CZizarirDoc::GetTexteArcQuelCoteLabel() const
{
    return SettingChoiceText(SettingChoice::TexteArcQuelCote, m_settings.TexteArcQuelCote);
}

QString CZizarirDoc::GetArcFormatIdRelatifLabel() const
{
    return SettingChoiceText(SettingChoice::ArcFormatIdRelatif, m_settings.ArcFormatIdRelatif);
}

QString CZizarirDoc::GetArcFormatLienMLDLabel() const
{
    // Any code other than 0 is shown as choice 1, so a stored 2 gives the same text as 1. The
    // other labels pass their code on unchanged.
    return SettingChoiceText(SettingChoice::ArcFormatLienMLD, m_settings.ArcFormatLienMLD != 0 ? 1 : 0);
}

QString CZizarirDoc::GetRetourOutilSelectionLabel() const
{
    return SettingChoiceText(SettingChoice::RetourOutilSelection, m_settings.RetourOutilSelection);
}

QString CZizarirDoc::GetUtilisationGrasLabel() const
{
    return SettingChoiceText(SettingChoice::UtilisationGras, m_settings.UtilisationGras);
}

QString CZizarirDoc::GetNomContrainteCleLabel() const
{
    return SettingChoiceText(SettingChoice::NomContrainteCle, m_settings.NomContrainteCle);
}

QString CZizarirDoc::GetPositionContrainteCleLabel() const
{
    return SettingChoiceText(SettingChoice::PositionContrainteCle, m_settings.PositionContrainteCle);
}

QString CZizarirDoc::GetAfficherFlecheSiDFLabel() const
{
    return SettingChoiceText(SettingChoice::AfficherFlecheSiDF, m_settings.AfficherFlecheSiDF);
}

QString CZizarirDoc::GetAfficherCascadeLabel() const
{
    return SettingChoiceText(SettingChoice::AfficherCascade, m_settings.AfficherCascade);
}

QString CZizarirDoc::GetTypologieNomLogiqueLabel() const
{
    return SettingChoiceText(SettingChoice::TypologieNomLogique, m_settings.TypologieNomLogique);
}

QString CZizarirDoc::GetCommentaireDansScriptLabel() const
{
    return SettingChoiceText(SettingChoice::CommentaireDansScript, m_settings.CommentaireDansScript);
}

QString CZizarirDoc::GetIdentifiantAutomatiqueLabel() const
{
    // Code 10 has no text in the choice list; the user's own text, as cut by
    // SetIdentifiantAutomatique, is returned instead.
    if (m_settings.IdentifiantAutomatique == 10)
        return m_settings.GetIdentifiantPersonnalise();
    return SettingChoiceText(SettingChoice::IdentifiantAutomatique, m_settings.IdentifiantAutomatique);
}

QString CZizarirDoc::GetNatureTypeLabel() const
{
    return SettingChoiceText(SettingChoice::NatureType, m_settings.NatureType);
}

QString CZizarirDoc::GetFormatSGBDLabel() const
{
    // Code 20 lies outside the predefined systems 0 to 8 and is named by the custom profile, so
    // the label does not depend on DatabaseName knowing it.
    if (m_settings.FormatSGBD == 20)
        return m_sgbdPerso.DisplayName();
    return DatabaseName(m_settings.FormatSGBD);
}
