/*
 * Draws a button with a colour swatch, lets the user pick a colour from a palette and writes the
 * choice into the owner's fields. The two setters load the colours; a click then leads to
 * OpenPopup, directly when there is one colour, or through a menu of targets when there are two.
 * OpenPopup records the target, and UpdateColor reads it back when the palette reports a pick. The
 * swatch follows along through ShowColour.
 */
#include "dialogs/color_button_zizarir.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include "platform/gdi_qt.h"
#include "widgets/color_popup_menu.h"
#include "widgets/popup_accessibility.h"

namespace {

// Side of the mark in pixels, and also how far below the button's top the menu and the palette
// open.
constexpr int kIcon = 16;

// The button's mark: a small painter's palette.
void DrawPaletteMark(QPainter& painter, const QRect& r)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath palette;
    // For the 16-pixel square at (2, 2) this gives an ellipse 14 wide and 12 high.
    palette.addEllipse(QRectF(r).adjusted(1, 2, -1, -2));
    painter.fillPath(palette, QColor(222, 184, 135));
    painter.setPen(QColor(120, 90, 50));
    painter.drawPath(palette);
    const QColor dots[] = {Qt::red, Qt::blue, Qt::green, Qt::yellow};
    // Fixed offsets from the corner, laid out for a 16-pixel mark: they do not scale with the
    // rectangle.
    const QPointF centres[] = {{r.left() + 5.0, r.top() + 6.0}, {r.left() + 9.0, r.top() + 5.0},
                               {r.left() + 12.0, r.top() + 8.0}, {r.left() + 5.0, r.top() + 10.0}};
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(dots[i]);
        painter.drawEllipse(centres[i], 1.6, 1.6);
    }
    painter.restore();
}

} // namespace

CMFCColorButtonZizarir::CMFCColorButtonZizarir(QWidget* parent)
    : QToolButton(parent)
{
    // First: a change of name already asks for the button's accessibility.
    ShowPopupsUnderButton(this);
    setObjectName(QStringLiteral("couleurs"));
    setAccessibleName(QStringLiteral("Couleurs"));
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(40, 24);
    connect(this, &QToolButton::clicked, this, &CMFCColorButtonZizarir::OnClicked);
}

void CMFCColorButtonZizarir::SetFirstColour(bool outline, COLORREF colour, COLORREF automatic,
                                            const QString& automaticText)
{
    // Decides later whether UpdateColor writes the owner's outline colour or its fill colour.
    m_bCouleurTrait = outline;
    m_couleur1 = colour;
    m_couleurAuto1 = automatic;
    m_strAuto1 = automaticText;
    ShowColour(colour);
}

void CMFCColorButtonZizarir::SetSecondColour(COLORREF colour, COLORREF automatic, const QString& automaticText)
{
    m_couleur2 = colour;
    m_couleurAuto2 = automatic;
    m_strAuto2 = automaticText;
    m_bDeuxCouleurs = true;
    ShowColour(colour);
}

// Changes only what is painted; the colours given to the setters stay as they are. COLORREF(-1)
// stands for automatic.
void CMFCColorButtonZizarir::ShowColour(COLORREF colour)
{
    m_couleurAffichee = colour;
    update();
}

void CMFCColorButtonZizarir::OnClicked()
{
    if (!m_bDeuxCouleurs) {
        // Target 1 leaves the owner's second colour untouched.
        OpenPopup(1);
        return;
    }
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("cibleCouleur"));
    const QString labels[] = {QStringLiteral("Tout"), QStringLiteral("Titre"), QStringLiteral("Corps")};
    // The position of a label is its target number: 0 for both colours, 1 for the first, 2 for the
    // second. Reordering the labels would redirect the picks.
    for (int target = 0; target < 3; ++target) {
        QAction* action = menu->addAction(labels[target]);
        connect(action, &QAction::triggered, this, [this, target] { OpenPopup(target); });
    }
    m_pMenuCible = menu;
    menu->popup(mapToGlobal(QPoint(0, kIcon)));
}

void CMFCColorButtonZizarir::OpenPopup(int target)
{
    // Kept in a member because the palette's signal carries a colour but no target.
    m_nCible = target;
    COLORREF current = 0;
    COLORREF automatic = 0;
    QString automaticText;
    // With both colours targeted, the palette starts from the first one, though the pick will go
    // to both.
    if (target == 0 || target == 1) {
        current = m_couleur1;
        automatic = m_couleurAuto1;
        automaticText = m_strAuto1;
    } else if (target == 2) {
        current = m_couleur2;
        automatic = m_couleurAuto2;
        automaticText = m_strAuto2;
    }
    ShowColour(current);
    auto* popup = new CMFCColorPopupMenuZizarir(current, automatic, automaticText, m_strAutre, this);
    popup->setObjectName(QStringLiteral("paletteCouleurs"));
    connect(popup, &CMFCColorPopupMenuZizarir::colourPicked, this, &CMFCColorButtonZizarir::UpdateColor);
    m_pPopup = popup;
    popup->ShowAt(mapToGlobal(QPoint(0, kIcon)));
}

void CMFCColorButtonZizarir::UpdateColor(qint64 colour)
{
    // The signed 64-bit argument keeps automatic apart from real colours: -1 becomes COLORREF(-1)
    // with the default flag set, while 255 stays 255 with the flag cleared.
    const bool automatic = colour < 0;
    const COLORREF value = automatic ? COLORREF(-1) : COLORREF(colour);
    ShowColour(value);
    if (!m_pOwner)
        return;
    // Two separate tests rather than an else, so that target 0 passes both and updates both
    // colours.
    if (m_nCible == 0 || m_nCible == 1) {
        if (m_bCouleurTrait) {
            m_pOwner->m_couleurTrait = value;
            m_pOwner->m_bTraitDefaut = automatic;
            m_pOwner->m_bTraitModifie = true;
        } else {
            m_pOwner->m_couleurFond = value;
            m_pOwner->m_bFondDefaut = automatic;
            m_pOwner->m_bFondModifie = true;
        }
    }
    if (m_nCible == 0 || m_nCible == 2) {
        m_pOwner->m_couleurFond2 = value;
        m_pOwner->m_bFond2Defaut = automatic;
        m_pOwner->m_bFond2Modifie = true;
    }
}

void CMFCColorButtonZizarir::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    // The face: the mark at the top left, the colour beside it (hatched when automatic).
    DrawPaletteMark(painter, QRect(2, 2, kIcon, kIcon));
    // At the minimum size of 40 by 24 the swatch starts at x 22 and is 14 wide and 16 high,
    // leaving 4 pixels at the right.
    const QRect swatch(kIcon + 6, 4, std::max(8, width() - kIcon - 10), height() - 8);
    if (m_couleurAffichee == COLORREF(-1))
        painter.fillRect(swatch, QBrush(Qt::gray, Qt::BDiagPattern));
    else
        painter.fillRect(swatch, colorFromColorref(m_couleurAffichee));
    painter.setPen(Qt::darkGray);
    // A one-pixel pen draws the right and bottom edges just outside the rectangle given, hence the
    // shrinking by one.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}
