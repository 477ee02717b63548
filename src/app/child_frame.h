#pragma once
// A diagram window of a document in the main window's multiple-document area. Until the
// diagram view exists, the window holds a plain sheet that stands for it: it is the
// window's state for the document (presentation, zoom, views shown) and reports the
// pointer's position.
#include <QMdiSubWindow>
#include <QWidget>

#include "model/services/view_context.h"

class CZizarirDoc;

class DiagramPlaceholder : public QWidget, public ViewContext {
    Q_OBJECT
public:
    explicit DiagramPlaceholder(QWidget* parent = nullptr);

    void InvalidateAllElements() override { update(); }
    QByteArray PlacementRecord() const override;

Q_SIGNALS:
    // The pointer's position in model units.
    void mouseMoved(const CPoint& logical);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(CZizarirDoc* doc, QWidget* parent = nullptr);

    CZizarirDoc* Document() const { return m_pDoc; }
    DiagramPlaceholder* View() const { return m_pView; }

    // The record its document keeps of this window: the frame's normal rectangle in the
    // area and its show state, and the view's display state.
    QByteArray PlacementRecord() const;
    // Gives the window back a remembered record written with `version`. A damaged record
    // changes nothing; a placement that does not start inside the area (a smaller screen
    // since) leaves the frame where it is. False when the record was ignored.
    bool RestorePlacement(const QByteArray& record, int version);
    // The frame of a view, or null.
    static const CChildFrame* FrameOf(const QWidget* view);

Q_SIGNALS:
    // The window is about to close; `event` may be ignored to keep it open.
    void closing(CChildFrame* frame, QCloseEvent* event);

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RememberNormalGeometry();

    CZizarirDoc* m_pDoc;
    DiagramPlaceholder* m_pView;
    // The geometry of the frame when last neither maximised nor minimised: a child
    // window's own normal geometry is not kept by the toolkit.
    QRect m_rcNormal;
};
