#pragma once
// The colour palette that drops down under a colour button: a grid of colours, an
// automatic button ("Par défaut": the colour the document gives) and a button for the
// full colour chooser ("Autre..."). A choice closes it and is announced by `colourPicked`
// with the colour, or -1 for the automatic choice.
#include <QFrame>
#include <QList>

#include "platform/gdi_types.h"

class QPushButton;
class QToolButton;

class CMFCColorPopupMenuZizarir : public QFrame {
    Q_OBJECT
public:
    // `current` is the colour framed in the grid; an empty `automaticText` or `otherText`
    // leaves that button out.
    CMFCColorPopupMenuZizarir(COLORREF current, COLORREF automatic, const QString& automaticText,
                              const QString& otherText, QWidget* parent = nullptr, int columns = 5);

    // The colours of the grid, in order.
    static const QList<COLORREF>& Palette();

    // Shows the palette with its top left corner at `globalPos`.
    void ShowAt(const QPoint& globalPos);

    QPushButton* AutomaticButton() const { return m_auto; }
    QPushButton* OtherButton() const { return m_autre; }
    // The grid's button of palette entry `index`.
    QToolButton* ColourButton(int index) const;

    // Picks a colour as a click would: -1 is the automatic choice.
    void Pick(qint64 colour);

Q_SIGNALS:
    void colourPicked(qint64 colour);

private:
    void ChooseOther();

    COLORREF m_courante;
    QPushButton* m_auto = nullptr;
    QPushButton* m_autre = nullptr;
    QList<QToolButton*> m_cases;
};
