#pragma once
// The pickers of the property dialogs and the properties pane: the colour chooser, and a
// font chooser that also edits the text colour, both in the form the model stores (a
// COLORREF, a LOGFONTW).
#include <QDialog>

#include <QFont>

#include "platform/gdi_types.h"

class QFontDialog;
class QLabel;
class QPushButton;

// A font chooser with underline, strike-out and a text colour button.
class CFontColourDialog : public QDialog {
    Q_OBJECT
public:
    CFontColourDialog(const LOGFONTW& font, COLORREF colour, QWidget* parent = nullptr);

    // The description given, with what the person changed of its face name, height, weight
    // and italic, underline and strike-out; its other fields are kept.
    LOGFONTW LogFont() const;
    COLORREF Colour() const { return m_couleur; }
    void SetColour(COLORREF colour);

    QFontDialog* FontChooser() const { return m_fonts; }
    // "Police du modèle : …" with the face drawn in its place when this machine lacks it;
    // empty for a description without a face.
    static QString ModelFontText(const LOGFONTW& font);
    QPushButton* ColourButton() const { return m_boutonCouleur; }

private:
    void ChooseColour();

    LOGFONTW m_font;
    QFont m_policeMontree; // what the chooser showed at first
    QLabel* m_labelPolice;
    COLORREF m_couleur;
    QFontDialog* m_fonts;
    QPushButton* m_boutonCouleur;
};

// Runs the colour chooser on `colour`; true, with the colour replaced, when confirmed.
bool PickColour(COLORREF& colour, QWidget* parent = nullptr);
// Runs the font chooser on `font` and `colour`; true, with both replaced, when confirmed
// with a change; otherwise both stay exactly as they were.
bool PickFont(LOGFONTW& font, COLORREF& colour, QWidget* parent = nullptr);
