/*
 * Builds the property grid's editors from shared widgets. The colour and font choosers return once
 * the user has decided, and report a cancel without touching the caller's values. The two combos
 * are filled here and handed back as children of the given parent.
 */
#include "widgets/property_editor_factory.h"

#include <QCursor>
#include <QEventLoop>

#include "widgets/color_popup_menu.h"
#include "widgets/combo_box_fleche.h"
#include "widgets/combo_box_style_trait.h"
#include "widgets/font_colour_dialog.h"

namespace PropertyEditorFactory {

std::optional<int> ChooseColour(QWidget* parent, int current, COLORREF defaultColour)
{
    // The palette deletes itself when it closes, with or without a choice.
    auto* popup = new CMFCColorPopupMenuZizarir(COLORREF(current == -1 ? defaultColour : current), defaultColour,
                                                QStringLiteral("Par défaut"), QStringLiteral("Autre..."), parent);
    std::optional<int> picked;
    QEventLoop loop;
    QObject::connect(popup, &CMFCColorPopupMenuZizarir::colourPicked, popup,
                     [&picked](qint64 colour) { picked = int(colour); });
    // The local loop ends on the popup's destruction, not on the pick, so cancelling ends it too;
    // `picked` then stays empty.
    QObject::connect(popup, &QObject::destroyed, &loop, &QEventLoop::quit);
    popup->ShowAt(QCursor::pos());
    loop.exec();
    return picked;
}

bool ChooseFont(QWidget* parent, LOGFONTW& font, int& colour)
{
    // The dialog works on a copy, so a cancel leaves `colour` as it was.
    COLORREF chosen = COLORREF(colour);
    if (!PickFont(font, chosen, parent))
        return false;
    colour = int(chosen);
    return true;
}

QComboBox* CreateLineStyleCombo(QWidget* parent)
{
    auto* combo = new CComboBoxStyleTrait(parent);
    combo->FillItems(5);
    return combo;
}

QComboBox* CreateArrowCombo(QWidget* parent, const ArrowSample& sample)
{
    auto* combo = new CComboBoxFleche(parent);
    combo->FillItems(3);
    for (int size = 0; size < 3; ++size) {
        // The item must already exist from FillItems. Its text "0", "1" or "2" is what the grid's
        // setEditorData searches for.
        combo->SetHead(size, sample.longueurs[size], sample.largeurs[size]);
        // Drawn as arrows, read (and found) as the value the item shows.
        combo->setItemText(size, QString::number(size));
    }
    combo->SetIndent(sample.nForme);
    return combo;
}

} // namespace PropertyEditorFactory
