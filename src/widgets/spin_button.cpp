/*
 * Builds number boxes whose steps speed up while an arrow is held down; the parent, when given,
 * owns the box returned.
 */
#include "widgets/spin_button.h"

CSpinButtonCtrlZizarir::CSpinButtonCtrlZizarir(QWidget* parent)
    : QSpinBox(parent)
{
    setGroupSeparatorShown(false);
    setAccelerated(true);
}

CSpinButtonCtrlZizarir* CreateSpinButton(QWidget* parent, const QString& objectName, int minimum, int maximum)
{
    auto* spin = new CSpinButtonCtrlZizarir(parent);
    spin->setObjectName(objectName);
    spin->setRange(minimum, maximum);
    return spin;
}
