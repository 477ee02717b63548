/*
 * Wraps one diagram view in an MDI window, composes its title, and saves and restores its
 * placement. Moves and resizes keep m_rcNormal at the last free geometry; PlacementRecord, which
 * the view calls through a callback, encodes it together with the view's own state, and
 * RestorePlacement applies both again.
 */
#include "app/child_frame.h"

#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>

#include <algorithm>

#include "app/desktop_integration.h"
#include "app/window_placement_record.h"

#include "model/une_vue_urbanisme.h"
#include "model/zizarir_doc.h"
#include "view/zizarir_view.h"

namespace {
// Room the window title was given; a longer title is not lengthened further.
constexpr int kTitleRoom = 516;
} // namespace

CChildFrame::CChildFrame(CZizarirDoc* doc, QWidget* parent)
    : QMdiSubWindow(parent)
    , m_pDoc(doc)
    , m_pView(new CZizarirView(doc, this))
{
    // Closing destroys the frame and its child view, so pointers to either must not outlive the
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(DesktopIntegration::WindowIcon());
    setWidget(m_pView);
    m_pView->SetPlacementSource([this] { return PlacementRecord(); });
}

QString CChildFrame::FrameTitle(const CZizarirDoc* doc, int windowNumber, int viewMask)
{
    QString title = doc ? doc->GetTitle() : QString();
    if (windowNumber > 0) {
        const QString suffix = QStringLiteral(":%1").arg(windowNumber);
        // With a suffix of 2 characters, a title of 513 still gets it (515), one of 514 does not
        // (516).
        if (title.size() + suffix.size() < kTitleRoom)
            title += suffix;
    }
    // Bit n of the mask stands for the view numbered n: mask 6 lists views 1 and 2. A zero mask or
    // a set bit 0 adds no names, and the limit of 30 keeps the shift within a positive int.
    if (doc && viewMask != 0 && !(viewMask & 1)) {
        QStringList names;
        for (const CUneVueUrbanisme* vue : doc->m_vuesUrbanisme)
            if (vue->nNumero > 0 && vue->nNumero < 31 && (viewMask & (1 << vue->nNumero)))
                names.append(vue->strNom);
        if (!names.isEmpty())
            title += QStringLiteral(" [%1]").arg(names.join(QStringLiteral(", ")));
    }
    return title;
}

void CChildFrame::OnUpdateFrameTitle(int windowNumber)
{
    setWindowTitle(FrameTitle(m_pDoc, windowNumber, m_pView->m_nMasqueVues));
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    event->accept();
    // The event is accepted first so that a directly connected slot can ignore it and keep the
    // window open.
    Q_EMIT closing(this, event);
    if (event->isAccepted())
        QMdiSubWindow::closeEvent(event);
}

const CChildFrame* CChildFrame::FrameOf(const QWidget* view)
{
    for (const QWidget* w = view; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<const CChildFrame*>(w))
            return frame;
    return nullptr;
}

void CChildFrame::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    RememberNormalGeometry();
}

void CChildFrame::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    RememberNormalGeometry();
}

void CChildFrame::RememberNormalGeometry()
{
    // Skipping these states preserves the size to return to.
    if (!isMaximized() && !isMinimized() && !isShaded())
        m_rcNormal = geometry();
}

QByteArray CChildFrame::PlacementRecord() const
{
    WindowPlacementRecord record;
    record.showCmd = isMaximized() ? kShowMaximized : isMinimized() ? kShowMinimized : kShowNormal;
    const QRect normal = m_rcNormal.isValid() ? m_rcNormal : geometry();
    record.rcNormalPosition = CRect(normal);
    record.view = m_pView->PlacementState();
    return EncodeWindowRecord(record);
}

bool CChildFrame::RestorePlacement(const QByteArray& bytes, int version)
{
    // A record that cannot be decoded changes nothing.
    const std::optional<WindowPlacementRecord> record = DecodeWindowRecord(bytes, version, m_pView->PlacementState());
    if (!record)
        return false;
    m_pView->ApplyPlacementState(record->view);

    const CRect& r = record->rcNormalPosition;
    const QWidget* area = parentWidget();
    const QRect bounds = area ? area->rect() : QRect();
    // Without a parent the bounds are empty, so only the view's state is restored.
    const bool inside = r.right > r.left && r.bottom > r.top && bounds.contains(QPoint(r.left, r.top));
    if (inside) {
        // A record written on a larger screen may reach past the area: the window keeps its
        // corner where it can, shrinking and moving back just enough to be seen whole.
        QRect placed(r.left, r.top, r.right - r.left, r.bottom - r.top);
        placed.setSize(placed.size().boundedTo(bounds.size()));
        // In an area 800 wide, a window 600 wide at 700 moves back to 200.
        placed.moveRight(std::min(placed.right(), bounds.right()));
        placed.moveBottom(std::min(placed.bottom(), bounds.bottom()));
        showNormal();
        setGeometry(placed);
        // Taken before maximizing or minimizing, while the geometry is still the free one.
        m_rcNormal = geometry();
        if (record->showCmd == kShowMaximized)
            showMaximized();
        else if (record->showCmd == kShowMinimized)
            showMinimized();
    }
    m_pView->UpdateScrollSizes();
    m_pView->InvalidateAllElements();
    return true;
}
