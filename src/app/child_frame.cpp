#include "app/child_frame.h"

#include <QCloseEvent>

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
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(m_pView);
}

QString CChildFrame::FrameTitle(const CZizarirDoc* doc, int windowNumber, int viewMask)
{
    QString title = doc ? doc->GetTitle() : QString();
    if (windowNumber > 0) {
        const QString suffix = QStringLiteral(":%1").arg(windowNumber);
        if (title.size() + suffix.size() < kTitleRoom)
            title += suffix;
    }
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
    Q_EMIT closing(this, event);
    if (event->isAccepted())
        QMdiSubWindow::closeEvent(event);
}
