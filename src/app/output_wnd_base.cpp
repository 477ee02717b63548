/*
 * Holds the output edits of one pane as tabs along its bottom edge. Edits are found again by their
 * widget, not by a stored index, so tabs may come and go in any order. A request to hide coming
 * from an edit is passed on as the pane's own.
 */
#include "app/output_wnd_base.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "app/output_edit_base.h"

COutputWndBase::COutputWndBase(const QString& paneName, QWidget* parent)
    : QWidget(parent)
    , m_paneName(paneName)
{
    setAccessibleName(paneName);
    m_wndTabs = new QTabWidget(this);
    m_wndTabs->setObjectName(QStringLiteral("tabs"));
    m_wndTabs->setAccessibleName(paneName);
    m_wndTabs->setTabPosition(QTabWidget::South);
    m_wndTabs->setDocumentMode(true);
    m_wndTabs->setTabsClosable(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wndTabs);
}

void COutputWndBase::NameEdit(COutputEditBase* edit, const QString& title)
{
    // Pane "MLD" and title "Essai" give "MLD Essai", which tells apart the edits one document has
    // in two panes.
    edit->setAccessibleName(m_paneName + QLatin1Char(' ') + title);
}

void COutputWndBase::AddEdit(COutputEditBase* edit, const QString& title)
{
    if (!edit)
        return;
    NameEdit(edit, title);
    connect(edit, &COutputEditBase::hideRequested, this, &COutputWndBase::hideRequested);
    const int index = m_wndTabs->addTab(edit, title);
    m_wndTabs->setCurrentIndex(index);
}

void COutputWndBase::RelabelEdit(COutputEditBase* edit, const QString& title)
{
    const int index = m_wndTabs->indexOf(edit);
    if (index < 0)
        return;
    m_wndTabs->setTabText(index, title);
    NameEdit(edit, title);
}

void COutputWndBase::RemoveEdit(COutputEditBase* edit)
{
    const int index = m_wndTabs->indexOf(edit);
    if (index >= 0)
        m_wndTabs->removeTab(index);
    // removeTab only takes the page out of the tab widget, so the edit is deleted here, even when
    // it had no tab.
    delete edit;
}

void COutputWndBase::ActivateEdit(COutputEditBase* edit)
{
    const int index = m_wndTabs->indexOf(edit);
    if (index >= 0)
        m_wndTabs->setCurrentIndex(index);
}
