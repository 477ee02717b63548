// Every field of every dialog is read out by a name, as a screen reader meets it: its own, the
// text of the label whose buddy it is, or its own text.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

#include "every_dialog.h"

namespace {

class DialogFieldNamesTest : public EveryDialogTest {};

// A control a person fills in or chooses with; the parts of another (a spin box's or a
// combo box's own line, a combo box's list, a list's header) are read with it.
bool IsField(const QWidget* widget)
{
    if (qobject_cast<const QHeaderView*>(widget))
        return false;
    for (const QWidget* w = widget->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w))
            return false;
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QCheckBox*>(widget) ||
           qobject_cast<const QRadioButton*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

} // namespace

TEST_F(DialogFieldNamesTest, EveryFieldOfEveryDialogHasAName)
{
    for (const auto& [name, make] : EveryDialog()) {
        std::unique_ptr<QDialog> dialog = make();
        dialog->show();
        QStringList unnamed;
        for (QWidget* field : dialog->findChildren<QWidget*>()) {
            if (!IsField(field) || !field->isVisibleTo(dialog.get()))
                continue;
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(field);
            if (!read || read->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << QStringLiteral("%1#%2").arg(QString::fromLatin1(field->metaObject()->className()),
                                                       field->objectName());
        }
        EXPECT_EQ(unnamed, QStringList()) << name;
        dialog->reject();
    }
}
