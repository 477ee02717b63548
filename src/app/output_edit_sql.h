#pragma once
// The SQL script of one document, as a tab of the "LDD" pane, in the document's script
// font.
#include "app/output_edit_base.h"

class COutputEditSQL : public COutputEditBase {
    Q_OBJECT
public:
    COutputEditSQL(CZizarirDoc* doc, QWidget* parent = nullptr);

protected:
    int ZoomStep() const override;
    std::int32_t& ZoomSetting(ModelSettings& settings) const override;
    // The document's script font, sized for this window as the diagram sizes its fonts,
    // without the diagram's zoom.
    QFont BaseFont() const override;
};
