#pragma once
// The question asked about a doubtful entry of a dialog: go back and correct it
// ("Corriger", the default button) or accept it as it stands ("Ignorer", also Escape and
// the close box).
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class CStaticPng;

class CDlgMessageCorrigerIgnorer : public QDialog {
    Q_OBJECT
public:
    explicit CDlgMessageCorrigerIgnorer(const QString& message, QWidget* parent = nullptr);

    QString Message() const;

private:
    CStaticPng* m_image;
    QPlainTextEdit* m_message;
};

// Asks the question with `message`; true for "Corriger".
bool ShowCorrigerIgnorer(const QString& message, QWidget* parent = nullptr);
