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

Q_SIGNALS:
    // The window is about to close; `event` may be ignored to keep it open.
    void closing(CChildFrame* frame, QCloseEvent* event);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CZizarirDoc* m_pDoc;
    CZizarirView* m_pView;
};
