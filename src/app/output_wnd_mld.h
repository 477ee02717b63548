#pragma once
// The "MLD" pane: the textual logical model of every open document, one tab each.
#include "app/output_wnd_base.h"

class COutputWndMLD : public COutputWndBase {
    Q_OBJECT
public:
    explicit COutputWndMLD(QWidget* parent = nullptr);
};
