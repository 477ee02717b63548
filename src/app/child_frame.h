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

Q_SIGNALS:
    // The window is about to close; `event` may be ignored to keep it open.
    void closing(CChildFrame* frame, QCloseEvent* event);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CZizarirDoc* m_pDoc;
    DiagramPlaceholder* m_pView;
};
