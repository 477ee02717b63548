/*
 * Gives the shared tabbed pane its "MLD" name and object name.
 */
#include "app/output_wnd_mld.h"

COutputWndMLD::COutputWndMLD(QWidget* parent)
    : COutputWndBase(QStringLiteral("MLD"), parent)
{
    setObjectName(QStringLiteral("outputWndMLD"));
}
