#pragma once
// The "LDD" pane: the SQL script of every open document, one tab each, each in its
// document's script font.
#include "app/output_wnd_base.h"

class COutputEditSQL;

class COutputWndSQL : public COutputWndBase {
    Q_OBJECT
public:
    explicit COutputWndSQL(QWidget* parent = nullptr);

    // Gives `edit`, or every tab when it is null, its document's script font (after a
    // change of that setting, or of the look or the system's settings).
    void ApplyScriptFont(COutputEditSQL* edit = nullptr);
};
