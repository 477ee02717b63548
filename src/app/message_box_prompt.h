#pragma once
// The documents' messages and questions as message boxes over the main window.
#include <QPointer>
#include <QWidget>

#include "model/services/user_prompt.h"

class MessageBoxPrompt : public UserPrompt {
public:
    // Boxes are centred on `parent` (none before the main window exists).
    void SetParent(QWidget* parent) { m_parent = parent; }

    void ShowMessage(const QString& text, Icon icon) override;
    bool AskYesNo(const QString& text) override;
    bool AskYesNoDefaultNo(const QString& text) override;
    Answer AskYesNoCancel(const QString& text) override;
    bool AskRetry(const QString& text) override;
    bool AskCorrectIgnore(const QString& text) override;

private:
    QPointer<QWidget> m_parent;
};
