// The Correct/Ignore question about a doubtful entry.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "widgets/dlg_message_corriger_ignorer.h"

namespace {

// Checks the texts and default button of the question, then ends it by keyboard and by mouse and
// reads the dialog result. Correcting answers Accepted and ignoring answers Rejected, with Enter
// and Escape giving the same two answers.
const QString kMessage = QStringLiteral("Le rôle ne correspond à aucun des libellés des liens de la CIF.");

TEST(CorrigerIgnorerTest, ShowsTheMessageUnderTheProductName)
{
    CDlgMessageCorrigerIgnorer dialog(kMessage);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zizarir"));
    EXPECT_EQ(dialog.Message(), kMessage);
    auto* corriger = dialog.findChild<QPushButton*>(QStringLiteral("corriger"));
    auto* ignorer = dialog.findChild<QPushButton*>(QStringLiteral("ignorer"));
    ASSERT_NE(corriger, nullptr);
    ASSERT_NE(ignorer, nullptr);
    EXPECT_EQ(corriger->text(), QStringLiteral("Corriger"));
    EXPECT_EQ(ignorer->text(), QStringLiteral("Ignorer"));
    EXPECT_TRUE(corriger->isDefault());
}

TEST(CorrigerIgnorerTest, AnswersAsTheUserEndsIt)
{
    struct Case {
        const char* how;
        QDialog::DialogCode answer;
    };
    const Case cases[] = {
        {"escape", QDialog::Rejected},
        {"enter", QDialog::Accepted},
        {"corriger", QDialog::Accepted},
        {"ignorer", QDialog::Rejected},
    };
    for (const Case& c : cases) {
        // Each case gets its own dialog, so that neither the hidden state nor the result of the
        // previous answer carries over.
        CDlgMessageCorrigerIgnorer dialog(kMessage);
        dialog.show();
        // The copy to std::string makes the comparisons below compare text, where two const char
        // pointers would compare addresses. For the mouse cases the same word is the object name
        // of the button to click.
        const std::string how = c.how;
        if (how == "escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else if (how == "enter")
            QTest::keyClick(&dialog, Qt::Key_Return);
        else
            QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromStdString(how)), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible()) << c.how;
        EXPECT_EQ(dialog.result(), c.answer) << c.how;
    }
}

} // namespace
