/*
 * Builds one property dialog whose controls depend on the kind of shape, and moves values between
 * the shape, the dialog's members and the controls. Values are read from the element, or for lines
 * and arrows from the first element of its chain, then clamped and shown. Edits pass through a
 * refresh that reads the controls, adjusts visibility and writes corrected numbers back. Applying
 * stores the values in the element or in its whole chain, then records them as the document's
 * settings for that kind of shape. Controls a shape doesn't use are not created, so the shared
 * methods test for null.
 */
#include "dialogs/illustration_shape_dlg.h"

#include <QDialogButtonBox>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/dialog_buttons.h"
#include "dialogs/urbanisation_button_zizarir.h"
#include "model/draw_kinds.h"
#include "model/zizarir_doc.h"
#include "shapes/box_shape.h"
#include "shapes/draw_crayon.h"
#include "shapes/draw_image.h"
#include "shapes/draw_rectangle.h"
#include "shapes/draw_trait.h"
#include "shapes/illustration.h"
#include "widgets/combo_box_fleche.h"
#include "widgets/combo_box_style_trait.h"
#include "widgets/font_colour_dialog.h"
#include "widgets/spin_button.h"

namespace {

struct FormeInfo {
    int category;
    const char* caption;
};

// A free function, because the constructor calls it in its initializer list to give the base class
// its category, before the dialog's own members exist.
FormeInfo InfoOf(CIllustrationShapeDlg::Forme forme)
{
    using F = CIllustrationShapeDlg::Forme;
    // Image leaves the switch and takes the return below it, which also gives the function a
    // result on every path.
    switch (forme) {
    case F::Rectangle: return {DrawType::Rectangle, "Rectangle"};
    case F::Ellipse: return {DrawType::Ellipse, "Ellipse"};
    case F::Trait: return {DrawType::Trait, "Ligne"};
    case F::Fleche: return {DrawType::Fleche, "Flèche"};
    case F::Crayon: return {DrawType::Crayon, "Crayon"};
    case F::Image: break;
    }
    return {DrawType::Image, "Image"};
}

// Typed numbers outside the ranges are accepted, then brought back into range by the
// refresh, so that the field shows the value that will be applied.
constexpr int kSaisieMin = -999;
constexpr int kSaisieMax = 999;

} // namespace

CIllustrationShapeDlg::CIllustrationShapeDlg(ViewContext* view, CDrawObj* element, Forme forme, QWidget* parent)
    : CDlgTexteForme(view, element, InfoOf(forme).category, parent)
    , m_forme(forme)
{
    m_bUrbanisation = true;
    // The captions are narrow strings holding accented letters such as the one in "Flèche", hence
    // the explicit UTF-8 conversion.
    setWindowTitle(QString::fromUtf8(InfoOf(forme).caption));

    auto* layout = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    layout->addLayout(m_grid);
    // Decides most of the layout: closed shapes get the outline and fill switches and the shadow
    // controls, while the others get only line controls with different labels.
    const bool closed = HasSwitches();
    const bool plain = !closed; // line, arrow, pencil: the outline is "the line"

    if (closed) {
        m_checkContour = new QCheckBox(QStringLiteral("Afficher le contour :"), this);
        m_checkContour->setObjectName(QStringLiteral("contour"));
        // Right-to-left layout puts the box after its text, in line with the labels that stand
        // before their fields.
        m_checkContour->setLayoutDirection(Qt::RightToLeft);
        m_grid->addWidget(m_checkContour, m_grid->rowCount(), 0, 1, 2, Qt::AlignLeft);
        connect(m_checkContour, &QCheckBox::clicked, this, &CIllustrationShapeDlg::OnRefresh);
    }
    m_editEpaisseur = AddNumber(plain ? QStringLiteral("Epaisseur du trait :") : QStringLiteral("Epaisseur :"),
                                QStringLiteral("epaisseur"), &m_labelEpaisseur);
    {
        const int row = m_grid->rowCount();
        m_labelStyle = new QLabel(plain ? QStringLiteral("Style du trait :") : QStringLiteral("Style :"), this);
        m_comboStyle = new CComboBoxStyleTrait(this);
        m_comboStyle->setObjectName(QStringLiteral("style"));
        // Five items, matching the 0 to 4 range that ClampValues keeps for the style; the two must
        // change together.
        m_comboStyle->FillItems(5);
        m_grid->addWidget(m_labelStyle, row, 0);
        m_grid->addWidget(m_comboStyle, row, 1);
        connect(m_comboStyle, &QComboBox::currentIndexChanged, this, [this](int index) {
            // Qt reports -1 when a combo has no current item, and changes made before
            // initialisation ends are not the user's. Either would overwrite the loaded style.
            if (index < 0 || !m_bInitialise)
                return;
            m_nStyleTrait = index;
            UpdatePreview();
        });
    }
    if (forme == Forme::Rectangle)
        m_editArrondi = AddNumber(QStringLiteral("Angles arrondis :"), QStringLiteral("arrondi"), &m_labelArrondi);
    {
        const int row = m_grid->rowCount();
        m_labelCouleurTrait = new QLabel(plain ? QStringLiteral("Couleur :") : QStringLiteral("Couleur du contour :"), this);
        m_boutonTrait = new QPushButton(QStringLiteral("Couleur"), this);
        m_boutonTrait->setObjectName(QStringLiteral("couleurTrait"));
        m_grid->addWidget(m_labelCouleurTrait, row, 0);
        m_grid->addWidget(m_boutonTrait, row, 1);
        connect(m_boutonTrait, &QPushButton::clicked, this, &CDlgTexteForme::OnColourPen);
    }
    if (closed) {
        m_checkFond = new QCheckBox(QStringLiteral("Afficher le fond :"), this);
        m_checkFond->setObjectName(QStringLiteral("fond"));
        m_checkFond->setLayoutDirection(Qt::RightToLeft);
        m_grid->addWidget(m_checkFond, m_grid->rowCount(), 0, 1, 2, Qt::AlignLeft);
        connect(m_checkFond, &QCheckBox::clicked, this, &CIllustrationShapeDlg::OnRefresh);

        int row = m_grid->rowCount();
        m_labelCouleurFond = new QLabel(QStringLiteral("Couleur du fond :"), this);
        m_boutonFond = new QPushButton(QStringLiteral("Couleur"), this);
        m_boutonFond->setObjectName(QStringLiteral("couleurFond"));
        m_grid->addWidget(m_labelCouleurFond, row, 0);
        m_grid->addWidget(m_boutonFond, row, 1);
        connect(m_boutonFond, &QPushButton::clicked, this, &CDlgTexteForme::OnColourFill);

        m_editOmbre = AddNumber(QStringLiteral("Epaisseur de l'ombre :"), QStringLiteral("ombre"), &m_labelOmbre);
        row = m_grid->rowCount();
        m_labelCouleurOmbre = new QLabel(QStringLiteral("Couleur de l'ombre :"), this);
        m_boutonOmbre = new QPushButton(QStringLiteral("Couleur"), this);
        m_boutonOmbre->setObjectName(QStringLiteral("couleurOmbre"));
        m_grid->addWidget(m_labelCouleurOmbre, row, 0);
        m_grid->addWidget(m_boutonOmbre, row, 1);
        // The shadow colour has its own handler, where outline and fill go to the base class. A
        // picker that returns false leaves the refresh undone.
        connect(m_boutonOmbre, &QPushButton::clicked, this, [this] {
            if (PickColour(m_couleurOmbre, this))
                OnValuesChanged();
        });
    }
    if (forme == Forme::Fleche) {
        const int row = m_grid->rowCount();
        m_labelTaille = new QLabel(QStringLiteral("Taille de la flèche :"), this);
        m_comboFleche = new CComboBoxFleche(this);
        m_comboFleche->setObjectName(QStringLiteral("taille"));
        m_comboFleche->FillItems(3);
        m_grid->addWidget(m_labelTaille, row, 0);
        m_grid->addWidget(m_comboFleche, row, 1);
        // Only records the size: in this class's UpdatePreview it sets nothing but this combo's
        // own index. Style changes do call UpdatePreview, as the arrow heads are drawn with the
        // chosen style.
        connect(m_comboFleche, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index >= 0 && m_bInitialise)
                m_nTailleFleche = index;
        });
        m_editForme = AddNumber(QStringLiteral("Forme de la flèche :"), QStringLiteral("forme"), &m_labelForme);
        // With the 0 to 50 range of ClampValues, ten steps go from one end to the other.
        m_editForme->setSingleStep(5);
    }
    if (forme == Forme::Trait || forme == Forme::Fleche) {
        m_checkLissage = new QCheckBox(QStringLiteral("Lissage cassure :"), this);
        m_checkLissage->setObjectName(QStringLiteral("lissage"));
        m_checkLissage->setLayoutDirection(Qt::RightToLeft);
        m_grid->addWidget(m_checkLissage, m_grid->rowCount(), 0, 1, 2, Qt::AlignLeft);
        connect(m_checkLissage, &QCheckBox::clicked, this, &CIllustrationShapeDlg::OnRefresh);
    }
    layout->addWidget(m_boutonUrbanisation);
    layout->addWidget(MakeOkCancelButtons(this));
}

// True for the shapes that have an outline and a fill to switch on or off. The constructor and
// UpdatePreview both rely on it, so a new kind of closed shape must be added here.
bool CIllustrationShapeDlg::HasSwitches() const
{
    return m_forme == Forme::Rectangle || m_forme == Forme::Ellipse || m_forme == Forme::Image;
}

// Adds a labelled number field on a new row. The label goes back through labelOut so that
// UpdatePreview can hide it together with its field.
CSpinButtonCtrlZizarir* CIllustrationShapeDlg::AddNumber(const QString& label, const QString& name, QLabel** labelOut)
{
    // Read once before adding anything: the first addWidget enlarges the grid, so a second
    // rowCount() would put the field one row below its label.
    const int row = m_grid->rowCount();
    *labelOut = new QLabel(label, this);
    CSpinButtonCtrlZizarir* spin = CreateSpinButton(this, name, kSaisieMin, kSaisieMax);
    m_grid->addWidget(*labelOut, row, 0);
    m_grid->addWidget(spin, row, 1);
    connect(spin, &QSpinBox::valueChanged, this, &CIllustrationShapeDlg::OnRefresh);
    return spin;
}

// Returns the linked elements in order from the first, whichever one was selected. With A, B, C
// linked and C selected, it walks back to A, then forward to collect A, B, C. Without an element
// the result is empty.
std::vector<CDrawObj*> CIllustrationShapeDlg::ChainFromFirst() const
{
    std::vector<CDrawObj*> chain;
    if (!m_pObjet)
        return chain;
    QSet<CDrawObj*> seen;
    CDrawObj* first = m_pObjet;
    seen.insert(first);
    // The set of visited elements ends the walk on a closed ring. In a ring A, B, C entered at B,
    // it goes back to A, then C, and stops there because C's predecessor B was seen.
    while (first->m_pPrecedent && !seen.contains(first->m_pPrecedent)) {
        first = first->m_pPrecedent;
        seen.insert(first);
    }
    // The forward walk needs an empty set: the start is already in it from the walk back, so the
    // loop would end at once and return nothing.
    seen.clear();
    for (CDrawObj* e = first; e && !seen.contains(e); e = e->m_pSuivant) {
        seen.insert(e);
        chain.push_back(e);
    }
    return chain;
}

// Copies the element's values into the members without touching a control. A cast that fails
// leaves the members as they were.
void CIllustrationShapeDlg::LoadFromSelection()
{
    switch (m_forme) {
    case Forme::Rectangle:
    case Forme::Ellipse:
        if (auto* box = dynamic_cast<COutlinedBox*>(m_pObjet)) {
            m_nEpaisseurTrait = box->nEpaisseur;
            m_nStyleTrait = box->nStyle;
            m_nEpaisseurOmbre = box->nOmbre;
            m_couleurOmbre = box->crOmbre;
        }
        if (auto* rectangle = dynamic_cast<CDrawRectangle*>(m_pObjet))
            m_nArrondi = rectangle->nArrondi;
        break;
    case Forme::Trait:
    case Forme::Fleche: {
        // The first element speaks for the whole chain, which fits ApplyToSelection writing the
        // same values to every segment.
        const std::vector<CDrawObj*> chain = ChainFromFirst();
        if (auto* trait = dynamic_cast<CDrawTrait*>(chain.front())) {
            m_nEpaisseurTrait = trait->nEpaisseur;
            m_nStyleTrait = trait->nStyle;
            m_nTailleFleche = trait->nTailleFleche;
            m_nFormeFleche = trait->nFormeFleche;
            m_bLissage = trait->bLissage != 0;
        }
        break;
    }
    case Forme::Crayon:
        if (auto* crayon = dynamic_cast<CDrawCrayon*>(m_pObjet)) {
            m_nEpaisseurTrait = crayon->nEpaisseur;
            m_nStyleTrait = crayon->nStyle;
        }
        break;
    case Forme::Image:
        if (auto* image = dynamic_cast<CDrawImage*>(m_pObjet)) {
            m_nEpaisseurTrait = image->nEpaisseur;
            m_nStyleTrait = image->nStyle;
            m_nEpaisseurOmbre = image->nOmbre;
            m_couleurOmbre = image->crOmbre;
        }
        LoadImageValues();
        break;
    }
}

void CIllustrationShapeDlg::InitControls()
{
    if (m_forme == Forme::Trait || m_forme == Forme::Fleche) {
        // Smoothing bends means nothing for a straight line: a chain of exactly two
        // vertices.
        const std::vector<CDrawObj*> chain = ChainFromFirst();
        // A chain of three has a bend between its two segments, so the switch is shown; with two
        // vertices UpdatePreview hides it.
        m_bLissageVisible = chain.size() != 2;
    }
    if (m_comboFleche) {
        // One head per item of the size combo, three in all. The sizes come from the document, so
        // they can't be set before it is reachable through Document().
        for (int i = 0; i < 3; ++i) {
            const CSize head = ArrowHeadSize(Document(), i, 0);
            m_comboFleche->SetHead(i, head.cx, head.cy);
        }
    }
    for (CComboBoxStyleTrait* combo : {m_comboStyle})
        combo->SetDashUnit(kPasTiret);
    if (m_comboFleche)
        m_comboFleche->SetDashUnit(kPasTiret);
}

// Single place for the valid ranges. Style and arrow size are also combo indices, so their upper
// limits must stay one below the item counts given to FillItems. Thickness starts at 1 while the
// shadow may be 0, which means no shadow colour to choose.
void CIllustrationShapeDlg::ClampValues()
{
    m_nEpaisseurTrait = std::clamp(m_nEpaisseurTrait, 1, 5);
    m_nStyleTrait = std::clamp(m_nStyleTrait, 0, 4);
    m_nArrondi = std::clamp(m_nArrondi, 0, 100);
    m_nEpaisseurOmbre = std::clamp(m_nEpaisseurOmbre, 0, 20);
    m_nTailleFleche = std::clamp(m_nTailleFleche, 0, 2);
    m_nFormeFleche = std::clamp(m_nFormeFleche, 0, 50);
}

void CIllustrationShapeDlg::UpdatePreview()
{
    CDlgTexteForme::UpdatePreview();
    // Must come before the controls are set: the members may still hold a typed number such as 12,
    // which would reach the combos as a line width instead of 5.
    ClampValues();
    {
        // Without the blocker, setting the index would fire the style handler, which calls
        // UpdatePreview again.
        const QSignalBlocker block(m_comboStyle);
        m_comboStyle->setCurrentIndex(m_nStyleTrait);
    }
    if (m_comboFleche) {
        const QSignalBlocker block(m_comboFleche);
        m_comboFleche->setCurrentIndex(m_nTailleFleche);
        m_comboFleche->SetIndent(m_nFormeFleche);
        m_comboFleche->SetColour(m_couleurTrait);
        m_comboFleche->SetLineStyle(m_nStyleTrait);
        m_comboFleche->SetLineWidth(m_nEpaisseurTrait);
    }

    // Lines, arrows and pencil strokes have no outline switch, so their line controls stay visible
    // whatever m_bAfficherTrait holds.
    const bool trait = !HasSwitches() || m_bAfficherTrait;
    // Hides each label with its field when the outline is off. The list names controls that exist
    // only for some shapes, such as the rounding field of rectangles, hence the null test.
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelEpaisseur, m_editEpaisseur, m_labelArrondi, m_editArrondi,
                                                      m_labelStyle, m_comboStyle, m_boutonTrait, m_labelCouleurTrait}) {
        if (w)
            w->setVisible(trait);
    }
    const bool fond = m_bAfficherFond;
    // The shadow thickness follows the fill switch: without a fill, no shadow setting is offered.
    for (QWidget* w : std::initializer_list<QWidget*>{m_boutonFond, m_labelCouleurFond, m_labelOmbre, m_editOmbre}) {
        if (w)
            w->setVisible(fond);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_labelCouleurOmbre, m_boutonOmbre}) {
        // The shadow colour needs both a fill and a thickness above 0, so typing 0 as thickness
        // makes the colour button disappear.
        if (w)
            w->setVisible(fond && m_nEpaisseurOmbre > 0);
    }
    if (m_checkLissage)
        m_checkLissage->setVisible(m_bLissageVisible);

    m_comboStyle->SetColour(m_couleurTrait);
    m_comboStyle->SetLineWidth(m_nEpaisseurTrait);
}

// Moves one number between a field and its member, in the direction given by save. A null field
// counts as success, so callers can pass the fields of every shape. False comes back only when the
// field's text is refused.
bool CIllustrationShapeDlg::ExchangeValue(bool save, CSpinButtonCtrlZizarir* spin, int& value)
{
    if (!spin)
        return true;
    // The text is compared as well as the number, because a field emptied or half typed can still
    // report its last value.
    if (!save) {
        // Only a value that differs is written, so that the field being typed in keeps
        // its cursor and no change notification loops back.
        if (spin->value() != value || spin->text() != QString::number(value)) {
            // If the field holds 12 and the member was clamped to 5, setValue(5) would emit
            // valueChanged and start OnRefresh again from inside itself.
            const QSignalBlocker block(spin);
            spin->setValue(value);
        }
        return true;
    }
    if (!spin->hasAcceptableInput()) {
        // While typing, an unfinished number keeps the last value.
        if (m_bLectureSilencieuse)
            return true;
        return Refuse(spin, QStringLiteral("Entrez un nombre entier."));
    }
    value = spin->value();
    return true;
}

// Exchanges switches and numbers. The style combo is only written here; its choice reaches the
// member through the handler set in the constructor, and the arrow size is shown by UpdatePreview.
bool CIllustrationShapeDlg::DoDataExchange(bool save)
{
    ExchangeCheck(save, m_checkContour, m_bAfficherTrait);
    ExchangeCheck(save, m_checkFond, m_bAfficherFond);
    ExchangeCheck(save, m_checkLissage, m_bLissage);
    if (!save) {
        const QSignalBlocker block(m_comboStyle);
        // Clamped here too, since a loaded style may be out of range when the controls are first
        // filled, and an index past the last item would select nothing.
        m_comboStyle->setCurrentIndex(std::clamp(m_nStyleTrait, 0, 4));
    }
    // When saving, the chain stops at the first refused field and later ones are not read. When
    // loading, each call returns true, so all four fields are filled.
    return ExchangeValue(save, m_editEpaisseur, m_nEpaisseurTrait) && ExchangeValue(save, m_editArrondi, m_nArrondi)
        && ExchangeValue(save, m_editOmbre, m_nEpaisseurOmbre) && ExchangeValue(save, m_editForme, m_nFormeFleche);
}

// Common handler for number fields and switches. Changes that arrive before initialisation ends
// are ignored, since they come from filling the controls.
void CIllustrationShapeDlg::OnRefresh()
{
    if (!m_bInitialise)
        return;
    // Set only around the reading, so that an unfinished number keeps the last value without a
    // message at each keystroke. Outside this span, ExchangeValue refuses such text.
    m_bLectureSilencieuse = true;
    OnValuesChanged();
    m_bLectureSilencieuse = false;
    // Writes the members back, so a number brought into range replaces what was typed.
    DoDataExchange(false);
}

// Writes the members to the element, then to the document's settings. Clamping comes first so that
// both receive values in range.
void CIllustrationShapeDlg::ApplyToSelection()
{
    ClampValues();
    // The shape's own colours apply in every presentation from now on.
    m_bTraitDefaut = m_bFondDefaut = m_bFond2Defaut = false;
    switch (m_forme) {
    case Forme::Rectangle:
    case Forme::Ellipse:
    case Forme::Image: {
        m_pObjet->m_bCouleurDoc.fill(0);
        if (auto* box = dynamic_cast<COutlinedBox*>(m_pObjet)) {
            box->nEpaisseur = m_nEpaisseurTrait;
            box->nStyle = m_nStyleTrait;
            box->nOmbre = m_nEpaisseurOmbre;
            box->crOmbre = m_couleurOmbre;
        }
        if (auto* rectangle = dynamic_cast<CDrawRectangle*>(m_pObjet))
            rectangle->nArrondi = m_nArrondi;
        if (auto* image = dynamic_cast<CDrawImage*>(m_pObjet)) {
            image->nEpaisseur = m_nEpaisseurTrait;
            image->nStyle = m_nStyleTrait;
            image->nOmbre = m_nEpaisseurOmbre;
            image->crOmbre = m_couleurOmbre;
            ApplyImageValues();
        }
        break;
    }
    case Forme::Trait:
    case Forme::Fleche:
    case Forme::Crayon:
        // Every segment gets the same values, including the pen colour, so the chain keeps one
        // look whichever element was double-clicked.
        for (CDrawObj* segment : ChainFromFirst()) {
            segment->m_bCouleurDoc.fill(0);
            if (auto* trait = dynamic_cast<CDrawTrait*>(segment)) {
                trait->nEpaisseur = m_nEpaisseurTrait;
                trait->nStyle = m_nStyleTrait;
                trait->bLissage = m_bLissage ? 1 : 0;
                // The plain line dialog has no arrow controls, so it leaves the arrow size and
                // shape stored in the segments untouched.
                if (m_forme == Forme::Fleche) {
                    trait->nTailleFleche = m_nTailleFleche;
                    trait->nFormeFleche = m_nFormeFleche;
                }
            } else if (auto* crayon = dynamic_cast<CDrawCrayon*>(segment)) {
                crayon->nEpaisseur = m_nEpaisseurTrait;
                crayon->nStyle = m_nStyleTrait;
            }
            segment->SetPenColour(m_pView, m_couleurTrait);
        }
        break;
    }
    WriteDefaults();
}

// Records the applied values in the settings of this kind of shape alone: changing an ellipse
// leaves the rectangle's settings as they are. Relies on ApplyToSelection having clamped the
// members, and does nothing without a document.
void CIllustrationShapeDlg::WriteDefaults()
{
    CZizarirDoc* doc = Document();
    if (!doc)
        return;
    // A reference, so the assignments below change the document itself; a copy would lose them on
    // return.
    ModelSettings& s = doc->m_settings;
    switch (m_forme) {
    case Forme::Crayon:
        s.CrayonEpaisseur = m_nEpaisseurTrait;
        s.CrayonStyle = m_nStyleTrait;
        s.CrayonCouleur = m_couleurTrait;
        break;
    case Forme::Trait:
        s.TraitEpaisseur = m_nEpaisseurTrait;
        s.TraitStyle = m_nStyleTrait;
        s.TraitLissageCassure = m_bLissage;
        s.TraitCouleur = m_couleurTrait;
        break;
    // The arrow stores all that a line does, under its own names, plus the head's size and shape.
    case Forme::Fleche:
        s.FlecheEpaisseur = m_nEpaisseurTrait;
        s.FlecheStyle = m_nStyleTrait;
        s.FlecheTaille = m_nTailleFleche;
        s.FlecheForme = m_nFormeFleche;
        s.FlecheLissageCassure = m_bLissage;
        s.FlecheCouleur = m_couleurTrait;
        break;
    // The closed shapes also keep their two display switches, fill colour and shadow; only the
    // rectangle has a rounding value.
    case Forme::Rectangle:
        s.RectangleEpaisseur = m_nEpaisseurTrait;
        s.RectangleStyle = m_nStyleTrait;
        s.RectangleEpaisseurOmbre = m_nEpaisseurOmbre;
        s.RectangleCouleurOmbre = m_couleurOmbre;
        s.RectangleArrondi = m_nArrondi;
        s.RectangleCouleurContour = m_couleurTrait;
        s.RectangleAfficherContour = m_bAfficherTrait;
        s.RectangleAfficherFond = m_bAfficherFond;
        s.RectangleCouleurFond = m_couleurFond;
        break;
    case Forme::Ellipse:
        s.EllipseEpaisseur = m_nEpaisseurTrait;
        s.EllipseStyle = m_nStyleTrait;
        s.EllipseEpaisseurOmbre = m_nEpaisseurOmbre;
        s.EllipseCouleurOmbre = m_couleurOmbre;
        s.EllipseCouleurContour = m_couleurTrait;
        s.EllipseAfficherContour = m_bAfficherTrait;
        s.EllipseAfficherFond = m_bAfficherFond;
        s.EllipseCouleurFond = m_couleurFond;
        break;
    case Forme::Image:
        s.ImageEpaisseur = m_nEpaisseurTrait;
        s.ImageStyle = m_nStyleTrait;
        s.ImageEpaisseurOmbre = m_nEpaisseurOmbre;
        s.ImageCouleurOmbre = m_couleurOmbre;
        s.ImageCouleurContour = m_couleurTrait;
        s.ImageAfficherContour = m_bAfficherTrait;
        s.ImageAfficherFond = m_bAfficherFond;
        s.ImageCouleurFond = m_couleurFond;
        break;
    }
}
