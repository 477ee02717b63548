/*
 * Edits an entity or an association with one shared class whose m_bEntite flag picks the fields,
 * list columns and rules. The base loads the working copies, LoadFromSelection adds what depends
 * on the element's links, and InitControls fills the list. After that each field change goes
 * through Changed and OnValuesChanged, which reads the fields and lets UpdatePreview adjust what
 * is shown and enabled. On OK, Validate checks the names before ApplyToSelection writes the kind's
 * own flags. The runners at the end open the right dialog for each DrawType.
 */
#include "dialogs/entite_relation_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/text_helpers.h"
#include "widgets/list_ctrl_zizarir.h"
#include "dialogs/dialog_buttons.h"
#include "dialogs/nom_logique_edit.h"
#include "dialogs/urbanisation_button_zizarir.h"
#include "dialogs/color_button_zizarir.h"
#include "mcd/draw_entite.h"
#include "mcd/draw_relation.h"
#include "sql_rules/sql_names.h"
#include "model/draw_kinds.h"
#include "model/draw_texte.h"
#include "model/zizarir_doc.h"
#include "mcd/leg_items.h"
#include "dialogs/element_dialogs.h"

namespace {

// Columns of the list; the association's list has no "Id" column.
const QStringList kColonnesEntite = {QStringLiteral("Id"), QStringLiteral("Nom conceptuel"), QStringLiteral("Nom logique"),
                                     QStringLiteral("Type"), QStringLiteral("NOT NULL"), QStringLiteral("UNIQUE")};
// Where each list's widths sit in the settings' width bytes.
constexpr int kPremiereLargeurEntite = 0;
// The entity's six columns take widths 0 to 5, so the association's begin at 6; adding an entity
// column would overlap them.
constexpr int kPremiereLargeurRelation = 6;
// The elements whose names an entity or association name must not take: association,
// entity, inheritance node, constraint, CIF, rule.
constexpr int kTypesNommes = 0x5483;

// Draws the key in a 16 by 16 pixmap, with a blue plus sign in the upper right corner for the
// automatic identifier.
QIcon KeyIcon(bool automatic)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gold(0xD4, 0xA0, 0x17);
    p.setPen(QPen(gold.darker(150), 1));
    p.setBrush(gold);
    p.drawEllipse(QRectF(1.5, 4.5, 6, 6));
    p.drawRect(QRectF(7, 6.5, 7, 2));
    p.drawRect(QRectF(11, 8.5, 1.5, 2.5));
    p.drawRect(QRectF(13, 8.5, 1.5, 2));
    // Painted after the gold bow, over which it forms the hole.
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(3.5, 6.5, 2, 2));
    if (automatic) {
        p.setPen(QPen(QColor(0x20, 0x60, 0xC0), 1.6));
        p.drawLine(QPointF(11.5, 0.5), QPointF(11.5, 5.5));
        p.drawLine(QPointF(9, 3), QPointF(14, 3));
    }
    return QIcon(pixmap);
}

// An association's diamond turning into an entity's box.
QIcon TransformIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(QColor(0xF0, 0xC0, 0x60));
    QPolygonF diamond;
    diamond << QPointF(3.5, 1) << QPointF(6.5, 4) << QPointF(3.5, 7) << QPointF(0.5, 4);
    p.drawPolygon(diamond);
    p.setBrush(QColor(0x80, 0xB0, 0xE0));
    p.drawRect(QRectF(8.5, 8.5, 7, 6));
    p.setPen(QPen(QColor(0x20, 0x60, 0xC0), 1.4));
    p.drawLine(QPointF(5, 9), QPointF(8, 12));
    return QIcon(pixmap);
}

QIcon TickIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x10, 0x90, 0x30), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(3, 8.5);
    path.lineTo(6.5, 12);
    path.lineTo(13, 4);
    p.drawPath(path);
    return QIcon(pixmap);
}

// The button shows only a picture, so its tip also serves as its accessible name.
QToolButton* PictureButton(QWidget* parent, const QString& name, const QString& tip, const QIcon& icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setIcon(icon);
    return button;
}

QPushButton* ListButton(QWidget* parent, const QString& text, const QString& name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

// Follows the chain to its end; null gives null, and the step limit keeps a chain that loops from
// hanging the program.
CDrawObj* LastSegment(CDrawObj* element)
{
    CDrawObj* last = element;
    for (int guard = 0; last && last->m_pSuivant && guard < 100000; ++guard)
        last = last->m_pSuivant;
    return last;
}

} // namespace

// Builds all the fields but puts no element values in them; that waits for InitDialog. The widgets
// of one kind only are created on that kind's branch, and the code shared by both kinds tests
// their pointers before using them.
CEntiteRelationDlg::CEntiteRelationDlg(ViewContext* view, CDrawObj* element, const CUnParametre* attributeToOpen,
                                       int category, bool entity, QWidget* parent)
    : CDlgTexteForme(view, element, category, parent)
    , m_bEntite(entity)
    , m_pRubriqueAOuvrir(attributeToOpen)
{
    // One colour is offered in all three presentations; the second fill flags keep their default
    // of false.
    m_bCouleurMcd = m_bCouleurUml = m_bCouleurMld = true;
    m_bUrbanisation = true;
    setWindowTitle(entity ? QStringLiteral("Entité") : QStringLiteral("Association"));
    auto* layout = new QVBoxLayout(this);

    auto* nom = new QGroupBox(QStringLiteral("Nom"), this);
    auto* nomLayout = new QGridLayout(nom);
    m_editNom = new QLineEdit(nom);
    m_editNom->setObjectName(QStringLiteral("nom"));
    m_editNom->setAccessibleName(QStringLiteral("Nom"));
    m_labelNomLogique = new QLabel(QStringLiteral("Nom logique :"), nom);
    m_labelNomLogique->setObjectName(QStringLiteral("labelNomLogique"));
    m_editNomLogique = new CNomLogiqueEdit(nom);
    m_editNomLogique->setObjectName(QStringLiteral("nomLogique"));
    m_editNomLogique->setAccessibleName(QStringLiteral("Nom logique"));
    nomLayout->addWidget(m_editNom, 0, 0, 1, 2);
    nomLayout->addWidget(m_labelNomLogique, 1, 0);
    nomLayout->addWidget(m_editNomLogique, 1, 1);
    if (entity) {
        m_checkModeleExterne = new QCheckBox(QStringLiteral("Classe d’entités appartenant à un modèle externe"), nom);
        m_checkModeleExterne->setObjectName(QStringLiteral("modeleExterne"));
        nomLayout->addWidget(m_checkModeleExterne, 2, 0, 1, 2);
    }
    layout->addWidget(nom);

    auto* rubriques = new QGroupBox(QStringLiteral("Rubriques"), this);
    auto* rubriquesLayout = new QHBoxLayout(rubriques);
    m_listeRubriques = new CListCtrlZizarir(rubriques);
    m_listeRubriques->setObjectName(QStringLiteral("rubriques"));
    m_listeRubriques->setAccessibleName(QStringLiteral("Rubriques"));
    m_listeRubriques->setMinimumWidth(480);
    rubriquesLayout->addWidget(m_listeRubriques, 1);
    auto* boutons = new QVBoxLayout;
    m_boutonAjouter = ListButton(rubriques, QStringLiteral("Ajouter"), QStringLiteral("ajouter"));
    m_boutonDupliquer = ListButton(rubriques, QStringLiteral("Dupliquer"), QStringLiteral("dupliquer"));
    m_boutonModifier = ListButton(rubriques, QStringLiteral("Modifier"), QStringLiteral("modifier"));
    m_boutonRenommer = ListButton(rubriques, QStringLiteral("Renommer"), QStringLiteral("renommer"));
    m_boutonSupprimer = ListButton(rubriques, QStringLiteral("Supprimer"), QStringLiteral("supprimer"));
    for (QPushButton* b : {m_boutonAjouter, m_boutonDupliquer, m_boutonModifier, m_boutonRenommer, m_boutonSupprimer})
        boutons->addWidget(b);
    auto* images = new QHBoxLayout;
    m_boutonHaut = PictureButton(rubriques, QStringLiteral("haut"), QStringLiteral("Monter"),
                                 style()->standardIcon(QStyle::SP_ArrowUp));
    m_boutonBas = PictureButton(rubriques, QStringLiteral("bas"), QStringLiteral("Descendre"),
                                style()->standardIcon(QStyle::SP_ArrowDown));
    images->addWidget(m_boutonHaut);
    images->addWidget(m_boutonBas);
    if (entity) {
        m_boutonCle = PictureButton(rubriques, QStringLiteral("cle"), QStringLiteral("Identifiant"), KeyIcon(false));
        m_boutonCleAuto = PictureButton(rubriques, QStringLiteral("cleAuto"), QStringLiteral("Identifiant automatique"),
                                        KeyIcon(true));
        images->addWidget(m_boutonCle);
        images->addWidget(m_boutonCleAuto);
    } else {
        m_boutonTransformer = PictureButton(rubriques, QStringLiteral("transformer"),
                                            QStringLiteral("Transformer l’association en entité"), TransformIcon());
        images->addWidget(m_boutonTransformer);
    }
    boutons->addLayout(images);
    if (!entity) {
        m_iconeInformation = new QLabel(rubriques);
        m_iconeInformation->setObjectName(QStringLiteral("information"));
        m_iconeInformation->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
        boutons->addWidget(m_iconeInformation);
    }
    boutons->addStretch(1);
    rubriquesLayout->addLayout(boutons);
    layout->addWidget(rubriques, 1);

    auto* commentaire = new QGroupBox(QStringLiteral("Commentaire"), this);
    auto* commentaireLayout = new QVBoxLayout(commentaire);
    m_editCommentaire = new QPlainTextEdit(commentaire);
    m_editCommentaire->setObjectName(QStringLiteral("commentaire"));
    m_editCommentaire->setAccessibleName(QStringLiteral("Commentaire"));
    m_editCommentaire->setMaximumHeight(70);
    commentaireLayout->addWidget(m_editCommentaire);
    layout->addWidget(commentaire);

    m_groupeGeneration = new QGroupBox(QStringLiteral("Génération MLD"), this);
    m_groupeGeneration->setObjectName(QStringLiteral("generationMld"));
    auto* generationLayout = new QVBoxLayout(m_groupeGeneration);
    if (entity) {
        m_checkFictive = new QCheckBox(
            QStringLiteral("Classe d’entités fictive (ne pas générer de table pour cette classe dans le MLD)"), m_groupeGeneration);
        m_checkFictive->setObjectName(QStringLiteral("fictive"));
        generationLayout->addWidget(m_checkFictive);
    } else {
        m_checkTableCorrespondance =
            new QCheckBox(QStringLiteral("Générer une table de correspondance dans le MLD"), m_groupeGeneration);
        m_checkTableCorrespondance->setObjectName(QStringLiteral("tableCorrespondance"));
        generationLayout->addWidget(m_checkTableCorrespondance);
    }
    layout->addWidget(m_groupeGeneration);

    auto* bas = new QHBoxLayout;
    // The base class created these two buttons; here they only get their place in the layout.
    bas->addWidget(m_boutonCouleur);
    bas->addWidget(m_boutonUrbanisation);
    bas->addStretch(1);
    bas->addWidget(MakeOkCancelButtons(this));
    layout->addLayout(bas);

    // textChanged also fires when the program sets the text, so these signals go through Changed,
    // which ignores them while the fields are being written.
    connect(m_editNom, &QLineEdit::textChanged, this, [this] { Changed(); });
    connect(m_editNomLogique, &QLineEdit::textChanged, this, [this] { Changed(); });
    connect(m_editCommentaire, &QPlainTextEdit::textChanged, this, [this] { Changed(); });
    // clicked, unlike toggled, fires only on a user action, so filling the box from the members
    // does not come back here.
    if (m_checkFictive)
        connect(m_checkFictive, &QCheckBox::clicked, this, [this] { Changed(); });
    if (m_checkTableCorrespondance)
        connect(m_checkTableCorrespondance, &QCheckBox::clicked, this, [this] { Changed(); });
    // This box has its own handler because unticking it also rewrites the logical name.
    if (m_checkModeleExterne)
        connect(m_checkModeleExterne, &QCheckBox::clicked, this, [this] { OnModeleExterne(); });
    connect(m_boutonAjouter, &QPushButton::clicked, this, &CEntiteRelationDlg::OnAjouter);
    connect(m_boutonDupliquer, &QPushButton::clicked, this, &CEntiteRelationDlg::OnDupliquer);
    connect(m_boutonModifier, &QPushButton::clicked, this, &CEntiteRelationDlg::OnModifier);
    connect(m_boutonRenommer, &QPushButton::clicked, this, &CEntiteRelationDlg::OnRenommer);
    connect(m_boutonSupprimer, &QPushButton::clicked, this, &CEntiteRelationDlg::OnSupprimer);
    connect(m_boutonHaut, &QToolButton::clicked, this, &CEntiteRelationDlg::OnHaut);
    connect(m_boutonBas, &QToolButton::clicked, this, &CEntiteRelationDlg::OnBas);
    if (m_boutonCle)
        connect(m_boutonCle, &QToolButton::clicked, this, &CEntiteRelationDlg::OnCle);
    if (m_boutonCleAuto)
        connect(m_boutonCleAuto, &QToolButton::clicked, this, &CEntiteRelationDlg::OnCleAuto);
    if (m_boutonTransformer)
        connect(m_boutonTransformer, &QToolButton::clicked, this, &CEntiteRelationDlg::OnTransformer);
    // The list changed on its own, without a field to read, so refreshing the display is enough.
    connect(m_listeRubriques, &CListCtrlZizarir::listChanged, this, [this] { UpdatePreview(); });
    // The reorder buttons follow the selection however it moves.
    connect(m_listeRubriques, &QTreeWidget::itemSelectionChanged, this, [this] { UpdatePreview(); });
    connect(m_listeRubriques, &CListCtrlZizarir::listDoubleClicked, this, &CEntiteRelationDlg::OnModifier);
}

CEntiteRelationDlg::~CEntiteRelationDlg() = default;

CEntiteDlg::CEntiteDlg(ViewContext* view, CDrawObj* element, const CUnParametre* attributeToOpen, QWidget* parent)
    : CEntiteRelationDlg(view, element, attributeToOpen, DrawType::Entite, true, parent)
{
}

CRelationDlg::CRelationDlg(ViewContext* view, CDrawObj* element, const CUnParametre* attributeToOpen, QWidget* parent)
    : CEntiteRelationDlg(view, element, attributeToOpen, DrawType::Relation, false, parent)
{
}

// Applies the document's naming settings to a name; without a document the name comes back
// unchanged.
QString CEntiteRelationDlg::SqlName(const QString& name, int suffix) const
{
    CZizarirDoc* doc = Document();
    if (!doc)
        return name;
    const ModelSettings& s = doc->m_settings;
    return MakeSqlName(name, s.TypologieNomLogique, s.SuppressionAccents, suffix, s.GetCaracteresMasquage());
}

// Derives what the dialog may offer from the element's links: for an association, whether it can
// carry attributes or a correspondence table; for an entity, whether it can be fictitious. An
// element that does not match the dialog's kind leaves the defaults.
void CEntiteRelationDlg::LoadFromSelection()
{
    if (auto* relation = dynamic_cast<CDrawRelation*>(m_pObjet); relation && !m_bEntite) {
        m_bTableCorrespondancePossible = false;
        m_bTableCorrespondance = false;
        bool patte11 = false;
        ObjectList legs;
        relation->GetLiens(legs);
        for (CDrawObj* leg : legs) {
            // The cardinality is read from the body text of the leg's last segment; a leg without
            // one counts as 0,1.
            CDrawObj* last = LastSegment(leg);
            CDrawTexte* body = last ? last->GetBodyText() : nullptr;
            const CUnParametre* item = body ? FirstItemOfKind(body->lstParametres, PARAM_CARDINALITE) : nullptr;
            const int code = item ? item->nCardinalite : CARD_0_1;
            if (code == CARD_0_1) {
                m_bToutesPattesN = false;
                m_bTableCorrespondancePossible = true;
            } else if (code == CARD_1_1) {
                m_bToutesPattesN = false;
                patte11 = true;
            }
        }
        // Tested after the loop so that the order of the legs does not matter: a single 1,1 leg
        // rules the table out even when another leg is 0,1. Legs 0,1 and 0,n allow it; legs 0,1
        // and 1,1 do not.
        if (patte11)
            m_bTableCorrespondancePossible = false;
        // A stored choice counts only while the legs still permit the table, and OK writes the
        // reduced value back.
        m_bTableCorrespondance = relation->bTableCorrespondance != 0 && m_bTableCorrespondancePossible;
    } else if (auto* entite = dynamic_cast<CDrawEntite*>(m_pObjet); entite && m_bEntite) {
        m_bPeutEtreFictive = entite->CanBeFictive();
        m_bFictive = entite->m_bFictive != 0;
        m_bModeleExterne = entite->m_bModeleExterne != 0;
        ObjectList legs;
        entite->GetLiensAssociation(legs);
        // An entity with no association leg may be offered as fictitious even when not all its
        // attributes are identifiers.
        m_bSansPatte = legs.isEmpty();
    }
}

void CEntiteRelationDlg::InitControls()
{
    // Refill refers to these pictures through kImageCle and kImageCoche, so their order here must
    // match those constants.
    m_listeRubriques->SetUp({KeyIcon(false), TickIcon()});
    QStringList colonnes = kColonnesEntite;
    if (!m_bEntite)
        colonnes.removeFirst();
    m_listeRubriques->setColumnCount(int(colonnes.size()));
    m_listeRubriques->setHeaderLabels(colonnes);
    // A stretched last section would no longer have its stored width, and StoreColumnWidths would
    // save the stretched one.
    m_listeRubriques->header()->setStretchLastSection(false);
    if (CZizarirDoc* doc = Document()) {
        const int first = m_bEntite ? kPremiereLargeurEntite : kPremiereLargeurRelation;
        for (int c = 0; c < colonnes.size(); ++c)
            m_listeRubriques->header()->resizeSection(c, doc->m_settings.GetLargeurColonne(first + c));
    }
    // The list opens wide enough for all its columns, its scroll bar included, as long as
    // that fits a small screen.
    const int columns = m_listeRubriques->header()->length();
    const int frame = 2 * m_listeRubriques->frameWidth() + m_listeRubriques->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    // Columns and frame totalling 400 still give 480, and 1100 gives 900, beyond which the list
    // scrolls.
    m_listeRubriques->setMinimumWidth(std::clamp(columns + frame, 480, 900));
    Refill();
}

// An entity can always carry attributes. An association can when no leg is 0,1 or 1,1, or when it
// may generate a correspondence table and the user has asked for it.
bool CEntiteRelationDlg::AttributesAllowed() const
{
    return m_bEntite || m_bToutesPattesN || (m_bTableCorrespondancePossible && m_bTableCorrespondance);
}

// Lets user edits through and drops the signals fired while DoDataExchange writes the fields.
void CEntiteRelationDlg::Changed()
{
    if (!m_bEcriture)
        OnValuesChanged();
}

bool CEntiteRelationDlg::DoDataExchange(bool save)
{
    // Writing the fields fires their change signals: those must not read the fields back
    // before all of them hold the values.
    const bool ecriture = m_bEcriture;
    // The previous state is put back at the end rather than false, so an exchange nested in
    // another does not lift the outer one's guard.
    m_bEcriture = !save;
    ExchangeText(save, m_editNom, m_texteForme[TexteTitre].strTexte);
    if (save) {
        m_strNomLogique = m_editNomLogique->text();
    } else if (m_editNomLogique->text() != m_strNomLogique) {
        // Set only when different, because setText moves the cursor to the end, which would
        // disturb someone typing.
        m_editNomLogique->setText(m_strNomLogique);
    }
    if (save) {
        m_texteForme[TexteCommentaire].strTexte = ToCrLfLineEnds(m_editCommentaire->toPlainText());
    } else {
        // The member keeps CR LF and the editor LF, so the comparison is made in LF form;
        // otherwise any text of several lines would look changed and be set again.
        const QString shown = ToLfLineEnds(m_texteForme[TexteCommentaire].strTexte);
        if (m_editCommentaire->toPlainText() != shown)
            m_editCommentaire->setPlainText(shown);
    }
    if (m_bEntite) {
        ExchangeCheck(save, m_checkFictive, m_bFictive);
        ExchangeCheck(save, m_checkModeleExterne, m_bModeleExterne);
    } else {
        ExchangeCheck(save, m_checkTableCorrespondance, m_bTableCorrespondance);
    }
    m_bEcriture = ecriture;
    // No field here can hold an invalid value, so reading never fails; the checks are left to
    // Validate.
    return true;
}

// Recomputes from the members, the list and its selection everything that can be shown or enabled.
// It reads no field, so after an edit DoDataExchange(true) must have run first, as OnValuesChanged
// does.
void CEntiteRelationDlg::UpdatePreview()
{
    CDlgTexteForme::UpdatePreview();
    const bool permis = AttributesAllowed();
    const int count = int(Rubriques().size());
    const int index = SelectedIndex();
    // With three attributes, index 0 can only go down, index 2 only up, and index 1 both ways; no
    // selection (-1) disables both buttons.
    m_boutonHaut->setEnabled(count > 1 && index > 0);
    m_boutonBas->setEnabled(count > 1 && index >= 0 && index < count - 1);
    m_labelNomLogique->setVisible(permis);
    m_editNomLogique->setVisible(permis);
    m_boutonAjouter->setEnabled(permis);
    for (QPushButton* b : {m_boutonDupliquer, m_boutonModifier, m_boutonRenommer, m_boutonSupprimer})
        b->setEnabled(permis && count > 0);
    if (m_iconeInformation) {
        m_iconeInformation->setVisible(!permis);
        if (!permis)
            InfoBulle().AddTool(
                QStringLiteral("Seules les associations générant une table de correspondance peuvent être porteuses de rubriques"),
                QStringLiteral("Information"), m_iconeInformation);
    }
    if (m_bEntite) {
        bool identifiant = false;
        for (const CUnParametre* p : Rubriques())
            identifiant = identifiant || p->bIdentifiant;
        m_boutonCle->setEnabled(count > 0);
        // The automatic key is offered only while no attribute is an identifier yet.
        m_boutonCleAuto->setVisible(!identifiant);
        // The element must permit it, and either all its attributes are identifiers or it has no
        // association leg.
        const bool fictive = m_bPeutEtreFictive && (m_bTousIdentifiants || m_bSansPatte);
        m_groupeGeneration->setVisible(fictive);
        m_checkFictive->setVisible(fictive);
        // Belonging to an external model only makes sense with a logical name of its own;
        // ApplyToSelection clears the flag on the same condition.
        m_checkModeleExterne->setVisible(!TrimSpaces(m_strNomLogique).isEmpty());
    } else {
        m_groupeGeneration->setVisible(m_bTableCorrespondancePossible);
        m_checkTableCorrespondance->setVisible(m_bTableCorrespondancePossible);
        // Attributes need the table: the choice is locked while there are some.
        m_checkTableCorrespondance->setEnabled(!(m_bTableCorrespondance && count > 0));
        m_boutonTransformer->setVisible(permis);
    }
    // Shown as the cue of the logical name field: the name that results from the title when that
    // field is left blank.
    m_strNomLogiqueCalcule = SqlName(m_texteForme[TexteTitre].strTexte, 1);
    m_editNomLogique->SetCue(m_strNomLogiqueCalcule);
}

// Once the box is unticked, the logical name is put through the document's naming rules again. The
// fields are read before the change and written after it, so that the final OnValuesChanged does
// not read the old name back.
void CEntiteRelationDlg::OnModeleExterne()
{
    DoDataExchange(true);
    if (!m_bModeleExterne)
        m_strNomLogique = SqlName(m_strNomLogique, 1);
    DoDataExchange(false);
    OnValuesChanged();
}

// Refuses an empty entity name, a logical name already borne by another element, duplicate
// attribute names and a reserved SQL word. An association may have no name, and without a document
// nothing is checked.
bool CEntiteRelationDlg::Validate()
{
    CZizarirDoc* doc = Document();
    if (!doc)
        return true;
    if (m_bEntite && TrimSpaces(m_texteForme[TexteTitre].strTexte).isEmpty()) {
        ShowMessage(QStringLiteral("Le nom doit être renseigné."));
        m_editNom->setFocus();
        return false;
    }
    bool valide = true;
    // A blank logical name falls back on the title, so the name compared is the one the element
    // will really bear.
    const QString nomLogique = TrimSpaces(m_strNomLogique).isEmpty() ? m_texteForme[TexteTitre].strTexte : m_strNomLogique;
    const QString nomSql = TrimRightSpaces(ToLowerCase(SqlName(nomLogique, 1)));
    for (CDrawObj* objet : doc->m_objets) {
        if (!(objet->GetType() & kTypesNommes))
            continue;
        CDrawObj* last = LastSegment(objet);
        // Every segment of a chain is in the document's list, so the edited element is skipped by
        // comparing the ends of the chains and not only the pointers; otherwise it would clash
        // with itself.
        if (!last || last == m_pObjet || LastSegment(m_pObjet) == last)
            continue;
        if (IsLowerCasedTrimmedRight(last->GetLogicalTitle(1), nomSql)) {
            ShowMessage(FormatNomDejaExistant(m_nCategorie, last->GetType()));
            valide = false;
            break;
        }
    }
    if (valide) {
        // Compares the names the columns would bear, with the same fallback as above, without
        // regard to case or outer spaces: logical names "Code" and "CODE " both become "code" and
        // are refused.
        QStringList noms;
        for (const CUnParametre* p : Rubriques()) {
            const QString nom = TrimSpaces(p->strNomLogique).isEmpty() ? SqlName(p->strNom, 1) : p->strNomLogique;
            noms.append(ToLowerCase(nom).trimmed());
        }
        for (int i = 0; i < noms.size() && valide; ++i) {
            // The search starts after i, so it finds only a later twin and gives -1 when there is
            // none; the loop condition stops it after the first message.
            if (noms.indexOf(noms[i], i + 1) > i) {
                ShowMessage(QStringLiteral("Il existe des doublons dans les rubriques."));
                valide = false;
            }
        }
    }
    // A name belonging to an external model is exempt from the reserved word check.
    if (!m_bModeleExterne) {
        const QString sql = SqlName(m_strNomLogique, 0);
        if (IsSqlReservedWord(sql)) {
            ShowMessage(ToUpperCase(sql) + QStringLiteral(" est un mot réservé SQL."));
            valide = false;
        }
    }
    if (!valide)
        m_editNom->setFocus();
    return valide;
}

void CEntiteRelationDlg::ApplyToSelection()
{
    // The box is hidden once the logical name is blank, so a tick left from before must not reach
    // the element.
    if (TrimSpaces(m_strNomLogique).isEmpty())
        m_bModeleExterne = false;
    if (auto* entite = dynamic_cast<CDrawEntite*>(m_pObjet); entite && m_bEntite) {
        entite->m_bFictive = m_bFictive ? 1 : 0;
        entite->m_bModeleExterne = m_bModeleExterne ? 1 : 0;
    } else if (auto* relation = dynamic_cast<CDrawRelation*>(m_pObjet); relation && !m_bEntite) {
        relation->bTableCorrespondance = m_bTableCorrespondance ? 1 : 0;
    }
}

// Runs on OK and on Cancel alike: the widths are display settings, not part of the element's edit.
void CEntiteRelationDlg::StoreColumnWidths()
{
    CZizarirDoc* doc = Document();
    if (!doc)
        return;
    const int first = m_bEntite ? kPremiereLargeurEntite : kPremiereLargeurRelation;
    for (int c = 0; c < m_listeRubriques->columnCount(); ++c)
        doc->m_settings.SetLargeurColonne(first + c, m_listeRubriques->header()->sectionSize(c));
    // The association has five columns, at 6 to 10, so the sixth place of its block, 11, is set to
    // 0.
    if (!m_bEntite)
        doc->m_settings.SetLargeurColonne(first + m_listeRubriques->columnCount(), 0);
}

void CEntiteRelationDlg::OnTransformer()
{
    // Raised before accept() because the runner reads it through TransformRequested once the
    // dialog has closed; the conversion itself is left to the caller.
    m_bTransformer = true;
    accept();
    // A value refused by the checks keeps the dialog open and the association as it is.
    if (result() != QDialog::Accepted)
        m_bTransformer = false;
}

void CEntiteRelationDlg::accept()
{
    StoreColumnWidths();
    CDlgTexteForme::accept();
}

void CEntiteRelationDlg::reject()
{
    StoreColumnWidths();
    CDlgTexteForme::reject();
}

// ---- Runners ---------------------------------------------------------------------------------

namespace {

// Gives the element's own attribute, or null for a row of -1, one past the end, or an element
// without a body text. The dialog then opens on no particular attribute.
const CUnParametre* AttributeAtRow(CDrawObj* element, int row)
{
    CDrawTexte* body = element ? element->GetBodyText() : nullptr;
    if (!body || row < 0 || row >= body->lstParametres.size())
        return nullptr;
    return body->lstParametres[row];
}

// Shared by both kinds of dialog, which live only for the call. The transform request is reported
// only when the caller gave a place for it, and is false after a Cancel.
template <class Dialog>
bool RunDialog(const ElementDialogRequest& request, CDrawObj* element, bool* transform = nullptr)
{
    Dialog dialog(request.view, element, AttributeAtRow(element, request.attributeRow), DialogParent(request));
    const bool accepted = dialog.Run() == QDialog::Accepted;
    if (transform)
        *transform = accepted && dialog.TransformRequested();
    return accepted;
}

} // namespace

// Ties each DrawType to its runner. Calling it again simply replaces the same entries.
void RegisterEntityDialogs()
{
    RegisterElementDialog(DrawType::Entite, [](const ElementDialogRequest& r) {
        return RunDialog<CEntiteDlg>(r, r.element);
    });
    RegisterElementDialog(DrawType::Relation, [](const ElementDialogRequest& r) {
        return RunDialog<CRelationDlg>(r, r.element, r.transform);
    });
    // A UML class stands for the association that owns it, and only where it is drawn as
    // a class: in the UML presentation.
    RegisterElementDialog(DrawType::EntiteUML, [](const ElementDialogRequest& r) {
        // False here means no dialog was opened, which the caller cannot tell from a Cancel.
        if (!r.view || !r.view->m_bUML)
            return false;
        CDrawObj* owner = r.element ? r.element->m_pProprietaire : nullptr;
        if (!owner || !(owner->GetType() & DrawType::Relation))
            return false;
        // The owner is passed in place of the class, so the attribute row is looked up in the
        // association's body text and the association is what gets edited.
        return RunDialog<CRelationDlg>(r, owner, r.transform);
    });
}
