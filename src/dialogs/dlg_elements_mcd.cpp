/*
 * Builds the property dialogs of the CIF, the constraint, the inheritance node and the rule from
 * shared blocks: name, comment, radio group, script with position, bottom row. In each dialog
 * InitControls loads the members from the working texts and the element, DoDataExchange moves them
 * to or from the widgets, Validate checks the saved name, and ApplyToSelection puts them back.
 * Types and description lines go into the parameter list of the working body text, while the
 * script and the element's flags are written straight to the element. A constructor must add its
 * blocks in screen order and call FinishLayout last.
 */
#include "dialogs/dlg_elements_mcd.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/text_helpers.h"
#include "dialogs/color_button_zizarir.h"
#include "dialogs/dialog_buttons.h"
#include "dialogs/link_dialog_helpers.h"
#include "dialogs/urbanisation_button_zizarir.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_heritage.h"
#include "mcd/draw_regle.h"
#include "mcd/element_names.h"
#include "sql_rules/sql_names.h"
#include "model/draw_kinds.h"
#include "model/draw_texte.h"
#include "model/zizarir_doc.h"
#include "model/chain_walk.h"
#include "mcd/draw_arc_heritage.h"

namespace {

// The parent must already have a layout, since the box is added to it. The box gets its own
// vertical layout, which the casts to QVBoxLayout further down rely on.
QGroupBox* Group(QWidget* parent, const QString& title)
{
    auto* box = new QGroupBox(title, parent);
    new QVBoxLayout(box);
    parent->layout()->addWidget(box);
    return box;
}

// The parent decides where the box appears: the dialog itself or a group made by Group, either of
// which has a layout.
QCheckBox* Check(QWidget* parent, const QString& text, const char* name)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    parent->layout()->addWidget(box);
    return box;
}

// Saving with no button checked leaves the value as it was, because checkedId is then -1. Loading
// a value that has no button checks nothing.
void ExchangeRadio(bool save, QButtonGroup* group, int& value)
{
    if (save) {
        if (group->checkedId() >= 0)
            value = group->checkedId();
    } else if (QAbstractButton* button = group->button(value)) {
        button->setChecked(true);
    }
}

// The type code of the last item of the working list, or `value` when it has none.
int LastTypeContrainte(const CPtrListParametre& list, int value)
{
    // Null items are skipped, so a list holding type 1, a null and type 3 gives 3.
    for (const CUnParametre* item : list)
        if (item)
            value = item->nTypeContrainte;
    return value;
}

// The working list becomes one item holding the type.
void WriteSingleType(CPtrListParametre& list, int type)
{
    auto* item = new CUnParametre;
    item->Reset();
    // The dates of the last item pass to the new one; those of earlier items are lost.
    if (!list.isEmpty() && list.back()) {
        item->dtCreation = list.back()->dtCreation;
        item->dtModification = list.back()->dtModification;
    }
    item->nTypeContrainte = type;
    // This must come after the dates are read, since the last item belongs to the list being
    // deleted.
    DeleteParametreList(list);
    list.append(item);
}

} // namespace

// ---- Common part ----------------------------------------------------------------------------

CDlgElementNomme::CDlgElementNomme(ViewContext* view, CDrawObj* element, int category, const QString& caption,
                                   QWidget* parent)
    : CDlgTexteForme(view, element, category, parent)
{
    setWindowTitle(caption);
    m_bCouleurMcd = true;
    // Created with the dialog as parent, the layout becomes the dialog's own, which Group needs to
    // find on the next line.
    auto* layout = new QVBoxLayout(this);
    QGroupBox* name = Group(this, QStringLiteral("Nom"));
    m_nom = new QLineEdit(name);
    m_nom->setObjectName(QStringLiteral("nom"));
    name->layout()->addWidget(m_nom);
    // textEdited is emitted for typing but not for setText, so filling the field from
    // DoDataExchange does not call OnValuesChanged.
    connect(m_nom, &QLineEdit::textEdited, this, &CDlgTexteForme::OnValuesChanged);
    Q_UNUSED(layout);
}

void CDlgElementNomme::AddComment()
{
    QGroupBox* box = Group(this, QStringLiteral("Commentaire"));
    m_commentaire = new QPlainTextEdit(box);
    m_commentaire->setObjectName(QStringLiteral("commentaire"));
    box->layout()->addWidget(m_commentaire);
}

// The button ids are the positions in `texts`, so the order of the texts fixes the numbers that
// are stored. The object names follow them: "type" gives "type0", "type1" and so on. idClicked
// does not fire for setChecked, so loading a value does not count as a change.
QButtonGroup* CDlgElementNomme::AddRadios(const QString& title, const QStringList& texts, const char* name)
{
    QGroupBox* box = Group(this, title);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < texts.size(); ++i) {
        auto* radio = new QRadioButton(texts[i], box);
        radio->setObjectName(QString::fromLatin1(name) + QString::number(i));
        group->addButton(radio, i);
        box->layout()->addWidget(radio);
    }
    connect(group, &QButtonGroup::idClicked, this, &CDlgTexteForme::OnValuesChanged);
    return group;
}

// Creates m_script and m_position, so it must run before any code that uses them; the rule's
// constructor also relies on m_script's parent being this group.
void CDlgElementNomme::AddScript(const QString& title)
{
    QGroupBox* box = Group(this, title);
    m_script = new QPlainTextEdit(box);
    m_script->setObjectName(QStringLiteral("script"));
    box->layout()->addWidget(m_script);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Position :"), box));
    m_position = new QSpinBox(box);
    m_position->setObjectName(QStringLiteral("position"));
    m_position->setRange(0, 500);
    row->addWidget(m_position);
    row->addStretch();
    static_cast<QVBoxLayout*>(box->layout())->addLayout(row);
}

// Appends the bottom row to the dialog's layout, so a block added after this call would land below
// the OK and Annuler buttons.
void CDlgElementNomme::FinishLayout()
{
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_boutonCouleur);
    bottom->addWidget(m_boutonUrbanisation);
    bottom->addStretch();
    bottom->addWidget(MakeOkCancelButtons(this));
    static_cast<QVBoxLayout*>(layout())->addLayout(bottom);
}

// Needs a non-null m_pObjet. Without a body text the script ends up empty and the position keeps
// its former value.
void CDlgElementNomme::ReadScript()
{
    m_strScript.clear();
    if (CDrawTexte* body = m_pObjet->GetBodyText()) {
        m_strScript = JoinLines(body->lstScript, true);
        // The stored position is brought into the range of the spin box: 620 becomes 500 and -3
        // becomes 0.
        m_nPosition = qBound(0, body->nPositionScript, 500);
    }
}

// Counterpart of ReadScript: it writes the members, not the widgets, so a saving DoDataExchange
// has to come first. An element without a body text keeps nothing of the script.
void CDlgElementNomme::WriteScript()
{
    if (CDrawTexte* body = m_pObjet->GetBodyText()) {
        body->lstScript = SplitLines(m_strScript);
        body->nPositionScript = m_nPosition;
    }
}

// Blocks that a dialog did not add are passed as null widgets: the CIF has no script or position,
// the rule no comment. The result is that of the position field alone.
bool CDlgElementNomme::DoDataExchange(bool save)
{
    ExchangeText(save, m_nom, m_texteForme[TexteTitre].strTexte);
    ExchangeText(save, m_commentaire, m_texteForme[TexteCommentaire].strTexte);
    ExchangeText(save, m_script, m_strScript);
    return ExchangeNumber(save, m_position, m_nPosition);
}

// Reads the name from the working texts, not from the edit, so the fields must have been saved
// before. Without a document there is nothing to compare with and the name passes.
bool CDlgElementNomme::Validate()
{
    CZizarirDoc* doc = Document();
    if (!doc)
        return true;
    // A rule is known by its name: it cannot go without one.
    if (m_nCategorie == DrawType::Regle && TrimSpaces(m_texteForme[TexteTitre].strTexte).isEmpty())
        return Refuse(m_nom, QStringLiteral("Le nom doit être renseigné."));
    const ModelSettings& s = doc->m_settings;
    // Applied to both sides of the comparison, so "Client" and "CLIENT  " count as the same name.
    auto comparable = [](const QString& name) { return TrimRightSpaces(ToLowerCase(name)); };
    // Trailing blanks would become underscores in the SQL form: they never tell names apart.
    const QString own = comparable(MakeSqlName(TrimRightSpaces(m_texteForme[TexteTitre].strTexte), s.TypologieNomLogique,
                                               s.SuppressionAccents, 0, MaskingCharacters(doc)));
    for (CDrawObj* element : doc->m_objets) {
        if (!element || !(element->GetType() & DrawType::MaskNamedModelObjects))
            continue;
        // The head of a chain stands for the whole chain. An element whose head is the edited one
        // is skipped, otherwise the edited element would be refused because of its own name.
        CDrawObj* first = ChainHead(element);
        if (first == m_pObjet)
            continue;
        if (comparable(first->GetLogicalTitle(1)) == own)
            return Refuse(m_nom, FormatNomDejaExistant(m_nCategorie, first->GetType()));
    }
    return true;
}

// ---- CIF ------------------------------------------------------------------------------------

CCifDlg::CCifDlg(ViewContext* view, CDrawObj* element, QWidget* parent)
    : CDlgElementNomme(view, element, DrawType::Cif, QStringLiteral("Contrainte d'intégrité fonctionnelle (CIF)"), parent)
{
    // The CIF adds no setting of its own, so it overrides neither the loading nor the writing
    // step.
    AddComment();
    FinishLayout();
}

// ---- Constraint -----------------------------------------------------------------------------

CContrainteDlg::CContrainteDlg(ViewContext* view, CDrawObj* element, QWidget* parent)
    : CDlgElementNomme(view, element, DrawType::Contrainte, QStringLiteral("Contrainte inter-associations"), parent)
{
    // The positions are the stored type numbers, from 0 for Exclusivité to 4 for Inclusion.
    // Inserting a text in the middle would change the meaning of types already stored.
    m_type = AddRadios(QStringLiteral("Type de contrainte"),
                       {QStringLiteral("Exclusivité"), QStringLiteral("Totalité"), QStringLiteral("Partition"),
                        QStringLiteral("Simultanéité"), QStringLiteral("Inclusion")},
                       "type");
    AddComment();
    AddScript(QStringLiteral("Script SQL associé à la contrainte"));
    FinishLayout();
}

void CContrainteDlg::InitControls()
{
    m_strScript.clear();
    // An empty list leaves the member as it is, which is 0 in a new dialog.
    m_nTypeContrainte = LastTypeContrainte(m_texteForme[TexteCorps].listeParametres, m_nTypeContrainte);
    if (m_pObjet && m_pObjet->m_nKind == DrawKind::Contrainte)
        ReadScript();
    // A type without a radio button falls back to the first one: 7 becomes 0, Exclusivité.
    if (m_nTypeContrainte < 0 || m_nTypeContrainte > 4)
        m_nTypeContrainte = 0;
}

// The radio group is handled first, then the base exchanges the name, comment, script and position
// and supplies the result.
bool CContrainteDlg::DoDataExchange(bool save)
{
    ExchangeRadio(save, m_type, m_nTypeContrainte);
    return CDlgElementNomme::DoDataExchange(save);
}

// The type goes into the working list, whose items are replaced by a single one, while the script
// goes directly into the element's body text.
void CContrainteDlg::ApplyToSelection()
{
    WriteSingleType(m_texteForme[TexteCorps].listeParametres, m_nTypeContrainte);
    if (m_pObjet->m_nKind == DrawKind::Contrainte)
        WriteScript();
}

// ---- Inheritance ----------------------------------------------------------------------------

CHeritageDlg::CHeritageDlg(ViewContext* view, CDrawObj* element, QWidget* parent)
    : CDlgElementNomme(view, element, DrawType::Heritage, QStringLiteral("Héritage"), parent)
{
    // These numbers are not those of the constraint dialog: Exclusivité is 1 here and 0 there,
    // because "Pas de contrainte" takes 0. The two lists cannot be shared.
    m_type = AddRadios(QStringLiteral("Contrainte sur spécialisation / généralisation"),
                       {QStringLiteral("Pas de contrainte"), QStringLiteral("Exclusivité"), QStringLiteral("Totalité"),
                        QStringLiteral("Partition")},
                       "type");
    m_migration = Check(this, QStringLiteral("Migration de toutes les rubriques du surtype vers les sous-types"), "migration");
    AddComment();
    AddScript(QStringLiteral("Script SQL associé à l'héritage"));
    FinishLayout();
}

// Besides the type and the script, this works out whether migration can be offered: it looks for
// the supertype among the node's links, then checks what else is attached to that entity. Without
// a supertype entity migration stays impossible.
void CHeritageDlg::InitControls()
{
    m_strScript.clear();
    m_nTypeContrainte = LastTypeContrainte(m_texteForme[TexteCorps].listeParametres, m_nTypeContrainte);
    auto* node = dynamic_cast<CDrawHeritage*>(m_pObjet);
    if (node && node->m_nKind == DrawKind::Heritage) {
        m_bMigrationPossible = false;
        CDrawObj* surtype = nullptr;
        ObjectList links;
        node->GetLiensEntites(links);
        for (CDrawObj* element : links) {
            auto* link = dynamic_cast<CDrawArcHeritage*>(element);
            if (!link)
                continue;
            // The flags are brought up to date before IsSurtype reads them, and this is done for
            // each inheritance link, even after the supertype has been found.
            link->RefreshSurtypeFlags();
            // The first supertype link that has an entity wins; later ones are ignored.
            if (!surtype && link->IsSurtype() && link->GetEntite())
                surtype = link->GetEntite();
        }
        if (auto* entity = dynamic_cast<CDrawEntite*>(surtype)) {
            // The supertype's attributes can only move when no association, constraint
            // or CIF uses them.
            ObjectList ends;
            entity->GetLiens(ends);
            int count = 0;
            for (CDrawObj* link : ends)
                if (link->GetType() & (DrawType::Arc | DrawType::ArcContrainte | DrawType::ArcCif))
                    ++count;
            // A single such link is enough to rule migration out: with a count of 1 the check box
            // is hidden.
            m_bMigrationPossible = count == 0;
        }
        // A migration flag stored earlier is dropped when migration is no longer possible, so the
        // hidden box does not carry a stale check.
        m_bMigration = m_bMigrationPossible && node->bMigration;
        ReadScript();
    }
    // An unknown type becomes 3, Partition, which is also what a new dialog keeps when the list
    // holds no item. The constraint dialog falls back to 0 instead.
    if (m_nTypeContrainte < 0 || m_nTypeContrainte > 3)
        m_nTypeContrainte = 3;
}

bool CHeritageDlg::DoDataExchange(bool save)
{
    ExchangeRadio(save, m_type, m_nTypeContrainte);
    ExchangeCheck(save, m_migration, m_bMigration);
    return CDlgElementNomme::DoDataExchange(save);
}

// The box is shown or hidden here, after the base has refreshed, from the flag that InitControls
// computed.
void CHeritageDlg::UpdatePreview()
{
    CDlgElementNomme::UpdatePreview();
    m_migration->setVisible(m_bMigrationPossible);
}

void CHeritageDlg::ApplyToSelection()
{
    WriteSingleType(m_texteForme[TexteCorps].listeParametres, m_nTypeContrainte);
    if (auto* node = dynamic_cast<CDrawHeritage*>(m_pObjet); node && node->m_nKind == DrawKind::Heritage) {
        // The possibility is tested again, so a check in the hidden box cannot turn migration on.
        node->bMigration = m_bMigrationPossible && m_bMigration;
        WriteScript();
    }
}

// ---- Rule -----------------------------------------------------------------------------------

CRegleDlg::CRegleDlg(ViewContext* view, CDrawObj* element, QWidget* parent)
    : CDlgElementNomme(view, element, DrawType::Regle, QStringLiteral("Règle"), parent)
{
    m_bUrbanisation = true;
    QGroupBox* description = Group(this, QStringLiteral("Description"));
    m_description = new QPlainTextEdit(description);
    m_description->setObjectName(QStringLiteral("description"));
    description->layout()->addWidget(m_description);
    m_afficherDescription = Check(description, QStringLiteral("Afficher dans le modèle"), "afficherDescription");
    m_enCommentaire =
        Check(description, QStringLiteral("Ajouter en commentaire au début du script SQL ci-dessous"), "enCommentaire");
    AddScript(QStringLiteral("Script SQL associé à la règle"));
    // AddScript must have run: the parent of the script edit is the group it made, and the radios
    // and check box below are added there, under the position row.
    QWidget* scriptBox = m_script->parentWidget();
    m_moment = new QButtonGroup(scriptBox);
    const QString moments[] = {QStringLiteral("Avant"), QStringLiteral("Après   la création des tables")};
    // Id 0 is before and 1 after the creation of the tables, the same numbers that
    // bApresCreationTables holds.
    for (int i = 0; i < 2; ++i) {
        auto* radio = new QRadioButton(moments[i], scriptBox);
        radio->setObjectName(QStringLiteral("moment") + QString::number(i));
        m_moment->addButton(radio, i);
        scriptBox->layout()->addWidget(radio);
    }
    m_afficherScript = Check(scriptBox, QStringLiteral("Afficher dans le modèle"), "afficherScript");
    // The two boxes read alike on screen, each under its group's title; a screen reader
    // tells them apart by these names.
    m_afficherDescription->setAccessibleName(QStringLiteral("Afficher la description dans le modèle"));
    m_afficherScript->setAccessibleName(QStringLiteral("Afficher le script dans le modèle"));
    // Unlike textEdited on the name, textChanged also fires when code fills the edit, which is why
    // DoDataExchange blocks this widget's signals.
    connect(m_description, &QPlainTextEdit::textChanged, this, &CDlgTexteForme::OnValuesChanged);
    for (QCheckBox* box : {m_afficherDescription, m_enCommentaire, m_afficherScript})
        connect(box, &QCheckBox::clicked, this, &CDlgTexteForme::OnValuesChanged);
    connect(m_moment, &QButtonGroup::idClicked, this, &CDlgTexteForme::OnValuesChanged);
    FinishLayout();
}

void CRegleDlg::InitControls()
{
    m_strDescription.clear();
    m_strScript.clear();
    QStringList lines;
    // The description is stored as one parameter per line, the line being its strNom. Null items
    // are left out.
    for (const CUnParametre* item : m_texteForme[TexteCorps].listeParametres)
        if (item)
            lines.append(item->strNom);
    m_strDescription = lines.join(QStringLiteral("\r\n"));
    if (auto* rule = dynamic_cast<CDrawRegle*>(m_pObjet); rule && rule->m_nKind == DrawKind::Regle) {
        m_bAfficherDescription = rule->bAfficherDescription;
        m_bAfficherScript = rule->bAfficherScript;
        m_bDescriptionEnCommentaire = rule->bDescriptionEnCommentaire;
        m_nMomentScript = rule->bApresCreationTables;
        ReadScript();
    }
    // A value without a radio button becomes 1, after the creation of the tables.
    if (m_nMomentScript < 0 || m_nMomentScript > 1)
        m_nMomentScript = 1;
}

bool CRegleDlg::DoDataExchange(bool save)
{
    // Filling the description must not read the fields not filled yet.
    const QSignalBlocker blocker(m_description);
    // The blocker lasts until the function returns, so it also covers the base's exchange of the
    // name, script and position.
    ExchangeText(save, m_description, m_strDescription);
    ExchangeCheck(save, m_afficherDescription, m_bAfficherDescription);
    ExchangeCheck(save, m_enCommentaire, m_bDescriptionEnCommentaire);
    ExchangeCheck(save, m_afficherScript, m_bAfficherScript);
    ExchangeRadio(save, m_moment, m_nMomentScript);
    return CDlgElementNomme::DoDataExchange(save);
}

// Rebuilds the list with one new item per description line. Lines are matched by position: with A
// and B stored, adding C at the end keeps both their dates, but typing X above them gives X, A, B,
// where no line matches its old place and none keeps its dates.
void CRegleDlg::ApplyToSelection()
{
    CPtrListParametre& list = m_texteForme[TexteCorps].listeParametres;
    std::vector<CUnParametre*> lines;
    const QStringList texts = SplitLines(m_strDescription);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto* item = new CUnParametre;
        item->Reset();
        // An unchanged line keeps its dates.
        if (i < list.size() && list[i] && list[i]->strNom == texts[i]) {
            item->dtCreation = list[i]->dtCreation;
            item->dtModification = list[i]->dtModification;
        }
        item->strNom = texts[i];
        lines.push_back(item);
    }
    // The old items are deleted only now, because the loop above still compares their names and
    // copies their dates.
    DeleteParametreList(list);
    for (CUnParametre* item : lines)
        list.append(item);
    if (auto* rule = dynamic_cast<CDrawRegle*>(m_pObjet); rule && rule->m_nKind == DrawKind::Regle) {
        rule->bAfficherDescription = m_bAfficherDescription;
        rule->bAfficherScript = m_bAfficherScript;
        rule->bDescriptionEnCommentaire = m_bDescriptionEnCommentaire;
        rule->bApresCreationTables = m_nMomentScript;
        WriteScript();
    }
}
