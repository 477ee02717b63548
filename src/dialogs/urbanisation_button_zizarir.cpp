/*
 * Lets the user tick the urbanisation views an element belongs to, from a menu that reopens after
 * each choice. SetUp supplies the document, which lists the views, and the dialog's working flags,
 * which ToggleView changes before emitting viewsChanged. Nothing is written to the element here.
 */
#include "dialogs/urbanisation_button_zizarir.h"

#include <QMenu>
#include <QPainter>
#include <QTimer>

#include "model/une_vue_urbanisme.h"
#include "model/zizarir_doc.h"
#include "widgets/popup_accessibility.h"

CMFCUrbanisationButtonZizarir::CMFCUrbanisationButtonZizarir(QWidget* parent)
    : QToolButton(parent)
{
    // First: a change of name already asks for the button's accessibility.
    ShowPopupsUnderButton(this);
    setObjectName(QStringLiteral("urbanisation"));
    setAccessibleName(QStringLiteral("Urbanisation"));
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(24, 24);
    connect(this, &QToolButton::clicked, this, &CMFCUrbanisationButtonZizarir::ShowMenu);
}

// Both pointers are borrowed and must stay valid while the button can be used. A null document or
// one without views hides the button.
void CMFCUrbanisationButtonZizarir::SetUp(CZizarirDoc* doc, TexteFormeCouleurs* owner)
{
    m_pDoc = doc;
    m_pOwner = owner;
    setVisible(doc && !doc->m_vuesUrbanisme.isEmpty());
}

// The position is an index in the document's list, while the flag is chosen by the view's own
// number: if the first view has number 7, position 0 flips m_bVues[7]. A refused call changes
// nothing and emits no signal.
bool CMFCUrbanisationButtonZizarir::ToggleView(int position)
{
    if (!m_pDoc || !m_pOwner || position < 0 || position >= m_pDoc->m_vuesUrbanisme.size())
        return false;
    const int number = m_pDoc->m_vuesUrbanisme[position]->nNumero;
    // Only the views 1 to 20 have a flag in the dialogs.
    if (number < 1 || number >= TexteFormeCouleurs::kVues)
        return false;
    m_pOwner->m_bVues[std::size_t(number)] = !m_pOwner->m_bVues[std::size_t(number)];
    m_pOwner->m_bVuesModifiees = true;
    Q_EMIT viewsChanged();
    return true;
}

void CMFCUrbanisationButtonZizarir::ShowMenu()
{
    if (!m_pDoc || !m_pOwner)
        return;
    if (!m_pMenu) {
        m_pMenu = new QMenu(this);
        m_pMenu->setObjectName(QStringLiteral("vuesUrbanisation"));
        m_pMenu->setAccessibleName(QStringLiteral("Vues d'urbanisation"));
    }
    QMenu* menu = m_pMenu;
    // The menu is kept and refilled at each opening, so names and ticks reflect the current state.
    menu->clear();
    for (int position = 0; position < m_pDoc->m_vuesUrbanisme.size(); ++position) {
        const CUneVueUrbanisme* vue = m_pDoc->m_vuesUrbanisme[position];
        QAction* action = menu->addAction(vue->strNom);
        action->setCheckable(true);
        const bool hasFlag = vue->nNumero >= 1 && vue->nNumero < TexteFormeCouleurs::kVues;
        // A view whose number has no flag is still listed, but greyed out and unticked.
        action->setEnabled(hasFlag);
        action->setChecked(hasFlag && m_pOwner->m_bVues[std::size_t(vue->nNumero)]);
        connect(action, &QAction::triggered, this, [this, position] {
            // The position is captured instead of the view pointer, so ToggleView can check it
            // against the list again.
            ToggleView(position);
            // Again, once this menu has gone, for the next view.
            QTimer::singleShot(0, this, &CMFCUrbanisationButtonZizarir::ShowMenu);
        });
    }
    menu->popup(mapToGlobal(QPoint(0, height())));
}

void CMFCUrbanisationButtonZizarir::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    // The mark: three overlapping frames, the views of a model.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(4, 4, -4, -4);
    const qreal w = area.width() * 0.6;
    const qreal h = area.height() * 0.6;
    const QColor colours[] = {QColor(70, 130, 180), QColor(60, 179, 113), QColor(218, 165, 32)};
    for (int i = 0; i < 3; ++i) {
        // Each frame takes 60% of the area and the remaining 40% is split into two steps. In a
        // 24-pixel button the area is 16 wide, so frames of 9.6 start at 4, 7.2 and 10.4, and the
        // last ends at 20, exactly on the area's edge.
        const QRectF frame(area.left() + i * (area.width() - w) / 2, area.top() + i * (area.height() - h) / 2, w, h);
        painter.setPen(colours[i].darker(140));
        painter.setBrush(colours[i]);
        painter.drawRect(frame);
    }
}
