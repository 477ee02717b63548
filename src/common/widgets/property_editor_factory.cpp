// STAND-INS: the shared colour popup, font dialog and line-style and arrow combos are not
// in this tree yet. Until they are, these plain Qt dialogs and lists take their place;
// replacing the bodies below with the shared controls is the whole swap.
#include "common/widgets/property_editor_factory.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QFontDialog>
#include <QMenu>

#include "platform/gdi_qt.h"

namespace PropertyEditorFactory {

std::optional<int> ChooseColour(QWidget* parent, int current, COLORREF defaultColour)
{
    QMenu menu(parent);
    QAction* byDefault = menu.addAction(QStringLiteral("Par défaut"));
    byDefault->setIcon([defaultColour] {
        QPixmap swatch(16, 16);
        swatch.fill(colorFromColorref(defaultColour));
        return QIcon(swatch);
    }());
    QAction* other = menu.addAction(QStringLiteral("Autre..."));
    QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == byDefault)
        return -1;
    if (chosen != other)
        return std::nullopt;
    const QColor colour = QColorDialog::getColor(colorFromColorref(COLORREF(current == -1 ? defaultColour : current)),
                                                 parent, QStringLiteral("Couleurs"));
    if (!colour.isValid())
        return std::nullopt;
    return int(colorrefFromColor(colour));
}

bool ChooseFont(QWidget* parent, LOGFONTW& font, int& colour)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, fontFromLogFont(font), parent, QStringLiteral("Police"));
    if (!ok)
        return false;
    font = logFontFromFont(chosen);
    (void)colour; // the plain font dialog has no colour: it stays
    return true;
}

QComboBox* CreateLineStyleCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    for (int style = 0; style < 5; ++style)
        combo->addItem(QString::number(style), style);
    return combo;
}

QComboBox* CreateArrowCombo(QWidget* parent, const ArrowSample& sample)
{
    (void)sample; // the plain list shows the sizes as numbers
    auto* combo = new QComboBox(parent);
    for (int size = 0; size < 3; ++size)
        combo->addItem(QString::number(size), size);
    return combo;
}

} // namespace PropertyEditorFactory
