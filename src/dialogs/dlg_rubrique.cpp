/*
 * Edits one attribute in a dialog that works on its own copy, m_parametre, from which every field
 * is loaded and into which it is saved. Most edits lead to UpdateControls, which saves the fields
 * into the copy, applies the rules between values, shows the fields of the chosen type and loads
 * the copy back into the fields. The type radios are driven by the kTypes table, which turns a
 * radio index into a family and kind and back. accept runs the same pass once more, then refuses
 * an empty name or an SQL reserved word. The document supplies settings, free types and the
 * message prompt, and may be null.
 */
#include "dialogs/dlg_rubrique.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/text_helpers.h"
#include "widgets/spin_button.h"
#include "dialogs/dialog_buttons.h"
#include "dialogs/nom_logique_edit.h"
#include "sql_rules/sql_names.h"
#include "model/services/user_prompt.h"
#include "model/zizarir_doc.h"

namespace {

// What each type radio stands for: the family and, when the family has kinds, which kind.
enum KindField { KIND_NONE, KIND_TEXTE, KIND_NUMERIQUE, KIND_DATE };
struct TypeChoice {
    const char* objectName;
    const char* text;
    int famille;
    // Tells which member of the attribute holds the kind. With KIND_NONE the family alone decides
    // the type, and `kind` is neither compared nor written.
    KindField field;
    int kind;
};
// The position of a row is the id of its radio in m_groupeType and its place in the grid, so the
// order here is the order on screen. The index itself is not kept in the attribute: it is turned
// into family and kind by ApplyTypeIndex. kTypeCount must match the number of rows, as a larger
// count would leave rows with null texts at the end.
constexpr TypeChoice kTypes[CDlgRubrique::kTypeCount] = {
    {"typeVariable", "Variable", TYPE_TEXTE, KIND_TEXTE, TEXTE_VARIABLE},
    {"typeFixe", "Fixe", TYPE_TEXTE, KIND_TEXTE, TEXTE_FIXE},
    {"typeVolumineux", "Volumineux", TYPE_TEXTE, KIND_TEXTE, TEXTE_VOLUMINEUX},
    {"typeEntier", "Entier", TYPE_NUMERIQUE, KIND_NUMERIQUE, NUMERIQUE_ENTIER},
    {"typeDecimal", "Décimal", TYPE_NUMERIQUE, KIND_NUMERIQUE, NUMERIQUE_DECIMAL},
    {"typeReel", "Réel", TYPE_NUMERIQUE, KIND_NUMERIQUE, NUMERIQUE_REEL},
    {"typeMonetaire", "Monétaire", TYPE_NUMERIQUE, KIND_NUMERIQUE, NUMERIQUE_MONETAIRE},
    {"typeCompteur", "Compteur", TYPE_NUMERIQUE, KIND_NUMERIQUE, NUMERIQUE_COMPTEUR},
    {"typeDate", "Date", TYPE_DATE, KIND_DATE, DATE_DATE},
    {"typeHeure", "Heure", TYPE_DATE, KIND_DATE, DATE_HEURE},
    {"typeDateHeure", "Date-Heure", TYPE_DATE, KIND_DATE, DATE_DATE_HEURE},
    {"typeBooleen", "Booléen", TYPE_BOOLEEN, KIND_NONE, 0},
    {"typeXml", "Xml", TYPE_XML, KIND_NONE, 0},
    {"typeGeometrique", "Géométrique", TYPE_GEOMETRIQUE, KIND_NONE, 0},
    {"typeGeographique", "Géographique", TYPE_GEOGRAPHIQUE, KIND_NONE, 0},
    {"typeLibre", "Libre", TYPE_LIBRE, KIND_NONE, 0},
};

int KindValue(const CUnParametre& p, KindField field)
{
    switch (field) {
    case KIND_TEXTE: return p.nGenreTexte;
    case KIND_NUMERIQUE: return p.nGenreNumerique;
    case KIND_DATE: return p.nGenreDate;
    case KIND_NONE: break;
    }
    return 0;
}

// The radio of the attribute's type; a family or kind out of its list shows no radio.
int TypeIndexOf(const CUnParametre& p)
{
    for (int i = 0; i < CDlgRubrique::kTypeCount; ++i) {
        // Both family and kind must match, unless the row has no kind. A decimal number fails rows
        // 0 to 2 on the family and row 3 on the kind, then matches row 4, the "Décimal" radio.
        if (kTypes[i].famille == p.nFamille && (kTypes[i].field == KIND_NONE || KindValue(p, kTypes[i].field) == kTypes[i].kind))
            return i;
    }
    return -1;
}

// Writes the family and only the kind that belongs to it, so the kinds of the other families stay
// as they were. Index 9 sets TYPE_DATE and DATE_HEURE and leaves nGenreTexte alone. An index out
// of the table, such as the -1 of TypeIndexOf, changes nothing.
void ApplyTypeIndex(CUnParametre& p, int index)
{
    if (index < 0 || index >= CDlgRubrique::kTypeCount)
        return;
    const TypeChoice& c = kTypes[index];
    p.nFamille = c.famille;
    switch (c.field) {
    case KIND_TEXTE: p.nGenreTexte = c.kind; break;
    case KIND_NUMERIQUE: p.nGenreNumerique = c.kind; break;
    case KIND_DATE: p.nGenreDate = c.kind; break;
    case KIND_NONE: break;
    }
}

// Field helpers: a field is written only when its value differs, so that rewriting the
// fields while the user types keeps the cursor where it is.
void Exchange(bool save, QLineEdit* edit, QString& value)
{
    if (save)
        value = edit->text();
    else if (edit->text() != value)
        edit->setText(value);
}

// The edit box works with LF line ends and the attribute keeps CR LF, so the text is converted
// both ways. The comparison is made on the LF form: against the stored form, a text of several
// lines would look changed each time and the cursor would be lost.
void Exchange(bool save, QPlainTextEdit* edit, QString& value)
{
    if (save) {
        value = ToCrLfLineEnds(edit->toPlainText());
    } else {
        const QString shown = ToLfLineEnds(value);
        if (edit->toPlainText() != shown)
            edit->setPlainText(shown);
    }
}

// Any value other than 0 shows as checked, but a save writes 1 or 0: a stored 2 comes back as 1.
void Exchange(bool save, QAbstractButton* box, int& value)
{
    if (save)
        value = box->isChecked() ? 1 : 0;
    else
        box->setChecked(value != 0);
}

// A spin box brings a value into its range when it is set, so the next save stores the bounded
// number: 0 shown in a box that goes from 1 to 99 is saved as 1.
void Exchange(bool save, QSpinBox* spin, int& value)
{
    if (save)
        value = spin->value();
    else if (spin->value() != value)
        spin->setValue(value);
}

void Exchange(bool save, QButtonGroup* group, int& value)
{
    if (save) {
        // With no radio checked the id is -1 and the value is kept, so a value that no radio
        // stands for survives a save.
        if (group->checkedId() >= 0)
            value = group->checkedId();
    } else if (QAbstractButton* button = group->button(value)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = group->checkedButton()) {
        // Reached when no radio has the id `value`. Qt refuses to uncheck the checked button of an
        // exclusive group, so the group is made non-exclusive for the time of the change;
        // otherwise the former choice would stay on screen and be saved over the value.
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

// The id is the very number that the group's Exchange stores in the attribute, so it must be the
// value the attribute uses for this choice.
QRadioButton* AddRadio(QWidget* parent, QButtonGroup* group, int id, const QString& text, const QString& name)
{
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(name);
    group->addButton(radio, id);
    return radio;
}

QLabel* AddLabel(QWidget* parent, const QString& text, const QString& name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The accessible name is what a screen reader announces; the labels placed beside the edits are
// not linked to them as buddies.
QLineEdit* AddEdit(QWidget* parent, const QString& name, const QString& accessible)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(accessible);
    return edit;
}

} // namespace

// Creates the widgets of all types at once; a change of type later only shows or hides them.
// `attribute` is copied, so the caller's object is not touched by the edits. `doc` is kept as a
// pointer and used until the dialog closes, so it must live that long. When it is null there are
// no predefined free types, no computed logical name, no index field and no reserved word check.
CDlgRubrique::CDlgRubrique(const CUnParametre& attribute, int category, CZizarirDoc* doc, bool fictive, QWidget* parent)
    : QDialog(parent)
    , m_parametre(attribute)
    , m_nCategorie(category)
    , m_bEntiteFictive(fictive)
    , m_pDoc(doc)
{
    setWindowTitle(QStringLiteral("Rubrique"));
    auto* layout = new QVBoxLayout(this);

    // Names.
    auto* noms = new QGroupBox(QStringLiteral("Nom"), this);
    auto* nomsLayout = new QGridLayout(noms);
    m_editNom = AddEdit(noms, QStringLiteral("nom"), QStringLiteral("Nom"));
    m_labelNomLogique = AddLabel(noms, QStringLiteral("Nom logique :"), QStringLiteral("labelNomLogique"));
    m_editNomLogique = new CNomLogiqueEdit(noms);
    m_editNomLogique->setObjectName(QStringLiteral("nomLogique"));
    m_editNomLogique->setAccessibleName(QStringLiteral("Nom logique"));
    nomsLayout->addWidget(m_editNom, 0, 0, 1, 2);
    nomsLayout->addWidget(m_labelNomLogique, 1, 0);
    nomsLayout->addWidget(m_editNomLogique, 1, 1);
    layout->addWidget(noms);

    // Type radios and the fields of each type.
    auto* type = new QGroupBox(QStringLiteral("Type"), this);
    auto* typeLayout = new QGridLayout(type);
    m_groupeType = new QButtonGroup(this);
    for (int i = 0; i < kTypeCount; ++i) {
        m_types[std::size_t(i)] = AddRadio(type, m_groupeType, i, QString::fromUtf8(kTypes[i].text),
                                           QString::fromLatin1(kTypes[i].objectName));
        // Two columns of types keep the dialog low enough for a small screen.
        typeLayout->addWidget(m_types[std::size_t(i)], i / 2, i % 2);
    }

    // Fixed and variable texts each have their own length and collation fields, because they are
    // stored apart and the lengths start at different minimums, 1 and 0. UpdateControls shows at
    // most one of the two sets.
    m_labelLongueurFixe = AddLabel(type, QStringLiteral("Longueur :"), QStringLiteral("labelLongueurFixe"));
    m_spinLongueurFixe = CreateSpinButton(type, QStringLiteral("longueurFixe"), 1, 8000);
    m_labelCollationFixe = AddLabel(type, QStringLiteral("Collation :"), QStringLiteral("labelCollationFixe"));
    m_editCollationFixe = AddEdit(type, QStringLiteral("collationFixe"), QStringLiteral("Collation"));
    m_labelLongueurVariable = AddLabel(type, QStringLiteral("Longueur :"), QStringLiteral("labelLongueurVariable"));
    m_spinLongueurVariable = CreateSpinButton(type, QStringLiteral("longueurVariable"), 0, 8000);
    m_labelCollationVariable = AddLabel(type, QStringLiteral("Collation :"), QStringLiteral("labelCollationVariable"));
    m_editCollationVariable = AddEdit(type, QStringLiteral("collationVariable"), QStringLiteral("Collation"));
    m_labelCollationVolumineux = AddLabel(type, QStringLiteral("Collation :"), QStringLiteral("labelCollationVolumineux"));
    m_editCollationVolumineux = AddEdit(type, QStringLiteral("collationVolumineux"), QStringLiteral("Collation"));
    m_spinLongueurFixe->setAccessibleName(QStringLiteral("Longueur"));
    m_spinLongueurVariable->setAccessibleName(QStringLiteral("Longueur"));
    typeLayout->addWidget(m_labelLongueurVariable, 0, 2);
    typeLayout->addWidget(m_spinLongueurVariable, 0, 3);
    typeLayout->addWidget(m_labelCollationVariable, 0, 4);
    typeLayout->addWidget(m_editCollationVariable, 0, 5);
    typeLayout->addWidget(m_labelLongueurFixe, 1, 2);
    typeLayout->addWidget(m_spinLongueurFixe, 1, 3);
    typeLayout->addWidget(m_labelCollationFixe, 1, 4);
    typeLayout->addWidget(m_editCollationFixe, 1, 5);
    typeLayout->addWidget(m_labelCollationVolumineux, 2, 4);
    typeLayout->addWidget(m_editCollationVolumineux, 2, 5);

    // The ids 0 to 2 go into nJeuCaracteres, which DoDataExchange also adds to the first length
    // slot of the fixed or variable text. The captions must therefore stay in the order of the
    // character set constants and of the length slots.
    m_groupeJeu = new QButtonGroup(this);
    const char* jeux[] = {"Caractères ASCII", "Caractères Unicode", "Binaire"};
    const char* jeuxNoms[] = {"jeuAscii", "jeuUnicode", "jeuBinaire"};
    auto* jeuLayout = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_jeux[std::size_t(i)] = AddRadio(type, m_groupeJeu, i, QString::fromUtf8(jeux[i]), QString::fromLatin1(jeuxNoms[i]));
        jeuLayout->addWidget(m_jeux[std::size_t(i)]);
    }
    typeLayout->addLayout(jeuLayout, 3, 2, 1, 4);

    m_labelTaille = AddLabel(type, QStringLiteral("Taille : "), QStringLiteral("labelTaille"));
    m_groupeTaille = new QButtonGroup(this);
    const char* tailles[] = {"8 bits", "16 bits", "32 bits", "64 bits"};
    auto* tailleLayout = new QHBoxLayout;
    tailleLayout->addWidget(m_labelTaille);
    // The id, not the number of bits, is what nTailleEntier receives: choosing "32 bits" stores 2.
    for (int i = 0; i < 4; ++i) {
        m_tailles[std::size_t(i)] = AddRadio(type, m_groupeTaille, i, QString::fromLatin1(tailles[i]),
                                             QStringLiteral("taille%1").arg(i));
        tailleLayout->addWidget(m_tailles[std::size_t(i)]);
    }
    typeLayout->addLayout(tailleLayout, 4, 2, 1, 4);

    m_labelChiffres = AddLabel(type, QStringLiteral("Nb chiffres : "), QStringLiteral("labelChiffres"));
    m_spinChiffres = CreateSpinButton(type, QStringLiteral("chiffres"), 1, 50);
    m_labelDecimales = AddLabel(type, QStringLiteral("dont :"), QStringLiteral("labelDecimales"));
    m_spinDecimales = CreateSpinButton(type, QStringLiteral("decimales"), 0, 50);
    m_labelApresVirgule = AddLabel(type, QStringLiteral("après la virgule"), QStringLiteral("labelApresVirgule"));
    auto* decimalLayout = new QHBoxLayout;
    // The element type is spelt out because the widgets are of different classes, and a bare
    // braced list could not settle on one type.
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelChiffres, m_spinChiffres, m_labelDecimales, m_spinDecimales,
                                                      m_labelApresVirgule})
        decimalLayout->addWidget(w);
    typeLayout->addLayout(decimalLayout, 5, 2, 1, 4);

    m_groupePrecision = new QButtonGroup(this);
    m_precisions[0] = AddRadio(type, m_groupePrecision, 0, QStringLiteral("Simple (32 bits)"), QStringLiteral("reelSimple"));
    m_precisions[1] = AddRadio(type, m_groupePrecision, 1, QStringLiteral("Double (64 bits)"), QStringLiteral("reelDouble"));
    typeLayout->addWidget(m_precisions[0], 6, 2, 1, 2);
    typeLayout->addWidget(m_precisions[1], 6, 4, 1, 2);

    m_checkFuseau = new QCheckBox(QStringLiteral("Avec fuseau horaire"), type);
    m_checkFuseau->setObjectName(QStringLiteral("fuseauHoraire"));
    typeLayout->addWidget(m_checkFuseau, 7, 2, 1, 4);

    m_comboTypesLibres = new QComboBox(type);
    m_comboTypesLibres->setObjectName(QStringLiteral("texteTypeLibre"));
    m_comboTypesLibres->setEditable(true);
    // Text typed by the user is not added to the list. The rows thus stay in step with
    // m_listeTypesLibres, which the `activated` handler reads by row number.
    m_comboTypesLibres->setInsertPolicy(QComboBox::NoInsert);
    m_comboTypesLibres->setAccessibleName(QStringLiteral("Type libre"));
    typeLayout->addWidget(m_comboTypesLibres, 8, 2, 1, 4);
    layout->addWidget(type);

    // Options of the attribute.
    auto* options = new QGridLayout;
    m_checkIdentifiant = new QCheckBox(QStringLiteral("Identifiant"), this);
    m_checkIdentifiant->setObjectName(QStringLiteral("identifiant"));
    m_checkNotNull = new QCheckBox(QStringLiteral("NOT NULL"), this);
    m_checkNotNull->setObjectName(QStringLiteral("notNull"));
    m_checkUnique = new QCheckBox(QStringLiteral("UNIQUE"), this);
    m_checkUnique->setObjectName(QStringLiteral("unique"));
    m_labelPlaceCle = AddLabel(this, QStringLiteral("Place dans clé :"), QStringLiteral("labelPlaceCle"));
    m_spinPlaceCle = CreateSpinButton(this, QStringLiteral("placeCle"), 1, 99);
    options->addWidget(m_checkIdentifiant, 0, 0);
    options->addWidget(m_checkNotNull, 0, 1);
    options->addWidget(m_checkUnique, 0, 2);
    options->addWidget(m_labelPlaceCle, 0, 3);
    options->addWidget(m_spinPlaceCle, 0, 4);
    options->addWidget(AddLabel(this, QStringLiteral("Complément :"), QStringLiteral("labelComplement")), 1, 0);
    m_editComplement = AddEdit(this, QStringLiteral("complement"), QStringLiteral("Complément"));
    options->addWidget(m_editComplement, 1, 1, 1, 4);
    m_labelIndex = AddLabel(this, QStringLiteral("Index :"), QStringLiteral("labelIndex"));
    m_labelAutreIndex = AddLabel(this, QStringLiteral("Autre Index :"), QStringLiteral("labelAutreIndex"));
    m_editIndex = AddEdit(this, QStringLiteral("index"), QStringLiteral("Index"));
    // Both labels share one grid cell. UpdateControls keeps them apart: "Index :" needs an
    // attribute that is not an identifier, "Autre Index :" needs one that is.
    options->addWidget(m_labelIndex, 2, 0);
    options->addWidget(m_labelAutreIndex, 2, 0);
    options->addWidget(m_editIndex, 2, 1, 1, 4);
    layout->addLayout(options);

    auto* commentaire = new QGroupBox(QStringLiteral("Commentaire"), this);
    auto* commentaireLayout = new QVBoxLayout(commentaire);
    m_editCommentaire = new QPlainTextEdit(commentaire);
    m_editCommentaire->setObjectName(QStringLiteral("commentaire"));
    m_editCommentaire->setAccessibleName(QStringLiteral("Commentaire"));
    m_editCommentaire->setMaximumHeight(80);
    commentaireLayout->addWidget(m_editCommentaire);
    layout->addWidget(commentaire);

    QDialogButtonBox* buttons = MakeOkCancelButtons(this);
    // The button is looked up by its object name, and UpdateControls uses the pointer without a
    // test, so the name must stay the one that MakeOkCancelButtons gives to its OK button.
    m_boutonOk = buttons->findChild<QPushButton*>(QStringLiteral("ok"));
    layout->addWidget(buttons);

    // The free types the document predefines, in their order.
    if (m_pDoc)
        m_listeTypesLibres = m_pDoc->m_typesLibres.OfferedTypes();
    m_comboTypesLibres->addItems(m_listeTypesLibres);
    // Adding items to an empty combo box selects the first one. That selection is dropped before
    // the attribute's own free type is loaded into the edit part.
    m_comboTypesLibres->setCurrentIndex(-1);

    // The load must come first: UpdateControls begins by saving the fields, and would otherwise
    // overwrite the attribute with the contents of empty widgets.
    DoDataExchange(false);
    UpdateControls();

    // Connected only after the first load. During that load m_bMiseAJour is not set, so a
    // textChanged sent by setText would run UpdateControls and save fields that are not filled
    // yet.
    auto update = [this] { UpdateControls(); };
    connect(m_editNom, &QLineEdit::textChanged, this, update);
    connect(m_editNomLogique, &QLineEdit::textChanged, this, update);
    connect(m_editComplement, &QLineEdit::textChanged, this, update);
    // idClicked, like `clicked` below, is sent for the user's clicks and not for setChecked, so
    // loading the radios and boxes does not come back here.
    for (QButtonGroup* group : {m_groupeType, m_groupeJeu, m_groupeTaille, m_groupePrecision})
        connect(group, &QButtonGroup::idClicked, this, update);
    for (QAbstractButton* box : std::initializer_list<QAbstractButton*>{m_checkIdentifiant, m_checkNotNull, m_checkUnique, m_checkFuseau})
        connect(box, &QAbstractButton::clicked, this, update);
    // The number boxes report when editing ends, on Enter or when the focus leaves, rather than at
    // each digit. A number half typed is then not bounded and rewritten under the user's hands.
    for (QSpinBox* spin : {static_cast<QSpinBox*>(m_spinLongueurFixe), static_cast<QSpinBox*>(m_spinLongueurVariable),
                           static_cast<QSpinBox*>(m_spinChiffres), static_cast<QSpinBox*>(m_spinDecimales),
                           static_cast<QSpinBox*>(m_spinPlaceCle)})
        connect(spin, &QSpinBox::editingFinished, this, update);
    for (QLineEdit* edit : {m_editCollationFixe, m_editCollationVariable, m_editCollationVolumineux, m_editComplement,
                            static_cast<QLineEdit*>(m_editNomLogique)})
        connect(edit, &QLineEdit::editingFinished, this, update);
    // `activated` is sent only when the user picks a row. Free text typed in the box has no signal
    // connected here; it is read by the next UpdateControls, at the latest the one in accept.
    connect(m_comboTypesLibres, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_listeTypesLibres.size())
            m_comboTypesLibres->setEditText(m_listeTypesLibres[index]);
        UpdateControls();
    });
}

CDlgRubrique::~CDlgRubrique() = default;

// Copies all the fields to the attribute when `save` is true, the attribute to the fields
// otherwise. A field whose condition is false is skipped both ways, so its stored value is kept
// while it does not apply.
void CDlgRubrique::DoDataExchange(bool save)
{
    // The fields that depend on the type follow the type as it was before this exchange.
    const CUnParametre& p = m_parametre;
    // These flags are taken now because `p` refers to the record being written: on a save,
    // ApplyTypeIndex changes its family and kind a few lines below, while the fields still hold
    // the values of the former type.
    const bool texte = p.nFamille == TYPE_TEXTE;
    const int jeu = p.nJeuCaracteres;
    // Protects the length array: `jeu` is used as an offset into it, so an unknown character set
    // must not reach the length exchanges.
    const bool jeuValide = jeu >= JEU_ASCII && jeu <= JEU_BINAIRE;
    const bool collation = jeu == JEU_ASCII || jeu == JEU_UNICODE;
    const bool fixe = texte && p.nGenreTexte == TEXTE_FIXE;
    const bool variable = texte && p.nGenreTexte == TEXTE_VARIABLE;
    const bool volumineux = texte && p.nGenreTexte == TEXTE_VOLUMINEUX;
    const bool dateHeure = p.nFamille == TYPE_DATE && p.nGenreDate == DATE_DATE_HEURE;

    Exchange(save, m_editNom, m_parametre.strNom);
    Exchange(save, m_editNomLogique, m_parametre.strNomLogique);
    if (save) {
        // When the attribute has a type that no radio shows, nothing is checked and its family and
        // kind are left alone until the user picks a radio.
        if (m_groupeType->checkedId() >= 0) {
            m_nTypeChoisi = m_groupeType->checkedId();
            ApplyTypeIndex(m_parametre, m_nTypeChoisi);
        }
    } else {
        m_nTypeChoisi = TypeIndexOf(m_parametre);
        Exchange(false, m_groupeType, m_nTypeChoisi);
    }
    // One box serves the three character sets, each with its own slot. With a fixed ASCII text of
    // length 20, a click on Unicode first saves 20 into the ASCII slot, since `jeu` still holds
    // the former set; the load that follows sees the new set and shows the Unicode length.
    if (fixe && jeuValide)
        Exchange(save, m_spinLongueurFixe, m_parametre.nLongueur[std::size_t(LONGUEUR_FIXE_ASCII + jeu)]);
    if (fixe && collation)
        Exchange(save, m_editCollationFixe, m_parametre.strCollation[COLLATION_FIXE]);
    if (variable && jeuValide)
        Exchange(save, m_spinLongueurVariable, m_parametre.nLongueur[std::size_t(LONGUEUR_VARIABLE_ASCII + jeu)]);
    if (variable && collation)
        Exchange(save, m_editCollationVariable, m_parametre.strCollation[COLLATION_VARIABLE]);
    if (volumineux && collation)
        Exchange(save, m_editCollationVolumineux, m_parametre.strCollation[COLLATION_VOLUMINEUX]);
    // Must stay after the length and collation exchanges in meaning as well as in place: they
    // belong to the former set, and this line records the new one. When the type was not a text
    // before the click, the radios are not read, and the load then sets them from the stored set.
    if (texte)
        Exchange(save, m_groupeJeu, m_parametre.nJeuCaracteres);
    Exchange(save, m_groupeTaille, m_parametre.nTailleEntier);
    Exchange(save, m_groupePrecision, m_parametre.nPrecisionReel);
    Exchange(save, m_spinChiffres, m_parametre.nChiffres);
    Exchange(save, m_spinDecimales, m_parametre.nDecimales);
    if (save) {
        m_parametre.strTypeLibre = m_comboTypesLibres->currentText();
    } else if (m_comboTypesLibres->currentText() != m_parametre.strTypeLibre) {
        m_comboTypesLibres->setEditText(m_parametre.strTypeLibre);
    }
    Exchange(save, m_editComplement, m_parametre.strComplement);
    if (m_pDoc && m_pDoc->m_settings.ProposerIndexCompose)
        Exchange(save, m_editIndex, m_parametre.strAutreIndex);
    // On a switch to "Date-Heure" the save skips the box, which was hidden, and the load then
    // fills it from the attribute.
    if (dateHeure)
        Exchange(save, m_checkFuseau, m_parametre.bFuseauHoraire);
    if (m_nCategorie == 2)
        Exchange(save, m_checkIdentifiant, m_parametre.bIdentifiant);
    Exchange(save, m_checkNotNull, m_parametre.bNotNull);
    Exchange(save, m_checkUnique, m_parametre.bUnique);
    Exchange(save, m_editCommentaire, m_parametre.strCommentaire);
    Exchange(save, m_spinPlaceCle, m_parametre.nPlaceCle);
}

// Does one full pass: save, rules, visibility, load. The order matters, as the rules need what was
// just typed and the load must show what they changed. It can be called at any time after the
// constructor's first load.
void CDlgRubrique::UpdateControls()
{
    // Loading a text field sends textChanged, which leads back here. A nested pass would save
    // fields of which only some are loaded, so it is dropped.
    if (m_bMiseAJour)
        return;
    m_bMiseAJour = true;
    DoDataExchange(true);
    CUnParametre& p = m_parametre;
    const bool entite = m_nCategorie == 2;

    // An identifier is forced to NOT NULL and its UNIQUE mark is removed. The final load copies
    // this to the boxes, so after "Identifiant" is unchecked, NOT NULL comes back checked and
    // UNIQUE unchecked. The rule applies to every category, though only category 2 offers the box.
    if (p.bIdentifiant) {
        p.bNotNull = 1;
        p.bUnique = 0;
    }
    m_boutonOk->setEnabled(!p.strNom.isEmpty());
    m_checkIdentifiant->setVisible(entite);
    m_checkNotNull->setVisible(!(entite && p.bIdentifiant));
    m_checkUnique->setVisible(!(entite && p.bIdentifiant));

    // Computed after the save, these flags describe the type just chosen, whereas the same names
    // in DoDataExchange(true) describe the one before.
    const bool texte = p.nFamille == TYPE_TEXTE;
    const bool collation = p.nJeuCaracteres == JEU_ASCII || p.nJeuCaracteres == JEU_UNICODE;
    const bool fixe = texte && p.nGenreTexte == TEXTE_FIXE;
    const bool variable = texte && p.nGenreTexte == TEXTE_VARIABLE;
    const bool volumineux = texte && p.nGenreTexte == TEXTE_VOLUMINEUX;
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelLongueurFixe, m_spinLongueurFixe})
        w->setVisible(fixe);
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelLongueurVariable, m_spinLongueurVariable})
        w->setVisible(variable);
    for (QRadioButton* radio : m_jeux)
        radio->setVisible(texte);
    // Binary texts have no collation: the fields are hidden and DoDataExchange leaves the stored
    // collation as it was.
    m_labelCollationFixe->setVisible(fixe && collation);
    m_editCollationFixe->setVisible(fixe && collation);
    m_labelCollationVariable->setVisible(variable && collation);
    m_editCollationVariable->setVisible(variable && collation);
    m_labelCollationVolumineux->setVisible(volumineux && collation);
    m_editCollationVolumineux->setVisible(volumineux && collation);

    const bool nombre = p.nFamille == TYPE_NUMERIQUE;
    const bool entier = nombre && p.nGenreNumerique == NUMERIQUE_ENTIER;
    const bool decimal = nombre && p.nGenreNumerique == NUMERIQUE_DECIMAL;
    const bool reel = nombre && p.nGenreNumerique == NUMERIQUE_REEL;
    m_labelTaille->setVisible(entier);
    for (QRadioButton* radio : m_tailles)
        radio->setVisible(entier);
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelChiffres, m_spinChiffres, m_labelDecimales, m_spinDecimales,
                                                      m_labelApresVirgule})
        w->setVisible(decimal);
    for (QRadioButton* radio : m_precisions)
        radio->setVisible(reel);
    m_checkFuseau->setVisible(p.nFamille == TYPE_DATE && p.nGenreDate == DATE_DATE_HEURE);
    m_comboTypesLibres->setVisible(p.nFamille == TYPE_LIBRE);

    // Every length within what its number box takes: a fixed text has at least one
    // character, a variable one may have none.
    for (int i = LONGUEUR_FIXE_ASCII; i <= LONGUEUR_FIXE_BINAIRE; ++i)
        p.nLongueur[std::size_t(i)] = std::clamp(p.nLongueur[std::size_t(i)], 1, 8000);
    // All the slots are bounded, not just the one on screen, so a length stored out of range is
    // already corrected when its character set is chosen.
    for (int i = LONGUEUR_VARIABLE_ASCII; i <= LONGUEUR_VARIABLE_BINAIRE; ++i)
        p.nLongueur[std::size_t(i)] = std::clamp(p.nLongueur[std::size_t(i)], 0, 8000);
    // The digits are bounded first because they are the upper limit of the decimals, and
    // std::clamp needs a limit that is not below 0. With 30 digits and 28 decimals, both become
    // 25; with 10 digits and 12 decimals, the decimals become 10.
    p.nChiffres = std::clamp(p.nChiffres, 0, 25);
    p.nDecimales = std::clamp(p.nDecimales, 0, p.nChiffres);

    // The index field needs the document's setting and an entity that is not fictive. It then
    // appears for an identifier, under "Autre Index :", or for a unique attribute, under "Index
    // :", and for no other.
    const bool index = m_pDoc && m_pDoc->m_settings.ProposerIndexCompose && !m_bEntiteFictive;
    m_labelIndex->setVisible(index && p.bUnique && !p.bIdentifiant);
    m_labelAutreIndex->setVisible(index && p.bIdentifiant);
    m_editIndex->setVisible(index && (p.bIdentifiant || p.bUnique));
    m_labelPlaceCle->setVisible(entite && p.bIdentifiant);
    m_spinPlaceCle->setVisible(entite && p.bIdentifiant);

    if (m_pDoc) {
        const ModelSettings& s = m_pDoc->m_settings;
        // Recomputed at each pass from the name just saved, so the cue of the logical name field
        // follows the typing. It is only passed on as a cue and is not written to strNomLogique.
        // Without a document, the last computed value is kept.
        m_strNomLogiqueCalcule = MakeSqlName(p.strNom, s.TypologieNomLogique, s.SuppressionAccents, 1,
                                             s.GetCaracteresMasquage());
    }
    m_editNomLogique->SetCue(m_strNomLogiqueCalcule);
    // Shows the bounded and forced values, and fills the fields of a newly chosen type with their
    // stored values. The flag is cleared only afterwards, so the signals of this load are ignored;
    // a return added before this point would block every later pass.
    DoDataExchange(false);
    m_bMiseAJour = false;
}

// True means that the name may be used. The test is made on the name as MakeSqlName converts it
// with the document's settings, not on the text as typed, and needs those settings: without a
// document every name passes.
bool CDlgRubrique::CheckReserved(const QString& name)
{
    if (!m_pDoc)
        return true;
    const ModelSettings& s = m_pDoc->m_settings;
    const QString sql = MakeSqlName(name, s.TypologieNomLogique, s.SuppressionAccents, 0, s.GetCaracteresMasquage());
    if (!IsSqlReservedWord(sql))
        return true;
    ShowMessage(ToUpperCase(sql) + QStringLiteral(" est un mot réservé SQL."));
    return false;
}

// Works on m_parametre, so the fields must have been saved first, as accept does. It stops at the
// first refused name and puts the focus on its field, which leaves the user with one message at a
// time.
bool CDlgRubrique::Validate()
{
    if (!CheckReserved(m_parametre.strNomLogique)) {
        m_editNomLogique->setFocus();
        return false;
    }
    // The free type text is saved whatever the type, so it is tested only when the type is really
    // "Libre"; a leftover text does not block another type.
    if (m_parametre.nFamille == TYPE_LIBRE && !CheckReserved(m_parametre.strTypeLibre)) {
        m_comboTypesLibres->setFocus();
        return false;
    }
    return true;
}

void CDlgRubrique::accept()
{
    // Saves the fields once more: the comment, the index and a typed free type have no signal
    // connected, and their last contents would be lost without this call.
    UpdateControls();
    // Returning without calling QDialog::accept keeps the dialog open. The name is tested here
    // too, since accept can be called without going through the OK button that UpdateControls
    // disables.
    if (m_parametre.strNom.isEmpty() || !Validate())
        return;
    QDialog::accept();
}

void CDlgRubrique::ShowMessage(const QString& message)
{
    // The document's prompt is preferred, so that whoever supplies it decides how the message
    // appears; a plain message box is the fallback when there is no document or it has no prompt.
    if (m_pDoc && m_pDoc->Services().prompt)
        m_pDoc->Services().prompt->ShowMessage(message, UserPrompt::Icon::Warning);
    else
        QMessageBox::warning(this, QStringLiteral("Zizarir"), message);
}
