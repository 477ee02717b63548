/*
 * Supplies what the shared output edit leaves open for the textual logical model: zoom step,
 * stored zoom and base font.
 */
#include "app/output_edit_mld.h"

#include <QApplication>

#include "model/model_settings.h"
#include "model/output_zoom.h"

COutputEditMLD::COutputEditMLD(CZizarirDoc* doc, QWidget* parent)
    : COutputEditBase(doc, parent)
{
    setObjectName(QStringLiteral("outputEditMLD"));
    // Not done in the base constructor, where BaseFont() is still pure virtual.
    ApplyBaseFont();
}

int COutputEditMLD::ZoomStep() const
{
    return OutputZoom::kStepMld;
}

std::int32_t& COutputEditMLD::ZoomSetting(ModelSettings& settings) const
{
    return settings.ZoomMLD;
}

QFont COutputEditMLD::BaseFont() const
{
    return QApplication::font();
}
