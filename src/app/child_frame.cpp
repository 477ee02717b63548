#include "app/child_frame.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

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
