#pragma once
// Message boxes and the questions the model asks the user. The application shows real
// dialogs; tests answer with a fake.
#include <QString>

class UserPrompt {
public:
    enum class Icon { Information, Warning, Error, Question };
    enum class Answer { Ok, Cancel, Yes, No, Retry };

    virtual ~UserPrompt() = default;

    // A message with one OK button.
    virtual void ShowMessage(const QString& text, Icon icon) = 0;
    // A yes/no question.
    virtual bool AskYesNo(const QString& text) = 0;
    // The same question with "Non" as the default button, where a hasty Entrée must not
    // replace a file or drop the user's work.
    virtual bool AskYesNoDefaultNo(const QString& text) { return AskYesNo(text); }
    // A question with Yes, No and Cancel: Answer::Yes, No or Cancel.
    virtual Answer AskYesNoCancel(const QString& text) { return AskYesNo(text) ? Answer::Yes : Answer::No; }
    // A retry/cancel question (a backup copy that cannot be renamed); true to retry.
    virtual bool AskRetry(const QString& text) = 0;
    // The Correct/Ignore dialog: true for "Corriger".
    virtual bool AskCorrectIgnore(const QString& text) = 0;
};
