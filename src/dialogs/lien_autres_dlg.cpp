/*
 * Runs the property dialogs of inheritance, CIF, constraint, rule and illustration links on one
 * common base. InitControls reads the last matching parameter item of the body text into members,
 * DoDataExchange moves them to or from the widgets, and ApplyToSelection builds a new item from
 * them. LoadFromSelection, where a class defines it, examines the link's head and its neighbours
 * and sets flags that InitControls turns into widget states, so it has to run first. Applying a
 * supertype or target mark can also clear the mark on sibling links, which changes elements other
 * than the edited one.
 */
#include "dialogs/lien_autres_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/text_helpers.h"
#include "dialogs/color_button_zizarir.h"
#include "dialogs/dialog_buttons.h"
#include "dialogs/link_dialog_helpers.h"
#include "mcd/draw_cif.h"
#include "mcd/draw_contrainte.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_heritage.h"
#include "mcd/draw_relation.h"
#include "model/draw_kinds.h"
#include "model/draw_texte.h"
#include "model/zizarir_doc.h"
#include "mcd/draw_arc_cif.h"
#include "mcd/draw_arc_contrainte.h"
#include "mcd/draw_arc_heritage.h"

// ---- Common part ----------------------------------------------------------------------------

CLienTypeDlg::CLienTypeDlg(ViewContext* view, CDrawObj* element, int category, int genre, const QString& caption,
                           QWidget* parent)
    : CDlgTexteForme(view, element, category, parent)
    , m_nGenre(genre)
{
    setWindowTitle(caption);
    m_bCouleurMcd = m_bCouleurUml = m_bCouleurMld = true;
    m_bCouleurTrait = true;
    // Passing the dialog as parent installs this as its layout. The later casts of layout() to
    // QVBoxLayout rely on it.
    new QVBoxLayout(this);
}

QWidget* CLienTypeDlg::LabelField(const QString& group)
{
    auto* box = new QGroupBox(group, this);
    box->setObjectName(QStringLiteral("libelleGroup"));
    auto* l = new QVBoxLayout(box);
    m_libelle = NamedEdit(box, "libelle");
    l->addWidget(m_libelle);
    layout()->addWidget(box);
    // textEdited fires for typing but not for setText, so filling the field from the code does not
    // come back here as a user change.
    connect(m_libelle, &QLineEdit::textEdited, this, &CDlgTexteForme::OnValuesChanged);
    return box;
}

// Closes the layout with the smoothing check and the button row. Constructors call it last,
// because widgets stack in the order they are added and a later one would land below OK and
// Cancel.
void CLienTypeDlg::Finish()
{
    m_lissage = NamedCheck(this, QStringLiteral("Lissage cassure"), "lissage");
    connect(m_lissage, &QCheckBox::clicked, this, &CDlgTexteForme::OnValuesChanged);
    layout()->addWidget(m_lissage);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_boutonCouleur);
    bottom->addStretch();
    bottom->addWidget(MakeOkCancelButtons(this));
    static_cast<QVBoxLayout*>(layout())->addLayout(bottom);
}

// The edited element may be any segment of a chain, while the dialogs read and set link data on
// its first one. Returns null when the element is not an arc, so callers test the result after
// casting it to their own arc type.
CDrawArc* CLienTypeDlg::Head() const
{
    auto* arc = dynamic_cast<CDrawArc*>(m_pObjet);
    return arc ? static_cast<CDrawArc*>(arc->GetHead()) : nullptr;
}

void CLienTypeDlg::InitControls()
{
    m_bLissageVisible = LissageVisible(m_pObjet);
    // Without an item of this kind the members keep the values they already have.
    if (const CUnParametre* item = LastItemOfKind(m_texteForme[TexteCorps].listeParametres, m_nGenre))
        ReadItem(*item);
}

// Extended by the derived dialogs, which call it first and then read their own fields. A field
// read here needs its counterpart in WriteItem, since the item written on apply replaces the old
// one.
void CLienTypeDlg::ReadItem(const CUnParametre& item)
{
    m_strLibelle = item.strLibelle;
    m_bLissage = item.bLissageCassure;
}

void CLienTypeDlg::WriteItem(CUnParametre& item) const
{
    item.strLibelle = m_strLibelle;
    item.bLissageCassure = m_bLissage;
}

void CLienTypeDlg::ApplyToSelection()
{
    CPtrListParametre& list = m_texteForme[TexteCorps].listeParametres;
    // The new item is made from the list while the old entries still exist; only then are they
    // deleted and the new one appended. Deleting first would leave NewItemLike nothing to start
    // from.
    CUnParametre* item = NewItemLike(list, m_nGenre);
    WriteItem(*item);
    DeleteParametreList(list);
    list.append(item);
}

void CLienTypeDlg::UpdatePreview()
{
    CDlgTexteForme::UpdatePreview();
    // The check does not exist until Finish has run.
    if (m_lissage)
        m_lissage->setVisible(m_bLissageVisible);
}

// One list of calls serves both directions, chosen by save. There is no number to parse here, so
// the result is true in both.
bool CLienTypeDlg::DoDataExchange(bool save)
{
    ExchangeText(save, m_libelle, m_strLibelle);
    ExchangeCheck(save, m_lissage, m_bLissage);
    return true;
}

// ---- Inheritance link -----------------------------------------------------------------------

CLienHeritageDlg::CLienHeritageDlg(ViewContext* view, CDrawObj* element, QWidget* parent)
    : CLienTypeDlg(view, element, DrawType::ArcHeritage, PARAM_HERITAGE, QStringLiteral("Lien héritage"), parent)
{
    // These two settings decide which optional groups get built. When one is off, its widgets are
    // never created, so later code tests the flag or the group pointer before touching them.
    if (CZizarirDoc* doc = Document()) {
        m_bIndex = doc->m_settings.ProposerIndexCompose != 0;
        m_bCascade = doc->m_settings.AfficherCascade != 0;
    }
    m_surtype = NamedCheck(this, QStringLiteral("Surtype de l'héritage"), "surtype");
    layout()->addWidget(m_surtype);
    connect(m_surtype, &QCheckBox::clicked, this, &CDlgTexteForme::OnValuesChanged);

    // The cast holds because LabelField creates a QGroupBox and returns it as a plain QWidget.
    m_critere = static_cast<QGroupBox*>(LabelField(QStringLiteral("Expression du critère de spécialisation / généralisation")));
    auto* roleRow = new QHBoxLayout;
    m_afficher = NamedCheck(m_critere, QStringLiteral("Afficher"), "afficher");
    m_suffixer = NamedCheck(m_critere, QStringLiteral("Suffixer clés étrangères"), "suffixer");
    // The label of each form of the dialog.
    const QString renommer = !m_bIndex && !m_bCascade ? QStringLiteral("Renommer clé étrangère")
        : m_bIndex                                    ? QStringLiteral("Renommer lé étrangère")
                                                      : QStringLiteral("Renommerclé étrangère");
    m_renommer = NamedCheck(m_critere, renommer, "renommer");
    for (QCheckBox* box : {m_afficher, m_suffixer, m_renommer})
        roleRow->addWidget(box);
    static_cast<QVBoxLayout*>(m_critere->layout())->addLayout(roleRow);
    connect(m_afficher, &QCheckBox::clicked, this, &CDlgTexteForme::OnValuesChanged);
    // Suffixing and renaming exclude each other, though both may be off. setChecked does not emit
    // clicked, so the two handlers cannot set each other off.
    connect(m_suffixer, &QCheckBox::clicked, this, [this] {
        if (m_suffixer->isChecked())
            m_renommer->setChecked(false);
        OnValuesChanged();
    });
    connect(m_renommer, &QCheckBox::clicked, this, [this] {
        if (m_renommer->isChecked())
            m_suffixer->setChecked(false);
        OnValuesChanged();
    });

    auto* place = new QHBoxLayout;
    m_placeLabel = new QLabel(QStringLiteral("Place clé étrangère dans clé primaire associée :"), this);
    m_placeLabel->setObjectName(QStringLiteral("placeLabel"));
    m_place = new QSpinBox(this);
    m_place->setObjectName(QStringLiteral("placeCle"));
    // Same limits as the qBound in ReadItem; change them together.
    m_place->setRange(1, 99);
    place->addWidget(m_placeLabel);
    place->addWidget(m_place);
    static_cast<QVBoxLayout*>(layout())->addLayout(place);

    if (m_bIndex) {
        m_indexGroup = MakeIndexGroup(this, m_cleDansIndex, m_index);
        layout()->addWidget(m_indexGroup);
        connect(m_cleDansIndex, &QCheckBox::clicked, this, &CDlgTexteForme::OnValuesChanged);
    }
    if (m_bCascade) {
        m_cascadeGroup = MakeCascadeGroup(this, m_onDelete, m_onUpdate, m_autre, m_autreTexte);
        layout()->addWidget(m_cascadeGroup);
        for (QCheckBox* box : {m_onDelete, m_onUpdate, m_autre})
            connect(box, &QCheckBox::clicked, this, &CDlgTexteForme::OnValuesChanged);
    }
    // Must follow the optional groups so that the buttons stay at the bottom.
    Finish();
}

void CLienHeritageDlg::LoadFromSelection()
{
    auto* head = dynamic_cast<CDrawArcHeritage*>(Head());
    if (!head)
        return;
    // The cascade options live on the link's head and not in the parameter item. The dialog edits
    // this copy, and ApplyToSelection stores it back.
    m_complement = head->complement;
    // The marks are brought up to date before IsSurtype is asked.
    head->RefreshSurtypeFlags();
    if (head->IsSurtype())
        m_bSurtypeActif = false; // the mark moves only when another link takes it
}

// Works out what decides whether the key place is offered: whether the entity has an identifier of
// its own, and how many supertype links sit on the other inheritance nodes it is tied to. For
// example, an entity linked to two further nodes with one marked supertype each gives 2, while an
// entity with only this link gives 0.
void CLienHeritageDlg::InitControls()
{
    m_nSurtypesAutres = 0;
    m_bEntiteAvecIdentifiant = false;
    auto* head = dynamic_cast<CDrawArcHeritage*>(Head());
    if (auto* entity = head ? dynamic_cast<CDrawEntite*>(head->GetEntite()) : nullptr) {
        if (CDrawTexte* body = entity->GetBodyText())
            for (const CUnParametre* item : body->lstParametres)
                m_bEntiteAvecIdentifiant = m_bEntiteAvecIdentifiant || (item && item->bIdentifiant);
        ObjectList links;
        entity->GetLiensHeritage(links);
        for (CDrawObj* link : links) {
            auto* other = dynamic_cast<CDrawArcHeritage*>(link);
            CDrawHeritage* node = other ? other->GetHeritage() : nullptr;
            // Skips the edited link itself, recognised by its head, and links that lead to no
            // inheritance node.
            if (!node || other->GetHead() == head)
                continue;
            ObjectList nodeLinks;
            node->GetLiensEntites(nodeLinks);
            for (CDrawObj* n : nodeLinks) {
                auto* l = dynamic_cast<CDrawArcHeritage*>(n);
                if (!l)
                    continue;
                l->RefreshSurtypeFlags();
                if (l->IsSurtype())
                    ++m_nSurtypesAutres;
            }
        }
    }
    CLienTypeDlg::InitControls();
    // A supertype link carries no index, so stored index values are dropped. ApplyToSelection does
    // this again because the box may be ticked in the meantime.
    if (m_bSurtype) {
        m_bCleDansIndex = false;
        m_strIndex.clear();
    }
    m_surtype->setEnabled(m_bSurtypeActif);
}

void CLienHeritageDlg::ReadItem(const CUnParametre& item)
{
    CLienTypeDlg::ReadItem(item);
    m_bSurtype = item.bCible;
    m_bAfficher = item.bAfficherRole;
    m_bSuffixer = item.bSuffixerCles;
    m_bRenommer = item.bRenommerCle;
    m_bCleDansIndex = item.bCleDansIndex;
    m_strIndex = item.strAutreIndex;
    // Brings a stored value into the spin box's range: 0 becomes 1 and 150 becomes 99.
    m_nPlaceCle = qBound(1, item.nPlaceCle, 99);
}

void CLienHeritageDlg::WriteItem(CUnParametre& item) const
{
    CLienTypeDlg::WriteItem(item);
    item.bCible = m_bSurtype;
    item.bAfficherRole = m_bAfficher;
    item.bSuffixerCles = m_bSuffixer;
    item.bRenommerCle = m_bRenommer;
    item.bCleDansIndex = m_bCleDansIndex;
    item.strAutreIndex = m_strIndex;
    item.nPlaceCle = m_nPlaceCle;
}

bool CLienHeritageDlg::DoDataExchange(bool save)
{
    CLienTypeDlg::DoDataExchange(save);
    ExchangeCheck(save, m_surtype, m_bSurtype);
    ExchangeCheck(save, m_afficher, m_bAfficher);
    ExchangeCheck(save, m_suffixer, m_bSuffixer);
    ExchangeCheck(save, m_renommer, m_bRenommer);
    // With the setting off there are no widgets to exchange with, so the index values read from
    // the item stay in the members and are written back unchanged.
    if (m_bIndex) {
        ExchangeCheck(save, m_cleDansIndex, m_bCleDansIndex);
        ExchangeText(save, m_index, m_strIndex);
    }
    if (m_bCascade) {
        ExchangeCheck(save, m_onDelete, m_complement.bOnDeleteCascade);
        ExchangeCheck(save, m_onUpdate, m_complement.bOnUpdateCascade);
        ExchangeCheck(save, m_autre, m_complement.bAutre);
        ExchangeText(save, m_autreTexte, m_complement.strAutre);
    }
    // The number is the one exchange whose failure is passed on, so its result becomes the
    // method's.
    return ExchangeNumber(save, m_place, m_nPlaceCle);
}

// Shows only what fits the current values: the cascade group for a supertype link; the index
// group, role options and key place for the others. Hiding a widget does not reset its value.
void CLienHeritageDlg::UpdatePreview()
{
    CLienTypeDlg::UpdatePreview();
    if (!m_bInitialise)
        return;
    m_critere->setTitle(m_bSurtype ? QStringLiteral("Expression du critère de spécialisation / généralisation")
                                   : QStringLiteral("Rôle"));
    // The three options concern a role name, so they appear only once a label is entered on a link
    // that is not the supertype.
    const bool role = !m_bSurtype && !m_strLibelle.isEmpty();
    for (QCheckBox* box : {m_afficher, m_suffixer, m_renommer})
        box->setVisible(role);
    // All three conditions must hold. With one supertype elsewhere and no own identifier the row
    // shows; as soon as the entity has an identifier it is hidden.
    const bool place = !m_bSurtype && m_nSurtypesAutres > 0 && !m_bEntiteAvecIdentifiant;
    m_placeLabel->setVisible(place);
    m_place->setVisible(place);
    if (m_indexGroup) {
        m_indexGroup->setVisible(!m_bSurtype);
        m_index->setVisible(!m_bSurtype && m_bCleDansIndex);
    }
    if (m_cascadeGroup) {
        m_cascadeGroup->setVisible(m_bSurtype);
        m_autreTexte->setVisible(m_bSurtype && m_complement.bAutre);
    }
}

bool CLienHeritageDlg::Validate()
{
    // An index name made only of spaces is refused like an empty one. A supertype link is not
    // checked, as its index is cleared on apply.
    if (!m_bSurtype && m_bCleDansIndex && TrimSpaces(m_strIndex).isEmpty())
        return Refuse(m_index, QStringLiteral("La zone index doit être renseignée."));
    return true;
}

void CLienHeritageDlg::ApplyToSelection()
{
    // These corrections come before the base call, because that call copies the members into the
    // new item; made later, they would not be saved.
    if (m_bSurtype) {
        m_bCleDansIndex = false;
        m_strIndex.clear();
    }
    // Stored data may have both set, in which case suffixing wins.
    if (m_bSuffixer)
        m_bRenommer = false;
    CLienTypeDlg::ApplyToSelection();
    auto* head = dynamic_cast<CDrawArcHeritage*>(Head());
    if (!head)
        return;
    // Cascade options are kept for the supertype link only; any other link gets a default
    // complement.
    if (!m_bSurtype)
        m_complement = CComplementCleEtrangere{};
    head->complement = m_complement;
    CDrawHeritage* node = head->GetHeritage();
    if (m_bSurtype && node) {
        // One supertype link per inheritance node.
        ObjectList links;
        node->GetLiensEntites(links);
        // Heads are compared so that no segment of the edited chain is taken for another link.
        // With links A, B and C and A marked, applying the mark on B clears it on A and leaves B
        // alone.
        for (CDrawObj* link : links)
            if (auto* other = dynamic_cast<CDrawArcHeritage*>(link); other && other->GetHead() != head)
                other->SetSurtype(0);
    }
}

// ---- CIF and constraint links ---------------------------------------------------------------

CLienCibleDlg::CLienCibleDlg(ViewContext* view, CDrawObj* element, int category, const QString& caption,
                             const QString& targetText, QWidget* parent)
    : CLienTypeDlg(view, element, category, PARAM_CIF, caption, parent)
{
    m_cible = NamedCheck(this, targetText, "cible");
    layout()->addWidget(m_cible);
    connect(m_cible, &QCheckBox::clicked, this, &CDlgTexteForme::OnValuesChanged);
    LabelField(QStringLiteral("Libellé"));
    Finish();
}

void CLienCibleDlg::InitControls()
{
    CLienTypeDlg::InitControls();
    // m_bCibleActif was settled by LoadFromSelection; a locked box still shows its state.
    m_cible->setEnabled(m_bCibleActif);
}

void CLienCibleDlg::UpdatePreview()
{
    CLienTypeDlg::UpdatePreview();
    m_cible->setVisible(m_bCibleVisible);
}

bool CLienCibleDlg::DoDataExchange(bool save)
{
    ExchangeCheck(save, m_cible, m_bCible);
    return CLienTypeDlg::DoDataExchange(save);
}

void CLienCibleDlg::ReadItem(const CUnParametre& item)
{
    CLienTypeDlg::ReadItem(item);
    // The same item field holds the supertype mark in the inheritance dialog; the parameter kind
    // tells the two uses apart.
    m_bCible = item.bCible;
}

void CLienCibleDlg::WriteItem(CUnParametre& item) const
{
    CLienTypeDlg::WriteItem(item);
    item.bCible = m_bCible;
}

CLienCifDlg::CLienCifDlg(ViewContext* view, CDrawObj* element, QWidget* parent)
    : CLienCibleDlg(view, element, DrawType::ArcCif, QStringLiteral("Lien contrainte d'intégrité fonctionnelle"),
                    QStringLiteral("Lien vers l'entité ciblée par la contrainte"), parent)
{
    // Without a document the single-target rule applies.
    m_bCifMultiCible = Document() && Document()->m_settings.CifMultiCible != 0;
}

// Counts the CIF's entity links, the legs of its associations and the marks on its other links,
// then decides whether the target box may be changed. ApplyToSelection uses the two totals again.
void CLienCifDlg::LoadFromSelection()
{
    m_nLiensEntites = 0;
    auto* head = dynamic_cast<CDrawArcCif*>(Head());
    if (!head)
        return;
    // A link that does not end on an entity cannot be a target, so the box is hidden and no
    // counting is needed.
    if (!head->GetEntite()) {
        m_bCibleVisible = false;
        return;
    }
    auto* cif = dynamic_cast<CDrawCif*>(head->GetCif());
    if (!cif)
        return;
    ObjectList associations;
    cif->GetAssociations(associations);
    for (CDrawObj* element : associations) {
        if (auto* association = dynamic_cast<CDrawRelation*>(element)) {
            ObjectList legs;
            association->GetLiens(legs);
            m_nPattes += int(legs.size());
        }
    }
    int ciblesAutres = 0;
    int nonCiblesAutres = 0;
    ObjectList links;
    cif->GetLiensEntites(links);
    for (CDrawObj* element : links) {
        ++m_nLiensEntites;
        auto* link = dynamic_cast<CDrawArcCif*>(element);
        if (!link || link->GetHead() == head)
            continue;
        link->RefreshCibleFlags();
        // The conditional yields one of the two counters itself, and the increment acts on that
        // one.
        ++(link->GetCible() ? ciblesAutres : nonCiblesAutres);
    }
    head->RefreshCibleFlags();
    const bool cible = head->GetCible() != 0;
    // With several targets not allowed, a target link that has unmarked siblings is locked: the
    // mark moves by ticking another link. With them allowed and three links or more, the sole
    // target is locked so that one remains. The sole unmarked link is locked too when links equal
    // legs: with 3 links, 3 legs and both others marked, ticking this one would leave none
    // unmarked. With 3 links and 4 legs it stays free.
    if (m_nLiensEntites < 3 || !m_bCifMultiCible) {
        if (cible && nonCiblesAutres > 0 && !m_bCifMultiCible)
            m_bCibleActif = false;
    } else if ((cible && ciblesAutres == 0) || (!cible && nonCiblesAutres == 0 && m_nLiensEntites == m_nPattes)) {
        m_bCibleActif = false;
    }
}

bool CLienCifDlg::Validate()
{
    auto* head = dynamic_cast<CDrawArcCif*>(Head());
    if (!head)
        return true;
    // The check works on a copy, so the typed label is not altered by it.
    QString role = m_strLibelle;
    bool alreadyUsed = false;
    bool notARole = false;
    if (head->CheckRole(false, role, alreadyUsed, notARole))
        return true;
    if (alreadyUsed)
        return Refuse(m_libelle, QStringLiteral("Le libellé doit être unique au sein d’une même CIF."));
    // Unlike a duplicate, an unknown role can be accepted by the user. The answer is negated: true
    // from the question makes Validate return false.
    return !AskCorrectIgnore(Document(), this,
                             QStringLiteral("Le libellé ne correspond à aucun des rôles des pattes de l’association réflexive."));
}

void CLienCifDlg::ApplyToSelection()
{
    CLienCibleDlg::ApplyToSelection();
    auto* head = dynamic_cast<CDrawArcCif*>(Head());
    auto* cif = head ? dynamic_cast<CDrawCif*>(head->GetCif()) : nullptr;
    // The other marks are cleared when several targets are not allowed, or when there are fewer
    // than three links and as many links as legs. With several allowed, 2 links and 2 legs clear
    // the other mark; 2 links and 3 legs, or 3 links, leave it.
    if (!cif || !m_bCible || !(!m_bCifMultiCible || (m_nLiensEntites < 3 && m_nLiensEntites == m_nPattes)))
        return;
    ObjectList links;
    cif->GetLiensEntites(links);
    for (CDrawObj* element : links)
        if (auto* link = dynamic_cast<CDrawArcCif*>(element); link && link->GetHead() != head)
            link->SetCible(0);
}

CLienContrainteDlg::CLienContrainteDlg(ViewContext* view, CDrawObj* element, QWidget* parent)
    : CLienCibleDlg(view, element, DrawType::ArcContrainte, QStringLiteral("Lien contrainte inter-associations"),
                    QStringLiteral("Lien vers l'association ciblée par la contrainte"), parent)
{
}

// The target box is offered only on a link that ends on an association and belongs to a constraint
// of type CONTRAINTE_I; in other cases it is hidden.
void CLienContrainteDlg::LoadFromSelection()
{
    auto* head = dynamic_cast<CDrawArcContrainte*>(Head());
    if (!head)
        return;
    auto* constraint = dynamic_cast<CDrawContrainte*>(head->GetContrainte());
    if (!head->GetRelation() || !constraint || constraint->GetTypeContrainte() != CONTRAINTE_I) {
        m_bCibleVisible = false;
        return;
    }
    head->RefreshCibleFlags();
    // The current target cannot be unticked here, as that would leave the constraint without one.
    // Ticking another link moves the mark.
    if (head->GetCible())
        m_bCibleActif = false;
}

void CLienContrainteDlg::ApplyToSelection()
{
    CLienCibleDlg::ApplyToSelection();
    auto* head = dynamic_cast<CDrawArcContrainte*>(Head());
    auto* constraint = head ? dynamic_cast<CDrawContrainte*>(head->GetContrainte()) : nullptr;
    // A constraint is found only through a head, so a non-null constraint means head can be used.
    if (!m_bCible || !constraint || !head->GetRelation())
        return;
    // One target association link per constraint.
    ObjectList links;
    constraint->GetLiensAssociations(links);
    // Comparing heads keeps the mark on the edited link, whichever of its segments was selected.
    for (CDrawObj* element : links)
        if (auto* link = dynamic_cast<CDrawArcContrainte*>(element); link && link->GetHead() != head)
            link->SetCible(0);
}

// ---- Rule link and link between illustrations -----------------------------------------------

CLienObjetLibreDlg::CLienObjetLibreDlg(ViewContext* view, CDrawObj* element, int category, QWidget* parent)
    : CLienTypeDlg(view, element, category, category == DrawType::ArcRegle ? PARAM_REGLE : PARAM_OBJET_LIBRE,
                   category == DrawType::ArcRegle ? QStringLiteral("Lien règle") : QStringLiteral("Lien entre illustrations"),
                   parent)
{
    // The category has already chosen the parameter kind and the caption: ArcRegle gives the rule
    // link, anything else the illustration link. Both edit just the label and the smoothing, so
    // the common load and apply steps are enough.
    LabelField(QStringLiteral("Libellé"));
    Finish();
}
