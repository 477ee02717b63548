// The view's cursor, taken from its document so that all windows of a model agree, and the
// search for the element nearest to a point.
#include <QEvent>

#include "model/draw_obj.h"
#include "model/zizarir_doc.h"
#include "view/cursors.h"
#include "view/zizarir_view.h"

void CZizarirView::SetCursorResource(int resourceId, bool force)
{
    if (!m_pDoc || m_pDoc->m_curseur.bVerrou)
        return;
    m_pDoc->m_curseur.bSysteme = 0;
    m_pDoc->m_curseur.nRessource = resourceId;
    m_pDoc->m_curseur.strSysteme.clear();
    if (HasCapture() || force)
        ShowDocumentCursor();
}

void CZizarirView::SetCursorSystem(const QString& name, bool force)
{
    if (!m_pDoc || m_pDoc->m_curseur.bVerrou)
        return;
    m_pDoc->m_curseur.bSysteme = 1;
    m_pDoc->m_curseur.strSysteme = name;
    if (HasCapture() || force)
        ShowDocumentCursor();
}

void CZizarirView::ShowDocumentCursor()
{
    if (m_pDoc)
        viewport()->setCursor(CursorOf(m_pDoc->m_curseur));
}

bool CZizarirView::viewportEvent(QEvent* event)
{
    const bool handled = QAbstractScrollArea::viewportEvent(event);
    // Whatever the pointer does over the sheet, it shows the document's cursor, which
    // another window of the model may have changed meanwhile.
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: ShowDocumentCursor(); break;
    default: break;
    }
    return handled;
}

CDrawObj* CZizarirView::FindNearestObject(CPoint logical, int kindMask)
{
    if (!m_pDoc)
        return nullptr;
    constexpr int kFar = 99999999;
    CDrawObj* best = nullptr;
    int bestDistance = kFar;
    // From the top of the drawing down: on a tie the element drawn on top wins.
    for (auto it = m_pDoc->m_objets.crbegin(); it != m_pDoc->m_objets.crend(); ++it) {
        CDrawObj* e = *it;
        if ((e->m_nKind & ~kindMask) != 0)
            continue;
        if (!e->IsLinkable() || !e->IsShownInView(this) || !e->IsShownWithIllustrations(this)
            || !e->IsInActiveView(this))
            continue;
        const int d = e->DistanceTo(logical, this);
        if (d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    return best;
}
