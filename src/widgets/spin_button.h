#pragma once
// The number boxes of the dialogs: an edit with its up and down arrows, within a range,
// without thousands separators.
#include <QSpinBox>

class CSpinButtonCtrlZizarir : public QSpinBox {
    Q_OBJECT
public:
    explicit CSpinButtonCtrlZizarir(QWidget* parent = nullptr);
};

// A number box of `parent` named `objectName`, taking minimum..maximum.
CSpinButtonCtrlZizarir* CreateSpinButton(QWidget* parent, const QString& objectName, int minimum, int maximum);
