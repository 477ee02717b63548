/*
 * Supplies what the shared output edit leaves open for the SQL script: zoom step, stored zoom and
 * a base font read from the document's settings.
 */
#include "app/output_edit_sql.h"

#include <QApplication>

#include "model/model_settings.h"
#include "model/output_zoom.h"
#include "model/zizarir_doc.h"
#include "platform/gdi_qt.h"

COutputEditSQL::COutputEditSQL(CZizarirDoc* doc, QWidget* parent)
    : COutputEditBase(doc, parent)
{
    setObjectName(QStringLiteral("outputEditSQL"));
    ApplyBaseFont();
}

int COutputEditSQL::ZoomStep() const
{
    return OutputZoom::kStepSql;
}

std::int32_t& COutputEditSQL::ZoomSetting(ModelSettings& settings) const
{
    return settings.ZoomLDD;
}

QFont COutputEditSQL::BaseFont() const
{
    if (!Document())
        return QApplication::font();
    // Logical units to pixels of this window, and the program's usual 0.78 × 100 / 96.
    const double scale = double(logicalDpiY()) / 72.0 * 0.78 * 100.0 / 96.0;
    // At 96 dpi the scale is about 1.083. The pane's zoom is left out because the base class
    // applies it to this result.
    return fontFromLogFont(Document()->m_settings.PoliceScriptLDD, scale);
}
