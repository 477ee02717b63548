/*
 * Keeps the edit's background and cue in step with its text and focus: text changes, focus changes
 * and a new cue all end in Repaint.
 */
#include "dialogs/nom_logique_edit.h"

#include "common/text_helpers.h"

CNomLogiqueEdit::CNomLogiqueEdit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { Repaint(); });
    Repaint();
}

void CNomLogiqueEdit::SetCue(const QString& cue)
{
    m_cue = cue;
    Repaint();
}

QColor CNomLogiqueEdit::Background() const
{
    // Text made only of spaces counts as blank, so it turns grey once focus leaves.
    if (hasFocus() || !TrimSpaces(text()).isEmpty())
        return QColor(0xFF, 0xFF, 0xFF);
    return QColor(0xF0, 0xF0, 0xF0);
}

void CNomLogiqueEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    Repaint();
}

void CNomLogiqueEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    Repaint();
}

void CNomLogiqueEdit::Repaint()
{
    // The cue hides while the edit has the focus.
    setPlaceholderText(hasFocus() ? QString() : m_cue);
    QPalette p = palette();
    p.setColor(QPalette::Base, Background());
    setPalette(p);
}
