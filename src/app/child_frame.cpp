#include "app/child_frame.h"

#include <QCloseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/window_placement_record.h"
#include "platform/mul_div.h"

DiagramPlaceholder::DiagramPlaceholder(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setAutoFillBackground(true);
    setMinimumSize(200, 150);
}

void DiagramPlaceholder::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Device to model units through the window's scale.
    const int sx = m_zoomNum.cx > 0 ? m_zoomNum.cx : 100, sy = m_zoomNum.cy > 0 ? m_zoomNum.cy : 100;
    const int dx = m_zoomDen.cx > 0 ? m_zoomDen.cx : 100, dy = m_zoomDen.cy > 0 ? m_zoomDen.cy : 100;
    Q_EMIT mouseMoved(CPoint(MulDiv(p.x(), dx, sx), MulDiv(p.y(), dy, sy)));
    QWidget::mouseMoveEvent(event);
}

void DiagramPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
}

QByteArray DiagramPlaceholder::PlacementRecord() const
{
    const CChildFrame* frame = CChildFrame::FrameOf(this);
    return frame ? frame->PlacementRecord() : QByteArray();
}

CChildFrame::CChildFrame(CZizarirDoc* doc, QWidget* parent)
    : QMdiSubWindow(parent)
    , m_pDoc(doc)
    , m_pView(new DiagramPlaceholder(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_pView->setAccessibleName(QStringLiteral("Schéma"));
    setWidget(m_pView);
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    event->accept();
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
    const std::optional<WindowPlacementRecord> record = DecodeWindowRecord(bytes, version, m_pView->PlacementState());
    if (!record)
        return false;
    m_pView->ApplyPlacementState(record->view);

    const CRect& r = record->rcNormalPosition;
    const QWidget* area = parentWidget();
    const QRect bounds = area ? area->rect() : QRect();
    const bool inside = r.right > r.left && r.bottom > r.top && bounds.contains(QPoint(r.left, r.top));
    if (inside) {
        showNormal();
        setGeometry(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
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
