// The questions as the user meets them: Entrée answers with the default button, which is
// "Non" before replacing a file or leaving an unsaved script.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "app/message_box_prompt.h"

TEST(MessageBoxPrompt, EnterTakesTheQuestionsDefaultAnswer)
{
    MessageBoxPrompt prompt;
    struct Case {
        bool defaultNo;
        bool expected;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        QStringList buttons;
        QTimer::singleShot(0, [&buttons] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* b : box->buttons())
                buttons.append(b->text());
            QTest::keyClick(box, Qt::Key_Return);
        });
        const QString question = QStringLiteral("/tmp/a.png  existe déjà.\nVoulez-vous le remplacer ?");
        const bool answer = c.defaultNo ? prompt.AskYesNoDefaultNo(question) : prompt.AskYesNo(question);
        EXPECT_EQ(answer, c.expected) << c.defaultNo;
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("Non"), QStringLiteral("Oui")}));
    }
}
