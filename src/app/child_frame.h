#pragma once
// A diagram window of a document in the main window's multiple-document area: it holds
// the document's view and is titled with the document's name, its window number when the
// document has several, and the urbanisation views it shows.
#include <QMdiSubWindow>

#include "view/zizarir_view.h"

class CZizarirDoc;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(CZizarirDoc* doc, QWidget* parent = nullptr);

    CZizarirDoc* Document() const { return m_pDoc; }
    CZizarirView* View() const { return m_pView; }

    // "Ventes:2 [Stock, Achat]": the document's title, ":n" when `windowNumber` is above
    // 0, then the names of the views of the window's mask unless it shows "Globale".
    static QString FrameTitle(const CZizarirDoc* doc, int windowNumber, int viewMask);
    void OnUpdateFrameTitle(int windowNumber);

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
    CZizarirView* m_pView;
    // The geometry of the frame when last neither maximised nor minimised: a child
    // window's own normal geometry is not kept by the toolkit.
    QRect m_rcNormal;
};
