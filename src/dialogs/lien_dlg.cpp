/*
 * Edits one leg of an association, its cardinality, role and key options, either interactively or
 * unseen for a menu command. LoadFromSelection gathers the rules' context in m_ctx, InitControls
 * copies the leg's stored items into the working members, and DoDataExchange moves those members
 * to and from the widgets. UpdatePreview then shows or hides fields from the members and m_ctx.
 * Validate must run before ApplyToSelection, because it may normalise the cardinality that gets
 * written. ApplyToSelection rebuilds the leg's item list and then adjusts the association and its
 * other legs. In UML the role shown belongs to the clicked leg, so two sets of role members are
 * kept side by side.
 */
#include "dialogs/lien_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include "common/number_helpers.h"
#include "common/text_helpers.h"
#include "dialogs/color_button_zizarir.h"
#include "dialogs/dialog_buttons.h"
#include "dialogs/link_dialog_helpers.h"
#include "mcd/draw_relation.h"
#include "model/draw_kinds.h"
#include "model/draw_texte.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "mcd/draw_arc.h"
#include "mcd/leg_items.h"

namespace {

// Listed in the order of the cardinality codes: the position in this table is also the index in
// m_radios and the value of m_nCardinalite.
const char* const kRadioNames[] = {"card01", "card11", "card0n", "card1n", "cardLibre"};

// Gives null when the object is not a CDrawArc, so callers must test the result.
CDrawArc* HeadOf(CDrawObj* leg)
{
    auto* arc = dynamic_cast<CDrawArc*>(leg);
    return arc ? static_cast<CDrawArc*>(arc->GetHead()) : nullptr;
}

} // namespace

// Without a clicked leg the element stands for it. The cast leaves m_pLienClique null if the
// element is no CDrawArc, which is why later uses test it.
CLienDlg::CLienDlg(ViewContext* view, CDrawObj* element, CDrawArc* clicked, QWidget* parent)
    : CDlgTexteForme(view, element, DrawType::Arc, parent)
    , m_pLienClique(clicked ? clicked : dynamic_cast<CDrawArc*>(element))
{
    setWindowTitle(QStringLiteral("Lien"));
    m_bCouleurMcd = m_bCouleurUml = m_bCouleurMld = true;
    m_bCouleurTrait = true;
    m_bUml = view && view->m_bUML;
    // The sign for "many" in the free maximum. It depends on m_bUml, so that is set first.
    m_strPlusieurs = m_bUml ? QStringLiteral("*") : QStringLiteral("n");
    // Both settings are read before the widgets are built, since they decide whether the index and
    // cascade groups exist at all. Without a document neither group is made.
    if (CZizarirDoc* doc = Document()) {
        m_bIndex = doc->m_settings.ProposerIndexCompose != 0;
        m_bCascade = doc->m_settings.AfficherCascade != 0;
    }

    auto* layout = new QVBoxLayout(this);
    auto* cardinalite = new QGroupBox(QStringLiteral("Cardinalité"), this);
    auto* grid = new QGridLayout(cardinalite);
    const QString texts[] = {QStringLiteral("0,1"), QStringLiteral("1,1"), QStringLiteral("0,n"),
                             QStringLiteral("1,n"), QStringLiteral("Min :")};
    // The four fixed choices fill row 0. The fifth goes to row 1, column 0, where its "Min :" text
    // doubles as the label of the minimum edit in column 1.
    for (int i = 0; i < 5; ++i) {
        m_radios[i] = new QRadioButton(texts[i], cardinalite);
        m_radios[i]->setObjectName(QString::fromLatin1(kRadioNames[i]));
        connect(m_radios[i], &QRadioButton::clicked, this, &CLienDlg::OnCardinaliteClicked);
        grid->addWidget(m_radios[i], i < 4 ? 0 : 1, i < 4 ? i : 0);
    }
    m_min = NamedEdit(cardinalite, "min");
    m_max = NamedEdit(cardinalite, "max");
    grid->addWidget(m_min, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Max :"), cardinalite), 1, 2);
    grid->addWidget(m_max, 1, 3);
    layout->addWidget(cardinalite);
    // textEdited reports typing only, not setText, so filling the edits from the members does not
    // select the free cardinality.
    connect(m_min, &QLineEdit::textEdited, this, &CLienDlg::OnMinMaxEdited);
    connect(m_max, &QLineEdit::textEdited, this, &CLienDlg::OnMinMaxEdited);
    connect(m_min, &QLineEdit::editingFinished, this, &CLienDlg::OnMinFinished);
    connect(m_max, &QLineEdit::editingFinished, this, &CLienDlg::OnMaxFinished);

    auto* options = new QHBoxLayout;
    m_idRelatif = NamedCheck(this, QStringLiteral("Identifiant relatif"), "idRelatif");
    m_recupCle = NamedCheck(this, QStringLiteral("Récup clé primaire"), "recupCle");
    m_cibleCif = NamedCheck(this, QStringLiteral("Entité ciblée par CIF"), "cibleCif");
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("info"));
    m_info->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    for (QWidget* w : {static_cast<QWidget*>(m_idRelatif), static_cast<QWidget*>(m_recupCle),
                       static_cast<QWidget*>(m_cibleCif), static_cast<QWidget*>(m_info)})
        options->addWidget(w);
    layout->addLayout(options);

    auto* place = new QHBoxLayout;
    m_placeLabel = new QLabel(QStringLiteral("Place clé étrangère dans clé primaire associée :"), this);
    m_placeLabel->setObjectName(QStringLiteral("placeLabel"));
    m_place = new QSpinBox(this);
    m_place->setObjectName(QStringLiteral("placeCle"));
    m_place->setRange(1, 99);
    place->addWidget(m_placeLabel);
    place->addWidget(m_place);
    layout->addLayout(place);

    auto* role = new QGroupBox(QStringLiteral("Rôle"), this);
    auto* roleLayout = new QGridLayout(role);
    m_role = NamedEdit(role, "role");
    m_afficher = NamedCheck(role, QStringLiteral("Afficher"), "afficher");
    m_suffixer = NamedCheck(role, QStringLiteral("Suffixer clés étrangères"), "suffixer");
    m_renommer = NamedCheck(role, QStringLiteral("Renommer clé étrangère"), "renommer");
    roleLayout->addWidget(new QLabel(QStringLiteral("Libellé :"), role), 0, 0);
    roleLayout->addWidget(m_role, 0, 1);
    roleLayout->addWidget(m_afficher, 0, 2);
    roleLayout->addWidget(m_suffixer, 1, 1);
    roleLayout->addWidget(m_renommer, 1, 2);
    layout->addWidget(role);
    connect(m_role, &QLineEdit::textEdited, this, &CDlgTexteForme::OnValuesChanged);
    // These two boxes have their own handlers because ticking one unticks the other. They are
    // therefore left out of the common loop below.
    connect(m_suffixer, &QCheckBox::clicked, this, &CLienDlg::OnSuffixerClicked);
    connect(m_renommer, &QCheckBox::clicked, this, &CLienDlg::OnRenommerClicked);

    // When a group is not made its pointers stay null, so every use of them is guarded by the flag
    // or by a null test.
    if (m_bIndex) {
        m_indexGroup = MakeIndexGroup(this, m_cleDansIndex, m_index);
        layout->addWidget(m_indexGroup);
    }
    if (m_bCascade) {
        m_cascadeGroup = MakeCascadeGroup(this, m_onDelete, m_onUpdate, m_autre, m_autreTexte);
        layout->addWidget(m_cascadeGroup);
    }
    m_lissage = NamedCheck(this, QStringLiteral("Lissage cassure"), "lissage");
    layout->addWidget(m_lissage);
    // The index and cascade boxes in this list are null when their group was not made.
    for (QCheckBox* box : {m_idRelatif, m_recupCle, m_cibleCif, m_afficher, m_cleDansIndex, m_onDelete, m_onUpdate,
                           m_autre, m_lissage})
        if (box)
            connect(box, &QCheckBox::clicked, this, &CDlgTexteForme::OnValuesChanged);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_boutonCouleur);
    bottom->addStretch();
    bottom->addWidget(MakeOkCancelButtons(this));
    layout->addLayout(bottom);
}

void CLienDlg::LoadFromSelection()
{
    // GetType is tested as a bit mask. For anything but a leg, m_ctx keeps its initial values.
    if (!m_pObjet || !(m_pObjet->GetType() & DrawType::Arc))
        return;
    m_ctx = ReadLegContext(m_pObjet);
}

LegChoice CLienDlg::Choice() const
{
    // A snapshot of the working members in the form the shared leg rules take. It is only as fresh
    // as the last exchange with the widgets.
    LegChoice c;
    c.cardinalite = m_nCardinalite;
    c.minimum = m_strMin;
    c.maximum = m_strMax;
    c.recupCle = m_bRecupCle;
    c.uml = m_bUml;
    c.maxClique = m_strMaxClique;
    return c;
}

bool CLienDlg::ForeignKeyApplies() const
{
    // The :: is required: the member of the same name would otherwise hide the free function.
    return ::ForeignKeyApplies(m_ctx, Choice());
}

void CLienDlg::InitControls()
{
    if (m_bUml) {
        // Only the four fixed choices change their text; the fifth keeps "Min :".
        const QString uml[] = {QStringLiteral("0..1"), QStringLiteral("1"), QStringLiteral("*"), QStringLiteral("1..*")};
        for (int i = 0; i < 4; ++i)
            m_radios[i]->setText(uml[i]);
    }
    m_bLissageVisible = LissageVisible(m_pObjet);

    // The cardinality and the role are separate items of the same list. If a kind occurs twice,
    // the last one wins. A missing role item leaves the MCD role members at their defaults.
    for (const CUnParametre* item : m_texteForme[TexteCorps].listeParametres) {
        if (!item)
            continue;
        if (item->nGenre == PARAM_CARDINALITE) {
            m_nCardinalite = item->nCardinalite;
            m_strMin = item->strCardMin;
            m_strMax = item->strCardMax;
            // The file form of "many" is "n" in both notations. UML shows it as "*", and
            // ApplyToSelection turns it back.
            if (m_bUml && ToLowerCase(m_strMax) == QStringLiteral("n"))
                m_strMax = QStringLiteral("*");
            m_bIdRelatif = item->bIdentifiantRelatif;
            m_bLissage = item->bLissageCassure;
            m_strIndex = item->strAutreIndex;
            m_bCibleCif = item->bEntiteCibleeCif;
            m_bCleDansIndex = item->bCleDansIndex;
            // Kept within the range of the spin box, so a stored 0 becomes 1 and 120 becomes 99.
            m_nPlaceCle = qBound(1, item->nPlaceCle, 99);
            m_bRecupCle = item->bRecupCle;
        } else if (item->nGenre == PARAM_ROLE) {
            m_strRoleMcd = item->strRole;
            m_bAfficherMcd = item->bAfficherRole;
            m_bSuffixerMcd = item->bSuffixerCles;
            m_bRenommerMcd = item->bRenommerCle;
        }
    }
    // m_nCardinalite indexes m_radios, so an unknown code must be replaced before the first
    // exchange.
    if (m_nCardinalite < CARD_0_1 || m_nCardinalite > CARD_LIBRE)
        m_nCardinalite = CARD_0_N;

    if (m_bUml && m_pLienClique) {
        // These values stand when the clicked leg has no role item: the role is shown, with
        // neither suffix nor renaming.
        m_bAfficherUml = true;
        m_bSuffixerUml = m_bRenommerUml = false;
        if (CDrawTexte* body = m_pLienClique->GetBodyText()) {
            if (const CUnParametre* role = FirstItemOfKind(body->lstParametres, PARAM_ROLE)) {
                m_strRoleUml = role->strRole;
                m_bAfficherUml = role->bAfficherRole;
                m_bSuffixerUml = role->bSuffixerCles;
                m_bRenommerUml = role->bRenommerCle;
            }
            // The clicked leg's bounds feed both UpdatePreview and, through Choice, the foreign
            // key rule. They must be read before ForeignKeyApplies is called below.
            CardinaliteBornes(FirstItemOfKind(body->lstParametres, PARAM_CARDINALITE), m_strMinClique, m_strMaxClique);
        }
    }
    // The leg's current choice stays choosable.
    if (m_nCardinalite == CARD_0_1)
        m_ctx.b01Autorise = true;
    // Validate tests this same flag, so a leg already stored as (1,1) can be confirmed again even
    // if the association would refuse a new one.
    if (m_nCardinalite == CARD_1_1)
        m_ctx.b11Autorise = true;
    if (!ForeignKeyApplies()) {
        m_bCleDansIndex = false;
        m_strIndex.clear();
    }
    m_radios[CARD_0_1]->setEnabled(m_ctx.b01Autorise);
    m_radios[CARD_1_1]->setEnabled(m_ctx.b11Autorise);
    m_idRelatif->setEnabled(m_ctx.b11Autorise);
    if (!m_ctx.tableCorrespondance)
        m_recupCle->setText(QStringLiteral("Récup clé étrangère"));
}

bool CLienDlg::DoDataExchange(bool save)
{
    // If no button is checked the previous code is kept.
    if (save) {
        for (int i = 0; i < 5; ++i)
            if (m_radios[i]->isChecked())
                m_nCardinalite = i;
    } else {
        m_radios[m_nCardinalite]->setChecked(true);
    }
    ExchangeText(save, m_min, m_strMin);
    ExchangeText(save, m_max, m_strMax);
    // Only the role of the current notation is exchanged. In UML the MCD role keeps the values
    // loaded from the leg and is written back with them.
    ExchangeText(save, m_role, m_bUml ? m_strRoleUml : m_strRoleMcd);
    ExchangeCheck(save, m_afficher, m_bUml ? m_bAfficherUml : m_bAfficherMcd);
    ExchangeCheck(save, m_suffixer, m_bUml ? m_bSuffixerUml : m_bSuffixerMcd);
    ExchangeCheck(save, m_renommer, m_bUml ? m_bRenommerUml : m_bRenommerMcd);
    ExchangeCheck(save, m_idRelatif, m_bIdRelatif);
    ExchangeCheck(save, m_lissage, m_bLissage);
    ExchangeCheck(save, m_cibleCif, m_bCibleCif);
    ExchangeCheck(save, m_recupCle, m_bRecupCle);
    if (m_bIndex) {
        ExchangeCheck(save, m_cleDansIndex, m_bCleDansIndex);
        ExchangeText(save, m_index, m_strIndex);
    }
    if (m_bCascade) {
        // The SQL complement has no working members of its own: it is edited inside m_ctx and
        // copied to the leg's head by ApplyToSelection.
        ExchangeCheck(save, m_onDelete, m_ctx.complement.bOnDeleteCascade);
        ExchangeCheck(save, m_onUpdate, m_ctx.complement.bOnUpdateCascade);
        ExchangeCheck(save, m_autre, m_ctx.complement.bAutre);
        ExchangeText(save, m_autreTexte, m_ctx.complement.strAutre);
    }
    // The result of the whole exchange is that of the number field; the other fields do not affect
    // it.
    return ExchangeNumber(save, m_place, m_nPlaceCle);
}

void CLienDlg::SetAutoMode(bool autoMode, int cardinalite, bool idRelatif)
{
    CDlgTexteForme::SetAutoMode(autoMode, cardinalite, idRelatif);
    // Kept apart from m_nCardinalite and m_bIdRelatif, which InitControls overwrites with the
    // leg's stored values. ApplyAutoPreset puts them in place.
    m_nCardinaliteImposee = cardinalite;
    m_bIdRelatifImpose = idRelatif;
}

void CLienDlg::ApplyAutoPreset()
{
    m_nCardinalite = m_nCardinaliteImposee;
    // A relative identifier has meaning only for (1,1): a request for (0,1) with the flag set
    // yields false.
    m_bIdRelatif = m_nCardinalite == CARD_1_1 && m_bIdRelatifImpose;
}

void CLienDlg::UpdatePreview()
{
    if (!m_bInitialise)
        return;
    // True when this leg is (0,1), another is (0,1) too and none of the others is (1,1). Only then
    // is there a choice of which key to take, so it governs the "Récup clé" box.
    const bool r = !m_ctx.autre11 && m_ctx.autre01 && m_nCardinalite == CARD_0_1;
    // The icon appears as soon as one cardinality is barred; its tooltip gives the same message
    // Validate uses to refuse a (1,1).
    if (m_ctx.b01Autorise && m_ctx.b11Autorise) {
        m_info->hide();
    } else {
        m_info->show();
        m_infoBulle.AddTool(m_bUml ? m_ctx.message1 : m_ctx.message11, QStringLiteral("Information"), m_info);
    }
    m_lissage->setVisible(m_bLissageVisible);

    // f tells whether the key naming options apply, p whether the place of the key does. Both
    // start true and each branch narrows them.
    bool f = true;
    bool p = true;
    // True when a fictive entity does not rule out the place field. A single fictive entity in an
    // association without CIF gives false; a second one gives true, as their order then has to be
    // set.
    auto fictive = [this] { return !m_ctx.entiteFictive || m_ctx.assoAvecCif || m_ctx.entitesFictives >= 2; };
    if (!m_bUml) {
        if (m_nCardinalite == CARD_1_1)
            f = false;
        else if (m_nCardinalite == CARD_0_1 && !m_ctx.tableCorrespondance)
            f = (r && !m_bRecupCle) || (!r && m_ctx.autre11);
        p = m_nCardinalite != CARD_1_1 && !m_ctx.autre11NonRelatif && fictive();
        if (p && m_ctx.entiteFictive && !m_ctx.assoAvecCif && m_ctx.entitesFictives >= 2)
            m_placeLabel->setText(QStringLiteral("Ordre entité fictive dans clé primaire associée :"));
    } else {
        // The clicked leg's bounds decide here, and "Récup clé" works the opposite way from the
        // MCD branch: ticked shows the options. Bounds 0 and 1 reach the inner test, 1 and 1 give
        // false, and a maximum of "*" gives true.
        if (m_strMinClique == QStringLiteral("0") && m_strMaxClique == QStringLiteral("1"))
            f = m_ctx.tableCorrespondance ? m_nCardinalite != CARD_1_1 : (r && m_bRecupCle);
        else
            f = m_strMaxClique != QStringLiteral("1");
        if (m_nCardinalite != CARD_0_1 && m_ctx.autre01 && m_ctx.tableCorrespondance)
            p = false;
        else
            p = f && fictive();
    }
    // An empty role hides all three of its options, whatever f says.
    const QString& role = m_bUml ? m_strRoleUml : m_strRoleMcd;
    m_afficher->setVisible(!role.isEmpty());
    m_suffixer->setVisible(f && !role.isEmpty());
    m_renommer->setVisible(f && !role.isEmpty());
    m_placeLabel->setVisible(p);
    m_place->setVisible(p);
    // The codes from CARD_0_N upwards are (0,n), (1,n) and the free one. ApplyToSelection clears
    // the mark under the opposite of this condition.
    m_cibleCif->setVisible(m_ctx.cibleCifPossible && m_nCardinalite >= CARD_0_N);
    m_recupCle->setVisible(r);
    m_recupCle->setEnabled(r);
    const bool fk = ForeignKeyApplies();
    if (m_indexGroup) {
        m_indexGroup->setVisible(fk);
        m_index->setVisible(fk && m_bCleDansIndex);
    }
    if (m_cascadeGroup) {
        m_cascadeGroup->setVisible(fk);
        m_autreTexte->setVisible(fk && m_ctx.complement.bAutre);
    }
    EnableFreeFields();
}

void CLienDlg::EnableFreeFields()
{
    // The bounds can be typed only for the free cardinality, and the relative identifier is
    // offered only for (1,1).
    m_min->setEnabled(m_nCardinalite == CARD_LIBRE);
    m_max->setEnabled(m_nCardinalite == CARD_LIBRE);
    m_idRelatif->setVisible(m_nCardinalite == CARD_1_1);
}

void CLienDlg::OnMinMaxEdited()
{
    // setChecked does not emit clicked, so the change has to be announced by hand.
    m_radios[CARD_LIBRE]->setChecked(true);
    OnValuesChanged();
}

void CLienDlg::OnMinFinished()
{
    // Takes in the typed text first, as the code below works on m_strMin and not on the edit.
    DoDataExchange(true);
    const int value = TextToInt(m_strMin);
    // A negative number empties the field: "-3" gives an empty minimum.
    m_strMin = value < 0 ? QString() : IntToText(value);
    m_min->setText(m_strMin);
    OnValuesChanged();
}

void CLienDlg::OnMaxFinished()
{
    DoDataExchange(true);
    // Lower case lets a typed "N" match the "n" of m_strPlusieurs.
    m_strMax = ToLowerCase(m_strMax);
    // A word stays as typed, for OK to say what is wrong with it.
    if (m_strMax != m_strPlusieurs && IsCardinaliteNumber(m_strMax)) {
        const int value = TextToInt(m_strMax);
        m_strMax = value < 0 ? QString() : IntToText(value);
    }
    m_max->setText(m_strMax);
    OnValuesChanged();
}

void CLienDlg::OnCardinaliteClicked()
{
    OnValuesChanged();
}

void CLienDlg::OnSuffixerClicked()
{
    // A key is either suffixed or renamed, never both. setChecked emits no clicked signal, so the
    // two handlers do not call each other.
    if (m_suffixer->isChecked())
        m_renommer->setChecked(false);
    OnValuesChanged();
}

void CLienDlg::OnRenommerClicked()
{
    if (m_renommer->isChecked())
        m_suffixer->setChecked(false);
    OnValuesChanged();
}

bool CLienDlg::Validate()
{
    if (m_nCardinalite == CARD_LIBRE) {
        // The rule may change the code as well as the bounds, so all three are copied back before
        // the checks below, which must judge the normalised choice.
        LegChoice choice = Choice();
        const QString message = NormaliseFreeCardinalite(m_ctx, choice, m_strPlusieurs);
        m_nCardinalite = choice.cardinalite;
        m_strMin = choice.minimum;
        m_strMax = choice.maximum;
        // Done before the message is tested, so a refused entry is shown in its normalised form. A
        // menu command has no visible fields to refresh.
        if (!m_bModeAuto)
            DoDataExchange(false);
        if (!message.isEmpty())
            return Refuse(m_min, message);
    }
    // Only the menu can ask for a (1,1) the association refuses.
    if (m_nCardinalite == CARD_1_1 && !m_ctx.b11Autorise)
        return Refuse(nullptr, m_bUml ? m_ctx.message1 : m_ctx.message11);
    // Spaces alone count as empty. The check is skipped when no foreign key applies, since
    // ApplyToSelection then clears the index.
    if (ForeignKeyApplies() && m_bCleDansIndex && TrimSpaces(m_strIndex).isEmpty())
        return Refuse(m_index, QStringLiteral("La zone index doit être renseignée."));
    // A true answer from the question means the user wants to correct the role, so the dialog
    // stays open. The MCD role is the one checked, in UML too.
    CDrawArc* head = HeadOf(m_pObjet);
    if (head && !head->CheckRoleCif(m_strRoleMcd)
        && AskCorrectIgnore(Document(), this, QStringLiteral("Le rôle ne correspond à aucun des libellés des liens de la CIF.")))
        return false;
    // "Ignorer" answers the role only: the correspondence table still needs its answer.
    if (m_nCardinalite == CARD_0_1 && m_ctx.aAssociation && m_ctx.porteuse && !m_ctx.tableCorrespondance) {
        // Yes lets ApplyToSelection switch the association's correspondence table on; No returns
        // to the dialog with nothing written.
        return AskYesNo(Document(), this,
                        QStringLiteral("L’association étant porteuse de rubriques, confirmez-vous la validation de "
                                       "l’option « Générer une table de correspondance dans le MLD » pour cette "
                                       "association ?"));
    }
    return true;
}

void CLienDlg::ApplyToSelection()
{
    CDrawArc* head = HeadOf(m_pObjet);
    if (!head)
        return;
    // Hidden boxes keep their last state, so options that no longer suit the chosen cardinality
    // are cleared here before anything is stored.
    if (!ForeignKeyApplies()) {
        m_bCleDansIndex = false;
        m_strIndex.clear();
    }
    // If both options were stored as true, the suffix wins.
    if (m_bSuffixerMcd)
        m_bRenommerMcd = false;
    if (m_bSuffixerUml)
        m_bRenommerUml = false;
    if (m_nCardinalite != CARD_1_1)
        m_bIdRelatif = false;
    if (!(m_ctx.cibleCifPossible && m_nCardinalite >= CARD_0_N))
        m_bCibleCif = false;

    CPtrListParametre& list = m_texteForme[TexteCorps].listeParametres;
    // Both items are made from the old list, so this must come before DeleteParametreList empties
    // it.
    CUnParametre* card = NewItemLike(list, PARAM_CARDINALITE);
    CUnParametre* role = NewItemLike(list, PARAM_ROLE);
    card->nCardinalite = m_nCardinalite;
    // Only the free cardinality writes its bounds; for the others the code says it all.
    if (m_nCardinalite == CARD_LIBRE) {
        card->strCardMin = m_strMin;
        card->strCardMax = m_bUml && ToLowerCase(m_strMax) == QStringLiteral("*") ? QStringLiteral("n") : m_strMax;
    }
    card->bIdentifiantRelatif = m_bIdRelatif;
    card->bLissageCassure = m_bLissage;
    card->strAutreIndex = m_strIndex;
    card->bEntiteCibleeCif = m_bCibleCif;
    card->bCleDansIndex = m_bCleDansIndex;
    card->nPlaceCle = m_nPlaceCle;
    card->bRecupCle = m_bRecupCle;
    DeleteParametreList(list);
    // The list takes over the new items. A role of spaces only is not stored, so its item is
    // deleted instead of appended.
    list.append(card);
    if (!TrimSpaces(m_strRoleMcd).isEmpty()) {
        role->strRole = m_strRoleMcd;
        role->bAfficherRole = m_bAfficherMcd;
        role->bSuffixerCles = m_bSuffixerMcd;
        role->bRenommerCle = m_bRenommerMcd;
        list.append(role);
    } else {
        delete role;
    }
    // In UML the displayed role goes to the clicked leg. When both belong to the same leg, the
    // list above already carries its role and this is skipped.
    if (m_bUml && m_pLienClique && m_pLienClique->GetHead() != head)
        m_pLienClique->SetRole(m_strRoleUml, m_bAfficherUml, m_bSuffixerUml, m_bRenommerUml);
    head->complement = m_ctx.complement;

    // The leg itself is complete at this point; what follows touches only the association and its
    // other legs.
    auto* relation = dynamic_cast<CDrawRelation*>(head->GetRelation());
    if (!relation)
        return;
    ObjectList legs;
    relation->GetLiens(legs);
    if (m_nCardinalite == CARD_0_1) {
        // Carries out what the user confirmed in Validate for an association with its own
        // attributes.
        if (m_ctx.porteuse && !relation->bTableCorrespondance)
            relation->bTableCorrespondance = 1;
        // Only one (0,1) leg should hold the key choice. With others A and B, ticking "Récup clé"
        // here sets both to 0; unticked, A gets 1 and B is left as it was.
        bool first = true;
        for (CDrawObj* other : legs) {
            if (other == head || LegCardinaliteCode(other) != CARD_0_1)
                continue;
            auto* arc = static_cast<CDrawArc*>(other);
            if (m_bRecupCle)
                arc->SetRecupCle(0);
            else if (first)
                arc->SetRecupCle(1);
            first = false;
        }
    }
    // Unless the document allows several CIF targets, marking this leg removes the mark from all
    // the others. Having no document counts as not allowed.
    if (m_bCibleCif && !(Document() && Document()->m_settings.CifMultiCible)) {
        for (CDrawObj* other : legs) {
            if (other == head || !other->GetBodyText())
                continue;
            for (CUnParametre* item : other->GetBodyText()->lstParametres)
                if (item && item->nGenre == PARAM_CARDINALITE)
                    item->bEntiteCibleeCif = 0;
        }
    }
}

bool ApplyLegMenuCommand(ViewContext* view, CDrawArc* leg, int command)
{
    // Filled in by CardinaliteFromMenuCommand; an unknown command stops before any dialog is
    // built.
    int code = 0;
    int relatif = 0;
    if (!leg || !CardinaliteFromMenuCommand(command, code, relatif))
        return false;
    // The dialog works on the head of the leg, with no separate clicked leg. The automatic mode
    // must be set before Run, which then goes through the same checks as OK.
    CLienDlg dialog(view, leg->GetHead(), nullptr);
    dialog.SetAutoMode(true, code, relatif != 0);
    return dialog.Run() == QDialog::Accepted;
}
