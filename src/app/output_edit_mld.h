#pragma once
// The textual logical model of one document, as a tab of the "MLD" pane.
#include "app/output_edit_base.h"

class COutputEditMLD : public COutputEditBase {
    Q_OBJECT
public:
    COutputEditMLD(CZizarirDoc* doc, QWidget* parent = nullptr);

protected:
    int ZoomStep() const override;
    std::int32_t& ZoomSetting(ModelSettings& settings) const override;
    // The user interface's regular font.
    QFont BaseFont() const override;
};
