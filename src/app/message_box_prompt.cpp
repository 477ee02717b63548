/*
 * Shows a message or question in a modal box on the stack, waits in exec for the answer and turns
 * the button pressed into a bool or an Answer. The box gets its standard buttons first and then
 * goes through FrenchButtonTexts, which can only rename buttons that exist. The correct-or-ignore
 * question takes another way, through a dialog of its own.
 */
#include "app/message_box_prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "widgets/dlg_message_corriger_ignorer.h"

namespace {

const QString kTitle = QStringLiteral("Zizarir");

QMessageBox::Icon ToBoxIcon(UserPrompt::Icon icon)
{
    switch (icon) {
    case UserPrompt::Icon::Warning: return QMessageBox::Warning;
    case UserPrompt::Icon::Error: return QMessageBox::Critical;
    case UserPrompt::Icon::Question: return QMessageBox::Question;
    case UserPrompt::Icon::Information: break;
    }
    // Information leaves the switch and ends here, as would a value outside the enumeration.
    return QMessageBox::Information;
}

// The standard buttons with French texts: the program speaks French whatever the locale.
void FrenchButtonTexts(QMessageBox& box)
{
    const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
        {QMessageBox::Yes, "Oui"}, {QMessageBox::No, "Non"}, {QMessageBox::Cancel, "Annuler"},
        {QMessageBox::Retry, "Réessayer"}, {QMessageBox::Ok, "OK"}};
    for (const auto& [button, text] : texts) {
        // button() gives null for a button the box does not have, so one table serves all the
        // boxes.
        if (QAbstractButton* b = box.button(button))
            b->setText(QString::fromUtf8(text));
    }
}

} // namespace

void MessageBoxPrompt::ShowMessage(const QString& text, Icon icon)
{
    QMessageBox box(ToBoxIcon(icon), kTitle, text, QMessageBox::Ok, m_parent);
    FrenchButtonTexts(box);
    box.exec();
}

bool MessageBoxPrompt::AskYesNo(const QString& text)
{
    QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    FrenchButtonTexts(box);
    return box.exec() == QMessageBox::Yes;
}

bool MessageBoxPrompt::AskYesNoDefaultNo(const QString& text)
{
    QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    FrenchButtonTexts(box);
    // Enter now answers No; AskYesNo leaves the choice of default button to Qt.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

UserPrompt::Answer MessageBoxPrompt::AskYesNoCancel(const QString& text)
{
    QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    m_parent);
    FrenchButtonTexts(box);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Escape and closing the box also end here, so neither is taken for a No.
    default: return Answer::Cancel;
    }
}

bool MessageBoxPrompt::AskRetry(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, kTitle, text, QMessageBox::Retry | QMessageBox::Cancel, m_parent);
    FrenchButtonTexts(box);
    return box.exec() == QMessageBox::Retry;
}

bool MessageBoxPrompt::AskCorrectIgnore(const QString& text)
{
    return ShowCorrigerIgnorer(text, m_parent);
}
