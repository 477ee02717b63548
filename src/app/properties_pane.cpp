/*
 * Shows the settings of one document in a property grid and writes the user's changes back to it.
 * A static table describes each item and carries two functions, one filling the item from the
 * document and one applying the item to it. The pane creates its items in table order, so the same
 * index finds a row and its item. A change goes from the grid's signal to the row's apply
 * function, then through cache invalidation and an optional regeneration to a refill of all items.
 * The open groups are kept as bits in the document's settings.
 */
#include "app/properties_pane.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMainWindow>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "common/number_helpers.h"
#include "common/text_helpers.h"
#include "model/setting_choices.h"
#include "model/sgbd_perso.h"
#include "platform/gdi_qt.h"
#include "widgets/property_grid.h"

namespace {

// The refreshes of the document that the pane runs after writing a setting itself.
constexpr int kSettingsRefresh = 1;
// Passed by the rows for fonts and for sizes such as title height or shadow, while colours and
// line thicknesses written by the pane pass kSettingsRefresh.
constexpr int kWithRecalculation = 2;
// The colour a font takes when its dialog answers "automatic".
constexpr COLORREF kFontDefaultColour = 9;

// Indexed by the values of Group, and read for each index below kGroupCount, so the labels, the
// enum and that count have to change together.
const QStringList kGroupLabels = {QStringLiteral("Entités"), QStringLiteral("Associations"), QStringLiteral("Liens"),
                                  QStringLiteral("Textes"), QStringLiteral("MLD - LDD"),
                                  QStringLiteral("Options générales")};

// The values index m_groupes and also choose the bit that records an open group. Inserting a value
// in the middle would shift the meaning of the bits already stored in documents, so a new group
// belongs at the end.
enum Group { Entites, Associations, Liens, Textes, MldLdd, Options };

// One item of the grid: what it shows, how it is filled from a document and how a change
// is written back.
struct SettingRow {
    // Lets a row be written in braces with its four describing values, or six when it has a range.
    // The remaining members are then assigned one by one by the factories or by the table.
    SettingRow(Group g, const QString& l, PropertyKind k, const QString& d, int lo = 0, int hi = 0)
        : group(g), label(l), kind(k), description(d), minimum(lo), maximum(hi)
    {
    }

    Group group;
    // Not unique on its own: "Couleur contour" occurs under Entités, Associations and Textes. A
    // row is identified by its group and label together.
    QString label;
    PropertyKind kind;
    QString description;
    // The range is handed to the item only for the Number kind, so the other rows can leave it at
    // 0..0.
    int minimum = 0;
    int maximum = 0;
    // Offered by the list kinds and the arrow size. The first entry is also what such an item
    // shows without a document, unless `neutral` is set, so the order matters there too.
    QStringList choices;
    // COLORREF is laid out as 0x00BBGGRR, so 0x80DFFF means red 255, green 223, blue 128. Reading
    // these constants as web colours would swap red and blue.
    COLORREF defaultColour = 0;
    // Must be set on every row except the status bar's: FillFromDocument calls it without testing
    // it, and calling an empty std::function throws.
    std::function<void(const CZizarirDoc&, PropertyGridItem&)> fill;
    // May be empty, as for the status bar row. OnPropertyChanged tests it before the call.
    std::function<void(CZizarirDoc&, const PropertyGridItem&)> apply;
    // Tells OnPropertyChanged whether to call Regenerate after `apply`. It is not consulted for a
    // row without `apply`, which regenerates the shown document in any case.
    bool regenerates = false;
    // Shown without a document, in place of the first choice.
    std::optional<QString> neutral;
};

using Getter = std::function<int(const CZizarirDoc&)>;
using IntSetter = void (CZizarirDoc::*)(int);
using TextSetter = void (CZizarirDoc::*)(const QString&);
using TextGetter = QString (CZizarirDoc::*)() const;
using FontField = LOGFONTW ModelSettings::*;
using ColourField = COLORREF ModelSettings::*;

// Wraps a settings field as a Getter, so the factories can treat integers and colours alike. A
// 24-bit colour such as 0xFFFFFF becomes the positive int 16777215, which leaves -1 free to mean
// the default colour.
template <class T>
Getter S(T ModelSettings::* field)
{
    return [field](const CZizarirDoc& d) { return int(d.m_settings.*field); };
}

// A number written by the pane: clamped to its range, then the refresh.
SettingRow Number(Group g, const QString& label, const QString& description, int minimum, int maximum,
                  std::int32_t ModelSettings::* field, int refresh)
{
    // The lambdas below capture their values by copy, because they live in the static table long
    // after this call has returned.
    SettingRow row{g, label, PropertyKind::Number, description, minimum, maximum};
    row.fill = [field](const CZizarirDoc& d, PropertyGridItem& item) { item.SetValue(int(d.m_settings.*field)); };
    row.apply = [field, minimum, maximum, refresh](CZizarirDoc& d, const PropertyGridItem& item) {
        // The clamp uses the same limits that the item gets. With a range of 1 to 10, an entry of
        // 15 is stored as 10 and 0 as 1, and the refill at the end of OnPropertyChanged then shows
        // the stored number. The field has to be written before the refresh, which works from the
        // document.
        d.m_settings.*field = std::clamp(item.IntValue(), minimum, maximum);
        d.RefreshAfterSetting(refresh);
    };
    return row;
}

// For settings that have their own setter on the document. The item's value is passed on as it is:
// this row neither clamps nor refreshes, and the range serves only to set up the item.
SettingRow NumberSetter(Group g, const QString& label, const QString& description, int minimum, int maximum,
                        Getter get, IntSetter set)
{
    SettingRow row{g, label, PropertyKind::Number, description, minimum, maximum};
    row.fill = [get](const CZizarirDoc& d, PropertyGridItem& item) { item.SetValue(get(d)); };
    row.apply = [set](CZizarirDoc& d, const PropertyGridItem& item) { (d.*set)(item.IntValue()); };
    return row;
}

// Reduces the setting to a yes or no. Any stored value other than 0 shows as yes, and the setter
// receives exactly 1 or 0, so a stored 2 comes back as 1 once the user chooses yes again.
SettingRow YesNo(Group g, const QString& label, const QString& description, Getter get, IntSetter set,
                 bool regenerates)
{
    SettingRow row{g, label, PropertyKind::YesNo, description};
    row.fill = [get](const CZizarirDoc& d, PropertyGridItem& item) { item.SetValue(get(d) != 0); };
    row.apply = [set](CZizarirDoc& d, const PropertyGridItem& item) { (d.*set)(item.BoolValue() ? 1 : 0); };
    row.regenerates = regenerates;
    return row;
}

// A colour written by the pane: "Par défaut" stores the default colour.
SettingRow Colour(Group g, const QString& label, const QString& description, COLORREF defaultColour,
                  ColourField field, bool regenerates)
{
    SettingRow row{g, label, PropertyKind::Colour, description};
    row.defaultColour = defaultColour;
    row.fill = [field](const CZizarirDoc& d, PropertyGridItem& item) { item.SetValue(int(d.m_settings.*field)); };
    row.apply = [field, defaultColour](CZizarirDoc& d, const PropertyGridItem& item) {
        // The item reports "Par défaut" as -1. Cast directly, that would become 0xFFFFFFFF, which
        // is no plain RGB value, so it is replaced first: for the entity shadow, -1 stores
        // 0xC0C0C0.
        d.m_settings.*field = item.IntValue() == -1 ? defaultColour : COLORREF(item.IntValue());
        d.RefreshAfterSetting(kSettingsRefresh);
    };
    row.regenerates = regenerates;
    return row;
}

// Unlike Colour, this passes the item's answer straight to the document's setter, so -1 for "Par
// défaut" reaches the setter unchanged. Here `defaultColour` goes only to the item, through
// BuildGrid.
SettingRow ColourSetter(Group g, const QString& label, const QString& description, COLORREF defaultColour,
                        Getter get, IntSetter set, bool regenerates)
{
    SettingRow row{g, label, PropertyKind::Colour, description};
    row.defaultColour = defaultColour;
    row.fill = [get](const CZizarirDoc& d, PropertyGridItem& item) { item.SetValue(get(d)); };
    row.apply = [set](CZizarirDoc& d, const PropertyGridItem& item) { (d.*set)(item.IntValue()); };
    row.regenerates = regenerates;
    return row;
}

// Both font factories fill through here, because every item is refilled after any change. Without
// the test, a refill during an open font dialog would replace the font being picked.
void FillFont(PropertyGridItem& item, const LOGFONTW& font, COLORREF colour)
{
    // The item whose dialog is open keeps what the user is choosing.
    if (!item.DialogOpen())
        item.SetFontValue(font, int(colour));
}

// A font written by the pane: an automatic colour is stored as the text colour 9.
SettingRow Font(Group g, const QString& label, const QString& description, FontField font, ColourField colour,
                bool regenerates)
{
    SettingRow row{g, label, PropertyKind::Font, description};
    row.fill = [font, colour](const CZizarirDoc& d, PropertyGridItem& item) {
        FillFont(item, d.m_settings.*font, d.m_settings.*colour);
    };
    row.apply = [font, colour](CZizarirDoc& d, const PropertyGridItem& item) {
        // The font and its colour are two separate settings fields. Both are written before the
        // single refresh, so it never works with the new font and the old colour.
        d.m_settings.*font = item.FontValue();
        d.m_settings.*colour = item.FontColour() == -1 ? kFontDefaultColour : COLORREF(item.FontColour());
        d.RefreshAfterSetting(kWithRecalculation);
    };
    row.regenerates = regenerates;
    return row;
}

// Reads the same two fields as Font does, but hands the font and its colour to the document in one
// call. An automatic colour arrives at the setter as -1, without the replacement made in Font.
SettingRow FontSetter(Group g, const QString& label, const QString& description, FontField font, ColourField colour,
                      void (CZizarirDoc::*set)(const LOGFONTW&, int), bool regenerates)
{
    SettingRow row{g, label, PropertyKind::Font, description};
    row.fill = [font, colour](const CZizarirDoc& d, PropertyGridItem& item) {
        FillFont(item, d.m_settings.*font, d.m_settings.*colour);
    };
    row.apply = [set](CZizarirDoc& d, const PropertyGridItem& item) { (d.*set)(item.FontValue(), item.FontColour()); };
    row.regenerates = regenerates;
    return row;
}

// The item and the document exchange the text of the choice, not its position, so reordering
// `choices` does not alter what is written. It does alter which choice is shown without a
// document. `kind` decides whether BuildGrid also lets the user type a text of their own.
SettingRow Choice(Group g, const QString& label, PropertyKind kind, const QStringList& choices,
                  const QString& description, TextGetter get, TextSetter set, bool regenerates)
{
    SettingRow row{g, label, kind, description};
    row.choices = choices;
    row.fill = [get](const CZizarirDoc& d, PropertyGridItem& item) { item.SetValue((d.*get)()); };
    row.apply = [set](CZizarirDoc& d, const PropertyGridItem& item) { (d.*set)(item.TextValue()); };
    row.regenerates = regenerates;
    return row;
}

// A free text is a Choice with an empty list that always regenerates. A caller may pass a null
// `get`, but must then replace `fill` before adding the row, because the one made by Choice would
// call through the null member pointer.
SettingRow Text(Group g, const QString& label, const QString& description, TextGetter get, TextSetter set)
{
    SettingRow row = Choice(g, label, PropertyKind::Text, {}, description, get, set, true);
    row.neutral = QString();
    return row;
}

// The settings hold the mask in two parts, joined here in order so that the item shows a single
// text. Going the other way, the whole text is given to SetMasqueCleEtrangere.
QString MasqueCleEtrangere(const CZizarirDoc& d)
{
    return d.m_settings.GetMasqueCleEtrangere() + d.m_settings.GetMasqueCleEtrangereSuite();
}

// The items, group after group, in display order.
const std::vector<SettingRow>& SettingRows()
{
    using D = CZizarirDoc;
    using M = ModelSettings;
    using K = PropertyKind;
    using C = SettingChoice;
    // Built once, on the first call, and constant afterwards. BuildGrid creates the items by
    // walking this table, and FillFromDocument and OnPropertyChanged later pair rows and items by
    // index, so the table must not vary between calls.
    static const std::vector<SettingRow> rows = [] {
        std::vector<SettingRow> r;
        // ---- Entités
        r.push_back(Number(Entites, QStringLiteral("Largeur minimale"), QStringLiteral("Largeur minimale de l'entité"), 0,
                           200, &M::LargeurMiniEntite, kWithRecalculation));
        r.push_back(NumberSetter(Entites, QStringLiteral("Hauteur minimale"),
                                 QStringLiteral("Hauteur minimale de l'entité"), 0, 200, S(&M::HauteurMiniEntite),
                                 &D::SetHauteurMiniEntite));
        r.push_back(YesNo(Entites, QStringLiteral("Hauteur toutes rubriques"), QStringLiteral("Hauteur toutes rubriques"),
                          S(&M::HauteurTouteRubriqueEntite), &D::SetHauteurTouteRubriqueEntite, true));
        {
            // Starts from the usual row for its setter and replaces only the way it is filled. The
            // row depends on "Hauteur toutes rubriques" above, and follows it because a change to
            // any item refills them all.
            SettingRow row = NumberSetter(Entites, QStringLiteral("Hauteur auto maximale"),
                                          QStringLiteral("Hauteur auto maximum"), 10, 1000,
                                          S(&M::HauteurAutoMaximumEntite), &D::SetHauteurAutoMaximumEntite);
            // Without meaning while every entity shows all its attributes.
            row.fill = [](const CZizarirDoc& d, PropertyGridItem& item) {
                const bool all = d.m_settings.HauteurTouteRubriqueEntite != 0;
                // Only the item is given 0; the document keeps its number. With 300 stored,
                // turning the option on greys the item at 0, and turning it off brings 300 back.
                item.SetValue(all ? 0 : int(d.m_settings.HauteurAutoMaximumEntite));
                // Takes effect because FillFromDocument enables each item before it calls `fill`.
                // In the reverse order the item would be enabled again.
                item.SetEnabled(!all);
            };
            r.push_back(row);
        }
        r.push_back(Number(Entites, QStringLiteral("Hauteur titre"), QStringLiteral("Hauteur du titre de l'entité"), 10,
                           100, &M::HauteurTitreEntite, kWithRecalculation));
        r.push_back(Font(Entites, QStringLiteral("Police titre"), QStringLiteral("Spécifie la police par défaut de l'entité"),
                         &M::PoliceTitreEntite, &M::CouleurPoliceTitreEntite, true));
        r.push_back(Font(Entites, QStringLiteral("Police rubrique"),
                         QStringLiteral("Spécifie la police par défaut des rubriques de l'entité"),
                         &M::PoliceRubriqueEntite, &M::CouleurPoliceRubriqueEntite, true));
        r.push_back(Font(Entites, QStringLiteral("Police type"),
                         QStringLiteral("Spécifie la police par défaut des types de rubriques de l'entité"),
                         &M::PoliceTypeEntite, &M::CouleurPoliceTypeEntite, true));
        // A ListOrText item accepts typed text, so SetNatureType can receive a text that is not
        // among the choices.
        r.push_back(Choice(Entites, QStringLiteral("Nature type"), K::ListOrText, SettingChoiceTexts(C::NatureType),
                           QStringLiteral("nature type"), &D::GetNatureTypeLabel, &D::SetNatureType, false));
        // The lower limits differ on purpose of the ranges: an entry of 0 is stored as 1 for the
        // outline here, but stays 0 for the shadow in the next row.
        r.push_back(Number(Entites, QStringLiteral("Epaisseur contour"), QStringLiteral("Epaisseur du contour"), 1, 10,
                           &M::EpaisseurContourEntite, kSettingsRefresh));
        r.push_back(Number(Entites, QStringLiteral("Epaisseur ombre"), QStringLiteral("Taille de l'ombre"), 0, 20,
                           &M::EpaisseurOmbreEntite, kWithRecalculation));
        r.push_back(Colour(Entites, QStringLiteral("Couleur contour"), QStringLiteral("Couleur du contour"), 0x000000,
                           &M::CouleurContourEntite, true));
        r.push_back(Colour(Entites, QStringLiteral("Couleur ombre"), QStringLiteral("Couleur de l'ombre"), 0xC0C0C0,
                           &M::CouleurOmbreEntite, false));
        r.push_back(Colour(Entites, QStringLiteral("Couleur fond titre"), QStringLiteral("Couleur du fond titre"),
                           0x80DFFF, &M::CouleurFondTitreEntite, true));
        r.push_back(Colour(Entites, QStringLiteral("Couleur fond corps"), QStringLiteral("Couleur du fond corps"),
                           0x80FFFF, &M::CouleurFondCorpsEntite, true));
        r.push_back(Colour(Entites, QStringLiteral("Couleur ascenseur"), QStringLiteral("Couleur ascenseur"), 0xD2D2D2,
                           &M::CouleurAscenseur, true));
        r.push_back(Choice(Entites, QStringLiteral("Identifiant automatique"), K::ListOrText,
                           SettingChoiceTexts(C::IdentifiantAutomatique), QStringLiteral("Identifiant automatique"),
                           &D::GetIdentifiantAutomatiqueLabel, &D::SetIdentifiantAutomatique, false));

        // ---- Associations
        r.push_back(Number(Associations, QStringLiteral("Largeur angle"),
                           QStringLiteral("Largeur de l'angle de l'association"), 0, 100, &M::LargeurEllipse,
                           kWithRecalculation));
        // The width above is written by the pane, clamped and followed by its own refresh, whereas
        // this height goes through the document's setter. The two factories are therefore not
        // interchangeable, even for such similar settings.
        r.push_back(NumberSetter(Associations, QStringLiteral("Hauteur angle"),
                                 QStringLiteral("Hauteur de l'angle de l'association"), 0, 100, S(&M::HauteurEllipse),
                                 &D::SetHauteurEllipse));
        r.push_back(NumberSetter(Associations, QStringLiteral("Hauteur titre"),
                                 QStringLiteral("Hauteur du titre de l'association"), 10, 100,
                                 S(&M::HauteurTitreRelation), &D::SetHauteurTitreRelation));
        r.push_back(Font(Associations, QStringLiteral("Police titre"),
                         QStringLiteral("Spécifie la police par défaut de l'association"), &M::PoliceTitreRelation,
                         &M::CouleurPoliceTitreRelation, true));
        r.push_back(Font(Associations, QStringLiteral("Police rubrique"),
                         QStringLiteral("Spécifie la police par défaut des rubriques de l'association"),
                         &M::PoliceRubriqueRelation, &M::CouleurPoliceRubriqueRelation, true));
        r.push_back(Font(Associations, QStringLiteral("Police type"),
                         QStringLiteral("Spécifie la police par défaut des types de rubriques de l'association"),
                         &M::PoliceTypeRelation, &M::CouleurPoliceTypeRelation, true));
        r.push_back(Number(Associations, QStringLiteral("Epaisseur contour"), QStringLiteral("Epaisseur du contour"), 1,
                           10, &M::EpaisseurContourRelation, kSettingsRefresh));
        r.push_back(Number(Associations, QStringLiteral("Epaisseur ombre"), QStringLiteral("Taille de l'ombre"), 0, 20,
                           &M::EpaisseurOmbreRelation, kWithRecalculation));
        r.push_back(Colour(Associations, QStringLiteral("Couleur contour"), QStringLiteral("Couleur du contour"),
                           0x000000, &M::CouleurContourRelation, true));
        r.push_back(Colour(Associations, QStringLiteral("Couleur ombre"), QStringLiteral("Couleur de l'ombre"), 0xC0C0C0,
                           &M::CouleurOmbreRelation, false));
        // In COLORREF order 0xFFFF00 is blue 255, green 255, red 0, hence cyan and not yellow. The
        // "1" title and body share this default, while the two "n" rows below each have their own.
        r.push_back(ColourSetter(Associations, QStringLiteral("Couleur fond titre 1"),
                                 QStringLiteral("Couleur du fond simple titre"), 0xFFFF00,
                                 S(&M::CouleurFondTitreRelation1), &D::SetCouleurFondTitreRelation1, true));
        r.push_back(ColourSetter(Associations, QStringLiteral("Couleur fond corps 1"),
                                 QStringLiteral("Couleur du fond simple corps"), 0xFFFF00,
                                 S(&M::CouleurFondCorpsRelation1), &D::SetCouleurFondCorpsRelation1, true));
        r.push_back(ColourSetter(Associations, QStringLiteral("Couleur fond titre n"),
                                 QStringLiteral("Couleur du fond multiple titre"), 0xFFD700,
                                 S(&M::CouleurFondTitreRelationN), &D::SetCouleurFondTitreRelationN, true));
        r.push_back(ColourSetter(Associations, QStringLiteral("Couleur fond corps n"),
                                 QStringLiteral("Couleur du fond multiple corps"), 0xFFF700,
                                 S(&M::CouleurFondCorpsRelationN), &D::SetCouleurFondCorpsRelationN, true));

        // ---- Liens
        r.push_back(Font(Liens, QStringLiteral("Police cardinalités"), QStringLiteral("Spécifie la police par défaut du texte"),
                         &M::PoliceCardinalite, &M::CouleurPoliceCardinalite, true));
        r.push_back(Font(Liens, QStringLiteral("Police autres textes"),
                         QStringLiteral("Spécifie la police par défaut du texte"), &M::PoliceAutresTextes,
                         &M::CouleurPoliceAutresTextes, false));
        {
            SettingRow row{Liens, QStringLiteral("Côté texte"), K::List, QStringLiteral("Côté de rattachement des textes")};
            row.choices = SettingChoiceTexts(C::TexteArcQuelCote);
            row.fill = [](const CZizarirDoc& d, PropertyGridItem& item) { item.SetValue(d.GetTexteArcQuelCoteLabel()); };
            row.apply = [](CZizarirDoc& d, const PropertyGridItem& item) {
                // Compares the displayed text: "Association" stores 1 and any other text stores 0.
                // If that choice were reworded in its list without changing this literal, every
                // selection would store 0.
                d.m_settings.TexteArcQuelCote = item.TextValue() == QStringLiteral("Association") ? 1 : 0;
                d.RefreshAfterSetting(kSettingsRefresh);
            };
            r.push_back(row);
        }
        r.push_back(Number(Liens, QStringLiteral("Epaisseur trait"), QStringLiteral("Epaisseur du lien"), 1, 10,
                           &M::EpaisseurLien, kSettingsRefresh));
        r.push_back(Colour(Liens, QStringLiteral("Couleur trait"), QStringLiteral("Couleur du lien"), 0x000000,
                           &M::CouleurLien, true));
        {
            SettingRow row{Liens, QStringLiteral("Taille flèche"), K::ArrowSize, QStringLiteral("Taille de la flèche")};
            // The size is handled as text on both sides: `fill` turns the number into one of these
            // choices, and `apply` turns the chosen text back into a number. BuildGrid does not
            // allow typing in this kind of item.
            row.choices = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
            row.fill = [](const CZizarirDoc& d, PropertyGridItem& item) {
                item.SetValue(QString::number(d.m_settings.TailleFleche));
                ArrowSample arrow;
                arrow.nForme = d.m_settings.FormeFleche;
                // The item receives the lengths and widths of all three sizes, not just those of
                // the selected one, together with the current shape. The loop bound has to agree
                // with the entries of m_teteFleche and of ArrowSample.
                for (std::size_t i = 0; i < 3; ++i) {
                    arrow.longueurs[i] = d.m_teteFleche[i].nLongueur;
                    arrow.largeurs[i] = d.m_teteFleche[i].nLargeur;
                }
                item.SetArrow(arrow);
            };
            row.apply = [](CZizarirDoc& d, const PropertyGridItem& item) { d.SetTailleFleche(TextToInt(item.TextValue())); };
            r.push_back(row);
        }
        // The size item above shows a sample of this shape. It needs no link to this row, since
        // the refill after each change passes it the document's current FormeFleche.
        r.push_back(NumberSetter(Liens, QStringLiteral("Forme flèche"), QStringLiteral("Forme flèche"), 0, 50,
                                 S(&M::FormeFleche), &D::SetFormeFleche));
        {
            SettingRow row{Liens, QStringLiteral("Lien entre illustrations"), K::List,
                           QStringLiteral("Afficher les flux entre objets")};
            row.choices = {QStringLiteral("Flèche"), QStringLiteral("Ligne")};
            row.fill = [](const CZizarirDoc& d, PropertyGridItem& item) {
                // Any value other than 0 reads as "Flèche". The way back is not symmetrical: the
                // setter is given the chosen text, not a number.
                item.SetValue(d.m_settings.AfficherFluxEntreRegle != 0 ? QStringLiteral("Flèche") : QStringLiteral("Ligne"));
            };
            row.apply = [](CZizarirDoc& d, const PropertyGridItem& item) { d.SetAfficherFluxEntreRegle(item.TextValue()); };
            // Without this, the pane would show the first choice, "Flèche", when no document is
            // open.
            row.neutral = QStringLiteral("Ligne");
            r.push_back(row);
        }
        r.push_back(Choice(Liens, QStringLiteral("Affichage DF dans MCD"), K::List, SettingChoiceTexts(C::AfficherFlecheSiDF),
                           QStringLiteral("Afficher flèche ou asso simplifiéesi dépendance fonctionnelle"),
                           &D::GetAfficherFlecheSiDFLabel, &D::SetAfficherFlecheSiDF, false));
        r.push_back(Choice(Liens, QStringLiteral("Format Identifiant relatif"), K::List,
                           SettingChoiceTexts(C::ArcFormatIdRelatif), QStringLiteral("Format de l'id relatif"),
                           &D::GetArcFormatIdRelatifLabel, &D::SetArcFormatIdRelatif, true));
        r.push_back(YesNo(Liens, QStringLiteral("CIF multicible"), QStringLiteral("Liens CIF multicible"),
                          S(&M::CifMultiCible), &D::SetCifMultiCible, false));
        r.push_back(Choice(Liens, QStringLiteral("Format lien MLD"), K::List, SettingChoiceTexts(C::ArcFormatLienMLD),
                           QStringLiteral("Format du lien MLD"), &D::GetArcFormatLienMLDLabel, &D::SetArcFormatLienMLD,
                           true));
        {
            SettingRow row = Number(Liens, QStringLiteral("Cassure arrondie"), QStringLiteral("Distance courbure du lien"),
                                    0, 30, &M::CassureArrondie, kSettingsRefresh);
            // Replaces the function made by Number, so the clamp has to be repeated, with the same
            // 0 and 30 as the range above: an entry of 45 is stored as 30. The value is stored
            // first, then the presentation flags are updated, and the refresh comes last.
            row.apply = [](CZizarirDoc& d, const PropertyGridItem& item) {
                d.m_settings.CassureArrondie = std::clamp(item.IntValue(), 0, 30);
                // The rounded bends change the links' own drawing.
                d.UpdatePresentationFlags(false, true, nullptr);
                d.RefreshAfterSetting(kSettingsRefresh);
            };
            r.push_back(row);
        }

        // ---- Textes
        r.push_back(Font(Textes, QStringLiteral("Police"), QStringLiteral("Spécifie la police par défaut des textes"),
                         &M::PoliceTexte, &M::CouleurPoliceTexte, true));
        r.push_back(YesNo(Textes, QStringLiteral("Affichage contour"), QStringLiteral("Afficher le contour"),
                          S(&M::AfficherTrait), &D::SetAfficherTrait, false));
        r.push_back(YesNo(Textes, QStringLiteral("Affichage fond"), QStringLiteral("Afficher le fond"), S(&M::AfficherFond),
                          &D::SetAfficherFond, false));
        r.push_back(Number(Textes, QStringLiteral("Angles arrondis"), QStringLiteral("Largeur hauteur de l'arrondi"), 0,
                           100, &M::HauteurLargeurArrondi, kWithRecalculation));
        r.push_back(Number(Textes, QStringLiteral("Epaisseur contour"), QStringLiteral("Epaisseur du contour"), 1, 10,
                           &M::EpaisseurContourTexte, kSettingsRefresh));
        r.push_back(Number(Textes, QStringLiteral("Epaisseur ombre"), QStringLiteral("Taille de l'ombre"), 0, 20,
                           &M::EpaisseurOmbreTexte, kWithRecalculation));
        r.push_back(Colour(Textes, QStringLiteral("Couleur contour"), QStringLiteral("Couleur du contour"), 0x000000,
                           &M::CouleurContourTexte, true));
        r.push_back(Colour(Textes, QStringLiteral("Couleur ombre"), QStringLiteral("Couleur de l'ombre"), 0xC0C0C0,
                           &M::CouleurOmbreTexte, false));
        r.push_back(ColourSetter(Textes, QStringLiteral("Couleur fond"), QStringLiteral("Couleur du fond"), 0xF0F0F0,
                                 S(&M::CouleurFondTexte), &D::SetCouleurFondTexte, true));

        // ---- MLD - LDD
        {
            SettingRow row{MldLdd, QStringLiteral("SGBD cible"), K::List, QStringLiteral("SGBD cible")};
            // These are the choices set when the grid is built, and their first entry is shown
            // without a document. The table is built once and shared by all documents, so a
            // document's own profile name cannot be put here; FillDatabaseChoices puts it in the
            // item instead.
            row.choices = DatabaseChoiceTexts();
            // The choices are rebuilt at each fill, before this.
            row.fill = [](const CZizarirDoc& d, PropertyGridItem& item) { item.SetValue(d.GetFormatSGBDLabel()); };
            row.apply = [](CZizarirDoc& d, const PropertyGridItem& item) { d.SetFormatSGBD(item.TextValue()); };
            row.regenerates = true;
            r.push_back(row);
        }
        r.push_back(YesNo(MldLdd, QStringLiteral("Proposer index composé"), QStringLiteral("Proposer index composé"),
                          S(&M::ProposerIndexCompose), &D::SetProposerIndexCompose, true));
        r.push_back(Choice(MldLdd, QStringLiteral("Proposer cascade"), K::List, SettingChoiceTexts(C::AfficherCascade),
                           QStringLiteral("Proposer les cascades"), &D::GetAfficherCascadeLabel, &D::SetAfficherCascade,
                           true));
        r.push_back(Choice(MldLdd, QStringLiteral("Typologie nom logique"), K::List,
                           SettingChoiceTexts(C::TypologieNomLogique), QStringLiteral("Typologie nom logique"),
                           &D::GetTypologieNomLogiqueLabel, &D::SetTypologieNomLogique, true));
        r.push_back(YesNo(MldLdd, QStringLiteral("Suppression accents"), QStringLiteral("Suppression accents"),
                          S(&M::SuppressionAccents), &D::SetSuppressionAccents, true));
        {
            // The getter is null because this text is read from m_settings, while TextGetter takes
            // only methods of the document. The `fill` assigned below must therefore stay, or the
            // row would call a null member pointer.
            SettingRow row = Text(MldLdd, QStringLiteral("Caractères de protection"),
                                  QStringLiteral("Caractères de protection"), nullptr, &D::SetCaracteresProtection);
            row.fill = [](const CZizarirDoc& d, PropertyGridItem& item) {
                item.SetValue(d.m_settings.GetCaracteresProtection());
            };
            r.push_back(row);
        }
        {
            SettingRow row = Text(MldLdd, QStringLiteral("Caractères de masquage"),
                                  QStringLiteral("Caractères de masquage"), nullptr, &D::SetCaracteresMasquage);
            // Needed for the same reason as in the preceding row: the getter passed to Text is
            // null.
            row.fill = [](const CZizarirDoc& d, PropertyGridItem& item) {
                item.SetValue(d.m_settings.GetCaracteresMasquage());
            };
            r.push_back(row);
        }
        r.push_back(FontSetter(MldLdd, QStringLiteral("Police script LDD"), QStringLiteral("Spécifie la police des scripts LDD"),
                               &M::PoliceScriptLDD, &M::CouleurPoliceScriptLDD, &D::SetPoliceScriptLDD, true));
        r.push_back(FontSetter(MldLdd, QStringLiteral("Police rétroconception"),
                               QStringLiteral("Spécifie la police de la rétroconception"), &M::PoliceRetro,
                               &M::CouleurPoliceRetro, &D::SetPoliceRetro, false));
        r.push_back(YesNo(MldLdd, QStringLiteral("Types dans MLD textuel"),
                          QStringLiteral("Afficher les types dans le MLD textuel"), S(&M::AfficherTypeDansMLD),
                          &D::SetAfficherTypeDansMLD, true));
        {
            SettingRow row{MldLdd, QStringLiteral("Nom clé étrangère"), K::ListOrText, QStringLiteral("Masque clé étrangère")};
            // Ready-made masks for an item that also accepts typing, so any other mask can be
            // entered. The chosen or typed text goes whole to the setter.
            row.choices = {QStringLiteral("[FK]"), QStringLiteral("[Classe]_[FK]"), QStringLiteral("[FK]_[Classe]")};
            row.fill = [](const CZizarirDoc& d, PropertyGridItem& item) { item.SetValue(MasqueCleEtrangere(d)); };
            row.apply = [](CZizarirDoc& d, const PropertyGridItem& item) { d.SetMasqueCleEtrangere(item.TextValue()); };
            row.regenerates = true;
            // Keeps the item empty without a document, where it would otherwise show "[FK]".
            row.neutral = QString();
            r.push_back(row);
        }
        // As a COLORREF, 0xFF0000 is pure blue.
        r.push_back(ColourSetter(MldLdd, QStringLiteral("Couleur clé étrangère"), QStringLiteral("Couleur des clé étrangères"),
                                 0xFF0000, S(&M::CouleurCleEtrangere), &D::SetCouleurCleEtrangere, true));
        r.push_back(YesNo(MldLdd, QStringLiteral("# dans MLD graphique"), QStringLiteral("# dans MLD graphique"),
                          S(&M::DiezeDansMLDGraphique), &D::SetDiezeDansMLDGraphique, true));
        r.push_back(Choice(MldLdd, QStringLiteral("Nom contrainte clé"), K::List, SettingChoiceTexts(C::NomContrainteCle),
                           QStringLiteral("Nom contrainte clé"), &D::GetNomContrainteCleLabel, &D::SetNomContrainteCle,
                           true));
        r.push_back(Choice(MldLdd, QStringLiteral("Position contrainte clé"), K::List,
                           SettingChoiceTexts(C::PositionContrainteCle), QStringLiteral("Position contrainte clé"),
                           &D::GetPositionContrainteCleLabel, &D::SetPositionContrainteCle, true));
        r.push_back(Choice(MldLdd, QStringLiteral("Commentaire dans script"), K::List,
                           SettingChoiceTexts(C::CommentaireDansScript),
                           QStringLiteral("Afficher les commentaires dans les scripts"), &D::GetCommentaireDansScriptLabel,
                           &D::SetCommentaireDansScript, true));

        // ---- Options générales
        r.push_back(NumberSetter(Options, QStringLiteral("Largeur zone graphique"), QStringLiteral("Largeur du projet"),
                                 500, 20000, [](const CZizarirDoc& d) { return d.m_nLargeur; }, &D::SetLargeur));
        // The size of the drawing area is a member of the document and not of ModelSettings, so
        // S() cannot reach it and a lambda serves as the getter.
        r.push_back(NumberSetter(Options, QStringLiteral("Hauteur zone graphique"), QStringLiteral("Hauteur du projet"),
                                 500, 20000, [](const CZizarirDoc& d) { return d.m_nHauteur; }, &D::SetHauteur));
        {
            // The status bar is the main window's: the pane fills and applies it itself.
            SettingRow row{Options, QStringLiteral("Barre d'état"), K::YesNo, QStringLiteral("Afficher la barre d'état")};
            // The row has neither `fill` nor `apply`, so IsStatusBarRow must recognise it before
            // FillFromDocument gets to the call of `fill`. Changing its label here means changing
            // it there as well.
            row.regenerates = true;
            r.push_back(row);
        }
        r.push_back(YesNo(Options, QStringLiteral("Affichage grille"), QStringLiteral("Afficher la grille"),
                          [](const CZizarirDoc& d) { return d.m_bAfficherGrille; }, &D::SetAfficherGrille, false));
        {
            SettingRow row{Options, QStringLiteral("Espacement grille"), K::Number, QStringLiteral("Espacement de la grille"),
                           5, 50};
            row.fill = [](const CZizarirDoc& d, PropertyGridItem& item) { item.SetValue(d.m_nGrille); };
            row.apply = [](CZizarirDoc& d, const PropertyGridItem& item) {
                // The grid spacing belongs to the document itself, which rules out Number, as that
                // takes a settings field. The limits repeat the range given to the row and must
                // stay equal to it: 3 is stored as 5, and 80 as 50.
                d.m_nGrille = std::clamp(item.IntValue(), 5, 50);
                d.RefreshAfterSetting(kSettingsRefresh);
            };
            r.push_back(row);
        }
        {
            SettingRow row{Options, QStringLiteral("Couleur grille"), K::Colour, QStringLiteral("Couleur de la grille")};
            row.defaultColour = 0x000000;
            row.fill = [](const CZizarirDoc& d, PropertyGridItem& item) { item.SetValue(int(d.m_crGrille)); };
            row.apply = [](CZizarirDoc& d, const PropertyGridItem& item) {
                // As in Colour, -1 stands for "Par défaut" and must not be stored. It becomes
                // black, the same value as the row's `defaultColour`, which the item was given.
                d.m_crGrille = item.IntValue() == -1 ? 0x000000 : COLORREF(item.IntValue());
                d.RefreshAfterSetting(kSettingsRefresh);
            };
            r.push_back(row);
        }
        r.push_back(ColourSetter(Options, QStringLiteral("Couleur fond"), QStringLiteral("Couleur du fond des documents"),
                                 0xF0F0F0, [](const CZizarirDoc& d) { return int(d.m_crFondDocument); },
                                 &D::SetCouleurFondDocument, false));
        // In COLORREF order 0xF0FFFF is red 255, green 255, blue 240, a very pale yellow.
        r.push_back(Colour(Options, QStringLiteral("Couleur classe UML"), QStringLiteral("Couleur du fond des classes UML"),
                           0xF0FFFF, &M::CouleurClasseUML, true));
        r.push_back(ColourSetter(Options, QStringLiteral("Couleur table MLD"), QStringLiteral("Couleur du fond des tables MLD"),
                                 0xC0C0C0, S(&M::CouleurTableMLD), &D::SetCouleurTableMLD, false));
        r.push_back(ColourSetter(Options, QStringLiteral("Couleur héritage"), QStringLiteral("Couleur du fond des héritages"),
                                 0x00C0C0, S(&M::CouleurHeritage), &D::SetCouleurHeritage, true));
        r.push_back(ColourSetter(Options, QStringLiteral("Couleur contrainte"),
                                 QStringLiteral("Couleur du fond des contraintes"), 0x00C0C0, S(&M::CouleurContrainte),
                                 &D::SetCouleurContrainte, true));
        // Pure red, since the lowest byte of a COLORREF is the red one.
        r.push_back(ColourSetter(Options, QStringLiteral("Couleur CIF"), QStringLiteral("Couleur du fond des CIF"), 0x0000FF,
                                 S(&M::CouleurCif), &D::SetCouleurCif, true));
        r.push_back(ColourSetter(Options, QStringLiteral("Couleur règle"), QStringLiteral("Couleur du fond des règles"),
                                 0x00E0E0, S(&M::CouleurRegle), &D::SetCouleurRegle, true));
        r.push_back(ColourSetter(Options, QStringLiteral("Couleur modèle externe"), QStringLiteral("Couleur du modèle externe"),
                                 0xFFFFFF, S(&M::CouleurModeleExterne), &D::SetCouleurModeleExterne, true));
        r.push_back(YesNo(Options, QStringLiteral("Affichage UML simplifié"), QStringLiteral("Affichage UML simplifié"),
                          S(&M::AffichageUMLSimplifie), &D::SetAffichageUMLSimplifie, true));
        r.push_back(YesNo(Options, QStringLiteral("Epaississement sélection"), QStringLiteral("Epaississement sélection"),
                          S(&M::EpaississementSelection), &D::SetEpaississementSelection, true));
        r.push_back(Choice(Options, QStringLiteral("Retour à l’outil Sélection"), K::List,
                           SettingChoiceTexts(C::RetourOutilSelection),
                           QStringLiteral("Retour à l’outil Sélection du bouton droit"), &D::GetRetourOutilSelectionLabel,
                           &D::SetRetourOutilSelection, false));
        {
            SettingRow row{Options, QStringLiteral("Usage du gras"), K::List, QStringLiteral("Usage du gras")};
            row.choices = SettingChoiceTexts(C::UtilisationGras);
            row.fill = [](const CZizarirDoc& d, PropertyGridItem& item) { item.SetValue(d.GetUtilisationGrasLabel()); };
            row.apply = [](CZizarirDoc& d, const PropertyGridItem& item) {
                // Another test on the displayed text: only "NOT NULL" stores 1. The literal has to
                // match the wording in SettingChoiceTexts, or the setting could no longer be
                // turned to 1 from here.
                d.m_settings.UtilisationGras = item.TextValue() == QStringLiteral("NOT NULL") ? 1 : 0;
                d.RefreshAfterSetting(kSettingsRefresh);
            };
            row.regenerates = true;
            r.push_back(row);
        }
        {
            SettingRow row{Options, QStringLiteral("Résolution export (dpi)"), K::ListOrText,
                           QStringLiteral("Résolution des exportations en DPI")};
            // Suggestions only, as the item accepts typing: an entry of 200 is converted and
            // passed to SetResolutionExport like the listed values.
            row.choices = {QStringLiteral("96"), QStringLiteral("150"), QStringLiteral("300"), QStringLiteral("600"),
                           QStringLiteral("1200")};
            row.fill = [](const CZizarirDoc& d, PropertyGridItem& item) {
                item.SetValue(QString::number(d.m_settings.ResolutionExport));
            };
            row.apply = [](CZizarirDoc& d, const PropertyGridItem& item) {
                d.SetResolutionExport(TextToInt(item.TextValue()));
            };
            r.push_back(row);
        }
        {
            SettingRow row{Options, QStringLiteral("Nb copies sauvegarde"), K::List,
                           QStringLiteral("Nombre de sauvegardes de secours")};
            // Offers "0" to "9", the same limits as the clamp in `apply`. Raising one without the
            // other would either offer counts that are then cut down or allow counts that the list
            // does not show.
            for (int n = 0; n <= 9; ++n)
                row.choices.append(QString::number(n));
            row.fill = [](const CZizarirDoc& d, PropertyGridItem& item) {
                item.SetValue(QString::number(d.m_settings.NbCopiesSauvegarde));
            };
            row.apply = [](CZizarirDoc& d, const PropertyGridItem& item) {
                d.m_settings.NbCopiesSauvegarde = std::clamp(TextToInt(item.TextValue()), 0, 9);
                // Nothing to redraw, but the model has changed: it is saved with it.
                d.SetModifiedFlag();
            };
            // The first choice is "0", so without this the pane would show no backup copies when
            // no document is open.
            row.neutral = QStringLiteral("1");
            r.push_back(row);
        }
        return r;
    }();
    return rows;
}

// Tests the group and the label with the same literal as the table. If the two drifted apart,
// FillFromDocument would take the row for an ordinary one and call its empty `fill`, which throws
// as soon as a document is shown.
bool IsStatusBarRow(const SettingRow& row)
{
    return row.group == Options && row.label == QStringLiteral("Barre d'état");
}

// The font of the items without a document: the interface's font with the face "Arial".
LOGFONTW NeutralFont()
{
    // Read again at each call, so a change of the application's font shows at the next fill
    // without a document.
    LOGFONTW font = logFontFromFont(QApplication::font());
    setFaceName(font, u"Arial");
    return font;
}

} // namespace

CPropertiesWnd::CPropertiesWnd(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("proprietes"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pGrille = new PropertyGrid(this);
    m_pGrille->setObjectName(QStringLiteral("grilleProprietes"));
    m_pGrille->setAccessibleName(QStringLiteral("Propriétés"));
    layout->addWidget(m_pGrille);
    // Must come before the first fill, which looks up one item for every row of the table.
    BuildGrid();
    connect(m_pGrille, &PropertyGrid::propertyChanged, this, &CPropertiesWnd::OnPropertyChanged);
    // The lambda captures the pane and reads m_pDoc when the signal arrives, so the state goes to
    // the document shown at that moment, not to one fixed at construction.
    connect(m_pGrille, &PropertyGrid::groupExpansionChanged, this, [this] { SaveGroupState(m_pDoc); });
    // Starts the pane in its state without a document: items disabled with neutral values, groups
    // closed.
    FillFromDocument(nullptr);
    RestoreGroupState(nullptr);
}

CPropertiesWnd::~CPropertiesWnd() = default;

// Runs once, from the constructor, and creates exactly one item per table row. The groups come
// first because each item is added to an existing one. Later fills change values, enabled states
// and the database list, but never add or remove items.
void CPropertiesWnd::BuildGrid()
{
    for (int g = 0; g < kGroupCount; ++g)
        m_groupes[std::size_t(g)] = m_pGrille->AddGroup(kGroupLabels.at(g));
    const LOGFONTW font = NeutralFont();
    for (const SettingRow& row : SettingRows()) {
        auto* item = new PropertyGridItem(row.kind, row.label, row.description);
        switch (row.kind) {
        case PropertyKind::Number: item->SetRange(row.minimum, row.maximum); break;
        case PropertyKind::List:
        case PropertyKind::ListOrText:
        case PropertyKind::ArrowSize:
            for (const QString& choice : row.choices)
                item->AddChoice(choice);
            // Of the three kinds handled here, only ListOrText lets the user type a value that is
            // not in the list.
            item->SetAllowEdit(row.kind == PropertyKind::ListOrText);
            break;
        case PropertyKind::Text: item->SetAllowEdit(true); break;
        case PropertyKind::Colour: item->SetDefaultColour(row.defaultColour); break;
        // The colour -1 is the automatic one, which Font later stores as kFontDefaultColour if the
        // item still reports it.
        case PropertyKind::Font: item->SetFontValue(font, -1); break;
        default: break;
        }
        m_pGrille->AddItem(m_groupes[std::size_t(row.group)], item);
        // Every row must add its item here, in table order, whatever its kind. Skipping one would
        // pair all the following items with the wrong rows, and changes would be written to the
        // wrong settings.
        m_items.push_back(item);
    }
}

// Narrows the search to the group first, since labels repeat from one group to another. An unknown
// group or label gives null, which the caller has to expect.
PropertyGridItem* CPropertiesWnd::Item(const QString& group, const QString& label) const
{
    const qsizetype g = kGroupLabels.indexOf(group);
    if (g < 0)
        return nullptr;
    for (PropertyGridItem* item : m_pGrille->Items(m_groupes[std::size_t(g)]))
        if (item->Label() == label)
            return item;
    return nullptr;
}

// Rebuilds the choices of "SGBD cible" at each fill, because the name of the custom profile
// belongs to the document and changes with it. With a null document the list keeps its standard
// names.
void CPropertiesWnd::FillDatabaseChoices(const CZizarirDoc* doc)
{
    const std::vector<SettingRow>& rows = SettingRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].group != MldLdd || rows[i].label != QStringLiteral("SGBD cible"))
            continue;
        PropertyGridItem* item = m_items[i];
        // The old choices have to go first, or each refill would append the whole list again.
        item->RemoveAllChoices();
        QStringList names = DatabaseChoiceTexts();
        // The custom profile is listed by its own name when it has one, blanks included.
        const QString perso = doc ? doc->m_sgbdPerso.Slot(SgbdPerso::kNameSlot) : QString();
        // The trimmed text serves only for the test. A name made of blanks leaves the standard
        // entry, while " Base " is listed with its blanks. The replacement counts on the custom
        // profile being the last entry of DatabaseChoiceTexts and on that list not being empty.
        if (!TrimSpaces(perso).isEmpty())
            names.last() = perso;
        for (const QString& name : names)
            item->AddChoice(name);
    }
}

// Makes `doc` the current document and brings every item into line with it. The pane keeps the
// pointer and uses it again on later signals, so ForgetDocument has to be called before a shown
// document is destroyed.
void CPropertiesWnd::FillFromDocument(CZizarirDoc* doc)
{
    m_pDoc = doc;
    const std::vector<SettingRow>& rows = SettingRows();
    // Comes before the loop, so that the current database name is set on a list that already
    // contains this document's choices.
    FillDatabaseChoices(doc);
    const LOGFONTW neutralFont = NeutralFont();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SettingRow& row = rows[i];
        PropertyGridItem& item = *m_items[i];
        // Has to precede `fill`, which may disable an item again, as the maximum automatic height
        // does. It also covers the status bar item, which is therefore disabled when there is no
        // document.
        item.SetEnabled(doc != nullptr);
        if (IsStatusBarRow(row)) {
            // isHidden() is true only for a bar that was itself hidden, whereas isVisible() would
            // also be false while the main window is not yet on screen. Without a bar the item
            // shows yes.
            item.SetValue(!m_pStatusBar || !m_pStatusBar->isHidden());
            continue;
        }
        if (doc) {
            row.fill(*doc, item);
            continue;
        }
        switch (row.kind) {
        case PropertyKind::Number: item.SetValue(0); break;
        case PropertyKind::YesNo: item.SetValue(true); break;
        case PropertyKind::Colour: item.SetValue(0); break;
        case PropertyKind::Font:
            // The same rule as in FillFont, needed here too because a document can be dropped
            // while a font dialog is open.
            if (!item.DialogOpen())
                item.SetFontValue(neutralFont, 0);
            break;
        case PropertyKind::ArrowSize:
            item.SetValue(QStringLiteral("0"));
            item.SetArrow(ArrowSample{});
            break;
        // Covers the lists and the texts: the row's `neutral` if it has one, else its first
        // choice. For example, "Lien entre illustrations" shows "Ligne". An empty list gives an
        // empty string, since value(0) tolerates a missing entry.
        default: item.SetValue(row.neutral.value_or(row.choices.value(0))); break;
        }
    }
}

void CPropertiesWnd::RestoreGroupState(CZizarirDoc* doc)
{
    // Raised while the groups are being set, since each setExpanded can signal a change and lead
    // back to SaveGroupState. That would store a half-restored state in the document and could
    // mark it as modified.
    m_bRestaurationGroupes = true;
    const int bits = doc ? doc->m_settings.GroupesProprietesOuverts : 0;
    // Group g uses the bit 0x02 << g, from 0x02 for Entités to 0x40 for Options générales. A
    // stored 0x43 thus opens just these two, the lowest bit being ignored here. Without a document
    // the bits are 0 and all the groups close.
    for (int g = 0; g < kGroupCount; ++g)
        m_groupes[std::size_t(g)]->setExpanded((bits & (0x02 << g)) != 0);
    m_bRestaurationGroupes = false;
}

void CPropertiesWnd::SaveGroupState(CZizarirDoc* doc)
{
    // The groups on show are those of the shown model only.
    if (m_bRestaurationGroupes || !doc || doc != m_pDoc)
        return;
    // The lowest bit belongs to no group and is always set, so a saved state differs from 0 even
    // with every group closed. With only Associations open the result is 0x01 | 0x04, that is
    // 0x05.
    int bits = 0x01;
    for (int g = 0; g < kGroupCount; ++g)
        if (m_groupes[std::size_t(g)]->isExpanded())
            bits |= 0x02 << g;
    const int previous = doc->m_settings.GroupesProprietesOuverts;
    doc->m_settings.GroupesProprietesOuverts = bits;
    // Marks the document only when the bits differ, so a signal that leaves the same groups open
    // does not ask the user for a save.
    if (bits != previous)
        doc->SetModifiedFlag(true);
}

// The fill comes first because it sets m_pDoc, which SaveGroupState compares with its argument.
// Nothing is saved here for the document being left: its groups were recorded as each one was
// opened or closed.
void CPropertiesWnd::ShowDocument(CZizarirDoc* doc)
{
    FillFromDocument(doc);
    RestoreGroupState(doc);
}

// Does nothing for a document that is not on show, so it can be called for any document that
// closes. For the shown one, the fill sets m_pDoc to null, which keeps later signals from reaching
// a pointer that is no longer valid.
void CPropertiesWnd::ForgetDocument(CZizarirDoc* doc)
{
    if (doc != m_pDoc)
        return;
    FillFromDocument(nullptr);
    RestoreGroupState(nullptr);
}

// Writes one changed item to the document, then brings the view and the pane up to date. The order
// matters: apply, drop the caches, regenerate, set the status bar, and refill the items last,
// because the refill reads back what the earlier steps stored.
void CPropertiesWnd::OnPropertyChanged(PropertyGridItem* changed)
{
    const std::vector<SettingRow>& rows = SettingRows();
    const auto found = std::find(m_items.cbegin(), m_items.cend(), changed);
    // The position of the item among m_items is that of its row in the table. An item that is not
    // found gives a null row: nothing is applied, but a shown document is still regenerated.
    const SettingRow* row = found == m_items.cend() ? nullptr : &rows[std::size_t(found - m_items.cbegin())];
    for (PropertyGridItem* item : m_items)
        item->SetModified(false);

    if (CZizarirDoc* doc = m_pDoc) {
        bool regenerate = true;
        if (row && row->apply) {
            row->apply(*doc, *changed);
            regenerate = row->regenerates;
        }
        // Done after the setting is written and before Regenerate, so that no object goes on using
        // a result computed from the old value. It runs for every change, including those that do
        // not regenerate.
        for (CDrawObj* e : doc->m_objets)
            e->InvalidateCaches();
        // Settings are never an undo step.
        if (regenerate)
            doc->Regenerate();
    }
    if (row && IsStatusBarRow(*row) && m_pStatusBar) {
        // Must happen before the refill below, which reads the item's value back from the bar. The
        // other way round, the item would return to its old answer.
        m_pStatusBar->setVisible(changed->BoolValue());
        if (auto* window = qobject_cast<QMainWindow*>(m_pStatusBar->parentWidget()))
            window->updateGeometry();
    }
    // Refills every item, not just the changed one. This shows numbers as they were clamped and
    // updates the items that depend on another, such as the maximum automatic height or the arrow
    // sample.
    if (m_pDoc)
        FillFromDocument(m_pDoc);
}
