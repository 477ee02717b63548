/*
 * Keeps one entry per document, holding its two edits and the connection that watches for its
 * destruction. Creating the tabs adds the entry, the other calls look it up by document pointer,
 * and removal takes it out before the edits go. Panes and edits are held by guarded pointers,
 * since Qt may destroy them first; a null one is skipped.
 */
#include "app/output_panes.h"

#include <QTabWidget>

#include "app/output_edit_mld.h"
#include "app/output_edit_sql.h"
#include "app/output_wnd_mld.h"
#include "app/output_wnd_sql.h"
#include "mld/pane_documents.h"
#include "model/zizarir_doc.h"

OutputPanes::OutputPanes(COutputWndMLD* mldPane, COutputWndSQL* sqlPane, QObject* parent)
    : QObject(parent)
    , m_mldPane(mldPane)
    , m_sqlPane(sqlPane)
{
}

OutputPanes::~OutputPanes()
{
    // The closing lambdas use m_edits, which is gone by the time QObject's own destructor would
    // drop these connections.
    for (const Edits& edits : std::as_const(m_edits))
        disconnect(edits.closing);
}

void OutputPanes::CreateTabs(CZizarirDoc* doc, const QString& title)
{
    // A second call for the same document changes nothing, not even the title; RelabelTabs does
    // that.
    if (!doc || m_edits.contains(doc))
        return;
    Edits edits;
    if (m_mldPane) {
        edits.mld = new COutputEditMLD(doc, m_mldPane->Tabs());
        m_mldPane->AddEdit(edits.mld, title);
    }
    if (m_sqlPane) {
        edits.sql = new COutputEditSQL(doc, m_sqlPane->Tabs());
        m_sqlPane->AddEdit(edits.sql, title);
        m_sqlPane->ApplyScriptFont(edits.sql);
    }
    // A document destroyed without closing its last window still takes its tabs away.
    edits.closing = connect(doc, &QObject::destroyed, this, [this, doc]() { RemoveTabs(doc); });
    m_edits.insert(doc, edits);
}

void OutputPanes::RelabelTabs(CZizarirDoc* doc, const QString& title)
{
    const auto it = m_edits.constFind(doc);
    if (it == m_edits.cend())
        return;
    if (m_mldPane && it->mld)
        m_mldPane->RelabelEdit(it->mld, title);
    if (m_sqlPane && it->sql)
        m_sqlPane->RelabelEdit(it->sql, title);
}

void OutputPanes::RemoveTabs(CZizarirDoc* doc)
{
    const auto it = m_edits.find(doc);
    if (it == m_edits.end())
        return;
    // Copied because erasing the entry invalidates the iterator. When reached from destroyed(),
    // doc is no longer a whole CZizarirDoc: it serves here as a key and must not be dereferenced.
    const Edits edits = *it;
    m_edits.erase(it);
    disconnect(edits.closing);
    if (edits.mld) {
        if (m_mldPane)
            m_mldPane->RemoveEdit(edits.mld);
        else
            delete edits.mld;
    }
    if (edits.sql) {
        if (m_sqlPane)
            m_sqlPane->RemoveEdit(edits.sql);
        else
            delete edits.sql;
    }
}

void OutputPanes::ShowOutputs(CZizarirDoc* doc, const StyledText& mld, const StyledText& sql,
                              PreparedDocument* mldDocument, PreparedDocument* sqlDocument)
{
    if (!doc)
        return;
    if (!m_edits.contains(doc))
        CreateTabs(doc, doc->GetTitle());
    // The entry exists by now, even if both panes are gone: its edits are then null and nothing is
    // shown.
    const Edits& edits = m_edits[doc];
    if (edits.mld)
        edits.mld->ShowOutput(mld, mldDocument);
    if (edits.sql)
        edits.sql->ShowOutput(sql, sqlDocument);
}

void OutputPanes::ApplyScriptFont(CZizarirDoc* doc)
{
    if (COutputEditSQL* edit = SqlEdit(doc); edit && m_sqlPane)
        m_sqlPane->ApplyScriptFont(edit);
}

void OutputPanes::ActivateDocument(CZizarirDoc* doc)
{
    const auto it = m_edits.constFind(doc);
    if (it == m_edits.cend())
        return;
    if (m_mldPane && it->mld)
        m_mldPane->ActivateEdit(it->mld);
    if (m_sqlPane && it->sql)
        m_sqlPane->ActivateEdit(it->sql);
}

COutputEditMLD* OutputPanes::MldEdit(CZizarirDoc* doc) const
{
    const auto it = m_edits.constFind(doc);
    // Can be null for a known document too, when its edit was destroyed before the entry was
    // removed.
    return it == m_edits.cend() ? nullptr : it->mld.data();
}

COutputEditSQL* OutputPanes::SqlEdit(CZizarirDoc* doc) const
{
    const auto it = m_edits.constFind(doc);
    return it == m_edits.cend() ? nullptr : it->sql.data();
}
