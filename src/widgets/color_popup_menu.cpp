/*
 * Fills a popup frame with colour swatches and reports one choice through `colourPicked`. The
 * constructor stacks the optional automatic button, the grid built from `Palette` and the optional
 * chooser button. The first two lead to `Pick`, the last to `ChooseOther`, and both end in
 * `close()`. Closing deletes the popup, so it must be created with `new` and its pointer dropped
 * after a choice. Colours travel as `qint64` so that -1 stays distinct from a real COLORREF.
 */
#include "widgets/color_popup_menu.h"

#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/gdi_qt.h"
#include "widgets/font_colour_dialog.h"

namespace {

// `drawRect` with a one-pixel pen covers one pixel more than the size given, so 15 by 15 reaches
// the last row and column of the 16 by 16 pixmap. The framed swatch gets a second black rectangle
// just inside, a border two pixels thick.
QIcon Swatch(COLORREF colour, bool framed)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colorFromColorref(colour));
    QPainter painter(&pixmap);
    painter.setPen(framed ? Qt::black : QColor(128, 128, 128));
    painter.drawRect(0, 0, 15, 15);
    if (framed)
        painter.drawRect(1, 1, 13, 13);
    return QIcon(pixmap);
}

} // namespace

const QList<COLORREF>& CMFCColorPopupMenuZizarir::Palette()
{
    static const QList<COLORREF> colours = {
        RGB(0, 0, 0),       RGB(128, 128, 128), RGB(192, 192, 192), RGB(224, 224, 224), RGB(255, 255, 255),
        RGB(128, 0, 0),     RGB(255, 0, 0),     RGB(255, 128, 128), RGB(255, 192, 192), RGB(255, 224, 224),
        RGB(128, 64, 0),    RGB(255, 128, 0),   RGB(255, 192, 128), RGB(255, 224, 192), RGB(255, 240, 224),
        RGB(128, 128, 0),   RGB(255, 255, 0),   RGB(255, 255, 128), RGB(255, 255, 192), RGB(255, 255, 225),
        RGB(0, 128, 0),     RGB(0, 255, 0),     RGB(128, 255, 128), RGB(192, 255, 192), RGB(224, 255, 224),
        RGB(0, 128, 128),   RGB(0, 255, 255),   RGB(128, 255, 255), RGB(192, 255, 255), RGB(224, 255, 255),
        RGB(0, 0, 128),     RGB(0, 0, 255),     RGB(128, 128, 255), RGB(192, 192, 255), RGB(224, 224, 255),
        RGB(128, 0, 128),   RGB(255, 0, 255),   RGB(255, 128, 255), RGB(255, 192, 255), RGB(255, 224, 255),
    };
    return colours;
}

CMFCColorPopupMenuZizarir::CMFCColorPopupMenuZizarir(COLORREF current, COLORREF automatic,
                                                     const QString& automaticText, const QString& otherText,
                                                     QWidget* parent, int columns)
    : QFrame(parent, Qt::Popup)
    , m_courante(current)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(QStringLiteral("Couleurs"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    if (!automaticText.isEmpty()) {
        m_auto = new QPushButton(Swatch(automatic, false), automaticText, this);
        m_auto->setObjectName(QStringLiteral("parDefaut"));
        connect(m_auto, &QPushButton::clicked, this, [this] { Pick(-1); });
        layout->addWidget(m_auto);
    }
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    const QList<COLORREF>& colours = Palette();
    // A column count of zero or less would divide by zero below. The fallback of 5 matches the
    // palette, whose 40 entries are eight hues of five shades.
    const int perRow = columns > 0 ? columns : 5;
    for (int i = 0; i < colours.size(); ++i) {
        auto* cell = new QToolButton(this);
        cell->setAutoRaise(true);
        // Only an exact match is framed; a current colour outside the palette leaves the grid
        // without a frame.
        cell->setIcon(Swatch(colours[i], colours[i] == current));
        cell->setAccessibleName(colorFromColorref(colours[i]).name());
        const COLORREF colour = colours[i];
        connect(cell, &QToolButton::clicked, this, [this, colour] { Pick(colour); });
        // Filled row by row: with 5 columns, entry 7 lands in row 1, column 2.
        grid->addWidget(cell, i / perRow, i % perRow);
        m_cases.append(cell);
    }
    layout->addLayout(grid);
    if (!otherText.isEmpty()) {
        m_autre = new QPushButton(otherText, this);
        m_autre->setObjectName(QStringLiteral("autre"));
        connect(m_autre, &QPushButton::clicked, this, &CMFCColorPopupMenuZizarir::ChooseOther);
        layout->addWidget(m_autre);
    }
}

QToolButton* CMFCColorPopupMenuZizarir::ColourButton(int index) const
{
    return index >= 0 && index < m_cases.size() ? m_cases[index] : nullptr;
}

void CMFCColorPopupMenuZizarir::ShowAt(const QPoint& globalPos)
{
    // The size is settled from the layout before the first show; the focus then goes to the first
    // swatch so that the keyboard works at once.
    adjustSize();
    move(globalPos);
    show();
    if (!m_cases.isEmpty())
        m_cases.first()->setFocus();
}

void CMFCColorPopupMenuZizarir::Pick(qint64 colour)
{
    // The signal goes out before `close()`, while the popup is still whole for directly connected
    // slots.
    Q_EMIT colourPicked(colour);
    close();
}

void CMFCColorPopupMenuZizarir::ChooseOther()
{
    COLORREF colour = m_courante;
    // The popup closes first: the chooser is modal and takes the focus.
    hide();
    // `hide()` does not trigger the deletion that `close()` does, so this object outlives the
    // modal chooser. The chooser hangs on the parent because the popup is hidden. Cancelling emits
    // nothing, but the popup still closes.
    if (PickColour(colour, parentWidget()))
        Q_EMIT colourPicked(colour);
    close();
}
