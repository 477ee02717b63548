/*
 * Builds the text block's dialog and carries its values in stages: the element's fields are loaded
 * into members, the members are exchanged with the widgets in either direction, and applying
 * writes them to the element and to the document settings. Edits of the text, boxes, radio buttons
 * and numbers call OnValuesChanged of the base class. Ticking a "Par défaut" box hides the field
 * it governs. Alignments are held as choices 0 to 2 in the members and become stored codes only on
 * applying.
 */
#include "dialogs/titre_dlg.h"

#include <QDialogButtonBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/dialog_buttons.h"
#include "dialogs/urbanisation_button_zizarir.h"
#include "model/draw_kinds.h"
#include "model/services/view_context.h"
#include "model/zizarir_doc.h"
#include "platform/gdi_qt.h"
#include "platform/mul_div.h"
#include "shapes/draw_titre.h"
#include "widgets/font_colour_dialog.h"
#include "widgets/spin_button.h"

namespace {

// Stored codes of the horizontal (left, centred, right) and vertical (top, centred,
// bottom) alignments, by the dialog's choice 0, 1, 2.
constexpr int kCodesH[] = {0, 6, 2};
// Choice 2 is stored as 2 horizontally but as 8 vertically, so a code must be read and written
// with the same table.
constexpr int kCodesV[] = {0, 6, 8};

// Searches the table for a stored code and returns its index: with kCodesH, code 6 gives choice 1.
// A code missing from the table, such as 5, gives the caller's fallback, so a radio button can
// still be selected.
int ChoiceOf(int code, const int (&codes)[3], int fallback)
{
    for (int i = 0; i < 3; ++i) {
        if (codes[i] == code)
            return i;
    }
    return fallback;
}

// A choice outside 0 to 2 gives code 0, the same as left or top, instead of reading past the
// table.
int CodeOf(int choice, const int (&codes)[3])
{
    return choice >= 0 && choice < 3 ? codes[choice] : 0;
}

} // namespace

CTitreDlg::CTitreDlg(ViewContext* view, CDrawObj* element, QWidget* parent)
    : CDlgTexteForme(view, element, DrawType::Titre, parent)
{
    m_bUrbanisation = true;
    setWindowTitle(QStringLiteral("Texte"));
    auto* layout = new QVBoxLayout(this);

    m_editTexte = new QPlainTextEdit(this);
    m_editTexte->setObjectName(QStringLiteral("texte"));
    m_editTexte->setAccessibleName(QStringLiteral("Texte"));
    layout->addWidget(m_editTexte);
    // textChanged also fires when code fills the edit, so it is ignored until m_bInitialise is
    // set.
    connect(m_editTexte, &QPlainTextEdit::textChanged, this, [this] {
        if (m_bInitialise)
            OnValuesChanged();
    });

    auto* police = new QHBoxLayout;
    m_checkPoliceDefaut = AddCheck(QStringLiteral("Police par défaut : "), QStringLiteral("policeDefaut"));
    m_boutonPolice = new QPushButton(QStringLiteral("Police"), this);
    m_boutonPolice->setObjectName(QStringLiteral("boutonPolice"));
    connect(m_boutonPolice, &QPushButton::clicked, this, &CDlgTexteForme::OnFont);
    m_labelPolice = new QLabel(this);
    m_labelPolice->setObjectName(QStringLiteral("police"));
    police->addWidget(m_checkPoliceDefaut);
    police->addWidget(m_boutonPolice);
    police->addWidget(m_labelPolice, 1);
    layout->addLayout(police);

    auto* alignement = new QGroupBox(QStringLiteral("Alignement"), this);
    auto* alignGrid = new QGridLayout(alignement);
    // Adds one line of exclusive radio buttons. The button ids 0, 1, 2 follow the order of the
    // texts and are the choices that index kCodesH and kCodesV, so reordering the texts would
    // change what gets stored.
    const auto addRadios = [&](int row, const QString& label, const QStringList& texts, const QString& name) {
        auto* group = new QButtonGroup(this);
        alignGrid->addWidget(new QLabel(label, alignement), row, 0);
        for (int i = 0; i < texts.size(); ++i) {
            auto* radio = new QRadioButton(texts[i], alignement);
            radio->setObjectName(name + QString::number(i));
            group->addButton(radio, i);
            alignGrid->addWidget(radio, row, i + 1);
        }
        // idClicked comes from a click and not from setChecked, so DoDataExchange can select a
        // button without setting off another exchange.
        connect(group, &QButtonGroup::idClicked, this, [this] { OnValuesChanged(); });
        return group;
    };
    m_groupeHorizontal = addRadios(0, QStringLiteral("Horizontal :"),
                                   {QStringLiteral("Gauche"), QStringLiteral("Centré"), QStringLiteral("Droite")},
                                   QStringLiteral("horizontal"));
    m_groupeVertical = addRadios(1, QStringLiteral("Vertical :"),
                                 {QStringLiteral("Haut"), QStringLiteral("Centré"), QStringLiteral("Bas")},
                                 QStringLiteral("vertical"));
    layout->addWidget(alignement);

    const QString parDefaut = QStringLiteral("Par défaut");
    auto* contour = new QGroupBox(QStringLiteral("Contour"), this);
    auto* contourGrid = new QGridLayout(contour);
    const auto row = [](QGridLayout* grid, QWidget* owner, const QString& label, QWidget* check, QWidget* field) {
        // An empty QGridLayout already reports one row, so the first line lands in row 1 and row 0
        // stays empty; each later call then gets the next free row. Adding the check and field to
        // the grid also makes the group box their parent.
        const int r = grid->rowCount();
        grid->addWidget(new QLabel(label, owner), r, 0);
        grid->addWidget(check, r, 1);
        grid->addWidget(field, r, 2);
    };
    m_checkTraitAfficherDefaut = AddCheck(parDefaut, QStringLiteral("traitAfficherDefaut"));
    m_checkTraitAfficher = AddCheck(QStringLiteral("Afficher"), QStringLiteral("traitAfficher"));
    row(contourGrid, contour, QStringLiteral("Afficher :"), m_checkTraitAfficherDefaut, m_checkTraitAfficher);
    m_checkEpaisseurDefaut = AddCheck(parDefaut, QStringLiteral("epaisseurDefaut"));
    m_editEpaisseur = AddNumber(QStringLiteral("epaisseur"));
    row(contourGrid, contour, QStringLiteral("Epaisseur :"), m_checkEpaisseurDefaut, m_editEpaisseur);
    m_checkTraitDefaut = AddCheck(parDefaut, QStringLiteral("traitDefaut"));
    m_boutonTrait = new QPushButton(QStringLiteral("Couleur"), this);
    m_boutonTrait->setObjectName(QStringLiteral("couleurTrait"));
    connect(m_boutonTrait, &QPushButton::clicked, this, &CDlgTexteForme::OnColourPen);
    row(contourGrid, contour, QStringLiteral("Couleur :"), m_checkTraitDefaut, m_boutonTrait);
    m_checkArrondiDefaut = AddCheck(parDefaut, QStringLiteral("arrondiDefaut"));
    m_editArrondi = AddNumber(QStringLiteral("arrondi"));
    row(contourGrid, contour, QStringLiteral("Angles arrondis :"), m_checkArrondiDefaut, m_editArrondi);
    m_checkOmbreDefaut = AddCheck(parDefaut, QStringLiteral("ombreDefaut"));
    m_editOmbre = AddNumber(QStringLiteral("ombre"));
    row(contourGrid, contour, QStringLiteral("Epaisseur ombre :"), m_checkOmbreDefaut, m_editOmbre);
    m_checkCouleurOmbreDefaut = AddCheck(parDefaut, QStringLiteral("couleurOmbreDefaut"));
    m_boutonOmbre = new QPushButton(QStringLiteral("Couleur"), this);
    m_boutonOmbre->setObjectName(QStringLiteral("couleurOmbre"));
    // The shadow colour is a member of this class, so it is picked here, while the outline and
    // fill colours go through the base class's slots. A cancelled pick leaves the values
    // unexchanged.
    connect(m_boutonOmbre, &QPushButton::clicked, this, [this] {
        if (PickColour(m_couleurOmbre, this))
            OnValuesChanged();
    });
    row(contourGrid, contour, QStringLiteral("Couleur ombre :"), m_checkCouleurOmbreDefaut, m_boutonOmbre);
    layout->addWidget(contour);

    auto* fond = new QGroupBox(QStringLiteral("Fond"), this);
    auto* fondGrid = new QGridLayout(fond);
    m_checkFondAfficherDefaut = AddCheck(parDefaut, QStringLiteral("fondAfficherDefaut"));
    m_checkFondAfficher = AddCheck(QStringLiteral("Afficher"), QStringLiteral("fondAfficher"));
    row(fondGrid, fond, QStringLiteral("Afficher fond :"), m_checkFondAfficherDefaut, m_checkFondAfficher);
    m_checkFondDefaut = AddCheck(parDefaut, QStringLiteral("fondDefaut"));
    m_boutonFond = new QPushButton(QStringLiteral("Couleur"), this);
    m_boutonFond->setObjectName(QStringLiteral("couleurFond"));
    connect(m_boutonFond, &QPushButton::clicked, this, &CDlgTexteForme::OnColourFill);
    row(fondGrid, fond, QStringLiteral("Couleur fond :"), m_checkFondDefaut, m_boutonFond);
    layout->addWidget(fond);

    layout->addWidget(m_boutonUrbanisation);
    layout->addWidget(MakeOkCancelButtons(this));
}

// Uses clicked rather than toggled, so that setting a box from code while loading does not count
// as an edit by the user.
QCheckBox* CTitreDlg::AddCheck(const QString& text, const QString& name)
{
    auto* check = new QCheckBox(text, this);
    check->setObjectName(name);
    connect(check, &QCheckBox::clicked, this, [this] { OnValuesChanged(); });
    return check;
}

CSpinButtonCtrlZizarir* CTitreDlg::AddNumber(const QString& name)
{
    // Out-of-range values are brought back into range rather than refused.
    CSpinButtonCtrlZizarir* spin = CreateSpinButton(this, name, -999, 999);
    // Unlike a box's clicked signal, valueChanged also fires when code sets the number, hence the
    // test here and the signal blocker in DoDataExchange.
    connect(spin, &QSpinBox::valueChanged, this, [this] {
        if (m_bInitialise)
            OnValuesChanged();
    });
    return spin;
}

QString CTitreDlg::FontDescription(const LOGFONTW& font, int pixelsPerInch)
{
    QString text = faceNameOf(font);
    // A height of -13 at 96 pixels per inch gives 72 * 13 / 96 = 9.75, which MulDiv rounds to 10
    // points. A zero height or an unknown resolution leaves just the face name.
    if (font.lfHeight != 0 && pixelsPerInch > 0)
        text += QStringLiteral(" (%1)").arg(MulDiv(72, -font.lfHeight, pixelsPerInch));
    return text;
}

// Fills only the members; the widgets follow when DoDataExchange(false) runs. If the element is
// not a text block, the members keep their earlier values.
void CTitreDlg::LoadFromSelection()
{
    auto* titre = dynamic_cast<CDrawTitre*>(m_pObjet);
    if (!titre)
        return;
    // An unknown vertical code keeps the current choice, centred unless it has been changed, while
    // an unknown horizontal code always becomes centred.
    m_nAlignementVertical = ChoiceOf(titre->nAlignVertical, kCodesV, m_nAlignementVertical);
    m_nAlignement = ChoiceOf(titre->nAlignement, kCodesH, 1);
    m_nArrondi = titre->nArrondi;
    m_bArrondiDefaut = titre->bArrondiDefaut != 0;
    m_nEpaisseurTrait = titre->nEpaisseur;
    m_nEpaisseurOmbre = titre->nOmbre;
    m_couleurOmbre = titre->crOmbre;
    m_bEpaisseurDefaut = titre->bEpaisseurDefaut != 0;
    m_bOmbreDefaut = titre->bOmbreDefaut != 0;
    m_bCouleurOmbreDefaut = titre->bCouleurOmbreDefaut != 0;
}

// Copies widgets to members when save is true and members to widgets otherwise. The numbers come
// last, so when one is refused, the text, alignment and boxes before it have already been stored.
bool CTitreDlg::DoDataExchange(bool save)
{
    CTexteForme& forme = m_texteForme[TexteTitre];
    // When loading, the edit is refilled only if its text really differs, since replacing it would
    // lose the cursor position and undo history. The editor returns lines ending in \n, so a
    // stored "a\r\nb" is compared as "a\nb"; without that, any multi-line text would look changed.
    if (save || m_editTexte->toPlainText() != QString(forme.strTexte).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))) {
        const QSignalBlocker block(m_editTexte);
        ExchangeText(save, m_editTexte, forme.strTexte);
    }
    bool policeDefaut = forme.bPoliceDefaut != 0;
    ExchangeCheck(save, m_checkPoliceDefaut, policeDefaut);
    forme.bPoliceDefaut = policeDefaut ? 1 : 0;
    // Refreshed in both directions, so the label follows a newly chosen font. Without a view the
    // resolution is passed as 0 and the size is left out.
    m_labelPolice->setText(FontDescription(forme.lfPolice, m_pView ? m_pView->m_nDpi : 0));

    if (save) {
        // checkedId is -1 when no button of the group is selected; that becomes choice 0, left or
        // top.
        m_nAlignement = std::max(0, m_groupeHorizontal->checkedId());
        m_nAlignementVertical = std::max(0, m_groupeVertical->checkedId());
    } else {
        if (QAbstractButton* b = m_groupeHorizontal->button(m_nAlignement))
            b->setChecked(true);
        if (QAbstractButton* b = m_groupeVertical->button(m_nAlignementVertical))
            b->setChecked(true);
    }
    ExchangeCheck(save, m_checkTraitAfficherDefaut, m_bAfficherTraitDefaut);
    ExchangeCheck(save, m_checkTraitAfficher, m_bAfficherTrait);
    ExchangeCheck(save, m_checkEpaisseurDefaut, m_bEpaisseurDefaut);
    ExchangeCheck(save, m_checkTraitDefaut, m_bTraitDefaut);
    ExchangeCheck(save, m_checkArrondiDefaut, m_bArrondiDefaut);
    ExchangeCheck(save, m_checkOmbreDefaut, m_bOmbreDefaut);
    ExchangeCheck(save, m_checkCouleurOmbreDefaut, m_bCouleurOmbreDefaut);
    ExchangeCheck(save, m_checkFondAfficherDefaut, m_bAfficherFondDefaut);
    ExchangeCheck(save, m_checkFondAfficher, m_bAfficherFond);
    // A box ticked or unticked by the user counts as a choice of the colour flag.
    if (save) {
        m_bFondModifie = true;
        m_bFond2Modifie = true;
    }
    ExchangeCheck(save, m_checkFondDefaut, m_bFondDefaut);
    // Pairs each number field with the member it fills, so that all three share the same checks.
    for (auto [spin, value] : {std::pair{m_editEpaisseur, &m_nEpaisseurTrait}, std::pair{m_editArrondi, &m_nArrondi},
                               std::pair{m_editOmbre, &m_nEpaisseurOmbre}}) {
        if (save) {
            // Catches input that is not yet a number, such as an empty field or a lone minus sign.
            if (!spin->hasAcceptableInput())
                return Refuse(spin, QStringLiteral("Entrez un nombre entier."));
            *value = spin->value();
        } else if (spin->value() != *value) {
            // Loading must not raise valueChanged, which would start a new exchange while this one
            // is still running. The comparison before it also avoids disturbing a field the user
            // is typing in.
            const QSignalBlocker block(spin);
            spin->setValue(*value);
        }
    }
    return true;
}

// Shows a setting's own field only while its "Par défaut" box is unticked. It reads the members
// and not the widgets, so DoDataExchange(true) has to run first for a click to show.
void CTitreDlg::UpdatePreview()
{
    // No urbanisation tip for the text block: the base's is not called.
    const CTexteForme& forme = m_texteForme[TexteTitre];
    m_checkFondAfficher->setVisible(!m_bAfficherFondDefaut);
    m_checkTraitAfficher->setVisible(!m_bAfficherTraitDefaut);
    m_boutonFond->setVisible(!m_bFondDefaut);
    m_boutonTrait->setVisible(!m_bTraitDefaut);
    m_boutonPolice->setVisible(!forme.bPoliceDefaut);
    m_labelPolice->setVisible(!forme.bPoliceDefaut);
    m_editArrondi->setVisible(!m_bArrondiDefaut);
    // The thickness is limited here as well as on applying: a typed 12 becomes 5 in the member,
    // and the field shows it at the next loading exchange. Rounding and shadow wait for
    // ApplyToSelection.
    m_nEpaisseurTrait = std::clamp(m_nEpaisseurTrait, 1, 5);
    m_editEpaisseur->setVisible(!m_bEpaisseurDefaut);
    m_editOmbre->setVisible(!m_bOmbreDefaut);
    m_boutonOmbre->setVisible(!m_bCouleurOmbreDefaut);
}

void CTitreDlg::ApplyToSelection()
{
    // The number fields accept a far wider range than the model, so the real limits are set here,
    // before either the element or the settings receive a value: a rounding of 250 is stored as
    // 100 and a shadow of -3 as 0.
    m_nArrondi = std::clamp(m_nArrondi, 0, 100);
    m_nEpaisseurOmbre = std::clamp(m_nEpaisseurOmbre, 0, 20);
    m_nEpaisseurTrait = std::clamp(m_nEpaisseurTrait, 1, 5);
    if (auto* titre = dynamic_cast<CDrawTitre*>(m_pObjet)) {
        titre->nAlignVertical = std::int16_t(CodeOf(m_nAlignementVertical, kCodesV));
        titre->nAlignement = CodeOf(m_nAlignement, kCodesH);
        titre->nArrondi = m_nArrondi;
        titre->bArrondiDefaut = m_bArrondiDefaut;
        titre->nEpaisseur = m_nEpaisseurTrait;
        titre->nOmbre = m_nEpaisseurOmbre;
        titre->crOmbre = m_couleurOmbre;
        titre->bEpaisseurDefaut = m_bEpaisseurDefaut;
        titre->bOmbreDefaut = m_bOmbreDefaut;
        titre->bCouleurOmbreDefaut = m_bCouleurOmbreDefaut;
    }
    // The settings are written even when the element is not a text block, but need a document.
    // They take the same limited numbers and alignment codes as the element, so both must be
    // extended together when a setting is added.
    CZizarirDoc* doc = Document();
    if (!doc)
        return;
    ModelSettings& s = doc->m_settings;
    const CTexteForme& forme = m_texteForme[TexteTitre];
    s.TitrePoliceParDefaut = forme.bPoliceDefaut;
    s.TitrePolice = forme.lfPolice;
    s.TitreCouleurPolice = forme.couleur;
    s.TitreAlignementH = CodeOf(m_nAlignement, kCodesH);
    s.TitreAlignementV = CodeOf(m_nAlignementVertical, kCodesV);
    s.TitreContourParDefaut = m_bAfficherTraitDefaut;
    s.TitreAfficherContour = m_bAfficherTrait;
    s.TitreEpaisseurParDefaut = m_bEpaisseurDefaut;
    s.TitreEpaisseur = m_nEpaisseurTrait;
    s.TitreCouleurContourParDefaut = m_bTraitDefaut;
    s.TitreCouleurContour = m_couleurTrait;
    s.TitreArrondiParDefaut = m_bArrondiDefaut;
    s.TitreArrondi = m_nArrondi;
    s.TitreOmbreParDefaut = m_bOmbreDefaut;
    s.TitreEpaisseurOmbre = m_nEpaisseurOmbre;
    s.TitreCouleurOmbreParDefaut = m_bCouleurOmbreDefaut;
    s.TitreCouleurOmbre = m_couleurOmbre;
    s.TitreFondParDefaut = m_bAfficherFondDefaut;
    s.TitreAfficherFond = m_bAfficherFond;
    s.TitreCouleurFondParDefaut = m_bFondDefaut;
    s.TitreCouleurFond = m_couleurFond;
}
