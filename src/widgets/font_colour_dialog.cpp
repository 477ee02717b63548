#include "widgets/font_colour_dialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>
#include <limits>

#include "common/font_helpers.h"
#include "platform/gdi_qt.h"

namespace {

// The family's own name of the style closest to `weight` and `italic`: the chooser selects
// its style by that name, and would otherwise compare the family's names with the name Qt
// gives the weight in the interface's language ("Gras" against "Bold") and fall back to the
// first style listed.
QString StyleNameFor(const QString& family, int weight, bool italic)
{
    QString best;
    int bestDistance = std::numeric_limits<int>::max();
    for (const QString& style : QFontDatabase::styles(family)) {
        const int distance = std::abs(QFontDatabase::weight(family, style) - weight)
                             + (QFontDatabase::italic(family, style) != italic ? 10000 : 0);
        if (distance < bestDistance) {
            best = style;
            bestDistance = distance;
        }
    }
    return best;
}

// The font the chooser opens on: the description's, in the family that draws it here. The
// chooser lists installed families only, so a face this machine lacks would leave it on its
// own default instead of the stand-in named above it.
QFont ShownFont(const LOGFONTW& font)
{
    QFont shown = fontFromLogFont(font);
    if (!faceNameOf(font).trimmed().isEmpty())
        shown.setFamilies({QFontInfo(shown).family()});
    const QString style = StyleNameFor(shown.families().value(0, shown.family()), shown.weight(), shown.italic());
    if (!style.isEmpty())
        shown.setStyleName(style);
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
    // Only what the person changed in the chooser is taken: the rest keeps the model's own
    // description to the unit (the chooser shows a stand-in family for a face this machine
    // lacks, and sizes in whole points).
    LOGFONTW result = m_font;
    const QFont chosen = m_fonts->currentFont();
    const LOGFONTW picked = logFontFromFont(chosen);
    if (chosen.family() != m_policeMontree.family())
        std::memcpy(result.lfFaceName, picked.lfFaceName, sizeof result.lfFaceName);
    if (chosen.weight() != m_policeMontree.weight() || chosen.italic() != m_policeMontree.italic()) {
        result.lfWeight = picked.lfWeight;
        result.lfItalic = picked.lfItalic;
    }
    if (chosen.pointSizeF() != m_policeMontree.pointSizeF())
        result.lfHeight = picked.lfHeight;
    if (chosen.underline() != m_policeMontree.underline())
        result.lfUnderline = picked.lfUnderline;
    if (chosen.strikeOut() != m_policeMontree.strikeOut())
        result.lfStrikeOut = picked.lfStrikeOut;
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
