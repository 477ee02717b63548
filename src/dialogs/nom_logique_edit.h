#pragma once
// The logical-name edit of the entity, association and attribute dialogs: it shows the SQL
// name its owner would derive as a cue while empty, and is painted light grey while blank
// and not focused, so that a name left to the program stands out from one typed.
#include <QLineEdit>

class CNomLogiqueEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNomLogiqueEdit(QWidget* parent = nullptr);

    // The name the program derives when the edit is left blank.
    void SetCue(const QString& cue);
    // The background the edit has now: white, or light grey when blank and not focused.
    QColor Background() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Repaint();
    QString m_cue;
};
