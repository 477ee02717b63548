#include "widgets/font_colour_dialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

#include "common/font_helpers.h"
#include "platform/gdi_qt.h"

namespace {

// The font the chooser opens on: the description's, in the family that draws it here. The
// chooser lists installed families only, so a face this machine lacks would leave it on its
// own default instead of the stand-in named above it.
QFont ShownFont(const LOGFONTW& font)
{
    QFont shown = fontFromLogFont(font);
    if (!faceNameOf(font).trimmed().isEmpty())
        shown.setFamilies({QFontInfo(shown).family()});
    return shown;
}

} // namespace

CFontColourDialog::CFontColourDialog(const LOGFONTW& font, COLORREF colour, QWidget* parent)
    : QDialog(parent)
    , m_font(font)
    , m_couleur(colour)
{
    setWindowTitle(QStringLiteral("Police"));
    auto* layout = new QVBoxLayout(this);
    // The model's face, and the one drawn in its place when this machine lacks it: the
    // chooser below can only show faces it has.
    m_labelPolice = new QLabel(ModelFontText(font), this);
    m_labelPolice->setObjectName(QStringLiteral("policeModele"));
    m_labelPolice->setWordWrap(true);
    m_labelPolice->setVisible(!m_labelPolice->text().isEmpty());
    layout->addWidget(m_labelPolice);
    // The system chooser, embedded without its own buttons, opens on the face drawn.
    m_fonts = new QFontDialog(ShownFont(font), this);
    m_fonts->setObjectName(QStringLiteral("police"));
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    layout->addWidget(m_fonts);
    m_policeMontree = m_fonts->currentFont();
    // A font counts as chosen once it differs from the one the chooser opened with.
    connect(m_fonts, &QFontDialog::currentFontChanged, this,
            [this](const QFont& f) { m_bPoliceChoisie = !(f == m_policeMontree); });

    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Couleur :"), this);
    m_boutonCouleur = new QPushButton(this);
    m_boutonCouleur->setObjectName(QStringLiteral("couleur"));
    m_boutonCouleur->setAccessibleName(QStringLiteral("Couleur"));
    m_boutonCouleur->setFixedWidth(60);
    label->setBuddy(m_boutonCouleur);
    row->addWidget(label);
    row->addWidget(m_boutonCouleur);
    row->addStretch(1);
    layout->addLayout(row);
    connect(m_boutonCouleur, &QPushButton::clicked, this, &CFontColourDialog::ChooseColour);
    SetColour(colour);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString CFontColourDialog::ModelFontText(const LOGFONTW& font)
{
    const QString face = faceNameOf(font).trimmed();
    if (face.isEmpty())
        return {};
    const QString drawn = QFontInfo(fontFromLogFont(font)).family();
    if (drawn.compare(face, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Police du modèle : %1").arg(face);
    return QStringLiteral("Police du modèle : %1 (absente de cette machine, affichée en %2)").arg(face, drawn);
}

void CFontColourDialog::SetColour(COLORREF colour)
{
    m_couleur = colour;
    m_boutonCouleur->setStyleSheet(
        QStringLiteral("background-color: %1").arg(colorFromColorref(colour).name()));
}

void CFontColourDialog::ChooseColour()
{
    COLORREF colour = m_couleur;
    if (PickColour(colour, this))
        SetColour(colour);
}

LOGFONTW CFontColourDialog::LogFont() const
{
    LOGFONTW result = m_font;
    // A font left as it was keeps its description to the unit (the chooser may show a
    // stand-in family for a face this machine lacks).
    if (!m_bPoliceChoisie)
        return result;
    COLORREF ignored = 0;
    AssignLogFont(result, ignored, logFontFromFont(m_fonts->currentFont()), 0);
    return result;
}

bool PickColour(COLORREF& colour, QWidget* parent)
{
    const QColor chosen = QColorDialog::getColor(colorFromColorref(colour), parent, QStringLiteral("Couleurs"));
    if (!chosen.isValid())
        return false;
    colour = colorrefFromColor(chosen);
    return true;
}

bool PickFont(LOGFONTW& font, COLORREF& colour, QWidget* parent)
{
    CFontColourDialog dialog(font, colour, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const LOGFONTW chosen = dialog.LogFont();
    // OK without a change is no choice: nothing to write.
    if (std::memcmp(&chosen, &font, sizeof chosen) == 0 && dialog.Colour() == colour)
        return false;
    font = chosen;
    colour = dialog.Colour();
    return true;
}
