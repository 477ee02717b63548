/*
 * Names the "LDD" pane and reapplies script fonts by walking the tabs, which hold its edits.
 */
#include "app/output_wnd_sql.h"

#include <QTabWidget>

#include "app/output_edit_sql.h"

COutputWndSQL::COutputWndSQL(QWidget* parent)
    : COutputWndBase(QStringLiteral("LDD"), parent)
{
    setObjectName(QStringLiteral("outputWndSQL"));
}

void COutputWndSQL::ApplyScriptFont(COutputEditSQL* edit)
{
    for (int i = 0; i < Tabs()->count(); ++i) {
        auto* tab = qobject_cast<COutputEditSQL*>(Tabs()->widget(i));
        // A null `edit` lets every SQL tab through.
        if (!tab || (edit && tab != edit))
            continue;
        tab->ApplyBaseFont();
    }
}
